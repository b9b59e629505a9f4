// Small singly linked list holding items by value, with a read cursor, and the integer
// stack built on it. Lists in the game are short (block children, a bucket of archive
// entries, a conversation's pages), so a plain node per item is cheaper than a container.
#pragma once

#include <cstdint>
#include <new>

// Singly linked list of items held by value. It owns its nodes, never what pointer items
// point to: owners free those first (RemoveHead and delete in a loop). It keeps its last
// node, so appending costs the same however long the list is: a block file of a hundred
// thousand lines builds its lists by appending.
template <class T>
class CLinkedList
{
public:
    CLinkedList() = default;
    ~CLinkedList() { RemoveAll(); }
    CLinkedList(const CLinkedList&) = delete;
    CLinkedList& operator=(const CLinkedList&) = delete;

    // Appends after the last node; false (list unchanged) when no node can be allocated.
    bool AddTail(const T& item)
    {
        CNode* node = new (std::nothrow) CNode{item, nullptr};
        if (node == nullptr)
            return false;
        if (m_pTail == nullptr)
            m_pHead = node;
        else
            m_pTail->m_pNext = node;
        m_pTail = node;
        ++m_count;
        return true;
    }

    // Inserts before the head; the cursor stays where it is.
    bool AddHead(const T& item)
    {
        CNode* node = new (std::nothrow) CNode{item, m_pHead};
        if (node == nullptr)
            return false;
        m_pHead = node;
        if (m_pTail == nullptr)
            m_pTail = node;
        ++m_count;
        return true;
    }

    // Unlinks the first node and returns its item; an empty list gives a default item.
    T RemoveHead()
    {
        if (m_pHead == nullptr)
            return T();
        CNode* node = m_pHead;
        T item = node->m_item;
        Unlink(node, nullptr);
        return item;
    }

    // Unlinks and frees the node at a 0-based index; false when the index is out of range.
    bool RemoveAt(int32_t index)
    {
        if (index < 0 || index >= m_count)
            return false;
        CNode* previous = nullptr;
        CNode* node = m_pHead;
        for (int32_t i = 0; i < index; ++i)
        {
            previous = node;
            node = node->m_pNext;
        }
        Unlink(node, previous);
        return true;
    }

    int32_t GetCount() const { return m_count; }

    // Copies the item at a 0-based index; false, output untouched, past the end.
    bool GetAt(int32_t index, T& out) const
    {
        if (index < 0)
            return false;
        const CNode* node = m_pHead;
        for (int32_t i = 0; i < index && node != nullptr; ++i)
            node = node->m_pNext;
        if (node == nullptr)
            return false;
        out = node->m_item;
        return true;
    }

    // Hands each item, from the head on, to visit(item) while that returns true; true when
    // the walk reached the end. The cursor is not touched, so const readers may walk too.
    // Walking by GetAt would cost a walk per item.
    template <class Visit>
    bool ForEach(Visit visit) const
    {
        for (const CNode* node = m_pHead; node != nullptr; node = node->m_pNext)
            if (!visit(node->m_item))
                return false;
        return true;
    }

    void ResetCursor() { m_pCursor = m_pHead; }

    // Copies the item under the cursor; false once the cursor has run off the end.
    bool GetCurrent(T& out) const
    {
        if (m_pCursor == nullptr)
            return false;
        out = m_pCursor->m_item;
        return true;
    }

    void Next()
    {
        if (m_pCursor != nullptr)
            m_pCursor = m_pCursor->m_pNext;
    }

    // Frees every node (running the item destructors); pointer items are not freed.
    void RemoveAll()
    {
        CNode* node = m_pHead;
        while (node != nullptr)
        {
            CNode* next = node->m_pNext;
            delete node;
            node = next;
        }
        m_pHead = nullptr;
        m_pTail = nullptr;
        m_pCursor = nullptr;
        m_count = 0;
    }

private:
    struct CNode
    {
        T m_item;
        CNode* m_pNext;
    };

    // A cursor resting on the removed node moves on to its successor rather than dangle.
    void Unlink(CNode* node, CNode* previous)
    {
        if (previous == nullptr)
            m_pHead = node->m_pNext;
        else
            previous->m_pNext = node->m_pNext;
        if (m_pTail == node)
            m_pTail = previous;
        if (m_pCursor == node)
            m_pCursor = node->m_pNext;
        delete node;
        --m_count;
    }

    int32_t m_count = 0;
    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    CNode* m_pCursor = nullptr;
};

// Stack of integers (free slots, string handles, language indices); the head is the top.
// Being a CLinkedList, it may also be walked with the cursor operations.
class CStack : public CLinkedList<int32_t>
{
public:
    // False when no node can be allocated.
    bool Push(int32_t value) { return AddHead(value); }
    // Removes and returns the top value; an empty stack gives 0.
    int32_t Pop() { return RemoveHead(); }
};
