/*
 * Implements the save slots. Save picks a slot, WriteSlot composes the scrambled ships file and
 * the zone file in memory, and PlaceSlotFiles moves both into place through the CSaveFileLayer so
 * that any failure keeps the slot's previous files. A load runs ReadForLoad, which checks the CRC
 * tie and the ships file, and then ReadZoneFile, which parses the whole zone file into a
 * CLoadedGame without touching the running game. CommitWorld and CommitEconomy apply that result
 * later. SaveGame and LoadGame bind all of this to the running game, the disk layer and the user's
 * save folder.
 */
#include "savegames.h"

#include <cstring>
#include <memory>
#include <utility>

#include "blockfile.h"
#include "campaignworld.h"
#include "componentlibrary.h"
#include "crc.h"
#include "file.h"
#include "filelog.h"
#include "game.h"
#include "leveldef.h"
#include "memoryfile.h"
#include "missioncontroller.h"
#include "missionrecord.h"
#include "pagehost.h"
#include "runningservices.h"
#include "savedgame.h"
#include "savefilelayer.h"
#include "savesection.h"
#include "savetags.h"
#include "stationeconomy.h"
#include "userfiles.h"
#include "zonemanager.h"

namespace
{
// Ships files hold a few designs of some kilobytes each.
constexpr uint32_t kMaxShipsFileBytes = 4u << 20;

// Ships files the game writes are scrambled; no other file is.
class CScrambledWrites
{
public:
    // The flag is global, so this guard sets it only around the library's write and clears it on
    // every exit from that scope, including the failure return.
    CScrambledWrites() { g_scrambleBlockFiles = true; }
    ~CScrambledWrites() { g_scrambleBlockFiles = false; }
    CScrambledWrites(const CScrambledWrites&) = delete;
    CScrambledWrites& operator=(const CScrambledWrites&) = delete;
};

std::string SlotFile(const std::string& folder, int32_t slot, const char* suffix)
{
    // For example, folder "a/", slot 2 and "zone.bin" give "a/save2zone.bin".
    return folder + "save" + std::to_string(slot) + suffix;
}

uint64_t GetFileTime64(CFileBase& file)
{
    uint32_t high = 0;
    uint32_t low = 0;
    file.GetFileTime(high, low);
    // The high word goes in the upper 32 bits so that times compare as one number: high 1 and low
    // 5 give 4294967301.
    return static_cast<uint64_t>(high) << 32 | low;
}

// Bytes of a file, or none when it is missing or cannot be read.
bool ReadBytes(const std::string& path, uint32_t maxBytes, std::vector<uint8_t>& out)
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    // A missing file fails here, and so does one larger than maxBytes; out is left untouched in
    // both cases.
    if (!ReadWholeFileLimited(path.c_str(), maxBytes, bytes, size))
        return false;
    out.assign(bytes.get(), bytes.get() + size);
    return true;
}

// The mission record of the state, as its own section, when no mission controller runs.
class CMissionRecordSection final : public CSaveSection
{
public:
    explicit CMissionRecordSection(const CMissionState& state) : m_state(state) {}
    // Writes the bare record bytes with no tag or length. It is the last section WriteSlot passes,
    // so the record fills the final kMissionRecordSize bytes of the zone file.
    bool WriteSection(CFileBase& file) override
    {
        uint8_t record[kMissionRecordSize] = {};
        WriteMissionRecord(m_state, record);
        uint32_t written = 0;
        return file.Write(record, kMissionRecordSize, &written) && written == kMissionRecordSize;
    }
    // Only saving uses this section, so a read simply refuses.
    bool ReadSection(CFileBase&) override { return false; }

private:
    // Held by reference, so the state must outlive the section, as the local defaults in SaveGame
    // do.
    const CMissionState& m_state;
};
} // namespace

CSavedGames::CSavedGames(std::string folder, CSaveFileLayer& files) : m_folder(std::move(folder)), m_files(files)
{
}

std::string CSavedGames::GetUserSaveFolder()
{
    std::string folder;
    // SaveGame and LoadGame refuse to run when this string is empty.
    return GetUserFilePath("data/saves/", folder) ? folder : std::string();
}

std::string CSavedGames::GetZonePath(int32_t slot) const
{
    return SlotFile(m_folder, slot, "zone.bin");
}

std::string CSavedGames::GetShipsPath(int32_t slot) const
{
    return SlotFile(m_folder, slot, "ships.txt");
}

