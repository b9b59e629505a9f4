/*
 * Wraps POSIX calls for file access. CDiskFile owns one descriptor, opened by Open or
 * OpenUniqueTemporary and released by Close or the destructor. Read and Write loop until the whole
 * count has moved. Open accepts only regular files whose size fits 32 bits, and reports a missing
 * path and a non-regular target apart from other failures. The free functions wrap single path
 * calls and return false on null input or a failed call; GetLinkedFileTarget follows symbolic
 * links by hand to find the file a write lands on.
 */
#include "diskfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>

CDiskFile::~CDiskFile()
{
    Close();
}

DiskOpenResult CDiskFile::Open(const char* path, DiskOpenMode mode)
{
    // Opening again while open fails, so the first descriptor is kept.
    if (IsOpen() || path == nullptr)
        return DiskOpenResult::Failed;
    // Without waiting: a named pipe would hold the open until someone came to its other end.
    // What is not a regular file is refused below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (mode == DiskOpenMode::Read)
        flags |= O_RDONLY;
    else if (mode == DiskOpenMode::Append)
        flags |= O_WRONLY | O_CREAT | O_APPEND;
    else
        flags |= O_WRONLY | O_CREAT | (mode == DiskOpenMode::WriteTruncate ? O_TRUNC : 0);
    const int fd = open(path, flags, 0666);
    if (fd < 0)
        return errno == ENOENT ? DiskOpenResult::Missing : errno == ENXIO ? DiskOpenResult::NotRegular
                                                                          : DiskOpenResult::Failed;
    struct stat info;
    // The size limit keeps any accepted file within the 32-bit counts of Read and Write.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(UINT32_MAX))
    {
        close(fd);
        return DiskOpenResult::NotRegular;
    }
    // A regular file reads and writes the same either way; the flag goes for clarity.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    return DiskOpenResult::Opened;
}

DiskOpenResult CDiskFile::OpenUniqueTemporary(const char* target, std::string& tempPath)
{
    if (IsOpen() || target == nullptr)
        return DiskOpenResult::Failed;
    // Two writers in one folder (two copies of the game, or a tool beside it) must never share
    // a temporary file: each name is the process's own, and made only when it is free.
    static std::atomic<uint32_t> s_counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // For target save.dat, process 1234 and counter 7, the name is save.dat.1234-7.tmp.
        const std::string path = std::string(target) + "." + std::to_string(getpid()) + "-" +
                                 std::to_string(s_counter.fetch_add(1)) + ".tmp";
        // O_EXCL creates the file only if no file has the name. EEXIST tries the next counter
        // value instead.
        const int fd = open(path.c_str(), O_CLOEXEC | O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            // ENOENT here means the target's folder does not exist.
            return errno == ENOENT ? DiskOpenResult::Missing : DiskOpenResult::Failed;
        }
        m_fd = fd;
        tempPath = path;
        return DiskOpenResult::Opened;
    }
    // All 100 names were taken.
    return DiskOpenResult::Failed;
}

bool CDiskFile::Close()
{
    if (!IsOpen())
        return true;
    const bool closed = close(m_fd) == 0;
    // The descriptor is cleared even when close reports an error, so IsOpen turns false and a
    // later Close does nothing.
    m_fd = -1;
    return closed;
}

