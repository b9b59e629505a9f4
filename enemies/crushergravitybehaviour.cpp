/*
 * Runs the crusher's gravity attack as a brain behaviour. Score bids for it once the rest since
 * construction or the last Exit is over and something is nearby, and Start fixes a charge
 * deadline. Run opens every closed port and waits until all of them report open. It then starts
 * the pull window, keeps the glow emitter on the ship, and after the charge pulls each non-enemy
 * object in reach towards the ship. Exit closes the ports, resets the window and pauses the glow;
 * the destructor finally stops it.
 */
#include "crushergravitybehaviour.h"

#include "enemymothership.h"
#include "gamecontext.h"
#include "ptrlist.h"
#include "quadtree.h"

namespace
{
constexpr const char* kGravityEffect = "crusherGravity";

} // namespace

CCrusherGravityBehaviour::CCrusherGravityBehaviour()
    : CBehaviour(MOTHERSHIP_BEHAVIOUR_CRUSHER_GRAVITY), m_nextUse(GameTimeNow() + kRestMs)
{
}

CCrusherGravityBehaviour::~CCrusherGravityBehaviour()
{
    if (m_effect != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->StopEmitter(m_effect, true);
}

void CCrusherGravityBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    // The score is 1 or 0 with nothing between: ready only when the rest has run out and the
    // nearby list is not empty.
    m_score = GameTimeNow() >= m_nextUse && !state.GetNearby().IsEmpty() ? 1.0f : 0.0f;
}

BrainMode CCrusherGravityBehaviour::Start(CBrainState&)
{
    m_chargeEnd = GameTimeNow() + kChargeMs;
    return BRAIN_RUN;
}

BrainMode CCrusherGravityBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    if (state.GetNearby().IsEmpty())
        return BRAIN_EXIT;
    const uint32_t now = GameTimeNow();

    int32_t open = 0;
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        if (port.GetState() == PORT_CLOSED)
        {
            port.SetCloseWhenIdle(false);
            port.Open();
        }
        if (port.GetState() == PORT_OPEN)
            ++open;
    }
    // An m_pullEnd of 0 means the pull window has not started. It starts on the first frame with
    // every port open; until then Run keeps returning BRAIN_RUN.
    if (m_pullEnd == 0)
    {
        if (open < owner.GetPortCount())
            return BRAIN_RUN;
        m_pullEnd = now + kPullMs;
    }
    if (now > m_pullEnd)
        return BRAIN_EXIT;

    CGameContext& context = GetGameContext();
    CGameEffects* effects = context.GetEffectManager();
    // The emitter is spawned once and kept across uses. Exit only pauses it, so later runs restart
    // the same emitter here.
    if (m_effect == kNoEmitter && effects != nullptr)
        m_effect = effects->SpawnEffect(kGravityEffect, &owner, false, false, false);
    if (m_effect != kNoEmitter && effects != nullptr)
    {
        effects->StartEmitter(m_effect);
        effects->SetEmitterAngle(m_effect, owner.GetBody().m_angle);
        effects->SetEmitterPosition(m_effect, owner.GetPosition());
        effects->SetEmitterVelocity(m_effect, owner.GetBody().m_velocity * CEnemyMothership::kFramesPerSecond);
    }
    // The charge counts from Start, not from the ports opening. If the ports took longer than
    // kChargeMs, the pull begins on the same frame the window opens.
    if (now < m_chargeEnd)
        return BRAIN_RUN;

    CQuadTree* tree = context.GetQuadTree();
    if (tree == nullptr)
        return BRAIN_RUN;
    CPtrList caught;
    // The reach is kReachShare times the defensive range: with a range of 400, objects within 600
    // are gathered.
    tree->GetObjectsInRadius(owner.GetPosition(), owner.GetDefensiveRange() * kReachShare, caught, true, true);
    ForEachListedObject(caught, [&](CGameObject* object) {
        if (object == &owner || object->GetHeader().m_team == TEAM_ENEMY)
            return;
        CVector2 pull = owner.GetPosition() - object->GetPosition();
        const float distance = pull.Length();
        // The force is the unit vector towards the ship times kPull, the same at any distance. An
        // object exactly at the centre has no direction and is skipped, which avoids a division by
        // zero.
        if (distance > 0.0f)
            object->GetBody().AddForce(pull / distance * kPull);
    });
    return BRAIN_RUN;
}

BrainMode CCrusherGravityBehaviour::Exit(CBrainState& base)
{
    CEnemyMothership& owner = static_cast<CMothershipBrainState&>(base).GetOwner();
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
        owner.GetPort(i)->Close();
    m_nextUse = GameTimeNow() + kRestMs;
    m_pullEnd = 0;
    if (m_effect != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->PauseEmitter(m_effect);
    return BRAIN_CHOOSE;
}
