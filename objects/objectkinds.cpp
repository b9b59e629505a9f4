/*
 * Registers the asteroid and worm constructors with the object factory.
 */
#include "objectkinds.h"

#include "asteroid.h"
#include "objectfactory.h"
#include "worm.h"

void RegisterObjectKinds()
{
    SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
    SetObjectConstructor(OBJECT_KIND_WORM, &ConstructWorm);
}
