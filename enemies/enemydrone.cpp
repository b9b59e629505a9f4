/*
 * Runs an enemy drone in one of three configurations. A mine sleeps and creeps, a suicide drone
 * chases, and a megabomb goes off at a random time. ReadProperties sets up the configuration, the
 * armed display (a beacon sprite or half the body sheet), the wake emitter and the physics. Move
 * finds the nearest player target each frame, builds the force and records the target's distance,
 * which Update uses to detonate or show the armed state. A kill through Damage posts a destroyed
 * event; a detonation does not. Freezing stops motion, wake and beacon and blocks damage.
 */
#include "enemydrone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "blocktree.h"
#include "objectdefinition.h"
#include "enemyeffects.h"
#include "enemyfile.h"
#include "fighterbrainstate.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "objectbody.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "quadtree.h"
#include "random.h"
#include "rendersprite.h"
#include "spritemanager.h"
#include "targetselect.h"

namespace
{
// What one kill pays to the pilot's record.
constexpr int32_t kDronePoints = 1;

// A random sleep of up to half a minute.
uint32_t SleepFrom(uint32_t now)
{
    // Random() modulo kMaxSleepMs gives a wake time from now up to, but not including, now +
    // kMaxSleepMs.
    return now + static_cast<uint32_t>(Random() % CEnemyDrone::kMaxSleepMs);
}
} // namespace

CEnemyDrone::CEnemyDrone() : CGameObject(OBJECT_KIND_ENEMY_DRONE)
{
    m_header.m_team = TEAM_ENEMY;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_ENEMY_DRONE);
}

CEnemyDrone::~CEnemyDrone()
{
    m_pBeacon.reset();
    m_pBeaconDef.reset();
    if (m_wake != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->StopEmitter(m_wake, true);
}

void CEnemyDrone::ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts)
{
    ReadObjectDefinition(*this, u"ENEMY_DRONE", text, blockStarts);
}

void CEnemyDrone::Load(const char* fileName)
{
    LoadEnemyFile(*this, fileName);
}

void CEnemyDrone::ReadProperties(CBlock& block)
{
    m_compositeBody.Load(block, *this);
    const uint32_t now = GameTimeNow();

    char config[CBlockValue::kMaxValue + 1] = {};
    block.GetString("config", config, sizeof(config));
    // Any config other than the three named ones, none included, falls back to a mine with a wake
    // time of 0, so it may creep at once.
    m_config = DRONE_MINE;
    m_wakeTime = 0;
    if (std::strcmp(config, "mine") == 0)
    {
        m_wakeTime = SleepFrom(now);
    }
    else if (std::strcmp(config, "suicide") == 0)
    {
        m_config = DRONE_SUICIDE;
    }
    else if (std::strcmp(config, "megabomb") == 0)
    {
        m_config = DRONE_MEGABOMB;
        CVector2 range;
        block.GetVector2("randomImpactTime", range);
        // Whole seconds; a range narrower than one second has no random part (a remainder by 0
        // otherwise), a time before the reading is no time at all, and no time is later than a
        // day (so the sums stay in range).
        const float least = std::clamp(std::trunc(range.x), 0.0f, kMaxImpactSeconds);
        // A range of (2.7, 5.2) truncates to 2 and 5. The spread is 3, so the fuse is 2, 3 or 4
        // seconds after the read.
        const float most = std::clamp(std::trunc(range.y), least, kMaxImpactSeconds);
        const int32_t spread = static_cast<int32_t>(most - least);
        const int32_t seconds = static_cast<int32_t>(least) + (spread > 0 ? Random() % spread : 0);
        m_impactTime = now + static_cast<uint32_t>(seconds) * 1000u;
    }

    // Megabombs skip the beacon, the wake, turning and the asteroid setting, which keep whatever
    // values they had.
    if (m_config != DRONE_MEGABOMB)
    {
        const CBlock* beacon = nullptr;
        const bool hasBeacon = block.FindBlock("beacon", beacon);
        if (hasBeacon)
            beacon->GetBool("swapMainSprite", m_swapMainSprite);
        m_pBeacon.reset();
        m_pBeaconDef.reset();
        if (m_swapMainSprite)
        {
            // Halving the frame count keeps the body's animation in the first half, and the full
            // count is kept for ShowArmed. A 12-frame sheet plays frames 0 to 5 while unarmed.
            CSpriteDef& body = m_compositeBody.GetBodyDef();
            m_bodyFrameCount = body.m_frameCount;
            body.m_frameCount = static_cast<uint16_t>(body.m_frameCount / 2);
        }
        else if (hasBeacon)
        {
            m_pBeaconDef = std::make_unique<CSpriteDef>();
            m_pBeaconDef->Load(*beacon, true);
            // The beacon draws one plane above the body and stays hidden until the drone arms.
            m_pBeacon = std::make_unique<CSpriteInstance>(m_pBeaconDef.get(), m_header.m_drawPlane + 1);
            if (CRenderSprite* sprite = m_pBeacon->GetRenderSprite())
            {
                sprite->m_colour = kBeaconColour;
                sprite->m_scaleX = kBeaconScale;
                sprite->m_scaleY = kBeaconScale;
            }
            m_pBeacon->Hide();
        }
        const std::string wake = ReadEffectName(block, "wakeEffect");
        CGameEffects* effects = GetGameContext().GetEffectManager();
        if (!wake.empty() && effects != nullptr)
        {
            // An earlier wake is stopped first, so a second read keeps only one emitter.
            if (m_wake != kNoEmitter)
                effects->StopEmitter(m_wake, true);
            m_wake = effects->SpawnEffect(wake.c_str(), this, false, false, false);
            if (m_wake != kNoEmitter)
                effects->StartEmitter(m_wake);
        }
        block.GetBool("rotateShip", m_rotateShip);
        block.GetBool("blowNearAsteroids", m_blowNearAsteroids);
    }

    block.GetFloat("detonateRange", m_detonateRange);
    block.GetFloat("armRange", m_armRange);
    // An effect name replaces the current one only when present, so a definition without it keeps
    // the earlier name.
    if (std::string effect = ReadEffectName(block, "detonateEffect"); !effect.empty())
        m_detonateEffect = effect;
    if (std::string effect = ReadEffectName(block, "deathEffect"); !effect.empty())
        m_deathEffect = effect;

    m_body.m_mass = m_compositeBody.m_mass;
    m_body.m_health = m_compositeBody.m_health;
    m_body.m_velocityLimit = kVelocityLimit;
    m_body.m_damping = kDamping;
    TakeCollisionChain(*this, m_compositeBody);
}

