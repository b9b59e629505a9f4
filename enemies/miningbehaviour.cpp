/*
 * Finds the nearest medium or large asteroid for a mining mothership and pushes towards it. Score
 * runs the search at each evaluation and stores the target, its distance and the unit direction to
 * it in members. Run only reads those members, so it acts on whatever the last Score found.
 */
#include "miningbehaviour.h"

#include <cstdint>

#include "asteroiddef.h"
#include "enemymothership.h"
#include "gamecontext.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "quadtree.h"

namespace
{
bool IsMinable(const CGameObject& object)
{
    // Only asteroids whose configuration is medium or large count. Every other object and rock
    // size is skipped.
    if (object.GetKind() != OBJECT_KIND_ASTEROID)
        return false;
    const int32_t kind = object.GetConfiguration();
    return kind == ASTEROID_MEDIUM || kind == ASTEROID_LARGE;
}
} // namespace

void CMiningBehaviour::FindTarget(CMothershipBrainState& state)
{
    m_target = kNoObjectId;
    m_distance = 0.0f;
    CEnemyMothership& owner = state.GetOwner();
    const CVector2 position = owner.GetPosition();
    CPtrList searched;
    // The owner's nearby list is used first. The quadtree radius search only fills in when that
    // list is empty.
    const CPtrList* candidates = &state.GetNearby();
    if (candidates->IsEmpty())
    {
        if (CQuadTree* tree = GetGameContext().GetQuadTree())
            tree->GetObjectIdsInRadius(position, kSearchRadius, searched, false, true);
        candidates = &searched;
    }
    if (candidates->IsEmpty())
        return;
    CPtrListIterator iterator;
    iterator.Attach(*candidates);
    iterator.First();
    do
    {
        CGameObject* object = FindGameObject(ItemToObjectId(iterator.GetCurrent()));
        if (object == nullptr || !IsMinable(*object))
            continue;
        CVector2 way = object->GetPosition() - position;
        const float distance = way.Length();
        // The strict less-than keeps the first candidate found when two rocks are equally near.
        if (m_target != kNoObjectId && !(distance < m_distance))
            continue;
        m_target = object->GetId();
        m_distance = distance;
        // A rock exactly at the owner's position gives a zero direction instead of a division by
        // zero.
        m_direction = distance > 0.0f ? way / distance : CVector2();
    } while (iterator.Next());
}

void CMiningBehaviour::Score(CBrainState& base)
{
    FindTarget(static_cast<CMothershipBrainState&>(base));
    m_score = m_target != kNoObjectId ? kScore : 0.0f;
}

BrainMode CMiningBehaviour::Run(CBrainState& base)
{
    CEnemyMothership& owner = static_cast<CMothershipBrainState&>(base).GetOwner();
    // Example: with a defensive range of 600, the barge pushes until it is within 300 units of the
    // rock.
    if (m_distance > owner.GetDefensiveRange() * 0.5f)
        owner.GetBody().AddForce(m_direction * CMothershipBrainState::kForce);
    return BRAIN_RUN;
}
