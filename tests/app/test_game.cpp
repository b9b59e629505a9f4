#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "eventlog.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "gametestdoubles.h"
#include "leveldef.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "targetselect.h"

namespace
{
// Adds nothing: the game, the doubles, the services log, the clock and Frame all come from the
// fixture base.
class GameTest : public ::testing::Test, public CGameFixtureBase
{
};

TEST_F(GameTest, InitAndShutdownKeepTheirOrder)
{
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateNone);
    m_pGame->InitGame(&m_sprites);
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    const std::vector<std::string> init = {"create zones",   "zones data\\game1.txt", "create frontend",
                                           "init frontend",  "create mission",
                                           "create effects data\\effect.txt", "load quotes"};
    EXPECT_EQ(m_services.m_log, init);
    // getcwd returns null when the folder does not fit or cannot be read, which the assertion
    // catches. The start folder must equal the working folder at InitGame.
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    EXPECT_EQ(m_pGame->GetStartFolder(), folder);

    m_services.m_log.clear();
    // Showing the background creates and loads it on demand, so the shutdown log below begins with
    // those calls. Shutdown then releases the quotes and the effects before the zones, front end
    // and mission, and hides and deletes the background last.
    m_pGame->ShowFrontEndBackground(true);
    m_pGame->ShutdownGame();
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateShutdown);
    const std::vector<std::string> shutdown = {
        "create background", "load background data\\init0.txt proc1", "show background on",
        "release quotes", "delete effects data\\effect.txt", "delete zones", "delete frontend",
        "delete mission", "show background off", "delete background"};
    EXPECT_EQ(m_services.m_log, shutdown);
}

TEST_F(GameTest, StartAndEndLevelOnTheFirstLevelFile)
{
    m_pGame->InitGame(&m_sprites);
    m_pGame->GetPlayState().m_storyEmitter = 7;

    m_services.m_log.clear();
    ASSERT_TRUE(m_pGame->StartLevel());
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateLevel);
    const CLevelDef* level = m_pGame->GetLevelDef();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetWorldWidth(), 4096);
    // The values read from the first level file; the camera lag also comes from that level start.
    EXPECT_EQ(level->GetTreeDepth(), 5);
    EXPECT_EQ(level->GetTotalAsteroidMass(), 2400);
    EXPECT_FLOAT_EQ(level->GetRatioSmall(), 0.5f);
    EXPECT_FLOAT_EQ(level->GetRatioMedium(), 0.8f);
    EXPECT_FLOAT_EQ(level->GetRatioLarge(), 0.2f);
    EXPECT_FLOAT_EQ(level->GetChanceOfGems(), 0.25f);
    EXPECT_FLOAT_EQ(m_pGame->GetCamera()->GetLag(), 0.15f);
    EXPECT_NE(m_pGame->GetObjectManager(), nullptr);
    EXPECT_NE(m_pGame->GetQuadTree(), nullptr);
    EXPECT_NE(m_pGame->GetFlowGrid(), nullptr);
    EXPECT_NE(m_pGame->GetHud(), nullptr);
    EXPECT_NE(level->GetComponentLibrary(), nullptr);
    const std::vector<std::string> start = {"create hud",
                                            "load hud data\\hud.txt",
                                            "create library",
                                            "components data\\components.txt",
                                            "check components",
                                            "ships data\\playerShips.txt",
                                            "asteroids",
                                            "backdrop"};
    EXPECT_EQ(m_services.m_log, start);

    ObjectId id = 0;
    // A live object gives EndLevel objects to free, so the asteroids are shown to be freed after
    // them.
    ASSERT_TRUE(m_pGame->GetObjectManager()->CreateObject(1, id));

    m_services.m_log.clear();
    m_pGame->EndLevel();
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    // The story's effect is stopped for good through the effect manager.
    const std::vector<std::string> end = {"free asteroids after objects", "hide backdrop", "free backdrop",
                                          "delete library", "stop emitter 7 detach", "delete hud"};
    EXPECT_EQ(m_services.m_log, end);
    // The story emitter 7 set before the level is stopped and detached through the effect manager,
    // then reset to kNoEmitter. Every per-level pointer is null again.
    EXPECT_EQ(m_pGame->GetPlayState().m_storyEmitter, kNoEmitter);
    EXPECT_EQ(m_pGame->GetObjectManager(), nullptr);
    EXPECT_EQ(m_pGame->GetQuadTree(), nullptr);
    EXPECT_EQ(m_pGame->GetLevelDef(), nullptr);
    EXPECT_EQ(m_pGame->GetFlowGrid(), nullptr);
    EXPECT_EQ(m_pGame->GetHud(), nullptr);

    // Between levels there is nothing to end.
    m_services.m_log.clear();
    // A second EndLevel with no level running logs nothing and keeps the state Initialised.
    m_pGame->EndLevel();
    EXPECT_TRUE(m_services.m_log.empty());
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);

    // A second level can follow; destroying the game with it running ends it cleanly.
    ASSERT_TRUE(m_pGame->StartLevel());
}

