/*
 * Drives the docked station menu. Activate fills the four fleet slots with captions and hull
 * shares, the station's health, the jump button's state and both project status lines. OnEvent
 * drops all input while a conversation plays or during the tutorial's held menu step, and
 * otherwise dispatches to Jump, Launch, RepairShip or RepairStation. Jump and Launch hide the
 * menu, switch the front end to play mode and fade the station chatter. The repairs go through
 * Repair, which pays gems from the game economy, then refresh the heads-up bars and this screen's
 * figures. The lookup helpers return null when the game or its world is absent, and each caller
 * checks for that.
 */
#include "ingamescreen.h"

#include <algorithm>

#include "campaignworld.h"
#include "componentlibrary.h"
#include "conversationmanager.h"
#include "flowinterface.h"
#include "game.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "pagehost.h"
#include "research.h"
#include "runningservices.h"
#include "screentexts.h"
#include "sfxemitter.h"
#include "shipconfig.h"
#include "stationeconomy.h"
#include "zonemanager.h"

namespace
{
// Launch captions of the empty fleet slots 1 to 4, and the main ship's own.
constexpr StringHandle kMainShipCaption = 0xDC000000;
// Indexed by slot minus one, like every fleet control offset.
constexpr StringHandle kEmptySlotCaptions[CInGameScreen::kFleetSlots] = {0xAA000005, 0x4A000002, 0xAC000004,
                                                                         0xAA000005};
// The projects' status lines.
constexpr StringHandle kProjectNotStarted = 0x25000003;
constexpr StringHandle kProjectOnHold = 0x83000001;
constexpr StringHandle kProjectRunning = 0x8C000003;
constexpr StringHandle kProjectStalled = 0xD6000004;

// A press repairs at most this share of the maximum, and a gem buys this many points.
constexpr float kRepairShare = 0.1f;
// With a tenth share and 10 points a gem, a ship of maximum 500 regains at most 50 points a press,
// for 5 gems.
constexpr int32_t kPointsPerGem = 10;

// The economy and the fleet as the world shows them; the projects and the choice of ship are
// the station economy's own.
CGameEconomy* Economy()
{
    CGame* game = GetGame();
    CGameWorld* world = game != nullptr ? game->GetZoneManager() : nullptr;
    return world != nullptr ? &world->GetEconomy() : nullptr;
}

CGameFleet* Fleet()
{
    CGame* game = GetGame();
    CGameWorld* world = game != nullptr ? game->GetZoneManager() : nullptr;
    return world != nullptr ? &world->GetFleet() : nullptr;
}

CStationEconomy* StationEconomy()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr ? &zones->GetStationEconomy() : nullptr;
}

CGameObject* Station()
{
    CGame* game = GetGame();
    return game != nullptr ? FindGameObject(*game->GetStationId()) : nullptr;
}

bool ConversationPlaying()
{
    CShellConversations* conversations = GetConversations();
    // OnEvent uses this to swallow input while a chat runs.
    return conversations != nullptr && conversations->IsAnyPlaying();
}
} // namespace

void UpdateProjectStatusTexts()
{
    CStationEconomy* economy = StationEconomy();
    if (economy == nullptr)
        return;
    // Precedence: a zero start is not started even if held, a held project is on hold whatever its
    // rate, and otherwise it runs only with a positive rate and gems for what remains, else it is
    // stalled.
    const auto status = [economy](uint32_t start, bool hold, int32_t rate, const CVector3& remaining) {
        if (start == 0)
            return kProjectNotStarted;
        if (hold)
            return kProjectOnHold;
        return rate > 0 && economy->HasGemsFor(remaining) ? kProjectRunning : kProjectStalled;
    };
    CUpgradeProject& upgrade = economy->GetUpgradeProject();
    // The resolved string is stored on the project itself, and Activate reads it back from there.
    upgrade.m_status = ScreenString(status(upgrade.m_start, upgrade.m_hold, upgrade.m_rate, upgrade.m_remaining));
    CManufactureProject& manufacture = economy->GetManufactureProject();
    manufacture.m_status = ScreenString(
        status(manufacture.m_start, manufacture.m_hold, manufacture.m_rate, manufacture.m_remaining));
}

