// One expanding damage circle started by an effect's event: from nothing to its full radius
// over its growth time, it hurts every object it covers by its strength on every frame and
// pushes it outward the harder the larger it has grown.
#pragma once

#include <cstdint>

#include "vector2.h"

class CBlastWave
{
public:
    // Once per frame while the wave runs: ends it after its end time, else damages and pushes
    // the objects inside its current radius.
    void Update();
    bool IsRunning() const { return m_startTime != 0; }

    CVector2 m_position;
    uint32_t m_startTime = 0; // game milliseconds; 0: the slot is free
    uint32_t m_endTime = 0;   // the wave reaches its full radius
    uint32_t m_strength = 0;  // damage per frame, and the push's factor
    uint32_t m_radius = 0;
    int32_t m_sourceKind = 0; // the kind of the object whose effect started it; 0 none
};
