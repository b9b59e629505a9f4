/*
 * Creates, runs and removes asteroids of every kind (rocks, gems, crew sites, alien stations, pods
 * and their fragments) within the sector held in g_asteroidSector. PopulateAsteroidField makes one
 * object per live sector record, and CreateAsteroid makes new ones, storing each in a free record
 * unless the node is dangerous; both pass the definition to SetDefinition and then set the body
 * down with PlaceAsteroid. Each frame, Move integrates the body and drops asteroids that have left
 * the square world, and Update runs the timers: a transient gem gets an expiry, and a killed or
 * expired asteroid waits out its removal time before Die. Damage and OnCollision decide what may
 * hurt which kind. Die breaks rocks into smaller kinds or gems and may call SpawnWorm, with
 * g_wormCount limiting how many worms rocks release. Crew sites and alien stations release people
 * or heal through UpdateSpecial while the ship is near.
 */
#include "asteroid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "asteroiddef.h"
#include "asteroidfield.h"
#include "collisionshape.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "leveldef.h"
#include "missionstate.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "rendersprite.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "tiledsprite.h"
#include "worm.h"
#include "worldinterface.h"

namespace
{

// The sector these functions work in (its records, node type, zone and boss-node flag), copied in
// by SetAsteroidSector.
CAsteroidSector g_asteroidSector;
// The frame of the last collision-contact effect: one a frame for all asteroids, so a pile of
// rocks grinding together does not drain the effect pools. ~0 before the first.
uint32_t g_contactEffectFrame = ~0u;

// True for each kind whose value lies between ASTEROID_CREW_SITE and ASTEROID_EQUIPMENT_POD
// inclusive; these take no contact damage, and Damage spares them from asteroid attackers.
bool IsSpecialKind(int32_t kind)
{
    return kind >= ASTEROID_CREW_SITE && kind <= ASTEROID_EQUIPMENT_POD;
}

// How close the ship comes before a crew site or a broken alien station lets its people go, and
// before a friendly alien station heals it.
constexpr float kNearDistance = 300.0f;
// Each release makes this many: crew men from a crew site, friendly aliens from a broken station.
constexpr int32_t kReleasedPeople = 5;

// One of a medium or explosive rock's fragment draws, with f its chance of gems in percent: each
// test draws a new number, and every rarer grade has 0.4 of the chance of the one before. A
// medium rock that finds no gem leaves a small rock.
void DrawGemFragments(float f, bool medium, int32_t& kind, int32_t& count)
{
    const int32_t grades[3][2] = {{ASTEROID_NORMAL_GEM, ASTEROID_NORMAL_GEM_LARGE},
                                  {ASTEROID_RARE_GEM, ASTEROID_RARE_GEM_LARGE},
                                  {ASTEROID_VERY_RARE_GEM, ASTEROID_VERY_RARE_GEM_LARGE}};
    const int32_t counts[3][2] = {{3, 2}, {3, 1}, {2, 1}};
    // Example with f = 10: three normal gems when the draw is under 10, else two large ones when a
    // new draw is under 5. Then f = 4 for rare gems (three, or one large under 2). Then f = 1.6
    // for very rare, where draws 0 and 1 give two and only 0 gives one large.
    for (int32_t grade = 0; grade < 3; ++grade, f *= 0.4f)
    {
        if (static_cast<float>(Random() % 100) < f)
        {
            kind = grades[grade][0];
            count = counts[grade][0];
            return;
        }
        if (f * 0.5f > static_cast<float>(Random() % 100))
        {
            kind = grades[grade][1];
            count = counts[grade][1];
            return;
        }
    }
    // When no grade hits, a medium rock leaves one small rock and an explosive one leaves nothing,
    // because Die passes medium as false for it.
    kind = ASTEROID_SMALL;
    count = medium ? 1 : 0;
}

// A new object of kind 3 from the object manager; none when the table is full or kind 3 is not
// built as an asteroid.
CAsteroid* NewAsteroidObject(CObjectManager& objects)
{
    ObjectId id = 0;
    CGameObject* object = nullptr;
    if (!objects.CreateObject(OBJECT_KIND_ASTEROID, id) || !objects.FindObject(id, object))
        return nullptr;
    CAsteroid* asteroid = dynamic_cast<CAsteroid*>(object);
    // An object of another class is queued for deletion so it does not linger in the table unused.
    if (asteroid == nullptr)
        objects.QueueDelete(id);
    return asteroid;
}

// Sets a new asteroid down at its place: no travel from where it was made, its shapes and its
// sprite there.
void PlaceAsteroid(CAsteroid& asteroid, const CVector2& at)
{
    CPhysicsBody& body = asteroid.GetBody();
    body.m_position = at;
    body.m_previousPosition = at;
    // The shapes move with the body, so collision tests see the new place before the next Move.
    if (body.m_pCollisionShapes)
        body.m_pCollisionShapes->SetPosition(at);
    asteroid.PostMove();
}

// The progress of the zone in play; null without a world.
CZoneProgress* GetCurrentProgress()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? GetCurrentZoneProgress(*world) : nullptr;
}
} // namespace

