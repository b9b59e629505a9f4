// A whole run of the program's real services headless, as a player makes it: the loading picture
// and the logo, the main menu, quick action played for a few thousand frames (the ship flown,
// firing and pulling with its beam while the zone's aliens come), back to the main menu through
// the pause's warning, and a new campaign's first lesson, paused on the way (the arrows that move
// between the warning's buttons neither fly the ship nor count for the lesson). The console log of
// that run must hold no line that reports something wrong: a missing or unreadable file, a name
// nothing defines, a failure. Such a line is what a player's console.log would show for content
// that did not load.
#include <SDL.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "exitwarning.h"
#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "inputscript.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "objectmanager.h"
#include "scenetable.h"
#include "storystart.h"
#include "uicontrol.h"
#include "userfiles.h"
#include "playfixture.h"
#include "playthrough.h"

namespace
{
class FullRunTest : public CPlaySoundTest
{
protected:
    std::string Log() const { return ReadFile(m_folder + "/console.log"); }

    // Frames of play: the ship turns, thrusts, fires both groups and pulls with its beam in a
    // fixed pattern, its hull kept whole so that play goes on. False when a position stopped being
    // a number.
    static bool Fly(int32_t frames)
    {
        CGame& game = *GetGame();
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            game.GetPlayState().m_noDeath = true;
            CGameControls& controls = *game.GetControls();
            const int32_t step = frame % 200;
            if (step < 70)
                controls.MarkDown(GAME_ACTION_THRUST);
            if (step % 4 < 2)
                controls.MarkDown(step < 100 ? GAME_ACTION_FIRE1 : GAME_ACTION_FIRE2);
            if (step >= 70 && step < 95)
                controls.MarkDown(GAME_ACTION_TURN_LEFT);
            if (step >= 100 && step < 160)
                controls.MarkDown(GAME_ACTION_TRACTOR);
            if (step >= 160 && step < 180)
                controls.MarkDown(GAME_ACTION_TURN_RIGHT);
            if (!RunFrames(1))
                return false;
            bool wrapped = false;
            CObjectManager& objects = *game.GetObjectManager();
            for (CGameObject* object = objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
                 object = objects.GetNextObject(wrapped))
                if (!std::isfinite(object->GetPosition().x) || !std::isfinite(object->GetPosition().y))
                    return false;
        }
        return true;
    }
};
} // namespace

TEST(FullRunLog, TroubleLinesAreFound)
{
    const std::string log = "---- Console log ----\nSound system started - dsound\n"
                            "data/sfx/x.wav: cannot be read as a wave file\nLoading level 1\n"
                            "Effect \"boom\" not found\nsprite sheet missing: data/a.spr\n";
    const std::vector<std::string> expected = {"data/sfx/x.wav: cannot be read as a wave file",
                                               "Effect \"boom\" not found", "sprite sheet missing: data/a.spr"};
    EXPECT_EQ(TroubleLines(log), expected);
}

TEST_F(FullRunTest, LogoMenuQuickActionAndCampaignLogNoTrouble)
{
    CreateUserFolders();
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    // The loading picture and the logo play out by themselves before the menu takes over (its
    // backdrop is a scene too).
    ASSERT_TRUE(RunFramesUntil(
        [] {
            CFrontEnd* frontEnd = FindFrontEnd();
            CMissionController* missions = FindMissionController();
            return frontEnd != nullptr && frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_MAIN_MENU) &&
                   missions != nullptr && (!missions->IsScenePlaying() || missions->GetSceneIndex() != SCENE_LOGO);
        },
        1000));
    ASSERT_TRUE(RunFrames(50));

    ASSERT_TRUE(StartQuickActionFromMenu());
    ASSERT_TRUE(Fly(3000)) << "a position stopped being a number";
    ASSERT_EQ(GetGame()->GetGameFlowMode(), 0) << "still in play";

    // Escape, and the warning's main menu button: the level ends and the menu shows.
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_ESCAPE, true));
    ASSERT_TRUE(RunFrames(1));
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_ESCAPE, false));
    ASSERT_TRUE(RunFrames(1));
    ASSERT_TRUE(frontEnd->GetExitWarning().IsOpen());
    frontEnd->GetExitWarning().OnEvent(CExitWarning::WARNING_MAIN_MENU, UI_EVENT_ACTIVATE);
    ASSERT_TRUE(RunFrames(2));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    ASSERT_TRUE(RunFrames(25));
    // New campaign, the tutorial under the default name, the intro skipped as a player skips it:
    // the first lesson's ship flies in.
    ASSERT_TRUE(StartCampaignFromMenu()) << "the first lesson's ship never flew\n" << Log();

    // The welcome read (its pages turned with the select key), the flying lesson begins, and no
    // arrow has counted yet.
    CInputScript keys;
    const CMissionState& mission = FindMissionController()->GetMissionState();
    for (int32_t frame = 0; frame < 400 && (mission.m_tutorialStep != 1 || GetGame()->IsConversationPlaying());
         ++frame)
        ASSERT_TRUE(GetGame()->IsConversationPlaying() ? keys.TapAction(GAME_ACTION_SELECT, 1) : RunFrames(1));
    ASSERT_EQ(mission.m_tutorialStep, 1) << "the flying lesson";
    for (const bool seen : mission.m_flySeen)
        ASSERT_FALSE(seen);
    // Paused with Escape: the arrows move between the warning's buttons, and neither fly the ship
    // nor count for the lesson.
    CGameObject* ship = FindGameObject(*GetGame()->GetPlayerShipId());
    ASSERT_NE(ship, nullptr);
    const CVector2 pausedAt = ship->GetPosition();
    ASSERT_TRUE(keys.TapKey(SDL_SCANCODE_ESCAPE, 1));
    ASSERT_TRUE(frontEnd->GetExitWarning().IsOpen());
    for (const SDL_Scancode arrow : {SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
        ASSERT_TRUE(keys.TapKey(arrow, 3));
    ASSERT_TRUE(frontEnd->GetExitWarning().IsOpen());
    for (const bool seen : mission.m_flySeen)
        EXPECT_FALSE(seen) << "an arrow pressed under the warning counted as flying";
    ship = FindGameObject(*GetGame()->GetPlayerShipId());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetPosition().x, pausedAt.x);
    EXPECT_EQ(ship->GetPosition().y, pausedAt.y);
    // Resumed, an arrow counts once the resumed controls take keys again.
    frontEnd->GetExitWarning().OnEvent(CExitWarning::WARNING_RESUME, UI_EVENT_ACTIVATE);
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(keys.TapKey(SDL_SCANCODE_LEFT, 3));
    EXPECT_TRUE(mission.m_flySeen[GAME_ACTION_TURN_LEFT - GAME_ACTION_THRUST]);

    ASSERT_TRUE(Fly(500)) << "a position stopped being a number";
    AppShutdown();

    const std::string log = Log();
    ASSERT_NE(log.find("Services running as stand-ins:"), std::string::npos) << log;
    for (const std::string& line : TroubleLines(log))
        ADD_FAILURE() << line;
}
