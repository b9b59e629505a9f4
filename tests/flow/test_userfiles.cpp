// The player's files as the game names them: every path it builds in the user folder is spelt as
// the folder is on disk, so that the lines of console.log that name them (a save that failed, a
// damaged key map or hall of fame, the configuration) name the files the player will find.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "configfile.h"
#include "keymap.h"
#include "records.h"
#include "savegames.h"
#include "scopedenv.h"
#include "userfiles.h"

namespace
{
class UserFilesTest : public ::testing::Test
{
  protected:
    // Each path the game builds in the user folder, by what it is.
    static std::vector<std::pair<const char*, std::string>> UserPaths()
    {
        std::vector<std::pair<const char*, std::string>> paths;
        std::string path;
        paths.emplace_back("configuration", GetConfigPath(path) ? path : "");
        paths.emplace_back("key map", GetKeyMapPath(path) ? path : "");
        paths.emplace_back("records", CRecords::GetPath(path) ? path : "");
        paths.emplace_back("saves", CSavedGames::GetUserSaveFolder());
        paths.emplace_back("screenshot", FindFreeScreenshotPath(path) ? path : "");
        return paths;
    }

    CTempFolder m_documents;
    CScopedEnv m_dataHome{"XDG_DATA_HOME", m_documents.Path().c_str()};
};
} // namespace

TEST_F(UserFilesTest, EveryPathNamesTheUserFolderAsItIsOnDisk)
{
    // The folders a first run makes: "Orbitfall" with its subfolders.
    CreateUserFolders();
    ASSERT_TRUE(std::filesystem::is_directory(m_documents.Path() + "/Orbitfall/data/saves"));
    for (const auto& path : UserPaths())
        EXPECT_EQ(path.second.rfind(m_documents.Path() + "/Orbitfall/", 0), 0u)
            << path.first << ": " << path.second;

    // An older folder spelt "orbitfall" is the same one, and named so.
    std::filesystem::rename(m_documents.Path() + "/Orbitfall", m_documents.Path() + "/orbitfall");
    for (const auto& path : UserPaths())
        EXPECT_EQ(path.second.rfind(m_documents.Path() + "/orbitfall/", 0), 0u)
            << path.first << ": " << path.second;
}
