/*
 * Lights a big object's flares from the force it applied. Update first moves every flare's sprite
 * and exhaust to the shape it rides on, then picks a thrust direction. Each flare whose angle lies
 * within its fall-off of that direction lights; the rest go dark and pause their exhaust. With no
 * force, a drifting owner uses its reversed velocity, lit dimmed. The off switch darkens
 * everything, and the hold overrides both.
 */
#include "enginegroup.h"

#include <cmath>

#include "blocktree.h"
#include "datablocks.h"
#include "fittingdata.h"
#include "gameobject.h"
#include "mathutil.h"
#include "rendersprite.h"

namespace
{
// The flare's difference from the thrust direction, the short way round (0 to 180).
float AngleDifference(float thrust, float flare)
{
    float diff = std::fabs(thrust - flare);
    // Thrust 350 and a flare at 10 give 340, which is taken the other way round as 20.
    if (diff > 180.0f)
        diff = 360.0f - diff;
    return diff;
}

void PauseExhaust(CGameEffects* effects, CEngineFlare& flare)
{
    if (effects != nullptr && flare.m_emitter != kNoEmitter)
        effects->PauseEmitter(flare.m_emitter);
    // Cleared even without an effect manager, so the exhaust is started afresh once the flare
    // lights again.
    flare.m_exhaustOn = false;
}

void SetScale(CSpriteInstance& sprite, float scale)
{
    if (CRenderSprite* render = sprite.GetRenderSprite())
    {
        render->m_scaleX = scale;
        render->m_scaleY = scale;
    }
}
} // namespace

void CEngineGroup::Load(const CBlock& block, CGameObject& owner)
{
    // The flares go before the sprite definition their sprites point at, and a reload starts from
    // nothing.
    m_flares.reset();
    m_flareCount = 0;
    m_pSprite.reset();
    // Every flare needs a block of its own.
    const int32_t count = ReadCount(block, "numEngines", block.GetNumChildren());
    if (count == 0)
        return;
    m_pSprite = std::make_unique<CSpriteDef>();
    m_pSprite->Load(RequireBlock(block, "sprite"), true);
    m_flares = std::make_unique<CEngineFlare[]>(static_cast<size_t>(count));
    m_flareCount = count;
    for (int32_t i = 0; i < count; ++i)
        m_flares[i].Load(RequireNumberedBlock(block, "engine", i), *m_pSprite, owner);
}

CEngineFlare* CEngineGroup::GetFlare(int32_t index)
{
    return index >= 0 && index < m_flareCount ? &m_flares[index] : nullptr;
}

void CEngineGroup::SetHold(bool on)
{
    m_allLit = on;
    for (int32_t i = 0; i < m_flareCount; ++i)
        m_flares[i].m_lit = on;
}

void CEngineGroup::Update(CGameObject& owner, const CVector2& force)
{
    if (m_flareCount == 0)
        return;
    CGameEffects* effects = GetFittingEffects();
    const CPhysicsBody& body = owner.GetBody();

    CVector2 direction = force;
    bool dark = IsNearZero(force.x) && IsNearZero(force.y);
    bool dimmed = false;
    if (dark && body.m_velocity.Length() > kDriftSpeed)
    {
        // Drifting at (3, 0) with no force gives a thrust toward (-3, 0): the flares that push
        // against the drift light at scale 1 and a quarter of their emission.
        direction = body.m_velocity * -1.0f;
        dark = false;
        dimmed = true;
    }
    if (m_neverLit)
        dark = true;
    if (m_allLit)
        dark = dimmed = false;

    for (int32_t i = 0; i < m_flareCount; ++i)
    {
        CEngineFlare& flare = m_flares[i];
        flare.m_lit = true;
        CVector2 current;
        flare.m_sprite.GetPosition(current);
        PlaceFittingEffect(flare.m_emitter, owner, current);
        const CCollisionShape* shape = FindOwnerShape(owner, flare.m_collisionTag);
        // A flare with no tag, or with a tag that no shape carries, rides the owner's own
        // position.
        flare.m_sprite.SetPosition(shape != nullptr ? shape->GetWorldPosition() : owner.GetPosition(), 1.0f, 1.0f);
        if (dark)
        {
            flare.m_lit = false;
            flare.m_sprite.Hide();
            PauseExhaust(effects, flare);
        }
    }
    // Returning here keeps a zero direction away from Normalise and GetAngle.
    if (dark)
        return;

    direction.Normalise();
    const float thrust = direction.GetAngle();
    for (int32_t i = 0; i < m_flareCount; ++i)
    {
        CEngineFlare& flare = m_flares[i];
        // The test is strict: thrust 90 against a flare at 80 with fall-off 15 lights (10 < 15),
        // but a fall-off of 0 lights only under the hold.
        if (m_allLit || AngleDifference(thrust, flare.m_angle) < flare.m_fallOff)
        {
            // A blinking flare keeps the state its blink gave it.
            if (!flare.m_flash)
                flare.m_sprite.Show();
            SetScale(flare.m_sprite, dimmed ? 1.0f : 2.0f);
            if (effects != nullptr && flare.m_emitter != kNoEmitter)
            {
                // Started once as it lights; a start every frame would restart its sound.
                if (!flare.m_exhaustOn)
                    effects->StartEmitter(flare.m_emitter);
                flare.m_exhaustOn = true;
                effects->SetEmitterEmissionScale(flare.m_emitter, dimmed ? 0.25f : 1.0f);
            }
            flare.Update();
        }
        else
        {
            flare.m_sprite.Hide();
            flare.m_lit = false;
            PauseExhaust(effects, flare);
        }
    }
}
