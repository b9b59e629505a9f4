/*
 * Runs the star boss. ReadBossKeys spawns its warp emitter and reads how the bursts are timed and
 * sized. Update opens the boss once its armour is gone or its bay is empty, and from then on
 * StepBurst is called each time m_nextSpawnTime passes. Each call either starts or resumes the
 * warp, or throws one rock at the player's ship. TakeHit passes damage through the turrets, the
 * shielded plates, the plates themselves and the core-only rule before it reaches the hull. Move
 * keeps the warp on the boss, and the destructor stops the warp.
 */
#include "starboss.h"

#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blocktree.h"
#include "collisionshape.h"
#include "emitter.h"
#include "enemyeffects.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "objectmanager.h"
#include "random.h"
#include "shipemitters.h"
#include "spriteinstance.h"

namespace
{
CGameEffects* Effects()
{
    return GetGameContext().GetEffectManager();
}

const CGameObject* PlayerShip()
{
    const ObjectId* id = GetGameContext().GetPlayerShipId();
    return id != nullptr ? FindGameObject(*id) : nullptr;
}
} // namespace

CStarBoss::CStarBoss() : CBoss(OBJECT_KIND_STAR_BOSS, kZone, kPoints, u"STAR_BOSS") {}

CStarBoss::~CStarBoss()
{
    // The warp emitter is reset and stopped here, so it does not outlive the boss.
    if (m_warp != kNoEmitter)
        if (CGameEffects* effects = Effects())
        {
            effects->ResetEmitter(m_warp);
            effects->StopEmitter(m_warp, true);
        }
}

void CStarBoss::ReadBossKeys(CBlock& block)
{
    const std::string warp = ReadEffectName(block, "warpEffect");
    if (warp.empty())
        MissingKey("warpEffect", "the star boss opens its warp for every burst");
    if (CGameEffects* effects = Effects())
    {
        // Reading the keys a second time stops the earlier warp before a new one is spawned.
        if (m_warp != kNoEmitter)
            effects->StopEmitter(m_warp, true);
        m_warp = effects->SpawnEffect(warp.c_str(), this, false, false, false);
        if (CEmitter* emitter = FindShipEmitter(m_warp))
            emitter->SetParticleLayer(kWarpLayer);
        effects->ResetEmitter(m_warp);
    }
    m_warpPaused = false;
    block.GetUInt("spawnAsteroidDelay", m_spawnAsteroidDelay);
    block.GetUInt("numSpawnedAsteroids", m_numSpawnedAsteroids);
    // The buffer has one more byte than the longest value, which leaves room for the terminator.
    char queen[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("queenFighterFile", queen, sizeof(queen)))
        ReadQueenFile(queen);
}

void CStarBoss::CheckBossData()
{
    RequirePartRange(0, kArmourParts - 1, "the star boss's armour is parts 0 to 3");
    RequireTurrets(kTurrets, "the star boss's armour is shielded by turrets 0 to 7");
}

void CStarBoss::Update()
{
    if (!IsAwake())
        return;
    CEnemyMothership::Update();
    // Once the core has been opened it is not closed again here, even if the bay later refills.
    if (m_compositeBody.AllPartsDestroyed())
        SetCoreInvulnerable(false);
    const bool opened = m_compositeBody.AllPartsDestroyed() || GetBay().IsEmpty();
    // A boss that is already dead starts no new burst step.
    if (opened && m_body.m_health > 0 && GameTimeNow() > m_nextSpawnTime)
        StepBurst();
}

void CStarBoss::StepBurst()
{
    const CGameObject* ship = PlayerShip();
    // Without a player ship, nothing is thrown and the timer is left as it is.
    if (ship == nullptr)
        return;
    CVector2 direction = ship->GetBody().m_position - m_body.m_position;
    if (direction.LengthSquared() > 0.0f)
        direction.Normalise();
    const uint32_t now = GameTimeNow();
    CGameEffects* effects = Effects();
    // Example with numSpawnedAsteroids 3. The first step opens the warp. The next three steps,
    // 1500 apart, each throw one rock. The step after that throws a fourth rock, pauses the warp
    // and waits spawnAsteroidDelay.
    if (m_burstCount < m_numSpawnedAsteroids)
    {
        m_nextSpawnTime = now + kStepDelay;
        // A burst opens its warp first; the rocks follow one step apart.
        const bool running = effects != nullptr && effects->IsEmitterRunning(m_warp);
        if (!running && m_warp != kNoEmitter)
        {
            effects->StartEmitter(m_warp);
            m_warpPaused = false;
            return;
        }
        // A warp that was paused at the end of the last burst is resumed. Like a fresh start, this
        // uses a whole step with no rock.
        if (m_warpPaused)
        {
            if (CEmitter* emitter = FindShipEmitter(m_warp))
                emitter->Resume();
            else if (effects != nullptr)
                effects->StartEmitter(m_warp);
            m_warpPaused = false;
            return;
        }
        ++m_burstCount;
        ThrowRock(direction);
        return;
    }
    // The burst is over: one last rock as the warp closes, then the rest.
    m_burstCount = 0;
    m_nextSpawnTime = now + m_spawnAsteroidDelay;
    if (effects != nullptr && m_warp != kNoEmitter)
    {
        effects->PauseEmitter(m_warp);
        m_warpPaused = true;
    }
    ThrowRock(direction);
}

