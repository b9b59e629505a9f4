// The asteroid fields of the map nodes: the generator that lays out a new node's field as packed
// records, from the level's budget of rock mass and its spawn sites. The zone code calls it when it
// builds a zone's node states and tells it what it knows of the node.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sectorobjectrecord.h"

class CAsteroidDefTable;
struct CAsteroidSpawnSite;

// The level's values the layout uses.
struct CAsteroidFieldLevel
{
    int32_t m_worldWidth = 0;
    int32_t m_totalAsteroidMass = 0;
    float m_ratioSmall = 0.0f;
    float m_ratioMedium = 0.0f;
};

// What the field code needs to know of a map node.
struct CAsteroidFieldNode
{
    int32_t m_nodeType = 0;
    // Zone 0's node 13, where a new game starts: always 30 % of the level's mass.
    bool m_startNode = false;
    // Normal nodes where every rock takes variant 0 (the zone code picks about one in four).
    bool m_baseVariant = false;
};

// A place for an asteroid of the given size (its larger frame side) in the level's spawn sites:
// up to 100 candidates in a site, or up to 50 random sites of 100 each where there are several;
// the first that isFree accepts, else the last one tried. Without spawn sites the world's centre
// is the only candidate, and a site no larger than the asteroid offers only its centre.
CVector2 FindFieldPlace(const std::vector<CAsteroidSpawnSite>& sites, int32_t worldWidth, int32_t size,
                        const std::function<bool(const CVector2&)>& isFree);

// Danger nodes (types 2, 5 and 6) keep their generated layout but not what happened in them.
bool IsDangerNodeType(int32_t nodeType);

// The variant a new asteroid of a kind takes when no parent gives one: never variant 0 where a
// kind has three or more, and never one that the record's two variant bits cannot hold, so a
// kind with five variants draws from 1 to 3 (1 to 4 for an asteroid that is not recorded). A rock kind with
// fewer than three takes variant 1, or 0 when the level defines only one.
int32_t DrawAsteroidVariant(const CAsteroidDefTable& table, int32_t kind, bool recorded = true);

// Fills records from index 0 until the node's budget of mass is spent (at least one record, at
// most capacity and never more than a node holds) and returns how many it wrote. A rock whose
// definition is missing or has no positive mass ends the field, since it would never spend the
// budget.
int32_t GenerateAsteroidField(CSectorObjectRecord* records, int32_t capacity, const CAsteroidFieldNode& node,
                              const CAsteroidFieldLevel& level, const CAsteroidDefTable& table);
