/*
 * Implements what every boss built on CEnemyMothership shares. It reads the boss's definition by a
 * tag prefix and checks the data its script needs, applies the shared hit rules before the
 * subclass's TakeHit, and turns fatal hull damage into a timed death. It also holds the two ways a
 * boss leaves: clearing the screen, or releasing a queen fighter. ReadProperties calls the
 * subclass's ReadBossKeys and then CheckBossData after the mothership's keys. TakeHullDamage posts
 * the kill event before OnKilled. A missing part, turret or port ends through EndWithDataError
 * naming the key.
 */
#include "boss.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blockfile.h"
#include "blocktree.h"
#include "collisionshape.h"
#include "dataerror.h"
#include "enemyfighter.h"
#include "enemyfile.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "missionstate.h"
#include "objectdefinition.h"
#include "objectmanager.h"
#include "random.h"
#include "worldinterface.h"

namespace
{
// The bosses' blocks are found by this many letters of their tag ("MAGMA_BOS").
constexpr int32_t kTagLetters = 9;
// A drive pod leaves the boss at this speed.
constexpr float kPodSpeed = 10.0f;

} // namespace

CBoss::CBoss(int32_t kind, int32_t zone, int32_t points, const char16_t* tag)
    : CEnemyMothership(kind), m_zone(zone), m_points(points), m_tag(tag)
{
}

CBoss::~CBoss() = default;

// A frame rate of 0 falls back to kFramesPerSecond, so a caller dividing by the result never
// divides by zero.
float CBoss::FrameRate()
{
    const uint32_t rate = GetGameContext().GetFrameRate();
    return rate > 0 ? static_cast<float>(rate) : kFramesPerSecond;
}

void CBoss::ReadProperties(CBlock& block)
{
    CEnemyMothership::ReadProperties(block);
    // The snap runs only while ReadDefinition has the flag set, and before the boss's own keys and
    // checks.
    if (m_readingDefinition)
        m_compositeBody.SnapToPixels();
    ReadBossKeys(block);
    CheckBossData();
}

void CBoss::ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts)
{
    // The buffer is zero-filled and takes at most kTagLetters characters, so it is always
    // terminated; a shorter tag stops at its own terminator.
    char16_t prefix[kTagLetters + 1] = {};
    for (int32_t i = 0; i < kTagLetters && m_tag[i] != u'\0'; ++i)
        prefix[i] = m_tag[i];
    // The flag brackets the read so that ReadProperties knows the keys came from a definition.
    m_readingDefinition = true;
    ReadObjectDefinition(*this, prefix, text, blockStarts);
    m_readingDefinition = false;
}

void CBoss::Load(const char* fileName)
{
    LoadEnemyFile(*this, fileName);
    // Having no brain after loading is taken to mean the boss's block was not read. The tag is
    // narrowed by casting each code unit to char.
    if (GetBrain() == nullptr)
    {
        std::string block;
        for (const char16_t* c = m_tag; *c != u'\0'; ++c)
            block += static_cast<char>(*c);
        ReportUnreadEnemy(fileName, block.c_str(), "the boss drifts");
    }
}

bool CBoss::IsEncountered() const
{
    return GetMissionState().m_bossChat.m_bossIntroChatDone[m_zone];
}

bool CBoss::IsAwake() const
{
    // Zone 2, for example, stays asleep while chat kBossIntroChat + 2 is the current chat, even
    // after its encounter flag is set.
    return IsEncountered() && GetMissionState().m_chatId != kBossIntroChat + m_zone;
}

// The attacker object itself is ignored; only its kind decides whether it is an asteroid and which
// side it is on. Every refusal returns false before the subclass sees the hit.
bool CBoss::Damage(int32_t attackerKind, CGameObject*, int32_t damageKind, int32_t amount)
{
    // Asteroids never hurt a boss (the star boss's own rocks pass through it); nor does a boss
    // that is already dying, one that cannot be hurt now, or its own side.
    if (attackerKind == OBJECT_KIND_ASTEROID || m_body.m_health <= 0 || !m_header.m_spareFlag ||
        ObjectKindSide(attackerKind) == m_header.m_team)
        return false;
    return TakeHit(damageKind, amount);
}

