// Saved games in their slots: both files written and read back to the same world, the zone file's
// length as its layout gives it, the ships file tied to it by its CRC, the choice of slot -1 among
// the pilot's saves, a save stopped after any number of bytes (or at either rename) keeping the
// previous save loadable, and loads refused whole for damaged, cut or mismatched files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "crc.h"
#include "economyfixture.h"
#include "file.h"
#include "gameevents.h"
#include "memoryfile.h"
#include "missionrecord.h"
#include "playedworld.h"
#include "savebytes.h"
#include "savefilelayer.h"
#include "savegames.h"
#include "savesection.h"
#include "shipfixture.h"
#include "worlddump.h"
#include "zonemanager.h"
#include "zonesave.h"

namespace
{
// The mission controller's record of a state of the test's own.
class CMissionSection final : public CSaveSection
{
public:
    bool WriteSection(CFileBase& file) override
    {
        uint8_t record[kMissionRecordSize] = {};
        WriteMissionRecord(m_state, record);
        return file.Write(record, kMissionRecordSize);
    }
    bool ReadSection(CFileBase& file) override
    {
        uint8_t record[kMissionRecordSize] = {};
        uint32_t read = 0;
        return file.Read(record, kMissionRecordSize, &read) && read == kMissionRecordSize &&
               ReadMissionRecord(record, m_state);
    }
    CMissionState m_state;
};

// The disk, until a budget of written bytes runs out (the write then stops part-way and fails),
// or until the rename of the given number fails.
class CStoppingFileLayer final : public CSaveFileLayer
{
public:
    bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        if (m_budget >= bytes.size())
        {
            m_budget -= bytes.size();
            return m_disk.WriteFile(path, bytes);
        }
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(m_budget));
        m_budget = 0;
        m_disk.WriteFile(path, part);
        return false;
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        if (++m_renames == m_failRename)
            return false;
        return m_disk.RenameFile(from, to);
    }
    void RemoveFile(const std::string& path) override { m_disk.RemoveFile(path); }

    size_t m_budget = SIZE_MAX;
    int m_renames = 0;
    int m_failRename = 0;

private:
    CDiskSaveFileLayer m_disk;
};

class SaveGamesTest : public CShipTest
{
protected:
    void SetUp() override
    {
        CShipTest::SetUp();
        SetGameEvents(&m_events);
        m_library = LoadParts(EconomyParts());
        const std::vector<CPodSpec> pods = {{"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 0}};
        m_library->LoadShipConfigs(
            WriteFile("ships.txt", Design("Pod", 0, "hexHull", pods) + Design("Hex", 1, "hexHull", pods)).c_str());
        WritePlayedZonesFile(m_folder.File("zones.txt"));
        m_zones = std::make_unique<CZoneManager>();
        std::string problem;
        ASSERT_TRUE(m_zones->ReadZones(m_folder.File("zones.txt").c_str(), problem)) << problem;
        m_zones->GetStationEconomy().SetComponentLibrary(m_library.get());
        std::filesystem::create_directories(m_folder.File("saves"));
        m_saves = std::make_unique<CSavedGames>(m_folder.File("saves/"), m_files);
        PlayWorld(*m_zones);
        // A game's economy, as a new game sets it up (a load gives every game's research its base).
        m_zones->GetStationEconomy().SetNewGameDefaults();
        Card().m_score = 4321;
        Card().m_difficulty = 2;
        Card().SetPilotName("VEGA");
        m_zones->GetStationEconomy().SetGemStock(1, 17);
        for (int32_t slot = 0; slot < CStationEconomy::kSavedShipSlots; ++slot)
            m_zones->GetStationEconomy().GetShipSlotRecord(slot)->m_hullHealth = 20 + slot;
        m_mission.m_state.m_mode = MISSION_MODE_STORY;
        m_mission.m_state.m_alienStation.m_alienChatDone[3] = true;
    }
    void TearDown() override
    {
        m_saves.reset();
        m_zones.reset();
        SetGameEvents(nullptr);
        CShipTest::TearDown();
    }

    CRecordCard& Card() { return m_zones->GetStationEconomy().GetCard(); }
    CSaveOutcome Save(int32_t slot) { return m_saves->Save(slot, *m_zones, m_mission, *m_library); }
    // Read in one go: the stopped-save test reads the slot's files after every one of its tries.
    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in)
            return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
    std::vector<uint8_t> ZoneBytes(int32_t slot) const { return Bytes(m_saves->GetZonePath(slot)); }
    std::vector<uint8_t> ShipsBytes(int32_t slot) const { return Bytes(m_saves->GetShipsPath(slot)); }
    // The whole state a save keeps, as text.
    std::string Dump()
    {
        CMemoryFile economy;
        m_zones->GetStationEconomy().WriteSection(economy);
        std::string text = DumpWorld(*m_zones);
        // The economy's section, sixteen bytes a line, so that a difference names its place.
        const std::vector<uint8_t>& bytes = economy.GetBytes();
        for (size_t i = 0; i < bytes.size(); ++i)
            text += (i % 16 == 0 ? "\n" + std::to_string(i) + ": " : std::string(",")) + std::to_string(bytes[i]);
        return text + " mission " + std::to_string(m_mission.m_state.m_mode);
    }
    // Loads the slot into the fixture's world as the game does; false leaves it as it was.
    bool Load(int32_t slot)
    {
        CLoadedGame loaded;
        if (!m_saves->ReadForLoad(slot, *m_zones, m_mission.m_state, loaded))
            return false;
        CSavedGames::CommitWorld(*m_zones, loaded);
        m_mission.m_state = loaded.m_mission;
        return CSavedGames::CommitEconomy(*m_zones, loaded);
    }
    void SetTime(int32_t slot, int seconds)
    {
        const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1) +
                          std::chrono::seconds(seconds);
        std::filesystem::last_write_time(m_saves->GetZonePath(slot), when);
    }

