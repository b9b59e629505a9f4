// The mission controller's scenes, on a game with the game flow's front end and mission
// controller, the real sprite manager on a recording renderer, scripted keys, a counting mouse
// cursor and a manual clock: what a scene holds up while it plays, how it ends, what skips it
// and what does not, stills, layer offsets, scenes that cannot load or bind, and the intro's fade
// of the music, which leaves the player's level alone.
#include "animation.h"
#include "animationmanager.h"
#include "blocktree.h"
#include "cinematicbuilder.h"
#include "console.h"
#include "coreaudio.h"
#include "flowfixture.h"
#include "frontend.h"
#include "game.h"
#include "gametestdoubles.h"
#include "missioncontroller.h"
#include "recordingrenderer.h"
#include "runningservices.h"
#include "scenetable.h"
#include "spritefixture.h"
#include "standins.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSheet = "data\\animations\\scene.spr";
constexpr int32_t kLogo = 0;
constexpr int32_t kOutro = 3;
constexpr int32_t kBridge = 10;
constexpr int32_t kFame = 12;

// A user interface whose mouse the test holds down.
class CMouseUI final : public CStandInUIManager
{
public:
    bool IsLeftMouseHeld() override { return m_held; }
    bool m_held = false;
};

// The front end with a recording main menu and no other screen: the scenes are played on their
// own.
class CSceneFlow final : public CStandInFlow
{
public:
    std::unique_ptr<CGameFlow> CreateFrontEnd() override
    {
        return std::make_unique<CFrontEnd>([this](CFrontEnd& frontEnd, int32_t id) -> std::unique_ptr<CScreen> {
            if (id != SCREEN_MAIN_MENU)
                return nullptr;
            return std::make_unique<CTestScreen>(frontEnd, id, m_screenLog);
        });
    }
    std::unique_ptr<CGameMissions> CreateMissionController() override
    {
        return std::make_unique<CMissionController>();
    }
    std::vector<std::string> m_screenLog;
};

class MissionScenesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldFolder = std::filesystem::current_path().string();
        std::filesystem::current_path(m_folder.Path());
        SetClock(&m_clock);
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        m_renderer.m_keyQueue.Create(16);
        ASSERT_TRUE(m_sprites.Initialise(&m_renderer));
        g_pRenderer = &m_renderer;
        SetAudioInterface(&m_audio);
        SetInputInterface(&m_input);
        auto ui = std::make_unique<CMouseUI>();
        m_pUI = ui.get();
        m_pUI->ShowMouseCursor(true);
        GetRunningServices().m_uiManager = std::move(ui);
        SetFlowInterface(&m_flow);
        m_pGame = CreateGame();
        m_pGame->InitGame(nullptr);
        m_pMissions = FindMissionController();
        ASSERT_NE(m_pMissions, nullptr);

        // A sheet, and a cinematic of five frames at each scene the tests play.
        std::filesystem::create_directories("data/animations/logo");
        std::filesystem::create_directories("data/animations/outro");
        std::filesystem::create_directories("data/animations/drivesections");
        std::filesystem::create_directories("data/frontend/bridge");
        CSpriteSheetSource sheet;
        sheet.m_frameWidth = 16;
        sheet.m_frameHeight = 16;
        sheet.m_pages.push_back(CSheetPage{16, 16, std::vector<uint32_t>(256, 0xFFFFFFFFu)});
        sheet.m_frames.push_back(CSheetFramePlace{0, 0.0f, 0.0f});
        ASSERT_TRUE(WriteSheetFile("data/animations/scene.spr", sheet));
        for (const char* path :
             {"data\\animations\\logo\\logo.cas", "data\\animations\\outro\\outro.cas",
              "data\\frontend\\bridge\\bridge.cas", "data\\animations\\drivesections\\fame_0.cas"})
            WriteScene(path, kSheet);
    }
    void TearDown() override
    {
        DestroyGame();
        SetFlowInterface(nullptr);
        GetRunningServices().m_uiManager.reset();
        SetInputInterface(nullptr);
        SetAudioInterface(nullptr);
        g_pRenderer = nullptr;
        m_sprites.Shutdown();
        SetClock(nullptr);
        std::filesystem::current_path(m_oldFolder);
    }

    // Five frames: the sprite moves right by 10 pixels a frame in layer 5.
    static void WriteScene(const char* path, const char* sheet)
    {
        CSpriteItemKeys keys;
        keys.m_positions.clear();
        for (uint32_t frame = 0; frame < 5; ++frame)
            keys.m_positions.push_back({frame, 100.0f + 10.0f * static_cast<float>(frame), 100.0f, 5.0f});
        CAnimation animation;
        animation.AddSprite(MakeSpriteItem(sheet, 5, keys));
        ASSERT_TRUE(animation.WriteCas(path, 1));
    }

    const CAnimation* Scene() const
    {
        const int32_t slot = m_pMissions->GetScenePlayer().FindAnimation("data\\animations\\logo\\logo.cas");
        return slot == -1 ? nullptr : m_pMissions->GetScenePlayer().GetAnimation(static_cast<uint32_t>(slot));
    }
    // The cursor's show count, left as it was.
    int32_t CursorCount()
    {
        const int32_t raised = m_pUI->ShowMouseCursor(true);
        m_pUI->ShowMouseCursor(false);
        return raised - 1;
    }
    CCamera& Camera() { return *m_pGame->GetCamera(); }
    CFrontEnd& FrontEnd() { return static_cast<CFrontEnd&>(*m_pGame->GetFrontEnd()); }

    CTempFolder m_folder;
    std::string m_oldFolder;
    CManualClock m_clock{50000};
    CRecordingRenderer m_renderer;
    CSpriteManager m_sprites;
    CRecordingAudio m_audio;
    CScriptedInput m_input;
    CMouseUI* m_pUI = nullptr;
    CSceneFlow m_flow;
    CGame* m_pGame = nullptr;
    CMissionController* m_pMissions = nullptr;
};
} // namespace