bool CSavedGames::CheckSaveCrc(int32_t slot, CFileBase* file, uint32_t& headerSize) const
{
    headerSize = 0;
    CFile own;
    // Without a caller's file, the slot's own zone file is opened; own closes it on return.
    if (file == nullptr)
    {
        if (!IsSlot(slot) || !own.OpenPath(GetZonePath(slot).c_str(), FILE_READ))
            return false;
        file = &own;
    }
    // Rewinds so ReadHeader starts at the beginning, whatever the caller had already read.
    file->Rewind();
    uint32_t stored = 0;
    if (!CSavedGameFile::ReadHeader(*file, stored))
        return file->GetSize() > 0;
    headerSize = 8;
    // With a tag present, an out-of-range slot gives false because there is no ships file to
    // compare.
    if (!IsSlot(slot))
        return false;
    uint32_t actual = 0;
    // A missing ships file counts as CRC 0.
    if (!CalcFileCRC32(GetShipsPath(slot).c_str(), actual))
        actual = 0;
    return stored == actual;
}

int32_t CSavedGames::ReadSaveDifficulty(CFileBase& file)
{
    const uint32_t size = file.GetSize();
    // In newer files the "DMH" tag sits kDifficultyTagFromEnd bytes from the end: for a 1000-byte
    // file the seek is to offset 909. The upper bound keeps the cast to int32_t in range.
    if (size >= kDifficultyTagFromEnd && size <= kMaxZoneFileBytes)
    {
        file.Rewind();
        file.Seek(static_cast<int32_t>(size - kDifficultyTagFromEnd));
        int32_t difficulty = 0;
        if (ReadOptionalTag(file, "DMH") && file.ReadInt(difficulty))
            return difficulty;
    }
    // Fallback for files without the tag: a single byte read kOldDifficultyFromEnd bytes from the
    // end, where nonzero maps to 2 and zero to 0. A file too short or too large gives -1.
    if (size < kOldDifficultyFromEnd || size > kMaxZoneFileBytes)
        return -1;
    file.Rewind();
    file.Seek(static_cast<int32_t>(size - kOldDifficultyFromEnd));
    uint8_t byte = 0;
    if (!file.ReadByte(byte))
        return -1;
    return byte != 0 ? 2 : 0;
}

bool CSavedGames::ReadSlotSummary(int32_t slot, char (&pilotName)[CWorldSaveData::kNameCapacity], uint32_t& score,
                                  char (&saveName)[CWorldSaveData::kNameCapacity]) const
{
    CFile file;
    uint32_t headerSize = 0;
    // CheckSaveCrc leaves the file just after its header, which is where ReadSummary begins.
    return IsSlot(slot) && file.OpenPath(GetZonePath(slot).c_str(), FILE_READ) &&
           CheckSaveCrc(slot, &file, headerSize) && CZoneSave::ReadSummary(file, pilotName, score, saveName);
}

bool CSavedGames::MatchesPilot(int32_t slot, const char* pilot, int32_t difficulty,
                               char (&saveName)[CWorldSaveData::kNameCapacity], uint64_t& fileTime) const
{
    CFile file;
    if (!file.OpenPath(GetZonePath(slot).c_str(), FILE_READ))
        return false;
    // Only the header is stepped over here: a slot of another ships file still belongs to the
    // pilot.
    uint32_t crc = 0;
    file.Rewind();
    // The result is ignored: a file without a header is left at its start, so both old and new
    // files reach the summary.
    CSavedGameFile::ReadHeader(file, crc);
    char name[CWorldSaveData::kNameCapacity] = {};
    uint32_t score = 0;
    if (!CZoneSave::ReadSummary(file, name, score, saveName))
        return false;
    fileTime = GetFileTime64(file);
    // Both the difficulty and the name must match. ReadSaveDifficulty moves the file, which is
    // harmless once the summary has been taken.
    return ReadSaveDifficulty(file) == difficulty && std::strncmp(name, pilot, CWorldSaveData::kNameCapacity) == 0;
}

