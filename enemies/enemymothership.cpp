/*
 * Runs the enemy mothership. Reading its definition builds the composite body, ports, turrets,
 * engines and bay, and then a brain whose behaviours the config picks. Each running update scans
 * the defensive range at most every 750 ms for non-enemy objects, which become the turret
 * candidates, and then steps the bay, the brain and the turrets; a mining barge may also warp its
 * group out. A hit goes first to a turret, then to a tagged part, then to the hull through the
 * core rules. A killing hit sets a death time; the first update after that time breaks the ship
 * up, dropping a wreck pod where the zone needs one, and Die then scatters gems and queues the
 * deletion.
 */
#include "enemymothership.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blocktree.h"
#include "brain.h"
#include "console.h"
#include "crushergravitybehaviour.h"
#include "datablocks.h"
#include "enemyeffects.h"
#include "enemyfile.h"
#include "fittingdata.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "miningbehaviour.h"
#include "missionstate.h"
#include "mothershipbrainstate.h"
#include "mothershipchargebehaviour.h"
#include "mothershipevadebehaviour.h"
#include "mothershiplaunchbehaviour.h"
#include "mothershippatrolbehaviour.h"
#include "mothershiprambehaviour.h"
#include "objectbody.h"
#include "objectdefinition.h"
#include "objectmanager.h"
#include "packedmothershipstate.h"
#include "playership.h"
#include "quadtree.h"
#include "random.h"
#include "worldinterface.h"

namespace
{
// The mining barge keeps its patrol nearer than the others.
constexpr float kBargeKeepDistance = 200.0f;
// The pod's launch velocity, (7, 7) times 10, has a length of 70·√2 ≈ 99, and turning it does not
// change that length, so the pod starts at this limit.
constexpr int32_t kWreckPodVelocityLimit = 99;
// The "config" texts, by MothershipConfig.
constexpr const char* kConfigNames[] = {"drone",    "minelayer", "mining",  "starboss",    "rainboss",
                                        "tronboss", "discboss",  "crusher", "interdictor", "spiral"};

// The zone the game is played at: the current zone, or the stage of a survival game.
int32_t LevelIndex()
{
    // A survival game counts its stage as the level; otherwise the level is the zone manager's
    // current zone, or 0 when there is no zone manager.
    const CPlayState& play = GetGameContext().GetPlayState();
    if (play.m_survival)
        return play.m_survivalStage;
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? world->GetCurrentZone() : 0;
}

CZoneProgress* CurrentProgress()
{
    // Null when there is no zone manager, so callers must check it before touching the zone's
    // tallies.
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? GetCurrentZoneProgress(*world) : nullptr;
}

int32_t ClampToInt(int64_t value)
{
    // Saturates instead of wrapping: a part with 1,500,000,000 health scaled by 2 becomes
    // 2,147,483,647, not a negative number.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Whether the mothership kind is the one that tells the zone's story: its wreck leads to the
// zone's alien station.
bool IsZonesOwnKind(int32_t config, int32_t zone)
{
    // Indexed by zone: zone 0's own kind is the minelayer, zone 1's the drone carrier, zone 2's
    // the crusher, zone 3's the interdictor and zone 4's the spiral; any other zone has none, so
    // the check is false.
    static constexpr int32_t kOwnKinds[] = {MOTHERSHIP_CONFIG_MINELAYER, MOTHERSHIP_CONFIG_DRONE, MOTHERSHIP_CONFIG_CRUSHER,
                                            MOTHERSHIP_CONFIG_INTERDICTOR, MOTHERSHIP_CONFIG_SPIRAL};
    return zone >= 0 && zone < static_cast<int32_t>(sizeof(kOwnKinds) / sizeof(kOwnKinds[0])) &&
           kOwnKinds[zone] == config;
}

bool HasPresenceFlag(int32_t config)
{
    // The four boss configs are left out, so AnnouncePresence(true) does nothing for a boss.
    return config == MOTHERSHIP_CONFIG_DRONE || config == MOTHERSHIP_CONFIG_MINELAYER ||
           config == MOTHERSHIP_CONFIG_MINING || config == MOTHERSHIP_CONFIG_CRUSHER ||
           config == MOTHERSHIP_CONFIG_INTERDICTOR || config == MOTHERSHIP_CONFIG_SPIRAL;
}
} // namespace

// The creation time starts the barge's warp-out age. The flee count, 1 + Random() % 3, is the
// number of parts that must fall before MaybeWarpOut will let the barge go.
CEnemyMothership::CEnemyMothership(int32_t kind)
    : CGameObject(kind), m_creationTime(GameTimeNow()), m_fleeCount(1 + Random() % 3)
{
    m_header.m_team = TEAM_ENEMY;
    m_header.m_drawPlane = GetObjectKindDrawPlane(kind);
}

CEnemyMothership::~CEnemyMothership()
{
    // Withdraws any announced presence first, so listeners hear the mothership leave however it is
    // destroyed.
    AnnouncePresence(false);
    m_nearby.Clear();
    // The state is owned by the brain, so its pointer is cleared before the brain is freed.
    m_pState = nullptr;
    m_pBrain.reset();
    m_ports.reset();
    m_portCount = 0;
}

bool CEnemyMothership::IsBoss() const
{
    const int32_t kind = GetKind();
    // Relies on the boss kinds being numbered in one run, from the star boss to the disc boss.
    return kind >= OBJECT_KIND_STAR_BOSS && kind <= OBJECT_KIND_DISC_BOSS;
}

void CEnemyMothership::ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts)
{
    ReadObjectDefinition(*this, u"ENEMY_MOTHERSHIP", text, blockStarts);
}