void SetAsteroidSector(const CAsteroidSector& sector)
{
    g_asteroidSector = sector;
}

const CAsteroidSector& GetAsteroidSector()
{
    return g_asteroidSector;
}

bool IsInDangerNode()
{
    return IsDangerNodeType(g_asteroidSector.m_nodeType);
}

CAsteroid::CAsteroid() : CGameObject(OBJECT_KIND_ASTEROID)
{
    m_header.m_team = TEAM_ASTEROID;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_ASTEROID);
    // The creation time starts the safe period that OnCollision and Damage check.
    m_creationTime = GetGameContext().GetGameTime();
    // The body starts unbounded; SetDefinition bounds it only in a danger node.
    m_body.m_bounded = false;
}

CAsteroid::~CAsteroid()
{
    // The emitter kept for a friendly alien station is reset and stopped along with the asteroid,
    // when an effect manager still exists.
    if (m_effect != kNoEmitter)
    {
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
        {
            effects->ResetEmitter(m_effect);
            effects->StopEmitter(m_effect, true);
        }
    }
}

int32_t CAsteroid::GetAsteroidKind() const
{
    // Gives -1 before SetDefinition, so kind tests on such an asteroid match no kind.
    return m_pDef != nullptr ? m_pDef->m_kind : -1;
}

void CAsteroid::SetDefinition(const CAsteroidDef& def)
{
    m_pDef = &def;
    CGameObject::SetDefinition(const_cast<CAsteroidDef*>(&def));
    m_body.m_health = def.m_health;
    // The level's numbers may be anything: the spread and the sum are taken wide.
    const int64_t half = (static_cast<int64_t>(def.m_maxRotSec) - def.m_minRotSec) / 2;
    int64_t rotation = def.m_minRotSec;
    if (half > 0)
        rotation += Random() % half;

    const int32_t plane = m_header.m_drawPlane;
    if (def.IsBig())
    {
        // With nothrow, a failed allocation leaves the asteroid without a sprite, and every later
        // step tests the pointer first.
        m_pBigSprite.reset(new (std::nothrow) CTiledSprite());
        if (m_pBigSprite)
            m_pBigSprite->CreateInLayer(&def.m_bigSprite, plane);
    }
    else
    {
        m_pSprite.reset(new (std::nothrow) CSpriteInstance(&def.m_sprite, plane));
        if (m_pSprite && m_pSprite->GetRenderSprite() != nullptr)
        {
            m_pSprite->GetRenderSprite()->m_scaleX = def.m_scale.x;
            m_pSprite->GetRenderSprite()->m_scaleY = def.m_scale.y;
        }
    }

    // The creator places the asteroid properly afterwards.
    const int32_t width = GetGameContext().GetWorldWidth();
    // Without a positive world width the draw is skipped and the position is (0, 0).
    m_body.m_position.x = static_cast<float>(width > 0 ? Random() % width : 0);
    m_body.m_position.y = static_cast<float>(width > 0 ? Random() % width : 0);
    if (m_pBigSprite)
    {
        m_pBigSprite->SetCentre(m_body.m_position);
        m_pBigSprite->Show();
    }
    else if (m_pSprite)
    {
        m_pSprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
        m_pSprite->Show();
        const int32_t frames = def.m_sprite.m_frameCount > 0 ? def.m_sprite.m_frameCount : 1;
        // The rotation is in degrees per second and each frame covers 360 / frames degrees, so the
        // quotient is frames per second: 36 frames and 20 degrees give 2. It is then clamped to
        // the 16-bit range of m_playRate.
        const float rate = static_cast<float>(rotation) / (360.0f / static_cast<float>(frames));
        m_pSprite->m_playRate = static_cast<int16_t>(std::max(-32768.0f, std::min(rate, 32767.0f)));
        m_pSprite->m_looping = true;
        // The spin runs forwards or backwards with even odds.
        m_pSprite->m_forwards = Random() % 2 != 0;
    }

    if (def.m_collision)
    {
        std::unique_ptr<CCollisionShape> shapes = def.m_collision->CloneList();
        if (shapes && shapes->IsCircle())
        {
            CCollisionCircle* root = static_cast<CCollisionCircle*>(shapes.get());
            // The body radius always takes the x scale, but the shape's own radius changes only
            // when the scale differs from 1 by more than 0.0001. Only a circle root is scaled;
            // other shapes keep the definition's sizes.
            m_body.m_radius = root->GetRadius() * def.m_scale.x;
            if (def.m_scale.x < 0.9999f || def.m_scale.x > 1.0001f)
                root->SetRadius(root->GetRadius() * def.m_scale.x);
        }
        m_body.m_pCollisionShapes = std::move(shapes);
    }
    m_body.m_velocityLimit = def.m_velLimit;
    m_body.m_mass = def.m_mass;
    m_body.m_damping = def.m_inertialDampening;

    if (IsInDangerNode())
    {
        // In a danger node this overrides the definition's damping set just above, and the body is
        // bounded.
        m_body.m_damping = 1.0f;
        m_body.m_bounded = true;
        // The full rebound from collisions needs a body flag the physics does not have yet; a
        // heavy body is something else (it barely reacts to a hit), so it is not used here.
        if (g_asteroidSector.m_nodeType != 2)
        {
            // Drifting at a random angle.
            const float radians = DegreesToRadians(static_cast<float>(Random() % 359));
            // The speed is 20 to 59, along an angle of 0 to 358 degrees.
            const float speed = static_cast<float>(20 + Random() % 40);
            m_body.m_velocity = CVector2(std::cos(radians) * speed, std::sin(radians) * speed);
        }
    }

    // A crew site that comes into play is news for the chats while its zone's crew is out there:
    // the asteroid's creator posts it (GAME_EVENT_ASTEROID_CREATED).
    if (def.m_kind == ASTEROID_FRIENDLY_ALIEN_STATION && m_effect == kNoEmitter)
    {
        // Kept, not started: it shows only while the station heals the ship.
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            m_effect = effects->SpawnEffect("alienHeal", this, false, false, false);
    }
}

