// The station menu over play and the dead screen that ends a game: the fleet's rows (launch
// captions, hulls in percent, an empty slot held back), repairs a tenth at a time for gems, the
// launch of a wrecked ship with a hull of 1, the jump offered in the story and held back in the
// tutorial, quick action and survival, the boss node's jump waiting for the drive pod, and the dead
// screen's closing scene and its way back to the main menu.
#include <gtest/gtest.h>

#include "deadscreen.h"
#include "flowfixture.h"
#include "game.h"
#include "ingamescreen.h"
#include "objectmanager.h"
#include "uibutton.h"
#include "uimanager.h"
#include "uistatictext.h"

namespace
{
class StationMenuTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        m_gameScreens = true;
        InitGame();
        FlowFrame();
        FrontEnd().NewGame();
        ASSERT_EQ(m_pGame->GetGameState(), kGameStateLevel);
    }
    CInGameScreen* Menu()
    {
        return dynamic_cast<CInGameScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_IN_GAME)));
    }
    // The control's event, past the screen's guard.
    void Send(CScreen* screen, int32_t controlId, int32_t event = UI_EVENT_ACTIVATE, int32_t param = 0)
    {
        screen->SetInputGuard(0);
        m_clock.Advance(1);
        CScreen::EventCallback(screen, controlId, event, param);
    }
    bool IsEnabled(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return m_ui->FindHandle(controlId, handle) && m_ui->GetControl(handle)->IsEnabled();
    }
    std::string Text(int32_t controlId)
    {
        const auto* text = Find<CUIStaticText>(controlId);
        return text != nullptr ? Narrow(text->GetDrawnText().GetBuffer()) : "(none)";
    }
    std::string Caption(int32_t controlId)
    {
        const auto* button = Find<CUIButton>(controlId);
        return button != nullptr ? Narrow(button->GetDrawnCaption().GetBuffer()) : "(none)";
    }
    static std::string Narrow(const char16_t* text)
    {
        std::string narrow;
        for (; text != nullptr && *text != 0; ++text)
            narrow += static_cast<char>(*text);
        return narrow;
    }
    CTestEconomy& Economy() { return m_pWorld->m_economy; }
};
} // namespace

TEST_F(StationMenuTest, TheFleetsRowsShowTheDesignsTheirHullsAndHoldBackEmptySlots)
{
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(1);
    ASSERT_GT(hull, 0);
    Economy().m_slots[1].m_hullHealth = hull / 2;
    Economy().SetStationHealth(1, 1000);
    Menu()->Activate();
    EXPECT_EQ(Caption(CInGameScreen::MENU_LAUNCH_FIRST), "Standard ship");
    EXPECT_EQ(Text(CInGameScreen::MENU_HULL_FIRST), "50%");
    EXPECT_TRUE(IsEnabled(CInGameScreen::MENU_LAUNCH_FIRST));
    EXPECT_TRUE(IsEnabled(CInGameScreen::MENU_REPAIR_FIRST));
    // The new game's library has no design in slot 3: held back, with its placeholder.
    ASSERT_EQ(CCampaignWorld::GetDesign(3), nullptr);
    EXPECT_FALSE(IsEnabled(CInGameScreen::MENU_LAUNCH_FIRST + 2));
    EXPECT_FALSE(IsEnabled(CInGameScreen::MENU_REPAIR_FIRST + 2));
    EXPECT_EQ(Text(CInGameScreen::MENU_HULL_FIRST + 2), "...");
    EXPECT_EQ(Caption(CInGameScreen::MENU_LAUNCH_FIRST + 2), "Falcon");
    // A sliver of hull still shows as 1%, not 0%.
    EXPECT_EQ(Text(CInGameScreen::MENU_STATION_HEALTH), "1%");
    // The current ship's row has the focus.
    EXPECT_EQ(m_ui->GetFocusedControlId(), CInGameScreen::MENU_LAUNCH_FIRST);
}

