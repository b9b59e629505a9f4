// The tutorial's lessons: a scripted player takes the whole tutorial from its first lesson to the
// story (conversations turned by the select key, chat windows dismissed, the world answering as
// the player flies, docks, mines and builds), the flying lesson's shortest and longest times, and
// the hull lesson's gems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "campaignworld.h"
#include "conversationmanager.h"
#include "flowfixture.h"
#include "game.h"
#include "missionrecord.h"
#include "onelinechat.h"
#include "records.h"
#include "savedgame.h"
#include "scriptedmissionplay.h"

namespace
{
class MissionTutorialTest : public CFlowTest
{
protected:
    void TearDown() override
    {
        CFlowTest::TearDown();
        m_chats.reset();
        if (m_hadHome)
            setenv("XDG_DATA_HOME", m_previousHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    void SetUp() override
    {
        // The records the tutorial's end saves go into the test's own folder.
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_hadHome = previous != nullptr;
        if (m_hadHome)
            m_previousHome = previous;
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
        // The user folders, as start-up makes them.
        std::filesystem::create_directories(m_folder.Path() + "/orbitfall/data");
        CFlowTest::SetUp();
        InitGame();
        FlowFrame();
        m_chats = std::make_unique<CConversationManager>();
        auto play = std::make_unique<CScriptedMissionPlay>();
        m_play = play.get();
        Missions().SetPlay(std::move(play));
    }
    // A new campaign with the tutorial, as the main menu starts it.
    void StartTutorial()
    {
        FrontEnd().NewGame();
        PlaceHomeStation();
        Mission().m_mode = MISSION_MODE_TUTORIAL;
        Mission().m_tutorialStep = 0;
    }
    // The tutorial's conversations, each in its slot, from the built data.
    void LoadConversations()
    {
        for (int32_t chat = 0; chat < CMissionController::kTutorialChats; ++chat)
        {
            ASSERT_TRUE(LoadTestChat(*m_chats, chat)) << chat;
        }
    }
    bool AnyChatPlaying()
    {
        for (int32_t slot = 0; slot < CMissionController::kTutorialChats; ++slot)
            if (m_chats->IsPlaying(slot))
                return true;
        return false;
    }
    // One frame of the scripted player: a conversation on screen is read with the select key, a
    // chat window is dismissed, and otherwise the player does what the step asks.
    void PlayerFrame()
    {
        if (AnyChatPlaying())
        {
            m_pGame->GetControls()->MarkDown(0);
            m_chats->UpdateAll();
        }
        else if (!Mission().m_chatWindowDone)
        {
            m_ui->RaiseEvent(&Missions(), CMissionController::kChatAlertId, UI_EVENT_ACTIVATE, 0);
        }
        else
        {
            DoWhatTheStepAsks();
        }
        FlowFrame();
        if (m_steps.empty() || m_steps.back() != Mission().m_tutorialStep)
            m_steps.push_back(Mission().m_tutorialStep);
    }
    void DoWhatTheStepAsks()
    {
        CMissionState& mission = Mission();
        const int32_t sub = mission.m_script.m_subState;
        CFrontEnd& frontEnd = FrontEnd();
        switch (mission.m_tutorialStep)
        {
        case 1:
            // Every flying lesson at once, then the station warps in.
            for (int32_t action = 4; action <= 7; ++action)
                m_pGame->GetControls()->MarkDown(action);
            m_pGame->GetPlayState().m_boostUsed = true;
            m_play->m_stationWarping = false;
            break;
        case 2:
            // The ship flies into a port: the station closes it in.
            if (sub == 0 || sub == 2)
            {
                m_play->m_portsOpen = false;
                m_play->m_docked = true;
            }
            break;
        case 3:
            if (sub == 0)
                m_play->m_cargoValue = 10;
            else if (sub == 2 || sub == 4)
            {
                m_play->m_portsOpen = false;
                m_play->m_docked = true;
            }
            break;
        case 4:
            m_play->m_cargoValue = 10;
            m_play->m_docked = true;
            // The station's departure takes the game to the front end.
            if (m_play->Did("warp station out") && frontEnd.GetMode() == FLOW_MODE_PLAY)
                frontEnd.SetMode(FLOW_MODE_FRONT_END);
            break;
        case 20:
            if (frontEnd.GetMode() == FLOW_MODE_PLAY)
                frontEnd.SetMode(FLOW_MODE_FRONT_END);
            break;
        case 21:
            m_play->m_manufacturePending = true;
            break;
        case 5:
            m_play->m_stationPresent = true;
            m_play->m_stationWarping = false;
            break;
        case 7:
            // The aliens are shot down; then the player docks and the station menu opens.
            m_play->m_aliens = 0;
            if (sub == 5 && frontEnd.GetMode() == FLOW_MODE_PLAY)
                frontEnd.SetMode(FLOW_MODE_STATION_MENU);
            break;
        case 22:
            // From the station menu to the station's screens, where a turret is built.
            if (frontEnd.GetMode() == FLOW_MODE_STATION_MENU)
                frontEnd.SetMode(FLOW_MODE_FRONT_END);
            else if (sub == 3)
                m_play->m_turretBuilt = true;
            break;
        case 23:
            // A jump on the zone map, and the ship docks in the new node.
            if (sub == 1 && frontEnd.GetMode() == FLOW_MODE_FRONT_END)
                frontEnd.SetMode(FLOW_MODE_PLAY);
            else if (sub == 1 && frontEnd.GetMode() == FLOW_MODE_PLAY)
                frontEnd.SetMode(FLOW_MODE_STATION_MENU);
            break;
        case 9:
            m_play->m_bigAsteroids = 0;
            break;
        case 10:
            if (sub == 2 && frontEnd.GetMode() == FLOW_MODE_STATION_MENU)
                frontEnd.SetMode(FLOW_MODE_FRONT_END);
            break;
        case 24:
            m_play->m_manufacturePending = true;
            break;
        case 25:
            m_play->m_hullStored = true;
            break;
        case 26:
            if (sub == 1)
                frontEnd.SetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT));
            break;
        case 27:
            m_play->m_usedStoreSlots = 1;
            m_play->m_designReady = true;
            break;
        default: break;
        }
    }

