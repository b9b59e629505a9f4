#include "storystart.h"

#include <SDL.h>

#include <cstdint>

#include "game.h"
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
    int32_t enterPhase = 0;
    const bool flying = RunUntilShipFlies([&keys, &enterPhase] {
        CMissionController* missions = FindMissionController();
        if (missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_INTRO)
            missions->StopScene();
        CGame* game = GetGame();
        if (game != nullptr && game->IsConversationPlaying())
        {
            // Down one frame, up the next few.
            enterPhase = (enterPhase + 1) % 6;
            keys.HoldKey(SDL_SCANCODE_RETURN, enterPhase == 0);
        }
        else
            keys.ReleaseAll();
    });
    keys.ReleaseAll();
    return flying;
}
