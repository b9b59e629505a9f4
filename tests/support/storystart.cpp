#include "storystart.h"

#include "game.h"
#include "gamecontrols.h"
#include "inputscript.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "scenetable.h"

bool StartCampaignFromMenu()
{
    PressMenuControl(CMainMenuScreen::MENU_NEW_GAME);
    PressMenuControl(CMainMenuScreen::NAME_START_TUTORIAL);
    CInputScript keys;
    return RunUntilShipFlies([&keys] {
        CMissionController* missions = FindMissionController();
        if (missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_INTRO)
            missions->StopScene();
        // A page of the welcome is turned with the select key, as the chats' pages are.
        CGame* game = GetGame();
        if (game != nullptr && game->IsConversationPlaying())
            keys.TapAction(GAME_ACTION_SELECT, 1);
    });
}
