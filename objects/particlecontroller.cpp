/*
 * Provides the behaviour every particle controller shares: the update loop over an emitter's chain
 * of live particles, particle collision with game objects and the damage and push that follow, and
 * helpers that move vectors between emitter and world terms. UpdateParticles ages each particle,
 * frees spent ones and hands the rest to the subclass's StepParticle. A subclass that wants
 * collisions calls CollideParticle, which uses Touches and RollDamage and reports whether the
 * particle dies. Touches reuses two member circles for every test. CreateParticleController picks
 * a subclass by type name.
 */
#include "particlecontroller.h"

#include <cstring>

#include "attractioncontroller.h"
#include "blocktree.h"
#include "collisionshape.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "omnidirectioncontroller.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlesystem.h"
#include "ptrlist.h"
#include "quadtree.h"
#include "random.h"
#include "rendersprite.h"
#include "shipinterface.h"
#include "staticcontroller.h"
#include "targetedcontroller.h"

namespace
{
// Particles hurt what they hit as a weapon does, without an attacker of any kind.
constexpr int32_t kParticleAttackerKind = 0;
constexpr int32_t kWeaponDamageKind = 1;
constexpr int32_t kPlayerShipKind = 2;
// An area hit pushes each object by damage x area radius x this.
constexpr float kAreaPushFactor = 10.0f;

} // namespace

// The base controller reads nothing and accepts any block.
bool CParticleController::Read(const CBlock&, const char*)
{
    return true;
}

CParticle* CParticleController::UpdateParticles(uint32_t elapsed, CParticle* first, CEmitter& emitter, bool onlyThis)
{
    CParticleSystem& system = emitter.GetSystem();
    CParticleAppearance& appearance = system.GetAppearance();
    CParticle* last = nullptr;
    CParticle* particle = first;
    while (particle != nullptr)
    {
        last = particle;
        CParticle* next = particle->m_pNext;
        // A particle whose remaining life is below the elapsed time expires. Its sprite hides, the
        // expire event is raised while the record is still live, and FreeParticle's result becomes
        // the next record. A particle whose remaining life equals the elapsed time survives this
        // update at 0.
        if (particle->m_remainingLife < elapsed)
        {
            appearance.ReleaseParticle(*particle);
            system.RaiseEvent(&emitter, particle, EMITTER_PARTICLE_EXPIRE, nullptr);
            next = emitter.FreeParticle(particle);
        }
        else
        {
            // Here the remaining life is at least the elapsed time, so the difference fits in 16
            // bits.
            particle->m_remainingLife = static_cast<uint16_t>(particle->m_remainingLife - elapsed);
            // A step that returns false frees the particle without raising the expire event.
            if (!StepParticle(*particle, emitter, elapsed, onlyThis))
            {
                appearance.ReleaseParticle(*particle);
                next = emitter.FreeParticle(particle);
            }
        }
        // With onlyThis, only the first particle is handled.
        if (onlyThis)
            break;
        particle = next;
    }
    // This is the last record visited, which may have been freed during this pass.
    return last;
}

CParticleController::CParticleController(ParticleControllerType type) : m_type(type)
{
}

CParticleController::~CParticleController() = default;

int32_t CParticleController::RollDamage(const CEmitterEvent& event)
{
    const CVector2& range = event.GetRandomInflictDamage();
    // When both bounds are zero or below, the event deals no damage.
    if (range.x <= 0.0f && range.y <= 0.0f)
        return 0;
    const int32_t low = static_cast<int32_t>(range.x);
    const int32_t high = static_cast<int32_t>(range.y);
    // Example: the range (10, 20) gives 10 + Random() % 10, which runs from 10 to 19. When the
    // high bound is at or below the low bound, the low bound is returned alone.
    if (high - low > 0)
        return low + static_cast<int32_t>(Random() % static_cast<uint32_t>(high - low));
    return low;
}

