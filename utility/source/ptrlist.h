// Doubly linked list of untyped item pointers with a movable cursor, and the process-wide
// pool its nodes come from. Nearly every subsystem keeps its collections in these lists, so
// node allocation is a pop from a free list rather than a heap call.
#pragma once

#include <cstddef>
#include <cstdint>

// One link of a CPtrList. The item is never owned by the list.
struct CPtrListNode
{
    void* m_pItem;
    CPtrListNode* m_pNext;
    CPtrListNode* m_pPrev;
};

// Number of nodes in the pool block.
constexpr int32_t kListNodePoolSize = 100000;

// Creates the pool block and chains its nodes in address order. Called once early in
// start-up; false when the block cannot be allocated (lists then take nodes from the heap).
bool InitListNodePool();
// Hands out memory of the given size. A node-sized request pops the pool's free list; when
// the pool is exhausted (or does not exist) the node comes from the general heap instead.
// Other sizes always go to the heap. Returns nullptr only when the heap fails too.
void* AllocListNode(size_t size);
// Returns a node: pool nodes go back on the free list, heap nodes are deleted. nullptr is
// ignored.
void FreeListNode(void* node);
// Sized release: node-sized memory as FreeListNode, other sizes to the general heap.
void FreeListNode(void* node, size_t size);
// Releases the pool block at the end of shutdown. Lists still holding pool nodes afterwards
// forget them instead of touching them.
void FreeListNodePool();
// Whether the pool exists and the address lies inside its block.
bool IsListNodeFromPool(const void* node);
// Number of pool nodes handed out, 0 to kListNodePoolSize.
int32_t GetListNodePoolUsedCount();

// Doubly linked list of item pointers with a cursor. The cursor is none exactly when the
// list is empty: every insert moves it to the new node and every removal to a neighbour.
class CPtrList
{
public:
    CPtrList() = default;
    ~CPtrList() { RemoveAll(); }
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    bool IsEmpty() const { return m_pCursor == nullptr; }
    int32_t GetCount() const { return m_count; }

    void First() { m_pCursor = m_pHead; }
    void Last() { m_pCursor = m_pTail; }
    // Moves to the successor; false at the tail (or with no cursor), cursor kept.
    bool Next();
    // The item under the cursor; nullptr when there is no cursor.
    void* GetCurrent() const { return m_pCursor != nullptr ? m_pCursor->m_pItem : nullptr; }
    // Cursor to the node at a 0-based index; false when the index has no node.
    bool SetCursor(int32_t index);
    // Moves the cursor n nodes towards the tail (n > 0) or the head (n < 0), stopping at an
    // end node. False when empty, when n is 0 or when |n| is not below the count.
    bool Move(int32_t n);

    // Inserts after the cursor (as the only node when empty) and moves the cursor to it. The
    // second form hands back the new node, so it can later be removed without a search by
    // setting m_pCursor to it.
    CPtrList& InsertAfter(void* item);
    CPtrList& InsertAfter(void* item, CPtrListNode*& outNode);
    // Same as InsertAfter; Last() then Add() appends.
    CPtrList& Add(void* item) { return InsertAfter(item); }
    // Inserts before the cursor (as the only node when empty) and moves the cursor to it.
    CPtrList& InsertBefore(void* item);
    CPtrList& InsertBefore(void* item, CPtrListNode*& outNode);

    // Unlinks the cursor's node and moves the cursor to its successor, or to its predecessor
    // when it was the tail. False when there is no cursor.
    bool RemoveAtCursor();
    // Removes every node whatever the cursor's position.
    void Clear();
    // Removes every node; once the pool is gone, pool nodes went with it and are only forgotten.
    void RemoveAll();
    // Copies every item of the other list after this list's tail; the cursor ends on the
    // last copied node and the other list's cursor on its last node. True when the other
    // list was empty and nothing happened, false after copying.
    bool Append(CPtrList& other);
    // Cursor to the first node holding the item: true. False with the cursor on the tail when
    // absent; false with the cursor untouched when the list is empty.
    bool Find(void* item);

    // The current node. Open to users: a node kept from InsertAfter may be put here (while it
    // is in the list) and removed with RemoveAtCursor.
    CPtrListNode* m_pCursor = nullptr;

private:
    friend class CPtrListIterator;

    CPtrListNode* NewNode(void* item);
    void Forget();

    int32_t m_count = 0;
    CPtrListNode* m_pHead = nullptr;
    CPtrListNode* m_pTail = nullptr;
};

// A second, read-only cursor over another list's nodes. It shares the nodes without owning
// them, so walking never disturbs the list's own cursor.
class CPtrListIterator
{
public:
    CPtrListIterator() = default;
    ~CPtrListIterator() { m_header.Forget(); }
    CPtrListIterator(const CPtrListIterator&) = delete;
    CPtrListIterator& operator=(const CPtrListIterator&) = delete;

    // Takes a snapshot of the list's count, ends and cursor.
    void Attach(const CPtrList& list);
    const CPtrList* GetList() const { return m_pList; }

    bool IsEmpty() const { return m_header.IsEmpty(); }
    int32_t GetCount() const { return m_header.GetCount(); }
    void First() { m_header.First(); }
    void Last() { m_header.Last(); }
    bool Next() { return m_header.Next(); }
    void* GetCurrent() const { return m_header.GetCurrent(); }
    bool SetCursor(int32_t index) { return m_header.SetCursor(index); }
    bool Move(int32_t n) { return m_header.Move(n); }
    bool Find(void* item) { return m_header.Find(item); }

private:
    CPtrList m_header;
    const CPtrList* m_pList = nullptr;
};
