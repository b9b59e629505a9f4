#include "missionstate.h"

#include "flowinterface.h"
#include "gamecontext.h"
#include "runningservices.h"

namespace
{
CMissionState* g_pOwnState = nullptr;
CMissionState g_standInState;
} // namespace

bool IsShipControlPermitted(const CMissionPermissions& permissions, ShipControl control)
{
    switch (control)
    {
    case SHIP_CONTROL_FIRE1:
        return permissions.m_fireGroup1;
    case SHIP_CONTROL_FIRE2:
        return permissions.m_fireGroup2;
    case SHIP_CONTROL_TRACTOR:
        return permissions.m_tractorBeam;
    case SHIP_CONTROL_CALL_STATION:
        return permissions.m_summonStation;
    case SHIP_CONTROL_STEERING:
        return permissions.m_thrust;
    // SHIP_CONTROL_COUNT and any value outside the enum are never permitted.
    default:
        return false;
    }
}

CMissionState& GetMissionState()
{
    CGameMissions* missions = GetGameContext().GetMissionController();
    if (g_pOwnState == nullptr && missions == nullptr)
    {
        // Nothing keeps mission state without a game: every caller starts from the defaults.
        g_standInState = CMissionState();
        return g_standInState;
    }
    return PickService<CMissionState>(g_pOwnState, missions != nullptr ? &missions->GetMissionState() : nullptr,
                                      g_standInState);
}

void SetMissionState(CMissionState* state)
{
    // Only the pointer is stored; the block must outlive its use until nullptr is set again.
    g_pOwnState = state;
}
