/*
 * Runs a mothership's fighter launch through its docking ports. Score wants a run while a port is
 * busy, while the mothership is defenceless, or once the relaunch delay since the last run has
 * passed (or no run has ended yet), provided the bay has craft and is not full. Start resets the
 * per-run count and the first-craft time. Run opens ports, waits out the launch delay and launches
 * at most one craft per port each call. Exit releases and closes every port. m_runEnd and
 * m_firstRun carry over between runs.
 */
#include "mothershiplaunchbehaviour.h"

#include "enemydrone.h"
#include "enemymothership.h"
#include "gamecontext.h"
#include "mothershiprambehaviour.h"
#include "ptrlist.h"
#include "quadtree.h"

void CMothershipLaunchBehaviour::CloseOpenPorts(CEnemyMothership& owner)
{
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
        if (owner.GetPort(i)->GetState() == PORT_OPEN)
            owner.GetPort(i)->Close();
}

void CMothershipLaunchBehaviour::Score(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    m_score = 0.0f;
    bool anyLeft = false;
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
        anyLeft = anyLeft || owner.GetPort(i)->GetState() != PORT_DESTROYED;
    if (!anyLeft)
        return;
    // A port still handling a craft keeps the run wanted, so that it can finish.
    if (IsAnyPortBusy(owner))
    {
        m_score = 1.0f;
        return;
    }
    CFighterBay& bay = owner.GetBay();
    // With no fighters left or a full bay the score is 0, and any port left open is shut.
    if (bay.GetFightersLeft() == 0 || bay.IsFull())
    {
        CloseOpenPorts(owner);
        return;
    }
    if (state.m_defenceless)
    {
        m_score = 1.0f;
        return;
    }
    // Example: with a relaunch delay of 5000 and a run that ended at 10000, the score becomes 1
    // from 15001 on. m_firstRun lets the very first run start at once.
    if (GameTimeNow() - m_runEnd > bay.GetRelaunchDelay() || m_firstRun)
        m_score = 1.0f;
    else
        CloseOpenPorts(owner);
    // A mothership that launches under threat only waits for the player's side.
    if (m_score == 1.0f && owner.IsLaunchIfThreat() && !owner.IsPlayerNear())
        m_score = 0.0f;
}

BrainMode CMothershipLaunchBehaviour::Start(CBrainState&)
{
    m_runCount = 0;
    m_firstCraftTime = 0;
    return BRAIN_RUN;
}

bool CMothershipLaunchBehaviour::IsMouthBlocked(CEnemyMothership& owner, const CDockingPort& port)
{
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return false;
    CPtrList found;
    tree->GetObjectsInRadius(owner.GetPosition() + port.GetCatchment(), kMouthClearance, found, true, true);
    return FindListedObject(found, [&](CGameObject* object) { return object != &owner; }) != nullptr;
}

BrainMode CMothershipLaunchBehaviour::Run(CBrainState& base)
{
    auto& state = static_cast<CMothershipBrainState&>(base);
    CEnemyMothership& owner = state.GetOwner();
    CFighterBay& bay = owner.GetBay();
    const int32_t amount = static_cast<int32_t>(bay.GetLaunchAmount());
    const uint32_t now = GameTimeNow();
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        // A closed port is opened only while the run still needs craft.
        if (port.GetState() == PORT_CLOSED && m_runCount < amount)
        {
            port.SetCloseWhenIdle(false);
            port.Open();
        }
        if (port.GetState() == PORT_LEAVING || port.GetState() == PORT_OPEN)
        {
            if (m_runCount == 0)
            {
                if (m_firstCraftTime == 0)
                    m_firstCraftTime = now + owner.GetLaunchDelay();
                if (m_firstCraftTime > now)
                    return BRAIN_RUN;
            }
            // The mouth check runs only when the nearby list is non-empty, which skips the
            // quadtree search otherwise.
            if (m_runCount < amount && !(!owner.GetNearby().IsEmpty() && IsMouthBlocked(owner, port)))
            {
                CGameObject* craft = bay.Launch();
                // An empty launch ends the run with score 0 but leaves m_runEnd and m_firstRun
                // alone, so no relaunch delay starts from it.
                if (craft == nullptr)
                {
                    port.Close();
                    m_score = 0.0f;
                    return BRAIN_EXIT;
                }
                ++m_runCount;
                if (craft->GetKind() == OBJECT_KIND_ENEMY_DRONE)
                    static_cast<CEnemyDrone*>(craft)->SetMothership(owner.GetId());
                // The craft starts inactive at the mothership's centre, with its previous position
                // set to the same point and its angle at zero. It stays frozen while the port
                // takes it.
                craft->SetActive(false);
                craft->GetPosition() = owner.GetPosition();
                craft->GetBody().m_previousPosition = owner.GetPosition();
                craft->GetBody().m_angle = 0.0f;
                port.RequestLaunch(*craft, true, nullptr, nullptr);
                craft->SetFrozen(true);
            }
        }
        if (port.GetState() == PORT_OPEN && m_runCount >= amount && !port.IsBusy())
            port.Close();
    }

    // A run is done only once the full amount is out and every port is closed or destroyed with
    // nothing in progress.
    bool done = m_runCount >= amount;
    for (int32_t i = 0; i < owner.GetPortCount() && done; ++i)
    {
        const CDockingPort& port = *owner.GetPort(i);
        done = (port.GetState() == PORT_CLOSED || port.GetState() == PORT_DESTROYED) && !port.IsBusy();
    }
    if (!done)
        return BRAIN_RUN;
    m_runEnd = now;
    m_score = 0.0f;
    m_runCount = 0;
    m_firstRun = false;
    return BRAIN_EXIT;
}

BrainMode CMothershipLaunchBehaviour::Exit(CBrainState& base)
{
    CEnemyMothership& owner = static_cast<CMothershipBrainState&>(base).GetOwner();
    for (int32_t i = 0; i < owner.GetPortCount(); ++i)
    {
        CDockingPort& port = *owner.GetPort(i);
        port.ReleaseObjects();
        port.Close();
    }
    return BRAIN_CHOOSE;
}
