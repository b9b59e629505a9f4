// The game flow as the layers below reach it, as far as it is built: the loading screen. The
// front end, the missions and the heads-up display still come from the stand-ins. The shell
// makes it through the service factory and deletes it after the game and before the sprite
// manager, so the loading picture goes with it.
#pragma once

#include "standins.h"

class CFlowEngine final : public CStandInFlow
{
public:
    CFlowEngine() = default;
    ~CFlowEngine() override;
    CFlowEngine(const CFlowEngine&) = delete;
    CFlowEngine& operator=(const CFlowEngine&) = delete;

    void ShowLoadingScreen(bool firstTime) override;
    void HideLoadingScreen() override;
};
