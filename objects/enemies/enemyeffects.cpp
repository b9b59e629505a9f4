/*
 * Helpers for enemy particle effects: one reads an effect name from a data block, the other starts
 * a named effect at a given place and angle.
 */
#include "enemyeffects.h"

#include "blocktree.h"
#include "gamecontext.h"

namespace
{
constexpr size_t kMaxEffectName = 47;
} // namespace

std::string ReadEffectName(const CBlock& block, const char* key)
{
    char name[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, name, sizeof(name)))
        return std::string();
    // A missing key gives an empty name, and a name longer than 47 characters is cut to its first
    // 47.
    return std::string(name).substr(0, kMaxEffectName);
}

EmitterId StartEnemyEffect(const char* name, CGameObject* owner, const CVector2& at, float angle)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr || name == nullptr || name[0] == '\0')
        return kNoEmitter;
    const EmitterId emitter = effects->SpawnEffect(name, owner, true, false, false);
    if (emitter == kNoEmitter)
        return kNoEmitter;
    // The angle and position are set before the emitter starts.
    effects->SetEmitterAngle(emitter, angle);
    effects->SetEmitterPosition(emitter, at);
    effects->StartEmitter(emitter);
    return emitter;
}