const CCollisionShape* CBoss::GetLastHitShape()
{
    const CCollisionShape* shapes = GetObjectShapes(*this);
    // A boss without shapes gives null; otherwise the chain's recorded contact.
    return shapes != nullptr ? shapes->GetContact() : nullptr;
}

bool CBoss::ShapeCarriesPartTag(const CCollisionShape* shape, int32_t part)
{
    const CCompositePart* found = m_compositeBody.GetPart(part);
    // A part whose collision tag is 0 never matches, even a shape whose tag is also 0.
    return shape != nullptr && found != nullptr && found->m_collisionTag != 0 &&
           shape->GetTag() == found->m_collisionTag;
}

bool CBoss::IsCoreHit()
{
    // The tag is made once, on the first call, and reused after that.
    static const CollisionTag core = MakeTag("CORE");
    const CCollisionShape* hit = GetLastHitShape();
    return hit != nullptr && hit->GetTag() == core;
}

bool CBoss::CoreRefuses(int32_t damageKind)
{
    // With the core invulnerable, damage kind 2 is refused wherever it lands, and other kinds only
    // when the last contact was the core.
    return IsCoreInvulnerable() && (damageKind == 2 || IsCoreHit());
}

bool CBoss::IsPartDestroyed(int32_t part)
{
    const CCompositePart* found = m_compositeBody.GetPart(part);
    // A part the body lacks counts as destroyed.
    return found == nullptr || found->m_health <= 0;
}

