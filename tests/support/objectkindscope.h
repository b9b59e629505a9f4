#pragma once
// The table of object constructors as it stood when this was made, put back when it goes. The
// table is the process's, and the tests of one program share a process: a test that registers
// kinds of its own, or the game's, would otherwise change what every later test builds.
#include <array>

#include "objectfactory.h"

class CObjectKindsScope
{
  public:
    CObjectKindsScope()
    {
        // The table is only written through its setter, which hands back what it replaces: each
        // kind's constructor is read by swapping it out and straight back.
        for (int32_t kind = OBJECT_KIND_DUMB; kind < OBJECT_KIND_COUNT; ++kind)
        {
            m_previous[kind] = SetObjectConstructor(kind, nullptr);
            SetObjectConstructor(kind, m_previous[kind]);
        }
    }
    ~CObjectKindsScope()
    {
        for (int32_t kind = OBJECT_KIND_DUMB; kind < OBJECT_KIND_COUNT; ++kind)
            SetObjectConstructor(kind, m_previous[kind]);
    }
    CObjectKindsScope(const CObjectKindsScope&) = delete;
    CObjectKindsScope& operator=(const CObjectKindsScope&) = delete;

  private:
    std::array<ObjectConstructor, OBJECT_KIND_COUNT> m_previous{};
};
