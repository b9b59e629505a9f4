// The component library: categories and their limits, ships files read, refused and written
// back (plain and scrambled), and the design check.
#include "shipfixture.h"

#include <fstream>
#include <iterator>

#include "blockfile.h"
#include "componentdefs.h"

namespace
{
using ComponentLibraryTest = CShipTest;

// Builds one CATEGORIES block with a typeN/displaystringidN pair for each n from first to last,
// tab-separated and CRLF-ended. Pair 1 gets CAT_ENGINES, pair 7 gets CAT_HULLS and every other
// pair gets NOT_THERE. extra goes in just before the closing brace. For example, Categories(0, 0)
// gives "CATEGORIES\r\n{\r\n\ttype0\tTYPE_0\r\n\tdisplaystringid0\tNOT_THERE\r\n}\r\n".
std::string Categories(int first, int last, const std::string& extra = "")
{
    std::string text = "CATEGORIES\r\n{\r\n";
    for (int n = first; n <= last; ++n)
    {
        text += "\ttype" + std::to_string(n) + "\tTYPE_" + std::to_string(n) + "\r\n\tdisplaystringid" +
                std::to_string(n) + "\t" + (n == 1 ? "CAT_ENGINES" : n == 7 ? "CAT_HULLS" : "NOT_THERE") + "\r\n";
    }
    return text + extra + "}\r\n";
}

TEST_F(ComponentLibraryTest, AnEleventhDefinitionOfATypeIsRefused)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += MinimalPart("BATTERY", "battery" + std::to_string(i));
    // The eleventh would even end the program if it were read: it lacks a required key.
    text += Part("GENERATOR", "cell", "\toutputPerSec\t5\r\n") + Part("BATTERY", "extra", "", "NOSUCHSHAPE");
    const auto library = LoadParts(text);
    const CComponentCategory* batteries = library->GetCategory(COMPONENT_BATTERY);
    // The ten batteries alone fill the category to kMaxDefs, and GetItem(9) is the last one kept.
    EXPECT_EQ(batteries->GetCount(), CComponentCategory::kMaxDefs);
    EXPECT_EQ(batteries->GetItem(9)->m_ident, "battery9");
    // Index 10 would belong to the refused eleventh definition, so it gives null.
    EXPECT_EQ(batteries->GetItem(10), nullptr);
    EXPECT_EQ(library->GetCategory(COMPONENT_GENERATOR)->GetCount(), 1);
    EXPECT_TRUE(Logged("past the 10 a category holds"));
}

TEST_F(ComponentLibraryTest, CategoriesAreNamedInTypeOrderUpToTheFirstGap)
{
    // Pairs 0 to 4, a gap at 5, then pair 6: only 0 to 4 are read. A second CATEGORIES block
    // is ignored.
    const auto library = LoadParts(Categories(0, 4) + "CATEGORIES\r\n{\r\n\ttype0\tLATER\r\n\tdisplaystringid0\t"
                                                      "CAT_HULLS\r\n}\r\n" +
                                   MinimalPart("ENGINE", "drive"));
    StringHandle engines = 0;
    ASSERT_TRUE(m_strings.FindString(u"CAT_ENGINES", engines));
    // Only types 0 to 4 get names; every other type keeps an empty name.
    for (int n = 0; n < kNumComponentTypes; ++n)
        EXPECT_EQ(library->GetCategory(n)->GetName(), n <= 4 ? "TYPE_" + std::to_string(n) : "") << n;
    EXPECT_EQ(library->GetCategory(1)->GetDisplayText(), engines);
    // An id the table lacks leaves the display text as it was.
    EXPECT_EQ(library->GetCategory(2)->GetDisplayText(), 0u);
    EXPECT_EQ(library->GetCategory(1)->GetCount(), 1);

    // Here pair 6 sits in a second block after a gap at 5, so its name stays empty on both counts.
    const auto gap = LoadParts(Categories(0, 4) + Categories(6, 6));
    EXPECT_EQ(gap->GetCategory(6)->GetName(), "");
}