bool CSavedGames::WriteSlot(int32_t slot, CZoneManager& zones, CSaveSection& mission, const CComponentLibrary& library)
{
    // Both files are composed whole before anything of the slot is touched.
    CMemoryFile ships;
    {
        // Only the ships file is scrambled; the guard ends before the zone file is composed.
        CScrambledWrites scrambled;
        if (!library.WriteShipConfigs(ships))
        {
            LogFileMessage("save: the designs of slot %d could not be written", static_cast<int>(slot));
            return false;
        }
    }
    const std::vector<uint8_t>& shipsBytes = ships.GetBytes();
    // The CRC covers exactly the bytes PlaceSlotFiles will write, so the zone header matches the
    // ships file that lands on disk.
    const uint32_t crc = CalcCRC32(shipsBytes.data(), static_cast<int32_t>(shipsBytes.size()));
    CMemoryFile zone;
    CWorldSaveSection world(zones);
    // This section order is the order ReadZoneFile reads back: world, economy, then the mission
    // record last.
    if (!CSavedGameFile::WriteTo(zone, crc, {&world, &zones.GetStationEconomy(), &mission}))
    {
        LogFileMessage("save: the game of slot %d could not be written", static_cast<int>(slot));
        return false;
    }
    if (PlaceSlotFiles(slot, shipsBytes, zone.GetBytes()))
        return true;
    LogFileMessage("save: slot %d could not be written in %s; its previous save is kept", static_cast<int>(slot),
                   m_folder.c_str());
    return false;
}

bool CSavedGames::PlaceSlotFiles(int32_t slot, const std::vector<uint8_t>& shipsBytes,
                                 const std::vector<uint8_t>& zoneBytes)
{
    const std::string shipsPath = GetShipsPath(slot);
    const std::string zonePath = GetZonePath(slot);
    const std::string shipsTemp = shipsPath + ".new";
    const std::string zoneTemp = zonePath + ".new";
    // Both temporaries are written before any rename, so a failure here leaves both slot files
    // untouched. Both temporaries are removed, even one that was never made.
    if (!m_files.WriteFile(shipsTemp, shipsBytes) || !m_files.WriteFile(zoneTemp, zoneBytes))
    {
        m_files.RemoveFile(shipsTemp);
        m_files.RemoveFile(zoneTemp);
        return false;
    }
    // The old ships file is kept in hand until the zone file that belongs to it is replaced too.
    std::vector<uint8_t> oldShips;
    // Read before the rename replaces it; a ships file over the limit counts as absent.
    const bool hadShips = ReadBytes(shipsPath, kMaxShipsFileBytes, oldShips);
    if (!m_files.RenameFile(shipsTemp, shipsPath))
    {
        m_files.RemoveFile(shipsTemp);
        m_files.RemoveFile(zoneTemp);
        return false;
    }
    // Once the ships rename has happened, the slot holds new ships beside the old zone file. If
    // this rename fails, the steps below restore the old ships bytes, or remove the new ships file
    // when there were none before.
    if (m_files.RenameFile(zoneTemp, zonePath))
        return true;
    m_files.RemoveFile(zoneTemp);
    if (hadShips)
    {
        if (!m_files.WriteFile(shipsTemp, oldShips) || !m_files.RenameFile(shipsTemp, shipsPath))
            m_files.RemoveFile(shipsTemp);
    }
    else
    {
        m_files.RemoveFile(shipsPath);
    }
    return false;
}

CSaveOutcome CSavedGames::Save(int32_t slot, CZoneManager& zones, CSaveSection& mission, const CComponentLibrary& library)
{
    CSaveOutcome outcome;
    CRecordCard& card = zones.GetStationEconomy().GetCard();
    const CZoneTable& table = zones.GetTable();
    // Only -1 or a slot from 0 to 5 is accepted; anything else returns the default SAVE_FAILED
    // with slot -1.
    if (slot != -1 && !IsSlot(slot))
        return outcome;
    int32_t chosen = slot;
    if (slot == -1)
    {
        // The newest save of this pilot and difficulty; on equal times the later slot.
        uint64_t newest = 0;
        for (int32_t i = 0; i < kSlots; ++i)
        {
            char name[CWorldSaveData::kNameCapacity] = {};
            uint64_t time = 0;
            // The first match is taken whatever its time. With >=, later slots win ties: slots 1
            // and 4 with equal times choose 4.
            if (MatchesPilot(i, card.GetPilotName().c_str(), card.m_difficulty, name, time) &&
                (chosen == -1 || time >= newest))
            {
                chosen = i;
                newest = time;
                std::memcpy(outcome.m_saveName, name, sizeof name);
            }
        }
        if (chosen == -1)
        {
            outcome.m_result = SAVE_NO_MATCHING_SLOT;
            return outcome;
        }
    }
    else
    {
        // A numbered slot takes its save name from the zone table.
        std::memcpy(outcome.m_saveName, table.m_saveName, sizeof outcome.m_saveName);
    }
    // Terminates the name even when the source filled the whole buffer.
    outcome.m_saveName[sizeof outcome.m_saveName - 1] = 0;

    // The card counts the save it is written with; a save that fails is not counted.
    ++card.m_saves;
    // The count was raised before this call so the written card carries it; it is taken back when
    // the write fails.
    if (!WriteSlot(chosen, zones, mission, library))
    {
        --card.m_saves;
        return outcome;
    }
    outcome.m_result = SAVE_DONE;
    outcome.m_slot = chosen;
    outcome.m_slotsWritten = 1;
    if (slot == -1)
    {
        // After a loss every save of the pilot holds the current game, so none undoes the loss.
        for (int32_t i = 0; i < kSlots; ++i)
        {
            char name[CWorldSaveData::kNameCapacity] = {};
            uint64_t time = 0;
            // Each further slot is counted only when its write succeeds. A failed one keeps its
            // older save and does not change m_result.
            if (i != chosen && MatchesPilot(i, card.GetPilotName().c_str(), card.m_difficulty, name, time) &&
                WriteSlot(i, zones, mission, library))
                ++outcome.m_slotsWritten;
        }
    }
    return outcome;
}

