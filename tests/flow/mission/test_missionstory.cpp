// The story chats: which of two triggers plays first and the three seconds between chats, a shown
// object that is not there, the worm chat once per zone, the drive section's gems, the ambush,
// the front-end chat windows, the finale through to the hall of fame, and where the finale's
// station arrives (also when the queen sits where the station is).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "conversationmanager.h"
#include "flowfixture.h"
#include "game.h"
#include "missiongameplay.h"
#include "objectfactory.h"
#include "onelinechat.h"
#include "scriptedmissionplay.h"

namespace
{
class MissionStoryTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        InitGame();
        FlowFrame();
        m_chats = std::make_unique<CConversationManager>();
        for (int32_t chat = CMissionController::kFirstStoryChat; chat <= CMissionController::kLastStoryChat; ++chat)
        {
            ASSERT_TRUE(LoadTestChat(*m_chats, chat - CMissionController::kStoryChatSlotShift)) << chat;
        }
        auto play = std::make_unique<CScriptedMissionPlay>();
        m_play = play.get();
        Missions().SetPlay(std::move(play));
        FrontEnd().NewGame();
        PlaceHomeStation();
        Mission().m_mode = MISSION_MODE_STORY;
        // In flight beside the station, in zone 0's first node.
        FrontEnd().SetMode(FLOW_MODE_PLAY);
        FlowFrame();
        m_play->m_stationPresent = true;
        m_play->m_nodes = CMissionNodes{3, 9, 6, 7};
    }
    void TearDown() override
    {
        CFlowTest::TearDown();
        m_chats.reset();
    }
    static int32_t Slot(int32_t chat) { return chat - CMissionController::kStoryChatSlotShift; }
    // Frames until the chat's conversation plays; how many ran (the limit when it never did).
    int32_t FramesUntilSpoken(int32_t chat, int32_t limit = 400)
    {
        int32_t frames = 0;
        while (!m_chats->IsPlaying(Slot(chat)) && frames < limit)
        {
            FlowFrame();
            ++frames;
        }
        return frames;
    }
    // The select key turns the pages until the conversation is over.
    void ReadThrough(int32_t chat)
    {
        for (int32_t frame = 0; frame < 400 && m_chats->IsPlaying(Slot(chat)); ++frame)
        {
            m_pGame->GetControls()->MarkDown(0);
            m_chats->UpdateAll();
            FlowFrame();
        }
        ASSERT_FALSE(m_chats->IsPlaying(Slot(chat)));
    }

    std::unique_ptr<CConversationManager> m_chats;
    CScriptedMissionPlay* m_play = nullptr;
};
} // namespace

TEST_F(MissionStoryTest, TheEarlierTriggerPlaysFirstAndTheNextWaitsThreeSeconds)
{
    // A drone mothership and a worm in the same frame: the mothership is shown first.
    m_play->m_motherships[MOTHERSHIP_CONFIG_DRONE + 1] = 40;
    Mission().m_alienChat.m_dronePresent = true;
    Mission().m_alienChat.m_wormSeen = true;
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 22);
    EXPECT_TRUE(Mission().m_alienChat.m_droneChatDone);
    EXPECT_EQ(m_play->m_cameraFollows, 40);
    ASSERT_LT(FramesUntilSpoken(22), 400);
    EXPECT_FALSE(Mission().m_permissions.m_worldRunning);
    ReadThrough(22);
    // The camera goes back to the ship, and the chat ends once it is there.
    EXPECT_EQ(m_play->m_cameraFollows, m_play->m_shipId);
    for (int32_t frame = 0; frame < 5 && Mission().m_chatId != kNoChat; ++frame)
        FlowFrame();
    ASSERT_EQ(Mission().m_chatId, kNoChat);
    EXPECT_TRUE(Mission().m_permissions.m_worldRunning);
    const uint32_t ended = Missions().GetNextChatTime() - 3000;
    EXPECT_LE(m_pGame->GetGameTime() - ended, 40u);

    // The worm's chat is chosen no sooner than three seconds of game time later.
    while (Mission().m_chatId == kNoChat && m_pGame->GetGameTime() - ended < 10000)
        FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 59);
    EXPECT_GE(m_pGame->GetGameTime() - ended, 3000u);
    EXPECT_TRUE(Mission().m_alienChat.m_wormChatDone);
}

