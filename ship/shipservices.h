#pragma once
// The ship subsystem as the game core below it reaches it (the ship seam): the level
// definition gets the real component library here, the object factory the player ship and the
// home station, the quadtree the ship's reach with its shield, the warps the station's engines
// and bay petals, and the ship's call the station.
#include "shipinterface.h"

class CShipServices final : public CShipInterface
{
public:
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override;
    float GetEffectiveRadius(CGameObject& playerShip) override;
    // Each does nothing for an object that is not the home station.
    void SetStationEngineHold(CGameObject& station, bool hold) override;
    void SetStationEnginesOff(CGameObject& station, bool off) override;
    void SetStationPartsFrame(CGameObject& station, int32_t frame) override;
    void AnimateStationParts(CGameObject& station, bool forwards, float playRate) override;
    void SummonStation(CGameObject& station, const CVector2& position) override;
};