bool CSavedGames::ReadForLoad(int32_t slot, CZoneManager& zones, const CMissionState& mission, CLoadedGame& loaded)
{
    uint32_t headerSize = 0;
    // With no file given, CheckSaveCrc opens the slot itself and rejects an out-of-range slot. The
    // ships file must also hold a SHIP_CONFIG block.
    if (!CheckSaveCrc(slot, nullptr, headerSize) || !HoldsBlockNamed(GetShipsPath(slot).c_str(), u"SHIP_CONFIG"))
        return false;
    std::vector<uint8_t> bytes;
    // The bytes are moved into ReadZoneFile, which keeps them in loaded on success.
    if (!ReadBytes(GetZonePath(slot), kMaxZoneFileBytes, bytes) || !ReadZoneFile(std::move(bytes), zones, mission, loaded))
        return false;
    loaded.m_slot = slot;
    return true;
}

bool CSavedGames::ReadZoneFile(std::vector<uint8_t> bytes, const CZoneManager& zones, const CMissionState& mission,
                               CLoadedGame& loaded)
{
    CMemoryFile file(bytes.data(), bytes.size());
    uint32_t crc = 0;
    // Same header rule as elsewhere: a file without a header is parsed from byte 0.
    CSavedGameFile::ReadHeader(file, crc);
    CWorldSaveData world;
    if (!CZoneSave::Read(file, zones.GetTable(), world))
        return false;
    // Kept so that CommitEconomy can reread this section from the same bytes into the live
    // economy.
    const uint32_t economyOffset = file.GetPosition();
    // The economy's own reader checks its section on an economy of its own.
    {
        // A scratch economy, so a bad section changes nothing in the running game.
        CStationEconomy scratch;
        if (!scratch.ReadSection(file))
            return false;
    }
    uint8_t record[kMissionRecordSize] = {};
    uint32_t read = 0;
    CMissionState missionState = mission;
    // The record must be read in full and the file must end exactly after it, so trailing bytes
    // fail the load.
    if (!file.Read(record, kMissionRecordSize, &read) || read != kMissionRecordSize ||
        !ReadMissionRecord(record, missionState) || file.GetPosition() != file.GetSize())
        return false;
    // loaded is filled only here, so any false return leaves it as it was.
    loaded.m_zoneFile = std::move(bytes);
    loaded.m_economyOffset = economyOffset;
    loaded.m_world = std::move(world);
    loaded.m_mission = missionState;
    return true;
}

void CSavedGames::CommitWorld(CZoneManager& zones, CLoadedGame& loaded)
{
    CZoneSave::Apply(zones, std::move(loaded.m_world));
}

bool CSavedGames::CommitEconomy(CZoneManager& zones, const CLoadedGame& loaded)
{
    CMemoryFile file(loaded.m_zoneFile.data(), loaded.m_zoneFile.size());
    // Seeks to where the economy began in the checked bytes. Bytes read by ReadForLoad are at most
    // kMaxZoneFileBytes, so the offset fits the cast.
    file.Seek(static_cast<int32_t>(loaded.m_economyOffset));
    return zones.GetStationEconomy().ReadSection(file);
}

namespace
{
CComponentLibrary* GetRunningLibrary()
{
    CGame* game = GetGame();
    const CLevelDef* level = game != nullptr ? game->GetLevelDef() : nullptr;
    // dynamic_cast gives null when the level's library is of another type, and SaveGame then
    // treats the game as not saveable.
    return level != nullptr ? dynamic_cast<CComponentLibrary*>(level->GetComponentLibrary()) : nullptr;
}
} // namespace