namespace
{
// Moves count bytes through read or write, retrying interrupted calls, until all are done, the
// end of the file is reached or an error comes.
template <class Byte, class Transfer>
bool TransferAll(Byte* bytes, uint32_t count, uint32_t& done, Transfer transfer)
{
    // done reports the bytes moved even when the transfer fails partway.
    done = 0;
    while (done < count)
    {
        const ssize_t result = transfer(bytes + done, count - done);
        if (result < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (result == 0)
            break;
        done += static_cast<uint32_t>(result);
    }
    return true;
}
} // namespace

bool CDiskFile::Read(void* buffer, uint32_t count, uint32_t& done)
{
    return TransferAll(static_cast<uint8_t*>(buffer), count, done,
                       [this](uint8_t* at, size_t size) { return read(m_fd, at, size); });
}

bool CDiskFile::Write(const void* buffer, uint32_t count, uint32_t& done)
{
    return TransferAll(static_cast<const uint8_t*>(buffer), count, done,
                       [this](const uint8_t* at, size_t size) { return write(m_fd, at, size); });
}

bool CDiskFile::Flush()
{
    // fsync pushes the data to the device, not just out of the process.
    return fsync(m_fd) == 0;
}

bool CDiskFile::GetSize(uint64_t& size) const
{
    struct stat info;
    if (fstat(m_fd, &info) != 0 || info.st_size < 0)
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool CDiskFile::GetPosition(uint64_t& position) const
{
    const off_t at = lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        return false;
    position = static_cast<uint64_t>(at);
    return true;
}

bool CDiskFile::SeekTo(uint64_t position)
{
    // lseek allows a position past the end. A later write there leaves a gap.
    return lseek(m_fd, static_cast<off_t>(position), SEEK_SET) >= 0;
}

bool CDiskFile::SeekBy(int64_t distance)
{
    return lseek(m_fd, static_cast<off_t>(distance), SEEK_CUR) >= 0;
}

bool CDiskFile::GetModificationTime(int64_t& seconds, int64_t& nanoseconds) const
{
    struct stat info;
    if (fstat(m_fd, &info) != 0)
        return false;
    seconds = info.st_mtim.tv_sec;
    nanoseconds = info.st_mtim.tv_nsec;
    return true;
}

bool MakeFolder(const char* path, uint32_t permissions)
{
    // mkdir applies the process umask to the permissions.
    return path != nullptr && mkdir(path, static_cast<mode_t>(permissions)) == 0;
}

bool IsFolder(const char* path)
{
    struct stat info;
    return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool RenameFile(const char* from, const char* to)
{
    return from != nullptr && to != nullptr && rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    return path != nullptr && unlink(path) == 0;
}

bool ListFolder(const char* path, std::vector<std::string>& names)
{
    // A null or empty path lists the working folder.
    DIR* dir = opendir(path != nullptr && *path != '\0' ? path : ".");
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    return true;
}

bool MatchesWildcard(const char* pattern, const char* name)
{
    // FNM_CASEFOLD makes the match ignore case.
    return pattern != nullptr && name != nullptr && fnmatch(pattern, name, FNM_CASEFOLD) == 0;
}

bool GetCanonicalPath(const char* path, std::string& out)
{
    if (path == nullptr)
        return false;
    // realpath with a null buffer allocates the result, which is freed once copied. A missing path
    // fails.
    char* real = realpath(path, nullptr);
    if (real == nullptr)
        return false;
    out = real;
    std::free(real);
    return true;
}

bool AllowOwnerToWrite(const char* path)
{
    struct stat info;
    // The existing permission bits are kept, and only owner write is added.
    return path != nullptr && stat(path, &info) == 0 && chmod(path, (info.st_mode & 07777) | S_IWUSR) == 0;
}

std::string GetLinkedFileTarget(const char* path)
{
    if (path == nullptr)
        return std::string();
    // The system's own limit on the links one lookup follows.
    constexpr int kMaxLinks = 40;
    std::string at = path;
    for (int hop = 0; hop < kMaxLinks; ++hop)
    {
        struct stat info;
        if (lstat(at.c_str(), &info) != 0)
            // Nothing there: a first file, or a link's target not made yet, is written there.
            return hop == 0 ? std::string(path) : at;
        if (!S_ISLNK(info.st_mode))
            return S_ISREG(info.st_mode) ? at : std::string(path);
        char target[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), target, sizeof(target) - 1);
        // An unreadable link also falls back to the original path.
        if (length <= 0)
            return path;
        target[length] = '\0';
        if (target[0] == '/')
        {
            at = target;
        }
        else
        {
            const size_t slash = at.rfind('/');
            // A relative target is resolved against the link's own folder: saves/game.dat linking
            // to backup/game.dat gives saves/backup/game.dat.
            at = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + target;
        }
    }
    // More than 40 hops, as in a link loop, returns the original path.
    return path;
}

const char* DescribeSpecialFile(const char* path)
{
    struct stat info;
    // stat follows links, so a link to a regular file gives null, as does a path that cannot be
    // read.
    if (path == nullptr || stat(path, &info) != 0 || S_ISREG(info.st_mode))
        return nullptr;
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISFIFO(info.st_mode))
        return "a named pipe";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return "a device";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    return "a special file";
}

bool GetWorkingFolder(char* buffer, uint32_t capacity)
{
    // getcwd fails when the buffer is too small for the path.
    return buffer != nullptr && capacity > 0 && getcwd(buffer, capacity) != nullptr;
}

bool SetWorkingFolder(const char* path)
{
    return path != nullptr && chdir(path) == 0;
}

bool GetExecutablePath(std::string& out)
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the result is copied by its length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return false;
    out.assign(path, static_cast<size_t>(length));
    return true;
}
