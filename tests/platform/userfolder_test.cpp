/*
 * Runs GetDocumentsFolder under each pair of XDG_DATA_HOME and HOME values. An absolute data home
 * is used as given, with a trailing slash dropped except for "/". Otherwise the result is HOME
 * plus .local/share. With no usable HOME it returns false and leaves the output alone.
 */
#include "scopedenv.h"
#include "userfolder.h"

#include <gtest/gtest.h>

TEST(UserFolder, DocumentsFolderFromTheEnvironment)
{
    struct SCase
    {
        const char* m_dataHome;
        const char* m_home;
        bool m_found;
        const char* m_folder;
    };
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
        // Preset so that the rows expecting false can show nothing was written.
        std::string folder = "untouched";
        EXPECT_EQ(GetDocumentsFolder(folder), c.m_found)
            << (c.m_dataHome ? c.m_dataHome : "(unset)") << " / " << (c.m_home ? c.m_home : "(unset)");
        EXPECT_EQ(folder, c.m_folder);
    }
}