CSaveOutcome SaveGame(int32_t slot)
{
    CZoneManager* zones = GetRunningZoneManager();
    const CComponentLibrary* library = GetRunningLibrary();
    const std::string folder = CSavedGames::GetUserSaveFolder();
    if (zones == nullptr || library == nullptr || folder.empty())
        return CSaveOutcome();
    // The folder may have gone since start-up (or never been made, as in a run without one).
    CreateUserFolders();
    CMissionController* controller = FindMissionController();
    const CMissionState defaults;
    CMissionRecordSection standIn(defaults);
    CSaveSection& mission = controller != nullptr ? static_cast<CSaveSection&>(*controller) : standIn;

    CDiskSaveFileLayer disk;
    CSavedGames saves(folder, disk);
    const CSaveOutcome outcome = saves.Save(slot, *zones, mission, *library);
    CPageHost* frontEnd = FindPageHost();
    if (outcome.m_result == SAVE_DONE && frontEnd != nullptr)
    {
        // The hall-of-fame records are updated only after a save that was made.
        frontEnd->GetCampaignWorld().InsertRecord();
        frontEnd->GetCampaignWorld().SaveRecords();
        if (slot == -1)
            frontEnd->ShowSavedMessage(outcome.m_saveName);
    }
    return outcome;
}

bool LoadGame(int32_t slot)
{
    CGame* game = GetGame();
    CPageHost* frontEnd = FindPageHost();
    CZoneManager* zones = GetRunningZoneManager();
    const std::string folder = CSavedGames::GetUserSaveFolder();
    if (game == nullptr || frontEnd == nullptr || zones == nullptr || folder.empty())
        return false;
    CMissionController* controller = FindMissionController();
    CDiskSaveFileLayer disk;
    CSavedGames saves(folder, disk);
    CLoadedGame loaded;
    // A temporary default state is bound for the call; ReadZoneFile copies it before reading the
    // record over it.
    if (!saves.ReadForLoad(slot, *zones, controller != nullptr ? controller->GetMissionState() : CMissionState(),
                           loaded))
        return false;

    // From here the file is known to be whole: the running game ends and the loaded one starts.
    CPlayState& play = game->GetPlayState();
    // These modes are cleared only once the load is known to be whole.
    play.m_quickAction = false;
    play.m_survival = false;
    play.m_timedSurvival = false;
    // Built with the same naming as GetShipsPath, under the relative "data/saves/".
    game->SetPlayerShipFile("data/saves/save" + std::to_string(slot) + "ships.txt");
    // The callback captures zones and loaded by reference.
    frontEnd->StartLoadedGame([&] { CSavedGames::CommitWorld(*zones, loaded); });
    // The economy is applied after the start, in the order CommitWorld and CommitEconomy expect.
    // Its result becomes LoadGame's answer, even though the game has already switched.
    const bool economyTaken = CSavedGames::CommitEconomy(*zones, loaded);
    if (controller != nullptr)
    {
        // The controller reads its own record (the checked copy came from the same bytes).
        CMemoryFile record(loaded.m_zoneFile.data() + loaded.m_zoneFile.size() - kMissionRecordSize,
                           kMissionRecordSize);
        // The record is the last kMissionRecordSize bytes, which ReadZoneFile's end-of-file check
        // guarantees.
        controller->ReadSection(record);
    }
    CCampaignWorld& campaign = frontEnd->GetCampaignWorld();
    const CRecordCard& card = zones->GetStationEconomy().GetCard();
    // The name and difficulty now come from the live table and card.
    campaign.SetPilotName(zones->GetTable().m_pilotName);
    campaign.SetDifficulty(card.m_difficulty);
    if (CShellConversations* conversations = GetConversations())
        conversations->SetPilotName(campaign.GetPilotName());
    return economyTaken;
}

bool CheckSaveCrc(int32_t slot, CFileBase* file, uint32_t& headerSize)
{
    CDiskSaveFileLayer disk;
    // A temporary CSavedGames over the user folder; these checks never use the layer.
    return CSavedGames(CSavedGames::GetUserSaveFolder(), disk).CheckSaveCrc(slot, file, headerSize);
}

int32_t ReadSaveDifficulty(CFileBase& file)
{
    return CSavedGames::ReadSaveDifficulty(file);
}