void CEnemyMothership::Load(const char* fileName)
{
    // The result is not needed: a file that could not be read and a file without the block both
    // leave no brain, and the check below covers both.
    LoadEnemyFile(*this, fileName);
    if (!m_pBrain)
        ReportUnreadEnemy(fileName, "ENEMY_MOTHERSHIP", "the mothership drifts");
}

void CEnemyMothership::ReadProperties(CBlock& block)
{
    // Loaded first because its mass, velocity limit, damping, health and collision chain are
    // copied onto the physics body further down.
    m_compositeBody.Load(block, *this);

    // A definition without ports, engines or a bay has none of them.
    m_ports.reset();
    // Reset before reading, so reading a second definition never keeps the ports of the first.
    m_portCount = 0;
    const CBlock* ports = nullptr;
    if (block.FindBlock("dockingPorts", ports))
    {
        // numPorts, when present, overrides the number of child blocks; a count of zero or less
        // leaves the mothership without ports.
        const int32_t count = ReadCount(*ports, "numPorts", ports->GetNumChildren());
        if (count > 0)
        {
            m_ports = std::make_unique<CDockingPort[]>(static_cast<size_t>(count));
            m_portCount = count;
            for (int32_t i = 0; i < count; ++i)
                m_ports[i].Load(RequireNumberedBlock(*ports, "port", i), *this);
        }
    }
    const CBlock* turrets = nullptr;
    if (block.FindBlock("turretGroup", turrets))
        m_turrets.Load(*turrets, *this);
    block.GetFloat("defensiveRange", m_defensiveRange);
    block.GetUInt("launchDelay", m_launchDelay);
    block.GetBool("launchIfThreat", m_launchIfThreat);
    const CBlock* engines = nullptr;
    if (block.FindBlock("engines", engines))
        m_engines.Load(*engines, *this);
    const CBlock* resource = nullptr;
    if (block.FindBlock("resource", resource))
        m_bay.Load(*resource);
    m_deathEffect = ReadEffectName(block, "deathEffect");
    block.GetBool("coreVulnerableOnly", m_coreVulnerableOnly);
    block.GetBool("coreInvulnerable", m_coreInvulnerable);

    char config[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("config", config, sizeof(config)))
    {
        // A name that matches none of kConfigNames falls back to the drone carrier, and without a
        // config key the previous config is kept. Matching goes by position in kConfigNames, so
        // that list must follow MothershipConfig's order.
        m_config = MOTHERSHIP_CONFIG_DRONE;
        for (int32_t i = 0; i < static_cast<int32_t>(sizeof(kConfigNames) / sizeof(kConfigNames[0])); ++i)
            if (std::strcmp(config, kConfigNames[i]) == 0)
                m_config = static_cast<MothershipConfig>(i);
    }
    // Withdrawing before announcing means a re-read announces exactly once, under the new config,
    // even when the config changed.
    AnnouncePresence(false);
    AnnouncePresence(true);
    if (m_config == MOTHERSHIP_CONFIG_MINING && IsQuickGame())
    {
        // Quick action's clock starts with the barge.
        CGameContext& context = GetGameContext();
        const ObjectId* shipId = context.GetPlayerShipId();
        auto* ship = dynamic_cast<CPlayerShip*>(shipId != nullptr ? FindGameObject(*shipId) : nullptr);
        CGameWorld* world = context.GetZoneManager();
        if (ship != nullptr && world != nullptr)
            ship->SetBirthZoneTime(world->GetZoneTime());
        context.GetPlayState().m_bargePresent = true;
    }

    m_body.m_mass = m_compositeBody.m_mass;
    // A limit past what an int holds (or not a number) is no limit a body can keep.
    const float limit = m_compositeBody.m_velocityLimit;
    // Both comparisons are false for NaN, which leaves 0 (no limit). A limit of 12.7 becomes 12 by
    // truncation.
    m_body.m_velocityLimit = limit > 0.0f && limit < 1e9f ? static_cast<int32_t>(limit) : 0;
    m_body.m_damping = m_compositeBody.m_inertialDamping;
    m_body.m_health = m_compositeBody.m_health;
    TakeCollisionChain(*this, m_compositeBody);

    // The brain is built only once the config is known, because the config chooses its behaviours.
    // Scaling comes last because it needs the turrets and ports read above.
    BuildBrain();
    if (m_config == MOTHERSHIP_CONFIG_MINING)
        ScaleToZone();
}

