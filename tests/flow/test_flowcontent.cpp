// The game flow's shipped data, as the build made it: every name in "data/hud.txt" and in the
// chat files the mission controller loads resolves (sheets, portraits, the string table's texts
// and their spoken lines), and every track of the play lists is there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "blockfile.h"
#include "blocktree.h"
#include "linkedlist.h"
#include "musicplaylist.h"
#include "stringtable.h"
#include "textparse.h"

namespace
{
namespace fs = std::filesystem;

// A data path as the game writes it ("data\hud\x.spr"), below the program's folder.
fs::path Built(const std::string& path)
{
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    return fs::path(ORBITFALL_DATA_DIR).parent_path() / slashed;
}

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += NarrowUnit(*text);
    return out;
}

// Every value line of the block and of the blocks inside it, with its name.
void ForEachValue(const CBlock& block, const std::function<void(const std::string&, const std::string&)>& visit)
{
    block.ForEachChild([&visit](const CBlockNode& node) {
        char name[CBlockNode::kNameAsciiSize] = {};
        node.GetNameAscii(name);
        if (node.GetType() == BLOCK_NODE_BLOCK)
            ForEachValue(static_cast<const CBlock&>(node), visit);
        else
            visit(name, Narrow(static_cast<const CBlockValue&>(node).GetValue()));
        return true;
    });
}
} // namespace

TEST(FlowContent, TheHeadsUpDisplaysSheetsAreThere)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    ASSERT_TRUE(LoadBlockFileChunks((std::string(ORBITFALL_DATA_DIR) + "/hud.txt").c_str(), text, starts));
    int32_t blocks = 0;
    int32_t sheets = 0;
    starts.ResetCursor();
    const char16_t* start = nullptr;
    for (; starts.GetCurrent(start); starts.Next())
    {
        const char16_t* position = start;
        CBlock* block = nullptr;
        ASSERT_TRUE(ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel));
        ++blocks;
        ForEachValue(*block, [&sheets](const std::string& name, const std::string& value) {
            if (name != "spriteFile")
                return;
            ++sheets;
            EXPECT_TRUE(fs::exists(Built(value))) << value;
        });
        FreeBlock(block);
    }
    EXPECT_EQ(11, blocks) << "nine bars, the radar and the station icons";
    EXPECT_EQ(9 + 2 + 1, sheets);
}

TEST(FlowContent, EveryChatTheMissionControllerLoadsIsThereWithItsPicturesTextsAndSpeech)
{
    CStringTableSet strings;
    ASSERT_TRUE(strings.Load((std::string(ORBITFALL_DATA_DIR) + "/Orbitfall_Strings.tbl").c_str()));
    strings.SetLanguage(0);
    std::vector<std::string> chats;
    for (int32_t i = 0; i <= 11; ++i)
        chats.push_back("tutorial" + std::to_string(i));
    for (int32_t i = 21; i <= 64; ++i)
        chats.push_back("ingame" + std::to_string(i));
    for (const std::string& chat : chats)
    {
        SCOPED_TRACE(chat);
        const std::string path = std::string(ORBITFALL_DATA_DIR) + "/chat/" + chat + ".txt";
        CBlock* block = nullptr;
        ASSERT_TRUE(LoadBlockFile(path.c_str(), block, kBlockFileMaxNestLevel));
        const CBlock* pictures = nullptr;
        EXPECT_TRUE(block->FindBlock("PrecacheImages", pictures));
        if (pictures != nullptr)
            ForEachValue(*pictures, [](const std::string& name, const std::string& value) {
                if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
                    EXPECT_TRUE(fs::exists(Built(value))) << value;
            });
        const CBlock* english = nullptr;
        ASSERT_TRUE(block->FindBlock("English", english));
        int32_t pages = 0;
        ForEachValue(*english, [&](const std::string& name, const std::string& value) {
            if (name != "textidstring")
                return;
            ++pages;
            StringHandle handle = 0;
            const CWideString* text = nullptr;
            const CWideString* speech = nullptr;
            ASSERT_TRUE(strings.FindString(CWideString(value.c_str()), handle)) << value;
            ASSERT_TRUE(strings.GetStringAndSpeech(handle, text, speech)) << value;
            EXPECT_GT(text->GetLength(), 1u) << value;
            ASSERT_NE(speech, nullptr);
            EXPECT_TRUE(fs::exists(Built(Narrow(speech->GetBuffer())))) << Narrow(speech->GetBuffer());
        });
        EXPECT_GE(pages, 1);
        FreeBlock(block);
    }
}

TEST(FlowContent, EveryTrackOfThePlayListsIsThere)
{
    struct CSilent final : public CMusicOutput
    {
        int32_t GetMusicLevel() override { return 0; }
        void SetMusicLevel(int32_t) override {}
        bool PlayMusic(const char*) override { return false; }
        void StopMusic() override {}
        bool IsMusicFinished() override { return true; }
    } silent;
    const CMusicPlayer player(silent, 0);
    for (const CPlayList& list : player.m_playLists)
        for (int32_t i = 0; i < list.m_count; ++i)
            EXPECT_TRUE(fs::exists(fs::path(ORBITFALL_DATA_DIR) / list.m_tracks[i])) << list.m_tracks[i];
}

// An alert box is placed on the screen itself, not inside the window that holds it, and a click
// reaches it only through that window: every chat window's box must lie inside its window, where
// the player reads it beside the speaker's portrait and can click it away.
TEST(FlowContent, EveryChatWindowsAlertBoxLiesInsideItsWindow)
{
    int32_t layouts = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ORBITFALL_DATA_DIR) / "chat"))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("fe", 0) != 0 || entry.path().extension() != ".txt")
            continue;
        SCOPED_TRACE(name);
        ++layouts;
        std::ifstream file(entry.path());
        std::string word;
        // The first x, y, w and h after "window" and after "alertbox".
        int32_t window[4] = {-1, -1, -1, -1};
        int32_t box[4] = {-1, -1, -1, -1};
        int32_t* filling = nullptr;
        while (file >> word)
        {
            if (word == "window")
                filling = window;
            else if (word == "alertbox")
                filling = box;
            else if (word == "staticimage")
                filling = nullptr;
            const char* const keys[4] = {"x", "y", "w", "h"};
            for (int32_t k = 0; k < 4 && filling != nullptr; ++k)
                if (word == keys[k] && filling[k] < 0)
                    file >> filling[k];
        }
        ASSERT_GE(window[3], 0);
        ASSERT_GE(box[3], 0);
        EXPECT_GE(box[0], window[0]);
        EXPECT_GE(box[1], window[1]);
        EXPECT_LE(box[0] + box[2], window[0] + window[2]);
        EXPECT_LE(box[1] + box[3], window[1] + window[3]);
    }
    EXPECT_GE(layouts, 20);
}
