// packarchive: packs files into a data archive, a ZIP file of stored (uncompressed)
// entries that the game maps and reads in place.
//
//   packarchive <archive> <base folder> [<file or folder below the base>...]
//
// Entry names are the paths below the base folder with "/" separators, so packing the
// build's bin folder with "data" gives entries such as "data/hud.txt", which is what the
// game opens relative to its working folder. Without further arguments everything below
// the base folder is packed. Entries are written in name order with a fixed time stamp,
// so the same files always give the same archive.
#include "crc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct CPackedEntry
{
    std::string m_name;
    uint32_t m_crc = 0;
    uint32_t m_size = 0;
    uint32_t m_headerOffset = 0;
};

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// 1 January 1980, the earliest date the format holds; a fixed stamp keeps builds repeatable.
constexpr uint32_t kDosTime = 0;
constexpr uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void CollectFiles(const fs::path& base, const fs::path& start, std::vector<std::string>& names, bool& ok)
{
    std::error_code error;
    if (fs::is_regular_file(start, error))
    {
        names.push_back(fs::relative(start, base, error).generic_string());
        return;
    }
    if (!fs::is_directory(start, error))
    {
        std::fprintf(stderr, "packarchive: %s is neither a file nor a folder\n", start.string().c_str());
        ok = false;
        return;
    }
    for (fs::recursive_directory_iterator it(start, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file(error))
            names.push_back(fs::relative(it->path(), base, error).generic_string());
    }
    if (error)
    {
        std::fprintf(stderr, "packarchive: cannot list %s\n", start.string().c_str());
        ok = false;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: packarchive <archive> <base folder> [<file or folder below the base>...]\n");
        return 2;
    }
    const fs::path archivePath = argv[1];
    const fs::path base = argv[2];

    std::vector<std::string> names;
    bool ok = true;
    if (argc == 3)
    {
        CollectFiles(base, base, names, ok);
    }
    else
    {
        for (int i = 3; i < argc; ++i)
            CollectFiles(base, base / argv[i], names, ok);
    }
    if (!ok)
        return 1;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<uint8_t> archive;
    std::vector<CPackedEntry> entries;
    for (const std::string& name : names)
    {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(base / name, bytes))
        {
            std::fprintf(stderr, "packarchive: cannot read %s\n", name.c_str());
            return 1;
        }
        if (name.size() > 0xFFFF || bytes.size() > 0xFFFFFFFFu || archive.size() > 0xFFFFFFFFu)
        {
            std::fprintf(stderr, "packarchive: %s is too large for the archive format\n", name.c_str());
            return 1;
        }
        CPackedEntry entry;
        entry.m_name = name;
        entry.m_size = static_cast<uint32_t>(bytes.size());
        entry.m_crc = bytes.empty() ? 0 : CalcCRC32(bytes.data(), static_cast<int32_t>(bytes.size()));
        entry.m_headerOffset = static_cast<uint32_t>(archive.size());

        // Local file header, name, data.
        Put32(archive, 0x04034B50);
        Put16(archive, 10);
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, kDosTime);
        Put16(archive, kDosDate);
        Put32(archive, entry.m_crc);
        Put32(archive, entry.m_size);
        Put32(archive, entry.m_size);
        Put16(archive, static_cast<uint32_t>(name.size()));
        Put16(archive, 0);
        archive.insert(archive.end(), name.begin(), name.end());
        archive.insert(archive.end(), bytes.begin(), bytes.end());
        entries.push_back(entry);
    }
    if (entries.size() > 0xFFFF)
    {
        std::fprintf(stderr, "packarchive: too many files for the archive format\n");
        return 1;
    }

    // The central directory and its end record, so ordinary ZIP tools can list the archive.
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    for (const CPackedEntry& entry : entries)
    {
        Put32(archive, 0x02014B50);
        Put16(archive, 20);
        Put16(archive, 10);
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, kDosTime);
        Put16(archive, kDosDate);
        Put32(archive, entry.m_crc);
        Put32(archive, entry.m_size);
        Put32(archive, entry.m_size);
        Put16(archive, static_cast<uint32_t>(entry.m_name.size()));
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, 0);
        Put16(archive, 0);
        Put32(archive, 0);
        Put32(archive, entry.m_headerOffset);
        archive.insert(archive.end(), entry.m_name.begin(), entry.m_name.end());
    }
    const uint32_t directorySize = static_cast<uint32_t>(archive.size()) - directoryOffset;
    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put32(archive, directorySize);
    Put32(archive, directoryOffset);
    Put16(archive, 0);

    std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "packarchive: cannot write %s\n", archivePath.string().c_str());
        return 1;
    }
    std::printf("packarchive: %zu files into %s\n", entries.size(), archivePath.string().c_str());
    return 0;
}
