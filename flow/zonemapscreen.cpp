#include "zonemapscreen.h"

#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "uimanager.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
// The story's zone-map events, as the map reports them.
enum ZoneMapEvent : int32_t
{
    ZONE_MAP_EVENT_GROUPS = 0,
    ZONE_MAP_EVENT_TRANSFER = 1,
    ZONE_MAP_EVENT_BARGE = 2,
    ZONE_MAP_EVENT_ZONE_LINK = 3,
    ZONE_MAP_EVENT_DANGER = 4,
};
} // namespace

CZoneMapScreen::~CZoneMapScreen()
{
    if (m_shown)
        if (CZoneMap* map = GetMap())
            map->Hide();
}

CZoneMap* CZoneMapScreen::GetMap()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr && zones->GetZoneCount() > 0 ? &zones->GetZoneMap() : nullptr;
}

void CZoneMapScreen::Activate()
{
    StartInputGuard();
    CZoneMap* map = GetMap();
    CZoneManager* zones = GetRunningZoneManager();
    if (map == nullptr || zones == nullptr)
        return;
    map->m_fromNode = zones->GetCurrentNode();
    map->m_fromZone = zones->GetCurrentZone();
    map->m_lastInputTime = GetGameContext().GetGameTime();
    map->m_active = true;
    map->m_selectedNode = -1;
    map->Hide();
    map->Build(CZoneMap::kNormalView);
    m_shown = true;
    if (g_pUIManager != nullptr)
        g_pUIManager->ShowMouseCursor(true);
    // The map reads the action keys; an edit box of an earlier page may have left them off.
    if (CGame* game = GetGame())
        game->GetControls()->EnableKeys();
}

void CZoneMapScreen::Deactivate()
{
    if (CZoneMap* map = GetMap())
    {
        map->Hide();
        map->m_active = false;
    }
    m_shown = false;
    CScreen::Deactivate();
}

void CZoneMapScreen::Update()
{
    CZoneMap* map = GetMap();
    if (map == nullptr || !m_shown)
        return;
    const CZoneMapUpdate done = map->Update(false);
    CMissionState& mission = GetMissionState();
    if (mission.m_mode == MISSION_MODE_STORY)
    {
        bool* events = mission.m_frontEndChat.m_zoneMapEvent;
        events[ZONE_MAP_EVENT_GROUPS] = events[ZONE_MAP_EVENT_GROUPS] || done.m_groupShown;
        events[ZONE_MAP_EVENT_TRANSFER] = events[ZONE_MAP_EVENT_TRANSFER] || done.m_atTransfer;
        events[ZONE_MAP_EVENT_BARGE] = events[ZONE_MAP_EVENT_BARGE] || done.m_bargeShown;
        events[ZONE_MAP_EVENT_ZONE_LINK] = events[ZONE_MAP_EVENT_ZONE_LINK] || done.m_zoneLinkShown;
        events[ZONE_MAP_EVENT_DANGER] = events[ZONE_MAP_EVENT_DANGER] || done.m_atDanger;
    }
    // The player is held while the map pulls the ship in; the launch gives the input back.
    if (done.m_pauseStarted)
        mission.m_permissions.m_uiInput = false;
    if (done.m_launched)
    {
        mission.m_permissions.m_uiInput = true;
        Deactivate();
        m_frontEnd.SetMode(FLOW_MODE_PLAY);
        return;
    }
    // Nothing else on the page takes the input yet: the map keeps it.
    if (done.m_back)
        map->m_active = true;
}
