// The station menu: what the player sees docked at the home station during play. It lists the
// fleet's four ships to launch in (each with its hull), repairs a ship or the station for gems a
// tenth at a time, shows how the station's two projects stand, and starts the station's jump out
// of the zone with the player on board.
#pragma once

#include <cstdint>

#include "screen.h"

class CInGameScreen final : public CScreen
{
public:
    // Controls of "data/frontend/ingame.txt".
    enum : int32_t
    {
        MENU_JUMP = 1002,
        MENU_LAUNCH_FIRST = 1003,  // 1003-1006: launch in fleet slot 1-4
        MENU_REPAIR_FIRST = 1007,  // 1007-1010: repair fleet slot 1-4
        MENU_HULL_FIRST = 1011,    // 1011-1014: hull of fleet slot 1-4
        MENU_REPAIR_STATION = 1015,
        MENU_STATION_HEALTH = 1016,
        MENU_UPGRADE_STATUS = 1017,
        MENU_MANUFACTURE_STATUS = 1018,
    };
    static constexpr int32_t kFleetSlots = 4;
    static constexpr const char* kLayout = "data/frontend/ingame.txt";
    // The story chat that tells the player a drive section is still missing.
    static constexpr int32_t kMissingDriveChat = 64;
    // The tutorial's steps that arm the jump, and the one that holds it and the whole menu back.
    static constexpr int32_t kTutorialJumpSteps[3] = {7, 8, 10};
    static constexpr int32_t kTutorialHeldStep = 9;
    static constexpr int32_t kTutorialMenuHeldStep = 8;

    explicit CInGameScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Update() override {}
    void Deactivate() override;

    // One press of a repair for a maximum and a current value: at most a tenth of the maximum,
    // a gem for each 10 points, paid from the station's stock. The new value; the same when
    // nothing is missing or nothing could be paid.
    static int32_t Repair(int32_t maximum, int32_t value);
    // The station can jump out of the node with the player on board.
    static bool IsStationReadyToJump();

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void ShowFleetSlot(int32_t slot);
    void ShowStationHealth();
    void Jump();
    void Launch(int32_t slot, bool otherPort);
    void RepairShip(int32_t slot);
    void RepairStation();
    // The heads-up display's gem bars (and with the station, its hull bar) after a repair.
    static void UpdateRepairBars(bool station);
};

// The status lines of the station's two projects, written into the projects for the screens that
// show them (the station menu, the zone map).
void UpdateProjectStatusTexts();