void CInGameScreen::Load()
{
    // Docked, nothing else leads back to flight: Escape does nothing at the station.
    LoadRequiredLayout(kLayout, {SCREEN_IN_GAME, MENU_JUMP, MENU_LAUNCH_FIRST, MENU_LAUNCH_FIRST + 1,
                                 MENU_LAUNCH_FIRST + 2, MENU_LAUNCH_FIRST + 3, MENU_REPAIR_FIRST, MENU_REPAIR_FIRST + 1,
                                 MENU_REPAIR_FIRST + 2, MENU_REPAIR_FIRST + 3, MENU_REPAIR_STATION});
    m_rootWindow = FindControl(SCREEN_IN_GAME);
    ShowControl(SCREEN_IN_GAME, false);
    m_inputGuardTime = 0;
}

void CInGameScreen::ShowFleetSlot(int32_t slot)
{
    // Slots run 1 to 4 while control offsets run 0 to 3. A slot with no design disables both its
    // launch and repair buttons and shows placeholders.
    const CShipConfig* design = CCampaignWorld::GetDesign(slot);
    const int32_t index = slot - 1;
    EnableControl(MENU_LAUNCH_FIRST + index, design != nullptr);
    EnableControl(MENU_REPAIR_FIRST + index, design != nullptr);
    if (design == nullptr)
    {
        SetScreenTextId(MENU_LAUNCH_FIRST + index, kEmptySlotCaptions[index]);
        SetScreenText(MENU_HULL_FIRST + index, "...");
        return;
    }
    // Slot 1 is the main ship and gets the fixed caption, while other slots show their design's
    // ident.
    if (slot == 1)
        SetScreenTextId(MENU_LAUNCH_FIRST + index, kMainShipCaption);
    else
        SetScreenText(MENU_LAUNCH_FIRST + index, design->m_ident.c_str());
    const CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    // Current hull of the slot over its design's full hull, both as floats.
    SetScreenText(MENU_HULL_FIRST + index,
                  FormatPercent(static_cast<float>(campaign.GetShipSlotHull(slot)),
                                static_cast<float>(CCampaignWorld::GetDesignHullHealth(slot)))
                      .c_str());
}

void CInGameScreen::ShowStationHealth()
{
    int32_t health = 0;
    int32_t maximum = 0;
    CGameFleet* fleet = Fleet();
    // GetStationHealth fills both values and reports whether they are known. Without that the
    // placeholder is shown.
    if (fleet != nullptr && fleet->GetStationHealth(health, maximum))
        SetScreenText(MENU_STATION_HEALTH,
                      FormatPercent(static_cast<float>(health), static_cast<float>(maximum)).c_str());
    else
        SetScreenText(MENU_STATION_HEALTH, "...");
}

void CInGameScreen::Activate()
{
    m_frontEnd.GetStationChatter().Play(false, nullptr);
    ShowControl(SCREEN_IN_GAME, true);
    InstallEvents();
    for (int32_t slot = 1; slot <= kFleetSlots; ++slot)
        ShowFleetSlot(slot);
    CGameFleet* fleet = Fleet();
    // Without a fleet the main ship's slot is assumed. std::max keeps a slot below 1 on the first
    // launch button, so 0 focuses 1003.
    const int32_t current = fleet != nullptr ? fleet->GetCurrentShipSlot() : CPageHost::kMainShipSlot;
    Focus(MENU_LAUNCH_FIRST + std::max(current, 1) - 1);
    ShowStationHealth();
    if (Station() != nullptr)
    {
        const CMissionState& mission = GetMissionState();
        const int32_t step = mission.m_tutorialStep;
        // Tutorial steps 7, 8 and 10 allow the jump even where the story rule refuses it, while
        // step 9 keeps it disabled in every case.
        const bool tutorialJump = std::find(std::begin(kTutorialJumpSteps), std::end(kTutorialJumpSteps), step) !=
                                  std::end(kTutorialJumpSteps);
        EnableControl(MENU_JUMP, (IsStationReadyToJump() || tutorialJump) && step != kTutorialHeldStep);
    }
    else
    {
        // No station object means nothing to warp, so the jump stays off.
        EnableControl(MENU_JUMP, false);
    }
    UpdateProjectStatusTexts();
    if (CStationEconomy* station = StationEconomy())
    {
        SetScreenTextW(MENU_UPGRADE_STATUS, station->GetUpgradeProject().m_status.c_str());
        SetScreenTextW(MENU_MANUFACTURE_STATUS, station->GetManufactureProject().m_status.c_str());
    }
    StartInputGuard();
}

