/*
 * Registers the player ship and station constructors with the object factory.
 */
#include "shipkinds.h"

#include "objectfactory.h"
#include "playership.h"
#include "station.h"

void RegisterShipKinds()
{
    SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, &ConstructPlayerShip);
    SetObjectConstructor(OBJECT_KIND_STATION, &ConstructStation);
}