    CGameEventQueue m_events;
    std::unique_ptr<CComponentLibrary> m_library;
    std::unique_ptr<CZoneManager> m_zones;
    CMissionSection m_mission;
    CStoppingFileLayer m_files;
    std::unique_ptr<CSavedGames> m_saves;
};
} // namespace

TEST_F(SaveGamesTest, ASaveWritesBothFilesThatLoadBackToTheSameGame)
{
    const CSaveOutcome outcome = Save(2);
    ASSERT_EQ(outcome.m_result, SAVE_DONE);
    EXPECT_EQ(outcome.m_slot, 2);
    EXPECT_STREQ(outcome.m_saveName, "Before");
    EXPECT_EQ(Card().m_saves, 1);
    const std::string saved = Dump();

    // The zone file is the header, the world's and the economy's sections and the mission record.
    CMemoryFile world;
    ASSERT_TRUE(CZoneSave::Write(*m_zones, world));
    CMemoryFile economy;
    ASSERT_TRUE(m_zones->GetStationEconomy().WriteSection(economy));
    const std::vector<uint8_t> zone = ZoneBytes(2);
    ASSERT_EQ(zone.size(), 12 + world.GetSize() + economy.GetSize() + kMissionRecordSize);
    const uint8_t dmh[] = {4, 0, 0, 0, 'D', 'M', 'H', 0, 2, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(zone.data() + zone.size() - CSavedGames::kDifficultyTagFromEnd, dmh, sizeof dmh));
    // The ships file is a scrambled block file whose CRC the header holds.
    const std::vector<uint8_t> ships = ShipsBytes(2);
    ASSERT_GE(ships.size(), 2u);
    EXPECT_EQ(ships[0] | ships[1] << 8, 0xFFAA);
    const uint32_t crc = CalcCRC32(ships.data(), static_cast<int32_t>(ships.size()));
    EXPECT_EQ(0, std::memcmp(zone.data() + 8, &crc, 4));
    uint32_t headerSize = 0;
    EXPECT_TRUE(m_saves->CheckSaveCrc(2, nullptr, headerSize));
    EXPECT_EQ(headerSize, 8u);
    std::unique_ptr<CComponentLibrary> designs = LoadParts(EconomyParts());
    designs->LoadShipConfigs(m_saves->GetShipsPath(2).c_str());
    ExpectSameDesigns(*m_library, *designs);

    char pilot[9] = {};
    char name[9] = {};
    uint32_t score = 0;
    ASSERT_TRUE(m_saves->ReadSlotSummary(2, pilot, score, name));
    EXPECT_STREQ(pilot, "VEGA");
    EXPECT_EQ(score, 4321u);
    EXPECT_STREQ(name, "Before");
    CMemoryFile file(zone.data(), zone.size());
    EXPECT_EQ(CSavedGames::ReadSaveDifficulty(file), 2);

    // Reset, load: the same game.
    m_zones->Reset(false);
    m_mission.m_state = CMissionState();
    ASSERT_NE(Dump(), saved);
    ASSERT_TRUE(Load(2));
    EXPECT_EQ(Dump(), saved);
    EXPECT_FALSE(Load(3)); // an empty slot
}