    std::unique_ptr<CConversationManager> m_chats;
    CScriptedMissionPlay* m_play = nullptr;
    std::vector<int32_t> m_steps;
    std::string m_previousHome;
    bool m_hadHome = false;
};
} // namespace

TEST_F(MissionTutorialTest, AScriptedPlayerTakesTheWholeTutorialIntoTheStory)
{
    ASSERT_NO_FATAL_FAILURE(LoadConversations());
    ASSERT_TRUE(FrontEnd().GetCampaignWorld().IsTutorialPending());
    StartTutorial();
    m_steps.push_back(0);
    for (int32_t frame = 0; frame < 5000 && Mission().m_mode == MISSION_MODE_TUTORIAL; ++frame)
        PlayerFrame();

    // Every lesson in its order, and then the story.
    EXPECT_EQ(m_steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 20, 21, 5, 7, 8, 22, 23, 9, 10, 24, 25, 26, 27, -1}));
    EXPECT_EQ(Mission().m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(Mission().m_tutorialStep, kNoTutorialStep);
    // Everything the lessons held back is free again.
    const CMissionPermissions defaults;
    EXPECT_EQ(std::memcmp(&Mission().m_permissions, &defaults, sizeof defaults), 0);
    EXPECT_FALSE(Missions().IsObjectiveShown());
    // The game's clock starts afresh for the story (the frame after the end has gone by since).
    EXPECT_LE(m_pGame->GetGameTime() - m_pGame->GetPlayState().m_gameStartTime, 40u);
    EXPECT_GT(m_pGame->GetPlayState().m_gameStartTime, 0u);

    // The main menu's start without the tutorial is offered from now on: the records say so, on
    // disk too.
    EXPECT_FALSE(FrontEnd().GetCampaignWorld().IsTutorialPending());
    CRecords records;
    records.Load();
    EXPECT_FALSE(records.IsTutorialPending());

    // A game saved now goes on with the story.
    const std::string path = m_folder.Path() + "/save0zone.bin";
    ASSERT_TRUE(CSavedGameFile::Write(path.c_str(), 0x1234u, {&Missions()}));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), kMissionRecordSize);
    const std::vector<uint8_t> record(bytes.end() - kMissionRecordSize, bytes.end());
    EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.begin() + 8),
              (std::vector<uint8_t>{3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    // What the lessons did in play, in order.
    const std::vector<std::string> log = m_play->Take();
    const std::vector<std::string> expected = {"bring in station", "open ports",      "call station",
                                               "launch",           "open ports",      "call station",
                                               "hand over gems",   "launch",          "warp station out",
                                               "ship at station",  "send attack group", "launch to fight",
                                               "zone time 180000", "store 1 0",       "store 2 0"};
    std::vector<std::string> seen;
    for (const std::string& line : log)
        if (line.rfind("camera", 0) != 0 && std::find(expected.begin(), expected.end(), line) != expected.end())
            seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(MissionTutorialTest, FlyingTakesTenSecondsAtLeastAndTwentyAtMost)
{
    struct CCase
    {
        const char* m_what;
        bool m_flyEverything;
        int32_t m_fromMs;
        int32_t m_toMs;
    };
    for (const CCase& c : {CCase{"every lesson at once", true, 10000, 10000 + 40},
                           CCase{"no lesson at all", false, 20000, 20000 + 40}})
    {
        SCOPED_TRACE(c.m_what);
        Mission() = CMissionState();
        Mission().m_mode = MISSION_MODE_TUTORIAL;
        Mission().m_tutorialStep = 1;
        m_play->Take();
        const uint32_t start = m_pGame->GetGameTime();
        int32_t frames = 0;
        while (!m_play->Did("bring in station") && frames++ < 1000)
        {
            if (c.m_flyEverything)
            {
                for (int32_t action = 4; action <= 7; ++action)
                    m_pGame->GetControls()->MarkDown(action);
                m_pGame->GetPlayState().m_boostUsed = true;
            }
            FlowFrame();
        }
        ASSERT_TRUE(m_play->Did("bring in station"));
        const auto took = static_cast<int32_t>(m_pGame->GetGameTime() - start);
        EXPECT_GE(took, c.m_fromMs);
        EXPECT_LE(took, c.m_toMs + 40);
        // The ship waits while the station comes; its health bar will show.
        EXPECT_FALSE(Mission().m_permissions.m_thrust);
        EXPECT_TRUE(Mission().m_permissions.m_stationHudAllowed);
        m_pGame->GetPlayState().m_boostUsed = false;
        m_play->m_stationPresent = false;
    }
}

TEST_F(MissionTutorialTest, TheHullLessonEndsAtOnceWithoutRocksAndGivesTheHullsGems)
{
    StartTutorial();
    float cost[3] = {};
    ASSERT_TRUE(CCampaignWorld::GetHullCost(2, cost));
    Mission().m_tutorialStep = 9;
    Mission().m_script.m_subState = 1;
    m_play->m_bigAsteroids = 0;
    FlowFrame();
    EXPECT_EQ(Mission().m_tutorialStep, 10);
    for (int32_t kind = 0; kind < 3; ++kind)
        EXPECT_EQ(m_pWorld->m_economy.m_gems[kind], static_cast<int32_t>(cost[kind] + 1.0f)) << kind;

    // With rocks left, three gems of any kind in the stock are enough too.
    Mission().m_tutorialStep = 9;
    Mission().m_script.m_subState = 1;
    m_play->m_bigAsteroids = 4;
    m_pWorld->m_economy.m_gems[0] = 0;
    m_pWorld->m_economy.m_gems[1] = 2;
    m_pWorld->m_economy.m_gems[2] = 0;
    FlowFrame();
    EXPECT_EQ(Mission().m_tutorialStep, 9);
    m_pWorld->m_economy.m_gems[2] = 3;
    FlowFrame();
    EXPECT_EQ(Mission().m_tutorialStep, 10);
}
