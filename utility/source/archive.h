// Data archives: numbered ZIP files of stored entries beside the program, mapped into
// memory and indexed by name, so content can ship packed and patches can ship as further
// numbered archives whose entries replace earlier ones.
#pragma once

#include "linkedlist.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMappedFile;

// Layout of a ZIP local file header (all fields little-endian).
namespace ArchiveLayout
{
constexpr uint32_t kHeaderSize = 30;
constexpr uint32_t kMethodOffset = 8;
constexpr uint32_t kCompressedSizeOffset = 18;
constexpr uint32_t kUncompressedSizeOffset = 22;
constexpr uint32_t kNameLengthOffset = 26;
constexpr uint32_t kExtraLengthOffset = 28;
// Longest entry name that is indexed and looked up.
constexpr int32_t kMaxEntryName = 512;
// Longest name CArchiveFile::Open accepts.
constexpr int32_t kMaxOpenName = 259;
} // namespace ArchiveLayout

// One indexed entry; name and header point into a mapped archive.
struct ArchiveEntry
{
    int32_t m_nameLength = 0;
    const char* m_pName = nullptr;
    const uint8_t* m_pHeader = nullptr;
};

// The entries by name, without regard to letter case, in one open-addressing table hashed
// on the whole name, so that entering and finding cost the same however many names share a
// short hash: an archive of thousands of names must not take minutes to mount.
class CArchiveIndex
{
public:
    // Enters the entry; a later entry of the same name hides an earlier one.
    void Add(const ArchiveEntry& entry);
    // Gives the entry of the same name the patch's header (keeping its name), else adds.
    void Replace(const ArchiveEntry& entry);
    bool Find(const char* name, int32_t length, ArchiveEntry& out) const;
    void RemoveAll();

private:
    // One place of the open-addressing table; no name means free. Names point into the
    // mapped archives, which outlive the index.
    struct CSlot
    {
        ArchiveEntry m_entry;
        uint32_t m_hash = 0;
    };

    static uint32_t Hash(const char* name, int32_t length);
    // The place of the slot holding the name, else of the free slot where it would go; the
    // table must not be empty.
    size_t FindSlot(const char* name, int32_t length, uint32_t hash) const;
    void Grow();

    std::vector<CSlot> m_slots;
    size_t m_count = 0;
};

// The mounted archives and their index.
class CArchiveSet
{
public:
    CArchiveSet() = default;
    ~CArchiveSet();
    CArchiveSet(const CArchiveSet&) = delete;
    CArchiveSet& operator=(const CArchiveSet&) = delete;

    bool Mount(const char* fileName);
    bool MountPatch(const char* fileName);
    void UnmountAll();

    // The entry's local file header, or none.
    const uint8_t* FindEntry(const char* name) const;
    // The entry's bytes inside the mapping and their count, or none (size untouched).
    const uint8_t* GetEntryData(const char* name, uint32_t& size) const;

    // Walk the records of one mapped archive and enter every stored entry; entries of a
    // patch replace earlier entries of the same name.
    void IndexEntries(const uint8_t* data, size_t size);
    void IndexPatchEntries(const uint8_t* data, size_t size);

private:
    bool MountFile(const char* fileName, bool patch);
    void WalkEntries(const uint8_t* data, size_t size, bool patch);

    CLinkedList<CMappedFile*> m_views;
    CArchiveIndex m_index;
};

// The archives mounted at start-up; none when "Orbitfall.000" was missing.
extern CArchiveSet* g_pArchiveSet;

// Mounts "Orbitfall.000" and then "Orbitfall.001" to "Orbitfall.011" from the working
// folder. False only when the set cannot be created.
bool MountDataArchives();
void UnmountDataArchives();

// One open archive entry, read straight out of the mapping.
class CArchiveFile
{
public:
    explicit CArchiveFile(const CArchiveSet* set) : m_pSet(set) {}

    // Backslashes in the name become slashes; letter case does not matter.
    bool Open(const char* name);
    // 1 when every byte asked for was copied; 0 when the entry ended first (count set to
    // what was copied, possibly 0); -1 when the position already lay beyond the end.
    int Read(void* buffer, uint32_t& count);
    uint32_t GetSize() const;
    void Rewind() { m_position = 0; }
    // Moves by the distance; the position never goes before the first byte.
    void Seek(int32_t distance);
    uint32_t GetPosition() const;

private:
    const uint8_t* GetData() const;

    const CArchiveSet* m_pSet;
    const uint8_t* m_pHeader = nullptr;
    // Offset from the first data byte; may lie beyond the end after a seek.
    int64_t m_position = 0;
};

// Little-endian field readers shared by the archive code and its tools.
inline uint16_t ReadLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t ReadLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