// The header ties the zone file to its ships file: an edit of the ships file shows, a file older
// than the header is taken, an empty or missing zone file is not a save.
TEST_F(SaveGamesTest, TheShipsFilesCrcGuardsTheSlot)
{
    ASSERT_EQ(Save(1).m_result, SAVE_DONE);
    uint32_t headerSize = 0;
    ASSERT_TRUE(m_saves->CheckSaveCrc(1, nullptr, headerSize));
    std::vector<uint8_t> ships = ShipsBytes(1);
    ships[ships.size() / 2] ^= 0x01;
    ASSERT_TRUE(WriteFileBytes(m_saves->GetShipsPath(1), ships));
    EXPECT_FALSE(m_saves->CheckSaveCrc(1, nullptr, headerSize));
    EXPECT_FALSE(Load(1));
    std::remove(m_saves->GetShipsPath(1).c_str());
    EXPECT_FALSE(m_saves->CheckSaveCrc(1, nullptr, headerSize));

    // Without the header the check passes and the screens list the slot; an open file is left
    // after the header either way.
    const std::vector<uint8_t> zone = ZoneBytes(1);
    ASSERT_TRUE(WriteFileBytes(m_saves->GetZonePath(1), std::vector<uint8_t>(zone.begin() + 8 + 4, zone.end())));
    EXPECT_TRUE(m_saves->CheckSaveCrc(1, nullptr, headerSize));
    EXPECT_EQ(headerSize, 0u);
    CMemoryFile withHeader(zone.data(), zone.size());
    withHeader.Seek(40);
    m_saves->CheckSaveCrc(1, &withHeader, headerSize);
    EXPECT_EQ(headerSize, 8u);
    EXPECT_EQ(withHeader.GetPosition(), 12u);

    ASSERT_TRUE(WriteFileBytes(m_saves->GetZonePath(1), {}));
    EXPECT_FALSE(m_saves->CheckSaveCrc(1, nullptr, headerSize));
    EXPECT_FALSE(m_saves->CheckSaveCrc(5, nullptr, headerSize));
    EXPECT_FALSE(m_saves->CheckSaveCrc(6, nullptr, headerSize));
}

