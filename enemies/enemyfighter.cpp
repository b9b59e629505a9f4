/*
 * An enemy fighter: ReadProperties loads its composite body, ranges, wake and up to kWeaponCount
 * weapons, then builds a brain that holds a state, a pilot and three behaviours. Each Update, when
 * the fighter is neither frozen, inactive, docked nor held, it rescans nearby objects at
 * kScanInterval. Each scan picks a mate among enemy-team objects and, when no player ship or
 * station is in range, a rock on a collision course. The pilot attacks that rock directly;
 * otherwise the brain decides. Move integrates the body and drives the wake emitter, and Damage
 * applies hits, runs the queen's finale and on death posts a score event and queues deletion.
 */
#include "enemyfighter.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blocktree.h"
#include "brain.h"
#include "console.h"
#include "objectdefinition.h"
#include "enemyeffects.h"
#include "enemyfile.h"
#include "fighterattackbehaviour.h"
#include "fighterbrainstate.h"
#include "fighterevadebehaviour.h"
#include "fighterpilot.h"
#include "fighterwanderbehaviour.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "missionstate.h"
#include "objectbody.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "worldinterface.h"

namespace
{
constexpr const char* kQueenFreezeEffect = "queenFreezeGun";

// Zone 0 when there is no zone manager.
int32_t CurrentZone()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? world->GetCurrentZone() : 0;
}

} // namespace

CEnemyFighter::CEnemyFighter() : CGameObject(OBJECT_KIND_ENEMY_FIGHTER)
{
    m_header.m_team = TEAM_ENEMY;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_ENEMY_FIGHTER);
}

CEnemyFighter::~CEnemyFighter()
{
    // m_pState and m_pPilot point into objects handed to the brain in ReadProperties, so they are
    // cleared before the brain is reset.
    if (m_wake != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->StopEmitter(m_wake, true);
    m_pState = nullptr;
    m_pPilot = nullptr;
    m_pBrain.reset();
    m_nearby.Clear();
}

void CEnemyFighter::ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts)
{
    ReadObjectDefinition(*this, u"ENEMY_FIGHTER", text, blockStarts);
}

void CEnemyFighter::Load(const char* fileName)
{
    LoadEnemyFile(*this, fileName);
    // m_pBrain is created only in ReadProperties, so its absence after loading means no properties
    // were read.
    if (!m_pBrain)
        ReportUnreadEnemy(fileName, "ENEMY_FIGHTER", "the fighter idles");
}

