/*
 * Writes and reads a zone file as a counted "CRC" tag and the ships file's CRC-32, followed by
 * each section in the order given. Write opens a CFile for safe replacement and hands the bytes to
 * WriteTo. Read and CheckSaveCrc step over the header with ReadHeader first. ReadHeader puts the
 * file back when no tag is found, so a file without a header is read from its start.
 */
#include "savedgame.h"

#include <cstring>

#include "file.h"
#include "savesection.h"

namespace
{
// The tag is a counted string: its length with the terminator, then the bytes.
constexpr uint32_t kTagLength = 4;
constexpr char kCrcTag[kTagLength] = {'C', 'R', 'C', '\0'};
} // namespace

bool CSavedGameFile::Write(const char* path, uint32_t shipsFileCrc, std::initializer_list<CSaveSection*> sections)
{
    CFile file;
    if (path == nullptr || !file.OpenPath(path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    const bool written = WriteTo(file, shipsFileCrc, sections);
    // A failed write is abandoned before Close so it does not replace the old file, and Close is
    // still called; either failure gives false.
    if (!written)
        file.AbortWrite();
    return file.Close() && written;
}

bool CSavedGameFile::WriteTo(CFileBase& file, uint32_t shipsFileCrc, std::initializer_list<CSaveSection*> sections)
{
    bool written = file.WriteString(kCrcTag) && file.WriteUInt(shipsFileCrc);
    for (CSaveSection* section : sections)
        written = written && section != nullptr && section->WriteSection(file);
    return written;
}

bool CSavedGameFile::ReadHeader(CFileBase& file, uint32_t& shipsFileCrc)
{
    shipsFileCrc = 0;
    uint32_t length = 0;
    if (!file.ReadUInt(length))
    {
        file.Rewind();
        return false;
    }
    // A length other than 4 means the file does not start with the tag.
    if (length != kTagLength)
    {
        file.Seek(-4);
        return false;
    }
    char tag[kTagLength] = {};
    // Only the three letters are compared, not the terminator.
    if (!file.Read(tag, kTagLength) || std::memcmp(tag, kCrcTag, 3) != 0)
    {
        file.Rewind();
        return false;
    }
    if (!file.ReadUInt(shipsFileCrc))
    {
        file.Rewind();
        // Zeroed again because a partial read may have set it.
        shipsFileCrc = 0;
        return false;
    }
    return true;
}

bool CSavedGameFile::Read(const char* path, std::initializer_list<CSaveSection*> sections, uint32_t& shipsFileCrc,
                          bool& hasCrc)
{
    shipsFileCrc = 0;
    hasCrc = false;
    CFile file;
    if (path == nullptr || !file.OpenPath(path, FILE_READ))
        return false;
    // A missing header is not an error: hasCrc records it, and the sections are read from wherever
    // ReadHeader left the file.
    hasCrc = ReadHeader(file, shipsFileCrc);
    for (CSaveSection* section : sections)
        if (section == nullptr || !section->ReadSection(file))
            return false;
    return true;
}

bool CSavedGameFile::CheckSaveCrc(const char* zonePath, const char* shipsPath)
{
    CFile file;
    if (zonePath == nullptr || !file.OpenPath(zonePath, FILE_READ) || file.GetSize() == 0)
        return false;
    uint32_t stored = 0;
    // A file without the tag is older than the header and is accepted.
    if (!ReadHeader(file, stored))
        return true;
    uint32_t actual = 0;
    // A missing or unreadable ships file compares as CRC 0.
    if (shipsPath == nullptr || !CalcFileCRC32(shipsPath, actual))
        actual = 0;
    return stored == actual;
}