TEST_F(MissionStoryTest, AChatOfALaterGroupWaitsThreeSecondsAfterOneThatEndsInTheSameFrame)
{
    // A drone mothership of the zone's own kind: its encounter chat, then the mothership group's.
    m_play->m_motherships[MOTHERSHIP_CONFIG_DRONE + 1] = 40;
    Mission().m_alienChat.m_dronePresent = true;
    Mission().m_alienStation.m_ownMothershipEvent = true;
    FlowFrame();
    ASSERT_EQ(Mission().m_chatId, 22);
    ASSERT_LT(FramesUntilSpoken(22), 400);
    ReadThrough(22);
    // The encounter chat ends; the mothership group, tried later in that frame, waits.
    for (int32_t frame = 0; frame < 5 && Mission().m_chatId == 22; ++frame)
        FlowFrame();
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    const uint32_t ended = Missions().GetNextChatTime() - 3000;
    while (Mission().m_chatId == kNoChat && m_pGame->GetGameTime() - ended < 10000)
        FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 28);
    EXPECT_GE(m_pGame->GetGameTime() - ended, 3000u);
}

TEST_F(MissionStoryTest, AShowChatWithNothingToShowIsSpentWithoutAPause)
{
    // The crusher left before its chat could show it.
    Mission().m_alienChat.m_crusherPresent = true;
    Mission().m_permissions.m_equipmentPodEvent = true;
    FlowFrame();
    EXPECT_TRUE(Mission().m_alienChat.m_crusherChatDone);
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    EXPECT_EQ(Missions().GetNextChatTime(), 0u);
    // The pod's chat comes in the very next frame.
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 56);
}

TEST_F(MissionStoryTest, TheWormZoneChatPlaysOncePerZoneAndOnlyInAHigherOne)
{
    struct CCase
    {
        int32_t m_zone;
        bool m_plays;
    };
    Mission().m_alienChat.m_wormChatDone = true;
    for (const CCase& c : {CCase{1, true}, CCase{1, false}, CCase{0, false}, CCase{3, true}, CCase{2, false}})
    {
        SCOPED_TRACE(c.m_zone);
        m_pWorld->m_zone = c.m_zone;
        FlowFrame();
        Mission().m_alienChat.m_wormSeenInZone = true;
        FlowFrame();
        EXPECT_EQ(Mission().m_chatId == 60, c.m_plays);
        if (Mission().m_chatId == 60)
        {
            ASSERT_LT(FramesUntilSpoken(60), 400);
            ReadThrough(60);
            FlowFrame();
            ASSERT_EQ(Mission().m_chatId, kNoChat);
        }
        Mission().m_alienChat.m_wormSeenInZone = false;
        for (int32_t frame = 0; frame < 80; ++frame)
            FlowFrame();
    }
}

TEST_F(MissionStoryTest, ADriveSectionFillsEachGemStockByFiftyAtMost)
{
    m_pWorld->m_progress[0].m_bossNodeRevealed = true;
    Mission().m_bossChat.m_bossIntroChatDone[0] = true;
    Mission().m_bossChat.m_drivePodDelivered = true;
    m_play->m_nodes.m_current = m_play->m_nodes.m_boss;
    m_pWorld->m_economy.m_gems[0] = 70;
    m_pWorld->m_economy.m_gems[1] = 20;
    m_pWorld->m_economy.m_gems[2] = 100;
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 49);
    EXPECT_FALSE(Mission().m_bossChat.m_drivePodDelivered);
    ASSERT_LT(FramesUntilSpoken(49), 400);
    ReadThrough(49);
    // Its cinematic, which the player skips.
    FlowFrame();
    if (Missions().IsScenePlaying())
    {
        EXPECT_EQ(Missions().GetSceneIndex(), 4);
        Missions().StopScene();
    }
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    EXPECT_EQ(m_pWorld->m_economy.m_gems[0], 100);
    EXPECT_EQ(m_pWorld->m_economy.m_gems[1], 70);
    EXPECT_EQ(m_pWorld->m_economy.m_gems[2], 100);
}

TEST_F(MissionStoryTest, TheAmbushComesOnceAtTheSecondAlienNodeOfZoneZero)
{
    m_play->m_nodes.m_current = m_play->m_nodes.m_alien2;
    FlowFrame();
    FlowFrame();
    EXPECT_EQ(m_play->Take(), std::vector<std::string>{"ambush"});
    // It is not saved: after a load it may come again, unless the station there has spoken.
    Mission().m_alienStation.m_ambushDone = false;
    Mission().m_alienStation.m_alienChatDone[1] = true;
    FlowFrame();
    EXPECT_TRUE(m_play->Take().empty());
}

