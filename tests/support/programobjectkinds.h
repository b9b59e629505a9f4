#pragma once
// The object kinds as the program registers them, for as long as this lives: what each kind was
// built with before comes back at its end. Without this, the game's station, ships and enemies
// would stay registered after a headless run of the program and change what the next test of the
// same program builds (the flow's tests would enter play with a home station of the game's own
// warping in, the ship docked).
#include "enemykinds.h"
#include "objectkinds.h"
#include "objectkindscope.h"
#include "shipkinds.h"

class CProgramObjectKinds
{
  public:
    CProgramObjectKinds()
    {
        RegisterObjectKinds();
        RegisterShipKinds();
        RegisterEnemyKinds();
    }

  private:
    // Made before the kinds are registered, so that it keeps the table as it stood.
    CObjectKindsScope m_scope;
};