void CEnemyMothership::BuildBrain()
{
    // Cleared first, because assigning a new brain destroys the old one together with the state it
    // owned.
    m_pState = nullptr;
    m_pBrain = std::make_unique<CBrain>();
    auto state = std::make_unique<CMothershipBrainState>(*this, *m_pBrain);
    m_pState = state.get();
    // The brain takes ownership of the state, which is why m_pState is a plain pointer; no pilot
    // is given.
    m_pBrain->Init(std::move(state), nullptr, kBrainInterval);

    // Four slots; a config with fewer behaviours leaves the remaining slots empty.
    std::unique_ptr<CBehaviour> behaviours[4];
    auto patrol = [](float keep = CMothershipPatrolBehaviour::kDefaultKeepDistance) {
        return std::make_unique<CMothershipPatrolBehaviour>(keep);
    };
    auto evade = [] { return std::make_unique<CMothershipEvadeBehaviour>(); };
    auto launch = [] { return std::make_unique<CMothershipLaunchBehaviour>(); };
    // Behaviours are added in slot order, so slot 0 wins ties: a drone carrier prefers evading and
    // a barge prefers mining.
    switch (m_config)
    {
    case MOTHERSHIP_CONFIG_DRONE:
        behaviours[0] = evade();
        behaviours[1] = std::make_unique<CMothershipChargeBehaviour>();
        behaviours[2] = launch();
        behaviours[3] = std::make_unique<CMothershipRamBehaviour>();
        break;
    case MOTHERSHIP_CONFIG_MINING:
        behaviours[0] = std::make_unique<CMiningBehaviour>();
        behaviours[1] = evade();
        behaviours[2] = launch();
        // The barge patrols closer, at 200, instead of at the patrol's default keep distance.
        behaviours[3] = patrol(kBargeKeepDistance);
        break;
    case MOTHERSHIP_CONFIG_RAIN_BOSS:
    case MOTHERSHIP_CONFIG_DISC_BOSS:
    case MOTHERSHIP_CONFIG_SPIRAL:
        behaviours[0] = patrol();
        behaviours[1] = evade();
        break;
    case MOTHERSHIP_CONFIG_TRON_BOSS:
        behaviours[0] = patrol();
        behaviours[1] = evade();
        behaviours[2] = std::make_unique<CMothershipChargeBehaviour>();
        break;
    case MOTHERSHIP_CONFIG_CRUSHER:
        behaviours[0] = patrol();
        behaviours[1] = evade();
        behaviours[2] = std::make_unique<CCrusherGravityBehaviour>();
        behaviours[3] = launch();
        break;
    default: // minelayer, star boss, interdictor
        behaviours[0] = patrol();
        behaviours[1] = evade();
        behaviours[2] = launch();
        break;
    }
    // Slots that stayed empty are skipped.
    for (std::unique_ptr<CBehaviour>& behaviour : behaviours)
        if (behaviour)
            m_pBrain->AddBehaviour(behaviour);
}