// Events of a level that ended reach no one: a kill posted in its last frame does not count in
// the next level, nor in a game loaded or started after it.
TEST_F(GameTest, EndingALevelForgetsItsEvents)
{
    m_pGame->InitGame(&m_sprites);
    // Records what the game's event queue delivers, so that events from the ended level can be
    // shown to never arrive.
    CEventLog log(*m_pGame->GetGameEvents());
    ASSERT_TRUE(m_pGame->StartLevel());
    CGameEvent kill;
    kill.m_value = 25;
    m_pGame->GetGameEvents()->Post(kill);
    EXPECT_EQ(m_pGame->GetGameEvents()->GetPendingCount(), 1u);
    m_pGame->EndLevel();
    // EndLevel drops the pending kill rather than delivering it.
    EXPECT_EQ(m_pGame->GetGameEvents()->GetPendingCount(), 0u);
    ASSERT_TRUE(m_pGame->StartLevel());
    m_pGame->DeliverGameEvents();
    EXPECT_TRUE(log.Take().empty());
    // The next level's own events come through.
    m_pGame->GetGameEvents()->Post(kill);
    // Only the kill posted in this level reaches the log.
    EXPECT_EQ(log.Take().size(), 1u);
}

TEST_F(GameTest, StartLevelReturnsToTheStartFolder)
{
    m_pGame->InitGame(&m_sprites);
    const std::string start = m_pGame->GetStartFolder();
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path();
    // StartLevel is called from another folder; the level still loads at width 4096 and the
    // working folder is the start folder again afterwards.
    ASSERT_EQ(chdir(elsewhere.c_str()), 0);
    ASSERT_TRUE(m_pGame->StartLevel());
    char folder[4096];
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    EXPECT_EQ(start, folder);
    EXPECT_EQ(m_pGame->GetLevelDef()->GetWorldWidth(), 4096);
}

TEST_F(GameTest, FrontEndBackgroundAndEffectReload)
{
    m_pGame->InitGame(&m_sprites);
    m_services.m_log.clear();
    m_pGame->ShowFrontEndBackground(false);
    // With no background yet, hiding it creates nothing.
    EXPECT_TRUE(m_services.m_log.empty());
    m_pGame->ShowFrontEndBackground(true);
    m_pGame->ShowFrontEndBackground(true);
    EXPECT_EQ(m_services.IndexOf("create background"), 0);
    // Two shows create and load once: 2 + 2 = 4 entries.
    EXPECT_EQ(m_services.m_log.size(), 4u); // one creation and load, two shows

    // The limiter advances a shown background once per frame.
    m_services.m_log.clear();
    Frame();
    EXPECT_EQ(m_services.m_log, std::vector<std::string>{"update background"});

    m_services.m_log.clear();
    m_pGame->ReloadEffects();
    // The alarms are unloaded before the effect manager is replaced and loaded after it.
    const std::vector<std::string> reload = {"unload alarms", "delete effects data\\effect.txt",
                                             "create effects data\\effect.txt", "load alarms"};
    EXPECT_EQ(m_services.m_log, reload);

    // Without an effect manager the alarms are still reloaded, and none is made.
    m_services.m_noEffects = true;
    // This reload deletes the existing manager and makes none, so the next reload shows only the
    // alarm calls.
    m_pGame->ReloadEffects();
    ASSERT_EQ(m_pGame->GetEffectManager(), nullptr);
    m_services.m_log.clear();
    m_pGame->ReloadEffects();
    EXPECT_EQ(m_services.m_log, (std::vector<std::string>{"unload alarms", "load alarms"}));
}