bool CEnemyDrone::Move()
{
    CShapeChain* shapes = m_body.m_pCollisionShapes.get();
    if (m_header.m_frozen || IsWorldFrozen())
    {
        // While frozen, the shapes are still placed at the body, but nothing moves and the wake is
        // left alone.
        if (shapes != nullptr)
            shapes->SetPosition(m_body.m_position);
        return false;
    }
    CGameContext& context = GetGameContext();
    const uint32_t now = context.GetGameTime();

    CVector2 direction;
    float distance = kNoTarget;
    CVector2 force;
    if (FindNearestPlayerTarget(m_body.m_position, 0.0f, direction, distance) != nullptr)
    {
        force = direction * kChaseForce;
    }
    else
    {
        direction = CVector2();
        distance = kNoTarget;
    }
    m_targetDistance = distance;

    if (m_config == DRONE_MINE)
    {
        CGameObject* mothership = FindGameObject(m_mothership);
        const bool threat = mothership != nullptr && mothership->QueryState();
        const CVector2 edge = NearestEdgeVector(m_body.m_position, static_cast<float>(context.GetWorldWidth()));
        const float edgeDistance = edge.Length();
        // Within kEdgeMargin of the edge, the mine is pushed along the reverse of the edge vector
        // with a force of size kChaseForce, whatever its target.
        if (edgeDistance < kEdgeMargin)
        {
            // Off the edge; a mine exactly on it has no way off to be pushed along and waits for
            // the world's wall to put it back.
            force = edgeDistance > 0.0f ? edge * (-kChaseForce / edgeDistance) : CVector2();
        }
        else if ((threat || m_targetDistance < kCreepRange) && now > m_wakeTime)
        {
            force *= kCreepShare;
            m_creeping = true;
        }
        else
        {
            // When creeping stops, a fresh random sleep begins, so a mine that lost its target
            // waits before creeping again.
            if (m_creeping)
            {
                m_creeping = false;
                m_wakeTime = SleepFrom(now);
            }
            force = CVector2();
        }
    }

    CVector2 flow;
    if (const CFlowGrid* grid = context.GetFlowGrid())
        grid->Sample(flow, m_body.m_position);
    flow *= kFlowScale;

    CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
    CVector2 applied = flow + force;
    // The wake trails the force alone, the flow left out. An angle is only read from a unit
    // vector; with no force at all (a sleeping mine) the wake keeps the way it last pointed.
    float wakeAngle = m_wakeAngle;
    if (force.LengthSquared() > 0.0f)
    {
        CVector2 unit = force;
        unit.Normalise();
        wakeAngle = unit.GetAngle();
    }
    if (m_rotateShip)
    {
        float bodyAngle = sprite != nullptr ? sprite->GetAngle() : m_body.m_angle;
        float diff = bodyAngle - direction.GetAngle();
        if (std::fabs(diff) > 180.0f)
            diff = -diff;
        // The turn rate is per second and is shared over the frames. For example, 180 degrees a
        // second at 60 frames gives 3 degrees a frame.
        const float step = kTurnRate / static_cast<float>(context.GetFrameRate());
        if (diff < -kAlignedDegrees || diff > kAlignedDegrees)
        {
            bodyAngle += diff < 0.0f ? step : -step;
            if (sprite != nullptr)
                sprite->SetAngle(bodyAngle);
            // Turning first: only the flow moves it meanwhile.
            applied = flow;
        }
        // A turning drone's wake follows the body angle rather than the force.
        wakeAngle = bodyAngle;
    }
    m_body.AddForce(applied);

    CGameEffects* effects = context.GetEffectManager();
    if (m_wake != kNoEmitter && effects != nullptr)
    {
        // m_moved here is still from the previous integration. In this file the wake is started
        // only in ReadProperties and on unfreezing.
        if (!m_body.m_moved)
            effects->PauseEmitter(m_wake);
        effects->SetEmitterPosition(m_wake, m_body.m_position);
        // The body's velocity is scaled by the frame rate before the emitter gets it.
        effects->SetEmitterVelocity(m_wake, m_body.m_velocity * static_cast<float>(context.GetFrameRate()));
        effects->SetEmitterAngle(m_wake, wakeAngle);
    }
    m_wakeAngle = wakeAngle;

    IntegrateBody(m_body);
    if (shapes != nullptr)
        shapes->SetPosition(m_body.m_position);
    m_compositeBody.Update(*this);
    return m_body.m_moved;
}

