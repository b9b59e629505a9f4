#pragma once
// The six save slots of the user's save folder ("orbitfall/data/saves/" under the documents
// folder), each the pair "save%izone.bin" and "save%iships.txt", named from the slot number only
// (the save's own name is data inside the zone file). Saving, loading and the checks the save and
// load screens and the main menu make of a slot.
//
// A save composes both files in memory, writes them under temporary names beside the slot's
// files and only then renames the ships file and then the zone file over the old ones; should the
// second rename fail, the old ships file is put back. So a save stopped anywhere leaves the
// previous save loadable, and the answer says whether it was made.
//
// A load reads the whole zone file into scratch state first (the world, the economy and the
// mission record, each checked by its owner's reader) and checks the ships file; only when all
// of it is sound does the running game end and take the loaded one. Otherwise nothing changes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "missionstate.h"
#include "zonesave.h"

class CComponentLibrary;
class CFileBase;
class CSaveFileLayer;
class CSaveSection;
class CZoneManager;

enum SaveResult : int32_t
{
    // The game was written into the slot (and, for slot -1, into every save of the pilot).
    SAVE_DONE = 0,
    // Slot -1 found no save of this pilot and difficulty: nothing was written.
    SAVE_NO_MATCHING_SLOT = 1,
    // A file could not be written: the previous save of the slot is as it was.
    SAVE_FAILED = 2,
};

// What a save did, for the screen or notice that reports it.
struct CSaveOutcome
{
    SaveResult m_result = SAVE_FAILED;
    // The slot saved into (for slot -1 the newest save of the pilot); -1 when none.
    int32_t m_slot = -1;
    // How many slots were written.
    int32_t m_slotsWritten = 0;
    // The save name of that slot.
    char m_saveName[CWorldSaveData::kNameCapacity] = {};
};

// A slot's zone file read whole and checked, waiting to be taken by the game.
struct CLoadedGame
{
    int32_t m_slot = -1;
    std::vector<uint8_t> m_zoneFile;
    // Where the economy's section begins in it.
    uint32_t m_economyOffset = 0;
    CWorldSaveData m_world;
    CMissionState m_mission;
};

class CSavedGames
{
public:
    static constexpr int32_t kSlots = 6;
    // A zone file of the game's five zones holds well under a megabyte; anything far larger is
    // not one.
    static constexpr uint32_t kMaxZoneFileBytes = 16u << 20;
    // The mission record closes the file; the card's "DMH" tag begins 91 bytes before its end, an
    // older card's difficulty byte lies 83 bytes before it.
    static constexpr uint32_t kDifficultyTagFromEnd = 91;
    static constexpr uint32_t kOldDifficultyFromEnd = 83;

    // The slots of a save folder (its path ends in '/'), written through the layer.
    CSavedGames(std::string folder, CSaveFileLayer& files);

    // The user's save folder, "<documents>/orbitfall/data/saves/" as on disk; empty without a
    // documents folder.
    static std::string GetUserSaveFolder();
    std::string GetZonePath(int32_t slot) const;
    std::string GetShipsPath(int32_t slot) const;
    static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }

    // Saves the world (its section and the economy's), the mission record and the library's
    // designs. Slot 0 to 5 saves there. Slot -1 saves over the newest save (by file time, the
    // later slot on a tie) of the card's pilot and difficulty and then brings every other save
    // of them up to date; without one nothing is written. The card's save count grows with a
    // save that goes ahead.
    CSaveOutcome Save(int32_t slot, CZoneManager& zones, CSaveSection& mission, const CComponentLibrary& library);

    // Reads and checks a slot for a load: its zone file must belong to its ships file, which must
    // hold a design, and every section must read, with nothing left over. The mission record is
    // read over a copy of the given state. False leaves the game as it was.
    bool ReadForLoad(int32_t slot, CZoneManager& zones, const CMissionState& mission, CLoadedGame& loaded);
    // The same checks of a zone file's bytes (the ships file aside).
    static bool ReadZoneFile(std::vector<uint8_t> bytes, const CZoneManager& zones, const CMissionState& mission,
                             CLoadedGame& loaded);
    // The game takes a loaded slot: the world first, then (after start) the economy's section.
    // The two halves let the game flow start the level of the loaded zone in between.
    static void CommitWorld(CZoneManager& zones, CLoadedGame& loaded);
    static bool CommitEconomy(CZoneManager& zones, const CLoadedGame& loaded);

    // Whether the slot's zone file belongs to its ships file: true when it has no "CRC" tag or
    // when the stored CRC is the ships file's (a missing ships file counts as 0); false when they
    // differ or the zone file cannot be opened. With a file, that file is rewound and left after
    // its header, and the slot is not looked at (the answer is then true). headerSize is 8 when
    // the tag was found, else 0.
    bool CheckSaveCrc(int32_t slot, CFileBase* file, uint32_t& headerSize) const;
    // The difficulty a zone file holds: the card's after its "DMH" tag, else from an older file's
    // byte (nonzero gives 2). -1 when the file is too short for either.
    static int32_t ReadSaveDifficulty(CFileBase& file);
    // A slot as the screens list it: its zone file opens, belongs to its ships file, and holds
    // the leading names and score. False otherwise.
    bool ReadSlotSummary(int32_t slot, char (&pilotName)[CWorldSaveData::kNameCapacity], uint32_t& score,
                         char (&saveName)[CWorldSaveData::kNameCapacity]) const;

    // Puts a slot's two files, composed whole, in its place: both written under temporary names,
    // then the ships file and the zone file renamed over the old ones, the old ships file put
    // back when the zone file's rename fails. False keeps the slot's previous files.
    bool PlaceSlotFiles(int32_t slot, const std::vector<uint8_t>& shipsBytes, const std::vector<uint8_t>& zoneBytes);

private:
    // Composes both files of a slot and puts them in its place; false keeps the old ones.
    bool WriteSlot(int32_t slot, CZoneManager& zones, CSaveSection& mission, const CComponentLibrary& library);
    // A slot whose zone file opens and whose pilot and difficulty are these; its save name and
    // file time come back.
    bool MatchesPilot(int32_t slot, const char* pilot, int32_t difficulty, char (&saveName)[CWorldSaveData::kNameCapacity],
                      uint64_t& fileTime) const;

    std::string m_folder;
    CSaveFileLayer& m_files;
};

// The running game's saves, in the user's save folder.
// Saves the running campaign (see CSavedGames::Save); slot -1 also shows the saved notice with the
// save's name for two seconds. The hall of fame takes the card after a save that was made.
CSaveOutcome SaveGame(int32_t slot);
// Loads a slot into the running game: the world, the economy, the mission record and the ships
// file's designs, with the game flow set up as for a loaded game. False, with the game as it was,
// for a slot that is empty, damaged or tied to another ships file.
bool LoadGame(int32_t slot);
// The main menu's and the screens' checks, on the user's save folder.
bool CheckSaveCrc(int32_t slot, CFileBase* file, uint32_t& headerSize);
int32_t ReadSaveDifficulty(CFileBase& file);
