/*
 * Runs the carrier's final ram once it has nothing else to fight with. Score raises the ram's
 * score only when the bay, the ports and the turrets are all spent. Start is guarded by m_started,
 * so it seals the ports and cuts the engines only once. Run then pushes the body toward the
 * station every tick until the two hulls are close enough to blow up, or until the station cannot
 * be found.
 */
#include "mothershiprambehaviour.h"

#include <algorithm>

#include "brain.h"
#include "enemymothership.h"
#include "gamecontext.h"
#include "objectmanager.h"

// Returns on the first busy port it finds; an owner with no ports gives false.
bool IsAnyPortBusy(const CEnemyMothership& owner)
{
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
    {
        const CDockingPort* port = owner.GetPort(i);
        if (port->IsBusy())
            return true;
    }
    return false;
}

void CMothershipRamBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    // The score is reset first, so any one failed check leaves the ram at 0 for this round.
    m_score = 0.0f;
    if (owner.GetBay().GetFightersLeft() != 0 || IsAnyPortBusy(owner) || owner.GetTurretGroup().CountLiveTurrets() != 0)
        return;
    m_score = 1.0f;
    state.GetBrain().HalveOtherBehaviours(GetTypeId());
}

BrainMode CMothershipRamBehaviour::Start(CBrainState& base)
{
    // A later Start only keeps the behaviour running; it does not destroy the ports or cut the
    // engines again.
    if (m_started)
        return BRAIN_RUN;
    m_started = true;
    CEnemyMothership& owner = static_cast<CMothershipBrainState&>(base).GetOwner();
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
        owner.GetPort(i)->Destroy(owner, true, true);
    owner.GetEngines().SetEnginesOff(true);
    return BRAIN_RUN;
}

BrainMode CMothershipRamBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    const ObjectId* stationId = GetGameContext().GetStationId();
    // Without a station id, or with an id that no longer finds an object, the behaviour ends.
    CGameObject* station = stationId != nullptr ? FindGameObject(*stationId) : nullptr;
    if (station == nullptr)
        return BRAIN_EXIT;
    CVector2 way = station->GetPosition() - owner.GetPosition();
    const float distance = way.Length();
    // When the two centres coincide, way stays the zero vector, which avoids a division by zero.
    if (distance > 0.0f)
        way /= distance;
    // This is the gap between the two hulls, not between their centres, and it is 0 when they
    // overlap. For example, a distance of 900 with radii 300 and 200 gives a gap of 400. That is
    // above 50, so it does not blow up, and below 500, so it gets no flow.
    const float gap = std::max(distance - station->GetBody().m_radius - owner.GetBody().m_radius, 0.0f);
    if (gap <= kBlastGap)
    {
        owner.SelfDestruct();
        return BRAIN_EXIT;
    }
    CVector2 force = way * CMothershipBrainState::kForce;
    if (gap > kFlowGap)
        force += state.SampleFlow() * CMothershipBrainState::kFlowShare;
    owner.GetBody().AddForce(force);
    return BRAIN_RUN;
}
