// The content check: the built data folder refers to nothing that is not there, and a reference
// broken on purpose, of each kind the check knows, is reported with its file, key and value.
#include <gtest/gtest.h>

#include "blockfile.h"
#include "blocktree.h"
#include "builtdata.h"
#include "cinematicbuilder.h"
#include "codereferences.h"
#include "contentcheck.h"
#include "stringtable.h"
#include "tempfolder.h"
#include "unloadedfiles.h"
#include "zonemapcheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The built data folder and the game's sources, checked once for the tests that read what was
// found: the walk of the data is the longest part of the suite.
struct CBuiltDataFindings
{
    std::vector<std::string> m_content;
    std::vector<std::string> m_code;
    std::vector<std::string> m_unloaded;
};

const CBuiltDataFindings& BuiltDataFindings()
{
    static const CBuiltDataFindings findings = [] {
        const std::string base = fs::path(ORBITFALL_DATA_DIR).parent_path().string();
        CBuiltDataFindings found;
        std::set<std::string> fromData;
        found.m_content = CheckContent(base, &fromData);
        CCodeDataNames fromCode;
        found.m_code = CheckCodeReferences(ORBITFALL_SOURCE_DIR, base, &fromCode);
        found.m_unloaded = CheckUnloadedFiles(base, fromData, fromCode);
        return found;
    }();
    return findings;
}
} // namespace

TEST(ContentCheck, EveryNameTheBuiltDataRefersToResolves)
{
    for (const std::string& problem : BuiltDataFindings().m_content)
        ADD_FAILURE() << problem;
}

TEST(ContentCheck, EveryDataFileTheGameCodeNamesIsBuilt)
{
    for (const std::string& problem : BuiltDataFindings().m_code)
        ADD_FAILURE() << problem;
}

TEST(ContentCheck, EveryBuiltDataFileIsLoadedBySomething)
{
    for (const std::string& problem : BuiltDataFindings().m_unloaded)
        ADD_FAILURE() << problem;
}