TEST_F(StationMenuTest, ARepairMendsATenthAtMostAndAGemBuysTenPoints)
{
    struct CCase
    {
        int32_t m_maximum;
        int32_t m_value;
        int32_t m_normalGems;
        int32_t m_repaired;
        int32_t m_gemsLeft;
    };
    const CCase cases[] = {
        {1000, 500, 50, 600, 40}, // a tenth of the maximum for gems worth 10
        {1000, 500, 3, 530, 0},   // three gems repair 30 points
        {1000, 995, 50, 1000, 49}, // five points missing still cost one gem
        {1000, 1000, 50, 1000, 50}, // nothing missing, nothing paid
        {1000, 500, 0, 500, 0},   // nothing paid, nothing repaired
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_value);
        Economy().m_gems[0] = c.m_normalGems;
        EXPECT_EQ(CInGameScreen::Repair(c.m_maximum, c.m_value), c.m_repaired);
        EXPECT_EQ(Economy().m_gems[0], c.m_gemsLeft);
    }

    // The station's button repairs the economy's station health and its text follows.
    Economy().SetStationHealth(500, 1000);
    Economy().m_gems[0] = 50;
    Menu()->Activate();
    Send(Menu(), CInGameScreen::MENU_REPAIR_STATION);
    EXPECT_EQ(Economy().m_stationHealth, 600);
    EXPECT_EQ(Text(CInGameScreen::MENU_STATION_HEALTH), "60%");
    // A ship's repair button mends its slot.
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(1);
    Economy().m_slots[1].m_hullHealth = hull / 2;
    Send(Menu(), CInGameScreen::MENU_REPAIR_FIRST);
    EXPECT_GT(Economy().m_slots[1].m_hullHealth, hull / 2);
}

TEST_F(StationMenuTest, AWreckedShipLaunchesWithAHullOfOne)
{
    FrontEnd().SetMode(FLOW_MODE_PLAY);
    FlowFrame();
    ASSERT_EQ(FrontEnd().GetMode(), FLOW_MODE_PLAY);
    FrontEnd().SetMode(FLOW_MODE_STATION_MENU);
    ASSERT_EQ(FrontEnd().GetMode(), FLOW_MODE_STATION_MENU);
    // Docking patched the hull up; here the slot's ship came home a wreck all the same.
    Economy().m_slots[1].m_hullHealth = 0;
    Send(Menu(), CInGameScreen::MENU_LAUNCH_FIRST, UI_EVENT_INPUT, UI_ACTION_BACK);
    EXPECT_EQ(Economy().m_slots[1].m_hullHealth, 1);
    EXPECT_EQ(FrontEnd().GetMode(), FLOW_MODE_PLAY);
    // The back action launches through the other port.
    EXPECT_TRUE(FrontEnd().GetFlags().m_secondPort);
}

TEST_F(StationMenuTest, TheMenuIgnoresPressesWhileAConversationPlaysOrTheTutorialHoldsIt)
{
    Economy().SetStationHealth(500, 1000);
    Economy().m_gems[0] = 50;
    Menu()->Activate();
    m_conversation = true;
    Send(Menu(), CInGameScreen::MENU_REPAIR_STATION);
    EXPECT_EQ(Economy().m_stationHealth, 500);
    m_conversation = false;
    Mission().m_tutorialStep = CInGameScreen::kTutorialMenuHeldStep;
    Send(Menu(), CInGameScreen::MENU_REPAIR_STATION);
    EXPECT_EQ(Economy().m_stationHealth, 500);
    Mission().m_tutorialStep = kNoTutorialStep;
    Send(Menu(), CInGameScreen::MENU_REPAIR_STATION);
    EXPECT_EQ(Economy().m_stationHealth, 600);
}