TEST_F(ComponentLibraryTest, CategoryPairsPastTheTypesOrWithLongNamesAreRefused)
{
    const std::string longName(48, 'n');
    // Categories(0, 21) writes 22 pairs, but only types 0 to 18 are kept, and the surplus is
    // logged. The trailing long type2 comes after the first type2 line, so it changes nothing.
    const auto library = LoadParts(Categories(0, 21, "\ttype2\t" + longName + "\r\n"));
    EXPECT_EQ(library->GetCategory(18)->GetName(), "TYPE_18");
    EXPECT_TRUE(Logged("more than 19 categories"));

    // The type2 that counts is the first line of that name; make a block whose pair 2 is long.
    std::string text = Categories(0, 3);
    // A 48-character name is one past the limit: pair 2 is refused, yet pair 3 is still read. So a
    // refused long name does not act as the gap that ends the block.
    text.replace(text.find("TYPE_2"), 6, longName);
    const auto longOne = LoadParts(text);
    EXPECT_EQ(longOne->GetCategory(2)->GetName(), "");
    EXPECT_EQ(longOne->GetCategory(3)->GetName(), "TYPE_3");
    EXPECT_TRUE(Logged("longer than 47 characters"));

    // Exactly 47 characters is the longest name kept, and it is kept whole.
    const std::string longest(47, 'n');
    text = Categories(0, 0);
    text.replace(text.find("TYPE_0"), 6, longest);
    EXPECT_EQ(LoadParts(text)->GetCategory(0)->GetName(), longest);
}

TEST_F(ComponentLibraryTest, FindDefTakesTheFirstDefinitionForAnUnknownIdent)
{
    const auto library = LoadParts(FixtureParts());
    const CComponentCategory* generators = library->GetCategory(COMPONENT_GENERATOR);
    // FindDef matches case-sensitively. "weakCell" is index 1, while "WEAKCELL" and an unknown
    // ident both fall back to index 0, the first definition.
    EXPECT_EQ(generators->FindDef("weakCell"), 1);
    EXPECT_EQ(generators->FindDef("WEAKCELL"), 0);
    EXPECT_EQ(generators->FindDef("nothing"), 0);
    // GetCategory gives null past either end of the type range.
    EXPECT_EQ(library->GetCategory(kNumComponentTypes), nullptr);
    EXPECT_EQ(library->GetCategory(-1), nullptr);
}

TEST_F(ComponentLibraryTest, AMissingFileAddsNothing)
{
    CComponentLibrary library;
    // Missing files and a null path must leave every category and the design list empty, without
    // failing.
    library.LoadComponents(m_folder.File("none.txt").c_str());
    library.LoadShipConfigs(m_folder.File("none.txt").c_str());
    library.LoadShipConfigs(nullptr);
    for (int32_t type = 0; type < kNumComponentTypes; ++type)
        EXPECT_EQ(library.GetCategory(type)->GetCount(), 0);
    EXPECT_EQ(library.GetNumShipConfigs(), 0);
}

TEST_F(ComponentLibraryTest, ALaterDesignForTheSameSlotTakesIt)
{
    auto library = LoadParts(FixtureParts());
    library->LoadShipConfigs(WriteFile("ships.txt", Design("first", 3, "hexHull", {}) +
                                                        Design("second", 3, "tinyHull", {}) +
                                                        Design("other", 5, "hexHull", {}))
                                 .c_str());
    // The count is 3 even though only slots 3 and 5 end up filled, because "first" is replaced by
    // "second".
    EXPECT_EQ(library->GetNumShipConfigs(), 3);
    ASSERT_NE(library->GetShipConfig(3), nullptr);
    EXPECT_EQ(library->GetShipConfig(3)->m_ident, "second");
    // "second" uses tinyHull, so m_hull 1 is tinyHull's index among the fixture hulls.
    EXPECT_EQ(library->GetShipConfig(3)->m_hull, 1);
    EXPECT_TRUE(Logged("\"second\" replaces \"first\" in slot 3"));
    // FindShipConfig matches idents case-sensitively, and a replaced design can no longer be
    // found.
    EXPECT_EQ(library->FindShipConfig("other"), library->GetShipConfig(5));
    EXPECT_EQ(library->FindShipConfig("first"), nullptr);
    EXPECT_EQ(library->FindShipConfig("Other"), nullptr);
    // Slots run 0 to 7: "Last" uses 7, and storage slots 8 and -1 are refused below.
    EXPECT_EQ(library->GetShipConfig(8), nullptr);
    EXPECT_EQ(library->GetShipConfig(-1), nullptr);
}