// What the code scan takes for a literal: comments are no code, escapes are undone, and a quote
// between digits or in a character literal starts no string.
TEST(ContentCheck, TheCodeScanReadsLiteralsAsTheCompilerDoes)
{
    const struct
    {
        const char* source;
        std::vector<std::string> literals;
    } kCases[] = {
        {"Load(\"data\\\\hud.txt\"); // \"data/none.txt\"\n", {"data\\hud.txt"}},
        {"/* \"data/none.txt\" */ f(u\"a\\\"b\", 'x', '\\'', 1'000, \"c\");", {"a\"b", "c"}},
        {"char c = u'\"'; s = \"d\";", {"d"}},
        {"s = R\"x(raw \" text)x\"; t = \"e\\n\";", {"raw \" text", "e\\n"}},
        {"s = \"unterminated\n", {"unterminated"}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ReadStringLiterals(c.source), c.literals) << c.source;
}

// A data file the code names but the data folder lacks is reported with the source that names
// it; what is there, in any letter case, a numbered name with a file of its numbers, the player's
// saves and names in comments are not.
TEST(ContentCheck, ADataFileTheCodeNamesButTheDataLacksIsReported)
{
    CTempFolder folder;
    const fs::path sources = fs::path(folder.Path()) / "src";
    const fs::path base = fs::path(folder.Path()) / "base";
    fs::create_directories(sources / "flow");
    fs::create_directories(sources / "tests");
    fs::create_directories(base / "data" / "chat");
    std::ofstream(base / "data" / "hud.txt") << "x";
    std::ofstream(base / "data" / "chat" / "tutorial12.txt") << "x";
    std::ofstream(sources / "flow" / "screen.cpp")
        << "// Reads \"data/commented.txt\".\n"
           "const char* a = \"DATA\\\\HUD.TXT\";\n"
           "const char* b = \"data\\\\chat\\\\tutorial%i.txt\";\n"
           "const char* c = \"data/saves/save%iships.txt\";\n"
           "const char* d = \"data/frontend/missing.txt\";\n"
           "const char* e = \"data\\\\chat\\\\feIngame%i.txt\";\n"
           "const char* f = \"data/gui/\";\n";
    // Tests name files of their own making.
    std::ofstream(sources / "tests" / "test_x.cpp") << "const char* t = \"data/made_by_the_test.txt\";\n";

    const std::vector<std::string> expected = {
        "flow/screen.cpp: \"data/frontend/missing.txt\": no such file in the data folder",
        "flow/screen.cpp: \"data\\chat\\feIngame%i.txt\": no such file in the data folder",
    };
    EXPECT_EQ(CheckCodeReferences(sources.string(), base.string()), expected);
    EXPECT_EQ(CheckCodeReferences((sources / "none").string(), base.string()).size(), 1u)
        << "a folder without the game's sources is itself a finding";
}

// A shipped file nothing loads is reported: the left-over copy of a definition and one nothing
// ever named, while a file that another data file names, one a numbered name of the code
// matches, one of a folder the code composes names in and one named relative to the data folder
// are loaded. A name in a comment, a bare extension or a word that is no file name loads nothing.
TEST(ContentCheck, ADataFileNothingLoadsIsReported)
{
    CTempFolder folder;
    const fs::path sources = fs::path(folder.Path()) / "src";
    const fs::path base = fs::path(folder.Path()) / "base";
    const fs::path data = base / "data";
    fs::create_directories(sources / "flow");
    for (const char* sub : {"enemies", "gui", "music"})
        fs::create_directories(data / sub);
    std::ofstream(data / "init1.txt") << "LEVEL\n{\n\tenemyFile\tdata\\enemies\\carrier.txt\n}\n";
    std::ofstream(data / "enemies" / "carrier.txt")
        << "ENEMY_MOTHERSHIP\n{\n\tresource\n\t{\n\t\tfighterIniFile\tDATA/Enemies/Drone.txt\n\t}\n}\n";
    for (const char* craft : {"drone.txt", "megabomb.txt", "suicidedrone.txt"})
        std::ofstream(data / "enemies" / craft) << "ENEMY_DRONE\n{\n\tmass\t2\n}\n";
    std::ofstream(data / "gui" / "defaultSkin.tga") << "x";
    std::ofstream(data / "music" / "game1.ogg") << "x";
    std::ofstream(data / "music" / "game9.ogg") << "x";
    std::ofstream(data / "notes.md") << "not a data file";
    std::ofstream(sources / "flow" / "game.cpp")
        << "// The megabomb lies in \"data\\\\enemies\\\\megabomb.txt\".\n"
           "const char* a = \"data\\\\init%i.txt\";\n"
           "const char* b = \"data/gui/\";\n"
           "const char* c = \"music/game1.ogg\";\n"
           "const char* d = \".ogg\";\n"
           "const char* e = \"megabomb\";\n";

    std::set<std::string> fromData;
    CheckContent(base.string(), &fromData);
    CCodeDataNames fromCode;
    EXPECT_TRUE(CheckCodeReferences(sources.string(), base.string(), &fromCode).empty());
    const std::string unloaded =
        ": no data file and no name of the game's code refers to it, so nothing loads it";
    const std::vector<std::string> expected = {
        "data/enemies/megabomb.txt" + unloaded,
        "data/enemies/suicidedrone.txt" + unloaded,
        "data/music/game9.ogg" + unloaded,
    };
    EXPECT_EQ(CheckUnloadedFiles(base.string(), fromData, fromCode), expected);
    // The whole check ends with the same lines.
    const std::vector<std::string> all = CheckDataAndCode(base.string(), sources.string());
    ASSERT_GE(all.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                           all.end() - static_cast<std::ptrdiff_t>(expected.size())));
}