void CEnemyFighter::ReadProperties(CBlock& block)
{
    // Loaded first because the body's mass and health are copied from the composite body further
    // down.
    m_compositeBody.Load(block, *this);
    block.GetFloat("armRange", m_armRange);
    block.GetFloat("defensiveRange", m_defensiveRange);
    block.GetFloat("engineForce", m_engineForce);
    block.GetInt("velocityLimit", m_body.m_velocityLimit);
    // An empty or missing name leaves the earlier death effect in place.
    if (const std::string death = ReadEffectName(block, "deathEffect"); !death.empty())
        m_deathEffect = death;

    const std::string wake = ReadEffectName(block, "wakeEffect");
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (!wake.empty() && effects != nullptr)
    {
        // A wake left from an earlier read is stopped before a new one is spawned, so only one is
        // held; it is not started here, Move starts it once the fighter moves on screen.
        if (m_wake != kNoEmitter)
            effects->StopEmitter(m_wake, true);
        m_wake = effects->SpawnEffect(wake.c_str(), this, false, false, false);
        m_wakePaused = false;
    }

    // Each block weapon0 to weapon(kWeaponCount-1) is optional; a missing one leaves that slot as
    // it was, and a slot with no effect name never fires in FireWeapons.
    for (int32_t i = 0; i < kWeaponCount; ++i)
    {
        char key[16];
        snprintf(key, sizeof(key), "weapon%i", i);
        const CBlock* weapon = nullptr;
        if (!block.FindBlock(key, weapon))
            continue;
        if (const std::string effect = ReadEffectName(*weapon, "weaponEffect"); !effect.empty())
            m_weapons[i].m_effect = effect;
        weapon->GetFloat("fireRateSec", m_weapons[i].m_fireRateSec);
        weapon->GetVector2("offset", m_weapons[i].m_offset);
    }

    m_body.m_mass = m_compositeBody.m_mass;
    m_body.m_health = m_compositeBody.m_health;
    m_body.m_damping = kDamping;
    TakeCollisionChain(*this, m_compositeBody);

    // Wander first, so that it wins ties, then evade.
    m_pState = nullptr;
    // Both raw pointers are cleared before the assignment below, which destroys any earlier brain
    // together with the state and pilot they point to.
    m_pPilot = nullptr;
    m_pBrain = std::make_unique<CBrain>();
    auto state = std::make_unique<CFighterBrainState>(*this, *m_pBrain);
    auto pilot = std::make_unique<CFighterPilot>(*this);
    // The raw pointers are taken before the unique_ptrs are moved into Init, after which state and
    // pilot are empty.
    m_pState = state.get();
    m_pPilot = pilot.get();
    m_pBrain->Init(std::move(state), std::move(pilot), kBrainInterval);
    // Added in array order, so attack comes after wander and evade.
    std::unique_ptr<CBehaviour> behaviours[] = {std::make_unique<CFighterWanderBehaviour>(),
                                                std::make_unique<CFighterEvadeBehaviour>(),
                                                std::make_unique<CFighterAttackBehaviour>()};
    for (std::unique_ptr<CBehaviour>& behaviour : behaviours)
        m_pBrain->AddBehaviour(behaviour);
    // Stays 0 until the first Scan counts mates.
    m_pState->m_mates = 0;
}

bool CEnemyFighter::IsHeld() const
{
    // Only the queen in kQueenZone can be held; Damage sets m_shipFreezeTime to the wound time
    // plus kQueenReleaseDelay, and once that time passes, or while m_shipFrozen is set, Update
    // returns early.
    if (!m_queen || CurrentZone() != kQueenZone)
        return false;
    const CFinaleFlags& finale = GetMissionState().m_finale;
    return finale.m_shipFrozen || (finale.m_shipFreezeTime != 0 && GameTimeNow() > finale.m_shipFreezeTime);
}

void CEnemyFighter::Update()
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    // While frozen, inactive, docked or in a frozen world, the wake is reset and there is no scan,
    // no pilot and no brain.
    if (m_header.m_frozen || !m_header.m_active || m_header.m_dockMode != 0 || IsWorldFrozen())
    {
        if (m_wake != kNoEmitter && effects != nullptr)
            effects->ResetEmitter(m_wake);
        return;
    }
    if (IsHeld())
        return;

    const uint32_t now = GameTimeNow();
    // An unsigned difference, so the test stays right when the clock value wraps.
    if (now - m_lastScan > kScanInterval)
        Scan();

    // A live collision target overrides the brain for this tick; a vanished one is cleared and the
    // brain runs instead.
    if (m_collisionTarget != kNoObjectId)
    {
        if (FindGameObject(m_collisionTarget) != nullptr && m_pPilot != nullptr)
        {
            m_pPilot->Attack(m_collisionTarget);
            m_pPilot->Update();
            return;
        }
        m_collisionTarget = kNoObjectId;
    }
    // A fighter whose file gave no brain idles.
    if (m_pBrain)
        m_pBrain->Update();
}