TEST_F(MissionStoryTest, FrontEndChatsOpenTheirWindowsInOrderWithoutAPause)
{
    FrontEnd().SetMode(FLOW_MODE_FRONT_END);
    FlowFrame();
    FrontEnd().SetScreen(ScreenIndex(SCREEN_ZONE_MAP));
    Mission().m_frontEndChat.m_zoneMapEvent[3] = true;
    Mission().m_frontEndChat.m_zoneMapEvent[1] = true;
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 76);
    EXPECT_FALSE(Mission().m_chatWindowDone);
    EXPECT_TRUE(Mission().m_frontEndChat.m_zoneMapChatDone[1]);
    m_ui->RaiseEvent(&Missions(), CMissionController::kChatAlertId, UI_EVENT_ACTIVATE, 0);
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    // The next one at once: the windows have no pause between them.
    FlowFrame();
    EXPECT_EQ(Mission().m_chatId, 78);
}

TEST_F(MissionStoryTest, TheFinaleCompletesTheGameAndShowsTheHallOfFame)
{
    m_pWorld->m_zone = 4;
    FlowFrame();
    constexpr ObjectId kQueen = 77;
    Mission().m_finale.m_queenId = kQueen;
    Mission().m_finale.m_queenWounded = true;
    Mission().m_finale.m_shipFrozen = true;
    m_play->m_stationPresent = false;

    // The queen speaks, the station comes and fires, she is gone.
    ASSERT_LT(FramesUntilSpoken(53), 400);
    EXPECT_FALSE(Mission().m_permissions.m_thrust);
    ReadThrough(53);
    // The station is brought in a kilometre from her, and warps in.
    for (int32_t frame = 0; frame < 400 && !m_play->Did("finale station 77 1000"); ++frame)
        FlowFrame();
    ASSERT_TRUE(m_play->Did("finale station 77 1000"));
    EXPECT_TRUE(Mission().m_permissions.m_stationHudAllowed);
    FlowFrame();
    EXPECT_FALSE(m_play->Did("super weapon")) << "it fires once it has arrived";
    m_play->m_stationWarping = false;
    ASSERT_LT(FramesUntilSpoken(54), 400);
    EXPECT_TRUE(m_play->Did("super weapon"));
    ReadThrough(54);
    m_play->m_goneObjects.push_back(kQueen);
    Mission().m_finale.m_queenDestroyed = true;
    ASSERT_LT(FramesUntilSpoken(55), 400);
    ReadThrough(55);
    EXPECT_TRUE(Mission().m_permissions.m_thrust);

    // The last drive section docked with the station: its cinematic, the station's departure and
    // the outro, each skipped or waited out.
    Mission().m_bossChat.m_drivePodDelivered = true;
    m_play->m_docked = true;
    int32_t frames = 0;
    for (; frames < 600 && Mission().m_mode != MISSION_MODE_COMPLETE; ++frames)
    {
        if (Missions().IsScenePlaying())
            Missions().StopScene();
        FlowFrame();
    }
    ASSERT_EQ(Mission().m_mode, MISSION_MODE_COMPLETE);
    EXPECT_FLOAT_EQ(m_play->m_stationScale, 0.0f);
    FlowFrame();
    EXPECT_EQ(FrontEnd().GetMode(), FLOW_MODE_FRONT_END);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_HALL_OF_FAME));
    EXPECT_FALSE(FrontEnd().IsGameInProgress());
}

TEST(FinaleStation, ItArrivesAtTheDistanceFromTheQueenInsideTheWorld)
{
    struct CCase
    {
        const char* m_what;
        CVector2 m_queen;
        CVector2 m_station;
    };
    constexpr float kWorld = 4000.0f;
    for (const CCase& c : {CCase{"to the east", {1000.0f, 2000.0f}, {1500.0f, 2000.0f}},
                           CCase{"too far", {2000.0f, 2000.0f}, {2000.0f, 3900.0f}},
                           CCase{"in the same place", {2000.0f, 2000.0f}, {2000.0f, 2000.0f}}})
    {
        SCOPED_TRACE(c.m_what);
        const CVector2 at = PlaceFinaleStation(c.m_queen, c.m_station, 1000.0f, kWorld);
        EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y));
        EXPECT_NEAR((at - c.m_queen).Length(), 1000.0f, 0.5f);
        EXPECT_TRUE(at.x >= 0.0f && at.x <= kWorld && at.y >= 0.0f && at.y <= kWorld);
    }
    // Against the world's edge the direction turns until the place is inside.
    const CVector2 turned = PlaceFinaleStation({3500.0f, 2000.0f}, {3600.0f, 2000.0f}, 1000.0f, kWorld);
    EXPECT_TRUE(turned.x <= kWorld && turned.x >= 0.0f);
    // A world too small for any turn keeps the station inside it.
    const CVector2 kept = PlaceFinaleStation({50.0f, 50.0f}, {50.0f, 50.0f}, 1000.0f, 100.0f);
    EXPECT_TRUE(kept.x >= 0.0f && kept.x <= 100.0f && kept.y >= 0.0f && kept.y <= 100.0f);
}
