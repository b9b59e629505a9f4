/*
 * Runs survival play once a frame, with all its state kept in CPlayState. Each frame it checks for
 * the end of the run and advances stages once their time is up and the field is clear. When the
 * ship is lost, it relaunches one level lower. It draws the HUD texts and runs the station shop.
 * The shop is armed by pressing the call-station key, moved with thrust and reverse while the key
 * is held, and buys on release. Prices come from the static helpers, so the costs shown and the
 * costs charged use the same arithmetic.
 */
#include "survivalmode.h"

#include <algorithm>
#include <string>

#include "campaignworld.h"
#include "component.h"
#include "componentdef.h"
#include "fontinterface.h"
#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "hulldef.h"
#include "objectmanager.h"
#include "overlaytext.h"
#include "playership.h"
#include "playrules.h"
#include "renderer.h"
#include "screentexts.h"
#include "shipconfig.h"
#include "shiploadout.h"
#include "textformat.h"
#include "vector3.h"
#include "zonemanager.h"

namespace
{
// The upgrade's price by the ship level in use (level 0 does not occur in a run).
constexpr int32_t kUpgradePrices[] = {15, 25, 100, 200, 300, 350, 375};
// A rearm costs this much a missing round.
constexpr int32_t kRoundPrice = 2;

// String-table handles of the HUD labels, each resolved through ScreenString every frame it is
// drawn.
constexpr StringHandle kClockText = 0xDB000000;
constexpr StringHandle kStageText = 0xA7000003;
constexpr StringHandle kScoreText = 0x13000002;
constexpr StringHandle kCreditsText = 0x7F000005;
constexpr StringHandle kRepairText = 0xD5000003;
constexpr StringHandle kRearmText = 0x17000004;
constexpr StringHandle kUpgradeText = 0x3D000002;

constexpr int32_t kFont = 0;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Where the texts go (640 x 480): the banner, the run clock, the labels and their values.
constexpr int32_t kBannerX = 300;
constexpr int32_t kBannerY = 230;
constexpr int32_t kClockX = 250;
constexpr int32_t kClockY = 440;
constexpr int32_t kLabelX = 5;
constexpr int32_t kValueX = 100;
// The score shares the bottom line with the run clock, at a different x.
constexpr int32_t kScoreY = 440;
constexpr int32_t kCreditsY = 420;
constexpr int32_t kRepairY = 400;
constexpr int32_t kRearmY = 380;
constexpr int32_t kUpgradeY = 360;
// The shop's marker frames the line in use: upgrade, rearm, repair from the top.
constexpr float kMarkerX = 45.0f;
constexpr float kMarkerTopY = 372.0f;
constexpr float kMarkerStep = 20.0f;
constexpr float kMarkerHalfWidth = 40.0f;
constexpr float kMarkerHalfHeight = 10.0f;

// Null without a game, or when the player ship id names no object or an object that is not a
// player ship. Update treats that as a lost ship.
CPlayerShip* FlyingShip()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CPlayerShip*>(FindGameObject(*game->GetPlayerShipId())) : nullptr;
}

int32_t HullHealth(const CPlayerShip& ship)
{
    const CHullDef* hull = ship.GetHullDef();
    // The hull's full health is both the repair ceiling and the base for the repair price; 0
    // without a hull definition.
    return hull != nullptr ? static_cast<int32_t>(hull->m_health) : 0;
}

void DrawLine(CTextFont& font, int32_t x, int32_t y, const char16_t* text)
{
    DrawOverlayText(font, x, y, text, kWhite);
}

void DrawNumber(CTextFont& font, int32_t x, int32_t y, int32_t value)
{
    DrawOverlayText(font, x, y, std::to_string(value).c_str(), kWhite);
}

bool ActionActive(CGameControls& controls, int32_t action)
{
    const CActionState* state = controls.GetAction(action);
    // A press this frame counts as well as a held key, so the shop reacts on the first frame.
    return state != nullptr && (state->IsDown() || state->IsHeld());
}
} // namespace

std::u16string FormatRunClock(uint32_t milliseconds)
{
    // For example, 3725000 ms gives 1, 2 and 5, shown as "01:02:05" after the label. Hours do not
    // wrap.
    const int32_t hours = static_cast<int32_t>(milliseconds / 3600000);
    const int32_t minutes = static_cast<int32_t>(milliseconds % 3600000 / 60000);
    const int32_t seconds = static_cast<int32_t>(milliseconds % 60000 / 1000);
    char16_t line[64] = {};
    FormatTextW(line, sizeof line / sizeof line[0], u"%s %02i:%02i:%02i", ScreenString(kClockText), hours, minutes,
                seconds);
    return line;
}