TEST(ContentCheck, ABrokenReferenceOfEachKindIsReported)
{
    CTempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    const fs::path built(ORBITFALL_DATA_DIR);
    fs::create_directories(data / "effects");
    fs::create_directories(data / "gui");
    fs::create_directories(data / "animations");
    // A table of its own: one text whose speech is there, one whose speech is not (in the second
    // language only), and a cinematic's line (its id starts with the underscores) with none.
    {
        CStringTableSet table;
        StringHandle handle = 0;
        ASSERT_TRUE(table.AddLanguage(CWideString("English")));
        for (const char* id : {"PART_BATTERY_NAME", "CHAT_LINE", "__SCENE_LINE"})
            ASSERT_TRUE(table.AddStringId(CWideString(id), handle));
        ASSERT_TRUE(table.AddLanguage(CWideString("Second")));
        ASSERT_TRUE(table.SetStringAndSpeechInLanguage(0, CWideString("PART_BATTERY_NAME"), CWideString("Battery"),
                                                       CWideString("DATA\\HEAL.WAV")));
        ASSERT_TRUE(table.SetStringAndSpeechInLanguage(0, CWideString("CHAT_LINE"), CWideString("Hello"),
                                                       CWideString("data/heal.wav")));
        ASSERT_TRUE(table.SetStringAndSpeechInLanguage(1, CWideString("CHAT_LINE"), CWideString("Hallo"),
                                                       CWideString("data/speech/none.ogg")));
        ASSERT_TRUE(table.Save((data / "Orbitfall_Strings.tbl").string().c_str()));
    }
    // A cinematic whose lines are a text the table has, one it lacks and a plain line.
    {
        CAnimation scene;
        scene.AddText(MakeTextItem({"__SCENE_LINE", "__NO_SUCH_LINE", "plain words"}, 5));
        ASSERT_TRUE(scene.WriteCas((data / "animations" / "texts.cas").string().c_str(), 0));
    }
    fs::copy_file(built / "effects" / "particles" / "glow.spr", data / "glow.spr");
    fs::copy_file(built / "sfx" / "effects" / "heal.wav", data / "heal.wav");
    fs::copy_file(built / "animations" / "logo" / "logo.cas", data / "animations" / "logo.cas");
    std::ofstream(data / "bad.spr") << "not a sheet";
    std::ofstream(data / "bad.wav") << "not a wave";
    std::ofstream(data / "effect.txt") << "EFFECT_CACHE\n{\n\tnumEffects\t2\n\teffect0\tdata\\effects\\fx.txt\n"
                                          "\teffect1\tdata\\effects\\none.txt\n}\n";
    std::ofstream(data / "effects" / "fx.txt") << "EFFECT\n{\n\tname\tGlowing\n\temitter\n\t{\n\t\tsfx\n\t\t{\n"
                                                  "\t\t\tsfxName\tDATA\\HEAL.WAV\n\t\t}\n\t\ttriggerEffect0\tgone\n"
                                                  "\t}\n}\n";
    std::ofstream(data / "parts.txt") << "PART\n{\n\tdeathEffect\tglowing // a comment\n\tweaponEffect\tmissing\n"
                                         "\tdisplayidstring\tPART_BATTERY_NAME\n\tdescriptionidstring\tNO_SUCH_TEXT\n"
                                         "\tsprite\n\t{\n\t\tspriteFile\tdata\\glow.spr\n\t\tother\tdata/none.spr\n\t}\n"
                                         "\ticon\tdata\\bad.spr\n\tsound\tdata/bad.wav\n}\n";
    std::ofstream(data / "gui" / "some.skin") << "{\n\tsystemfont\tnofont\n\tdefault_select\tdata/heal.wav\n}\n";
    // A glyph file is no block file and names nothing.
    std::ofstream(data / "gui" / "font.txt") << "numChars 1\n32 0 0 4 4 4 0\n";

    std::vector<std::string> problems = CheckContent(folder.Path());
    const std::vector<std::string> expected = {
        "data/effect.txt: effect1 \"data\\effects\\none.txt\": no such file",
        "data/effects/fx.txt: triggerEffect0 \"gone\": no effect file of data/effect.txt defines it",
        "data/gui/some.skin: systemfont \"nofont\": the font has no glyph file data/gui/nofont.txt",
        "data/parts.txt: weaponEffect \"missing\": no effect file of data/effect.txt defines it",
        "data/parts.txt: descriptionidstring \"NO_SUCH_TEXT\": the string table has no text of that id",
        "data/parts.txt: other \"data/none.spr\": no such file",
        "data/parts.txt: icon \"data\\bad.spr\": cannot be read as a sprite sheet",
        "data/parts.txt: sound \"data/bad.wav\": cannot be read as a wave file",
        "data/Orbitfall_Strings.tbl: CHAT_LINE \"data/speech/none.ogg\": no such file",
        "data/animations/texts.cas: text \"__NO_SUCH_LINE\": the string table has no text of that id",
    };
    for (const std::string& line : expected)
    {
        const auto found = std::find(problems.begin(), problems.end(), line);
        EXPECT_NE(found, problems.end()) << line;
        if (found != problems.end())
            problems.erase(found);
    }
    // The cinematic's pictures and sounds are not in this folder; it names each.
    const auto cinematic = std::count_if(problems.begin(), problems.end(), [](const std::string& line) {
        return line.rfind("data/animations/logo.cas: ", 0) == 0 && line.find(": no such file") != std::string::npos;
    });
    EXPECT_GT(cinematic, 2);
    EXPECT_EQ(static_cast<size_t>(cinematic), problems.size())
        << "nothing else is reported: " << ::testing::PrintToString(problems);
}

