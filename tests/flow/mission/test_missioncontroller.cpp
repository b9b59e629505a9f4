// The mission controller: its record in a saved game (the bytes, the rules of loading, records
// no game writes), the chats preloaded into their own slots, the chat window and a dismissal that
// comes too soon, the objective text, a new game's reset and the events of a zone left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "file.h"
#include "flowfixture.h"
#include "fontinterface.h"
#include "game.h"
#include "missionrecord.h"
#include "recordingfont.h"
#include "runningservices.h"
#include "savedgame.h"
#include "uimanager.h"

namespace
{
// A state whose stored flags are set here and there, and whose unstored ones too.
CMissionState SampleState()
{
    CMissionState state;
    state.m_mode = MISSION_MODE_STORY;
    state.m_tutorialStep = 7;
    state.m_chatId = 33;
    state.m_alienStation.m_alienChatDone[1] = true;
    state.m_alienStation.m_alienChatDone[8] = true;
    state.m_alienStation.m_brokenStationChatDone = true;
    state.m_bossChat.m_bossRevealChatDone[2] = true;
    state.m_bossChat.m_bossIntroChatDone[0] = true;
    state.m_bossChat.m_bossIntroChatDone[4] = true;
    state.m_frontEndChat.m_researchEvent[0] = true;
    state.m_frontEndChat.m_researchChatDone[1] = true;
    state.m_frontEndChat.m_zoneMapEvent[4] = true;
    state.m_frontEndChat.m_zoneMapChatDone[4] = true;
    state.m_frontEndChat.m_newZoneChatZone = 2;
    state.m_alienChat.m_minelayerChatDone = true;
    state.m_alienChat.m_crusherChatDone = true;
    state.m_alienChat.m_miningChatDone = true;
    state.m_alienChat.m_miningZoneChatDone[3] = true;
    state.m_alienChat.m_podChatDone = true;
    state.m_alienChat.m_shipAlarmChatDone = true;
    state.m_alienChat.m_wormChatZone = 4;
    state.m_alienChat.m_ammoChatDone = true;
    // Not kept by a save.
    state.m_alienChat.m_dronePresent = true;
    state.m_alienChat.m_wormSeen = true;
    state.m_alienStation.m_ownMothershipEvent = true;
    state.m_alienStation.m_ambushDone = true;
    state.m_bossChat.m_drivePodDelivered = true;
    state.m_permissions.m_noStation = true;
    state.m_permissions.m_thrust = false;
    state.m_finale.m_queenId = 77;
    state.m_finale.m_queenWounded = true;
    state.m_script.m_subState = 3;
    state.m_script.m_timer = 12345;
    return state;
}

const std::vector<uint8_t> kSampleRecord = {
    3, 0, 0, 0, 7, 0, 0, 0, 33, 0, 0, 0,           // mode, step, chat
    0, 1, 0, 0, 0, 0, 0, 0, 1, 1,                  // the alien stations' chats, the broken station
    0, 0, 1, 0, 0, 1, 0, 0, 0, 1,                  // the bosses' reveals and introductions
    1, 0, 0, 1, 0, 0, 0, 0, 0, 0,                  // research events and chats
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1,                  // zone-map events and chats
    2, 0, 0, 0,                                    // the new zone's chat
    1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1,         // mothership, mining zone, pod and alarm chats
    0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 1};     // first mothership and worm zones, worm, ammo

std::vector<uint8_t> RecordOf(const CMissionState& state)
{
    uint8_t record[kMissionRecordSize] = {};
    WriteMissionRecord(state, record);
    return std::vector<uint8_t>(std::begin(record), std::end(record));
}

bool ReadRecord(const std::vector<uint8_t>& bytes, CMissionState& state)
{
    uint8_t record[kMissionRecordSize] = {};
    std::copy(bytes.begin(), bytes.end(), record);
    return ReadMissionRecord(record, state);
}

// Conversations that load the files that exist, noting the slot of each load.
class CSlotConversations final : public CStandInConversations
{
public:
    bool Load(int32_t slot, const char* path) override
    {
        m_loads.emplace_back(slot, path);
        return FileExistsPath(path);
    }
    void FreeAll() override { ++m_freed; }
    std::vector<std::pair<int32_t, std::string>> m_loads;
    int32_t m_freed = 0;
};

class MissionControllerTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        InitGame();
        FlowFrame();
    }
    // A chat layout: its window and alert box, or a window without the alert box.
    void WriteChat(const std::string& path, bool withAlert = true)
    {
        WriteLayout(path, std::string("window\n{\nx 100\ny 100\nw 300\nh 200\ncontrolid 50000\n") +
                              (withAlert ? "alertbox\n{\nx 10\ny 10\nw 280\nh 100\nspeechbubbleid 0\n"
                                           "speechbubblex 0\nspeechbubbley 0\ncontrolid 50001\npage0\n{\n"
                                           "line0 Hello.\n}\n}\n"
                                         : "") +
                              "}\n");
    }
    // The alert box's dismissal, as the box raises it.
    void Dismiss() { m_ui->RaiseEvent(&Missions(), CMissionController::kChatAlertId, UI_EVENT_ACTIVATE, 0); }
};
} // namespace

