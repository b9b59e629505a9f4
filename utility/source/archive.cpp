/*
 * Maps numbered archive files into memory, walks their record headers and enters each usable entry
 * into a case-insensitive open-addressing index whose names and headers point straight into those
 * mappings. MountDataArchives mounts the base archive with Mount and then the numbered patches
 * with MountPatch, whose entries take over same-named earlier ones. Every indexed pointer lives in
 * a view held by m_views, so the index must be emptied before the views are deleted. CArchiveFile
 * looks an entry up through FindEntry and copies bytes out of the mapping, keeping its own
 * position.
 */
#include "archive.h"

#include "filelog.h"
#include "paths.h"

#include "mappedfile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// Null while no set is mounted, including after a start-up that found no base archive, so every
// user must check it.
CArchiveSet* g_pArchiveSet = nullptr;

namespace
{

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesEqualWithoutCase(const char* a, const char* b, int32_t length)
{
    for (int32_t i = 0; i < length; ++i)
    {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    }
    return true;
}

// Accepts the ZIP local-header signature or the four letters "VRAK"; any other four bytes end a
// walk.
bool HasRecordSignature(const uint8_t* p)
{
    return (p[0] == 'P' && p[1] == 'K' && p[2] == 3 && p[3] == 4) ||
           (p[0] == 'V' && p[1] == 'R' && p[2] == 'A' && p[3] == 'K');
}

// The data follows the 30-byte fixed header, the name and the extra field: a 10-byte name and a
// 4-byte extra field put it at 44.
uint32_t GetDataOffset(const uint8_t* header)
{
    return ArchiveLayout::kHeaderSize + ReadLE16(header + ArchiveLayout::kNameLengthOffset) +
           ReadLE16(header + ArchiveLayout::kExtraLengthOffset);
}

} // namespace

uint32_t CArchiveIndex::Hash(const char* name, int32_t length)
{
    // FNV-1a over the lower-cased bytes, so names that differ only in case meet.
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < length; ++i)
    {
        hash ^= static_cast<unsigned char>(ToLowerAscii(name[i]));
        hash *= 16777619u;
    }
    return hash;
}

// Linear probing from hash & mask; the loop stops only on a match or a free slot, so it relies on
// Add keeping the table under three quarters full.
size_t CArchiveIndex::FindSlot(const char* name, int32_t length, uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const CSlot& slot = m_slots[i];
        if (slot.m_entry.m_pName == nullptr ||
            (slot.m_hash == hash && slot.m_entry.m_nameLength == length &&
             NamesEqualWithoutCase(slot.m_entry.m_pName, name, length)))
            return i;
    }
}

void CArchiveIndex::Grow()
{
    // A power of two, never more than three quarters full, so a probe ends soon.
    std::vector<CSlot> old(m_slots.empty() ? 64 : m_slots.size() * 2);
    old.swap(m_slots);
    for (const CSlot& slot : old)
        if (slot.m_entry.m_pName != nullptr)
            m_slots[FindSlot(slot.m_entry.m_pName, slot.m_entry.m_nameLength, slot.m_hash)] = slot;
}

void CArchiveIndex::Add(const ArchiveEntry& entry)
{
    if (entry.m_pName == nullptr || entry.m_nameLength < 0 || entry.m_nameLength > ArchiveLayout::kMaxEntryName)
        return;
    // An empty table grows to 64 here. With 64 slots, adding a 48th entry gives 192 > 192, which
    // is false, so there is no growth; a 49th gives 196 > 192 and the table doubles to 128.
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        Grow();
    const uint32_t hash = Hash(entry.m_pName, entry.m_nameLength);
    CSlot& slot = m_slots[FindSlot(entry.m_pName, entry.m_nameLength, hash)];
    // Only a free slot raises the count; an entry of the same name is overwritten in place.
    if (slot.m_entry.m_pName == nullptr)
        ++m_count;
    // Within one archive the later of two same-named entries is the one found.
    slot.m_entry = entry;
    slot.m_hash = hash;
}

void CArchiveIndex::Replace(const ArchiveEntry& entry)
{
    if (entry.m_pName == nullptr || entry.m_nameLength < 0 || entry.m_nameLength > ArchiveLayout::kMaxEntryName)
        return;
    if (!m_slots.empty())
    {
        // FindSlot must not see an empty table, hence the check above.
        CSlot& slot = m_slots[FindSlot(entry.m_pName, entry.m_nameLength, Hash(entry.m_pName, entry.m_nameLength))];
        // The entry keeps the name it was found under and takes the patch's data.
        if (slot.m_entry.m_pName != nullptr)
        {
            slot.m_entry.m_pHeader = entry.m_pHeader;
            return;
        }
    }
    Add(entry);
}

