#include "shipservices.h"

#include "componentlibrary.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "playership.h"

std::unique_ptr<CGameComponents> CShipServices::CreateComponentLibrary()
{
    return std::make_unique<CComponentLibrary>();
}

float CShipServices::GetEffectiveRadius(CGameObject& playerShip)
{
    if (auto* ship = dynamic_cast<CPlayerShip*>(&playerShip))
        return ship->GetEffectiveRadius();
    return playerShip.GetBody().m_radius;
}