int32_t CSurvivalMode::GetUpgradePrice(int32_t level)
{
    const int32_t count = static_cast<int32_t>(sizeof kUpgradePrices / sizeof kUpgradePrices[0]);
    // There are seven prices; any level outside 0 to 6 gives 0.
    return level >= 0 && level < count ? kUpgradePrices[level] : 0;
}

// A tenth of the hull, halved: computed once in whole points so that the price shown is the
// price checked and paid.
int32_t CSurvivalMode::GetRepairPrice(int32_t hullHealth)
{
    // A hull of 250 gives 12, and a negative hull counts as 0.
    return std::max(hullHealth, 0) / 20;
}

int32_t CSurvivalMode::GetRepairAmount(int32_t hullHealth)
{
    // The tenth is rounded down before doubling: both 250 and 255 give 50.
    return 2 * (std::max(hullHealth, 0) / 10);
}

int32_t CSurvivalMode::FindShortAmmo(const CPlayerShip& ship, int32_t* podIndex)
{
    const CShipLoadout* loadout = ship.GetLoadout();
    for (int32_t i = 0; loadout != nullptr && i < CShipConfig::kMaxPods; ++i)
    {
        const CComponent* pod = loadout->GetPod(i);
        const CComponentDef* definition = pod != nullptr ? pod->GetDefinition() : nullptr;
        // The first pod in slot order with less ammo than its capacity is chosen; pods without
        // ammo are skipped. With every pod full, or no loadout, the result is 0 and podIndex is
        // left as it was.
        if (definition == nullptr || definition->m_ammo <= 0 || pod->GetAmmo() >= definition->m_ammo)
            continue;
        if (podIndex != nullptr)
            *podIndex = i;
        // A negative count is treated as 0: capacity 20 with 5 left gives 15 rounds, which cost
        // 30.
        return definition->m_ammo - std::max(pod->GetAmmo(), 0);
    }
    return 0;
}

bool CSurvivalMode::CanRelaunch(const CPlayState& play)
{
    // The level must exceed both the stage index and 1: level 3 at stage 1 can relaunch, level 2
    // at stage 2 cannot.
    return play.m_survivalShipLevel > play.m_survivalStage && play.m_survivalShipLevel > 1;
}

CGameObject* CSurvivalMode::LaunchShip(int32_t level)
{
    CGame& game = *GetGame();
    const CPlayState& play = game.GetPlayState();
    CGameObject* object = CPlayRules::CreatePlayerShip(level);
    if (CZoneManager* zones = GetRunningZoneManager())
        zones->GetStationEconomy().SetCurrentShipSlot(level);
    auto* ship = dynamic_cast<CPlayerShip*>(object);
    if (ship == nullptr)
        return object;
    CPhysicsBody& body = ship->GetBody();
    body.m_position = play.m_savedShipPosition;
    body.m_previousPosition = play.m_savedShipPosition;
    body.m_heading = play.m_savedShipHeading;
    CVector2 unit = play.m_savedShipHeading;
    // A zero heading cannot be normalised, so the angle stays as created.
    if (unit.LengthSquared() > 0.0f)
    {
        unit.Normalise();
        body.m_angle = unit.GetAngle();
    }
    body.m_velocity = play.m_savedShipVelocity;
    ship->SetActive(true);
    game.GetCamera()->Follow(ship->GetId(), true);
    // A launched ship always starts at full hull health.
    body.m_health = HullHealth(*ship);
    return ship;
}

bool CSurvivalMode::Relaunch()
{
    CPlayState& play = GetGame()->GetPlayState();
    if (!CanRelaunch(play))
        return false;
    // The level drops before the launch, so each loss costs one level: level 4 relaunches as 3.
    --play.m_survivalShipLevel;
    return LaunchShip(play.m_survivalShipLevel) != nullptr;
}

void CSurvivalMode::Update()
{
    CGame* game = GetGame();
    if (game == nullptr || !game->GetPlayState().m_survival)
        return;
    // Once the clock has ended the run nothing more of it runs: no stage, relaunch or sale.
    if (m_frontEnd.GetPlayRules().IsRunEndRequested())
        return;
    // The stage, ship, texts and shop all wait until the timed end has been checked for this
    // frame.
    if (CheckTimedEnd())
        return;
    DirectStages();
    CPlayerShip* ship = FlyingShip();
    if (ship == nullptr)
    {
        // When relaunch is refused, nothing else runs this frame: no texts and no shop.
        if (!Relaunch())
            return;
        ship = FlyingShip();
        if (ship == nullptr)
            return;
    }
    DrawTexts(ship);
    UpdateShop();
    if (game->GetPlayState().m_shopArmed)
        DrawShopMarker();
}