// A layout as the player sees it: a control past its window's client area (border and caption
// bar taken off), a window off the screen, an alert box drawn outside its window (it stands on
// the screen, not in the window), a button too narrow for its caption in its font and a chat
// window whose page is written into the layout rather than taken from the string table, and a
// front-end page's frame edge or control across the screen's bottom line are each reported; what
// fits, and a static text placed inside, are not.
TEST(ContentCheck, ALayoutThatDoesNotFitItsWindowOrWritesAChatsLinesIsReported)
{
    CTempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    fs::create_directories(data / "gui");
    fs::create_directories(data / "frontend");
    fs::create_directories(data / "chat");
    std::ofstream(data / "gui" / "defaultSkin.skin")
        << "skin\n{\n\twindowborderwidth\t4\n\twindowborderheight\t4\n\twindowcaptionheight\t16\n"
           "\tbuttonborderwidth\t4\n}\n";
    // Every glyph of the first UI font advances 10; a caption of ten letters needs 100 inside the
    // button's borders.
    {
        std::ofstream font(data / "gui" / "uifont0.txt");
        font << "// code page left top width height advance\n95\n";
        for (int code = 32; code < 127; ++code)
            font << code << " 0 0 0 8 12 10\n";
    }
    {
        CStringTableSet table;
        StringHandle handle = 0;
        ASSERT_TRUE(table.AddLanguage(CWideString("English")));
        ASSERT_TRUE(table.AddStringId(CWideString("TEN_LETTERS"), handle));
        ASSERT_TRUE(table.SetStringAndSpeechInLanguage(0, CWideString("TEN_LETTERS"), CWideString("Ten letter"),
                                                       CWideString("")));
        ASSERT_TRUE(table.AddStringId(CWideString("SOME_TEXT"), handle));
        ASSERT_TRUE(table.Save((data / "Orbitfall_Strings.tbl").string().c_str()));
    }
    // Client area: (14, 30) to (206, 206), 192 x 176.
    std::ofstream(data / "frontend" / "page.txt")
        << "window\n{\n\tx 10\n\ty 10\n\tw 200\n\th 200\n\tcaption Page\n\tcontrolid 1\n"
           "\tbutton\n\t{\n\t\tx 0\n\t\ty 148\n\t\tw 192\n\t\th 28\n\t\tcontrolid 2\n\t}\n"
           "\tbutton\n\t{\n\t\tx 0\n\t\ty 149\n\t\tw 192\n\t\th 28\n\t\tcontrolid 3\n\t}\n"
           "\tstatictext\n\t{\n\t\tx 190\n\t\ty 170\n\t\tcontrolid 4\n\t}\n"
           "\twindow\n\t{\n\t\tx 14\n\t\ty 34\n\t\tw 192\n\t\th 180\n\t\tcontrolid 5\n\t}\n"
           "\tbutton\n\t{\n\t\tx 0\n\t\ty 0\n\t\tw 108\n\t\th 20\n\t\tcaptionidstring TEN_LETTERS\n"
           "\t\tcontrolid 8\n\t}\n"
           "\tbutton\n\t{\n\t\tx 0\n\t\ty 0\n\t\tw 107\n\t\th 20\n\t\tcaptionidstring TEN_LETTERS\n"
           "\t\tcontrolid 9\n\t}\n"
           "}\n"
           "window\n{\n\tx 600\n\ty 0\n\tw 60\n\th 40\n\tbordered false\n\tcontrolid 6\n"
           "\tbutton\n\t{\n\t\tx 0\n\t\ty 0\n\t\tw 40\n\t\th 40\n\t\tcontrolid 7\n\t}\n}\n";
    // The screen's bottom line (455 to 467, left of 320) holds the tutorial's objective: a page's
    // frame edge or a control across it is refused; a bar standing on the screen's edge, a page
    // ending above the line, one right of it and a static text are not.
    std::ofstream(data / "frontend" / "bottom.txt")
        << "window\n{\n\tx 10\n\ty 300\n\tw 200\n\th 160\n\tcontrolid 20\n}\n"
           "window\n{\n\tx 0\n\ty 420\n\tw 640\n\th 60\n\tbordered false\n\tcontrolid 21\n"
           "\tbutton\n\t{\n\t\tx 10\n\t\ty 30\n\t\tw 80\n\t\th 20\n\t\tcontrolid 22\n\t}\n"
           "\tbutton\n\t{\n\t\tx 400\n\t\ty 30\n\t\tw 80\n\t\th 20\n\t\tcontrolid 23\n\t}\n"
           "\tstatictext\n\t{\n\t\tx 10\n\t\ty 36\n\t\tcontrolid 24\n\t}\n"
           "\tbutton\n\t{\n\t\tx 10\n\t\ty 0\n\t\tw 80\n\t\th 20\n\t\tcontrolid 25\n\t}\n}\n"
           "window\n{\n\tx 400\n\ty 300\n\tw 200\n\th 160\n\tcontrolid 26\n}\n"
           "window\n{\n\tx 10\n\ty 100\n\tw 200\n\th 354\n\tcontrolid 27\n}\n";
    std::ofstream(data / "chat" / "chat.txt")
        << "window\n{\n\tx 100\n\ty 300\n\tw 400\n\th 150\n\tcaption Engineer\n\tcontrolid 50000\n"
           "\talertbox\n\t{\n\t\tx 112\n\t\ty 8\n\t\tw 280\n\t\th 100\n\t\tcontrolid 50001\n"
           "\t\tpage0\n\t\t{\n\t\t\tline0 Written here.\n\t\t}\n\t}\n}\n";
    std::ofstream(data / "chat" / "good.txt")
        << "window\n{\n\tx 100\n\ty 300\n\tw 400\n\th 150\n\tcaption Engineer\n\tcontrolid 50000\n"
           "\talertbox\n\t{\n\t\tx 216\n\t\ty 328\n\t\tw 280\n\t\th 100\n\t\tcontrolid 50001\n"
           "\t\tpage0\n\t\t{\n\t\t\ttextidstring SOME_TEXT\n\t\t}\n\t}\n}\n";

    std::vector<std::string> problems = CheckContent(folder.Path());
    const std::vector<std::string> expected = {
        "data/chat/chat.txt: alertbox 50001 is drawn outside its window 50000",
        "data/chat/chat.txt: alertbox 50001 page0 writes its lines into the layout: a chat's page is a text of the "
        "string table",
        "data/frontend/bottom.txt: button 22 lies across the screen's bottom line",
        "data/frontend/bottom.txt: window 20 runs its frame through the screen's bottom line",
        "data/frontend/page.txt: button 3 lies outside the client area of its window 1",
        "data/frontend/page.txt: button 9 is too narrow for its caption \"Ten letter\"",
        "data/frontend/page.txt: window 5 is drawn outside its window 1",
        "data/frontend/page.txt: window 6 lies outside the 640 x 480 screen",
    };
    // The effect list is missing from this folder: only the layouts' findings are looked at here.
    problems.erase(std::remove_if(problems.begin(), problems.end(),
                                  [](const std::string& line) {
                                      return line.find("effect.txt") != std::string::npos;
                                  }),
                   problems.end());
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, expected);
}

