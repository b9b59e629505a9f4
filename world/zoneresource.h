#pragma once
// One kind of object a zone can bring into play (a fighter, a drone, a mining barge, the boss):
// the file it is defined in, its object kind, the definition block read from that file, how
// many may live at once in the node and be held in the zone's node groups, and the counts that
// keep those limits. Fixed resources come in a limited number; infinite ones keep coming.
#include <cstdint>
#include <memory>
#include <string>

#include "blocktree.h"

class CGameObject;

class CZoneResource
{
public:
    // The definition file's name holds at most 47 characters.
    static constexpr int32_t kMaxIniFile = 47;

    // Reads a resource block ("num", "maxInWorld", "maxInGame", "iniFile", "type") and then the
    // definition from its file; a fixed resource also reads the definition's "config". False,
    // with the problem, for a file name too long to hold.
    bool Read(const CBlock& block, bool fixed, std::string& problem);
    // The boss is named inside the map's "boss" block: "iniFile" and "type" only, no "config".
    bool ReadBoss(const CBlock& block, std::string& problem);
    // The resource's object kind has its definition: it can be spawned.
    bool HasDefinition() const { return m_definition != nullptr; }
    // The first top-level block of the definition file whose name begins with the object kind's
    // name (compared without case on that name's length); false, leaving no definition, when the
    // file or such a block is missing or the block does not parse.
    bool ReadDefinition(bool readConfig);
    // Gives the object the definition's properties, naming the definition file for whatever it
    // lacks (a data error names the file, though it was read long before).
    void ApplyDefinition(CGameObject& object) const;

    char m_iniFile[kMaxIniFile + 1] = {};
    int32_t m_kind = 0;
    std::unique_ptr<CBlock> m_definition;
    // At most this many alive at once in the node in play (twice that in survival).
    int32_t m_maxInGame = 0;
    // At most this many held in the zone's node groups at once.
    int32_t m_maxInWorld = 0;
    // Alive now, and held in the zone's node groups now.
    int32_t m_liveCount = 0;
    int32_t m_inWorldCount = 0;
    // The file's count, and how many of a fixed resource may still be made.
    int32_t m_num = 0;
    int32_t m_remaining = 0;
    // The definition's weight, summed on the zone map as a node's threat.
    int32_t m_mass = 0;
    // MothershipConfig of the definition's "config"; -1 when absent or unknown.
    int32_t m_config = -1;
    // The zone's mining barge.
    bool m_isMining = false;

private:
    bool ReadFileAndKind(const CBlock& block, std::string& problem);
};

// The "config" texts of a mothership's definition: "drone" 0, "minelayer" 1, "mining" 2,
// "starboss" 3, "crusher" 7, "interdictor" 8, "spiral" 9, in any letter case; -1 for others.
int32_t MothershipConfigFromName(const char* text);
