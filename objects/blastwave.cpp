#include "blastwave.h"

#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "ptrlist.h"
#include "quadtree.h"

namespace
{
// Damage kind of a blast wave, as the objects tell it from collisions and weapons.
constexpr int32_t kBlastDamageKind = 2;
// The push grows with the wave: strength x current radius x this.
constexpr float kPushFactor = 2.5f;
} // namespace

void CBlastWave::Update()
{
    CGameContext& game = GetGameContext();
    const uint32_t now = game.GetGameTime();
    if (now > m_endTime)
    {
        m_startTime = 0;
        return;
    }
    const uint32_t span = m_endTime - m_startTime;
    // A wave without growth time covers nothing and ends on the next frame.
    const float fraction = span != 0 ? static_cast<float>(now - m_startTime) / static_cast<float>(span) : 0.0f;
    const float radius = static_cast<float>(m_radius) * fraction;
    if (IsNearZero(radius))
        return;
    CQuadTree* tree = game.GetQuadTree();
    if (tree == nullptr)
        return;
    CPtrList objects;
    tree->GetObjectsInRadius(m_position, radius, objects, true, true);
    const int32_t strength = static_cast<int32_t>(m_strength);
    ForEachListedObject(objects, [&](CGameObject* object) {
        object->Damage(m_sourceKind, nullptr, kBlastDamageKind, strength);
        CVector2 away = object->GetPosition() - m_position;
        // An object right at the centre has no way out to be pushed along.
        if (IsNearZero(away.x) && IsNearZero(away.y))
            return;
        away.Normalise();
        object->GetBody().AddForce(away * (static_cast<float>(m_strength) * radius * kPushFactor));
    });
}
