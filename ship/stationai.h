#pragma once
// The home station's brain state: what its three behaviours (stationbehaviours.h) read and
// share. It keeps the way to the nearest edge of the world, the station's crowd of nearby
// objects (the station's own target candidates, refreshed every 750 ms), where the player last
// called it to, and the docking mode that carries a call through to the ship docked and
// unloaded.
#include <cstdint>

#include "brainstate.h"
#include "vector2.h"

class CPtrList;
class CStation;

enum StationAIMode : int32_t
{
    STATION_AI_IDLE = 0,         // after a dropped call or a launch
    STATION_AI_IDLE_INITIAL = 1, // at first, and whenever the player ship does not exist
    STATION_AI_DOCK_ASKED = 2,   // the player called the station
    STATION_AI_DOCKED = 3,       // the ship is inside: ports closing, cargo unloading
    STATION_AI_COME = 4,         // called again while a call was pending: come to the ship
};

class CStationAI final : public CBrainState
{
  public:
    // The HUD's station icons the AI drives: a dock asked for or docked, the station coming.
    static constexpr int32_t kDockIcon = 0;
    static constexpr int32_t kComingIcon = 3;

    CStationAI(CStation& station, CBrain& brain);

    // The nearest world edge and the HUD's station icons; at every evaluation of the brain.
    void Update() override;
    // The player's call: a first call asks for docking; a call while one is pending sends the
    // station to where the ship was. Either way the call time is now.
    void Summon(const CVector2& position);

    CStation& GetStation() const { return m_station; }
    const CPtrList& GetCrowdList() const;

    CVector2 m_edge; // from the station to the nearest point of the world's edge
    CVector2 m_targetPosition = CVector2(1000.0f, 1000.0f); // where the ship was at a repeated call
    float m_edgeDistance = 0.0f;
    StationAIMode m_mode = STATION_AI_IDLE_INITIAL;
    uint32_t m_callTime = 0; // game time of the pending call; 0 none
    // The docked ship's cargo is all out: the station launches the ship and clears it. The game
    // flow sets it too, when the player leaves the station menu.
    bool m_unloadingDone = false;

  private:
    CStation& m_station;
};