void CEnemyDrone::Update()
{
    if (m_header.m_frozen || IsWorldFrozen())
        return;
    const uint32_t now = GameTimeNow();
    // The megabomb's fuse wins over everything else in the update.
    if (m_config == DRONE_MEGABOMB && now > m_impactTime)
    {
        Detonate();
        return;
    }

    bool asteroidNear = false;
    // The asteroid check runs at most once per kAsteroidCheckInterval; between checks asteroidNear
    // stays false.
    if (m_blowNearAsteroids && now > m_nextAsteroidCheck)
    {
        m_nextAsteroidCheck = now + kAsteroidCheckInterval;
        if (CQuadTree* tree = GetGameContext().GetQuadTree())
        {
            CPtrList near;
            // The reach is the drone's own radius plus kAsteroidReach.
            tree->GetObjectsInRadius(m_body.m_position, m_body.m_radius + kAsteroidReach, near, true, true);
            ForEachListedObject(near, [&](CGameObject* object) {
                if (object->GetKind() == OBJECT_KIND_ASTEROID)
                    asteroidNear = true;
            });
        }
    }
    // m_targetDistance comes from the last Move. With no target it is kNoTarget, so the drone
    // stays idle only while kNoTarget exceeds the detonate range.
    if (m_targetDistance < m_detonateRange || asteroidNear)
    {
        Detonate();
        return;
    }
    // A megabomb has no armed display; it only goes off on its fuse, a target or an asteroid.
    if (m_config == DRONE_MEGABOMB)
        return;
    // Armed is the band between the two ranges: with a detonate range of 50 and an arm range of
    // 200, a target at 120 arms it and one at 250 disarms it.
    ShowArmed(m_targetDistance < m_armRange && m_targetDistance > m_detonateRange);
}

