#include "enemykinds.h"

#include "objectfactory.h"

void RegisterEnemyKinds()
{
    // No enemy class is built yet: every enemy kind stays without a constructor.
}