void CInGameScreen::Deactivate()
{
    m_frontEnd.GetStationChatter().FadeOut();
    CScreen::Deactivate();
}

void CInGameScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    // Every event, Back included, is dropped while a chat plays or at tutorial step 8.
    if (ConversationPlaying() || GetMissionState().m_tutorialStep == kTutorialMenuHeldStep)
        return;
    const bool activate = event == UI_EVENT_ACTIVATE;
    // Back on a launch button also launches, with the front end's second-port flag set, while
    // activation clears it. The slot is the id minus 1002, so 1005 is slot 3.
    if (controlId == MENU_JUMP && activate)
        Jump();
    else if (controlId >= MENU_LAUNCH_FIRST && controlId < MENU_LAUNCH_FIRST + kFleetSlots &&
             (activate || (event == UI_EVENT_INPUT && param == UI_ACTION_BACK)))
        Launch(controlId - MENU_LAUNCH_FIRST + 1, !activate);
    else if (controlId >= MENU_REPAIR_FIRST && controlId < MENU_REPAIR_FIRST + kFleetSlots && activate)
        RepairShip(controlId - MENU_REPAIR_FIRST + 1);
    else if (controlId == MENU_REPAIR_STATION && activate)
        RepairStation();
}

void CInGameScreen::Jump()
{
    CGame* game = GetGame();
    CGameObject* station = Station();
    if (game == nullptr || station == nullptr)
        return;
    CMissionState& mission = GetMissionState();
    CGameWorld* world = game->GetZoneManager();
    // Progress of the zone the world is in, or null without a world.
    const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(world->GetCurrentZone()) : nullptr;
    // The play state's record of the delivery, which lasts while the player stays at the node; the
    // mission's flag of the same name is spent by the drive section's chat.
    if (world != nullptr && IsAtBossNode(world->GetNodes()) && progress != nullptr && progress->m_cleared &&
        !game->GetPlayState().m_bossArmed)
    {
        // The zone's drive section is still out there: a story chat says so and the station stays.
        if (mission.m_chatId == kNoChat)
        {
            // The chat is set only when none is pending, so repeated presses do not replace one
            // already queued, and its script starts from sub-state 0.
            mission.m_chatId = kMissingDriveChat;
            mission.m_script.m_subState = 0;
        }
        // The menu stays shown and the station stays where it is.
        return;
    }
    // Order: hide the menu, set the station's docked state to 1, switch to play, queue the
    // station's warp in the object manager, then fade the chatter.
    ShowControl(SCREEN_IN_GAME, false);
    station->SetDocked(1);
    m_frontEnd.SetMode(FLOW_MODE_PLAY);
    if (CObjectManager* objects = game->GetObjectManager())
        objects->AddWarp(station->GetId());
    m_frontEnd.GetStationChatter().FadeOut();
}

bool CInGameScreen::IsStationReadyToJump()
{
    // The story's station jumps whenever the player is docked: the zone map is the way on to
    // the next node. The tutorial arms the jump only in the steps that teach it, and quick
    // action and survival have no map to jump to.
    CGame* game = GetGame();
    // A missing game or any mode other than story refuses the jump.
    if (game == nullptr || GetMissionState().m_mode != MISSION_MODE_STORY)
        return false;
    const CPlayState& play = game->GetPlayState();
    return !play.m_quickAction && !play.m_survival;
}