TEST(MissionRecord, TheRecordIsTheseBytes)
{
    EXPECT_EQ(RecordOf(SampleState()), kSampleRecord);
    EXPECT_EQ(kSampleRecord.size(), kMissionRecordSize);
}

TEST(MissionRecord, LoadingKeepsWhatTheRecordHoldsAndPutsTheRestBack)
{
    const CMissionState saved = SampleState();
    CMissionState loaded = SampleState();
    loaded.m_podHint = true;
    ASSERT_TRUE(ReadRecord(RecordOf(saved), loaded));
    // Kept: the chats and the story's progress; the step is never resumed.
    EXPECT_EQ(loaded.m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(loaded.m_tutorialStep, kNoTutorialStep);
    EXPECT_EQ(loaded.m_chatId, 33);
    EXPECT_EQ(RecordOf(loaded), RecordOf([&] {
                  CMissionState state = saved;
                  state.m_tutorialStep = kNoTutorialStep;
                  return state;
              }()));
    // Put back: presence, events, the queen's script, the permissions and the script's values.
    EXPECT_FALSE(loaded.m_alienChat.m_dronePresent);
    EXPECT_FALSE(loaded.m_alienChat.m_wormSeen);
    EXPECT_FALSE(loaded.m_alienStation.m_ownMothershipEvent);
    EXPECT_FALSE(loaded.m_alienStation.m_ambushDone);
    EXPECT_FALSE(loaded.m_bossChat.m_drivePodDelivered);
    EXPECT_EQ(loaded.m_finale.m_queenId, kNoObjectId);
    EXPECT_FALSE(loaded.m_finale.m_queenWounded);
    EXPECT_FALSE(loaded.m_permissions.m_noStation);
    EXPECT_TRUE(loaded.m_permissions.m_thrust);
    EXPECT_EQ(loaded.m_script.m_subState, 0);
    EXPECT_EQ(loaded.m_script.m_timer, 0u);
    // What is no saved game's business stays.
    EXPECT_TRUE(loaded.m_podHint);

    // A game saved outside the campaign's scripts goes on with the story.
    CMissionState none;
    none.m_mode = MISSION_MODE_NONE;
    ASSERT_TRUE(ReadRecord(RecordOf(none), loaded));
    EXPECT_EQ(loaded.m_mode, MISSION_MODE_STORY);
}

TEST(MissionRecord, ARecordNoGameWritesIsRefusedAndChangesNothing)
{
    struct CCase
    {
        const char* m_what;
        size_t m_offset;
        std::vector<uint8_t> m_bytes;
    };
    for (const CCase& c : {CCase{"mode 1", 0, {1, 0, 0, 0}}, CCase{"mode 9", 0, {9, 0, 0, 0}},
                           CCase{"a chat past the slots", 8, {200, 0, 0, 0}},
                           CCase{"a chat below none", 8, {0xFE, 0xFF, 0xFF, 0xFF}},
                           CCase{"a flag of 2", 20, {2}}, CCase{"a last flag of 0xFF", 78, {0xFF}},
                           CCase{"the new zone's chat in zone 5", 52, {5, 0, 0, 0}},
                           CCase{"the worm chat's zone -2", 73, {0xFE, 0xFF, 0xFF, 0xFF}}})
    {
        SCOPED_TRACE(c.m_what);
        std::vector<uint8_t> bytes = kSampleRecord;
        std::copy(c.m_bytes.begin(), c.m_bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.m_offset));
        CMissionState state;
        state.m_chatId = 5;
        state.m_alienChat.m_podChatDone = false;
        EXPECT_FALSE(ReadRecord(bytes, state));
        EXPECT_EQ(state.m_chatId, 5);
        EXPECT_FALSE(state.m_alienChat.m_podChatDone);
    }
}