// Slot -1 (a ship lost at the hardest difficulty) saves over the newest save of the pilot and
// difficulty and brings the pilot's other saves up to date; others' saves stay.
TEST_F(SaveGamesTest, SlotMinusOneUpdatesThePilotsSavesNewestFirst)
{
    // Nothing of this pilot yet: nothing is written.
    const CSaveOutcome none = Save(-1);
    EXPECT_EQ(none.m_result, SAVE_NO_MATCHING_SLOT);
    EXPECT_EQ(Card().m_saves, 0);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.File("saves")));

    const auto saveAs = [&](int32_t slot, const char* pilot, int32_t difficulty, const char* name)
    {
        std::snprintf(m_zones->GetTable().m_pilotName, 9, "%s", pilot);
        Card().SetPilotName(pilot);
        std::snprintf(m_zones->GetTable().m_saveName, 9, "%s", name);
        Card().m_difficulty = difficulty;
        ASSERT_EQ(Save(slot).m_result, SAVE_DONE);
    };
    saveAs(1, "VEGA", 2, "One");
    saveAs(4, "VEGA", 2, "Four");
    saveAs(2, "RIGEL", 2, "Two");
    saveAs(3, "VEGA", 1, "Three");
    SetTime(1, 10);
    SetTime(4, 20);
    SetTime(2, 30);
    SetTime(3, 40);
    const std::vector<uint8_t> other = ZoneBytes(2);
    const std::vector<uint8_t> easier = ZoneBytes(3);

    std::snprintf(m_zones->GetTable().m_pilotName, 9, "%s", "VEGA");
    Card().SetPilotName("VEGA");
    std::snprintf(m_zones->GetTable().m_saveName, 9, "%s", "Now");
    Card().m_difficulty = 2;
    Card().m_score = 99999;
    const CSaveOutcome outcome = Save(-1);
    ASSERT_EQ(outcome.m_result, SAVE_DONE);
    EXPECT_EQ(outcome.m_slot, 4);
    EXPECT_EQ(outcome.m_slotsWritten, 2);
    EXPECT_STREQ(outcome.m_saveName, "Four");
    EXPECT_EQ(ZoneBytes(2), other);
    EXPECT_EQ(ZoneBytes(3), easier);
    for (int32_t slot : {1, 4})
    {
        char pilot[9] = {};
        char name[9] = {};
        uint32_t score = 0;
        ASSERT_TRUE(m_saves->ReadSlotSummary(slot, pilot, score, name));
        EXPECT_EQ(score, 99999u) << slot;
    }

    // On equal times the later slot is the newest.
    SetTime(1, 50);
    SetTime(4, 50);
    EXPECT_EQ(Save(-1).m_slot, 4);
    SetTime(4, 55);
    SetTime(1, 60);
    EXPECT_EQ(Save(-1).m_slot, 1);
}

// A save stopped after any number of bytes, or at either rename, fails and keeps the previous
// save of the slot loadable; no temporary file stays behind.
TEST_F(SaveGamesTest, AStoppedSaveKeepsThePreviousOne)
{
    // A world of one small zone keeps the files short, so that every length is tried.
    m_zones->Reset(true);
    for (int32_t zone = 0; zone < m_zones->GetZoneCount(); ++zone)
        m_zones->GetTable().GetRecord(zone)->ResetSpawnCounts();
    m_zones->GetStationEconomy().SetNewGameDefaults();
    // The economy loads a hull of 0 as 1: the fleet keeps its hulls.
    for (int32_t slot = 0; slot < CStationEconomy::kSavedShipSlots; ++slot)
        m_zones->GetStationEconomy().GetShipSlotRecord(slot)->m_hullHealth = 20 + slot;
    m_zones->BuildZone(1);
    m_zones->SetCurrentZone(1);
    ASSERT_EQ(Save(0).m_result, SAVE_DONE);
    const std::vector<uint8_t> zone = ZoneBytes(0);
    const std::vector<uint8_t> ships = ShipsBytes(0);
    const std::string previous = Dump();
    const int32_t saves = Card().m_saves;

    // The next save differs in both files: its bytes as a save into another slot composes them.
    m_zones->GetStationEconomy().SetGemStock(0, 55);
    m_library->GetShipConfig(1)->m_ident = "Renamed";
    ASSERT_EQ(Save(3).m_result, SAVE_DONE);
    const std::vector<uint8_t> nextZone = ZoneBytes(3);
    const std::vector<uint8_t> nextShips = ShipsBytes(3);
    ASSERT_NE(nextZone, zone);
    ASSERT_NE(nextShips, ships);
    const size_t total = nextZone.size() + nextShips.size();
    for (size_t budget = 0; budget < total; ++budget)
    {
        m_files.m_budget = budget;
        ASSERT_FALSE(m_saves->PlaceSlotFiles(0, nextShips, nextZone)) << budget;
        ASSERT_EQ(ZoneBytes(0), zone) << budget;
        ASSERT_EQ(ShipsBytes(0), ships) << budget;
    }
    // The whole save says it failed, stopped in either file or at either rename.
    for (size_t budget : {nextShips.size() / 2, nextShips.size() + nextZone.size() / 2})
    {
        m_files.m_budget = budget;
        EXPECT_EQ(Save(0).m_result, SAVE_FAILED) << budget;
    }
    m_files.m_budget = SIZE_MAX;
    for (int failRename : {1, 2})
    {
        m_files.m_renames = 0;
        m_files.m_failRename = failRename;
        EXPECT_EQ(Save(0).m_result, SAVE_FAILED) << failRename;
        EXPECT_EQ(ZoneBytes(0), zone) << failRename;
        EXPECT_EQ(ShipsBytes(0), ships) << failRename;
    }
    m_files.m_failRename = 0;
    EXPECT_EQ(Card().m_saves, saves + 1);
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.File("saves")))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path();

    // The previous save loads whole.
    const std::string changed = Dump();
    ASSERT_TRUE(Load(0));
    const std::string loaded = Dump();
    EXPECT_NE(loaded, changed);
    // The card's save count is the one thing the later save into slot 3 moved on.
    Card().m_saves = saves;
    EXPECT_EQ(Dump(), previous);

    // A first save into an empty slot that fails at its last rename leaves the slot empty.
    m_files.m_renames = 0;
    m_files.m_failRename = 2;
    EXPECT_EQ(Save(5).m_result, SAVE_FAILED);
    EXPECT_FALSE(std::filesystem::exists(m_saves->GetShipsPath(5)));
    EXPECT_FALSE(std::filesystem::exists(m_saves->GetZonePath(5)));
}

