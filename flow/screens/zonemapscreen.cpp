/*
 * Drives the zone-map page. Load builds the page and its titles window hidden. Activate shows them
 * and rebuilds the map in its normal view from the zone manager's current node and zone, then sets
 * the buttons by tutorial step. Update passes the map the pending travel request, copies what the
 * map reports into the mission's story flags and input permission, and switches to play when the
 * map launches. The page's buttons and the map take turns at the input: EnterMap disables Enter
 * and Back and activates the map, and Update enables the buttons again once the map turns itself
 * inactive. m_shown is set only when Activate built the map, and Update does nothing until it is.
 */
#include "zonemapscreen.h"

#include <algorithm>
#include <string>

#include "clock.h"
#include "flowinterface.h"
#include "game.h"
#include "gamecontext.h"
#include "hud.h"
#include "ingamescreen.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "pagehost.h"
#include "screentexts.h"
#include "stationeconomy.h"
#include "textformat.h"
#include "uimanager.h"
#include "uistatictext.h"
#include "uitooltip.h"
#include "uiwindow.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
// The story's zone-map events, as the map reports them.
enum ZoneMapEvent : int32_t
{
    // Each value is the slot of mission.m_frontEndChat.m_zoneMapEvent that Update sets from the
    // matching flag of the map's update result.
    ZONE_MAP_EVENT_GROUPS = 0,
    ZONE_MAP_EVENT_TRANSFER = 1,
    ZONE_MAP_EVENT_BARGE = 2,
    ZONE_MAP_EVENT_ZONE_LINK = 3,
    ZONE_MAP_EVENT_DANGER = 4,
};

// The project lines' captions, and the explored share's format.
constexpr StringHandle kManufactureCaption = 0x6B000001;
constexpr StringHandle kUpgradeCaption = 0xB7000000;
constexpr StringHandle kExploredText = 0xFD000005;
// The node type of a transfer node.
constexpr int32_t kTransferNode = 1;

// Null without a game, so every caller checks before use.
CGameHud* Hud()
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetHud() : nullptr;
}

// The clock's real milliseconds, unlike the game time EnterMap stamps on the map; only the arrival
// blink is paced by it.
uint32_t RealTime()
{
    return GetClock().GetMilliseconds();
}

// A caption and a status text in one line of at most the screen's length.
std::u16string ProjectLine(StringHandle caption, const std::u16string& status)
{
    // The caption comes first and the status is appended, then the whole line is cut. For example,
    // a 10-character caption and a 250-character status make 260 characters, which are cut to 255,
    // losing the status's last five.
    std::u16string line = ScreenString(caption);
    line += status;
    if (line.size() > CZoneMapScreen::kStatusLength)
        line.resize(CZoneMapScreen::kStatusLength);
    return line;
}
} // namespace

// The map is hidden only while this page has it shown; the titles window is closed in either case.
CZoneMapScreen::~CZoneMapScreen()
{
    if (m_shown)
        if (CZoneMap* map = GetMap())
            map->Hide();
    CloseWindow(m_secondWindow);
}

// A manager with no zones counts as no map, so callers get null in both cases and must check.
CZoneMap* CZoneMapScreen::GetMap()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr && zones->GetZoneCount() > 0 ? &zones->GetZoneMap() : nullptr;
}

void CZoneMapScreen::Load()
{
    // Every campaign flight starts here; the titles are only shown and can be done without.
    LoadRequiredLayout(kLayout, {SCREEN_ZONE_MAP, MAP_BACK, MAP_ENTER, MAP_WAIT});
    // The page stays hidden until Activate shows it.
    m_rootWindow = FindControl(SCREEN_ZONE_MAP);
    ShowControl(SCREEN_ZONE_MAP, false);
    LoadLayout(kTitlesLayout);
    m_secondWindow = FindControl(MAP_TITLES);
    ShowControl(MAP_TITLES, false);
    // A blink time of 0 makes the first arrival pause blink at once, as long as the clock reads
    // below 2^31 ms, because Update compares the signed difference.
    m_travelRequested = false;
    m_blinkVisible = false;
    m_nextBlinkTime = 0;
}

