// Runs the saved game's zone-file reader (the world's section, the economy's and the mission
// record, as a load checks them) over a played game's file that the input cuts short and edits
// byte by byte, or over the input itself. A file the reader refuses must leave the world as it
// was; one it takes is committed, must save again and read back the same, and the world is then
// put back from the played file.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "debugoutput.h"
#include "fuzzinput.h"
#include "memoryfile.h"
#include "missionrecord.h"
#include "playedworld.h"
#include "savedgame.h"
#include "savegames.h"
#include "zonemanager.h"
#include "zonesave.h"

namespace
{
const char* const kZones = "fuzz_zonefile_work/zones.txt";

// Every field a save keeps, as the world's own section writes it.
std::vector<uint8_t> WorldBytes(CZoneManager& zones)
{
    CMemoryFile file;
    if (!CZoneSave::Write(zones, file))
        std::abort();
    return file.GetBytes();
}

std::vector<uint8_t> ZoneFile(CZoneManager& zones, const CMissionState& mission)
{
    uint8_t record[kMissionRecordSize] = {};
    WriteMissionRecord(mission, record);
    CMemoryFile file;
    CWorldSaveSection world(zones);
    if (!CSavedGameFile::WriteTo(file, 0x1234u, {&world, &zones.GetStationEconomy()}) ||
        !file.Write(record, kMissionRecordSize))
        std::abort();
    return file.GetBytes();
}

struct CPlayed
{
    CPlayed()
    {
        mkdir("fuzz_zonefile_work", 0755);
        WritePlayedZonesFile(kZones);
        std::string problem;
        if (!zones.ReadZones(kZones, problem))
            std::abort();
        PlayWorld(zones);
        mission.m_mode = MISSION_MODE_STORY;
        file = ZoneFile(zones, mission);
        world = WorldBytes(zones);
    }

    CZoneManager zones;
    CMissionState mission;
    std::vector<uint8_t> file;
    std::vector<uint8_t> world;
};

// Loads the bytes as a load does; false when they were refused.
bool Load(CPlayed& played, std::vector<uint8_t> bytes)
{
    CLoadedGame loaded;
    if (!CSavedGames::ReadZoneFile(std::move(bytes), played.zones, played.mission, loaded))
        return false;
    CSavedGames::CommitWorld(played.zones, loaded);
    if (!CSavedGames::CommitEconomy(played.zones, loaded))
        std::abort();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    SetDebugOutputSink(&quiet);
    static CPlayed played;

    std::vector<uint8_t> bytes;
    if (size > 0 && (data[0] & 0x80) != 0)
    {
        // The input as the file.
        bytes.assign(data + 1, data + size);
    }
    else
    {
        // The played file, cut to a length and then edited: each five bytes give an offset and
        // the byte that goes there.
        bytes = played.file;
        if (size >= 4)
        {
            const uint32_t length = static_cast<uint32_t>(data[0] & 0x7F) << 24 | static_cast<uint32_t>(data[1]) << 16 |
                                    static_cast<uint32_t>(data[2]) << 8 | data[3];
            bytes.resize(std::min<size_t>(bytes.size(), length % (played.file.size() + 1) + played.file.size() / 2));
        }
        for (size_t at = 4; at + 5 <= size && !bytes.empty(); at += 5)
        {
            const uint32_t offset = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                    static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
            bytes[offset % bytes.size()] = data[at + 4];
        }
    }

    if (!Load(played, bytes))
    {
        // Nothing of a refused file reaches the world.
        if (WorldBytes(played.zones) != played.world)
            std::abort();
        return 0;
    }
    // A file that was taken saves again as a file the reader takes, holding the same world.
    const std::vector<uint8_t> again = WorldBytes(played.zones);
    if (!Load(played, ZoneFile(played.zones, played.mission)) || WorldBytes(played.zones) != again)
        std::abort();
    if (!Load(played, played.file) || WorldBytes(played.zones) != played.world)
        std::abort();
    return 0;
}
