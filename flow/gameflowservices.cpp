/*
 * Hands the game services' loading-screen calls on to the loading screen's own global functions.
 */
#include "gameflowservices.h"

#include "loadingscreen.h"

void CGameFlowServices::ShowLoadingScreen(bool firstTime)
{
    ::ShowLoadingScreen(firstTime);
}

void CGameFlowServices::HideLoadingScreen()
{
    ::HideLoadingScreen();
}

void CGameFlowServices::ReleaseLoadingScreen()
{
    ::ReleaseLoadingScreen();
}