void CEnemyMothership::ScaleToZone()
{
    // Negative levels count as 0. The health factor is level × 0.5, truncated, plus 1: level 0 or
    // 1 gives 1, level 2 or 3 gives 2, and level 4 gives 3.
    const int32_t index = std::max(LevelIndex(), 0);
    const int32_t factor = static_cast<int32_t>(static_cast<float>(index) * 0.5f) + 1;
    // Only parts 2 to 13 are scaled; parts 0 and 1 keep their health.
    for (int32_t i = kFirstScaledPart; i <= kLastScaledPart; ++i)
        if (CCompositePart* part = m_compositeBody.GetPart(i))
            part->m_health = ClampToInt(static_cast<int64_t>(part->m_health) * factor);
    // The lower the zone, the fewer turrets work.
    for (int32_t i = 0; i < 3 - index; ++i)
    {
        // Level 0 switches off turrets 0 to 2, level 1 turrets 0 and 1, level 2 turret 0, and from
        // level 3 on none; a turret that does not exist is passed over.
        CTurret* turret = m_turrets.GetTurret(i);
        if (turret == nullptr)
            continue;
        m_turrets.Disable(true, i);
        turret->m_sprite.Hide();
        // The turret's health is set to 0, in addition to it being disabled and hidden.
        turret->m_health = 0;
    }
    // At levels 0 to 2, the first two ports, or as many as exist, are destroyed.
    if (index <= 2)
        for (int32_t i = 0; i < 2 && i < m_portCount; ++i)
            m_ports[i].Destroy(*this, false, false);
}

void CEnemyMothership::AnnouncePresence(bool present)
{
    if (!present)
    {
        // Nothing was announced, so there is nothing to withdraw; this also makes repeated
        // withdrawals harmless.
        if (m_announced == -1)
            return;
        // The event reads the config from the mothership, so the announced config is swapped in
        // for the event and the current one is put back afterwards; listeners therefore hear the
        // same config leave that arrived.
        const MothershipConfig config = m_config;
        m_config = static_cast<MothershipConfig>(m_announced);
        PostGameEvent(CGameEvent::MothershipPresent(*this, false));
        m_config = config;
        m_announced = -1;
        return;
    }
    // A boss config announces nothing and leaves m_announced at -1.
    if (!HasPresenceFlag(m_config))
        return;
    m_announced = m_config;
    PostGameEvent(CGameEvent::MothershipPresent(*this, true));
}

void CEnemyMothership::Update()
{
    // A docked mothership, a frozen world or an inactive mothership does nothing, and that
    // includes running down the death delay.
    if (m_header.m_dockMode != 0 || IsWorldFrozen() || !m_header.m_active)
        return;
    // These flags are set on every running update; Die clears them again.
    CAlienChatFlags& presence = GetMissionState().m_alienChat;
    if (m_config == MOTHERSHIP_CONFIG_INTERDICTOR)
        presence.m_interdictorPresent = true;
    else if (m_config == MOTHERSHIP_CONFIG_SPIRAL)
        presence.m_spiralPresent = true;

    const uint32_t now = GameTimeNow();
    // After a killing hit, the mothership is held still until the death time; then BreakUp runs
    // once, guarded by m_brokenUp. Nothing else runs in the meantime.
    if (m_deathTime != 0)
    {
        if (now < m_deathTime)
        {
            m_body.m_velocity = CVector2();
            m_body.m_force = CVector2();
        }
        else if (!m_brokenUp)
        {
            BreakUp();
        }
        return;
    }

    // Unsigned subtraction keeps this check correct across a wrap of the game clock. A scan at
    // 1000 ms allows the next one from 1751 ms.
    if (now - m_lastScan > kScanInterval)
        Scan();
    m_bay.Reap();
    // A true brain update with no live turrets left marks the state defenceless; this code only
    // ever sets that flag.
    if (m_pBrain && m_pBrain->Update() && m_turrets.CountLiveTurrets() == 0 && m_pState != nullptr)
        m_pState->m_defenceless = true;
    m_turrets.Update(*this);
    MaybeWarpOut();
}