bool CSurvivalMode::CheckTimedEnd()
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    // Unsigned subtraction keeps the elapsed time right across a wrap of the game clock.
    const uint32_t elapsed = game.GetGameTime() - play.m_survivalStartTime;
    // Without a flying ship the clock does not end the run here. The elapsed time is stored for
    // the results before the end is requested.
    if (!play.m_timedSurvival || FlyingShip() == nullptr || elapsed <= kTimedLength)
        return false;
    play.m_survivalElapsed = elapsed;
    m_frontEnd.GetPlayRules().RequestRunEnd();
    return true;
}

void CSurvivalMode::DirectStages()
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    CObjectManager* objects = game.GetObjectManager();
    if (objects == nullptr)
        return;
    const uint32_t now = game.GetGameTime();
    if (now - play.m_stageStartTime <= kStageLength)
        return;
    if (play.m_survivalStage >= kLastStage)
    {
        // The last stage never ends: once its time is over the worms come and stay.
        if (CZoneManager* zones = GetRunningZoneManager())
            zones->SetWormsEnabled(true);
        return;
    }
    // A stage ends only when nothing warps and no enemy is left; the stragglers are removed.
    if (objects->GetWarpCount() != 0)
        return;
    // Enemies left over are destroyed each frame, with m_stageEnding set, until none remain. A
    // later frame then advances the stage.
    if (objects->CountEnemies() + objects->CountEnemiesInQueue() > 0)
    {
        play.m_stageEnding = true;
        objects->DestroyEnemiesOnScreen(kNoObjectId);
        return;
    }
    // The next stage starts clean: barge flags cleared, spawning reset, and its timer restarted
    // from now.
    ++play.m_survivalStage;
    play.m_stageEnding = false;
    play.m_bargeDown = false;
    play.m_bargePresent = false;
    play.m_stageStartTime = now;
    if (CZoneManager* zones = GetRunningZoneManager())
        zones->ResetSpawnState();
}

void CSurvivalMode::DrawTexts(CPlayerShip* ship)
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    const uint32_t now = game.GetGameTime();
    const int32_t hull = HullHealth(*ship);
    // The repair cost is 0 at full health. Both costs are recomputed every frame for display; Buy
    // works them out again itself.
    play.m_repairCost = ship->GetBody().m_health >= hull ? 0 : GetRepairPrice(hull);
    play.m_rearmCost = kRoundPrice * FindShortAmmo(*ship, nullptr);

    CTextFont* font = GetFontInterface().GetFont(kFont);
    if (font == nullptr)
        return;
    // The banner shows for the first kStageBanner ms of a stage, numbered from 1.
    if (now - play.m_stageStartTime < kStageBanner)
    {
        char16_t banner[64] = {};
        FormatTextW(banner, sizeof banner / sizeof banner[0], u"%s %i", ScreenString(kStageText),
                    play.m_survivalStage + 1);
        DrawLine(*font, kBannerX, kBannerY, banner);
    }
    // The run clock counts from the start of the game, not of the stage.
    DrawLine(*font, kClockX, kClockY, FormatRunClock(now - play.m_gameStartTime).c_str());
    DrawLine(*font, kLabelX, kScoreY, ScreenString(kScoreText));
    DrawNumber(*font, kValueX, kScoreY, m_frontEnd.GetCampaignWorld().GetScore());
    DrawLine(*font, kLabelX, kCreditsY, ScreenString(kCreditsText));
    DrawNumber(*font, kValueX, kCreditsY, play.m_survivalCredits);
    DrawLine(*font, kLabelX, kRepairY, ScreenString(kRepairText));
    DrawNumber(*font, kValueX, kRepairY, play.m_repairCost);
    DrawLine(*font, kLabelX, kRearmY, ScreenString(kRearmText));
    DrawNumber(*font, kValueX, kRearmY, play.m_rearmCost);
    DrawLine(*font, kLabelX, kUpgradeY, ScreenString(kUpgradeText));
    DrawNumber(*font, kValueX, kUpgradeY, GetUpgradePrice(play.m_survivalShipLevel));
}

