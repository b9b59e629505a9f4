/*
 * Tests the single-instance lock. GetLockPath turns a name into a lock file path, either under
 * XDG_RUNTIME_DIR or as a per-user file in /tmp. Acquire, IsHeld, IsHeldElsewhere and Release then
 * claim and give up that file. The fixture points XDG_RUNTIME_DIR at a fresh temporary folder for
 * each test, so every path a fixture test locks lies inside that folder. Two CInstanceLock objects
 * in one process are treated as separate holders. RunInChild forks so the same refusal can be seen
 * from another process, along with the lock ending when its process does.
 */
#include "instancelock.h"
#include "scopedenv.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Each test gets its own lock folder so it never meets a running game's lock.
class InstanceLockTest : public testing::Test
{
protected:
    CTempFolder m_folder;
    // Declared after m_folder so the folder exists when its path is read here; destruction runs in
    // reverse, so the variable is restored before the folder goes away.
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
};

// Runs body in a child process and returns its exit code (-1 when it did not exit).
template <class F>
int RunInChild(F body)
{
    const pid_t pid = fork();
    // The child ends through _exit with body's result, so it never runs static destructors, atexit
    // handlers or the rest of the test program.
    if (pid == 0)
        _exit(body());
    int status = 0;
    // A failed fork, a failed wait and a child killed by a signal all give -1, which no caller
    // expects, so each of them fails the check.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
} // namespace

TEST(InstanceLockPath, NameCannotSteerThePath)
{
    CScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
    struct SCase
    {
        const char* m_name;
        const char* m_path;
    };
    // In these cases '.', '/', space and backslash each become one underscore while letters,
    // digits, '-' and '_' stay, so "../../" turns into six underscores and the path stays in the
    // folder. An empty or null name gives an empty path, not a lock file named only ".lock".
    const SCase cases[] = {
        {"Emberwright_Single_App_Mutex", "/run/user/1000/Emberwright_Single_App_Mutex.lock"},
        {"../../etc/passwd", "/run/user/1000/______etc_passwd.lock"},
        {"..", "/run/user/1000/__.lock"},
        {"a b\\c-d", "/run/user/1000/a_b_c-d.lock"},
        {"", ""},
        {nullptr, ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CInstanceLock::GetLockPath(c.m_name), c.m_path) << (c.m_name ? c.m_name : "(null)");

    // A 1000-character name is cut to 128 characters before the suffix, so the path is 15 + 128 +
    // 5 = 148 characters long.
    EXPECT_EQ(CInstanceLock::GetLockPath(std::string(1000, 'x').c_str()).size(),
              std::string("/run/user/1000/").size() + 128 + std::string(".lock").size());
}

TEST(InstanceLockPath, SharedFolderFallbackCarriesTheUserId)
{
    // Without a usable runtime folder the lock goes to the shared /tmp, and the user id in the
    // name keeps different users' locks apart.
    const std::string expected = "/tmp/Game-" + std::to_string(getuid()) + ".lock";
    {
        CScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(CInstanceLock::GetLockPath("Game"), expected);
    }
    {
        // A relative runtime folder is ignored just as an unset one is, giving the same /tmp path.
        CScopedEnv runtime("XDG_RUNTIME_DIR", "relative/dir");
        EXPECT_EQ(CInstanceLock::GetLockPath("Game"), expected);
    }
}

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilRelease)
{
    CInstanceLock first;
    ASSERT_TRUE(first.Acquire("Orbitfall_Test"));
    EXPECT_TRUE(first.IsHeld());

    {
        // A second open of the same file is a separate holder, as another process would be.
        CInstanceLock second;
        // Refused because the first lock holds the file; the refusal is reported as another holder
        // rather than as an error.
        EXPECT_FALSE(second.Acquire("Orbitfall_Test"));
        EXPECT_TRUE(second.IsHeldElsewhere());
        EXPECT_FALSE(second.IsHeld());

        CInstanceLock other;
        // A different name is a different file, so it is free even while "Orbitfall_Test" is held.
        EXPECT_TRUE(other.Acquire("Orbitfall_Other"));

        first.Release();
        EXPECT_FALSE(first.IsHeld());
        EXPECT_TRUE(second.Acquire("Orbitfall_Test"));
        EXPECT_FALSE(second.IsHeldElsewhere());
        // After the handover the roles swap: now the former holder is refused.
        EXPECT_FALSE(first.Acquire("Orbitfall_Test"));
    }
    // The destructor let go.
    EXPECT_TRUE(first.Acquire("Orbitfall_Test"));
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedAndTheLockDiesWithItsProcess)
{
    {
        CInstanceLock held;
        ASSERT_TRUE(held.Acquire("Orbitfall_Test"));
        // The child's lock object is separate from the parent's, and the parent still holds the
        // file, so the child must see a refusal that names another holder.
        EXPECT_EQ(RunInChild([] {
                      CInstanceLock lock;
                      return !lock.Acquire("Orbitfall_Test") && lock.IsHeldElsewhere() ? 0 : 1;
                  }),
                  0);
    }
    // A child that took the lock and ended without releasing it leaves it free.
    EXPECT_EQ(RunInChild([] {
                  // The object is leaked through a static pointer, so no destructor releases the
                  // lock; only the end of the child process can free it.
                  static CInstanceLock* leaked = new CInstanceLock;
                  return leaked->Acquire("Orbitfall_Test") ? 0 : 1;
              }),
              0);
    CInstanceLock after;
    EXPECT_TRUE(after.Acquire("Orbitfall_Test"));
}

TEST_F(InstanceLockTest, MissingFolderFailsWithoutClaimingAnotherHolder)
{
    CScopedEnv runtime("XDG_RUNTIME_DIR", (m_folder.Path() + "/missing").c_str());
    CInstanceLock lock;
    // The lock file cannot be made in a folder that does not exist, and this failure must not be
    // mistaken for another running instance.
    EXPECT_FALSE(lock.Acquire("Orbitfall_Test"));
    EXPECT_FALSE(lock.IsHeldElsewhere());
    // An empty name maps to an empty path, so Acquire fails as well.
    EXPECT_FALSE(lock.Acquire(""));
}

TEST_F(InstanceLockTest, LockFileIsPrivateToTheUser)
{
    CInstanceLock lock;
    ASSERT_TRUE(lock.Acquire("Orbitfall_Test"));
    struct stat info = {};
    ASSERT_EQ(stat(CInstanceLock::GetLockPath("Orbitfall_Test").c_str(), &info), 0);
    // The 0077 mask covers the group and other permission bits, which must all be clear.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}