void CAsteroid::SetTractored(bool gemCollision, uint32_t frame)
{
    // Move restores gem hits and caps the raised health five frames after the given frame.
    m_gemCollision = gemCollision;
    m_tractorFrame = frame;
    m_body.m_health = kTractoredHealth;
}

void CAsteroid::StartEffect(const char* name, const CVector2& position)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr || name == nullptr || name[0] == '\0')
        return;
    // The emitter is spawned unattached, then placed and started once; a missing name, manager or
    // emitter starts nothing.
    const EmitterId emitter = effects->SpawnEffect(name, nullptr, true, false, false);
    if (emitter == kNoEmitter)
        return;
    effects->SetEmitterPosition(emitter, position);
    effects->StartEmitter(emitter);
}

void CAsteroid::Update()
{
    const uint32_t now = GetGameContext().GetGameTime();
    // A removal time set by Damage or by expiry holds the asteroid still, clearing velocity and
    // force on each update, until it comes due. Then Die runs, and a crew site first marks its
    // zone's progress.
    if (m_removalTime != 0)
    {
        if (now >= m_removalTime)
        {
            if (GetAsteroidKind() == ASTEROID_CREW_SITE)
                if (CZoneProgress* progress = GetCurrentProgress())
                    progress->m_crewSiteFlag = true;
            Die();
            return;
        }
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
        return;
    }
    // Once set, the expiry starts the death effect and the break delay when it comes due; from
    // then on the removal branch above takes over.
    if (m_expiryTime != 0)
    {
        if (now >= m_expiryTime)
        {
            if (m_pDef != nullptr)
                StartEffect(m_pDef->m_deathEffect.c_str(), m_body.m_position);
            m_removalTime = now + kBreakDelay;
        }
    }
    else if (IsTransient() && IsGemKind(GetAsteroidKind()))
    {
        // A transient gem with no expiry yet gets one 60000 to 119999 game-time units ahead: a
        // draw of 30000 gives now + 90000.
        m_expiryTime = now + 60000 + static_cast<uint32_t>(Random() % 60000);
    }
    const int32_t kind = GetAsteroidKind();
    if (kind == ASTEROID_CREW_SITE || kind == ASTEROID_FRIENDLY_ALIEN_STATION || kind == ASTEROID_BROKEN_ALIEN_STATION)
        UpdateSpecial(kind);
}