// Ships files live in the player's folder: a design that breaks a limit is refused with a log
// line, and the designs around it are still read.
TEST_F(ComponentLibraryTest, MalformedDesignsAreRefused)
{
    // Replaces only the first match. If the pattern is absent, the text comes back unchanged, so
    // the case would load as the good design and fail the test rather than pass silently.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // An engine at cell (0, 0) and a gun at cell (2, 0) make pod 1 the gun, which the group {1} in
    // good refers to.
    const std::vector<CPodSpec> pods = {{"ENGINE", "drive", 0, 0}, {"WEAPON_PROJECTILE_GUN", "cannon", 2, 0}};
    const std::string good = Design("bad", 2, "hexHull", pods, {1});
    // 34 empty pods stay under the 35-pod limit, but on bigHull the extra empty records for
    // uncovered cells push the total past 35. tooMany breaks the pod limit itself.
    std::vector<CPodSpec> crowded(34, CPodSpec{"NONE", "", 0, 0});
    std::vector<CPodSpec> tooMany(36, CPodSpec{"NONE", "", 0, 0});
    const struct
    {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"ident of 64 characters", replace(good, "ident\tbad", "ident\t" + std::string(64, 'x')), "longer than 63"},
        {"36 pods", Design("bad", 2, "tinyHull", tooMany), "more than 35 pods"},
        {"negative pod count", replace(good, "numPods\t2", "numPods\t-1"), "more than 35 pods"},
        {"pods and empty slots past 35", Design("bad", 2, "bigHull", crowded), "more than 35 records"},
        {"pod block missing", replace(good, "\tpod1\r\n", "\tpodX\r\n"), "pod block is missing"},
        {"cell past the grid", replace(good, "topLeftPos\t2, 0", "topLeftPos\t10, 0"), "outside the grid"},
        {"negative cell", replace(good, "topLeftPos\t2, 0", "topLeftPos\t-1, 0"), "outside the grid"},
        {"cell between cells", replace(good, "topLeftPos\t2, 0", "topLeftPos\t1.5, 0"), "outside the grid"},
        {"cell with one number", replace(good, "topLeftPos\t2, 0", "topLeftPos\t2"), "outside the grid"},
        {"unknown type", replace(good, "type\tENGINE", "type\tWARP_DRIVE"), "no type a ship can carry"},
        {"type missing", replace(good, "type\tENGINE", "kind\tENGINE"), "no type a ship can carry"},
        {"hull as a pod", replace(good, "type\tENGINE", "type\tHULL"), "no type a ship can carry"},
        {"station turret as a pod", replace(good, "type\tENGINE", "type\tSTATION_VAC"), "no type a ship can carry"},
        {"type with no parts", replace(good, "type\tENGINE", "type\tSHIELD"), "has no parts"},
        {"storage slot 8", replace(good, "storageSlot\t2", "storageSlot\t8"), "storage slot"},
        {"storage slot -1", replace(good, "storageSlot\t2", "storageSlot\t-1"), "storage slot"},
        {"13 items", replace(good, "numItems\t1", "numItems\t13"), "more than 12"},
        {"item line missing", replace(good, "item0\t1", "other\t1"), "does not list"},
        {"item past the pods", replace(good, "item0\t1", "item0\t2"), "does not list"},
        {"negative item", replace(good, "item0\t1", "item0\t-1"), "does not list"},
        {"pod in both groups", Design("bad", 2, "hexHull", pods, {1}, {1}), "twice"},
        {"pod twice in a group", Design("bad", 2, "hexHull", pods, {1, 1}), "twice"},
        {"weapon group missing", replace(good, "weaponGroup2", "weaponGroupX"), "weapon group is missing"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log is cleared so that Logged only sees this case's lines.
        Log().clear();
        auto library = LoadParts(FixtureParts());
        // Each bad design sits between valid designs in slots 1 and 3. The test shows a refused
        // block neither stops the reading nor takes its neighbours with it.
        library->LoadShipConfigs(WriteFile("ships.txt", Design("before", 1, "hexHull", pods, {1}) + c.text +
                                                            Design("after", 3, "hexHull", {}))
                                     .c_str());
        EXPECT_EQ(library->GetShipConfig(2), nullptr);
        EXPECT_EQ(library->GetNumShipConfigs(), 2);
        ASSERT_NE(library->GetShipConfig(1), nullptr);
        ASSERT_NE(library->GetShipConfig(3), nullptr);
        // On failure, the last log line is printed so the actual reason can be seen.
        EXPECT_TRUE(Logged("refused: ")) << (Log().empty() ? "" : Log().back());
        EXPECT_TRUE(Logged(c.reason)) << (Log().empty() ? "" : Log().back());
    }

    // The good design itself is read.
    auto library = LoadParts(FixtureParts());
    // Loading good by itself shows that each case is refused only for the one change made to it.
    library->LoadShipConfigs(WriteFile("ships.txt", good).c_str());
    EXPECT_NE(library->GetShipConfig(2), nullptr);
}

