#include "gravitybeam.h"

#include <algorithm>
#include <cmath>

#include "asteroid.h"
#include "asteroiddef.h"
#include "componentdefs.h"
#include "emitter.h"
#include "gamecontext.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "particlesystem.h"
#include "ptrlist.h"
#include "quadtree.h"
#include "shipemitters.h"
#include "shiploadout.h"
#include "worldinterface.h"

namespace
{
int32_t KindOf(const CAsteroid& asteroid)
{
    return asteroid.GetAsteroidDef() != nullptr ? asteroid.GetAsteroidDef()->m_kind : -1;
}
} // namespace

bool CGravityBeam::IsPullable(int32_t kind)
{
    return IsGemKind(kind) || kind == ASTEROID_CREW_MAN || kind == ASTEROID_WRECK_POD ||
           kind == ASTEROID_DRIVE_POD || kind == ASTEROID_FRIENDLY_ALIEN || kind == ASTEROID_EQUIPMENT_POD;
}

CGravityBeam::CGravityBeam(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
    : CComponent(definition, loadout, podIndex)
{
    const CGravityBeamDef& def = GetBeamDef();
    m_beamEffect = SpawnEffect(def.m_gravityEffect);
    for (CSlot& slot : m_slots)
        slot.m_effect = SpawnEffect(def.m_objEffect);
    // The definition's sound keeps the time of its last start, shared by every player of it.
    m_suckSound.SetSfx(const_cast<CSfxDef*>(&def.m_suckSound));
}

CGravityBeam::~CGravityBeam()
{
    for (CSlot& slot : m_slots)
    {
        slot.m_object = 0;
        if (CEmitter* effect = FindShipEmitter(slot.m_effect))
            effect->Stop(true);
    }
    if (CEmitter* beam = FindShipEmitter(m_beamEffect))
        beam->Stop(true);
}

const CGravityBeamDef& CGravityBeam::GetBeamDef() const
{
    return *static_cast<const CGravityBeamDef*>(m_pDefinition);
}

void CGravityBeam::StartBeam()
{
    CEmitter* beam = FindShipEmitter(m_beamEffect);
    if (beam == nullptr || (beam->IsRunning() && !beam->IsPaused()))
        return;
    PlaceOnShip(m_beamEffect, GetHullSlotOffset());
    if (beam->IsRunning() && beam->IsPaused())
        beam->Resume();
    else
        beam->Start();
    m_warmUpEnd = GameTime() + kWarmUp;
}

void CGravityBeam::Release(CSlot& slot)
{
    slot.m_object = 0;
    if (CEmitter* effect = FindShipEmitter(slot.m_effect); effect != nullptr && effect->IsRunning())
        effect->Pause();
}

void CGravityBeam::Capture(CAsteroid& asteroid, CSlot& slot)
{
    m_suckSound.Play(false, &asteroid.GetPosition());
    m_pLoadout->m_cargoHold.TakeIn(asteroid);
    // A survival game counts every catch besides the points the hold gives it.
    CGameWorld* world = GetGameContext().GetZoneManager();
    if (IsSurvivalGame() && world != nullptr)
        world->AddSurvivalScore(1);
    asteroid.GetHeader().m_collidable = false;
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(asteroid.GetId());
    Release(slot);
}

void CGravityBeam::Update()
{
    CEmitter* beam = FindShipEmitter(m_beamEffect);
    CGameObject* ship = GetShip();
    if (beam == nullptr || ship == nullptr)
        return;
    const bool tractorOn = m_pLoadout->m_tractorOn;
    if (!tractorOn && beam->IsRunning())
        beam->Pause();
    // A paused beam goes on pulling what it holds until its last particles die.
    if (!(beam->IsRunning() || beam->IsPaused()) || !beam->IsActive())
        return;
    PlaceOnShip(m_beamEffect, GetHullSlotOffset());
    if (GameTime() < m_warmUpEnd)
        return;
    if (tractorOn)
        ScanForTargets();

    CCargoHold& hold = m_pLoadout->m_cargoHold;
    for (CSlot& slot : m_slots)
    {
        if (slot.m_object == 0)
            continue;
        CGameObject* object = slot.m_active ? FindGameObject(slot.m_object) : nullptr;
        if (object == nullptr)
        {
            Release(slot);
            continue;
        }
        if (CEmitter* effect = FindShipEmitter(slot.m_effect))
            effect->GetPosition() = object->GetPosition();
        auto* asteroid = object->GetKind() == OBJECT_KIND_ASTEROID ? dynamic_cast<CAsteroid*>(object) : nullptr;
        if (asteroid == nullptr || asteroid->GetBody().m_health <= 0 || !IsPullable(KindOf(*asteroid)))
            continue;
        if (!hold.IsFull())
            asteroid->SetTractored(GetBeamDef().m_gemCollision, GetGameContext().GetFrameCount());
        const CVector2 toShip = ship->GetPosition() - asteroid->GetPosition();
        const float gap = toShip.Length() - *ship->GetRadius() - *asteroid->GetRadius();
        if (gap < kCaptureGap && !hold.IsFull())
        {
            Capture(*asteroid, slot);
            continue;
        }
        // A full hold lets the object come closer than the capture gap, down to touching and
        // past it; the pull there stays what it is at the capture gap rather than growing
        // without bound (or turning round) as the gap reaches 0.
        asteroid->GetBody().AddForce(toShip * (kPull / std::max(gap, kCaptureGap)));
    }
}

void CGravityBeam::ScanForTargets()
{
    CEmitter* beam = FindShipEmitter(m_beamEffect);
    if (beam == nullptr)
        return;
    const uint32_t now = GameTime();
    if (now - m_lastScan < kScanInterval)
        return;
    m_lastScan = now;
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (!beam->IsRunning() || tree == nullptr)
        return;

    // Three circles along the beam: at its far end, half way and a quarter of the way out.
    const float r = GetBeamDef().m_radius;
    const CVector2 reach = beam->GetSystem().GetStartOffsetCentre();
    const struct
    {
        float m_along;
        float m_radius;
    } queries[] = {{1.0f, r}, {0.5f, 0.8f * r}, {0.25f, 0.7f * r}};
    CPtrList found;
    for (const auto& query : queries)
    {
        CVector2 centre = reach * query.m_along;
        centre.Rotate(beam->GetAngle());
        centre += beam->GetPosition();
        tree->GetObjectsInRadius(centre, query.m_radius, found, true, false);
    }
    for (CSlot& slot : m_slots)
        slot.m_active = false;
    // An object found by several circles is considered once for each.
    ForEachListedObject(found, [this](CGameObject* object) {
        if (object->GetKind() != OBJECT_KIND_ASTEROID)
            return;
        if (auto* asteroid = dynamic_cast<CAsteroid*>(object))
            ConsiderTarget(*asteroid);
    });
}

void CGravityBeam::Hold(CAsteroid& asteroid, CSlot& slot)
{
    if (CEmitter* effect = FindShipEmitter(slot.m_effect))
        effect->Pause();
    if (!m_pLoadout->m_cargoHold.IsFull())
        asteroid.SetTractored(GetBeamDef().m_gemCollision, GetGameContext().GetFrameCount());
}

void CGravityBeam::ConsiderTarget(CAsteroid& asteroid)
{
    const ObjectId id = asteroid.GetId();
    // 0 marks an empty slot: such an object cannot be held.
    if (id == 0)
        return;
    const bool pullable = IsPullable(KindOf(asteroid));
    CVector2& velocity = asteroid.GetBody().m_velocity;
    const bool moving = !(IsNearZero(velocity.x) && IsNearZero(velocity.y));
    const auto holding = std::find_if(m_slots.begin(), m_slots.end(),
                                      [id](const CSlot& slot) { return slot.m_object == id; });
    if (!pullable && !moving)
    {
        // A rock at rest is let go.
        if (holding != m_slots.end())
            holding->m_object = 0;
        return;
    }
    if (holding != m_slots.end())
    {
        if (pullable)
        {
            if (CEmitter* effect = FindShipEmitter(holding->m_effect))
                effect->Pause();
        }
        else
        {
            Grab(asteroid, *holding);
        }
        holding->m_active = true;
    }
    else
    {
        auto slot =
            std::find_if(m_slots.begin(), m_slots.end(), [](const CSlot& s) { return s.m_object == 0; });
        // With every slot taken, a pullable object takes slot 0 over; a rock is not held.
        if (slot == m_slots.end() && pullable)
            slot = m_slots.begin();
        if (slot != m_slots.end())
        {
            slot->m_object = id;
            slot->m_active = true;
            if (pullable)
                Hold(asteroid, *slot);
            else
                Grab(asteroid, *slot);
        }
    }
    if (!pullable && std::fabs(velocity.x) < 1.0f && std::fabs(velocity.y) < 1.0f)
        velocity = CVector2();
}

void CGravityBeam::Grab(CGameObject& object, CSlot& slot)
{
    if (CEmitter* effect = FindShipEmitter(slot.m_effect))
    {
        effect->GetPosition() = object.GetPosition();
        // The hold effect's particles reach about as far as the object is large.
        const float size = std::max(*object.GetRadius() + 10.0f, 30.0f);
        const CVector2 life = effect->GetLifeRange();
        const CVector2 speed = effect->GetStartVelocityRange();
        const float reach = life.y * speed.y;
        if (reach > 0.0f)
            effect->SetLifeRange(life * (size / reach));
        effect->Start();
    }
    object.GetBody().m_velocity *= 0.75f;
}