void CEnemyFighter::Scan()
{
    if (m_pState != nullptr)
        m_pState->m_mates = 0;
    float bestMass = 0.0f;
    int32_t bestKind = -1;
    float bestDistance = 1e8f;
    const CVector2& position = m_body.m_position;
    // A live mate seeds the best values, so a newcomer must beat it; distances are kept squared
    // and only compared with each other.
    if (CGameObject* mate = FindGameObject(m_mate))
    {
        bestMass = static_cast<float>(mate->GetBody().m_mass);
        bestDistance = (mate->GetPosition() - position).LengthSquared();
        bestKind = mate->GetKind();
    }
    else
    {
        // Without a mate, bestKind stays -1, so at first only a heavier object can take over.
        m_mate = kNoObjectId;
    }
    m_lastScan = GameTimeNow();

    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return;
    // m_nearby is cleared at the end of Scan, so it holds nothing between scans.
    tree->GetObjectsInRadius(position, m_armRange, m_nearby, true, true);
    // The player's ship and station, and the friends: the heaviest friend (of the mate's kind,
    // the nearest) becomes the mate.
    bool playerSeen = false;
    ForEachListedObject(m_nearby, [&](CGameObject* object) {
        const int32_t kind = object->GetKind();
        if (kind == OBJECT_KIND_STATION || kind == OBJECT_KIND_PLAYER_SHIP)
        {
            playerSeen = true;
            return;
        }
        if (object->GetHeader().m_team != TEAM_ENEMY || object == this)
            return;
        // Counts every enemy-team object in range other than itself, not only the chosen mate.
        if (m_pState != nullptr)
            ++m_pState->m_mates;
        const float mass = static_cast<float>(object->GetBody().m_mass);
        const float distance = (object->GetPosition() - position).LengthSquared();
        // A heavier object always takes over, and one of the current best's kind takes over when
        // nearer, whatever its mass, lowering bestMass to its own. Example: best is kind A, mass
        // 10, at distance² 400; a kind-A object of mass 3 at 100 replaces it, and a kind-B object
        // of mass 5 does not.
        if (mass > bestMass || (kind == bestKind && distance < bestDistance))
        {
            m_mate = object->GetId();
            bestMass = mass;
            bestKind = kind;
            bestDistance = distance;
        }
    });

    // The rest (rocks and the like) may be on a collision course with the fighter, unless the
    // player is near and the fighter has better to do.
    m_collisionTarget = kNoObjectId;
    if (!playerSeen)
    {
        // Where the fighter will be after one more step of its velocity.
        const CVector2 ahead = position + m_body.m_velocity;
        ForEachListedObject(m_nearby, [&](CGameObject* object) {
            const int32_t kind = object->GetKind();
            // Only the first qualifying object is taken.
            if (m_collisionTarget != kNoObjectId || kind == OBJECT_KIND_STATION || kind == OBJECT_KIND_PLAYER_SHIP ||
                object->GetHeader().m_team == TEAM_ENEMY)
                return;
            // Compares the distance now with the distance after one step of both bodies: a rock
            // 100 away that closes to 90 becomes the target when m_defensiveRange is above 100.
            const float before = (object->GetPosition() - position).Length();
            const float after = (object->GetPosition() + object->GetBody().m_velocity - ahead).Length();
            if (after < before && before < m_defensiveRange)
                m_collisionTarget = object->GetId();
        });
    }
    m_nearby.Clear();
}

bool CEnemyFighter::Move()
{
    CShapeChain* shapes = m_body.m_pCollisionShapes.get();
    // A frozen fighter does not integrate, but its collision shapes are still kept at its
    // position.
    if (m_header.m_frozen || IsWorldFrozen())
    {
        if (shapes != nullptr)
            shapes->SetPosition(m_body.m_position);
        return false;
    }
    IntegrateBody(m_body);
    if (shapes != nullptr)
        shapes->SetPosition(m_body.m_position);
    m_compositeBody.Update(*this);

    CGameContext& context = GetGameContext();
    CGameEffects* effects = context.GetEffectManager();
    if (m_wake != kNoEmitter && effects != nullptr)
    {
        effects->SetEmitterPosition(m_wake, m_body.m_position);
        // Body velocity is scaled by kFramesPerSecond for the emitter.
        effects->SetEmitterVelocity(m_wake, m_body.m_velocity * kFramesPerSecond);
        effects->SetEmitterAngle(m_wake, m_body.m_angle);
        // Three cases: off screen, inactive or docked resets the wake; standing still pauses it;
        // moving restarts it. m_wakePaused forces a restart even when the manager still reports
        // the paused emitter as running.
        if (!context.IsOnScreen(m_body.m_position, m_body.m_radius) || !m_header.m_active ||
            m_header.m_dockMode != 0)
        {
            effects->ResetEmitter(m_wake);
            m_wakePaused = false;
        }
        else if (!m_body.m_moved)
        {
            effects->PauseEmitter(m_wake);
            m_wakePaused = true;
        }
        else if (!effects->IsEmitterRunning(m_wake) || m_wakePaused)
        {
            effects->StartEmitter(m_wake);
            m_wakePaused = false;
        }
    }
    return m_body.m_moved;
}