TEST_F(MissionControllerTest, TheRecordIsTheZoneFilesLastSectionAndAShortOneIsRefused)
{
    Mission() = SampleState();
    const std::string path = m_folder.Path() + "/save0zone.bin";
    ASSERT_TRUE(CSavedGameFile::Write(path.c_str(), 0x1234u, {&Missions()}));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), kMissionRecordSize);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - kMissionRecordSize, bytes.end()), kSampleRecord);

    Mission() = CMissionState();
    uint32_t crc = 0;
    bool hasCrc = false;
    ASSERT_TRUE(CSavedGameFile::Read(path.c_str(), {&Missions()}, crc, hasCrc));
    EXPECT_EQ(Mission().m_chatId, 33);
    EXPECT_TRUE(Mission().m_alienChat.m_ammoChatDone);

    // One byte short: nothing is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() - 1));
    Mission() = CMissionState();
    EXPECT_FALSE(CSavedGameFile::Read(path.c_str(), {&Missions()}, crc, hasCrc));
    EXPECT_EQ(Mission().m_chatId, kNoChat);
}

TEST_F(MissionControllerTest, EachChatLoadsIntoItsOwnSlotAndAMissingOneLeavesAGap)
{
    auto conversations = std::make_unique<CSlotConversations>();
    CSlotConversations* loads = conversations.get();
    GetRunningServices().m_conversations = std::move(conversations);
    // Only these five of the built data's chats are there.
    std::filesystem::remove_all("data/chat");
    std::filesystem::create_directories("data/chat");
    for (const char* name : {"tutorial2", "tutorial4", "ingame21", "ingame23", "ingame64"})
        std::ofstream(std::string("data/chat/") + name + ".txt") << "chat\n";
    Missions().PreloadChats();
    ASSERT_EQ(loads->m_loads.size(), 12u + 44u);
    // Tutorial chat n in slot n, story chat n in slot n - 9, whatever loaded before it.
    EXPECT_EQ(loads->m_loads[0], std::make_pair(0, std::string("data\\chat\\tutorial0.txt")));
    EXPECT_EQ(loads->m_loads[4], std::make_pair(4, std::string("data\\chat\\tutorial4.txt")));
    EXPECT_EQ(loads->m_loads[12], std::make_pair(12, std::string("data\\chat\\ingame21.txt")));
    EXPECT_EQ(loads->m_loads[14], std::make_pair(14, std::string("data\\chat\\ingame23.txt")));
    EXPECT_EQ(loads->m_loads.back(), std::make_pair(55, std::string("data\\chat\\ingame64.txt")));
    // The console says how many came.
    EXPECT_TRUE(ConsoleHas("Chats: 5 of 56 loaded; the others' slots stay empty"));
    // The controller frees them as it goes.
    DestroyGame();
    EXPECT_EQ(loads->m_freed, 1);
}

TEST_F(MissionControllerTest, AChatWindowTakesEveryEventUntilItsBoxIsDismissed)
{
    WriteChat("data/chat/feTut0.txt");
    const UIEventCallback screens = m_ui->GetEventCallback();
    Missions().OpenChatWindow("data/chat/feTut0.txt");
    EXPECT_FALSE(Mission().m_chatWindowDone);
    EXPECT_NE(m_ui->GetEventCallback(), screens);
    // The screen below hears nothing.
    TakeScreenLog();
    m_ui->RaiseEvent(Screen(SCREEN_MAIN_MENU), 2001, UI_EVENT_ACTIVATE, 0);
    EXPECT_TRUE(TakeScreenLog().empty());
    Dismiss();
    EXPECT_TRUE(Mission().m_chatWindowDone);
    EXPECT_EQ(m_ui->GetEventCallback(), screens);
    Missions().CloseChatWindow();
    UIHandle window = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(CMissionController::kChatWindowId, window));
}

TEST_F(MissionControllerTest, AChatDismissedTooSoonAfterTheLastEndsOnceItsTimeHasCome)
{
    WriteChat("data/chat/feTut0.txt");
    Missions().OpenChatWindow("data/chat/feTut0.txt");
    Dismiss();
    Missions().CloseChatWindow();
    // The next chat, opened and dismissed at once: too soon to end yet.
    Missions().OpenChatWindow("data/chat/feTut0.txt");
    Dismiss();
    EXPECT_FALSE(Mission().m_chatWindowDone);
    // A quarter of a second of play after the last chat's end, it ends by itself.
    const uint32_t ended = m_pGame->GetGameTime();
    while (m_pGame->GetGameTime() < ended + CMissionController::kChatAcceptMs)
    {
        FlowFrame();
        EXPECT_FALSE(Mission().m_chatWindowDone) << m_pGame->GetGameTime();
    }
    FlowFrame();
    EXPECT_TRUE(Mission().m_chatWindowDone);
}