TEST_F(MissionScenesTest, TheLogoHoldsTheWorldUntilItsLastFrameAndThenGivesEverythingBack)
{
    Camera().SetPosition(100.0f, 200.0f);
    FrontEnd().SetMusicHoldOff(16000);
    m_renderer.m_keyQueue.Push(65);
    m_pMissions->PlayScene(kLogo, true, -1);
    EXPECT_TRUE(m_pMissions->IsScenePlaying());
    EXPECT_TRUE(m_pMissions->IsBlockingScene());
    EXPECT_FALSE(m_pMissions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_FALSE(m_pMissions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_EQ(CursorCount(), 0);
    EXPECT_TRUE(m_renderer.m_keyQueue.IsEmpty());
    EXPECT_FLOAT_EQ(Camera().GetView().x, 0.0f);
    EXPECT_EQ(m_pMissions->GetSceneIndex(), kLogo);

    // One frame of the cinematic per update; every frame is shown once, then it ends.
    for (int32_t frame = 1; frame < 5; ++frame)
    {
        m_pMissions->UpdateScene();
        ASSERT_TRUE(m_pMissions->IsScenePlaying()) << frame;
        EXPECT_EQ(m_pMissions->GetSceneFrame(), frame);
        EXPECT_EQ(m_sprites.GetLiveSpriteCount(), 1);
    }
    m_pMissions->UpdateScene();
    EXPECT_FALSE(m_pMissions->IsScenePlaying());
    EXPECT_EQ(m_pMissions->GetSceneFrame(), -1);
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_EQ(CursorCount(), 1);
    EXPECT_FLOAT_EQ(Camera().GetView().x, 100.0f);
    EXPECT_FLOAT_EQ(Camera().GetView().y, 200.0f);
    // Unbound but still loaded.
    EXPECT_EQ(m_sprites.GetLiveSpriteCount(), 0);
    EXPECT_NE(Scene(), nullptr);
    // A natural end leaves the music's hold-off alone.
    EXPECT_EQ(FrontEnd().GetMusicHoldOff(), 16000u);
}

TEST_F(MissionScenesTest, TheIntroTakesTheMusicDownOnlyForTheMoment)
{
    // The audio engine with the player's music level at 7, not started (no device is needed
    // for its levels).
    struct CEngine
    {
        CEngine()
        {
            m_audio.SetDefaults();
            m_audio.SetMusicVolume(7);
            g_pAudio = &m_audio;
        }
        ~CEngine() { g_pAudio = nullptr; }
        CCoreAudio m_audio;
    } engine;
    std::filesystem::create_directories("data/animations/intro");
    WriteScene("data\\animations\\intro\\intro.cas", kSheet);
    m_pMissions->PlayScene(SCENE_INTRO, true, -1);
    ASSERT_TRUE(m_pMissions->IsScenePlaying());
    for (int32_t frame = 0; frame < 4; ++frame)
        m_pMissions->UpdateScene();
    // The music fades a tenth of a level a frame; the configuration still gets the player's.
    int32_t inEffect = -1;
    engine.m_audio.GetMusicVolume(inEffect);
    EXPECT_EQ(inEffect, 6);
    CBlock saved;
    engine.m_audio.SaveSettings(saved);
    int32_t music = -1;
    EXPECT_TRUE(saved.GetInt("a_mastermusicvolume", music));
    EXPECT_EQ(music, 7);
}

TEST_F(MissionScenesTest, TheFrontEndRunsThePlayingSceneOnceAFrame)
{
    m_pMissions->PlayScene(kLogo, true, -1);
    for (int32_t frame = 0; frame < 5; ++frame)
        m_pGame->GetFrontEnd()->UpdateFlow();
    EXPECT_FALSE(m_pMissions->IsScenePlaying());
}

TEST_F(MissionScenesTest, ASceneAskedForWhileAnotherPlaysIsDropped)
{
    m_pMissions->PlayScene(kLogo, true, -1);
    m_pMissions->PlayScene(kBridge, true, -1);
    EXPECT_EQ(m_pMissions->GetSceneIndex(), kLogo);
    EXPECT_EQ(m_pMissions->GetScenePlayer().FindAnimation("data\\frontend\\bridge\\bridge.cas"), -1);
    // Reserved entries and indices outside the table play nothing.
    m_pMissions->StopScene();
    for (int32_t index : {1, 9, -1, 27})
    {
        m_pMissions->PlayScene(index, true, -1);
        EXPECT_FALSE(m_pMissions->IsScenePlaying()) << index;
    }
}

TEST_F(MissionScenesTest, EnterEscapeSpaceAndTheMouseSkipAfterHalfASecond)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_key;
        bool m_mouse;
    };
    for (const CCase& c : {CCase{"Enter", 28, false}, CCase{"Escape", 1, false}, CCase{"Space", 57, false},
                           CCase{"the mouse", -1, true}})
    {
        m_pMissions->PlayScene(kLogo, true, -1);
        FrontEnd().SetMusicHoldOff(m_clock.GetMilliseconds() + 16000);
        if (c.m_key != -1)
            m_input.m_keys[c.m_key] = true;
        m_pUI->m_held = c.m_mouse;
        // 400 ms after the start the key is still taken for one held from before.
        m_clock.Advance(400);
        m_pMissions->UpdateScene();
        EXPECT_TRUE(m_pMissions->IsScenePlaying()) << c.m_what;
        m_clock.Advance(200);
        m_pMissions->UpdateScene();
        EXPECT_FALSE(m_pMissions->IsScenePlaying()) << c.m_what;
        EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning) << c.m_what;
        // Music held back while the logo played starts at once.
        EXPECT_EQ(FrontEnd().GetMusicHoldOff(), 0u) << c.m_what;
        if (c.m_key != -1)
            m_input.m_keys[c.m_key] = false;
        m_pUI->m_held = false;
    }
}