void CEnemyFighter::PostMove()
{
    // The body sprite follows the body's new angle and position after the move.
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
    {
        sprite->SetAngle(m_body.m_angle);
        sprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
    }
}

void CEnemyFighter::OnCollision(CGameObject& other)
{
    TouchAsEnemy(*this, other);
}

bool CEnemyFighter::Damage(int32_t attackerKind, CGameObject*, int32_t damageKind, int32_t amount)
{
    // Hits are ignored when the fighter is already dead, when they come from another fighter, or
    // while m_spareFlag is clear, which SetFrozen and SetDocked clear while frozen or docked.
    if (m_body.m_health <= 0 || attackerKind == OBJECT_KIND_ENEMY_FIGHTER || !m_header.m_spareFlag)
        return false;
    // Widened to 64 bits so that doubling, and the subtraction below, cannot overflow; kind-0
    // damage counts twice.
    int64_t hit = amount;
    if (damageKind == 0)
        hit *= 2;

    const uint32_t now = GameTimeNow();
    if (m_queen && CurrentZone() == kQueenZone)
    {
        CMissionState& mission = GetMissionState();
        CFinaleFlags& finale = mission.m_finale;
        // The first hit that would take the queen to kQueenFreezeHealth or below is absorbed with
        // no loss of health: it fires the freeze gun, sets the release time and destroys the other
        // enemies on screen.
        if (m_body.m_health - hit <= kQueenFreezeHealth && !finale.m_queenWounded)
        {
            // Her last stand: she freezes the player in place, and the others on screen go.
            finale.m_queenWounded = true;
            if (CGameEffects* effects = GetGameContext().GetEffectManager())
            {
                const EmitterId gun = effects->SpawnEffect(kQueenFreezeEffect, this, true, false, false);
                if (gun != kNoEmitter)
                {
                    effects->SetEmitterPosition(gun, m_body.m_position);
                    effects->SetEmitterAngle(gun, m_body.m_angle);
                    effects->SetEmitterVelocity(gun, m_body.m_velocity * kFramesPerSecond);
                    effects->StartEmitter(gun);
                }
            }
            finale.m_shipFreezeTime = now + kQueenReleaseDelay;
            if (CObjectManager* objects = GetGameContext().GetObjectManager())
                objects->DestroyEnemiesOnScreen(GetId());
            return false;
        }
        if (finale.m_queenWounded)
        {
            // Once she is wounded, only damage kind 3 hurts her, and a killing blow leaves her at
            // 1 health until the mission chat is kQueenFinalChat; for example, health 5 and a hit
            // of 8 leave 1.
            if (damageKind != 3)
                return false;
            if (m_body.m_health - hit < 1 && mission.m_chatId != kQueenFinalChat)
            {
                m_body.m_health = 1;
                return false;
            }
        }
    }

    // Clamped into the int32 range before it is stored.
    m_body.m_health = static_cast<int32_t>(std::clamp<int64_t>(m_body.m_health - hit, INT32_MIN, INT32_MAX));
    if (m_queen)
        m_compositeBody.Flash(false);
    if (m_body.m_health > 0)
        return false;

    // The death effect has no owner and is placed at the fighter's last position.
    StartEnemyEffect(m_deathEffect.c_str(), nullptr, m_body.m_position);
    int32_t points = kFighterPoints;
    if (m_queen)
    {
        QueenDeath();
        points = kQueenPoints;
    }
    else
    {
        const CPlayState& play = GetGameContext().GetPlayState();
        // From survival stage 2 on, points scale with the stage: stage 3 gives 3 × kFighterPoints.
        if (play.m_survival && play.m_survivalStage >= 2)
            points = kFighterPoints * play.m_survivalStage;
    }
    // The record card's score and kills and the ship slot's kills are kept by whoever listens.
    PostGameEvent(CGameEvent::EnemyDestroyed(*this, points));
    // Die only queues deletion, so the object is still valid when Damage returns.
    Die();
    return true;
}