TEST_F(MissionControllerTest, AChatLayoutWithoutItsAlertBoxIsOverAtOnce)
{
    WriteChat("data/chat/feTut1.txt", false);
    const UIEventCallback screens = m_ui->GetEventCallback();
    Missions().OpenChatWindow("data/chat/feTut1.txt");
    EXPECT_TRUE(Mission().m_chatWindowDone);
    EXPECT_EQ(m_ui->GetEventCallback(), screens);
    UIHandle window = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(CMissionController::kChatWindowId, window));
    Missions().OpenChatWindow("data/chat/missing.txt");
    EXPECT_TRUE(Mission().m_chatWindowDone);
}

TEST_F(MissionControllerTest, TheObjectiveShowsForTheStepInPlayAndOnlyThePodHintWhileDocked)
{
    CRecordingFont font;
    SetFontInterface(&font);
    Mission().m_mode = MISSION_MODE_TUTORIAL;
    Mission().m_tutorialStep = 1;
    Missions().SetObjectiveShown(true);
    Missions().DrawObjectiveText();
    EXPECT_EQ(font.LinesIn(0xFFFFFFFFu), std::vector<std::string>{"2,455,0.000000,4294967295,-1:"
                                                                  "Fly your ship: use the arrow keys, and boost."});
    // Outlined in black, a pixel all round, so that it reads over the star field.
    EXPECT_EQ(font.LinesIn(0xFF000000u).size(), 8u);
    // Docked in play: only the equipment pod's hint.
    font.m_lines.clear();
    FrontEnd().NewGame();
    Mission().m_mode = MISSION_MODE_TUTORIAL;
    Mission().m_tutorialStep = 1;
    FrontEnd().SetMode(0);
    FlowFrame();
    ASSERT_EQ(FrontEnd().GetMode(), 0);
    *m_pGame->GetFrozenFlag() = true;
    Mission().m_podHint = true;
    Missions().DrawObjectiveText();
    ASSERT_EQ(font.LinesIn(0xFFFFFFFFu).size(), 1u);
    EXPECT_NE(font.LinesIn(0xFFFFFFFFu)[0].find("construction screen"), std::string::npos);
    // The front end forgets the hint; step 10's objective is for play only.
    font.m_lines.clear();
    *m_pGame->GetFrozenFlag() = false;
    Mission().m_tutorialStep = 10;
    FrontEnd().SetMode(1);
    FlowFrame();
    // (The loading screen's caption is no objective.)
    font.m_lines.clear();
    Missions().DrawObjectiveText();
    EXPECT_FALSE(Mission().m_podHint);
    EXPECT_TRUE(font.m_lines.empty());
    SetFontInterface(nullptr);
}

TEST_F(MissionControllerTest, ANewGamePutsEveryFlagBack)
{
    Mission() = SampleState();
    Mission().m_chatWindowDone = false;
    Missions().Reset();
    EXPECT_EQ(RecordOf(Mission()), RecordOf(CMissionState()));
    EXPECT_EQ(Mission().m_tutorialStep, kNoTutorialStep);
    EXPECT_EQ(Mission().m_chatId, kNoChat);
    EXPECT_TRUE(Mission().m_chatWindowDone);
    EXPECT_TRUE(Mission().m_permissions.m_thrust);
    EXPECT_FALSE(Mission().m_permissions.m_noStation);
}

TEST_F(MissionControllerTest, TheFirstFrameInANewZoneForgetsTheLastZonesEventsOutsideArcadeGames)
{
    const auto raise = [this] {
        Mission().m_alienChat.m_wormSeen = true;
        Mission().m_alienChat.m_wormSeenInZone = true;
        Mission().m_alienStation.m_ownMothershipEvent = true;
        Mission().m_bossChat.m_bossRevealEvent = true;
    };
    raise();
    Missions().Update();
    EXPECT_TRUE(Mission().m_alienChat.m_wormSeen);
    m_pWorld->m_zone = 1;
    Missions().Update();
    EXPECT_FALSE(Mission().m_alienChat.m_wormSeen);
    EXPECT_FALSE(Mission().m_alienChat.m_wormSeenInZone);
    EXPECT_FALSE(Mission().m_alienStation.m_ownMothershipEvent);
    EXPECT_FALSE(Mission().m_bossChat.m_bossRevealEvent);
    // In quick action nothing of the story runs.
    raise();
    m_pGame->GetPlayState().m_quickAction = true;
    m_pWorld->m_zone = 2;
    Missions().Update();
    EXPECT_TRUE(Mission().m_alienChat.m_wormSeen);
    m_pGame->GetPlayState().m_quickAction = false;
}
