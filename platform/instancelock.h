#pragma once
// Keeps a second copy of the game from running: the first copy holds an exclusive lock on a
// lock file named after the lock's name; the system drops the lock when the process ends,
// however it ends, so a crash never leaves a stale lock behind.
#include <string>

class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // True when this object now holds the lock. False when another holder has it
    // (IsHeldElsewhere then tells so) or when no lock file can be made (GetFailure then says
    // why). The lock file lies in $XDG_RUNTIME_DIR; when that cannot hold it, in the
    // fallback folder. Acquiring again while holding releases the old lock first.
    bool Acquire(const char* name);
    void Release();

    bool IsHeld() const { return m_fd >= 0; }
    // True when the last Acquire failed because another holder had the lock.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }
    // Why the last Acquire found no lock file it could use.
    const std::string& GetFailure() const { return m_failure; }

    // The lock file a name maps to first: in $XDG_RUNTIME_DIR when that is an absolute path,
    // else the fallback. The name is reduced to letters, digits, '-' and '_' so it can only
    // pick a file inside the lock folder. Empty when the name is empty or null.
    static std::string GetLockPath(const char* name);
    // The fallback lock file: in a folder "orbitfall-<user id>" of the temporary folder
    // ($TMPDIR when absolute, else /tmp) that only the user may write. The temporary folder is
    // shared, so the folder is used only when it is the user's own, private, and no link.
    static std::string GetFallbackLockPath(const char* name);

private:
    // The lock file in $XDG_RUNTIME_DIR; empty when that is not set to an absolute path.
    static std::string GetRuntimeLockPath(const char* name);
    // Opens and locks one lock file; false when that file cannot be used or is held.
    bool TryLockFile(const std::string& path);
    void AddFailure(const std::string& reason);

    int m_fd = -1;
    bool m_heldElsewhere = false;
    std::string m_failure;
};
