// Survival: an endless fight in five stages of three minutes, each in the resources of the zone
// of its number, with a shop in flight where the points the ship brings in (the play state's
// survivalCredits, the run's one score of collected points) buy a better ship, ammunition and
// repairs. A lost ship comes back one design lower while the run's level is above its stage;
// the timed variant ends after ten minutes. It runs once per frame after the scene is drawn, and
// draws its clocks, prices and the shop's marker there.
#pragma once

#include <cstdint>
#include <string>

class CFrontEnd;
class CGameObject;
class CPlayerShip;
struct CPlayState;

class CSurvivalMode
{
public:
    static constexpr uint32_t kStageLength = 180000;
    static constexpr uint32_t kStageBanner = 3000;
    static constexpr uint32_t kTimedLength = 600000;
    static constexpr int32_t kLastStage = 4;
    static constexpr int32_t kTopShipLevel = 7;
    // Selection changes of the shop repeat no faster than this (game ms); the marker blinks.
    static constexpr uint32_t kShopRepeat = 250;
    static constexpr uint32_t kShopBlink = 100;
    enum ShopItem : int32_t
    {
        SHOP_UPGRADE = 0,
        SHOP_REARM = 1,
        SHOP_REPAIR = 2,
    };

    explicit CSurvivalMode(CFrontEnd& frontEnd) : m_frontEnd(frontEnd) {}

    // The frame's survival work, in play: the timed end, the stage director, the relaunch, the
    // texts and the shop.
    void Update();

    // The upgrade's price at a ship level: 0 from the top level on (nothing to buy).
    static int32_t GetUpgradePrice(int32_t level);
    // The repair's price for a hull of that health; the same number is shown, checked and paid.
    static int32_t GetRepairPrice(int32_t hullHealth);
    // What a repair gives back: two tenths of the hull.
    static int32_t GetRepairAmount(int32_t hullHealth);
    // The first part of the loadout short of ammunition and the rounds it misses; null and 0
    // when none is short.
    static int32_t FindShortAmmo(const CPlayerShip& ship, int32_t* podIndex);

    // The lost ship comes back one level lower: only while the level is above the stage and
    // above 1. True when a ship was launched.
    static bool CanRelaunch(const CPlayState& play);
    bool Relaunch();

    // Buys the shop's selected item; true when it was bought.
    bool Buy(int32_t item);

private:
    // The run is over by the clock: its length fixed, the dead screen asked for at the start of
    // the next frame (the frame is being drawn); true then.
    bool CheckTimedEnd();
    void DirectStages();
    void DrawTexts(CPlayerShip* ship);
    void UpdateShop();
    void DrawShopMarker();
    // The survival ship of a level placed where the last one flew, whole.
    CGameObject* LaunchShip(int32_t level);

    CFrontEnd& m_frontEnd;
};

// A run's clock as the modes show it: the clock's label, hours, minutes and seconds.
std::u16string FormatRunClock(uint32_t milliseconds);
