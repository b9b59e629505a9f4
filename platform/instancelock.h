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
    // (IsHeldElsewhere then tells so) or when the lock file cannot be made. Acquiring again
    // while holding releases the old lock first.
    bool Acquire(const char* name);
    void Release();

    bool IsHeld() const { return m_fd >= 0; }
    // True when the last Acquire failed because another holder had the lock.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }

    // The lock file a name maps to. The name is reduced to letters, digits, '-' and '_' so it
    // can only pick a file inside the lock folder ($XDG_RUNTIME_DIR, else /tmp with the user
    // id in the file name). Empty when the name is empty or null.
    static std::string GetLockPath(const char* name);

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
};