TEST_F(GameTest, FrameLimiterAndGameClock)
{
    struct Case
    {
        const char* name;
        bool paused;
        bool conversation;
        uint32_t work;
        uint32_t advance;
        uint32_t sleep;
    };
    // The budget is 40 ms (25 frames a second). 10 ms of work sleeps 30; 55 ms or exactly 40
    // sleeps nothing; the clock still advances 40, not the time worked. Paused or during a
    // conversation, neither game time nor the frame count moves, and 5 ms of work sleeps 35.
    const Case cases[] = {
        {"plain frame", false, false, 10, 40, 30},
        {"slow frame", false, false, 55, 40, 0},
        {"exactly the budget", false, false, 40, 40, 0},
        {"paused", true, false, 5, 0, 35},
        {"conversation", false, true, 5, 0, 35},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pGame->SetPaused(c.paused);
        m_conversation = c.conversation;
        const uint32_t time = m_pGame->GetGameTime();
        const uint32_t frames = m_pGame->GetFrameCount();
        m_clock.ClearSleeps();
        m_pGame->GetPlayState().m_attackerCount = 7;
        Frame([&] {
            // The attacker count set to 7 above is already 0 when the frame's work runs.
            EXPECT_EQ(m_pGame->GetPlayState().m_attackerCount, 0);
            m_clock.Advance(c.work);
        });
        EXPECT_EQ(m_pGame->GetGameTime() - time, c.advance);
        EXPECT_EQ(m_pGame->GetFrameCount() - frames, c.advance / 40);
        if (c.sleep == 0)
            EXPECT_TRUE(m_clock.GetSleeps().empty());
        else
            EXPECT_EQ(m_clock.GetSleeps(), std::vector<uint32_t>{c.sleep});
    }
    EXPECT_EQ(m_pGame->GetFrameRate(), 25u);
}

TEST_F(GameTest, ResetPlayStateKeepsWhatOutlivesAGame)
{
    // Three frames of 40 ms put the game time at 120, so the stage start time copied from it is
    // not zero, and the survival start time reads 120 as well.
    for (int i = 0; i < 3; ++i)
        Frame();
    CPlayState& state = m_pGame->GetPlayState();
    state.m_quickAction = true;
    state.m_survival = true;
    state.m_noDeath = true;
    state.m_timedSurvival = true;
    state.m_gameStartTime = 9;
    state.m_survivalCredits = 9;
    state.m_survivalStage = 4;
    state.m_survivalShipLevel = 5;
    state.m_bossArmed = true;
    state.m_stageEnding = true;
    state.m_savedShipPosition = CVector2(3.0f, 4.0f);
    m_pGame->ResetPlayState();
    // Mode flags and the game start time outlive the reset; debug flags, survival progress, boss
    // and stage flags and the saved position are cleared, and the ship level goes back to 1.
    EXPECT_TRUE(state.m_quickAction);
    EXPECT_TRUE(state.m_survival);
    EXPECT_TRUE(state.m_timedSurvival);
    EXPECT_EQ(state.m_gameStartTime, 9u);
    EXPECT_FALSE(state.m_noDeath);
    EXPECT_EQ(state.m_survivalCredits, 0);
    EXPECT_EQ(state.m_survivalStage, 0);
    EXPECT_EQ(state.m_survivalShipLevel, 1);
    EXPECT_FALSE(state.m_bossArmed);
    EXPECT_FALSE(state.m_stageEnding);
    EXPECT_EQ(state.m_savedShipPosition, CVector2());
    EXPECT_EQ(state.m_stageStartTime, m_pGame->GetGameTime());
    EXPECT_EQ(state.m_survivalStartTime, 120u);
}

