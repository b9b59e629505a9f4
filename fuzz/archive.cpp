// Indexes arbitrary bytes as a data archive (first as a base archive, then again as a patch
// over itself) and reads every entry the walk can reach, through lookups, entry data and
// an open entry with seeks in both directions.
#include "archive.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so any read past the archive is caught.
    std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* archive = bytes.empty() ? nullptr : bytes.data();

    CArchiveSet set;
    set.IndexEntries(archive, bytes.size());
    set.IndexPatchEntries(archive, bytes.size());

    // Collect the names of the records as the walk sees them, however the walk treats them.
    std::vector<std::string> names = {"", "a", "data/x.txt"};
    size_t offset = 0;
    while (bytes.size() - offset >= ArchiveLayout::kHeaderSize && names.size() < 64)
    {
        const uint8_t* header = archive + offset;
        const uint32_t nameLength = ReadLE16(header + ArchiveLayout::kNameLengthOffset);
        if (nameLength > bytes.size() - offset - ArchiveLayout::kHeaderSize)
            break;
        const char* name = reinterpret_cast<const char*>(header + ArchiveLayout::kHeaderSize);
        names.emplace_back(name, std::strlen(std::string(name, nameLength).c_str()));
        const uint64_t next = static_cast<uint64_t>(ArchiveLayout::kHeaderSize) + nameLength +
                              ReadLE16(header + ArchiveLayout::kExtraLengthOffset) +
                              ReadLE32(header + ArchiveLayout::kCompressedSizeOffset);
        if (next > bytes.size() - offset)
            break;
        offset += static_cast<size_t>(next);
    }

    uint8_t buffer[256];
    for (const std::string& name : names)
    {
        uint32_t entrySize = 0;
        const uint8_t* entry = set.GetEntryData(name.c_str(), entrySize);
        if (entry != nullptr)
        {
            // Every byte handed out must lie inside the archive.
            if (entry < archive || entry + entrySize > archive + bytes.size())
                __builtin_trap();
            volatile uint8_t sum = 0;
            for (uint32_t i = 0; i < entrySize; ++i)
                sum = static_cast<uint8_t>(sum + entry[i]);
        }

        CArchiveFile file(&set);
        if (!file.Open(name.c_str()))
            continue;
        for (int step = 0; step < 8; ++step)
        {
            uint32_t count = static_cast<uint32_t>(size > 0 ? data[step % size] : 1);
            file.Read(buffer, count);
            file.Seek(step % 2 == 0 ? -static_cast<int32_t>(count) * 3 : static_cast<int32_t>(count));
        }
        file.Rewind();
    }
    set.UnmountAll();
    return 0;
}
