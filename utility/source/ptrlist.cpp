#include "ptrlist.h"

#include "debugoutput.h"

#include <new>

namespace
{
// The pool lives in plain trivially destructible globals on purpose: lists that are globals
// themselves are destroyed at process exit in no particular order relative to this file,
// and must still find a valid (released) pool state then.
CPtrListNode* g_pListNodeBlock = nullptr;
CPtrListNode* g_pListNodeFreeHead = nullptr;
int32_t g_listNodesUsed = 0;
bool g_listNodePoolExhaustionLogged = false;

// Address range of the last released block. Once the pool is gone, a list must not read
// nodes that lay inside it, but heap nodes it holds can still be freed.
uintptr_t g_releasedBlockBegin = 0;
uintptr_t g_releasedBlockEnd = 0;

uintptr_t AddressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

bool IsInReleasedBlock(const void* node)
{
    const uintptr_t address = AddressOf(node);
    return address >= g_releasedBlockBegin && address < g_releasedBlockEnd;
}
} // namespace

bool InitListNodePool()
{
    if (g_pListNodeBlock != nullptr)
        return true;
    g_pListNodeBlock = new (std::nothrow) CPtrListNode[kListNodePoolSize];
    if (g_pListNodeBlock == nullptr)
        return false;
    for (int32_t i = 0; i < kListNodePoolSize; ++i)
    {
        g_pListNodeBlock[i].m_pItem = nullptr;
        g_pListNodeBlock[i].m_pPrev = nullptr;
        g_pListNodeBlock[i].m_pNext = i + 1 < kListNodePoolSize ? &g_pListNodeBlock[i + 1] : nullptr;
    }
    g_pListNodeFreeHead = g_pListNodeBlock;
    g_listNodesUsed = 0;
    g_listNodePoolExhaustionLogged = false;
    return true;
}

bool IsListNodeFromPool(const void* node)
{
    if (g_pListNodeBlock == nullptr)
        return false;
    const uintptr_t address = AddressOf(node);
    return address >= AddressOf(g_pListNodeBlock) && address < AddressOf(g_pListNodeBlock + kListNodePoolSize);
}

int32_t GetListNodePoolUsedCount() { return g_listNodesUsed; }

void* AllocListNode(size_t size)
{
    if (size == sizeof(CPtrListNode) && g_pListNodeFreeHead != nullptr)
    {
        CPtrListNode* node = g_pListNodeFreeHead;
        g_pListNodeFreeHead = node->m_pNext;
        ++g_listNodesUsed;
        return node;
    }
    if (size == sizeof(CPtrListNode) && g_pListNodeBlock != nullptr && !g_listNodePoolExhaustionLogged)
    {
        // Inserts have no failure result, so an exhausted pool must not leave them without a
        // node: the heap steps in, and saying so once is enough to show the pool is too small.
        g_listNodePoolExhaustionLogged = true;
        OutputDebugText("List node pool exhausted: further list nodes come from the heap\n");
    }
    return ::operator new(size, std::nothrow);
}

void FreeListNode(void* node)
{
    if (node == nullptr)
        return;
    if (IsListNodeFromPool(node))
    {
        CPtrListNode* poolNode = static_cast<CPtrListNode*>(node);
        poolNode->m_pNext = g_pListNodeFreeHead;
        g_pListNodeFreeHead = poolNode;
        --g_listNodesUsed;
        return;
    }
    // A node of a released block went with the block; only heap nodes are deleted here.
    if (g_pListNodeBlock == nullptr && IsInReleasedBlock(node))
        return;
    ::operator delete(node);
}

void FreeListNode(void* node, size_t size)
{
    if (size == sizeof(CPtrListNode))
        FreeListNode(node);
    else
        ::operator delete(node);
}

void FreeListNodePool()
{
    if (g_pListNodeBlock == nullptr)
        return;
    g_releasedBlockBegin = AddressOf(g_pListNodeBlock);
    g_releasedBlockEnd = AddressOf(g_pListNodeBlock + kListNodePoolSize);
    delete[] g_pListNodeBlock;
    g_pListNodeBlock = nullptr;
    g_pListNodeFreeHead = nullptr;
    g_listNodesUsed = 0;
}

// ---- CPtrList ------------------------------------------------------------------------------

CPtrListNode* CPtrList::NewNode(void* item)
{
    void* memory = AllocListNode(sizeof(CPtrListNode));
    if (memory == nullptr)
        return nullptr;
    return new (memory) CPtrListNode{item, nullptr, nullptr};
}

void CPtrList::Forget()
{
    m_count = 0;
    m_pHead = nullptr;
    m_pTail = nullptr;
    m_pCursor = nullptr;
}

bool CPtrList::Next()
{
    if (m_pCursor == nullptr || m_pCursor->m_pNext == nullptr)
        return false;
    m_pCursor = m_pCursor->m_pNext;
    return true;
}

bool CPtrList::SetCursor(int32_t index)
{
    if (m_pHead == nullptr || index < 0 || index >= m_count)
        return false;
    CPtrListNode* node = m_pHead;
    for (int32_t i = 0; i < index && node->m_pNext != nullptr; ++i)
        node = node->m_pNext;
    m_pCursor = node;
    return true;
}

