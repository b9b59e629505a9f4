#include "effectsengine.h"

#include <new>

#include "asteroiddef.h"
#include "effectmanager.h"

std::unique_ptr<CGameEffects> CEffectsEngine::CreateEffectManager(const char* fileName)
{
    return std::unique_ptr<CGameEffects>(new (std::nothrow) CEffectManager(fileName));
}

void CEffectsEngine::LoadAsteroidDefs(CBlock& block)
{
    GetAsteroidDefs().Load(block);
}

void CEffectsEngine::FreeAsteroidDefs()
{
    GetAsteroidDefs().Free();
}
