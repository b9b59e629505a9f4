#pragma once
// The world service the program wires in: it makes the zone manager the game object owns. The
// level's backdrop and the front end's animated background are drawn by parts of the world still
// to come; until then the level plays without a backdrop and the front end without a background.
#include "worldinterface.h"

class CWorldEngine final : public CWorldInterface
{
public:
    std::unique_ptr<CGameWorld> CreateZoneManager() override;
    // None yet: the game shows no front-end background.
    std::unique_ptr<CGameBackground> CreateBackground() override { return nullptr; }

    void LoadBackdrop(CBlock&) override {}
    void ShowBackdrop(bool) override {}
    void FreeBackdrop() override {}
    void UpdateBackdrop() override {}
    void SetBackdropFrameForNode() override {}
};
