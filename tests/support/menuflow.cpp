#include "menuflow.h"

#include "application.h"
#include "frontend.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "scenetable.h"
#include "window.h"

CMainMenuScreen* FindMainMenu()
{
    CFrontEnd* frontEnd = FindFrontEnd();
    return frontEnd != nullptr
               ? dynamic_cast<CMainMenuScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_MAIN_MENU)))
               : nullptr;
}

void PressMenuControl(int32_t controlId)
{
    CMainMenuScreen* menu = FindMainMenu();
    if (menu == nullptr)
        return;
    menu->SetInputGuard(0);
    CScreen::EventCallback(menu, controlId, UI_EVENT_ACTIVATE, 0);
}

bool RunFrames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        bool quit = false;
        while (PumpWindowEvent(quit))
        {
        }
        if (!AppFrame())
            return false;
    }
    return true;
}

bool ShowMainMenu()
{
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    CFrontEnd* frontEnd = FindFrontEnd();
    return RunFrames(1) && frontEnd != nullptr &&
           frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_MAIN_MENU) && FindMainMenu() != nullptr;
}

namespace
{
// Frames until the ship is in play, active and done with its warp (at most 400); each frame may
// first skip a scene that holds play back.
bool RunUntilShipFlies(bool skipIntro)
{
    CGame* game = GetGame();
    for (int32_t frame = 0; frame < 400 && game != nullptr; ++frame)
    {
        if (!RunFrames(1))
            return false;
        CMissionController* missions = FindMissionController();
        if (skipIntro && missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_INTRO)
            missions->StopScene();
        CObjectManager* objects = game->GetObjectManager();
        CGameObject* ship = FindGameObject(*game->GetPlayerShipId());
        if (game->GetGameFlowMode() == 0 && objects != nullptr && ship != nullptr && objects->GetWarpCount() == 0 &&
            ship->GetHeader().m_active)
            return true;
    }
    return false;
}
} // namespace

bool StartQuickActionFromMenu()
{
    PressMenuControl(CMainMenuScreen::MENU_QUICK_ACTION);
    PressMenuControl(CMainMenuScreen::QUICK_START);
    return RunUntilShipFlies(false);
}

bool StartCampaignFromMenu()
{
    PressMenuControl(CMainMenuScreen::MENU_NEW_GAME);
    PressMenuControl(CMainMenuScreen::NAME_START_TUTORIAL);
    return RunUntilShipFlies(true);
}
