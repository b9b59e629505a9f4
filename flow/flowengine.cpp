#include "flowengine.h"

#include "loadingscreen.h"

CFlowEngine::~CFlowEngine()
{
    ReleaseLoadingScreen();
}

void CFlowEngine::ShowLoadingScreen(bool firstTime)
{
    ::ShowLoadingScreen(firstTime);
}

void CFlowEngine::HideLoadingScreen()
{
    ::HideLoadingScreen();
}
