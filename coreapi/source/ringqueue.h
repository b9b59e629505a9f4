// A fixed-size queue filled by the window procedure and emptied once per frame by the UI.
// One place always stays free, so a queue of capacity n holds n - 1 entries; a push into a
// full queue is refused rather than overwriting what waits.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

template <class T>
class CRingQueue
{
public:
    // Allocates the item places once; creating again keeps the first array.
    bool Create(int32_t capacity)
    {
        if (m_items)
            return true;
        if (capacity < 2)
            return false;
        m_items.reset(new (std::nothrow) T[static_cast<size_t>(capacity)]);
        if (!m_items)
            return false;
        m_capacity = capacity;
        m_write = 0;
        m_read = 0;
        return true;
    }

    // False (and nothing stored) when the queue has no storage or is full.
    bool Push(const T& item)
    {
        if (!m_items)
            return false;
        const int32_t next = (m_write + 1) % m_capacity;
        if (next == m_read)
            return false;
        m_items[static_cast<size_t>(m_write)] = item;
        m_write = next;
        return true;
    }

    bool Pop(T& item)
    {
        if (IsEmpty())
            return false;
        item = m_items[static_cast<size_t>(m_read)];
        m_read = (m_read + 1) % m_capacity;
        return true;
    }

    bool IsEmpty() const { return m_read == m_write; }
    bool IsFull() const { return m_items && (m_write + 1) % m_capacity == m_read; }
    void Clear()
    {
        m_write = 0;
        m_read = 0;
    }
    int32_t GetCapacity() const { return m_capacity; }

private:
    std::unique_ptr<T[]> m_items;
    int32_t m_capacity = 0;
    int32_t m_write = 0;
    int32_t m_read = 0;
};
