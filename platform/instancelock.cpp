#include "instancelock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Long enough for any lock name the game uses, short of the file-name limit.
constexpr size_t kMaxNameLength = 128;

// Only characters that cannot leave the lock folder or form "." and "..".
std::string SanitiseName(const char* name)
{
    std::string safe;
    for (const char* p = name; *p != '\0' && safe.size() < kMaxNameLength; ++p)
    {
        const char c = *p;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}
} // namespace

CInstanceLock::~CInstanceLock()
{
    Release();
}

std::string CInstanceLock::GetLockPath(const char* name)
{
    const std::string runtime = GetRuntimeLockPath(name);
    return runtime.empty() ? GetFallbackLockPath(name) : runtime;
}

std::string CInstanceLock::GetRuntimeLockPath(const char* name)
{
    // $XDG_RUNTIME_DIR is private to the user.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (name == nullptr || name[0] == '\0' || runtime == nullptr || runtime[0] != '/')
        return std::string();
    return std::string(runtime) + "/" + SanitiseName(name) + ".lock";
}

std::string CInstanceLock::GetFallbackLockPath(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return std::string();
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    return base + "/orbitfall-" + std::to_string(static_cast<unsigned long>(getuid())) + "/" +
           SanitiseName(name) + ".lock";
}

bool CInstanceLock::Acquire(const char* name)
{
    Release();
    m_heldElsewhere = false;
    m_failure.clear();
    if (name == nullptr || name[0] == '\0')
        return false;

    const std::string runtime = GetRuntimeLockPath(name);
    if (!runtime.empty() && TryLockFile(runtime))
        return true;
    if (m_heldElsewhere)
        return false;

    // No runtime folder, or one the player cannot use (su and sudo -u leave such behind): a
    // folder of the player's own in the shared temporary folder holds the lock instead.
    // Someone else may have made that folder first; then it is not used.
    const std::string fallback = GetFallbackLockPath(name);
    const std::string folder = fallback.substr(0, fallback.rfind('/'));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        AddFailure("cannot make " + folder + ": " + std::strerror(errno));
        return false;
    }
    struct stat info = {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 0077) != 0)
    {
        AddFailure(folder + " is not a private folder of this user");
        return false;
    }
    return TryLockFile(fallback);
}

bool CInstanceLock::TryLockFile(const std::string& path)
{
    // O_NOFOLLOW: a link planted where the lock file should be is not followed.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        AddFailure("cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        m_heldElsewhere = (errno == EWOULDBLOCK);
        if (!m_heldElsewhere)
            AddFailure("cannot lock " + path + ": " + std::strerror(errno));
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CInstanceLock::AddFailure(const std::string& reason)
{
    m_failure += (m_failure.empty() ? "" : "; ") + reason;
}

void CInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would race with a newcomer that has it open and locks it,
    // letting two holders exist on two different files.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}
