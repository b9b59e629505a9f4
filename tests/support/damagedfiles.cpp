/*
 * Damages copies of test files for the damage tables: cuts them short, rewrites one value line or
 * one text in a block file, grows them with zeros, puts a pipe, folder or device link in their
 * place, or writes a Targa whose header claims far more pixels than its bytes carry. Block-file
 * edits go through Narrow and Encode, so 8-bit and UTF-16 files alike are edited as plain text and
 * written back in the encoding they had. Each damage returns false when it changed nothing, and
 * SnapshotFolder takes a file-by-file copy for before-and-after comparison.
 */
#include "damagedfiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, which the callers treat as nothing to
    // damage.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(out);
}

// A block file's text as 8-bit characters, and whether it was UTF-16 after its mark. The game's
// data files hold 7-bit text, so nothing is lost on the way back.
bool IsWide(const std::string& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::string Narrow(const std::string& bytes)
{
    if (!IsWide(bytes))
        return bytes;
    std::string text;
    // An odd trailing byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

std::string Encode(const std::string& text, bool wide)
{
    if (!wide)
        return text;
    // The mark is written back first, then each character followed by a zero byte, the reverse of
    // Narrow.
    std::string bytes = "\xFF\xFE";
    for (char c : text)
    {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // Cast to unsigned char because tolower of a
                                                  // negative char is undefined.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}
} // namespace

bool CutShort(const fs::path& file, double keep)
{
    const std::string bytes = ReadBytes(file);
    // With fewer than two bytes, none can be dropped while one stays.
    if (bytes.size() < 2)
        return false;
    size_t kept = static_cast<size_t>(static_cast<double>(bytes.size()) * keep);
    // For 3 bytes and keep 0.5, 1.5 truncates to 1; keep 0 would give 0 and is raised to 1, and
    // keep 1 gives 3, lowered to 2.
    kept = std::clamp<size_t>(kept, 1, bytes.size() - 1);
    return WriteBytes(file, bytes.substr(0, kept));
}

bool SetBlockValue(const fs::path& file, const std::string& key, const std::string& value)
{
    const std::string bytes = ReadBytes(file);
    const std::string text = Narrow(bytes);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // The search may run past this line's end, for a blank or whitespace-only line, which the
        // next check skips.
        const size_t nameStart = text.find_first_not_of(" \t", start);
        if (nameStart < end)
        {
            // The name ends at the first blank or at the line's end, whichever comes first.
            const size_t nameEnd = std::min(text.find_first_of(" \t\r\n", nameStart), end);
            if (EqualNoCase(text.substr(nameStart, nameEnd - nameStart), key))
            {
                // A CRLF line keeps its carriage return, so the file's line endings stay as they
                // were.
                const bool crlf = end > start && text[end - 1] == '\r';
                // The indentation stays, but the key is written as passed and the rest of the line
                // is replaced: "  Speed 3\r" with key "speed" and value "9" becomes "
                // speed\t9\r".
                const std::string line =
                    text.substr(start, nameStart - start) + key + "\t" + value + (crlf ? "\r" : "");
                return WriteBytes(file,
                                  Encode(text.substr(0, start) + line + text.substr(end), IsWide(bytes)));
            }
        }
        // After the last line, end is the text's size and this steps past it, ending the loop.
        start = end + 1;
    }
    // No line carries the key, so the file is left untouched.
    return false;
}

bool ReplaceInBlockFile(const fs::path& file, const std::string& from, const std::string& to)
{
    const std::string bytes = ReadBytes(file);
    std::string text = Narrow(bytes);
    // Only the first occurrence is replaced.
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return WriteBytes(file, Encode(text, IsWide(bytes)));
}

bool GrowTo(const fs::path& file, uintmax_t size)
{
    std::error_code error;
    const uintmax_t now = fs::file_size(file, error);
    // A missing file, or one already at least that size, is not grown and reports false.
    if (error || now >= size)
        return false;
    fs::resize_file(file, size, error);
    return !error;
}

const char* SpecialFileWords(SpecialFile kind)
{
    switch (kind)
    {
    case SpecialFile::Pipe:
        return "a named pipe";
    case SpecialFile::Folder:
        return "a folder";
    case SpecialFile::DeviceLink:
        return "a device";
    }
    // A value outside the enumeration gets an empty string.
    return "";
}

bool MakeSpecialFile(const fs::path& file, SpecialFile kind)
{
    std::error_code error;
    // Whatever stood there, a whole folder included, is removed first; a missing path is not an
    // error here.
    fs::remove_all(file, error);
    switch (kind)
    {
    case SpecialFile::Pipe:
        // A POSIX named pipe, readable and writable by its owner only.
        return mkfifo(file.c_str(), 0600) == 0;
    case SpecialFile::Folder:
        return fs::create_directory(file, error);
    case SpecialFile::DeviceLink:
        fs::create_symlink("/dev/zero", file, error);
        return !error;
    }
    return false;
}

bool WriteHugeTarga(const fs::path& file, uint16_t width, uint16_t height)
{
    // Type 10, 32 bits, top-down: then runs of 128 pixels, each five bytes.
    std::string bytes(18, '\0');
    bytes[2] = 10;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    // Pixels are rounded up to whole packets: 300 by 1 gives (300 + 127) / 128 = 3 packets.
    const uint64_t packets = (static_cast<uint64_t>(width) * height + 127) / 128;
    const std::string packet("\xFF\x80\x80\x80\xFF", 5);
    // Reserved once, since the packet count can reach hundreds of thousands.
    bytes.reserve(bytes.size() + packets * packet.size());
    for (uint64_t i = 0; i < packets; ++i)
        bytes += packet;
    return WriteBytes(file, bytes);
}

std::map<std::string, std::string> SnapshotFolder(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    // The first error ends the walk, and the files read so far are returned.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files[fs::relative(it->path(), folder).string()] = ReadBytes(it->path());
    return files;
}
