/*
 * Shared helpers for the enemies: reading an effect name out of a data block, spawning a one-off
 * effect that is placed, angled and started at once, and handling contact with another object.
 * Contact runs the body collision through RespondToContact and then uses the same spawner for
 * sparks at the touch point.
 */
#include "enemyeffects.h"

#include "blocktree.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectbody.h"

namespace
{
constexpr size_t kMaxEffectName = 47;
constexpr const char* kContactEffect = "smallSparks";
} // namespace

std::string ReadEffectName(const CBlock& block, const char* key)
{
    char name[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, name, sizeof(name)))
        return std::string();
    // Longer values are cut to kMaxEffectName: a 60-character value keeps its first 47.
    return std::string(name).substr(0, kMaxEffectName);
}

EmitterId StartEnemyEffect(const char* name, CGameObject* owner, const CVector2& at, float angle)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    // A null manager, a null name and an empty name all start nothing and give kNoEmitter.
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

bool TouchAsEnemy(CGameObject& enemy, CGameObject& other)
{
    // Objects of the same kind or the same team never touch, so there is no collision response and
    // no sparks.
    if (other.GetKind() == enemy.GetKind() || other.GetHeader().m_team == enemy.GetHeader().m_team)
        return false;
    CVector2 point;
    if (!RespondToContact(enemy, other, point))
        return false;
    // A dead enemy still collides but makes no sparks.
    if (enemy.GetBody().m_health > 0)
        StartEnemyEffect(kContactEffect, nullptr, point);
    return true;
}