void CAsteroid::UpdateSpecial(int32_t kind)
{
    CGameContext& context = GetGameContext();
    CGameWorld* world = context.GetZoneManager();
    // A friendly station adds 1 health to the player's station on each update while not docked and
    // while the fleet reports that station's health below its maximum.
    if (kind == ASTEROID_FRIENDLY_ALIEN_STATION && !*context.GetDockedFlag())
    {
        int32_t health = 0;
        int32_t maximum = 0;
        if (world != nullptr && world->GetFleet().GetStationHealth(health, maximum) && health < maximum)
            if (CGameObject* station = FindGameObject(*context.GetStationId()))
                station->GetBody().m_health += 1;
    }
    CGameObject* ship = FindGameObject(*context.GetPlayerShipId());
    // near can be true only when a ship was found, so the ship is used below only when near holds.
    const bool near = ship != nullptr && (ship->GetBody().m_position - m_body.m_position).Length() < kNearDistance;

    if (kind == ASTEROID_FRIENDLY_ALIEN_STATION)
    {
        CGameEffects* effects = context.GetEffectManager();
        // Without a kept emitter the station neither heals the ship nor shows the effect.
        if (effects == nullptr || m_effect == kNoEmitter)
            return;
        // The ship gains 1 health on each update while it is near and has a damaged slot, and the
        // effect follows it, with its velocity scaled by the frame rate; otherwise the effect
        // pauses.
        if (near && world != nullptr && world->GetFleet().IsShipSlotDamaged())
        {
            ship->GetBody().m_health += 1;
            effects->SetEmitterAngle(m_effect, 0.0f);
            effects->SetEmitterPosition(m_effect, ship->GetBody().m_position);
            effects->SetEmitterVelocity(m_effect, ship->GetBody().m_velocity * static_cast<float>(context.GetFrameRate()));
            effects->StartEmitter(m_effect);
        }
        else
        {
            effects->PauseEmitter(m_effect);
        }
        return;
    }
    // Without a world the zone keeps no progress, so nobody is let go: they would come again on
    // every frame.
    CZoneProgress* progress = GetCurrentProgress();
    if (!near || progress == nullptr)
        return;
    const bool crew = kind == ASTEROID_CREW_SITE;
    // Each kind has its own flag per zone: crew sites use m_crewTaken and broken stations use
    // m_brokenStationFlag. A broken station releases people only in zone 0.
    bool& released = crew ? progress->m_crewTaken : progress->m_brokenStationFlag;
    if (released || (!crew && g_asteroidSector.m_zone != 0))
        return;
    for (int32_t i = 0; i < kReleasedPeople; ++i)
    {
        CAsteroid* person =
            CreateAsteroid(false, crew ? ASTEROID_CREW_MAN : ASTEROID_FRIENDLY_ALIEN, nullptr, &m_body.m_position);
        if (person != nullptr)
            person->SetSource(OBJECT_KIND_ASTEROID);
    }
    // The flag is set after the loop even when some people were not made, so a site releases only
    // once.
    released = true;
}

bool CAsteroid::Move()
{
    IntegrateBody(m_body);
    if (m_body.m_pCollisionShapes)
        m_body.m_pCollisionShapes->SetPosition(m_body.m_position);
    if (m_body.m_health > 0)
    {
        const float width = static_cast<float>(GetGameContext().GetWorldWidth());
        const CVector2& at = m_body.m_position;
        const float r = m_body.m_radius;
        // The world is a width-by-width square. An asteroid wholly outside it, radius included,
        // loses its health and is queued for deletion; this happens once, because its health is
        // then 0.
        if (at.x + r < 0.0f || at.x - r > width || at.y + r < 0.0f || at.y - r > width)
        {
            m_body.m_health = 0;
            if (CObjectManager* objects = GetGameContext().GetObjectManager())
                objects->QueueDelete(GetId());
        }
    }
    // Five frames after SetTractored, rock hits count for gems again and any health gained from
    // tractoring is capped back to the definition's value.
    if (GetGameContext().GetFrameCount() > m_tractorFrame + 5)
    {
        m_gemCollision = true;
        if (m_pDef != nullptr && m_body.m_health > m_pDef->m_health)
            m_body.m_health = m_pDef->m_health;
    }
    return m_body.m_moved;
}

void CAsteroid::Shrink(float scale)
{
    // The sprite, the circle shape and the body radius shrink together, so drawing and collision
    // keep the same size; a scale of 0.5 applied twice gives a quarter.
    m_renderScale *= scale;
    if (m_pSprite && m_pSprite->GetRenderSprite() != nullptr)
    {
        m_pSprite->GetRenderSprite()->m_scaleX *= scale;
        m_pSprite->GetRenderSprite()->m_scaleY *= scale;
    }
    if (auto* root = dynamic_cast<CCollisionCircle*>(m_body.m_pCollisionShapes.get()))
        root->SetRadius(root->GetRadius() * scale);
    m_body.m_radius *= scale;
}

