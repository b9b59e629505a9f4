// The game flow's share of the game services, which the program installs: today the loading
// screen. The rest still answers as the do-nothing services do.
#pragma once

#include "gameservices.h"

class CGameFlowServices : public CGameServices
{
public:
    void ShowLoadingScreen(bool firstTime) override;
    void HideLoadingScreen() override;
    void ReleaseLoadingScreen() override;
};