void CStarBoss::ThrowRock(const CVector2& direction)
{
    CAsteroid* rock = CreateAsteroid(false, ASTEROID_EXPLOSIVE, nullptr, &m_body.m_position);
    if (rock == nullptr)
        return;
    rock->Shrink(kRockScale);
    rock->SetDrawPlane(kRockPlane);
    CVector2 velocity = direction;
    velocity.Rotate(static_cast<float>(Random() % 4 - 2));
    CPhysicsBody& body = rock->GetBody();
    // The rock's speed comes from the unit direction, or from zero when the ship sits on the
    // boss's centre.
    body.m_velocity = velocity * kRockSpeed;
    rock->SetSource(OBJECT_KIND_STAR_BOSS);
    // The damping, heavy flag, velocity limit and restitution are set after the velocity, and
    // together they set how the rock flies and bounces.
    body.m_damping = 1.0f;
    body.m_heavy = true;
    body.m_velocityLimit = kRockVelocityLimit;
    body.m_restitution = 1.0f;
    rock->SetTransient(true);
}

bool CStarBoss::Move()
{
    // A boss that has not been encountered yet stays put.
    if (!IsEncountered())
        return false;
    const bool* docked = GetGameContext().GetDockedFlag();
    // While the player is docked, the boss's parts are still updated but the body does not move.
    if (docked != nullptr && *docked)
    {
        m_compositeBody.Update(*this);
        return false;
    }
    const bool moved = CEnemyMothership::Move();
    // The warp follows the boss's new position.
    if (CGameEffects* effects = Effects(); effects != nullptr && m_warp != kNoEmitter)
        effects->SetEmitterPosition(m_warp, m_body.m_position);
    return moved;
}

void CStarBoss::OnCollision(CGameObject& other)
{
    // Asteroid collisions are skipped before the base handling runs.
    if (other.GetKind() == OBJECT_KIND_ASTEROID)
        return;
    CEnemyMothership::OnCollision(other);
}

bool CStarBoss::IsShielded()
{
    const CCollisionShape* hit = GetLastHitShape();
    if (hit == nullptr)
        return false;
    // Turrets 2i and 2i + 1 guard the plate of this table's entry i.
    static constexpr int32_t kGuardedPart[] = {3, 0, 1, 2};
    CTurretGroup& turrets = GetTurretGroup();
    for (int32_t pair = 0; pair < 4; ++pair)
    {
        const CTurret* first = turrets.GetTurret(2 * pair);
        const CTurret* second = turrets.GetTurret(2 * pair + 1);
        const bool guarded = (first != nullptr && first->IsAlive()) || (second != nullptr && second->IsAlive());
        if (guarded && ShapeCarriesPartTag(hit, kGuardedPart[pair]))
            return true;
    }
    return false;
}

bool CStarBoss::TakeHit(int32_t damageKind, int32_t amount)
{
    CTurretGroup& turrets = GetTurretGroup();
    if (turrets.Damage(*this, amount, false, -1))
        return false;
    if (IsShielded())
        return false;
    int32_t part = -1;
    if (m_compositeBody.DamagePartByTag(*this, amount, part))
    {
        // A plate that breaks takes its turrets with it.
        const CCompositePart* plate = m_compositeBody.GetPart(part);
        if (plate != nullptr && plate->m_health <= 0)
            turrets.Damage(*this, 9999, true, -1);
        return false;
    }
    // The tag is made once, on the first call, and reused after that.
    static const CollisionTag core = MakeTag("CORE");
    const CCollisionShape* hit = GetLastHitShape();
    // While only the core is vulnerable, a hit on any other shape is dropped. A hit with no
    // recorded shape goes on to the checks below.
    if (IsCoreVulnerableOnly() && hit != nullptr && hit->GetTag() != core)
        return false;
    if (CoreRefuses(damageKind))
        return false;
    return TakeHullDamage(amount);
}

void CStarBoss::OnKilled()
{
    // The warp is paused rather than stopped; the destructor later stops it.
    if (CGameEffects* effects = Effects(); effects != nullptr && m_warp != kNoEmitter)
        effects->PauseEmitter(m_warp);
}

void CStarBoss::Die()
{
    DieReleasingQueen();
}

std::unique_ptr<CGameObject> ConstructStarBoss(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CStarBoss());
}