void CEnemyFighter::QueenDeath()
{
    if (CGameWorld* world = GetGameContext().GetZoneManager())
        if (CZoneProgress* zone = GetCurrentZoneProgress(*world))
            zone->m_cleared = true;
    GetGameContext().GetPlayState().m_bossDefeated = true;
    if (CAsteroid* pod = CreateAsteroid(true, ASTEROID_DRIVE_POD, nullptr, &m_body.m_position))
    {
        pod->SetDrawPlane(14);
        // (7, 7) has length about 9.9; rotation keeps that length, so after scaling by 10 the pod
        // starts at about 99, the velocity limit set below.
        CVector2 velocity(7.0f, 7.0f);
        velocity.Rotate(static_cast<float>(Random() % 4 - 2));
        CPhysicsBody& body = pod->GetBody();
        body.m_velocity = velocity * 10.0f;
        pod->SetSource(8);
        body.m_damping = 1.0f;
        body.m_heavy = true;
        body.m_velocityLimit = 99;
        // The pod keeps all of its momentum in a collision: its own setting, not every body's.
        body.m_restitution = 1.0f;
        pod->GetHeader().m_zoneSkip = false;
        body.m_bounded = true;
    }
    // Death, like the wounding hit, also clears the other enemies on screen.
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->DestroyEnemiesOnScreen(GetId());
}

