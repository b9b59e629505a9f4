// The game flow as the layers below reach it, as far as it is built: the loading screen, the
// mission controller with its scenes, the front end's per-frame run of it with the player's
// options and music, and the heads-up display. The rest of the front end still comes from the
// stand-ins. The shell makes it through the service factory and deletes it after the game and
// before the sprite manager, so the loading picture goes with it.
#pragma once

#include "standins.h"

class CFlowEngine final : public CStandInFlow
{
public:
    // With quick start the front end starts level 1 in play once the start-up scene has played.
    explicit CFlowEngine(bool quickStart = false) : m_quickStart(quickStart) {}
    ~CFlowEngine() override;
    CFlowEngine(const CFlowEngine&) = delete;
    CFlowEngine& operator=(const CFlowEngine&) = delete;

    std::unique_ptr<CGameFlow> CreateFrontEnd() override;
    std::unique_ptr<CGameMissions> CreateMissionController() override;
    std::unique_ptr<CGameHud> CreateHud() override;
    void ShowLoadingScreen(bool firstTime) override;
    void HideLoadingScreen() override;

private:
    bool m_quickStart = false;
};
