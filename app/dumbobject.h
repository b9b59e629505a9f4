#pragma once
#include "gameobject.h"

// The plainest object: no behaviour of its own. Its draw plane stays where creation put it.
class CDumbObject : public CGameObject
{
public:
    static constexpr int32_t kKind = 1;

    CDumbObject() : CGameObject(kKind) {}

    void SetDrawPlane(uint8_t) override {}
};