bool CZoneMapScreen::IsBusy() const
{
    // The map's state counts only while this page shows it.
    const CZoneMap* map = m_shown ? GetMap() : nullptr;
    return m_popup != kNoHandle ||
           (map != nullptr && (map->m_state == CZoneMap::kTravelling || map->m_state == CZoneMap::kArrivalPause));
}

bool CZoneMapScreen::IsTutorialHold() const
{
    const int32_t step = GetMissionState().m_tutorialStep;
    return step == kStepWaitOnly || step == kStepMapOnly;
}

void CZoneMapScreen::Activate()
{
    // The backdrop plays behind the page; Deactivate stops it.
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBackdropScene, true, -1);
    // The titles' window lies over the map: the mouse goes through it to the nodes.
    if (auto* titles = dynamic_cast<CUIWindow*>(g_pUIManager != nullptr ? g_pUIManager->GetControl(m_secondWindow)
                                                                          : nullptr))
        titles->SetDummy(true);
    ShowControl(MAP_TITLES, true);
    ShowControl(SCREEN_ZONE_MAP, true);
    InstallEvents();
    Focus(MAP_BACK);
    // The map's node bars draw only while the display counts as shown; its radar and bars stay
    // away from the page.
    if (auto* hud = dynamic_cast<CHud*>(Hud()))
        hud->SetVisibleFlag(true);
    // Both the map and the zone manager are needed. Without them m_shown stays false and Update
    // skips every frame. The map starts from where the player stands, inactive, with no node
    // selected, and is hidden before it is rebuilt.
    CZoneMap* map = GetMap();
    CZoneManager* zones = GetRunningZoneManager();
    if (map != nullptr && zones != nullptr)
    {
        map->m_fromNode = zones->GetCurrentNode();
        map->m_fromZone = zones->GetCurrentZone();
        map->m_active = false;
        map->m_selectedNode = -1;
        map->Hide();
        map->Build(CZoneMap::kNormalView);
        m_shown = true;
    }
    const CMissionState& mission = GetMissionState();
    if (mission.m_tutorialStep == kStepWaitOnly)
    {
        // Step 25: EnterMap clears the focus and disables Enter and Back. The map is then made
        // inactive again, so only Wait is left to press.
        EnterMap();
        if (map != nullptr)
            map->m_active = false;
        EnableControl(MAP_BACK, false);
        EnableControl(MAP_ENTER, false);
        EnableControl(MAP_HELP, false);
        Focus(MAP_WAIT);
    }
    else if (mission.m_tutorialStep == kStepMapOnly)
    {
        EnterMap();
        if (map != nullptr)
            map->m_active = false;
        EnableControl(MAP_BACK, false);
        EnableControl(MAP_WAIT, false);
        EnableControl(MAP_HELP, false);
        Focus(MAP_BACK);
    }
    else
    {
        // Enables the four ids from MAP_BACK (4001) to MAP_HELP (4004).
        for (int32_t id = MAP_BACK; id <= MAP_HELP; ++id)
            EnableControl(id, true);
        Focus(MAP_BACK);
    }
    ShowControl(MAP_ARRIVAL_BLINK, false);
    // This runs after the branches above, so Help stays disabled in tutorial mode even when no
    // tutorial step holds the page.
    EnableControl(MAP_HELP, mission.m_mode != MISSION_MODE_TUTORIAL);
    if (g_pUIManager != nullptr)
        g_pUIManager->ShowMouseCursor(true);
    StartInputGuard();
}

void CZoneMapScreen::EnterMap()
{
    EnableControl(MAP_ENTER, false);
    EnableControl(MAP_BACK, false);
    if (CZoneMap* map = GetMap())
    {
        // The map gets the game time of the moment it takes the input.
        map->m_active = true;
        map->m_lastInputTime = GetGameContext().GetGameTime();
    }
    // Clearing the focus leaves no page button to catch the select key meant for the map.
    if (g_pUIManager != nullptr)
        g_pUIManager->SetFocus(kNoHandle);
    StartInputGuard();
}