void CSurvivalMode::UpdateShop()
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    CGameControls& controls = *game.GetControls();
    const uint32_t now = game.GetGameTime();
    const bool shopKey = ActionActive(controls, GAME_ACTION_CALL_STATION);
    if (!play.m_shopArmed)
    {
        // The first frame the key is active only arms the shop; nothing is bought until the key is
        // released.
        play.m_shopArmed = shopKey;
        return;
    }
    if (!shopKey)
    {
        // The key's release buys what is selected.
        Buy(play.m_shopSelection);
        play.m_shopArmed = false;
        return;
    }
    // A held direction moves the selection once per kShopRepeat ms, not once per frame.
    if (static_cast<int32_t>(now - play.m_shopRepeatTime) <= 0)
        return;
    int32_t step = 0;
    if (ActionActive(controls, GAME_ACTION_THRUST))
        step = -1;
    else if (ActionActive(controls, GAME_ACTION_REVERSE))
        step = 1;
    if (step == 0)
        return;
    // Adding 3 keeps the sum positive before the modulo: selection 0 stepping -1 gives (0 - 1 + 3)
    // % 3 = 2.
    play.m_shopSelection = (play.m_shopSelection + step + 3) % 3;
    play.m_shopRepeatTime = now + kShopRepeat;
}

void CSurvivalMode::DrawShopMarker()
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    const uint32_t now = game.GetGameTime();
    bool show = true;
    // Until the blink time comes, its parity decides the marker: odd shows it, even hides it. The
    // frame that renews the time always shows it.
    if (static_cast<int32_t>(now - play.m_shopBlinkTime) < 0)
    {
        show = (play.m_shopBlinkTime & 1u) != 0;
    }
    else
    {
        // Each new blink time has the other parity: odd times show the marker until they come.
        uint32_t next = now + kShopBlink;
        if ((next & 1u) == (play.m_shopBlinkTime & 1u))
            ++next;
        play.m_shopBlinkTime = next;
    }
    if (!show || g_pRenderer == nullptr)
        return;
    // Each selection lowers the marker by one step: selection 1 centres it at y 392.
    const CVector2 centre(kMarkerX, kMarkerTopY + kMarkerStep * static_cast<float>(play.m_shopSelection));
    g_pRenderer->DrawRotatedRect(centre, 0.0f, kMarkerHalfWidth, kMarkerHalfHeight, CVector3(1.0f, 1.0f, 1.0f));
}

bool CSurvivalMode::Buy(int32_t item)
{
    CGame& game = *GetGame();
    CPlayState& play = game.GetPlayState();
    CPlayerShip* ship = FlyingShip();
    if (ship == nullptr)
        return false;
    const int32_t hull = HullHealth(*ship);
    if (item == SHOP_UPGRADE)
    {
        const int32_t price = GetUpgradePrice(play.m_survivalShipLevel);
        // An upgrade is refused at the top level or when credits fall short. The price spent is
        // also added to the score.
        if (play.m_survivalShipLevel >= kTopShipLevel || price > play.m_survivalCredits)
            return false;
        m_frontEnd.GetCampaignWorld().AddScore(price);
        play.m_survivalCredits -= price;
        // The new ship takes the old one's place: the old one moves once more and goes.
        ship->SetFrozen(true);
        // One last update and move, with the ship frozen, give the final position that the new
        // ship is placed at.
        ship->Update();
        ship->Move();
        play.m_savedShipPosition = ship->GetPosition();
        CObjectManager& objects = *game.GetObjectManager();
        objects.QueueDelete(ship->GetId());
        // The deletion is processed at once, so the old ship is gone before the new one launches.
        objects.ProcessDeletions();
        ++play.m_survivalShipLevel;
        return LaunchShip(play.m_survivalShipLevel) != nullptr;
    }
    if (item == SHOP_REARM)
    {
        int32_t podIndex = -1;
        const int32_t cost = kRoundPrice * FindShortAmmo(*ship, &podIndex);
        // Refused when no rounds are missing or the credits fall short.
        if (cost == 0 || cost > play.m_survivalCredits)
            return false;
        play.m_survivalCredits -= cost;
        play.m_rearmCost = 0;
        // Only the first short pod is filled to capacity; any other short pod is priced again on
        // the next frame.
        if (CComponent* pod = ship->GetLoadout()->GetPod(podIndex))
            pod->SetAmmo(pod->GetDefinition()->m_ammo);
        return true;
    }
    if (item == SHOP_REPAIR)
    {
        const int32_t price = GetRepairPrice(hull);
        int32_t& health = ship->GetBody().m_health;
        // Refused at full health or when the credits fall short.
        if (health >= hull || price > play.m_survivalCredits)
            return false;
        play.m_survivalCredits -= price;
        play.m_repairCost = 0;
        // Health is capped at the hull: a hull of 250 at health 220 heals by 50 to 250, for 12
        // credits.
        health = std::min(health + GetRepairAmount(hull), hull);
        return true;
    }
    return false;
}
