/*
 * Implements the flow interface by building the front end, the mission controller and the heads-up
 * display with non-throwing new. Loading-screen calls are passed on to the global functions.
 * Destruction releases the loading screen.
 */
#include "flowengine.h"

#include "frontend.h"
#include "hud.h"
#include "loadingscreen.h"
#include "missioncontroller.h"

#include <new>

CFlowEngine::~CFlowEngine()
{
    ReleaseLoadingScreen();
}

std::unique_ptr<CGameFlow> CFlowEngine::CreateFrontEnd()
{
    // A failed allocation gives an empty pointer instead of throwing.
    return std::unique_ptr<CGameFlow>(new (std::nothrow) CFrontEnd());
}

std::unique_ptr<CGameMissions> CFlowEngine::CreateMissionController()
{
    return std::unique_ptr<CGameMissions>(new (std::nothrow) CMissionController());
}

std::unique_ptr<CGameHud> CFlowEngine::CreateHud()
{
    return std::unique_ptr<CGameHud>(new (std::nothrow) CHud());
}

// The scope prefix calls the global function, not this method.
void CFlowEngine::ShowLoadingScreen(bool firstTime)
{
    ::ShowLoadingScreen(firstTime);
}

void CFlowEngine::HideLoadingScreen()
{
    ::HideLoadingScreen();
}