void CAsteroid::PostMove()
{
    if (m_pSprite)
    {
        m_pSprite->Animate();
        m_pSprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
    }
    else if (m_pBigSprite)
    {
        m_pBigSprite->SetCentre(m_body.m_position);
    }
}

void CAsteroid::OnCollision(CGameObject& other)
{
    CGameContext& context = GetGameContext();
    const uint32_t now = context.GetGameTime();
    // young holds for kSafeTime after creation. While young, hits from the asteroid's own source
    // kind are ignored entirely, and worms never collide with it here.
    const bool young = now - m_creationTime < kSafeTime;
    if ((young && other.GetKind() == m_sourceKind) || other.GetKind() == OBJECT_KIND_WORM)
        return;
    CShapeChain* mine = GetCollisionShapes();
    CShapeChain* theirs = other.GetCollisionShapes();
    CVector2 point;
    CVector2 normal;
    // Nothing happens unless both objects have shapes and those shapes touch; the contact point
    // places the effect below.
    if (mine == nullptr || theirs == nullptr || !mine->Collide(*theirs, point, normal, nullptr))
        return;
    CollideBodies(*this, other);
    other.OnCollisionResponse(*this, point, normal);

    const CAsteroid* asteroid = other.GetKind() == OBJECT_KIND_ASTEROID ? dynamic_cast<CAsteroid*>(&other) : nullptr;
    // A special kind on either side, a dead asteroid or a young one bounces off without damage or
    // a contact effect.
    if ((asteroid != nullptr && IsSpecialKind(asteroid->GetAsteroidKind())) || IsSpecialKind(GetAsteroidKind()) ||
        m_body.m_health <= 0 || young)
        return;
    const uint32_t frame = context.GetFrameCount();
    if (m_pDef != nullptr && !m_pDef->m_collisionContactEffect.empty() && frame != g_contactEffectFrame)
    {
        g_contactEffectFrame = frame;
        StartEffect(m_pDef->m_collisionContactEffect.c_str(), point);
    }
    // Each contact costs 1 health with no attacker object, so the guards in Damage that need an
    // attacker object do not apply.
    Damage(OBJECT_KIND_NONE, nullptr, 0, 1);
}

bool CAsteroid::Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount)
{
    const int32_t kind = GetAsteroidKind();
    // Returns true only for the killing blow; an asteroid that is already dead, and hits from its
    // own source kind, are refused.
    if (m_body.m_health <= 0 || attackerKind == m_sourceKind)
        return false;
    if (attacker != nullptr && ((attackerKind == OBJECT_KIND_ASTEROID && IsSpecialKind(kind)) ||
                                (attackerKind == OBJECT_KIND_PLAYER_SHIP && kind == ASTEROID_DRIVE_POD)))
        return false;
    // Ship or station damage of kind 0 does not hurt special kinds; other damage kinds do.
    if ((attackerKind == OBJECT_KIND_PLAYER_SHIP || attackerKind == OBJECT_KIND_STATION) && damageKind == 0 &&
        IsSpecialKind(kind))
        return false;
    // A tractored gem, whose m_gemCollision is false, cannot be broken by rocks.
    if (attackerKind == OBJECT_KIND_ASTEROID && IsGemKind(kind) && !m_gemCollision)
        return false;
    const uint32_t now = GetGameContext().GetGameTime();
    // Uses the same safe period as OnCollision: damage is refused until kSafeTime has passed since
    // creation.
    if (now - m_creationTime <= kSafeTime - 1)
        return false;
    if (attackerKind == OBJECT_KIND_ASTEROID && damageKind == 0 && IsInDangerNode())
        return false;

    m_body.m_health -= amount;
    // Health of 1 or more survives: health 3 hit for 2 leaves 1 and returns false.
    if (m_body.m_health >= 1)
        return false;
    if (IsRockKind(kind) || kind == ASTEROID_EXPLOSIVE)
    {
        // Rocks and explosive rocks wait kBreakDelay with collisions off before Update calls Die.
        // Other kinds get a removal time of 1, which Update finds already due at any game time
        // from 1 on.
        m_removalTime = now + kBreakDelay;
        if (CShapeChain* shapes = m_body.m_pCollisionShapes.get())
            static_cast<CCollisionShape*>(shapes)->SetDisabled(true);
    }
    else
    {
        m_removalTime = 1;
    }
    if (m_pDef != nullptr)
        StartEffect(m_pDef->m_deathEffect.c_str(), m_body.m_position);
    return true;
}

