/*
 * Runs the hub menu, where each of six buttons maps through GetTarget to a screen id, and
 * activating one hides the hub and switches the front end to that screen. Load requires the root
 * and all six buttons in the layout. Activate enables only buttons whose target page the front end
 * has built, starts the looping bridge scene and hides the two quote portraits through Refresh.
 * Deactivate stops the scene.
 */
#include "hubscreen.h"

#include "missioncontroller.h"
#include "pagehost.h"
#include "quotesprites.h"
#include "spriteinstance.h"
#include "uicontrol.h"

void CHubScreen::Load()
{
    // A campaign reaches flight only through the hub and the zone map.
    LoadRequiredLayout(kLayout,
                       {SCREEN_HUB, HUB_ZONE_MAP, HUB_STATION, HUB_FLEET, HUB_RESEARCH, HUB_MAIN_MENU, HUB_STORES});
    m_rootWindow = FindControl(SCREEN_HUB);
    ShowControl(SCREEN_HUB, false);
}

void CHubScreen::Activate()
{
    ShowControl(SCREEN_HUB, true);
    InstallEvents();
    // The loop below covers ids 5001 to 5006, so the main-menu button is checked too.
    Focus(HUB_ZONE_MAP);
    // A page the front end did not build is not offered.
    for (int32_t id = HUB_ZONE_MAP; id <= HUB_STORES; ++id)
        EnableControl(id, m_frontEnd.GetScreen(ScreenIndex(GetTarget(id))) != nullptr);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBridgeScene, true, -1);
    StartInputGuard();
    Refresh();
}

void CHubScreen::Refresh()
{
    GetQuoteSpriteLeft().Hide();
    GetQuoteSpriteRight().Hide();
}

void CHubScreen::Deactivate()
{
    CScreen::Deactivate();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

int32_t CHubScreen::GetTarget(int32_t controlId)
{
    switch (controlId)
    {
    case HUB_ZONE_MAP: return SCREEN_ZONE_MAP;
    case HUB_STATION: return SCREEN_STATION;
    case HUB_FLEET: return SCREEN_SHIP_SELECT;
    case HUB_RESEARCH: return SCREEN_RESEARCH;
    case HUB_STORES: return SCREEN_STORES;
    case HUB_MAIN_MENU: return SCREEN_MAIN_MENU;
    // A 0 result lets OnEvent ignore non-hub controls for both activation and Back.
    default: return 0;
    }
}

void CHubScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    const int32_t target = GetTarget(controlId);
    if (event == UI_EVENT_ACTIVATE && target != 0)
    {
        ShowControl(SCREEN_HUB, false);
        // Only the exit to the main menu stops the bridge scene here.
        if (controlId == HUB_MAIN_MENU)
            if (CMissionController* missions = FindMissionController())
                missions->StopScene();
        Refresh();
        m_frontEnd.SetScreen(ScreenIndex(target));
        return;
    }
    // Back from any of the other buttons goes to the main menu's.
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && target != 0 && controlId != HUB_MAIN_MENU)
        if (const CUIControl* menu = GetControl(HUB_MAIN_MENU); menu != nullptr && menu->IsEnabled())
            Focus(HUB_MAIN_MENU);
}