void CEnemyMothership::Scan()
{
    // Stamped before the search, so even a failed or empty search waits a full interval before the
    // next one.
    m_lastScan = GameTimeNow();
    CQuadTree* tree = GetGameContext().GetQuadTree();
    // Without a quad tree the list is emptied, so the turrets get no candidates.
    if (tree != nullptr)
        tree->GetObjectIdsInRadius(m_body.m_position, m_defensiveRange, m_nearby, true, true);
    else
        m_nearby.Clear();
    if (!m_nearby.IsEmpty())
    {
        m_playerNear = false;
        // The count is taken up front, so each id found is visited once while ids of enemy-team or
        // vanished objects are removed in place.
        int32_t left = m_nearby.GetCount();
        m_nearby.First();
        while (left-- > 0)
        {
            const CGameObject* object = FindGameObject(ItemToObjectId(m_nearby.GetCurrent()));
            if (object == nullptr || object->GetHeader().m_team == TEAM_ENEMY)
            {
                m_nearby.RemoveAtCursor();
                continue;
            }
            // Player-side objects count as near only when the definition set launchIfThreat.
            if (object->GetHeader().m_team == TEAM_PLAYER && m_launchIfThreat)
                m_playerNear = true;
            m_nearby.Next();
        }
    }
    // Called even with an empty list, so the turrets hear about every scan.
    m_turrets.SelectTargets(*this, m_nearby, false);
}

void CEnemyMothership::MaybeWarpOut()
{
    if (m_config != MOTHERSHIP_CONFIG_MINING)
        return;
    // Drawn on every call for a barge, before the other checks, so once everything else allows it
    // the odds are 1 in 50 per update.
    const bool chance = Random() % kWarpOutOdds == 1;
    CGameContext& context = GetGameContext();
    CGameFlow* flow = context.GetFrontEnd();
    const int32_t playKind = flow != nullptr ? flow->GetFlags().m_playKind : 0;
    // The barge must be older than a minute, have a level left, have used up its flee count by
    // losing parts, be in play kind 0, and not be in quick or survival play.
    if (GameTimeNow() - m_creationTime <= kWarpOutAge || m_level <= 0 || m_fleeCount > 0 || playKind != 0 || !chance ||
        IsQuickGame() || IsSurvivalGame())
        return;
    CGameWorld* world = context.GetZoneManager();
    if (world == nullptr)
        return;
    CGameNodes& nodes = world->GetNodes();
    if (!nodes.CanGroupWarpOut(*this))
        return;
    // The level is spent before the state is saved, so a barge that warps out comes back one level
    // lower; its group member's word is updated before the group leaves.
    --m_level;
    if (uint32_t* word = nodes.FindGroupMemberState(*this))
        SaveState(*word);
    nodes.WarpOutGroup(*this);
}

void CEnemyMothership::BreakUp()
{
    // Set first, so that the mothership never breaks up twice.
    m_brokenUp = true;
    const int32_t zone = LevelIndex();
    CZoneProgress* progress = CurrentProgress();
    if (m_config == MOTHERSHIP_CONFIG_MINING)
    {
        if (progress != nullptr)
        {
            // Each barge destroyed counts down the barges still hiding the reveal. The pod and the
            // barge event come from any barge that brings this count to zero or below in a zone
            // not yet cleared.
            --progress->m_bargesToReveal;
            if (!progress->m_cleared && progress->m_bargesToReveal <= 0)
            {
                DropWreckPod();
                PostGameEvent(CGameEvent::BargeDestroyed(*this));
            }
        }
    }
    else if (IsZonesOwnKind(m_config, zone) && progress != nullptr && !progress->m_alienNode1Revealed)
    {
        // Its wreck, brought home, shows the way to the zone's alien station.
        DropWreckPod();
    }
    // Die runs whether or not a pod was dropped.
    Die();
}

void CEnemyMothership::DropWreckPod()
{
    // The pod is created at the mothership's position; if creation fails, nothing is dropped.
    CAsteroid* pod = CreateAsteroid(false, ASTEROID_WRECK_POD, nullptr, &m_body.m_position);
    if (pod == nullptr)
        return;
    pod->SetDrawPlane(kWreckPodPlane);
    CVector2 velocity(7.0f, 7.0f);
    velocity.Rotate(static_cast<float>(Random() % 4 - 2));
    CPhysicsBody& body = pod->GetBody();
    body.m_velocity = velocity * 10.0f;
    // The source packs the config above the low 8 bits and the kind into them: config 2 and kind 7
    // give 2 << 8 | 7 = 519.
    pod->SetSource(static_cast<int32_t>(m_config) << 8 | GetKind());
    body.m_damping = 1.0f;
    body.m_heavy = true;
    body.m_velocityLimit = kWreckPodVelocityLimit;
    // The pod keeps all of its momentum in a collision: its own setting, not every body's.
    body.m_restitution = 1.0f;
    pod->GetHeader().m_zoneSkip = true;
    body.m_bounded = true;
}