TEST_F(ComponentLibraryTest, DesignsNeedHullsAndBlocksThatParse)
{
    // A library with no parts loaded has no hulls, so any design is refused.
    CComponentLibrary noHulls;
    noHulls.LoadShipConfigs(WriteFile("ships.txt", Design("a", 1, "hexHull", {})).c_str());
    EXPECT_EQ(noHulls.GetShipConfig(1), nullptr);
    EXPECT_TRUE(Logged("the level has no hulls"));

    // A block that does not parse is skipped; the next is read.
    auto library = LoadParts(FixtureParts());
    library->LoadShipConfigs(
        WriteFile("ships.txt", "SHIP_CONFIG\r\n{\r\n\t/* bad */ ident\tx\r\n}\r\n" + Design("a", 1, "hexHull", {}))
            .c_str());
    EXPECT_NE(library->GetShipConfig(1), nullptr);
    EXPECT_TRUE(Logged("does not parse"));
}

TEST_F(ComponentLibraryTest, SavedDesignsLoadBackTheSamePlainAndScrambled)
{
    auto library = LoadParts(FixtureParts());
    library->LoadShipConfigs(
        WriteFile("ships.txt",
                  Design("Scout", 0, "tinyHull", {{"ENGINE", "drive", 0, 0}}) +
                      Design("Miner", 4, "hexHull",
                             {{"ENGINE", "drive", 0, 0},
                              {"GENERATOR", "weakCell", 0, 1},
                              {"WEAPON_LASER", "laser", 1, 0},
                              {"WEAPON_MISSILE", "rack", 1, 1},
                              {"GRAVITY_BEAM", "beam", 2, 1}},
                             {2}, {3}) +
                      Design("Last", 7, "hexHull", {{"CARGO", "hold", 0, 0}}))
            .c_str());
    ASSERT_EQ(library->GetNumShipConfigs(), 3);
    // The laser's right cell and the other uncovered slots got empty records.
    ASSERT_EQ(library->GetShipConfig(4)->m_numPods, 6);
    EXPECT_EQ(library->GetShipConfig(4)->m_pods[5].m_type, COMPONENT_NONE);

    for (bool scrambled : {false, true})
    {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        const std::string path = m_folder.File(scrambled ? "saved2.txt" : "saved1.txt");
        // SaveShipConfigs reads the global flag. The flag is reset before the ASSERT, because a
        // failing ASSERT returns at once and would otherwise leave scrambling on for later tests.
        g_scrambleBlockFiles = scrambled;
        const bool saved = library->SaveShipConfigs(path.c_str());
        g_scrambleBlockFiles = false;
        ASSERT_TRUE(saved);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 2u);
        // The two forms start with different leading bytes. The reload below runs with the flag
        // off in both passes, so the loader itself must tell the two forms apart.
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), scrambled ? 0xAA : 0xFF);
        EXPECT_EQ(static_cast<uint8_t>(bytes[1]), scrambled ? 0xFF : 0xFE);

        auto loaded = LoadParts(FixtureParts());
        loaded->LoadShipConfigs(path.c_str());
        EXPECT_EQ(loaded->GetNumShipConfigs(), 3);
        // Compares every design from the reload against the original.
        ExpectSameDesigns(*library, *loaded);
    }
}