bool CBoss::TakeHullDamage(int32_t amount)
{
    // The subtraction is done in 64 bits and clamped, so it cannot wrap: health 5 with an amount
    // of INT32_MIN would give 5 + 2^31, which clamps to INT32_MAX instead of wrapping negative and
    // killing the boss.
    const int64_t left = static_cast<int64_t>(m_body.m_health) - amount;
    m_body.m_health = static_cast<int32_t>(
        std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // The body flashes on every hit that gets this far, fatal or not.
    m_compositeBody.Flash(false);
    if (m_body.m_health > 0)
        return false;
    // Negative health is pinned to 0; Damage then refuses every later hit, so this death path runs
    // once.
    m_body.m_health = 0;
    m_deathTime = GameTimeNow() + kBossDeathDelay;
    StartDeathEffect();
    // The record card's score and kills, the ship slot's kills and the flow's boss tallies hear
    // of it through the event: the kind tells which boss fell.
    PostGameEvent(CGameEvent::EnemyDestroyed(*this, m_points));
    OnKilled();
    return true;
}

bool CBoss::MoveUnlessPlayerDocked()
{
    // While docked, only the composite body is updated and false is returned; otherwise this
    // returns whatever the mothership's Move returns.
    const bool* docked = GetGameContext().GetDockedFlag();
    if (docked != nullptr && *docked)
    {
        m_compositeBody.Update(*this);
        return false;
    }
    return CEnemyMothership::Move();
}

void CBoss::MarkZoneCleared()
{
    CGameContext& context = GetGameContext();
    // Either pointer may be null, and then only the play state's boss flag is set.
    if (CGameWorld* world = context.GetZoneManager())
        if (CZoneProgress* progress = GetCurrentZoneProgress(*world))
            progress->m_cleared = true;
    context.GetPlayState().m_bossDefeated = true;
}

void CBoss::ReleaseDrivePod()
{
    // The pod starts at the boss's position. Its velocity is (7, 7), rotated by Random() % 4 - 2
    // and scaled by kPodSpeed.
    CAsteroid* pod = CreateAsteroid(true, ASTEROID_DRIVE_POD, nullptr, &m_body.m_position);
    if (pod == nullptr)
        return;
    pod->SetDrawPlane(kDrivePodPlane);
    CVector2 velocity(7.0f, 7.0f);
    velocity.Rotate(static_cast<float>(Random() % 4 - 2));
    CPhysicsBody& body = pod->GetBody();
    body.m_velocity = velocity * kPodSpeed;
    pod->SetSource(GetKind());
    body.m_damping = 1.0f;
    body.m_heavy = true;
    body.m_velocityLimit = kDrivePodVelocityLimit;
    // The pod keeps its momentum in a collision by its own setting, not by changing every body's.
    body.m_restitution = 1.0f;
    // Kept with the node's contents when the player leaves.
    pod->SetTransient(false);
    body.m_bounded = true;
}

void CBoss::DieClearingScreen()
{
    // Without an object manager nothing happens, not even the boss's own deletion.
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
    {
        objects->QueueDelete(GetId());
        objects->DestroyEnemiesOnScreen(GetId());
    }
}

void CBoss::ReadQueenFile(const char* path)
{
    // The earlier queen data is dropped first, so an empty or rejected path leaves no definition
    // and an empty file name.
    m_queenText.reset();
    while (m_queenBlocks.GetCount() > 0)
        m_queenBlocks.RemoveHead();
    m_queenFile.clear();
    if (path == nullptr || path[0] == '\0' || !AcceptDataFileName(path))
        return;
    if (!LoadBlockFileChunks(path, m_queenText, m_queenBlocks))
        ReportUnreadEnemy(path, "ENEMY_FIGHTER", "the queen will idle");
    else
        m_queenFile = path;
}

ObjectId CBoss::DieReleasingQueen()
{
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (objects == nullptr)
        return kNoObjectId;
    ObjectId id = kNoObjectId;
    // A failed create, or an object that is not a CEnemyFighter, gives null; the boss is still
    // queued for deletion below.
    auto* queen = objects->CreateObject(OBJECT_KIND_ENEMY_FIGHTER, id) ? dynamic_cast<CEnemyFighter*>(FindGameObject(id))
                                                                         : nullptr;
    if (queen != nullptr)
    {
        // Without queen text, she is made with no definition.
        if (m_queenText)
        {
            // What her file lacks is reported naming it.
            const CDataFileScope scope(m_queenFile.c_str());
            queen->ReadDefinition(m_queenText.get(), m_queenBlocks);
        }
        queen->SetActive(true);
        queen->GetHeader().m_zoneSkip = true;
        queen->GetPosition() = m_body.m_position;
        queen->GetBody().m_previousPosition = m_body.m_position;
        queen->SetQueen(true);
    }
    objects->QueueDelete(GetId());
    return queen != nullptr ? id : kNoObjectId;
}

void CBoss::MissingKey(const char* key, const char* what) const
{
    // Builds, for example, no "extraSprites/sprite3": followed by what, and does not return.
    const std::string problem = std::string("no \"") + key + "\": " + what;
    EndWithDataError(problem.c_str());
}

// Stops at the first missing part, because MissingKey does not return.
void CBoss::RequireParts(std::initializer_list<int32_t> parts, const char* what)
{
    for (const int32_t part : parts)
    {
        if (m_compositeBody.GetPart(part) != nullptr)
            continue;
        char key[32];
        std::snprintf(key, sizeof(key), "extraSprites/sprite%d", static_cast<int>(part));
        MissingKey(key, what);
    }
}

// The range is inclusive: first 2 and last 4 checks parts 2, 3 and 4; a first above last checks
// none.
void CBoss::RequirePartRange(int32_t first, int32_t last, const char* what)
{
    for (int32_t part = first; part <= last; ++part)
        RequireParts({part}, what);
}

// Names the highest index needed, count - 1: a count of 3 with only 2 turrets reports
// turretGroup/turret2.
void CBoss::RequireTurrets(int32_t count, const char* what)
{
    if (GetTurretGroup().GetTurretCount() >= count)
        return;
    char key[32];
    std::snprintf(key, sizeof(key), "turretGroup/turret%d", static_cast<int>(count - 1));
    MissingKey(key, what);
}

void CBoss::RequirePorts(int32_t count, const char* what)
{
    // Works like RequireTurrets: a count of 2 with one port reports dockingPorts/port1.
    if (GetPortCount() >= count)
        return;
    char key[32];
    std::snprintf(key, sizeof(key), "dockingPorts/port%d", static_cast<int>(count - 1));
    MissingKey(key, what);
}