bool CArchiveIndex::Find(const char* name, int32_t length, ArchiveEntry& out) const
{
    if (name == nullptr || length < 0 || length > ArchiveLayout::kMaxEntryName || m_slots.empty())
        return false;
    // A plain lookup that changes nothing: the streaming threads open archive entries too.
    const CSlot& slot = m_slots[FindSlot(name, length, Hash(name, length))];
    if (slot.m_entry.m_pName == nullptr)
        return false;
    out = slot.m_entry;
    return true;
}

void CArchiveIndex::RemoveAll()
{
    m_slots.clear();
    m_count = 0;
}

CArchiveSet::~CArchiveSet()
{
    UnmountAll();
}

bool CArchiveSet::Mount(const char* fileName)
{
    return MountFile(fileName, false);
}

bool CArchiveSet::MountPatch(const char* fileName)
{
    return MountFile(fileName, true);
}

bool CArchiveSet::MountFile(const char* fileName, bool patch)
{
    std::unique_ptr<CMappedFile> view(new (std::nothrow) CMappedFile());
    if (!view || !view->Map(fileName))
    {
        // No archive is the plain case; one that is there and cannot be read says so.
        if (fileName != nullptr && ResolvedPathExists(fileName))
            LogFileMessage("%s: cannot be read as an archive (empty or unreadable); it adds no file", fileName);
        return false;
    }
    // Only a warning: the view is still kept, and the walk below then finds no record and indexes
    // nothing.
    if (view->GetSize() < 4 || !HasRecordSignature(view->GetData()))
        LogFileMessage("%s: does not begin with an archive entry; it adds no file", fileName);
    // The view is kept before anything points into it, so a failure indexes nothing.
    if (!m_views.AddHead(view.get()))
        return false;
    // From here the set owns the view, and UnmountAll deletes it.
    const CMappedFile* kept = view.release();
    if (patch)
        IndexPatchEntries(kept->GetData(), kept->GetSize());
    else
        IndexEntries(kept->GetData(), kept->GetSize());
    return true;
}

void CArchiveSet::IndexEntries(const uint8_t* data, size_t size)
{
    WalkEntries(data, size, false);
}

void CArchiveSet::IndexPatchEntries(const uint8_t* data, size_t size)
{
    WalkEntries(data, size, true);
}

void CArchiveSet::WalkEntries(const uint8_t* data, size_t size, bool patch)
{
    if (data == nullptr)
        return;
    size_t offset = 0;
    // The walk stops at the first bytes without a record signature, such as the central directory.
    // Offset never passes size because each step is checked below, so size - offset cannot wrap.
    while (size - offset >= 4 && HasRecordSignature(data + offset))
    {
        if (size - offset < ArchiveLayout::kHeaderSize)
            return;
        const uint8_t* header = data + offset;
        // Computed in 64 bits, so a data offset plus a 32-bit size cannot wrap around.
        const uint64_t recordSize = static_cast<uint64_t>(GetDataOffset(header)) +
                                    ReadLE32(header + ArchiveLayout::kCompressedSizeOffset);
        // A record that reaches past the end of the file ends the walk.
        if (recordSize > size - offset)
            return;
        const uint16_t method = ReadLE16(header + ArchiveLayout::kMethodOffset);
        const int32_t nameLength = ReadLE16(header + ArchiveLayout::kNameLengthOffset);
        // Longer names could not be looked up; they are left out rather than cut short.
        if ((method == 0 || method == 0xFFFF) && nameLength <= ArchiveLayout::kMaxEntryName)
        {
            ArchiveEntry entry;
            entry.m_nameLength = nameLength;
            entry.m_pName = reinterpret_cast<const char*>(header + ArchiveLayout::kHeaderSize);
            entry.m_pHeader = header;
            if (patch)
                m_index.Replace(entry);
            else
                m_index.Add(entry);
        }
        offset += static_cast<size_t>(recordSize);
    }
}

void CArchiveSet::UnmountAll()
{
    // The index goes first, because its names point into the views deleted next.
    m_index.RemoveAll();
    while (m_views.GetCount() > 0)
        delete m_views.RemoveHead();
}

