// A launch from the station menu with the real services, headless: a campaign without the
// tutorial goes from the hub to the zone map and into play at its first node, where the station
// warps in with the player aboard and opens its menu; the menu's launch sends the ship out
// through a port, free to fly, and no alarm about its hull sounds while it waits inside.
#include "frontend.h"
#include "hubscreen.h"
#include "ingamescreen.h"
#include "menuflow.h"
#include "playfixture.h"
#include "missionstate.h"
#include "userfiles.h"
#include "zonemapscreen.h"

namespace
{
class StationLaunchHeadlessTest : public CPlayTest
{
protected:
    static void Press(CScreen* screen, int32_t controlId)
    {
        ASSERT_NE(screen, nullptr);
        screen->SetInputGuard(0);
        CScreen::EventCallback(screen, controlId, UI_EVENT_ACTIVATE, 0);
    }
};
} // namespace

TEST_F(StationLaunchHeadlessTest, TheStationMenusLaunchSendsTheShipOutToFly)
{
    CreateUserFolders();
    ASSERT_TRUE(RecordTutorialTaken());
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_TRUE(ShowMainMenu());
    ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    CFrontEnd* frontEnd = FindFrontEnd();
    Press(frontEnd->GetScreen(ScreenIndex(SCREEN_HUB)), CHubScreen::HUB_ZONE_MAP);
    Frames(2);
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    Press(frontEnd->GetScreen(ScreenIndex(SCREEN_ZONE_MAP)), CZoneMapScreen::MAP_ENTER);
    // Enter at the node where the ship is launches into play there.
    Frames(10);
    PushKey(SDL_SCANCODE_RETURN, true);
    Frames(2);
    PushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_LT(FramesUntil([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_STATION_MENU; }, 600), 600);
    CPlayerShip* ship = Ship();
    EXPECT_EQ(ship, nullptr);

    Press(frontEnd->GetScreen(ScreenIndex(SCREEN_IN_GAME)), CInGameScreen::MENU_LAUNCH_FIRST);
    const auto flying = [] {
        CPlayerShip* flown = Ship();
        return GetGame()->GetGameFlowMode() == FLOW_MODE_PLAY && flown != nullptr && !flown->GetHeader().m_frozen &&
               flown->GetHeader().m_dockMode == 0;
    };
    EXPECT_LT(FramesUntil(flying, 300), 300);
    // Whole and out of the station: no alarm chat about the ship's hull.
    EXPECT_FALSE(GetMissionState().m_alienChat.m_shipAlarmChatDone);
    AppShutdown();
}
