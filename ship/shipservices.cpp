/*
 * Lets code outside the ship library act on ships and stations through plain game objects: it
 * creates the component library and forwards radius, engine and parts requests to whatever player
 * ship or station lies behind a given object.
 */
#include "shipservices.h"

#include "componentlibrary.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "playership.h"
#include "station.h"

// The library is handed back through its CGameComponents base, and the caller owns it.
std::unique_ptr<CGameComponents> CShipServices::CreateComponentLibrary()
{
    return std::make_unique<CComponentLibrary>();
}

// Objects that are not a player ship fall back to their body radius.
float CShipServices::GetEffectiveRadius(CGameObject& playerShip)
{
    if (auto* ship = dynamic_cast<CPlayerShip*>(&playerShip))
        return ship->GetEffectiveRadius();
    return playerShip.GetBody().m_radius;
}

// Each station call does nothing when the object is not a CStation.
void CShipServices::SetStationEngineHold(CGameObject& station, bool hold)
{
    if (auto* home = dynamic_cast<CStation*>(&station))
        home->GetEngines().SetHold(hold);
}

void CShipServices::SetStationEnginesOff(CGameObject& station, bool off)
{
    if (auto* home = dynamic_cast<CStation*>(&station))
        home->GetEngines().SetEnginesOff(off);
}

void CShipServices::SetStationPartsFrame(CGameObject& station, int32_t frame)
{
    if (auto* home = dynamic_cast<CStation*>(&station))
        home->SetPartsFrame(frame);
}

void CShipServices::AnimateStationParts(CGameObject& station, bool forwards, float playRate)
{
    if (auto* home = dynamic_cast<CStation*>(&station))
        home->AnimateParts(forwards, playRate);
}

void CShipServices::SummonStation(CGameObject& station, const CVector2& position)
{
    if (auto* home = dynamic_cast<CStation*>(&station))
        home->Summon(position);
}
