#pragma once
// The ship subsystem as the game core below it reaches it (the ship seam): the level
// definition gets the real component library here, the object factory the player ship, and
// the quadtree the ship's reach with its shield. The home station is not an object of the game
// yet; until it is there is no station engine or body to drive.
#include "shipinterface.h"

class CShipServices final : public CShipInterface
{
public:
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override;
    float GetEffectiveRadius(CGameObject& playerShip) override;
    void SetStationEngineHold(CGameObject&, bool) override {}
    void SetStationEnginesOff(CGameObject&, bool) override {}
    void SetStationPartsFrame(CGameObject&, int32_t) override {}
    void AnimateStationParts(CGameObject&, bool, float) override {}
    // The home station is not in play yet: a call reaches nothing.
    void SummonStation(CGameObject&, const CVector2&) override {}
};
