#pragma once
// One file on the disk as the file object reads and writes it, and the folder operations around
// it: the system's descriptors, folders and permissions stay inside the platform layer. Paths
// are taken as they are given; the game's own conventions (backslashes, letter case) are resolved
// before they come here (paths.h).
#include <cstdint>
#include <string>
#include <vector>

enum class DiskOpenMode
{
    Read,
    WriteTruncate, // created when missing, emptied when present
    WriteKeep,     // created when missing, its bytes kept
    Append,        // created when missing, every write going to its end
};

enum class DiskOpenResult
{
    Opened,
    Missing,    // the file, or a folder on its way, does not exist
    NotRegular, // something else than a regular file (a folder, a device, a pipe) is there
    Failed,
};

// A file opened for reading or writing; closed with the object. Only regular files of less than
// 4 GiB open: a folder, device or pipe would fail or block later.
class CDiskFile
{
public:
    CDiskFile() = default;
    ~CDiskFile();
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    DiskOpenResult Open(const char* path, DiskOpenMode mode);
    // Creates a new file for writing beside the target, under a name no other writer uses
    // ("<target>.<process>-<n>.tmp", made only when nothing has that name): the file a write
    // that replaces the target by renaming goes through. Its name goes back in tempPath.
    DiskOpenResult OpenUniqueTemporary(const char* target, std::string& tempPath);
    // The descriptor goes even when the system reports an error; the error still fails the call.
    bool Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Reads or writes until count bytes are done, the end of the file is reached or an error
    // comes (interrupted calls are retried); done counts what was moved.
    bool Read(void* buffer, uint32_t count, uint32_t& done);
    bool Write(const void* buffer, uint32_t count, uint32_t& done);
    // Writes what the system still holds of the file to the disk.
    bool Flush();

    bool GetSize(uint64_t& size) const;
    bool GetPosition(uint64_t& position) const;
    bool SeekTo(uint64_t position);
    bool SeekBy(int64_t distance);
    // The time of the last write, in seconds and nanoseconds since 1970 (UTC).
    bool GetModificationTime(int64_t& seconds, int64_t& nanoseconds) const;

private:
    int m_fd = -1;
};

// Creates one folder (not its parents) with the given permission bits, which the user's file
// creation mask narrows.
bool MakeFolder(const char* path, uint32_t permissions);
bool IsFolder(const char* path);
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);
// Every name in a folder, "." and ".." too, in the order the system gives them.
bool ListFolder(const char* path, std::vector<std::string>& names);
// Shell-style wildcards ('*', '?', '[...]'), letters compared without case.
bool MatchesWildcard(const char* pattern, const char* name);
// The absolute path without links, "." or ".."; false when the path does not exist.
bool GetCanonicalPath(const char* path, std::string& out);
// Lets the owner write a file marked read-only.
bool AllowOwnerToWrite(const char* path);
// The file a write through the path reaches: where the path is a symbolic link (or a chain of
// them), the last link's target, relative ones taken from the folder of the link that names them.
// A player who keeps a file elsewhere and links it into the game's folder expects a replaced file
// to land there, not the link to be replaced. The path itself when it is no link, when the chain
// loops or cannot be read, or when it ends at something that is not a regular file (a device, a
// folder): only a regular file, or nothing yet, is written through.
std::string GetLinkedFileTarget(const char* path);
// What stands at the path, links followed, when it is not a regular file: "a folder", "a named
// pipe", "a device" or "a socket"; null for a regular file or nothing.
const char* DescribeSpecialFile(const char* path);

bool GetWorkingFolder(char* buffer, uint32_t capacity);
bool SetWorkingFolder(const char* path);
// The running program's own file, links followed.
bool GetExecutablePath(std::string& out);
