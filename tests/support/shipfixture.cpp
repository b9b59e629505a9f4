/*
 * Sets up the shared state of the ship tests and builds the text of component and design files.
 * SetUp puts a four-id string table in place of the global one and sends the file log into a
 * static vector; TearDown restores both, so Logged sees only the lines written since the test
 * began. Part, Hull, MinimalPart and RequiredKeys compose tab-indented SHIP_COMPONENT blocks with
 * CRLF line ends. FixtureParts joins a set of these into one file, which LoadParts writes and
 * loads. Design writes a SHIP_CONFIG block, and ExpectSameDesigns compares the designs of two
 * libraries slot by slot.
 */
#include "shipfixture.h"

#include <fstream>

#include "filelog.h"

namespace
{
void CaptureLine(const char* line)
{
    // The sink is a plain function, so it reaches the captured lines through the static vector
    // rather than through a fixture.
    CShipTest::Log().push_back(line);
}
} // namespace

std::vector<std::string>& CShipTest::Log()
{
    // One vector serves the whole test program; SetUp clears it for each test.
    static std::vector<std::string> lines;
    return lines;
}

void CShipTest::SetUp()
{
    ASSERT_FALSE(m_folder.Path().empty());
    CWideString name;
    name.Assign("Test");
    m_strings.AddLanguage(name);
    m_strings.SetLanguage(0);
    // Each id gets the text "text of " plus the id, for example "text of PART_NAME". These are the
    // ids named by the parts' displayidstring and descriptionidstring.
    for (const char* id : {"PART_NAME", "PART_DESC", "CAT_ENGINES", "CAT_HULLS"})
    {
        CWideString wide;
        wide.Assign(id);
        StringHandle handle = 0;
        ASSERT_TRUE(m_strings.AddStringId(wide, handle));
        CWideString text;
        text.Assign((std::string("text of ") + id).c_str());
        m_strings.SetString(handle, text);
    }
    // The table is filled before it is installed, and the previous one is kept so TearDown can put
    // it back.
    m_pOldStrings = g_pStringTable;
    g_pStringTable = &m_strings;
    Log().clear();
    // The sink is set after the clear, so no earlier lines remain.
    SetFileLogSink(&CaptureLine);
}

void CShipTest::TearDown()
{
    // This undoes SetUp in reverse order.
    SetFileLogSink(nullptr);
    g_pStringTable = m_pOldStrings;
}