namespace
{
// A zone's map block: the boss node, the alien nodes (the second when given), then the danger,
// normal and transfer nodes at the positions given ("x, y", with the kind or the target zone
// after a danger or transfer node's).
std::string MapText(const std::string& boss, const std::string& alien1, const std::string& alien2,
                    const std::vector<std::string>& danger, const std::vector<std::string>& normal,
                    const std::vector<std::string>& transfer)
{
    std::string text = "map\n{\nnumNormalNodes\t" + std::to_string(normal.size()) + "\nnumTransferNodes\t" +
                       std::to_string(transfer.size()) + "\nnumDangerNodes\t" + std::to_string(danger.size()) +
                       "\nboss\n{\nnode\t" + boss + "\n}\nalienNode1\t" + alien1 + "\n";
    if (!alien2.empty())
        text += "alienNode2\t" + alien2 + "\n";
    const auto list = [&text](const char* name, const std::vector<std::string>& nodes) {
        text += std::string(name) + "\n{\n";
        for (size_t i = 0; i < nodes.size(); ++i)
            text += "n" + std::to_string(i) + "\t" + nodes[i] + "\n";
        text += "}\n";
    };
    list("danger", danger);
    list("normal", normal);
    list("transfer", transfer);
    return text + "}\n";
}

// Zone 0's ten normal nodes in a row, 40 apart from the gate: its start node 13 is the last.
std::vector<std::string> HomeRow()
{
    std::vector<std::string> row;
    for (int x = 40; x <= 400; x += 40)
        row.push_back(std::to_string(x) + ", 0");
    return row;
}

std::vector<std::string> CheckMaps(const std::string& text)
{
    std::u16string wide(text.begin(), text.end());
    const char16_t* position = wide.c_str();
    CBlock* parsed = nullptr;
    if (!ParseBlock(position, parsed, "", 0, kBlockFileMaxNestLevel) || parsed == nullptr)
        return {"the fixture does not parse"};
    const std::unique_ptr<CBlock> zones(parsed);
    return CheckZoneMaps(*zones);
}
} // namespace

