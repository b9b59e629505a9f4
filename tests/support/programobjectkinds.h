#pragma once
// The object kinds as the program registers them, for as long as this lives: what each kind was
// built with before comes back at its end. The table of constructors is the process's, and tests
// of one program share a process; without this, the game's station, ships and enemies would stay
// registered after a headless run of the program and change what the next test builds (the flow's
// tests would enter play with a home station of the game's own warping in, the ship docked).
#include <array>

#include "enemykinds.h"
#include "objectfactory.h"
#include "objectkinds.h"
#include "shipkinds.h"

class CProgramObjectKinds
{
  public:
    CProgramObjectKinds()
    {
        // The table is only written through its setter, which hands back what it replaces: each
        // kind's constructor is read by swapping it out and straight back.
        for (int32_t kind = OBJECT_KIND_DUMB; kind < OBJECT_KIND_COUNT; ++kind)
        {
            m_previous[kind] = SetObjectConstructor(kind, nullptr);
            SetObjectConstructor(kind, m_previous[kind]);
        }
        RegisterObjectKinds();
        RegisterShipKinds();
        RegisterEnemyKinds();
    }
    ~CProgramObjectKinds()
    {
        for (int32_t kind = OBJECT_KIND_DUMB; kind < OBJECT_KIND_COUNT; ++kind)
            SetObjectConstructor(kind, m_previous[kind]);
    }
    CProgramObjectKinds(const CProgramObjectKinds&) = delete;
    CProgramObjectKinds& operator=(const CProgramObjectKinds&) = delete;

  private:
    std::array<ObjectConstructor, OBJECT_KIND_COUNT> m_previous{};
};
