/*
 * Implements the shared effect helpers over the game context's effect manager. Spawning and
 * placing need only the effects interface, while lookups cast to the concrete effect manager and
 * so return null under any other implementation.
 */
#include "shipemitters.h"

#include "effectmanager.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"

CEmitter* FindShipEmitter(EmitterId id)
{
    // Both a missing manager and kNoEmitter give null without asking the manager.
    auto* manager = dynamic_cast<CEffectManager*>(GetGameContext().GetEffectManager());
    return manager != nullptr && id != kNoEmitter ? manager->FindEmitter(id) : nullptr;
}

EmitterId SpawnShipEffect(const std::string& name, CGameObject* ship)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (name.empty() || effects == nullptr)
        return kNoEmitter;
    return effects->SpawnEffect(name.c_str(), ship, false, false, false);
}

bool HasLiveParticles(EmitterId id)
{
    const CEmitter* emitter = FindShipEmitter(id);
    return emitter != nullptr && emitter->IsActive();
}

CVector2 ShipPoint(const CGameObject& ship, CVector2 offset)
{
    // Rotating before adding the position keeps the offset fixed relative to the ship as it turns.
    offset.Rotate(ship.GetBody().m_angle);
    return offset + ship.GetBody().m_position;
}

void PlaceShipEffect(EmitterId emitter, const CGameObject& ship, const CVector2& offset, float turn)
{
    CGameContext& context = GetGameContext();
    CGameEffects* effects = context.GetEffectManager();
    if (emitter == kNoEmitter || effects == nullptr)
        return;
    const CPhysicsBody& body = ship.GetBody();
    effects->SetEmitterAngle(emitter, body.m_angle + turn);
    effects->SetEmitterPosition(emitter, ShipPoint(ship, offset));
    // The body's velocity times the frame rate gives the per-second speed the emitter is sent at.
    effects->SetEmitterVelocity(emitter, body.m_velocity * static_cast<float>(context.GetFrameRate()));
}