// The zones' maps as a player travels them: every node the map shows from the start can be
// reached over shown nodes within the zone's reach (50 units and 5 more per zone), and the boss
// and alien nodes, once shown, lie within reach of that way; a node reached only through a
// hidden one (where a fled barge could never be followed) is refused.
TEST(ContentCheck, AZoneMapNodeAPlayerCannotReachIsReported)
{
    const std::vector<std::string> home = HomeRow();
    std::vector<std::string> homeAndMore = home;
    homeAndMore.push_back("0, 120");
    const struct
    {
        const char* what;
        int zone;
        std::string map;
        std::vector<std::string> expected;
    } kCases[] = {
        {"every node on the way, a gate behind a danger node", 1,
         MapText("120, 0", "0, 40", "", {"0, -40, 0"}, {"40, 0", "80, 0"}, {"0, -80, 0"}), {}},
        {"a normal node beside the hidden alien node only", 1,
         MapText("80, 0", "0, 40", "", {}, {"40, 0", "0, 80"}, {}),
         {"zone1 map: node 4 at (0, 80) cannot be reached from node 0 over the nodes the map shows within 55 "
          "units"}},
        {"a boss node beyond every reach", 1, MapText("200, 0", "0, 40", "", {}, {"40, 0"}, {"-40, 0, 0"}),
         {"zone1 map: the boss node, node 1 at (200, 0), lies beyond the reach of every node a player can reach"}},
        {"nodes 60 apart in the third zone", 2, MapText("0, 50", "0, -50", "", {}, {"60, 0", "120, 0"}, {"180, 0, 0"}),
         {}},
        {"...are out of reach in the second", 1,
         MapText("0, 50", "0, -50", "", {}, {"60, 0", "120, 0"}, {"180, 0, 0"}),
         {"zone1 map: node 3 at (60, 0) cannot be reached from node 0 over the nodes the map shows within 55 units",
          "zone1 map: node 4 at (120, 0) cannot be reached from node 0 over the nodes the map shows within 55 units",
          "zone1 map: node 5 at (180, 0) cannot be reached from node 0 over the nodes the map shows within 55 "
          "units"}},
        {"the home zone from its start node, the second alien node beside the first", 0,
         MapText("440, 0", "0, 40", "0, 80", {}, home, {}), {}},
        {"a second alien node beyond the first's reach", 0, MapText("440, 0", "0, 40", "0, 200", {}, home, {}),
         {"zone0 map: the second alien node, node 3 at (0, 200), is not within 50 units of the first"}},
        {"a normal node beyond the second alien node", 0, MapText("440, 0", "0, 40", "0, 80", {}, homeAndMore, {}),
         {"zone0 map: node 14 at (0, 120) cannot be reached from node 13 over the nodes the map shows within 50 "
          "units"}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::string text = "ZONES\n{\nnumZones\t" + std::to_string(c.zone + 1) + "\n";
        // The zones before the one under test are each a lone gate.
        for (int zone = 0; zone < c.zone; ++zone)
            text += "zone" + std::to_string(zone) + "\n{\n" +
                    MapText("0, 40", "0, -40", "", {}, zone == 0 ? home : std::vector<std::string>{}, {}) + "}\n";
        text += "zone" + std::to_string(c.zone) + "\n{\n" + c.map + "}\n}\n";
        EXPECT_EQ(CheckMaps(text), c.expected);
    }
}

// The check runs on the zones file wherever the data keeps it, and names the file.
TEST(ContentCheck, TheZonesFilesMapsAreCheckedInTheDataFolder)
{
    CTempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    fs::create_directories(data);
    std::ofstream(data / "game1.txt") << "ZONES\n{\nnumZones\t1\nzone0\n{\n"
                                      << MapText("440, 0", "0, 40", "0, 200", {}, HomeRow(), {}) << "}\n}\n";
    const std::vector<std::string> problems = CheckContent(folder.Path());
    EXPECT_NE(std::find(problems.begin(), problems.end(),
                        "data/game1.txt: zone0 map: the second alien node, node 3 at (0, 200), is not within 50 "
                        "units of the first"),
              problems.end())
        << ::testing::PrintToString(problems);
}
