// Damage a test does to a copy of the game's files, as a failed copy, a careless edit or a hostile
// hand would: cut short, a count past anything the file can mean, a file name that leads out of
// the game's data, a file grown large. Any table of damaged files can use them; each says whether
// it could do what it was asked, so a table row never passes on a file it did not damage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// Counts no file of the game can mean: the largest 32-bit count, and one below zero.
constexpr const char* kHugeCount = "2147483647";
constexpr const char* kNegativeCount = "-3";

// File names that lead out of the game's data, as a data file may write them.
constexpr const char* kOutsideAbsolute = "/etc/passwd";
constexpr const char* kOutsideParent = "..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd";
constexpr const char* kOutsideDrive = "C:\\Windows\\win.ini";

// Keeps the first share of the file's bytes (at least one goes, at least one stays).
bool CutShort(const std::filesystem::path& file, double keep = 0.5);

// Gives the first value line of a block file whose name is the key (compared without case) the
// value, keeping the file's encoding (8-bit, or UTF-16 after its mark) and the line's indentation.
bool SetBlockValue(const std::filesystem::path& file, const std::string& key, const std::string& value);

// Replaces the first occurrence of a text in a block file, in either encoding.
bool ReplaceInBlockFile(const std::filesystem::path& file, const std::string& from, const std::string& to);

// Grows the file to the size with bytes after its own (zeros: the cheapest to make and to read).
bool GrowTo(const std::filesystem::path& file, uintmax_t size);

// Writes a run-length Targa file whose header claims a picture of the given sides, with packets
// enough to fill it: a small file that would decode into a very large image.
bool WriteHugeTarga(const std::filesystem::path& file, uint16_t width, uint16_t height);

// What may stand in a file's place instead of a file, as a careless or a hostile hand leaves it.
enum class SpecialFile
{
    Pipe,       // a named pipe nobody writes to or reads from: an ordinary open waits for good
    Folder,     // an empty folder of the file's name
    DeviceLink, // a symbolic link to /dev/zero, which never ends
};
// The words the game's log uses for it: "a named pipe", "a folder", "a device".
const char* SpecialFileWords(SpecialFile kind);
// Puts the special file in the file's place, removing whatever stood there.
bool MakeSpecialFile(const std::filesystem::path& file, SpecialFile kind);
constexpr SpecialFile kSpecialFiles[] = {SpecialFile::Pipe, SpecialFile::Folder, SpecialFile::DeviceLink};

// Every file below a folder with its bytes, by its path relative to the folder: what a test
// compares before and after a run to see that no file of the player's changed.
std::map<std::string, std::string> SnapshotFolder(const std::filesystem::path& folder);