void CZoneMapScreen::Deactivate()
{
    ShowControl(MAP_TITLES, false);
    if (CZoneMap* map = GetMap())
    {
        map->Hide();
        map->m_active = false;
    }
    if (CGameHud* hud = Hud())
        hud->SetVisible(false);
    ClosePopup();
    // Help turns the bars off while its popup is open; this restores them even if the page closes
    // with the popup still up.
    m_frontEnd.GetFlags().m_barsEnabled = true;
    // Update stops touching the map until the next Activate builds it again.
    m_shown = false;
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    CScreen::Deactivate();
}

void CZoneMapScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    if (event == UI_EVENT_ACTIVATE)
    {
        switch (controlId)
        {
        case MAP_BACK:
            // Same as Deactivate's hiding of the map and HUD, but the scene keeps playing and the
            // popup is left as it is.
            ShowControl(SCREEN_ZONE_MAP, false);
            ShowControl(MAP_TITLES, false);
            m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
            if (CZoneMap* map = GetMap())
                map->Hide();
            m_shown = false;
            if (CGameHud* hud = Hud())
                hud->SetVisible(false);
            break;
        case MAP_ENTER:
            // EnterMap has already disabled Enter and Back; Wait and Help are disabled here too,
            // so the map alone takes the input.
            EnterMap();
            EnableControl(MAP_BACK, false);
            Focus(MAP_BACK);
            EnableControl(MAP_ENTER, false);
            EnableControl(MAP_WAIT, false);
            EnableControl(MAP_HELP, false);
            break;
        case MAP_WAIT:
            // This only marks the request. Update passes it to the map's update on the next frame
            // and clears it there.
            m_travelRequested = true;
            StartInputGuard();
            break;
        case MAP_HELP:
            OpenPopup(kHelpLayout, HELP_CLOSE);
            m_frontEnd.GetFlags().m_barsEnabled = false;
            break;
        case HELP_CLOSE:
            ClosePopup();
            Focus(MAP_HELP);
            m_frontEnd.GetFlags().m_barsEnabled = true;
            StartInputGuard();
            break;
        default: break;
        }
        return;
    }
    // A back press while Enter or Wait has the focus gives every button back, except during a
    // tutorial hold. Back gets the focus only if it really ended up enabled.
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && (controlId == MAP_ENTER || controlId == MAP_WAIT) &&
        !IsTutorialHold())
    {
        for (int32_t id = MAP_BACK; id <= MAP_HELP; ++id)
            EnableControl(id, true);
        if (const CUIControl* back = GetControl(MAP_BACK); back != nullptr && back->IsEnabled())
            Focus(MAP_BACK);
        StartInputGuard();
    }
}

void CZoneMapScreen::ShowTooltips(const CZoneMap& map)
{
    CZoneManager* zones = GetRunningZoneManager();
    // Tooltips apply only at a transfer node, and never in tutorial mode.
    const bool transfer = zones != nullptr && zones->GetNodeType(zones->GetCurrentNode()) == kTransferNode &&
                          GetMissionState().m_mode != MISSION_MODE_TUTORIAL;
    const auto show = [](int32_t id, bool shown) {
        if (auto* tip = FindScreenControl<CUITooltip>(id))
        {
            if (shown)
                tip->Show();
            else
                tip->Hide();
        }
    };
    // The two views exclude each other, so at most one tip shows.
    show(MAP_TRANSFER_TIP, transfer && map.m_view == CZoneMap::kNormalView);
    show(MAP_HYPERSPACE_TIP, transfer && map.m_view == CZoneMap::kHyperspaceView);
}

void CZoneMapScreen::ShowProjectLines()
{
    // The status texts are refreshed before they are read into the lines.
    UpdateProjectStatusTexts();
    CZoneManager* zones = GetRunningZoneManager();
    if (zones == nullptr)
        return;
    CStationEconomy& economy = zones->GetStationEconomy();
    SetScreenTextW(MAP_UPGRADE_STATUS, ProjectLine(kUpgradeCaption, economy.GetUpgradeProject().m_status).c_str());
    SetScreenTextW(MAP_MANUFACTURE_STATUS,
                   ProjectLine(kManufactureCaption, economy.GetManufactureProject().m_status).c_str());
}

