/*
 * Counts worm-segment kills heard as game events, overall and for the shared zone table's current
 * zone.
 */
#include "enemytallies.h"

#include "objectfactory.h"
#include "zonerecord.h"

CEnemyTallies::CEnemyTallies(const CZoneTable& table) : m_table(table)
{
    m_events.Subscribe(*this);
}

bool CEnemyTallies::Counts(const CGameEvent& event)
{
    return event.m_kind == GAME_EVENT_ENEMY_DESTROYED && event.m_objectKind == OBJECT_KIND_WORM;
}

void CEnemyTallies::OnGameEvent(const CGameEvent& event)
{
    if (!Counts(event))
        return;
    // The overall tally counts the kill even when the current zone lies outside the table.
    ++m_overall;
    const int32_t zone = m_table.m_currentZone;
    if (zone < 0 || zone >= m_table.GetZoneCount())
        return;
    // Grows on demand: with two entries, a first kill in zone 4 resizes the vector to five, and
    // zeros fill zones 2 and 3.
    if (static_cast<size_t>(zone) >= m_zones.size())
        m_zones.resize(static_cast<size_t>(zone) + 1, 0);
    ++m_zones[static_cast<size_t>(zone)];
}

void CEnemyTallies::Reset()
{
    m_overall = 0;
    m_zones.clear();
}

int32_t CEnemyTallies::GetZone(int32_t zone) const
{
    return zone >= 0 && static_cast<size_t>(zone) < m_zones.size() ? m_zones[static_cast<size_t>(zone)] : 0;
}
