#pragma once
// The zone manager's tallies of destroyed enemies: one over the whole game and one for each zone
// (the current zone when the kill came). They hear of kills as game
// events; what counts is a worm segment's death, the kill that pays the pilot's record nothing
// (the record card counts every other enemy). Nothing of the game reads them back yet: they stay
// with the game they were counted in and start afresh with a new or loaded one (a saved game
// does not hold them).
#include <cstdint>
#include <vector>

#include "gameevents.h"

class CZoneTable;

class CEnemyTallies final : public CGameEventListener
{
public:
    // Counts in the zone table's current zone from now on, hearing the game's events.
    explicit CEnemyTallies(const CZoneTable& table);

    void OnGameEvent(const CGameEvent& event) override;
    // Every tally back to 0 (a new game, a load, a game's end).
    void Reset();

    int32_t GetOverall() const { return m_overall; }
    // A zone's tally; 0 for a zone outside the table or without kills.
    int32_t GetZone(int32_t zone) const;

    // Whether a destroyed enemy counts in the tallies.
    static bool Counts(const CGameEvent& event);

private:
    const CZoneTable& m_table;
    int32_t m_overall = 0;
    // Grown to the zone in play as kills come; the table's zone count bounds it.
    std::vector<int32_t> m_zones;
    CGameEventSubscription m_events;
};
