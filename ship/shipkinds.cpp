#include "shipkinds.h"

#include "objectfactory.h"
#include "playership.h"

void RegisterShipKinds()
{
    SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, &ConstructPlayerShip);
}
