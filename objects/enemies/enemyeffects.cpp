#include "enemyeffects.h"

#include "gamecontext.h"

EmitterId StartEnemyEffect(const char* name, CGameObject* owner, const CVector2& at, float angle)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr || name == nullptr || name[0] == '\0')
        return kNoEmitter;
    const EmitterId emitter = effects->SpawnEffect(name, owner, true, false, false);
    if (emitter == kNoEmitter)
        return kNoEmitter;
    effects->SetEmitterAngle(emitter, angle);
    effects->SetEmitterPosition(emitter, at);
    effects->StartEmitter(emitter);
    return emitter;
}