// The object core reads the running game through its context: the game answers while it exists.
TEST_F(GameTest, GameIsTheObjectCoresContextWhileItExists)
{
    CGameContext& context = GetGameContext();
    ASSERT_EQ(&context, static_cast<CGameContext*>(m_pGame));
    m_pGame->InitGame(&m_sprites);
    // Before any level, the context reports width 0 and no object manager.
    EXPECT_EQ(context.GetWorldWidth(), 0);
    EXPECT_EQ(context.GetObjectManager(), nullptr);

    ASSERT_TRUE(m_pGame->StartLevel());
    EXPECT_EQ(context.GetWorldWidth(), 4096);
    EXPECT_EQ(context.GetObjectManager(), m_pGame->GetObjectManager());
    EXPECT_EQ(context.GetQuadTree(), m_pGame->GetQuadTree());
    EXPECT_EQ(context.GetFlowGrid(), m_pGame->GetFlowGrid());
    Frame();
    Frame();
    // The frame count starts at 0 for this game, so two frames give 2.
    EXPECT_EQ(context.GetFrameCount(), 2u);
    EXPECT_EQ(context.GetFrameRate(), 25u);

    m_services.m_mode = 2;
    EXPECT_EQ(context.GetGameFlowMode(), 2);
    m_conversation = true;
    EXPECT_TRUE(context.IsConversationPlaying());
    m_conversation = false;

    m_pGame->GetCamera()->SetPosition(1000.0f, 2000.0f);
    EXPECT_EQ(context.GetCameraPosition().x, 1000.0f);
    EXPECT_EQ(context.GetCameraPosition().y, 2000.0f);
    EXPECT_EQ(context.GetScreenWidth(), 640);
    // With the camera at (1000, 2000) and a screen 640 wide, (1639, 2479) counts as on screen with
    // no margin. An x of 989 is 11 left of the camera, beyond a margin of 10.
    EXPECT_TRUE(context.IsOnScreen(CVector2(1639.0f, 2479.0f), 0.0f));
    EXPECT_FALSE(context.IsOnScreen(CVector2(989.0f, 2100.0f), 10.0f));

    // The ids the game flow sets are the ones the core's target selection finds.
    ObjectId ship = 0;
    ASSERT_TRUE(m_pGame->GetObjectManager()->CreateObject(1, ship));
    CGameObject* object = nullptr;
    ASSERT_TRUE(m_pGame->GetObjectManager()->FindObject(ship, object));
    object->GetBody().m_position.Set(100.0f, 0.0f);
    CVector2 direction;
    float gap = -1.0f;
    // No player ship id is set yet, so target selection finds nothing even though an object sits
    // at (100, 0).
    EXPECT_EQ(GetShipTargetInfo(CVector2(), 0.0f, direction, gap), nullptr);
    *m_pGame->GetPlayerShipId() = ship;
    EXPECT_EQ(*context.GetPlayerShipId(), ship);
    EXPECT_EQ(GetShipTargetInfo(CVector2(), 0.0f, direction, gap), object);

    // An object leaving play is announced to the zones.
    m_services.m_log.clear();
    m_pGame->GetObjectManager()->QueueDelete(ship);
    // The zones hear of the removal as soon as the delete is queued.
    EXPECT_EQ(m_services.m_log, std::vector<std::string>{"object removed"});

    DestroyGame();
    // m_pGame is cleared because the game it pointed at is gone; the context then falls back to
    // one with no object manager.
    m_pGame = nullptr;
    EXPECT_NE(&GetGameContext(), &context);
    EXPECT_EQ(GetGameContext().GetObjectManager(), nullptr);
}
} // namespace
