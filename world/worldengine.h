#pragma once
// The world service the program wires in: it makes the zone manager the game object owns and
// brings the world's console commands while it lives. It also keeps the level's backdrop (the
// level file's STARFIELD block) and makes the front end's procedural background.
#include "backdrop.h"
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
    std::unique_ptr<CGameBackground> CreateBackground() override;

    // A STARFIELD block the game cannot hold ends the program as a data error naming the key.
    void LoadBackdrop(CBlock& block) override;
    void ShowBackdrop(bool show) override { m_backdrop.Show(show); }
    void FreeBackdrop() override { m_backdrop.Free(); }
    void UpdateBackdrop() override { m_backdrop.Update(); }
    // The marked picture shows the current zone's node in play.
    void SetBackdropFrameForNode() override;

    CBackdrop& GetBackdrop() { return m_backdrop; }

private:
    CBackdrop m_backdrop;
    bool m_commandsRegistered = false;
};