void CEnemyDrone::ShowArmed(bool armed)
{
    m_armed = armed;
    if (m_pBeacon)
    {
        armed ? m_pBeacon->Show() : m_pBeacon->Hide();
        return;
    }
    if (!m_swapMainSprite)
        return;
    CSpriteInstance* body = m_compositeBody.GetBodySprite();
    CRenderSprite* sprite = body != nullptr ? body->GetRenderSprite() : nullptr;
    if (sprite == nullptr)
        return;
    // The run of frames moves to the other half, keeping its phase.
    const int32_t half = m_bodyFrameCount / 2;
    // With 12 frames the half is 6: frame 4 becomes 10 when arming and goes back to 4 when
    // disarming.
    if (armed && sprite->m_frame < half)
    {
        body->m_startFrame = static_cast<uint16_t>(half);
        sprite->m_frame += half;
    }
    else if (!armed && sprite->m_frame >= half)
    {
        body->m_startFrame = 0;
        sprite->m_frame -= half;
    }
}

// Detonation pays no points and posts no destroyed event, unlike a kill through Damage. Zeroed
// health makes any later Damage call refuse.
void CEnemyDrone::Detonate()
{
    StartEnemyEffect(m_detonateEffect.c_str(), this, m_body.m_position);
    m_body.m_health = 0;
    Die();
}

void CEnemyDrone::PostMove()
{
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        sprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
    if (m_pBeacon)
        m_pBeacon->SetPosition(m_body.m_position, 1.0f, 1.0f);
}

void CEnemyDrone::Die()
{
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

void CEnemyDrone::OnCollision(CGameObject& other)
{
    if (!m_header.m_frozen)
        TouchAsEnemy(*this, other);
}

bool CEnemyDrone::Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount)
{
    // Damage is refused while frozen (the spare flag is cleared), when health is already gone,
    // from other drones and from the drone's own team.
    if (m_header.m_frozen || !m_header.m_spareFlag || m_body.m_health <= 0 ||
        attackerKind == OBJECT_KIND_ENEMY_DRONE ||
        (attacker != nullptr && attacker->GetHeader().m_team == m_header.m_team))
        return false;
    int64_t hit = amount;
    // Damage kind 0 hits twice as hard: an amount of 10 takes 20 health.
    if (damageKind == 0)
        hit *= 2;
    // The health is worked out in 64 bits and clamped to the int32_t range before it is stored.
    m_body.m_health = static_cast<int32_t>(std::clamp<int64_t>(m_body.m_health - hit, INT32_MIN, INT32_MAX));
    if (m_body.m_health > 0)
        return false;
    // The record card's score and kills and the ship slot's kills are kept by whoever listens.
    PostGameEvent(CGameEvent::EnemyDestroyed(*this, kDronePoints));
    StartEnemyEffect(m_deathEffect.c_str(), nullptr, m_body.m_position);
    Die();
    return true;
}

void CEnemyDrone::SetActive(bool active)
{
    m_header.m_active = active;
    if (CSpriteInstance* body = m_compositeBody.GetBodySprite())
        active ? body->Show() : body->Hide();
    // On activation the beacon is shown only if the drone is not frozen; the next update hides it
    // unless the drone is armed.
    if (m_pBeacon)
        (active && !m_header.m_frozen) ? m_pBeacon->Show() : m_pBeacon->Hide();
}

void CEnemyDrone::SetFrozen(bool frozen)
{
    m_header.m_frozen = frozen;
    // The spare flag follows the frozen state, and Damage refuses while it is clear.
    m_header.m_spareFlag = !frozen;
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (frozen)
    {
        // Velocity and force are cleared so the drone does not drift on from where it was frozen.
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
        if (m_wake != kNoEmitter && effects != nullptr)
            effects->PauseEmitter(m_wake);
        if (m_pBeacon)
            m_pBeacon->Hide();
        return;
    }
    if (m_wake != kNoEmitter && effects != nullptr)
        effects->StartEmitter(m_wake);
    // Shown again; the next update hides it unless the drone is armed.
    if (m_pBeacon)
        m_pBeacon->Show();
}

void CEnemyDrone::SetDrawPlane(uint8_t plane)
{
    CGameObject::SetDrawPlane(plane);
    m_compositeBody.SetDrawLayer(plane);
    // The beacon is moved along with the body, keeping it one plane above.
    if (m_pBeacon && g_pSpriteManager != nullptr)
        g_pSpriteManager->MoveSpriteToLayer(m_pBeacon->GetRenderSprite(), plane + 1);
}

std::unique_ptr<CGameObject> ConstructEnemyDrone(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CEnemyDrone());
}
