#pragma once
// The zone-map screen: the campaign's zone map over the grid backdrop, with the page's buttons
// (back to the hub, enter the map, let time pass where the ship stands, help), the two project
// lines, the view's and the zones' titles and the explored share. Entering the map hands it the
// arrows and the select and back keys; backing out of it gives them to the buttons again. The
// map moves between its normal and hyperspace views itself (back at a transfer node, select in
// the hyperspace view); launching into a node starts play there.
#include <cstddef>
#include <cstdint>

#include "screen.h"

class CZoneMap;

class CZoneMapScreen final : public CScreen
{
public:
    // Controls of "data/frontend/zonemap.txt" and "data/frontend/zonemap2.txt".
    enum : int32_t
    {
        MAP_BACK = 4001,
        MAP_ENTER = 4002,
        MAP_WAIT = 4003,
        MAP_HELP = 4004,
        MAP_ARRIVAL_BLINK = 4050,
        MAP_MANUFACTURE_STATUS = 4100,
        MAP_UPGRADE_STATUS = 4101,
        MAP_TITLES = 4200,
        MAP_ZONE_TITLE_FIRST = 4201, // 4201-4205: one per zone
        MAP_VIEW_TITLE = 4210,
        MAP_EXPLORED = 4211,
        MAP_TRANSFER_TIP = 100004,
        MAP_HYPERSPACE_TIP = 100005,
        HELP_CLOSE = 101,
    };
    static constexpr const char* kLayout = "data/frontend/zonemap.txt";
    static constexpr const char* kTitlesLayout = "data/frontend/zonemap2.txt";
    static constexpr const char* kHelpLayout = "data/frontend/zonepopup.txt";
    // The grid backdrop.
    static constexpr int32_t kBackdropScene = 18;
    // Tutorial steps that hold the page's buttons: 25 lets only time pass, 23 hands the input to
    // the map itself.
    static constexpr int32_t kStepWaitOnly = 25;
    static constexpr int32_t kStepMapOnly = 23;
    // Real milliseconds between blinks of the arrival mark.
    static constexpr uint32_t kBlinkMs = 250;
    // A project line holds at most this many characters.
    static constexpr size_t kStatusLength = 255;

    explicit CZoneMapScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}
    ~CZoneMapScreen() override;

    void Load() override;
    // The page and the map in its normal view, from the node the player is at; the buttons as
    // the tutorial allows.
    void Activate() override;
    void Deactivate() override;
    // One frame: the tooltips, the project lines, the titles, then the map's own update; what
    // it did goes to the mission's flags and to play.
    void Update() override;
    // The help is open, or the map is moving the ship or pulling it into a node.
    bool IsBusy() const override;

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    // The running world's map; null without a zone manager.
    static CZoneMap* GetMap();
    // The map takes the input; the page's buttons give way.
    void EnterMap();
    bool IsTutorialHold() const;
    void ShowTitles(const CZoneMap& map);
    void ShowProjectLines();
    void ShowTooltips(const CZoneMap& map);

    UIHandle m_secondWindow = kNoHandle;
    bool m_travelRequested = false;
    bool m_blinkVisible = false;
    uint32_t m_nextBlinkTime = 0;
    bool m_shown = false;
};
