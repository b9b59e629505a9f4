#pragma once
// An alien raiding party as a zone's file defines it: which of the zone's resources make it up and
// how many of each, how likely it is placed at a node when the zone is first built, how widely its
// members spread when they appear, and how long it waits between sendings.
#include <array>
#include <cstdint>
#include <string>

class CBlock;

// So many of one resource (an index into the zone's infinite or fixed list).
struct CAttackGroupEntry
{
    uint32_t m_idx = 0;
    int32_t m_num = 0;
};

class CAttackGroup
{
public:
    // Entries of each list, and members of one node group, that a group can hold.
    static constexpr int32_t kMaxEntries = 10;
    static constexpr int32_t kMaxMembers = 20;

    // Reads an "attckGroup%i" block against the zone's resource counts and draws the first wait
    // (one draw of the game's generator). False, with the problem, for what the group could not
    // hold or use: more than ten entries in a list, an entry of a resource the zone does not
    // have or of fewer than no members, more than twenty members in all, a "spawnDelayMaxS" of 0
    // or less (the wait is drawn modulo it).
    bool Read(const CBlock& block, int32_t infiniteResources, int32_t fixedResources, std::string& problem);
    // The wait before the group may be sent again: (rand % spawnDelayMaxS + spawnDelayS) seconds.
    void DrawDelay();

    float m_probAtStart = 0.0f;
    float m_deployRadius = 0.0f;
    int32_t m_spawnDelayS = 0;
    int32_t m_spawnDelayMaxS = 0;
    uint32_t m_delay = 0; // ms
    int32_t m_totalMembers = 0;
    // Zone time (ms) at which the group was last sent or last found without room.
    uint32_t m_lastSpawnTime = 0;
    bool m_containsMiningBarge = false;
    int32_t m_numInfGroups = 0;
    std::array<CAttackGroupEntry, kMaxEntries> m_inf{};
    int32_t m_numFixedGroups = 0;
    std::array<CAttackGroupEntry, kMaxEntries> m_fixed{};
};