void CAsteroid::Die()
{
    // The wreck pod the story sent the player for is gone.
    if (GetAsteroidKind() == ASTEROID_WRECK_POD)
        GetMissionState().m_alienStation.m_ownMothershipEvent = false;
    // Fragments and worms come only when the asteroid dies strictly inside the square world and
    // outside a boss node; the object is queued for deletion in every case.
    const float width = static_cast<float>(GetGameContext().GetWorldWidth());
    const CVector2 at = m_body.m_position;
    const int32_t kind = GetAsteroidKind();
    const bool inside = at.x > 0.0f && at.x < width && at.y > 0.0f && at.y < width;
    if (inside && !g_asteroidSector.m_bossNode)
    {
        const auto make = [this](int32_t fragmentKind, int32_t count)
        {
            for (int32_t i = 0; i < count; ++i)
                CreateAsteroid(true, fragmentKind, this, nullptr);
        };
        if (kind == ASTEROID_EXPLOSIVE)
        {
            // Zones past the fifth would take the draw modulo 0 or less: there every explosive
            // rock may release a worm.
            const int32_t chance = std::max(1, 5 - g_asteroidSector.m_zone);
            // Zone 0 gives a 1 in 5 chance and zone 3 gives 1 in 2; rocks release no worm while
            // g_wormCount has reached kMaxWormsFromRocks.
            if (Random() % chance == 0 && g_wormCount < kMaxWormsFromRocks)
                SpawnWorm(at);
        }
        const CPlayState& play = GetGameContext().GetPlayState();
        // In survival from stage 4, each small rock leaves a normal gem. Otherwise one small rock
        // in three leaves one gem, of a grade drawn with even odds.
        if (kind == ASTEROID_SMALL && play.m_survival && play.m_survivalStage >= 4)
        {
            make(ASTEROID_NORMAL_GEM, 1);
        }
        else if (kind == ASTEROID_SMALL)
        {
            if (Random() % 3 == 1)
            {
                const int32_t gems[3] = {ASTEROID_NORMAL_GEM, ASTEROID_RARE_GEM, ASTEROID_VERY_RARE_GEM};
                make(gems[Random() % 3], 1);
            }
        }
        else if (kind == ASTEROID_MEDIUM || kind == ASTEROID_EXPLOSIVE)
        {
            const CLevelDef* level = GetGameContext().GetLevelDef();
            // The level's gem chance is multiplied by 100 and tripled in a danger node, and each
            // of 3 to 5 draws may then give gems, small rocks or nothing.
            const float chance = level != nullptr ? level->GetChanceOfGems() : 0.0f;
            const float boost = IsInDangerNode() ? 3.0f : 1.0f;
            const int32_t draws = 3 + Random() % 3;
            for (int32_t i = 0; i < draws; ++i)
            {
                int32_t fragmentKind = ASTEROID_SMALL;
                int32_t fragments = 0;
                DrawGemFragments(chance * 100.0f * boost, kind == ASTEROID_MEDIUM, fragmentKind, fragments);
                make(fragmentKind, fragments);
            }
        }
        else if (kind == ASTEROID_LARGE)
        {
            // A large rock splits into 2 to 4 medium ones.
            make(ASTEROID_MEDIUM, 2 + Random() % 3);
        }
    }
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

CAsteroid* CreateAsteroid(bool record, int32_t kind, const CAsteroid* parent, const CVector2* position)
{
    CSectorObjectRecord* records = g_asteroidSector.m_pRecords;
    // A record is kept only when asked for, when the sector has records and outside danger nodes;
    // every other asteroid is made transient.
    const bool stored = record && records != nullptr && !IsInDangerNode();
    int32_t freeRecord = -1;
    if (record && records != nullptr)
    {
        // The free slot is sought whenever a record is asked for and the sector has records, so a
        // full node refuses the asteroid even in a danger node.
        for (int32_t i = 0; i < kMaxSectorObjects && freeRecord < 0; ++i)
            if (!records[i].IsLive())
                freeRecord = i;
        if (freeRecord < 0)
            return nullptr; // the node is full
    }
    const CAsteroidDefTable& table = GetAsteroidDefs();
    int32_t variant = 0;
    const int32_t count = table.GetNumVariants(kind);
    // A stored record holds variants 0 to 3 only.
    const int32_t limit = stored ? std::min(count, CSectorObjectRecord::kMaxVariant + 1) : count;
    // A fragment keeps its parent's variant when that variant is below limit for the new kind;
    // otherwise a variant is drawn, by different calls for stored and transient asteroids.
    if (parent != nullptr && parent->GetAsteroidDef() != nullptr &&
        parent->GetAsteroidDef()->m_variant < limit)
        variant = parent->GetAsteroidDef()->m_variant;
    else
        variant = stored ? DrawAsteroidVariant(table, kind) : DrawAsteroidVariant(table, kind, false);
    const CAsteroidDef* def = table.Find(kind, variant);
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (def == nullptr || objects == nullptr)
        return nullptr;
    CAsteroid* asteroid = NewAsteroidObject(*objects);
    if (asteroid == nullptr)
        return nullptr;
    asteroid->SetDefinition(*def);

    CPhysicsBody& body = asteroid->GetBody();
    const float radians = DegreesToRadians(static_cast<float>(Random() % 360));
    const CVector2 direction(std::cos(radians), std::sin(radians));
    // The push is a quarter of the velocity limit plus up to that much again: a velLimit of 40
    // gives 10 to 19. That value times the mass is applied as a force along a random direction.
    int32_t push = static_cast<int32_t>(static_cast<float>(def->m_velLimit) * 0.25f);
    if (push > 0)
        push += Random() % push;
    body.AddForce(direction * (static_cast<float>(push) * static_cast<float>(def->m_mass)));

    CVector2 at;
    const float frameWidth = static_cast<float>(def->GetFrameWidth());
    // A fragment starts at its parent, moved out 0.75 frame widths unless the parent is small. An
    // asteroid given a position starts 0.25 frame widths out from it. With neither, it starts at
    // (0, 0).
    if (parent != nullptr)
    {
        at = parent->GetBody().m_position;
        if (parent->GetAsteroidDef() == nullptr || parent->GetAsteroidDef()->m_kind != ASTEROID_SMALL)
        {
            at.x += direction.x * frameWidth * 0.75f * def->m_scale.x;
            at.y += direction.y * frameWidth * 0.75f * def->m_scale.y;
        }
    }
    else if (position != nullptr)
    {
        at.x = position->x + direction.x * frameWidth * 0.25f * def->m_scale.x;
        at.y = position->y + direction.y * frameWidth * 0.25f * def->m_scale.y;
    }
    const float width = static_cast<float>(GetGameContext().GetWorldWidth());
    // The place is then kept within 1 to width - 1 on both axes, so (0, 0) becomes (1, 1).
    at.x = at.x < 1.0f ? 1.0f : (at.x >= width ? width - 1.0f : at.x);
    at.y = at.y < 1.0f ? 1.0f : (at.y >= width ? width - 1.0f : at.y);
    PlaceAsteroid(*asteroid, at);

    if (stored)
    {
        CSectorObjectRecord& slot = records[freeRecord];
        // The slot is cleared first so nothing of the dead record it held carries over; it is then
        // linked to the live object.
        slot = CSectorObjectRecord();
        slot.SetKind(kind);
        slot.SetVariant(variant);
        slot.SetPosition(at);
        slot.SetLive(true);
        slot.m_pObject = asteroid;
    }
    else
    {
        asteroid->SetTransient(true);
    }
    PostGameEvent(CGameEvent::AsteroidCreated(*asteroid, variant, true));
    return asteroid;
}

void CAsteroid::SetDrawPlane(uint8_t plane)
{
    CGameObject::SetDrawPlane(plane);
    if (m_pSprite && m_pSprite->GetRenderSprite() != nullptr && g_pSpriteManager != nullptr)
        g_pSpriteManager->MoveSpriteToLayer(m_pSprite->GetRenderSprite(), plane);
    // A tiled sprite is made afresh in the new layer: its tiles are many render sprites.
    if (m_pBigSprite && m_pDef != nullptr)
    {
        m_pBigSprite->CreateInLayer(&m_pDef->m_bigSprite, plane);
        m_pBigSprite->SetCentre(m_body.m_position);
        m_pBigSprite->Show();
    }
}

void PopulateAsteroidField()
{
    CSectorObjectRecord* records = g_asteroidSector.m_pRecords;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (records == nullptr || objects == nullptr)
        return;
    const int32_t width = GetGameContext().GetWorldWidth();
    const CAsteroidDefTable& table = GetAsteroidDefs();
    const bool danger = IsDangerNodeType(g_asteroidSector.m_nodeType);
    for (int32_t i = 0; i < kMaxSectorObjects; ++i)
    {
        CSectorObjectRecord& record = records[i];
        // Every record's object link is cleared first, so records that are skipped, or left unmade
        // once the table fills, point at nothing.
        record.m_pObject = nullptr;
        if (!record.IsLive())
            continue;
        const CAsteroidDef* def = table.Find(record.GetKind(), record.GetVariant());
        // A record with no matching definition, or one not usable at this world width, is erased.
        if (def == nullptr || !record.IsUsable(width))
        {
            record = CSectorObjectRecord();
            continue;
        }
        CAsteroid* asteroid = NewAsteroidObject(*objects);
        if (asteroid == nullptr)
            break; // the object table is full
        asteroid->SetDefinition(*def);
        // In a danger node the objects are transient and the records stay unlinked.
        if (danger)
            asteroid->SetTransient(true);
        else
            record.m_pObject = asteroid;

        CVector2 at = record.GetPosition();
        // A record without a positive place gets one from FindFieldPlace, which accepts a spot
        // only where the asteroid, its radius grown by a tenth, overlaps no other object; the
        // place found is saved in the record.
        if (!(at.x > 0.0f && at.y > 0.0f))
        {
            const float ownRadius = *asteroid->GetRadius() * 1.1f;
            const int32_t size = std::max(def->GetFrameWidth(), def->GetFrameHeight());
            at =
                FindFieldPlace(table.GetSpawnSites(), width, size,
                               [&](const CVector2& c)
                               {
                                   bool wrapped = false;
                                   // The walk stops when GetNextObject reports wrapping back to
                                   // the start, so each object is tested once.
                                   for (CGameObject* other = objects->GetFirstObject(nullptr);
                                        other != nullptr && !wrapped; other = objects->GetNextObject(wrapped))
                                   {
                                       if (other == asteroid)
                                           continue;
                                       const float reach = ownRadius + *other->GetRadius();
                                       const CVector2 d = c - other->GetBody().m_position;
                                       if (d.x * d.x + d.y * d.y < reach * reach)
                                           return false;
                                   }
                                   return true;
                               });
            record.SetPosition(at);
        }
        PlaceAsteroid(*asteroid, at);
        PostGameEvent(CGameEvent::AsteroidCreated(*asteroid, record.GetVariant(), false));
    }
    if (!g_asteroidSector.m_bossNode)
        objects->UpdateObjects();
}

// Counts the worms made; Die releases no more while this has reached kMaxWormsFromRocks.
int32_t g_wormCount = 0;

void SpawnWorm(const CVector2& position)
{
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (objects == nullptr)
        return;
    // A worm has 3 to 12 segments. The head is placed 5 per segment to the right and each later
    // segment 10 further left, so 3 segments sit at +15, +5 and -5.
    const int32_t segments = 3 + Random() % 10;
    CVector2 at(position.x + 5.0f * static_cast<float>(segments), position.y);
    const CPlayState& play = GetGameContext().GetPlayState();
    int32_t scale = 1;
    // Segment health is multiplied by the survival stage, or else by the zone, and stays as it is
    // in zone 0.
    if (play.m_survival && play.m_survivalStage > 0)
        scale = play.m_survivalStage;
    else if (g_asteroidSector.m_zone > 0)
        scale = g_asteroidSector.m_zone;
    // Each segment reads the worm's file; the first made is the head, each later one follows the
    // one made before it. The segments share the worm's tally of live segments, which lowers the
    // live-worm counter when the last of them is gone.
    auto tally = std::make_shared<CWormTally>();
    CWorm* previous = nullptr;
    int32_t made = 0;
    for (; made < segments; ++made)
    {
        ObjectId id = 0;
        CGameObject* object = nullptr;
        if (!objects->CreateObject(OBJECT_KIND_WORM, id) || !objects->FindObject(id, object))
            break;
        CPhysicsBody& body = object->GetBody();
        body.m_position = at;
        body.m_previousPosition = at;
        // Another class in the worm's place (a test's stand-in) is only placed.
        if (auto* segment = dynamic_cast<CWorm*>(object))
        {
            segment->Load(CWorm::kWormFile);
            if (CSpriteInstance* sprite = segment->GetCompositeBody().GetBodySprite())
                sprite->m_forceRotate = true;
            segment->JoinWorm(tally, previous);
            previous = segment;
        }
        body.m_health *= scale;
        object->PostMove();
        at.x -= 10.0f;
    }
    // The count and the event follow only when at least one segment was made; a table that fills
    // part way leaves a shorter worm.
    if (made == 0)
        return;
    ++g_wormCount;
    PostGameEvent(CGameEvent::WormSpawned(position, IsInDangerNode()));
}

std::unique_ptr<CGameObject> ConstructAsteroid(int32_t)
{
    // With nothrow, a failed allocation gives an empty pointer; the argument is not used.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CAsteroid());
}