const uint8_t* CArchiveSet::FindEntry(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    // A name this long can never have been indexed.
    if (length > static_cast<size_t>(ArchiveLayout::kMaxEntryName))
        return nullptr;
    ArchiveEntry entry;
    return m_index.Find(name, static_cast<int32_t>(length), entry) ? entry.m_pHeader : nullptr;
}

const uint8_t* CArchiveSet::GetEntryData(const char* name, uint32_t& size) const
{
    const uint8_t* header = FindEntry(name);
    if (header == nullptr)
        return nullptr;
    // The size field is only a claim; the bytes present are those of the stored data.
    const uint32_t stored = ReadLE32(header + ArchiveLayout::kCompressedSizeOffset);
    const uint32_t claimed = ReadLE32(header + ArchiveLayout::kUncompressedSizeOffset);
    // The smaller of the two sizes is taken: 100 stored bytes with a claimed 120 gives 100.
    size = claimed < stored ? claimed : stored;
    return header + GetDataOffset(header);
}

bool MountDataArchives()
{
    if (g_pArchiveSet != nullptr)
        UnmountDataArchives();
    g_pArchiveSet = new (std::nothrow) CArchiveSet();
    if (g_pArchiveSet == nullptr)
        return false;
    // A missing base archive is not a failure: the set is dropped and true is still returned,
    // leaving g_pArchiveSet null.
    if (!g_pArchiveSet->Mount("Orbitfall.000"))
    {
        delete g_pArchiveSet;
        g_pArchiveSet = nullptr;
        return true;
    }
    // Patches are mounted in order, so "Orbitfall.011" wins over earlier ones; a patch that is
    // absent only makes MountPatch return false, which is ignored.
    for (int number = 1; number <= 11; ++number)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "Orbitfall.%03d", number);
        g_pArchiveSet->MountPatch(name);
    }
    return true;
}

void UnmountDataArchives()
{
    if (g_pArchiveSet == nullptr)
        return;
    g_pArchiveSet->UnmountAll();
    delete g_pArchiveSet;
    g_pArchiveSet = nullptr;
}

bool CArchiveFile::Open(const char* name)
{
    if (m_pSet == nullptr || name == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // A longer name is refused: cut short it could name another entry.
    if (length > static_cast<size_t>(ArchiveLayout::kMaxOpenName))
        return false;
    // Length is at most 259, so the copy and its terminator fit; the loop copies the terminator as
    // well (i <= length).
    char copy[ArchiveLayout::kMaxOpenName + 1];
    for (size_t i = 0; i <= length; ++i)
        copy[i] = name[i] == '\\' ? '/' : name[i];
    const uint8_t* header = m_pSet->FindEntry(copy);
    if (header == nullptr)
        return false;
    m_pHeader = header;
    m_position = 0;
    return true;
}

const uint8_t* CArchiveFile::GetData() const
{
    // Only meaningful after a successful Open; m_pHeader is dereferenced without a check.
    return m_pHeader + GetDataOffset(m_pHeader);
}

uint32_t CArchiveFile::GetSize() const
{
    return m_pHeader != nullptr ? ReadLE32(m_pHeader + ArchiveLayout::kCompressedSizeOffset) : 0;
}

uint32_t CArchiveFile::GetPosition() const
{
    // Clamped because seeks can move the 64-bit position past what 32 bits hold.
    return m_position > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(m_position);
}

int CArchiveFile::Read(void* buffer, uint32_t& count)
{
    if (m_pHeader == nullptr)
    {
        count = 0;
        return -1;
    }
    const int64_t size = GetSize();
    // A request that fits entirely: with size 10, position 4 and count 6, six bytes are copied and
    // 1 is returned.
    if (m_position + static_cast<int64_t>(count) <= size)
    {
        if (count > 0)
            std::memcpy(buffer, GetData() + m_position, count);
        m_position += count;
        return 1;
    }
    // The position already lies past the end, from an earlier Seek, so nothing is read.
    if (m_position > size)
    {
        count = 0;
        return -1;
    }
    // A short read: with size 10, position 8 and count 5, two bytes are copied, count becomes 2
    // and 0 is returned.
    const uint32_t remaining = static_cast<uint32_t>(size - m_position);
    if (remaining > 0)
        std::memcpy(buffer, GetData() + m_position, remaining);
    m_position = size;
    count = remaining;
    return 0;
}

void CArchiveFile::Seek(int32_t distance)
{
    // Only the lower end is clamped; a seek past the end makes the next Read return -1.
    m_position += distance;
    if (m_position < 0)
        m_position = 0;
}