TEST_F(MissionScenesTest, ALoopingBackdropNeitherEndsNorSkipsButStops)
{
    m_pMissions->PlayScene(kBridge, false, -1);
    EXPECT_FALSE(m_pMissions->IsBlockingScene());
    // It holds neither the world nor the keys, and leaves the cursor alone.
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_EQ(CursorCount(), 1);
    m_input.m_keys[57] = true;
    m_input.m_keys[28] = true;
    m_pUI->m_held = true;
    for (int i = 0; i < 12; ++i)
    {
        m_clock.Advance(100);
        m_pMissions->UpdateScene();
    }
    EXPECT_TRUE(m_pMissions->IsScenePlaying());
    m_pMissions->StopScene();
    EXPECT_FALSE(m_pMissions->IsScenePlaying());
    EXPECT_EQ(CursorCount(), 2);
    EXPECT_EQ(m_sprites.GetLiveSpriteCount(), 0);
}

TEST_F(MissionScenesTest, AStillShowsItsFrameUntilStoppedAndLeavesTheWorldAlone)
{
    Camera().SetPosition(30.0f, 40.0f);
    m_pMissions->PlayScene(kFame, false, 9999);
    ASSERT_TRUE(m_pMissions->IsScenePlaying());
    // It stops the world when it plays, but not as a still.
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_uiInput);
    m_input.m_keys[57] = true;
    for (int i = 0; i < 10; ++i)
    {
        m_clock.Advance(100);
        m_pMissions->UpdateScene();
    }
    ASSERT_TRUE(m_pMissions->IsScenePlaying());
    // The last frame shows.
    const int32_t slot =
        m_pMissions->GetScenePlayer().FindAnimation("data\\animations\\drivesections\\fame_0.cas");
    const CRenderSprite* sprite = m_pMissions->GetScenePlayer()
                                      .GetAnimation(static_cast<uint32_t>(slot))
                                      ->GetSprites()[0]
                                      ->GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->m_x, 140.0f);
    EXPECT_TRUE(sprite->IsVisible());

    m_pMissions->StopScene();
    EXPECT_FALSE(m_pMissions->IsScenePlaying());
    EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_FLOAT_EQ(Camera().GetView().x, 30.0f);
    EXPECT_FLOAT_EQ(Camera().GetView().y, 40.0f);
}