bool CEnemyMothership::Move()
{
    if (IsWorldFrozen())
        return false;
    // Copied before integration, so the engine flares follow this frame's thrust whatever
    // integration does to the force.
    const CVector2 force = m_body.m_force;
    IntegrateBody(m_body);
    m_engines.Update(*this, force);
    // Shapes, ports and the composite body follow the new position, in that order, after the body
    // has moved.
    if (CShapeChain* shapes = m_body.m_pCollisionShapes.get())
        shapes->SetPosition(m_body.m_position);
    for (int32_t i = 0; i < m_portCount; ++i)
        m_ports[i].Update(m_body.m_position, m_body.m_angle, *this);
    m_compositeBody.Update(*this);
    return false;
}

void CEnemyMothership::PostMove()
{
    if (!m_header.m_active)
        return;
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        sprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
    // Turrets are placed after the move, once the ports hold their new positions.
    m_turrets.PlaceTurrets(*this, m_ports.get(), m_portCount);
}

void CEnemyMothership::OnCollision(CGameObject& other)
{
    TouchAsEnemy(*this, other);
}

void CEnemyMothership::StartDeathEffect()
{
    // The body's velocity is per frame and the emitter's is per second, hence the factor of 25: 2
    // per frame becomes 50 per second.
    const EmitterId effect = StartEnemyEffect(m_deathEffect.c_str(), this, m_body.m_position);
    if (effect != kNoEmitter)
        if (CGameEffects* effects = GetGameContext().GetEffectManager())
            effects->SetEmitterVelocity(effect, m_body.m_velocity * kFramesPerSecond);
}

bool CEnemyMothership::Damage(int32_t attackerKind, CGameObject*, int32_t damageKind, int32_t amount)
{
    // Refused while dead, or while m_spareFlag is off, which SetDocked clears for any docked mode.
    if (m_body.m_health <= 0 || !m_header.m_spareFlag)
        return false;
    // Hits from the mothership's own side are ignored, except that a crusher takes them.
    if (m_config != MOTHERSHIP_CONFIG_CRUSHER && ObjectKindSide(attackerKind) == m_header.m_team)
        return false;
    const bool barge = m_config == MOTHERSHIP_CONFIG_MINING;
    if (barge && attackerKind == OBJECT_KIND_ASTEROID)
        return false;
    const uint32_t now = GameTimeNow();
    // A barge whose every part is gone dies on any further hit, skipping the turrets and hull; it
    // gets the death delay and effect but posts no kill event from here.
    if (barge && m_compositeBody.AllPartsDestroyed())
    {
        m_body.m_health = 0;
        m_deathTime = now + kDeathDelay;
        StartDeathEffect();
        return true;
    }
    // A hit that a turret absorbs stops here.
    if (m_turrets.Damage(*this, amount, false, -1))
        return false;
    int32_t partIndex = -1;
    // A hit on a tagged part stops here too. Each barge part that falls sheds gems at its sprite
    // and brings the warp-out one step nearer.
    if (m_compositeBody.DamagePartByTag(*this, amount, partIndex))
    {
        CCompositePart* part = m_compositeBody.GetPart(partIndex);
        if (barge && part != nullptr && part->m_health <= 0)
        {
            CVector2 at;
            part->m_sprite.GetPosition(at);
            m_turrets.EjectGems(at);
            --m_fleeCount;
        }
        return false;
    }

    // The hull: only through the core when so built.
    const CCollisionShape* shapes = GetObjectShapes(*this);
    // The contact shape decides whether the core was hit. With no contact known, the rules below
    // let the hit through, unless the core is invulnerable and the damage kind is 2.
    const CCollisionShape* hit = shapes != nullptr ? shapes->GetContact() : nullptr;
    static const CollisionTag core = MakeTag("CORE");
    if (m_coreVulnerableOnly && hit != nullptr && hit->GetTag() != core)
        return false;
    // A spiral's core opens once parts 0 and 1 are both down, and it stays open after that.
    if (m_config == MOTHERSHIP_CONFIG_SPIRAL && m_coreInvulnerable)
    {
        const CCompositePart* first = m_compositeBody.GetPart(0);
        const CCompositePart* second = m_compositeBody.GetPart(1);
        if (first != nullptr && second != nullptr && first->m_health <= 0 && second->m_health <= 0)
            m_coreInvulnerable = false;
    }
    if (m_coreInvulnerable && (damageKind == 2 || (hit != nullptr && hit->GetTag() == core)))
        return false;

    CGameContext& context = GetGameContext();
    const ObjectId* shipId = context.GetPlayerShipId();
    const CGameObject* ship = shipId != nullptr ? FindGameObject(*shipId) : nullptr;
    // The flash is quiet during a conversation or chat, while the player's ship is frozen, or
    // while the world is frozen.
    const bool quiet = context.IsConversationPlaying() || GetMissionState().m_chatId != kNoChat ||
                       (ship != nullptr && ship->GetHeader().m_frozen) || IsWorldFrozen();
    m_compositeBody.Flash(quiet);

    // Widened to 64 bits and clamped, so a huge or negative amount cannot wrap the health.
    m_body.m_health = ClampToInt(static_cast<int64_t>(m_body.m_health) - amount);
    if (m_body.m_health > 0)
        return false;
    Kill();
    return true;
}

