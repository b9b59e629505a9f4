#pragma once
// The world service the program wires in: it makes the zone manager the game object owns and
// brings the world's console commands while it lives. The level's backdrop and the front end's
// animated background are drawn by parts of the world still to come; until then the level plays
// without a backdrop and the front end without a background.
#include "worldinterface.h"

class CWorldEngine final : public CWorldInterface
{
public:
    // Registers the world's console commands with the console, when there is one.
    CWorldEngine();
    ~CWorldEngine() override;
    CWorldEngine(const CWorldEngine&) = delete;
    CWorldEngine& operator=(const CWorldEngine&) = delete;

    std::unique_ptr<CGameWorld> CreateZoneManager() override;
    // None yet: the game shows no front-end background.
    std::unique_ptr<CGameBackground> CreateBackground() override { return nullptr; }

    void LoadBackdrop(CBlock&) override {}
    void ShowBackdrop(bool) override {}
    void FreeBackdrop() override {}
    void UpdateBackdrop() override {}
    void SetBackdropFrameForNode() override {}

private:
    bool m_commandsRegistered = false;
};