// A load checks the whole file before the game takes any of it.
TEST_F(SaveGamesTest, LoadsOfDamagedFilesAreRefusedWhole)
{
    ASSERT_EQ(Save(0).m_result, SAVE_DONE);
    const std::vector<uint8_t> zone = ZoneBytes(0);
    m_zones->GetStationEconomy().SetGemStock(2, 3);
    const std::string now = Dump();
    std::vector<uint8_t> longer = zone;
    longer.push_back(0);
    std::vector<uint8_t> badMission = zone;
    badMission[zone.size() - kMissionRecordSize] = 0x7F; // a mode no game writes
    std::vector<uint8_t> badEconomy = zone;
    // The card's difficulty after its tag: outside 0 to 2.
    badEconomy[zone.size() - CSavedGames::kDifficultyTagFromEnd + 8] = 9;
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {{"bytes after the mission record", longer},
                 {"a mission record no game writes", badMission},
                 {"an economy section its reader refuses", badEconomy}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(m_saves->GetZonePath(0), c.bytes));
        EXPECT_FALSE(Load(0));
        EXPECT_EQ(Dump(), now);
    }
    for (size_t length = 0; length < zone.size(); length += length + 1 < zone.size() ? 1 + length / 3 : 1)
    {
        SCOPED_TRACE(length);
        ASSERT_TRUE(WriteFileBytes(m_saves->GetZonePath(0),
                                   std::vector<uint8_t>(zone.begin(), zone.begin() + static_cast<std::ptrdiff_t>(length))));
        ASSERT_FALSE(Load(0));
    }
    EXPECT_EQ(Dump(), now);

    // A ships file without a design cannot start a level, even for a file older than the header.
    ASSERT_TRUE(WriteFileBytes(m_saves->GetZonePath(0), std::vector<uint8_t>(zone.begin() + 12, zone.end())));
    ASSERT_TRUE(WriteFileBytes(m_saves->GetShipsPath(0), {'x', '\n'}));
    EXPECT_FALSE(Load(0));
    EXPECT_EQ(Dump(), now);
}

// A zone file from before the card's "DMH" tag keeps the difficulty in a byte 83 bytes before its
// end: nonzero is the hardest, zero the easiest; a file too short for either gives none.
TEST(SaveDifficulty, OlderFilesKeepItInOneByte)
{
    for (uint8_t stored : {0, 1, 7})
    {
        std::vector<uint8_t> bytes(100, 0);
        bytes[100 - CSavedGames::kOldDifficultyFromEnd] = stored;
        CMemoryFile file(bytes.data(), bytes.size());
        EXPECT_EQ(CSavedGames::ReadSaveDifficulty(file), stored != 0 ? 2 : 0) << int(stored);
    }
    std::vector<uint8_t> tiny(10, 1);
    CMemoryFile file(tiny.data(), tiny.size());
    EXPECT_EQ(CSavedGames::ReadSaveDifficulty(file), -1);
}
