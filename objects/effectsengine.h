// The effects as the game object and the object core reach them: the real effect manager,
// made from the effect list file, and the level's asteroid definitions. The facts only the
// asteroid and enemy objects know come with those classes; until they exist every object
// answers 0.
#pragma once

#include "effectsinterface.h"

class CEffectsEngine final : public CEffectsInterface
{
  public:
    std::unique_ptr<CGameEffects> CreateEffectManager(const char* fileName) override;
    void LoadAsteroidDefs(CBlock& block) override;
    void FreeAsteroidDefs() override;
    int32_t GetMothershipConfig(CGameObject&) override { return 0; }
    int32_t GetAsteroidKind(CGameObject&) override { return 0; }
};
