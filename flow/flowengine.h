// The game flow as the layers below reach it: the game-flow controller with its screens, the
// mission controller with its scenes, the heads-up display of a level and the loading screen. The
// shell makes it through the service factory and deletes it after the game and before the sprite
// manager, so the loading picture goes with it.
#pragma once

#include "flowinterface.h"

class CFlowEngine final : public CFlowInterface
{
public:
    CFlowEngine() = default;
    ~CFlowEngine() override;
    CFlowEngine(const CFlowEngine&) = delete;
    CFlowEngine& operator=(const CFlowEngine&) = delete;

    std::unique_ptr<CGameFlow> CreateFrontEnd() override;
    std::unique_ptr<CGameMissions> CreateMissionController() override;
    std::unique_ptr<CGameHud> CreateHud() override;
    void ShowLoadingScreen(bool firstTime) override;
    void HideLoadingScreen() override;
};