bool CParticleController::Touches(CGameObject& object, const CVector2& at, float radius)
{
    CShapeChain* shapes = object.GetCollisionShapes();
    if (shapes == nullptr)
        return false;
    // One member circle serves every test; it is resized and moved to the particle's point each
    // time.
    m_particleCircle.SetRadius(radius);
    m_particleCircle.SetPosition(at);
    CVector2 point;
    CVector2 normal;
    if (object.GetKind() == kPlayerShipKind)
    {
        // The ship is met at its reach: its shield while the shield is up.
        CCollisionShape* root = CCollisionShape::FromChain(shapes);
        // A ship whose root shape is not a circle is never touched.
        if (root == nullptr || !root->IsCircle())
            return false;
        // The test uses a copy with the ship's effective radius, so the root shape itself is not
        // resized.
        m_scratchCircle.CopyFrom(static_cast<CCollisionCircle&>(*root));
        m_scratchCircle.SetRadius(GetShipInterface().GetEffectiveRadius(object));
        m_scratchCircle.SetPosition(object.GetPosition());
        return m_particleCircle.Collide(static_cast<CCollisionShape&>(m_scratchCircle), point, normal, nullptr);
    }
    // Any other object has its chain moved to the object's position before the test.
    shapes->SetPosition(object.GetPosition());
    return m_particleCircle.Collide(*shapes, point, normal, nullptr);
}

bool CParticleController::CollideParticle(CParticle& particle, CEmitter& emitter, const CVector2* world)
{
    CParticleSystem& system = emitter.GetSystem();
    const CEmitterEvent* event = system.GetCollisionEvent();
    CQuadTree* tree = GetGameContext().GetQuadTree();
    // Without a collision event or a quadtree, nothing is hit and the particle lives on.
    if (event == nullptr || tree == nullptr)
        return false;
    const CVector2 at = world != nullptr ? *world : particle.m_position;
    const float radius = event->GetParticleRadius();
    CPtrList objects;
    tree->GetObjectsInRadius(at, radius, objects, true, true);
    if (objects.GetCount() == 0)
        return false;

    // One damage roll serves every object this particle hits during this update.
    const int32_t damage = RollDamage(*event);
    const bool dealsDamage = event->GetRandomInflictDamage().x > 0.0f || event->GetRandomInflictDamage().y > 0.0f;
    const float areaRadius = event->GetInflictDamageRadius();
    bool hit = false;
    ForEachListedObject(objects, [&](CGameObject* found) {
        CGameObject& object = *found;
        const CObjectHeader& header = object.GetHeader();
        // Objects on the emitter's team and objects that are not collidable are passed over before
        // the shape test.
        if (header.m_team == emitter.GetTeam() || !header.m_collidable || !Touches(object, at, radius))
            return;
        hit = true;
        // With an area the blast below does the harm, to these as to every other object in it.
        if (dealsDamage && areaRadius == 0.0f)
            object.Damage(kParticleAttackerKind, nullptr, kWeaponDamageKind, damage);
    });
    if (!hit)
        return false;

    // The event is raised once per update at the particle's world point, however many objects were
    // hit.
    system.RaiseEvent(&emitter, &particle, EMITTER_PARTICLE_COLLISION, &at);
    // Reflect reverses the direction. Otherwise a random bounce picks a whole-degree heading from
    // 0 to 359. With neither, the particle keeps its direction.
    if (event->GetReflect())
        particle.m_direction = particle.m_direction * -1.0f;
    else if (event->GetRandomBounce())
        particle.m_direction.SetFromAngle(static_cast<float>(Random() % 360));

    if (dealsDamage && areaRadius > 0.0f)
    {
        // The same list is queried again, this time over the area radius.
        tree->GetObjectsInRadius(at, areaRadius, objects, true, true);
        // An empty area returns false, so the particle lives on whatever the event's die flag
        // says.
        if (objects.GetCount() == 0)
            return false;
        ForEachListedObject(objects, [&](CGameObject* found) {
            CGameObject& object = *found;
            object.Damage(kParticleAttackerKind, nullptr, kWeaponDamageKind, damage);
            // Pushed away from where the hit was in the world: the stored position of a particle
            // that rides its owner is only relative to the emitter.
            CVector2 away = object.GetPosition() - at;
            // An object right under the particle has no way out to be pushed along.
            if (IsNearZero(away.x) && IsNearZero(away.y))
                return;
            away.Normalise();
            // Example: damage 5 and area radius 40 push with a force of 5 × 40 × 10 = 2000 along
            // the unit direction away from the hit.
            object.GetBody().AddForce(away * (static_cast<float>(damage) * areaRadius * kAreaPushFactor));
        });
    }
    // True tells the caller the particle dies; the omni controller's StepParticle turns that into
    // a false step, and the particle is freed.
    return event->GetDie();
}