void CZoneMapScreen::ShowTitles(const CZoneMap& map)
{
    const CZoneMapTitles& titles = map.GetTitles();
    if (auto* view = FindScreenControl<CUIStaticText>(MAP_VIEW_TITLE))
    {
        // A view title of 0 hides the text and leaves its old string in place.
        view->SetVisible(titles.m_viewTitle != 0);
        if (titles.m_viewTitle != 0)
            view->SetTextId(titles.m_viewTitle);
    }
    // The normal view names the current zone in the first title; the hyperspace view each zone.
    CZoneManager* zones = GetRunningZoneManager();
    const int32_t current = zones != nullptr ? zones->GetCurrentZone() : 0;
    for (int32_t k = 0; k < CZoneMapTitles::kZones; ++k)
    {
        auto* text = FindScreenControl<CUIStaticText>(MAP_ZONE_TITLE_FIRST + k);
        if (text == nullptr)
            continue;
        text->SetVisible(titles.m_zoneTitleShown[k]);
        if (!titles.m_zoneTitleShown[k])
            continue;
        // In the normal view every shown title carries the current zone; in the hyperspace view
        // title k carries zone k. The +1 below makes it one-based, so zone 0 reads as 1.
        const int32_t zone = map.m_view == CZoneMap::kNormalView ? current : k;
        char16_t line[64] = {};
        FormatTextW(line, sizeof line / sizeof line[0], ScreenString(titles.m_zoneTitle[k]), zone + 1);
        text->SetTextW(line);
        text->SetPosition(CUIPoint{static_cast<int32_t>(titles.m_zoneTitlePos[k].x),
                                   static_cast<int32_t>(titles.m_zoneTitlePos[k].y)});
    }
    char16_t explored[128] = {};
    FormatTextW(explored, sizeof explored / sizeof explored[0], ScreenString(kExploredText), titles.m_exploredAll,
                titles.m_exploredZone);
    SetScreenTextW(MAP_EXPLORED, explored);
    // The explored share shows only when the map has a view title.
    ShowControl(MAP_EXPLORED, titles.m_viewTitle != 0);
}

void CZoneMapScreen::Update()
{
    CZoneMap* map = GetMap();
    if (map == nullptr || !m_shown)
        return;
    ShowTooltips(*map);
    ShowProjectLines();
    // The signed difference copes with the clock wrapping. For example, next 1000 and now 1250
    // give 250 ≥ 0: the mark flips and the next flip comes at 1500.
    if (map->m_state == CZoneMap::kArrivalPause && static_cast<int32_t>(RealTime() - m_nextBlinkTime) >= 0)
    {
        m_nextBlinkTime = RealTime() + kBlinkMs;
        m_blinkVisible = !m_blinkVisible;
        ShowControl(MAP_ARRIVAL_BLINK, m_blinkVisible);
    }
    CMissionState& mission = GetMissionState();
    // The map reads its keys and the mouse itself, so a chat window waiting over it holds it as
    // it holds the page's buttons; else a press meant for the window (or made as it opened)
    // could launch into play and leave the window there, where nothing ends it.
    if ((!mission.m_permissions.m_uiInput && map->m_state != CZoneMap::kArrivalPause) || !mission.m_chatWindowDone)
    {
        // A chat window or a script holds the page.
        map->HideMarkerBars();
        ShowTitles(*map);
        return;
    }
    // Read before the update, so backing out of the map (active to inactive) can be detected after
    // it.
    const bool wasActive = map->m_active;
    const CZoneMapUpdate done = map->Update(m_travelRequested);
    // The request is used for one update only.
    m_travelRequested = false;
    ShowTitles(*map);
    if (mission.m_mode == MISSION_MODE_STORY)
    {
        // Each flag is OR'd with what the map reports, so once set it stays set.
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
        ShowControl(MAP_ARRIVAL_BLINK, false);
        // The page is closed before the flow switches to play mode.
        Deactivate();
        m_frontEnd.SetMode(FLOW_MODE_PLAY);
        return;
    }
    if (wasActive && !map->m_active)
    {
        // The player backed out of the map: the page's buttons take the input again.
        EnableControl(MAP_ENTER, true);
        Focus(MAP_ENTER);
        EnableControl(MAP_BACK, true);
        // During a tutorial hold only Enter and Back come back.
        if (!IsTutorialHold())
        {
            EnableControl(MAP_WAIT, true);
            EnableControl(MAP_HELP, true);
        }
    }
}