TEST_F(StationMenuTest, TheStorysStationJumpsFromAnyNodeAndFromTheBossNodeOnceTheDrivePodIsHome)
{
    PlaceHomeStation();
    CPlayState& play = m_pGame->GetPlayState();
    // Where the jump is offered: always in the story (the map is the only way on to another
    // node), in the tutorial only in the steps that teach it, never in quick action or survival.
    struct CCase
    {
        int32_t m_mode;
        int32_t m_step;
        bool m_quick;
        bool m_survival;
        bool m_offered;
    };
    const CCase cases[] = {
        {MISSION_MODE_STORY, kNoTutorialStep, false, false, true},
        {MISSION_MODE_TUTORIAL, 3, false, false, false},
        {MISSION_MODE_TUTORIAL, 7, false, false, true},
        {MISSION_MODE_TUTORIAL, CInGameScreen::kTutorialHeldStep, false, false, false},
        {MISSION_MODE_STORY, kNoTutorialStep, true, false, false},
        {MISSION_MODE_STORY, kNoTutorialStep, false, true, false},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_step);
        Mission().m_mode = c.m_mode;
        Mission().m_tutorialStep = c.m_step;
        play.m_quickAction = c.m_quick;
        play.m_survival = c.m_survival;
        Menu()->Activate();
        EXPECT_EQ(IsEnabled(CInGameScreen::MENU_JUMP), c.m_offered);
    }
    play.m_quickAction = false;
    play.m_survival = false;
    Mission().m_mode = MISSION_MODE_STORY;
    Mission().m_tutorialStep = kNoTutorialStep;

    // At the cleared boss node without the drive pod the station stays and a chat says why.
    m_pWorld->m_nodes.m_boss = 1;
    m_pWorld->m_nodes.m_current = 1;
    m_pWorld->m_progress[0].m_cleared = true;
    CObjectManager& objects = *m_pGame->GetObjectManager();
    ASSERT_EQ(objects.GetWarpCount(), 0);
    Menu()->Activate();
    Send(Menu(), CInGameScreen::MENU_JUMP);
    EXPECT_EQ(Mission().m_chatId, CInGameScreen::kMissingDriveChat);
    EXPECT_EQ(objects.GetWarpCount(), 0);
    // Delivered, and the drive section's chat has spent the mission's own flag: the delivery
    // still counts for the jump, which takes the station out with the player.
    Mission().m_chatId = kNoChat;
    play.m_bossArmed = true;
    Mission().m_bossChat.m_drivePodDelivered = false;
    Send(Menu(), CInGameScreen::MENU_JUMP);
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    EXPECT_EQ(objects.GetWarpCount(), 1);
}

TEST_F(StationMenuTest, TheDeadScreenPlaysTheEndingsSceneAndLeavesForTheMainMenuOnce)
{
    auto* dead = dynamic_cast<CDeadScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_DEAD)));
    ASSERT_NE(dead, nullptr);
    CPlayState& play = m_pGame->GetPlayState();
    struct CCase
    {
        bool m_quick;
        bool m_survival;
        bool m_shipLost;
        int32_t m_scene;
    };
    for (const CCase& c : {CCase{false, false, false, CDeadScreen::SCENE_STATION_LOST},
                           CCase{false, false, true, CDeadScreen::SCENE_SHIP_LOST},
                           CCase{true, false, true, CDeadScreen::SCENE_SHIP_LOST},
                           CCase{false, true, true, CDeadScreen::SCENE_SURVIVAL_OVER}})
    {
        play.m_quickAction = c.m_quick;
        play.m_survival = c.m_survival;
        dead->SetShipLost(c.m_shipLost);
        EXPECT_EQ(dead->GetClosingScene(), c.m_scene);
    }
    play.m_quickAction = false;
    play.m_survival = false;

    // Continue ends the game and shows the main menu; the Escape that follows (the screen's
    // deactivation, then the main menu asked for again) neither ends it twice nor shows the
    // menu twice.
    dead->SetShipLost(false);
    FrontEnd().SetScreen(ScreenIndex(SCREEN_DEAD));
    EXPECT_EQ(Missions().GetSceneIndex(), CDeadScreen::SCENE_STATION_LOST);
    Send(dead, CDeadScreen::DEAD_CONTINUE);
    EXPECT_FALSE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
}
