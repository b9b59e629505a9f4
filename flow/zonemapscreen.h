#pragma once
// The zone-map screen as the front end has it now: the campaign's zone map in the normal view,
// taking the arrows, the mouse and the select and back keys, with travel between nodes and the
// pull of a strong alien presence; launching into a node starts play there. The screen's own
// page (the titles, the explored share, the buttons to the hub and the station) comes with the
// rest of the front end's screens.
#include <cstdint>

#include "screen.h"

class CZoneMap;

class CZoneMapScreen final : public CScreen
{
public:
    explicit CZoneMapScreen(CFrontEnd& frontEnd) : CScreen(frontEnd) {}
    ~CZoneMapScreen() override;

    // Lays the map out from the node the player is at and hands it the input.
    void Activate() override;
    // Hides the map.
    void Deactivate() override;
    // One frame of the map; what it did goes to the mission's flags and to play.
    void Update() override;
    // The page has no controls of its own yet.
    void OnEvent(int32_t, int32_t, int32_t) override {}

private:
    // The running world's map; null without a zone manager.
    static CZoneMap* GetMap();

    bool m_shown = false;
};
