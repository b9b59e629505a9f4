/*
 * Tests two helpers for the user's data folder. GetDocumentsFolder picks the folder from
 * XDG_DATA_HOME or falls back to HOME/.local/share, and it writes its result only when it returns
 * true. CreateFolderWithParents makes a folder together with every missing parent.
 */
#include "scopedenv.h"
#include "userfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

TEST(UserFolder, DocumentsFolderFromTheEnvironment)
{
    struct SCase
    {
        const char* m_dataHome;
        const char* m_home;
        bool m_found;
        const char* m_folder;
    };
    // An absolute XDG_DATA_HOME is used with its trailing slash dropped, except for "/" itself. A
    // relative or empty one is ignored in favour of HOME, whose trailing slash is dropped before
    // joining, so HOME "/" gives "/.local/share". With no usable HOME the call fails and the
    // string keeps its old value.
    const SCase cases[] = {
        {"/data/x", "/home/u", true, "/data/x"},
        {"/data/x/", "/home/u", true, "/data/x"},
        {"/", "/home/u", true, "/"},
        {"relative/x", "/home/u", true, "/home/u/.local/share"},
        {"", "/home/u", true, "/home/u/.local/share"},
        {nullptr, "/home/u/", true, "/home/u/.local/share"},
        {nullptr, "/", true, "/.local/share"},
        {nullptr, nullptr, false, "untouched"},
        {"relative/x", "", false, "untouched"},
    };
    for (const SCase& c : cases)
    {
        CScopedEnv dataHome("XDG_DATA_HOME", c.m_dataHome);
        CScopedEnv home("HOME", c.m_home);
        std::string folder = "untouched";
        EXPECT_EQ(GetDocumentsFolder(folder), c.m_found)
            << (c.m_dataHome ? c.m_dataHome : "(unset)") << " / " << (c.m_home ? c.m_home : "(unset)");
        EXPECT_EQ(folder, c.m_folder);
    }
}

TEST(UserFolder, CreatesMissingParentsPrivately)
{
    CTempFolder temp;
    const std::string base = temp.Path();
    struct stat info;

    // A fresh account: nothing of the data folder exists yet.
    const std::string fresh = base + "/home/.local/share";
    ASSERT_TRUE(CreateFolderWithParents(fresh));
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Each folder the call makes, parents included, gets permissions 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((base + "/home").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Existing folders are kept as they are; doubled and trailing separators do no harm.
    ASSERT_EQ(chmod(fresh.c_str(), 0755), 0);
    EXPECT_TRUE(CreateFolderWithParents(fresh));
    EXPECT_TRUE(CreateFolderWithParents(base + "//home/.local//share/"));
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    // A file where a folder should be, or no path at all, fails.
    std::ofstream(base + "/file").put('x');
    // A regular file in the path fails both as a parent and as the target itself.
    EXPECT_FALSE(CreateFolderWithParents(base + "/file/sub"));
    EXPECT_FALSE(CreateFolderWithParents(base + "/file"));
    EXPECT_FALSE(CreateFolderWithParents(""));
}