CVector2 CParticleController::GetParticlePosition(const CEmitter&, const CParticle& particle) const
{
    return particle.m_position;
}

CVector2 CParticleController::GetParticleVelocity(const CEmitter&, const CParticle& particle) const
{
    // The base controller keeps particles in world terms, so speed along the direction is the
    // velocity.
    return particle.m_direction * particle.m_speed;
}

CVector2 CParticleController::GetParticleDirection(const CEmitter&, const CParticle& particle) const
{
    return particle.m_direction;
}

CVector2 CParticleController::GetRelativeVelocity(const CEmitter& emitter, const CParticle& particle,
                                                  bool withEmitterVelocity)
{
    const CVector2 velocity = particle.m_direction * particle.m_speed;
    const CParticleSystem& system = emitter.GetSystem();
    // Owner-relative systems keep velocity in emitter terms. It is turned by the emitter's angle
    // when the system follows its orientation, and the emitter's own velocity is added when asked
    // for.
    if (!system.IsOwnerRelative())
        return velocity;
    const CVector2 turned = system.GetOwnerRelativeOri() ? TurnByEmitter(velocity, emitter) : velocity;
    return withEmitterVelocity ? turned + emitter.GetVelocity() : turned;
}

CVector2 CParticleController::GetRelativeDirection(const CEmitter& emitter, const CParticle& particle)
{
    if (emitter.GetSystem().IsOwnerRelative() && emitter.GetSystem().GetOwnerRelativeOri())
        return TurnByEmitter(particle.m_direction, emitter);
    return particle.m_direction;
}

void CParticleController::SpinSprite(CParticle& particle, uint32_t elapsed)
{
    // Spin is in degrees per millisecond; sprites turn in radians.
    if (IsNearZero(particle.m_spin) || particle.m_pSprite == nullptr)
        return;
    // Example: 0.18 degrees per millisecond over 16 ms turns the sprite by 2.88 degrees. A
    // negative result is raised by whole turns until it is no longer negative.
    float angle = particle.m_pSprite->m_angle + DegreesToRadians(particle.m_spin * static_cast<float>(elapsed));
    while (angle < 0.0f)
        angle += 2.0f * kGamePi;
    particle.m_pSprite->m_angle = angle;
}

CVector2 CParticleController::TurnByEmitter(const CVector2& vector, const CEmitter& emitter)
{
    CVector2 turned = vector;
    // A near-zero emitter angle skips the rotation.
    if (!IsNearZero(emitter.GetAngle()))
        turned.Rotate(emitter.GetAngle());
    return turned;
}

void CParticleController::PlaceAtEmitter(CParticle& particle, const CEmitter& emitter)
{
    // The emitter-relative position and direction are turned by the emitter's angle, and the
    // position is offset by the emitter's position, which puts both in world terms.
    particle.m_position = TurnByEmitter(particle.m_position, emitter) + emitter.GetPosition();
    particle.m_direction = TurnByEmitter(particle.m_direction, emitter);
}

void CParticleController::AddEmitterVelocity(CParticle& particle, const CEmitter& emitter)
{
    // A still particle stays still and keeps its direction.
    if (IsNearZero(particle.m_speed))
        return;
    // Example: direction (1, 0) at speed 100 on an emitter moving at (0, 50) gives velocity (100,
    // 50), speed about 111.8 and direction about (0.894, 0.447).
    const CVector2 velocity = particle.m_direction * particle.m_speed + emitter.GetVelocity();
    particle.m_speed = velocity.Length();
    // An emitter moving against the particle at exactly its speed leaves it still, going the
    // way it was sent.
    if (particle.m_speed > 0.0f)
        particle.m_direction = velocity / particle.m_speed;
}

std::unique_ptr<CParticleController> CreateParticleController(const char* type)
{
    if (type == nullptr)
        return nullptr;
    // Each name is a case-sensitive prefix test, and any other text gives null.
    if (std::strncmp(type, "STATIC", 6) == 0)
        return std::make_unique<CStaticController>();
    if (std::strncmp(type, "OMNI_DIRECTION", 14) == 0)
        return std::make_unique<COmniDirectionController>();
    if (std::strncmp(type, "ATTRACTION", 10) == 0)
        return std::make_unique<CAttractionController>();
    if (std::strncmp(type, "TARGETED", 8) == 0)
        return std::make_unique<CTargetedController>();
    return nullptr;
}