void CEnemyFighter::Die()
{
    const CPlayState& play = GetGameContext().GetPlayState();
    // Gems drop only in survival and not while a stage is ending; deletion is queued either way.
    if (play.m_survival && !play.m_stageEnding)
        DropSurvivalGems();
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

void CEnemyFighter::DropSurvivalGems()
{
    static constexpr int32_t kDropLimits[] = {15, 25, 100, 200, 300, 350, 375};
    const CPlayState& play = GetGameContext().GetPlayState();
    const int32_t slot = play.m_survivalShipLevel;
    // The limit is indexed by ship level 0 to 6; any other level gives 0 and no drop.
    const int32_t limit = slot >= 0 && slot < 7 ? kDropLimits[slot] : 0;
    // A drop needs credits below the limit and Random() % 3 == 1; for example, level 1 has limit
    // 25, so 20 credits can drop while 25 cannot.
    if (limit <= 0 || limit <= play.m_survivalCredits || Random() % 3 != 1)
        return;
    // One to four gems.
    const int32_t count = Random() % 4 + 1;
    for (int32_t i = 0; i < count; ++i)
    {
        // The gem's offset, x before y whatever the compiler.
        const int32_t dx = Random() % 40 - 20;
        const int32_t dy = Random() % 40 - 20;
        const CVector2 at = m_body.m_position + CVector2(static_cast<float>(dx), static_cast<float>(dy));
        // With g from 0 to 9: 0 and 1 give a normal gem, 2 and 3 a rare one, 4 to 9 a very rare
        // one; stage 3 uses the large kinds, and stage 4 and above give only normal gems.
        const int32_t g = Random() % 10;
        int32_t kind = ASTEROID_NORMAL_GEM;
        if (play.m_survivalStage >= 4)
            kind = ASTEROID_NORMAL_GEM;
        else if (play.m_survivalStage >= 3)
            kind = g < 2 ? ASTEROID_NORMAL_GEM_LARGE : g < 4 ? ASTEROID_RARE_GEM_LARGE : ASTEROID_VERY_RARE_GEM_LARGE;
        else
            kind = g < 2 ? ASTEROID_NORMAL_GEM : g < 4 ? ASTEROID_RARE_GEM : ASTEROID_VERY_RARE_GEM;
        CreateAsteroid(false, kind, nullptr, &at);
    }
}

void CEnemyFighter::SetActive(bool active)
{
    m_header.m_active = active;
    // The composite body's visibility follows the active state, and deactivating also resets the
    // wake.
    m_compositeBody.SetVisible(active);
    if (!active && m_wake != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->ResetEmitter(m_wake);
}

void CEnemyFighter::SetFrozen(bool frozen)
{
    m_header.m_frozen = frozen;
    // Clearing m_spareFlag while frozen makes Damage ignore hits; velocity and force are zeroed so
    // the fighter does not drift on release.
    m_header.m_spareFlag = !frozen;
    if (frozen)
    {
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
    }
}

void CEnemyFighter::SetDocked(int32_t mode)
{
    m_header.m_dockMode = mode;
    // Any nonzero mode docks the fighter, stops it and resets its wake; mode 0 undocks it and
    // leaves its motion alone.
    m_header.m_spareFlag = mode == 0;
    if (mode == 0)
        return;
    m_body.m_velocity = CVector2();
    m_body.m_force = CVector2();
    if (m_wake != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->ResetEmitter(m_wake);
}

void CEnemyFighter::SetDrawPlane(uint8_t plane)
{
    CGameObject::SetDrawPlane(plane);
    // Forwarded so that the composite body's sprites draw on the same plane.
    m_compositeBody.SetDrawLayer(plane);
}

void CEnemyFighter::FireWeapons(CGameObject* target)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    const uint32_t now = GameTimeNow();
    for (CFighterWeapon& weapon : m_weapons)
    {
        // A weapon without a rate never fires (its interval would be a division by 0).
        if (weapon.m_effect.empty() || !(weapon.m_fireRateSec > 0.0f) || !(weapon.m_nextShot < now))
            continue;
        // A rate so slow its interval passes a day fires once a day.
        const float interval = std::min(1000.0f / weapon.m_fireRateSec, kMaxShotIntervalMs);
        // At 4 shots a second the interval is 250 ms.
        weapon.m_nextShot = now + static_cast<uint32_t>(interval);
        // The offset is rotated by the ship's angle, then moved to its position.
        CVector2 muzzle = weapon.m_offset;
        muzzle.Rotate(m_body.m_angle);
        muzzle += m_body.m_position;
        float angle = m_body.m_angle;
        // Aims along the line to the target, and keeps the ship's heading when there is no target
        // or it sits on the fighter.
        if (target != nullptr)
        {
            CVector2 toTarget = target->GetPosition() - m_body.m_position;
            if (toTarget.LengthSquared() > 0.0f)
            {
                toTarget.Normalise();
                angle = toTarget.GetAngle();
            }
        }
        // Without a manager the shot time still advances, so no shot is made and the timing
        // carries on.
        if (effects == nullptr)
            continue;
        const EmitterId shot = effects->SpawnEffect(weapon.m_effect.c_str(), this, true, false, false);
        if (shot == kNoEmitter)
            continue;
        effects->SetEmitterAngle(shot, angle);
        effects->SetEmitterPosition(shot, muzzle);
        effects->SetEmitterVelocity(shot, m_body.m_velocity * kFramesPerSecond);
        effects->StartEmitter(shot);
    }
}

std::unique_ptr<CGameObject> ConstructEnemyFighter(int32_t)
{
    // nothrow new gives a null pointer instead of an exception when allocation fails.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CEnemyFighter());
}