void CInGameScreen::Launch(int32_t slot, bool otherPort)
{
    bool armed = false;
    bool mobile = false;
    CheckShipConfig(slot, armed, mobile);
    // CheckShipConfig reports whether the design can move. An empty slot or an immobile design is
    // not launched, and the menu stays up.
    if (CCampaignWorld::GetDesign(slot) == nullptr || !mobile)
        return;
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    // A ship that came home wrecked still flies out.
    if (campaign.GetShipSlotHull(slot) <= 0)
        campaign.SetShipSlotHull(slot, 1);
    ShowControl(SCREEN_IN_GAME, false);
    m_frontEnd.GetFlags().m_secondPort = otherPort;
    if (CStationEconomy* economy = StationEconomy())
        economy->SetCurrentShipSlot(slot);
    m_frontEnd.SetMode(FLOW_MODE_PLAY);
    m_frontEnd.GetStationChatter().FadeOut();
}

int32_t CInGameScreen::Repair(int32_t maximum, int32_t value)
{
    // Maximum 300 and value 200 give 100 missing, capped at 30 (a tenth), costing 3 gems. If
    // PayGems returns 2, only 20 points come back, giving 220.
    int32_t missing = maximum - value;
    if (missing <= 0)
        return value;
    const float share = static_cast<float>(maximum) * kRepairShare;
    if (static_cast<float>(missing) > share)
        missing = static_cast<int32_t>(share);
    // At least one gem is charged, so 4 missing points cost a gem and all 4 are restored.
    const int32_t gems = std::max(missing / kPointsPerGem, 1);
    CGameEconomy* economy = Economy();
    const int32_t paid = economy != nullptr ? economy->PayGems(gems) : 0;
    // No economy, or nothing paid, leaves the value unchanged.
    if (paid <= 0)
        return value;
    // A partial payment restores only the points it paid for, and the result never exceeds the
    // maximum.
    missing = std::min(missing, paid * kPointsPerGem);
    return std::min(value + missing, maximum);
}

void CInGameScreen::UpdateRepairBars(bool station)
{
    CGame* game = GetGame();
    CGameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    CGameEconomy* economy = Economy();
    CGameFleet* fleet = Fleet();
    if (hud == nullptr || economy == nullptr || fleet == nullptr)
        return;
    // The three gem kinds' bars are consecutive HudBar values from HUD_BAR_STATION_NORMAL_GEMS,
    // each on a scale of 100.
    for (int32_t kind = 0; kind < 3; ++kind)
        hud->SetBarValue(static_cast<HudBar>(HUD_BAR_STATION_NORMAL_GEMS + kind), 100.0f,
                         static_cast<float>(economy->GetGemStock(kind)));
    int32_t health = 0;
    int32_t maximum = 0;
    // A ship repair passes false, so only the gem bars change.
    if (station && fleet->GetStationHealth(health, maximum))
        hud->SetBarValue(HUD_BAR_STATION, static_cast<float>(maximum), static_cast<float>(health));
    hud->Update();
}

void CInGameScreen::RepairShip(int32_t slot)
{
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    // A ship's current hull is kept per slot in the campaign world, while its maximum comes from
    // the slot's design.
    const int32_t repaired = Repair(CCampaignWorld::GetDesignHullHealth(slot), campaign.GetShipSlotHull(slot));
    campaign.SetShipSlotHull(slot, repaired);
    UpdateRepairBars(false);
    ShowFleetSlot(slot);
}

void CInGameScreen::RepairStation()
{
    CGameFleet* fleet = Fleet();
    int32_t health = 0;
    int32_t maximum = 0;
    if (fleet == nullptr || !fleet->GetStationHealth(health, maximum))
        return;
    health = Repair(maximum, health);
    // The repaired health goes both to the fleet's record and to the station object's body, so the
    // two agree.
    fleet->SetStationHealth(health, maximum);
    if (CGameObject* station = Station())
        station->GetBody().m_health = health;
    UpdateRepairBars(true);
    ShowStationHealth();
}