TEST_F(ComponentLibraryTest, EveryNameTheGameAcceptsComesBackFromTheShipsFileAndNoOtherIsAccepted)
{
    // "Rock//Star" came back "Rock" and blanks at either end went: the ships file drops a "//"
    // comment and the blanks around a value, so such names are refused where they are given.
    const struct
    {
        std::string name;
        bool accepted;
    } kCases[] = {
        {"Rock", true},
        {"Escape pod", true},
        {"A/B", true},
        {"ROCK-STAR_2 #1 {x}", true},
        {std::string(CShipConfig::kMaxIdent, 'N'), true},
        {"Rock//Star", false},
        {"//", false},
        {" Rock", false},
        {"Rock ", false},
        {"{Rock", false},
        {"", false},
        {std::string(CShipConfig::kMaxIdent + 1, 'N'), false},
        {"Rock\tStar", false},
        {"Caf\xE9", false},
    };
    auto library = LoadParts(FixtureParts());
    library->LoadShipConfigs(WriteFile("ships.txt", Design("Start", 2, "hexHull", {})).c_str());
    CShipConfig* config = library->GetShipConfig(2);
    ASSERT_NE(config, nullptr);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE("\"" + c.name + "\"");
        // IsStorableIdent and SetIdent must agree on every name, and a refused SetIdent leaves the
        // ident untouched.
        EXPECT_EQ(CShipConfig::IsStorableIdent(c.name), c.accepted);
        const std::string before = config->m_ident;
        EXPECT_EQ(config->SetIdent(c.name), c.accepted);
        if (!c.accepted)
        {
            EXPECT_EQ(config->m_ident, before);
            continue;
        }
        for (bool scrambled : {false, true})
        {
            // Both passes write the same path, overwriting the previous file.
            const std::string path = m_folder.File("named.txt");
            g_scrambleBlockFiles = scrambled;
            const bool saved = library->SaveShipConfigs(path.c_str());
            g_scrambleBlockFiles = false;
            ASSERT_TRUE(saved);
            auto loaded = LoadParts(FixtureParts());
            loaded->LoadShipConfigs(path.c_str());
            ASSERT_NE(loaded->GetShipConfig(2), nullptr);
            EXPECT_EQ(loaded->GetShipConfig(2)->m_ident, c.name);
        }
    }
}

TEST_F(ComponentLibraryTest, AFailedSaveIsReported)
{
    auto library = LoadParts(FixtureParts());
    const std::string ships = WriteFile("ships.txt", Design("a", 1, "hexHull", {}));
    library->LoadShipConfigs(ships.c_str());
    // A ships file cannot be written below a file.
    EXPECT_FALSE(library->SaveShipConfigs((ships + "/saved.txt").c_str()));
}

TEST_F(ComponentLibraryTest, TheDesignCheck)
{
    const auto parts = FixtureParts();
    const struct
    {
        const char* name;
        std::vector<CPodSpec> pods;
        bool armed;
        bool mobile;
    } cases[] = {
        {"engine, generator, beam and gun",
         {{"ENGINE", "drive", 0, 0}, {"GENERATOR", "cell", 0, 1}, {"GRAVITY_BEAM", "beam", 1, 0},
          {"WEAPON_PROJECTILE_GUN", "cannon", 2, 0}},
         true, true},
        {"generator too weak for the engine",
         {{"ENGINE", "drive", 0, 0}, {"GENERATOR", "weakCell", 0, 1}, {"GRAVITY_BEAM", "beam", 1, 0},
          {"WEAPON_PROJECTILE_GUN", "cannon", 2, 0}},
         false, false},
        {"the last generator counts",
         {{"ENGINE", "drive", 0, 0}, {"GENERATOR", "cell", 0, 1}, {"GENERATOR", "weakCell", 1, 0}}, false, false},
        {"no engine, no generator", {{"GRAVITY_BEAM", "beam", 1, 0}, {"BOMB", "mine", 2, 0}}, true, false},
        {"engine without a generator", {{"ENGINE", "drive", 0, 0}}, false, false},
        {"beam without a weapon", {{"ENGINE", "drive", 0, 0}, {"GENERATOR", "cell", 0, 1}, {"GRAVITY_BEAM", "beam", 1, 0}},
         false, true},
        {"weapon without a beam", {{"WEAPON_MISSILE", "rack", 1, 0}}, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto library = LoadParts(parts);
        library->LoadShipConfigs(WriteFile("ships.txt", Design("d", 2, "hexHull", c.pods)).c_str());
        // Both outputs start opposite to the expected values, so a CheckShipConfig that left an
        // output untouched would fail the test.
        bool armed = !c.armed;
        bool mobile = !c.mobile;
        // Going by the cases, a design is mobile only if it has an engine and a generator strong
        // enough for it, and only the last generator listed is judged. It is armed only if it has
        // a beam and a weapon, and a generator too weak for the engine clears armed as well.
        CheckShipConfig(*library, 2, armed, mobile);
        EXPECT_EQ(armed, c.armed);
        EXPECT_EQ(mobile, c.mobile);
        // An empty slot can do nothing.
        armed = true;
        mobile = true;
        CheckShipConfig(*library, 3, armed, mobile);
        EXPECT_FALSE(armed);
        EXPECT_FALSE(mobile);
    }
}
} // namespace
