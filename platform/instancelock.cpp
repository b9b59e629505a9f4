#include "instancelock.h"

#include "debugoutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    if (name == nullptr || name[0] == '\0')
        return std::string();
    const std::string safe = SanitiseName(name);
    // $XDG_RUNTIME_DIR is private to the user. /tmp is shared by every user, so there the
    // file carries the user id: one user's lock never shuts out another user's game.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/" + safe + ".lock";
    return "/tmp/" + safe + "-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

bool CInstanceLock::Acquire(const char* name)
{
    Release();
    m_heldElsewhere = false;

    const std::string path = GetLockPath(name);
    if (path.empty())
        return false;

    // O_NOFOLLOW: the file may sit in a shared folder where someone else planted a link.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        OutputDebugText(("Instance lock: cannot open " + path + ": " + std::strerror(errno) + "\n").c_str());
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
            OutputDebugText(("Instance lock: cannot lock " + path + ": " + std::strerror(errno) + "\n").c_str());
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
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
