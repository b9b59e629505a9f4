#include "effectsengine.h"

#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "effectmanager.h"
#include "objectfactory.h"

CEffectsEngine::CEffectsEngine()
{
    SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
}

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

int32_t CEffectsEngine::GetAsteroidKind(CGameObject& object)
{
    const CAsteroid* asteroid = dynamic_cast<const CAsteroid*>(&object);
    if (asteroid == nullptr || asteroid->GetAsteroidDef() == nullptr)
        return 0;
    return asteroid->GetAsteroidDef()->m_kind;
}