std::string CShipTest::WriteFile(const std::string& name, const std::string& text) const
{
    const std::string path = m_folder.File(name);
    // Binary mode writes the CRLF line ends exactly as given. Writing to the same name replaces
    // the file, so each LoadParts overwrites parts.txt.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::unique_ptr<CComponentLibrary> CShipTest::LoadParts(const std::string& components) const
{
    auto library = std::make_unique<CComponentLibrary>();
    // The result of the load is not checked here; tests look at the library or the log.
    library->LoadComponents(WriteFile("parts.txt", components).c_str());
    return library;
}

bool CShipTest::Logged(const std::string& text) const
{
    for (const std::string& line : Log())
    {
        // The match is on a substring, so any line containing the text counts.
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string Part(const std::string& type, const std::string& ident, const std::string& own, const std::string& shape)
{
    // The base keys are fixed: mass 10, health 20, icon frame 3 and cost 1, 2, 3. The shape goes
    // into podRequirements, and the type's own lines come last before the closing brace.
    return "SHIP_COMPONENT\r\n{\r\n\ttype\t" + type + "\r\n\tident\t" + ident +
           "\r\n\tmass\t10\r\n\thealth\t20\r\n\tpodRequirements\t" + shape +
           "\r\n\ticonFrame\t3\r\n\tcost\t1, 2, 3\r\n\tdescription\tA part for the tests.\r\n"
           "\tdisplayidstring\tPART_NAME\r\n\tdescriptionidstring\tPART_DESC\r\n" +
           own + "}\r\n";
}

std::string RequiredKeys(const std::string& type)
{
    // The sprite block is shared by the engine's engineSprite and the sprite of the station types.
    // Types not listed require nothing and get "".
    const std::string sprite = "\t{\r\n\t\twidth\t8\r\n\t\theight\t8\r\n\t\tnumFrames\t1\r\n"
                               "\t\tspriteFile\tdata/ships/test.spr\r\n\t}\r\n";
    if (type == "ENGINE")
        return "\tthrust\t100\r\n\tinertialDampening\t0.9\r\n\temergencyBoost\t0\r\n\tenergyRequirement\t40\r\n"
               "\tmassDampingRated\t100\r\n\tvelocityLimit\t200\r\n\tengineSprite\r\n" + sprite;
    if (type == "GENERATOR")
        return "\toutputPerSec\t100\r\n";
    if (type == "DRONE")
        return "\tbodySprite\tdata/ships/drone.spr\r\n";
    if (type == "STATION_WEAPON" || type == "STATION_VAC")
        return "\tsprite\r\n" + sprite;
    return "";
}

std::string MinimalPart(const std::string& type, const std::string& ident)
{
    // A hull has no required keys of its own in RequiredKeys, so its minimal form is a hull with
    // one external slot at cell (0, 0).
    if (type == "HULL")
        return Hull(ident, {{0, 0, false}});
    return Part(type, ident, RequiredKeys(type));
}

std::string Hull(const std::string& ident, const std::vector<CSlotSpec>& slots)
{
    // gridSize is always 3, 2, whatever the slots are, and numPods is the number of slots given.
    std::string own = "\tgridSize\t3, 2\r\n\tnumPods\t" + std::to_string(slots.size()) +
                      "\r\n\tdeathEffect\tboom\r\n\tcollisionContactEffect\tspark\r\n"
                      "\tbodySprite\r\n\t{\r\n\t\tspriteFile\tdata/ships/hull.spr\r\n\t}\r\n"
                      "\tcollision\r\n\t{\r\n\t\tnumObj\t1\r\n\t\tshape0\r\n\t\t{\r\n\t\t\ttype\trootCircle\r\n"
                      "\t\t\tradius\t12\r\n\t\t\toffset\t0, 0\r\n\t\t}\r\n\t}\r\n";
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const CSlotSpec& slot = slots[i];
        // The launch offset is ten times the cell: a slot at (2, 1) gets 20, 10.
        own += "\tpod" + std::to_string(i) + "\r\n\t{\r\n\t\tpos\t" + std::to_string(slot.x) + ", " +
               std::to_string(slot.y) + "\r\n\t\tinternal\t" + (slot.internal ? "YES" : "NO") +
               "\r\n\t\texclude\t" + slot.exclude + "\r\n\t\tspecific\t" + slot.specific +
               "\r\n\t\tlaunchOffset\t" + std::to_string(10 * slot.x) +
               ", " + std::to_string(10 * slot.y) + "\r\n\t}\r\n";
    }
    return Part("HULL", ident, own, "POD_NONE");
}

namespace
{
// A hull with as many slots as a design can hold pods.
std::string BigHull()
{
    std::vector<CSlotSpec> slots;
    for (int i = 0; i < CShipConfig::kMaxPods; ++i)
        slots.push_back({i % 10, i / 10, false});
    return Hull("bigHull", slots);
}
} // namespace

std::string FixtureParts()
{
    // The laser and the hold use only their shape argument; weakCell sets only a lower output.
    return Hull("hexHull", {{0, 0, true}, {0, 1, true}, {1, 0, false}, {1, 1, false}, {2, 0, false}, {2, 1, false}}) +
           Hull("tinyHull", {{0, 0, false}}) + BigHull() + MinimalPart("ENGINE", "drive") + MinimalPart("GENERATOR", "cell") +
           Part("GENERATOR", "weakCell", "\toutputPerSec\t20\r\n") + MinimalPart("WEAPON_PROJECTILE_GUN", "cannon") +
           Part("WEAPON_LASER", "laser", "", "TWO_HORIZ") + MinimalPart("WEAPON_MISSILE", "rack") +
           MinimalPart("BOMB", "mine") + MinimalPart("GRAVITY_BEAM", "beam") + MinimalPart("BATTERY", "battery") +
           Part("CARGO", "hold", "", "TWO_BY_TWO");
}

std::string Design(const std::string& ident, int slot, const std::string& hull, const std::vector<CPodSpec>& pods,
                   const std::vector<int>& group1, const std::vector<int>& group2)
{
    std::string text = "SHIP_CONFIG\r\n{\r\n\tident\t" + ident + "\r\n\thull\t" + hull + "\r\n\tnumPods\t" +
                       std::to_string(pods.size()) + "\r\n\tstorageSlot\t" + std::to_string(slot) + "\r\n";
    for (size_t i = 0; i < pods.size(); ++i)
    {
        text += "\tpod" + std::to_string(i) + "\r\n\t{\r\n\t\ttopLeftPos\t" + std::to_string(pods[i].x) + ", " +
                std::to_string(pods[i].y) + "\r\n\t\ttype\t" + pods[i].type + "\r\n\t\tident\t" + pods[i].ident +
                "\r\n\t}\r\n";
    }
    // The pointers let one loop write both groups, numbered g + 1.
    const std::vector<int>* groups[] = {&group1, &group2};
    for (int g = 0; g < 2; ++g)
    {
        // Both groups are always written; an empty one gets numItems 0. Group {0, 2} writes item0
        // as 0 and item1 as 2.
        text += "\tweaponGroup" + std::to_string(g + 1) + "\r\n\t{\r\n\t\tnumItems\t" +
                std::to_string(groups[g]->size()) + "\r\n";
        for (size_t i = 0; i < groups[g]->size(); ++i)
            text += "\t\titem" + std::to_string(i) + "\t" + std::to_string((*groups[g])[i]) + "\r\n";
        text += "\t}\r\n";
    }
    return text + "}\r\n";
}

void ExpectSameDesigns(const CComponentLibrary& a, const CComponentLibrary& b)
{
    for (int32_t slot = 0; slot < CComponentLibrary::kNumSlots; ++slot)
    {
        // Each failure is tagged with its slot.
        SCOPED_TRACE(slot);
        const CShipConfig* x = a.GetShipConfig(slot);
        const CShipConfig* y = b.GetShipConfig(slot);
        // A fatal mismatch returns from this helper only. It stops the comparison before the other
        // design's pods or items are read.
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x == nullptr)
            continue;
        EXPECT_EQ(x->m_ident, y->m_ident);
        EXPECT_EQ(x->m_hull, y->m_hull);
        EXPECT_EQ(x->m_storageSlot, y->m_storageSlot);
        ASSERT_EQ(x->m_numPods, y->m_numPods);
        for (int32_t i = 0; i < x->m_numPods; ++i)
        {
            EXPECT_EQ(x->m_pods[i].m_topLeft, y->m_pods[i].m_topLeft) << i;
            EXPECT_EQ(x->m_pods[i].m_type, y->m_pods[i].m_type) << i;
            EXPECT_EQ(x->m_pods[i].m_definition, y->m_pods[i].m_definition) << i;
        }
        for (int group = 1; group <= 2; ++group)
        {
            const CWeaponGroup& gx = x->GetWeaponGroup(group);
            const CWeaponGroup& gy = y->GetWeaponGroup(group);
            ASSERT_EQ(gx.m_count, gy.m_count);
            for (int32_t i = 0; i < gx.m_count; ++i)
                EXPECT_EQ(gx.m_items[i], gy.m_items[i]);
        }
    }
}
