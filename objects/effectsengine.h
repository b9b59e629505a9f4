// The effects as the game object and the object core reach them: the real effect manager,
// made from the effect list file, and the level's asteroid definitions and fields.
#pragma once

#include "effectsinterface.h"
#include "sectorobjectrecord.h"

class CEffectsEngine final : public CEffectsInterface
{
  public:
    std::unique_ptr<CGameEffects> CreateEffectManager(const char* fileName) override;
    void LoadAsteroidDefs(CBlock& block) override;
    void FreeAsteroidDefs() override;
    // Until a world keeps the nodes' records, the level's start node keeps its records here:
    // a new field is laid out for it each time a level starts.
    void PopulateAsteroidField() override;

  private:
    CSectorObjectRecord m_startNode[kMaxSectorObjects];
};