void CEnemyMothership::Kill()
{
    // Any remaining health drops to zero, so Damage refuses further hits during the 500 ms death
    // delay.
    m_body.m_health = 0;
    m_deathTime = GameTimeNow() + kDeathDelay;
    StartDeathEffect();
    // The record card's score and kills and the ship slot's kills are kept by whoever listens.
    PostGameEvent(CGameEvent::EnemyDestroyed(*this, kPoints));
}

// Does nothing on a mothership that is already dying or dead, so a second call cannot restart the
// delay.
void CEnemyMothership::SelfDestruct()
{
    // Straight to the hull: a hit would be taken by a part or refused off the core, and a
    // mothership that means to blow up must.
    if (m_body.m_health > 0 && m_deathTime == 0)
        Kill();
}

void CEnemyMothership::Die()
{
    CGameContext& context = GetGameContext();
    CPlayState& play = context.GetPlayState();
    // The number of gems to drop, by config; the boss configs drop none.
    int32_t count = 0;
    switch (m_config)
    {
    case MOTHERSHIP_CONFIG_DRONE: count = 14; break;
    case MOTHERSHIP_CONFIG_MINELAYER: count = 10; break;
    case MOTHERSHIP_CONFIG_MINING: count = 30; break;
    case MOTHERSHIP_CONFIG_CRUSHER: count = 17; break;
    case MOTHERSHIP_CONFIG_INTERDICTOR: count = 20; break;
    case MOTHERSHIP_CONFIG_SPIRAL: count = 20; break;
    default: break;
    }
    CAlienChatFlags& presence = GetMissionState().m_alienChat;
    if (m_config == MOTHERSHIP_CONFIG_INTERDICTOR)
        presence.m_interdictorPresent = false;
    else if (m_config == MOTHERSHIP_CONFIG_SPIRAL)
        presence.m_spiralPresent = false;
    else if (m_config == MOTHERSHIP_CONFIG_MINING && play.m_survival)
        play.m_bargeDown = true;

    // Zones 1 to 4 cut the count: a drone carrier's 14 at zone 2 becomes 9 (14 × 0.7 = 9.8,
    // truncated). Zone 0 and levels above 4 keep the full count.
    const int32_t index = LevelIndex();
    static constexpr float kZoneShares[] = {1.0f, 0.9f, 0.7f, 0.6f, 0.5f};
    if (index >= 1 && index <= 4)
        count = static_cast<int32_t>(static_cast<float>(count) * kZoneShares[index]);
    // A survival stage that is ending drops nothing.
    if (play.m_survival && play.m_stageEnding)
        count = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // The gem's offset, x before y whatever the compiler.
        const int32_t dx = Random() % 40 - 20;
        const int32_t dy = Random() % 40 - 20;
        const CVector2 at = m_body.m_position + CVector2(static_cast<float>(dx), static_cast<float>(dy));
        // Each drop draws a tenth: 0 or 1 gives a large normal gem, 2 or 3 a large rare gem, 4 to
        // 6 a large very rare gem, and 7 to 9 an equipment pod with odds of 1 in level + 1,
        // otherwise nothing. From survival stage 4 on, every drop is a normal gem.
        const int32_t g = Random() % 10;
        int32_t kind = ASTEROID_NORMAL_GEM;
        if (!(play.m_survival && play.m_survivalStage >= 4))
        {
            if (g < 2)
                kind = ASTEROID_NORMAL_GEM_LARGE;
            else if (g < 4)
                kind = ASTEROID_RARE_GEM_LARGE;
            else if (g < 7)
                kind = ASTEROID_VERY_RARE_GEM_LARGE;
            else if (Random() % (std::max(index, 0) + 1) == 0)
                kind = ASTEROID_EQUIPMENT_POD;
            else
                continue;
        }
        CreateAsteroid(false, kind, nullptr, &at);
    }
    // Quick action's kill count and barge flag are kept by the front end, which hears of the
    // kill through its event.
    if (CObjectManager* objects = context.GetObjectManager())
        objects->QueueDelete(GetId());
}

