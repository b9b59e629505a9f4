#include "objectkinds.h"

#include "asteroid.h"
#include "objectfactory.h"

void RegisterObjectKinds()
{
    SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
}
