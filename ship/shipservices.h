#pragma once
// The ship subsystem as the game core below it reaches it (the ship seam): the level
// definition gets the real component library here. The player ship and the home station are
// not objects of the game yet; until they are, the reach of a ship is its body's radius and
// there is no station engine or body to drive.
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
};
