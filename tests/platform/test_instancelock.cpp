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
    CScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_folder.Path().c_str()};
    // The shared temporary folder the fallback lock lives under.
    CScopedEnv m_temporary{"TMPDIR", m_folder.Path().c_str()};
};

// Runs body in a child process and returns its exit code (-1 when it did not exit).
template <class F>
int RunInChild(F body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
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

    EXPECT_EQ(CInstanceLock::GetLockPath(std::string(1000, 'x').c_str()).size(),
              std::string("/run/user/1000/").size() + 128 + std::string(".lock").size());
}

TEST(InstanceLockPath, FallbackIsAPrivateFolderOfTheUserInTheTemporaryFolder)
{
    const std::string user = std::to_string(getuid());
    struct SCase
    {
        const char* m_runtime;
        const char* m_temporary;
        std::string m_path;
    };
    const SCase cases[] = {
        {nullptr, nullptr, "/tmp/orbitfall-" + user + "/Game.lock"},
        {"relative/dir", nullptr, "/tmp/orbitfall-" + user + "/Game.lock"},
        {nullptr, "/var/tmp", "/var/tmp/orbitfall-" + user + "/Game.lock"},
        {nullptr, "relative", "/tmp/orbitfall-" + user + "/Game.lock"},
    };
    for (const SCase& c : cases)
    {
        CScopedEnv runtime("XDG_RUNTIME_DIR", c.m_runtime);
        CScopedEnv temporary("TMPDIR", c.m_temporary);
        EXPECT_EQ(CInstanceLock::GetFallbackLockPath("Game"), c.m_path);
        EXPECT_EQ(CInstanceLock::GetLockPath("Game"), c.m_path);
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
        EXPECT_FALSE(second.Acquire("Orbitfall_Test"));
        EXPECT_TRUE(second.IsHeldElsewhere());
        EXPECT_FALSE(second.IsHeld());

        CInstanceLock other;
        EXPECT_TRUE(other.Acquire("Orbitfall_Other"));

        first.Release();
        EXPECT_FALSE(first.IsHeld());
        EXPECT_TRUE(second.Acquire("Orbitfall_Test"));
        EXPECT_FALSE(second.IsHeldElsewhere());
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
        EXPECT_EQ(RunInChild([] {
                      CInstanceLock lock;
                      return !lock.Acquire("Orbitfall_Test") && lock.IsHeldElsewhere() ? 0 : 1;
                  }),
                  0);
    }
    // A child that took the lock and ended without releasing it leaves it free.
    EXPECT_EQ(RunInChild([] {
                  static CInstanceLock* leaked = new CInstanceLock;
                  return leaked->Acquire("Orbitfall_Test") ? 0 : 1;
              }),
              0);
    CInstanceLock after;
    EXPECT_TRUE(after.Acquire("Orbitfall_Test"));
}

TEST_F(InstanceLockTest, UnusableRuntimeFolderFallsBackToAPrivateFolder)
{
    // What su and sudo -u often leave behind: a runtime folder that is missing, or that the
    // player cannot write.
    const std::string unwritable = m_folder.Path() + "/unwritable";
    ASSERT_EQ(mkdir(unwritable.c_str(), 0500), 0);
    for (const std::string& runtime : {m_folder.Path() + "/missing", unwritable})
    {
        SCOPED_TRACE(runtime);
        CScopedEnv env("XDG_RUNTIME_DIR", runtime.c_str());
        CInstanceLock lock;
        if (getuid() != 0 || runtime != unwritable)
        {
            ASSERT_TRUE(lock.Acquire("Orbitfall_Test")) << lock.GetFailure();
            struct stat info = {};
            const std::string folder = m_folder.Path() + "/orbitfall-" + std::to_string(getuid());
            ASSERT_EQ(lstat(folder.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0077, 0u);
            // A second copy started the same way finds the first.
            CInstanceLock second;
            EXPECT_FALSE(second.Acquire("Orbitfall_Test"));
            EXPECT_TRUE(second.IsHeldElsewhere());
        }
    }
    CInstanceLock unnamed;
    EXPECT_FALSE(unnamed.Acquire(""));
    EXPECT_FALSE(unnamed.IsHeldElsewhere());
}

TEST_F(InstanceLockTest, NoUsableFolderFailsWithoutClaimingAnotherHolder)
{
    CScopedEnv runtime("XDG_RUNTIME_DIR", (m_folder.Path() + "/missing").c_str());
    struct SCase
    {
        const char* m_what;
        bool m_link;
        mode_t m_mode;
    };
    // The fallback folder as someone else could have prepared it: open to others, or a link
    // to a folder of theirs.
    const SCase cases[] = {{"writable by others", false, 0777}, {"a link", true, 0700}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        const std::string folder = m_folder.Path() + "/orbitfall-" + std::to_string(getuid());
        const std::string elsewhere = m_folder.Path() + "/elsewhere";
        ASSERT_EQ(mkdir(c.m_link ? elsewhere.c_str() : folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(c.m_link ? elsewhere.c_str() : folder.c_str(), c.m_mode), 0);
        if (c.m_link)
        {
            ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        }
        CInstanceLock lock;
        EXPECT_FALSE(lock.Acquire("Orbitfall_Test"));
        EXPECT_FALSE(lock.IsHeldElsewhere());
        EXPECT_NE(lock.GetFailure().find(folder), std::string::npos) << lock.GetFailure();
        unlink(folder.c_str());
        rmdir(folder.c_str());
        rmdir(elsewhere.c_str());
    }
}

TEST_F(InstanceLockTest, LockFileIsPrivateToTheUser)
{
    CInstanceLock lock;
    ASSERT_TRUE(lock.Acquire("Orbitfall_Test"));
    struct stat info = {};
    ASSERT_EQ(stat(CInstanceLock::GetLockPath("Orbitfall_Test").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
}
