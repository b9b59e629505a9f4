#pragma once
// The hub: the station's bridge, the menu from which the player goes to the zone map, the
// station, the fleet, research, the stores or back to the main menu, over the looping bridge
// scene.
#include <cstdint>

#include "screen.h"

class CHubScreen final : public CScreen
{
public:
    // Controls of "data/frontend/hub.txt".
    enum : int32_t
    {
        HUB_ZONE_MAP = 5001,
        HUB_STATION = 5002,
        HUB_FLEET = 5003,
        HUB_RESEARCH = 5004,
        HUB_MAIN_MENU = 5005,
        HUB_STORES = 5006,
    };
    static constexpr const char* kLayout = "data/frontend/hub.txt";
    static constexpr int32_t kBridgeScene = 10;

    explicit CHubScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}
    // The front end's two portraits go (the tutorial's step on the hub calls it too).
    void Refresh() override;

    // The screen a hub button leads to; 0 for another control.
    static int32_t GetTarget(int32_t controlId);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;
};