bool CPtrList::Move(int32_t n)
{
    if (m_pCursor == nullptr || n == 0)
        return false;
    const int64_t magnitude = n < 0 ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
    if (magnitude >= m_count)
        return false;
    for (int64_t i = 0; i < magnitude; ++i)
    {
        CPtrListNode* step = n > 0 ? m_pCursor->m_pNext : m_pCursor->m_pPrev;
        if (step == nullptr)
            break;
        m_pCursor = step;
    }
    return true;
}

CPtrList& CPtrList::InsertAfter(void* item)
{
    CPtrListNode* node = nullptr;
    return InsertAfter(item, node);
}

CPtrList& CPtrList::InsertAfter(void* item, CPtrListNode*& outNode)
{
    outNode = NewNode(item);
    if (outNode == nullptr)
        return *this;
    if (m_pHead == nullptr)
    {
        m_pHead = outNode;
        m_pTail = outNode;
    }
    else
    {
        CPtrListNode* after = m_pCursor != nullptr ? m_pCursor : m_pTail;
        outNode->m_pPrev = after;
        outNode->m_pNext = after->m_pNext;
        if (after->m_pNext != nullptr)
            after->m_pNext->m_pPrev = outNode;
        else
            m_pTail = outNode;
        after->m_pNext = outNode;
    }
    m_pCursor = outNode;
    ++m_count;
    return *this;
}

CPtrList& CPtrList::InsertBefore(void* item)
{
    CPtrListNode* node = nullptr;
    return InsertBefore(item, node);
}

CPtrList& CPtrList::InsertBefore(void* item, CPtrListNode*& outNode)
{
    outNode = NewNode(item);
    if (outNode == nullptr)
        return *this;
    if (m_pHead == nullptr)
    {
        m_pHead = outNode;
        m_pTail = outNode;
    }
    else
    {
        CPtrListNode* before = m_pCursor != nullptr ? m_pCursor : m_pHead;
        outNode->m_pNext = before;
        outNode->m_pPrev = before->m_pPrev;
        if (before->m_pPrev != nullptr)
            before->m_pPrev->m_pNext = outNode;
        else
            m_pHead = outNode;
        before->m_pPrev = outNode;
    }
    m_pCursor = outNode;
    ++m_count;
    return *this;
}

bool CPtrList::RemoveAtCursor()
{
    CPtrListNode* node = m_pCursor;
    if (node == nullptr)
        return false;
    CPtrListNode* const successor = node->m_pNext != nullptr ? node->m_pNext : node->m_pPrev;
    if (node->m_pPrev != nullptr)
        node->m_pPrev->m_pNext = node->m_pNext;
    else
        m_pHead = node->m_pNext;
    if (node->m_pNext != nullptr)
        node->m_pNext->m_pPrev = node->m_pPrev;
    else
        m_pTail = node->m_pPrev;
    FreeListNode(node);
    --m_count;
    m_pCursor = successor;
    return true;
}

void CPtrList::Clear()
{
    while (RemoveAtCursor())
    {
    }
}

void CPtrList::RemoveAll()
{
    if (g_pListNodeBlock != nullptr)
    {
        m_pCursor = m_pHead;
        Clear();
    }
    else
    {
        // No pool: nodes inside the released block went with it and must not be read, but
        // nodes from the heap (taken while no pool existed) are still ours to free.
        CPtrListNode* node = m_pHead;
        while (node != nullptr && !IsInReleasedBlock(node))
        {
            CPtrListNode* next = node->m_pNext;
            ::operator delete(node);
            node = next;
        }
    }
    Forget();
}

bool CPtrList::Append(CPtrList& other)
{
    if (other.m_pHead == nullptr)
        return true;
    // Walk a fixed number of nodes so that appending a list to itself ends.
    const int32_t count = other.m_count;
    CPtrListNode* source = other.m_pHead;
    CPtrListNode* lastSource = source;
    m_pCursor = m_pTail;
    for (int32_t i = 0; i < count && source != nullptr; ++i)
    {
        lastSource = source;
        InsertAfter(source->m_pItem);
        source = source->m_pNext;
    }
    other.m_pCursor = lastSource;
    m_pCursor = m_pTail;
    return false;
}

bool CPtrList::Find(void* item)
{
    if (m_pHead == nullptr)
        return false;
    m_pCursor = m_pHead;
    for (;;)
    {
        if (m_pCursor->m_pItem == item)
            return true;
        if (m_pCursor->m_pNext == nullptr)
            return false;
        m_pCursor = m_pCursor->m_pNext;
    }
}

// ---- CPtrListIterator ----------------------------------------------------------------------

void CPtrListIterator::Attach(const CPtrList& list)
{
    m_header.m_count = list.m_count;
    m_header.m_pHead = list.m_pHead;
    m_header.m_pTail = list.m_pTail;
    m_header.m_pCursor = list.m_pCursor;
    m_pList = &list;
}
