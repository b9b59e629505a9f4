#include "shipservices.h"

#include "componentlibrary.h"
#include "gameobject.h"

std::unique_ptr<CGameComponents> CShipServices::CreateComponentLibrary()
{
    return std::make_unique<CComponentLibrary>();
}

float CShipServices::GetEffectiveRadius(CGameObject& playerShip)
{
    return playerShip.GetBody().m_radius;
}