void CEnemyMothership::SetActive(bool active)
{
    // The visibility of the body, ports and turrets follows the active flag; an inactive
    // mothership also skips Update and PostMove.
    m_header.m_active = active;
    m_compositeBody.SetVisible(active);
    for (int32_t i = 0; i < m_portCount; ++i)
        m_ports[i].SetVisible(active);
    m_turrets.SetVisible(active);
}

void CEnemyMothership::SetDocked(int32_t mode)
{
    m_header.m_dockMode = mode;
    // Mode 0 means in play, with damage accepted and engines and turrets on. Any other mode
    // refuses damage, turns both off and stops the body.
    const bool inPlay = mode == 0;
    m_header.m_spareFlag = inPlay;
    m_engines.SetEnginesOff(!inPlay);
    m_turrets.Disable(!inPlay, -1);
    if (inPlay)
        return;
    m_body.m_velocity = CVector2();
    m_body.m_force = CVector2();
}

void CEnemyMothership::RestoreState(uint32_t state)
{
    // Only a mining barge keeps a packed state; any other config ignores the word.
    if (m_config != MOTHERSHIP_CONFIG_MINING)
        return;
    CPackedMothership packed;
    if (!UnpackMothershipState(state, packed))
    {
        // A damaged word from a saved game: the barge comes as it was read.
        if (g_pConsole != nullptr)
            g_pConsole->Print("a stored mining barge's state 0x%08x is damaged; it comes back whole",
                              static_cast<unsigned>(state));
        return;
    }
    for (int32_t i = 0; i < kPackedPartCount; ++i)
    {
        // Bit i stands for part i + kPackedFirstPart, and a set bit means the part is alive. A
        // clear bit hides the part, zeroes its health and switches off its collision shapes.
        if ((packed.m_parts >> i & 1u) != 0)
            continue;
        CCompositePart* part = m_compositeBody.GetPart(i + kPackedFirstPart);
        if (part == nullptr)
            continue;
        part->m_health = 0;
        part->m_sprite.Hide();
        SwitchOffOwnerShapes(*this, part->m_collisionTag);
    }
    // The level is restored only from a word that unpacked.
    m_level = packed.m_level;
}

void CEnemyMothership::SaveState(uint32_t& state)
{
    // Without the live bit, the word is left as it is.
    if ((state & kPackedLiveBit) == 0)
        return;
    // A bit is set for each living part; a part that does not exist counts as dead. The parts and
    // the level are then folded into the existing word.
    uint32_t parts = 0;
    for (int32_t i = 0; i < kPackedPartCount; ++i)
    {
        const CCompositePart* part = m_compositeBody.GetPart(i + kPackedFirstPart);
        if (part != nullptr && part->m_health > 0)
            parts |= 1u << i;
    }
    state = PackMothershipState(state, parts, m_level);
}

std::unique_ptr<CGameObject> ConstructEnemyMothership(int32_t)
{
    // The kind argument is ignored; nothrow new gives an empty pointer when allocation fails.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CEnemyMothership());
}