TEST_F(MissionScenesTest, TheOutroIsOffsetTenLayersOnceHoweverOftenItPlays)
{
    for (int run = 0; run < 2; ++run)
    {
        m_pMissions->PlayScene(kOutro, true, -1);
        const int32_t slot =
            m_pMissions->GetScenePlayer().FindAnimation("data\\animations\\outro\\outro.cas");
        ASSERT_NE(slot, -1);
        const CRenderSprite* sprite = m_pMissions->GetScenePlayer()
                                          .GetAnimation(static_cast<uint32_t>(slot))
                                          ->GetSprites()[0]
                                          ->GetRenderSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->m_layer, 15) << run;
        m_pMissions->StopScene();
    }
}

TEST_F(MissionScenesTest, AFileThatCannotLoadOrBindPlaysNothingLeavesNothingBehindAndSaysWhy)
{
    // Missing, not a cinematic, and one whose sheet is missing (it cannot be bound): none holds
    // the world or a blank screen until a key, and each says why in the log.
    enum Written
    {
        NOTHING,
        TEXT,
        UNBINDABLE,
    };
    struct CCase
    {
        const char* m_what;
        Written m_written;
        const char* m_logged;
    };
    CConsole console;
    CConsole* const previousConsole = g_pConsole;
    g_pConsole = &console;
    std::filesystem::remove("data/animations/logo/logo.cas");
    for (const CCase& c :
         {CCase{"missing", NOTHING, "data\\animations\\logo\\logo.cas: missing; the cinematic is skipped"},
          CCase{"not a cinematic", TEXT,
                "data\\animations\\logo\\logo.cas: cannot be read as a cinematic; the cinematic is skipped"},
          CCase{"unbindable", UNBINDABLE,
                "data\\animations\\logo\\logo.cas: its sprite \"data\\animations\\missing.spr\" "
                "cannot be made; the cinematic is skipped"}})
    {
        if (c.m_written == TEXT)
            std::ofstream("data/animations/logo/logo.cas") << "not a cinematic";
        else if (c.m_written == UNBINDABLE)
            WriteScene("data\\animations\\logo\\logo.cas", "data\\animations\\missing.spr");
        Camera().SetPosition(70.0f, 80.0f);
        const int32_t cursor = CursorCount();
        m_pMissions->PlayScene(kLogo, true, -1);
        EXPECT_FALSE(m_pMissions->IsScenePlaying()) << c.m_what;
        EXPECT_EQ(m_pMissions->GetSceneFrame(), -1) << c.m_what;
        EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_worldRunning) << c.m_what;
        EXPECT_TRUE(m_pMissions->GetMissionState().m_permissions.m_uiInput) << c.m_what;
        EXPECT_EQ(CursorCount(), cursor) << c.m_what;
        EXPECT_STREQ(console.GetNumLines() > 0 ? console.GetLine(console.GetNumLines() - 1) : "", c.m_logged);
        // The camera is where the scene found it, and stays there.
        m_pMissions->UpdateScene();
        EXPECT_FLOAT_EQ(Camera().GetView().x, 70.0f) << c.m_what;
        EXPECT_FLOAT_EQ(Camera().GetView().y, 80.0f) << c.m_what;
        EXPECT_EQ(m_sprites.GetLiveSpriteCount(), 0) << c.m_what;
    }
    g_pConsole = previousConsole;
    // Another scene plays as usual afterwards.
    m_pMissions->PlayScene(kBridge, false, -1);
    EXPECT_TRUE(m_pMissions->IsScenePlaying());
}

TEST_F(MissionScenesTest, TheLogoHoldsTheMainMenuBackAndNoOtherSceneDoes)
{
    const auto menuShown = [this] {
        for (const std::string& entry : m_flow.m_screenLog)
            if (entry == "activate 2000")
                return true;
        return false;
    };
    m_pMissions->PlayScene(kLogo, true, -1);
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        FrontEnd().UpdateFlow();
        EXPECT_FALSE(menuShown()) << frame;
    }
    // The logo's last frame: it ends, and the menu shows in the same frame.
    FrontEnd().UpdateFlow();
    EXPECT_FALSE(m_pMissions->IsScenePlaying());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));

    // Another blocking scene at the first frame holds nothing back.
    DestroyGame();
    m_flow.m_screenLog.clear();
    m_pGame = CreateGame();
    m_pGame->InitGame(nullptr);
    m_pMissions = FindMissionController();
    m_pMissions->PlayScene(kOutro, true, -1);
    ASSERT_TRUE(m_pMissions->IsBlockingScene());
    FrontEnd().UpdateFlow();
    EXPECT_TRUE(menuShown());
}
