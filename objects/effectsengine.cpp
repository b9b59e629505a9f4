#include "effectsengine.h"

#include <new>

#include "effectmanager.h"

std::unique_ptr<CGameEffects> CEffectsEngine::CreateEffectManager(const char* fileName)
{
    return std::unique_ptr<CGameEffects>(new (std::nothrow) CEffectManager(fileName));
}
