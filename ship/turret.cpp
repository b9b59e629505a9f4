/*
 * Sets up a turret from a data block or from a station economy slot, then does its per-frame work.
 * AimAndFire turns the sprite towards a target at the turn rate and checks the arc, the fire
 * interval and the station's mining and gem-stock rules. When a shot is due it starts the weapon
 * emitter, and a gem vacuum pulls in or takes in its target. UpdateSweep instead swings a
 * constant-sweep turret through its arc, reusing m_fireInterval as the sweep offset and m_accuracy
 * as the sweep direction.
 */
#include "turret.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "asteroiddef.h"
#include "blocktree.h"
#include "componentlibrary.h"
#include "console.h"
#include "datablocks.h"
#include "fittingdata.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "rendersprite.h"
#include "shipemitters.h"
#include "spritedef.h"
#include "turretdef.h"
#include "turreteconomy.h"
#include "worldinterface.h"

namespace
{
// Beyond this the angle loops would take too long; such angles are brought in at once.
constexpr float kWrapLoopLimit = 3600.0f;

// How close a gem vacuum takes a gem in, and how hard it pulls one farther off.
constexpr float kStationCaptureDistance = 100.0f;
constexpr float kCaptureDistance = 50.0f;
constexpr float kStationPull = 200.0f;
constexpr float kPull = 125.0f;

// Frames per second, turning per-second turn rates into per-frame steps.
float FrameRate()
{
    return static_cast<float>(GetGameContext().GetFrameRate());
}

CVector2 UnitAt(float degrees)
{
    CVector2 unit;
    unit.SetFromAngle(degrees);
    return unit;
}

// Shots per second as milliseconds between shots; a rate of 0 or less never fires.
float IntervalOf(float fireRate)
{
    // A fire rate of 4 gives 250 ms; FLT_MAX makes AimAndFire's interval test never pass.
    return fireRate > 0.0f ? 1000.0f / fireRate : FLT_MAX;
}

// The asteroid kind of a live asteroid, -1 for anything else.
int32_t LiveAsteroidKind(const CGameObject& object)
{
    // A destroyed asteroid gives -1, so neither the firing rules nor the vacuum treat it as its
    // kind.
    if (object.GetKind() != OBJECT_KIND_ASTEROID || object.GetBody().m_health <= 0)
        return -1;
    return object.GetConfiguration();
}

// Which of the economy's three stocks a gem kind fills, and whether it is a large gem.
int32_t StockOf(int32_t gemKind)
{
    // Gem kinds pair up from ASTEROID_NORMAL_GEM: offsets 0 and 1 fill stock 0, 2 and 3 stock 1, 4
    // and 5 stock 2; an odd offset is the large gem, so offset 3 is a large gem of stock 1.
    return (gemKind - ASTEROID_NORMAL_GEM) / 2;
}
bool IsLargeGem(int32_t gemKind)
{
    return (gemKind - ASTEROID_NORMAL_GEM) % 2 == 1;
}
} // namespace

float WrapAngle(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // Huge angles are first reduced with fmod so the loops below run only a few times; 7205
    // becomes 5.
    if (degrees < -kWrapLoopLimit || degrees > kWrapLoopLimit)
        degrees = std::fmod(degrees, 360.0f);
    // -30 becomes 330; 360 itself stays because only angles above it are reduced.
    while (degrees < 0.0f)
        degrees += 360.0f;
    while (degrees > 360.0f)
        degrees -= 360.0f;
    return degrees;
}

float TurnTowards(float current, float wanted, float step, bool& reached)
{
    reached = false;
    current = WrapAngle(current);
    wanted = WrapAngle(wanted);
    // diff is the turn needed going upwards, brought into 0 to 360.
    float diff = wanted - current;
    if (diff < 0.0f)
        diff += 360.0f;
    // Arrives when either way round is shorter than a step: current 355, wanted 5, step 15 gives
    // diff 10 and lands on 5.
    if (diff < step || step > 360.0f - diff)
    {
        reached = true;
        return wanted;
    }
    // current 10, wanted 350, step 5: diff is 340, upwards is longer, so the turret turns down to
    // 5.
    return diff < 360.0f - diff ? current + step : current - step;
}

bool IsDirectionBetween(const CVector2& arcStart, const CVector2& arcEnd, const CVector2& direction)
{
    // A direction facing away from either end is out; the rest compares the start-to-end chord
    // with the vector from the start to half the direction.
    if (arcStart.Dot(direction) < 0.0f || arcEnd.Dot(direction) < 0.0f)
        return false;
    CVector2 across = arcEnd - arcStart;
    across.Normalise();
    CVector2 towards = direction / 2.0f - arcStart;
    towards.Normalise();
    return across.Dot(towards) >= 0.0f;
}

bool IsUsableFireArc(const CVector2& minMax)
{
    // A -1 limit means no limit, which AimAndFire also treats as always in arc.
    if (minMax.x == -1.0f || minMax.y == -1.0f)
        return true;
    // Span from minimum round to maximum: min 300, max 30 gives 90 and passes; min 30, max 300
    // gives 270 and fails.
    const float span = WrapAngle(minMax.y - minMax.x);
    return span > 0.0f && span < 180.0f;
}

CTurret::~CTurret()
{
    ReleaseFittingEffect(m_weaponEffect);
    ReleaseFittingEffect(m_notFiringEffect);
}

void CTurret::Load(const CBlock& block, const CSpriteDef* defs, int32_t defCount, CGameObject& owner)
{
    block.GetInt("health", m_health);
    int32_t drawPlane = 0;
    block.GetInt("drawPlane", drawPlane);
    // Without "bodySpriteIdx" the first definition is used, or none when the group has none.
    int32_t defIndex = defCount > 0 ? 0 : -1;
    block.GetInt("bodySpriteIdx", defIndex);
    // -1 is accepted as no sprite; any other index out of range ends with a data error.
    if (defIndex < -1 || defIndex >= defCount)
        EndWithSpriteDataError("\"bodySpriteIdx\" %d names none of the %d turret sprites", static_cast<int>(defIndex),
                               static_cast<int>(defCount));
    m_sprite.Create(defIndex >= 0 ? &defs[defIndex] : nullptr, owner.GetHeader().m_drawPlane + drawPlane);
    block.GetVector2("turretPos", m_sprite.m_offset);
    m_sprite.m_relativePosition = true;

    block.GetVector2("launchOffset", m_launchOffset);
    block.GetFloat("range", m_range);
    const bool arcGiven = block.GetVector2("fireAngleMinMax", m_fireArc);
    block.GetFloat("accuracy", m_accuracy);
    block.GetFloat("turnRate", m_turnRate);
    float value = 0.0f;
    if (block.GetFloat("fireRate", value))
        m_fireInterval = IntervalOf(value);
    if (block.GetFloat("chargeTime", value))
        m_chargeTime = value * 1000.0f;
    // The animation index is read only when a mount port is given.
    if (block.GetInt("dockingPortMountIdx", m_mountPort))
        block.GetInt("dockingPortAnimIdx", m_mountAnimation);
    ReadFittingTag(block, "collisionTag", m_collisionTag);
    ReadFittingTag(block, "owningCollisionTag", m_owningCollisionTag);
    block.GetBool("damageOnly", m_damageOnly);
    block.GetBool("gemSuck", m_gemSuck);
    block.GetBool("mining", m_mining);
    block.GetBool("stopToFire", m_stopToFire);
    if (block.GetBool("constantSweep", m_constantSweep))
    {
        // Starts the sweep state these fields hold for a sweeping turret: offset 0, moving up.
        m_fireInterval = 0.0f;
        m_accuracy = 1.0f;
    }
    // A sweeping turret never uses the arc test.
    if (arcGiven && !m_constantSweep && !IsUsableFireArc(m_fireArc))
        EndWithSpriteDataError("\"fireAngleMinMax\" %g, %g: an aiming arc must span less than 180 degrees (or use -1)",
                               static_cast<double>(m_fireArc.x), static_cast<double>(m_fireArc.y));

    const bool oriented = block.GetFloat("defaultOri", m_defaultOrientation);
    // Without "defaultOri" the turret starts facing its arc's minimum.
    m_sprite.SetAngle(oriented ? m_defaultOrientation : m_fireArc.x);
    if (block.GetInt("oneFrame", m_oneFrame))
        if (CRenderSprite* render = m_sprite.GetRenderSprite())
        {
            render->m_frame = m_oneFrame;
            // A one-frame turret's render angle is fixed here, a quarter turn past its
            // orientation; GetTurretAngle then reports the orientation.
            render->m_angle = DegreesToRadians(m_defaultOrientation + 90.0f);
        }

    std::string name;
    if (ReadFittingName(block, "weaponEffect", name))
        m_weaponEffect = SpawnFittingEffect(name, &owner, false);
    if (ReadFittingName(block, "notFiringEffect", name))
        m_notFiringEffect = SpawnFittingEffect(name, &owner, false);
    ReadFittingName(block, "deathEffect", m_deathEffect);
}

void CTurret::InitFromStationSlot(CGameObject& owner, int32_t index, const CVector2& position,
                                  const CComponentLibrary* parts)
{
    m_sprite.m_offset = position;
    m_sprite.m_relativePosition = true;
    // Set before any early return, so a slot the parts cannot resolve still leaves a destroyed
    // turret at its place with a death effect.
    m_deathEffect = kStationDeathEffect;
    m_health = 0;

    CStationTurretSlot slot;
    if (!GetStationTurretSlot(index, slot) || parts == nullptr)
        return;
    const CComponentCategory* category =
        parts->GetCategory(slot.m_weapon ? COMPONENT_STATION_WEAPON : COMPONENT_STATION_VAC);
    // The slot's definition index comes from the economy and is checked against the category's
    // count before use.
    const CComponentDef* found = category != nullptr && slot.m_definition < static_cast<uint32_t>(category->GetCount())
                                     ? category->GetItem(static_cast<int32_t>(slot.m_definition))
                                     : nullptr;
    if (found == nullptr)
    {
        if (g_pConsole != nullptr)
            g_pConsole->Print("Station turret slot %d names turret %u, which the level's parts do not hold",
                              static_cast<int>(index), slot.m_definition);
        return;
    }
    const CTurretDef& def = static_cast<const CTurretDef&>(*found);

    m_sprite.Create(&def.m_sprite, owner.GetHeader().m_drawPlane + def.m_drawPlane);
    // Offset and relative placement are applied again to the newly created sprite.
    m_sprite.m_offset = position;
    m_sprite.m_relativePosition = true;
    // Definition health is unsigned and capped at INT32_MAX before conversion; an unbuilt slot
    // keeps 0 and is hidden below.
    m_health = slot.m_built ? static_cast<int32_t>(std::min<uint32_t>(def.m_health, INT32_MAX)) : 0;
    m_launchOffset = def.m_launchOffset;
    m_range = def.m_range;
    m_fireArc = def.m_fireAngleMinMax;
    m_turnRate = def.m_turnRate;
    m_fireInterval = IntervalOf(def.m_fireRate);
    m_chargeTime = def.m_chargeTime * 1000.0f;
    m_mountPort = def.m_dockingPortMountIdx;
    m_mountAnimation = def.m_dockingPortAnimIdx;
    m_damageOnly = def.m_damageOnly;
    m_gemSuck = def.m_gemSuck;
    m_mining = def.m_mining;
    m_stopToFire = def.m_stopToFire;
    if (!def.m_collisionTag.empty())
        m_collisionTag = MakeTag(def.m_collisionTag.c_str());
    m_sprite.SetAngle(m_fireArc.x);
    if (m_health <= 0)
        m_sprite.Hide();

    // The weapon effect is spawned even for an unbuilt turret.
    m_weaponEffect = SpawnFittingEffect(def.m_weaponEffect, &owner, false);
    if (!def.m_notFiringEffect.empty())
        m_notFiringEffect = SpawnFittingEffect(def.m_notFiringEffect, &owner, false);
}

float CTurret::GetTurretAngle() const
{
    return m_oneFrame == -1 ? m_sprite.GetAngle() : m_defaultOrientation;
}

CVector2 CTurret::GetSpritePosition() const
{
    CVector2 place;
    m_sprite.GetPosition(place);
    return place;
}

CVector2 CTurret::GetMuzzle() const
{
    CVector2 offset = m_launchOffset;
    offset.Rotate(GetTurretAngle());
    return GetSpritePosition() + offset;
}

void CTurret::PauseWeapon()
{
    // The paused flag is set even without effects, so a later sweep still restarts the emitter.
    if (CGameEffects* effects = GetFittingEffects(); effects != nullptr && m_weaponEffect != kNoEmitter)
        effects->PauseEmitter(m_weaponEffect);
    m_weaponPaused = true;
}

void CTurret::StartWeapon()
{
    if (CGameEffects* effects = GetFittingEffects(); effects != nullptr && m_weaponEffect != kNoEmitter)
        effects->StartEmitter(m_weaponEffect);
    m_weaponPaused = false;
}

void CTurret::PlaceWeaponEffect(CGameObject& owner, float angle)
{
    CGameEffects* effects = GetFittingEffects();
    if (effects == nullptr || m_weaponEffect == kNoEmitter)
        return;
    effects->SetEmitterEmitOffset(m_weaponEffect, m_launchOffset);
    PlaceFittingEffect(m_weaponEffect, owner, GetSpritePosition());
    effects->SetEmitterAngle(m_weaponEffect, angle);
}

void CTurret::SuckGem(CGameObject& gem, bool stationOwner)
{
    const int32_t kind = LiveAsteroidKind(gem);
    gem.GetHeader().m_spareFlag = false; // no longer damageable
    // Anything but a live gem stops here, already made undamageable.
    if (!IsGemKind(kind))
        return;
    const CVector2 towards = GetSpritePosition() - gem.GetPosition();
    const float distance = towards.Length();
    // Station vacuums take gems in from twice as far as others.
    if (distance < (stationOwner ? kStationCaptureDistance : kCaptureDistance))
    {
        if (stationOwner)
        {
            DeliverStationGem(kind);
        }
        else
        {
            // Enemy vacuums tally gems by kind, capped at kMaxGemsHeld; station vacuums credit the
            // economy instead.
            int32_t& held = m_gemsHeld[static_cast<size_t>(kind - ASTEROID_NORMAL_GEM)];
            held = std::min(held + 1, kMaxGemsHeld);
        }
        // The gem is queued for deletion rather than removed at once.
        if (CObjectManager* objects = GetGameContext().GetObjectManager())
            objects->QueueDelete(gem.GetId());
        // Taken in: nothing is left to aim at until the next choice of targets.
        m_target = 0;
        return;
    }
    CVector2 direction = towards;
    direction.Normalise();
    CPhysicsBody& body = gem.GetBody();
    // The velocity is turned to point at the turret at unchanged speed before the pull is added,
    // so a passing gem heads straight in.
    body.m_velocity = direction * body.m_velocity.Length();
    body.AddForce(direction * (stationOwner ? kStationPull : kPull));
}

bool CTurret::AimAndFire(CGameObject& owner, CGameObject& target)
{
    CVector2 towards = target.GetPosition() - GetSpritePosition();
    towards.Normalise();
    const float wanted = towards.GetAngle();
    const float current = GetTurretAngle();

    // The arc test uses the present facing, not the wanted one, so the turret must already point
    // inside its arc to fire.
    const bool inArc = m_fireArc.x == -1.0f || m_fireArc.y == -1.0f ||
                       IsDirectionBetween(UnitAt(m_fireArc.x), UnitAt(m_fireArc.y), UnitAt(current));

    bool reached = true;
    float turned = 0.0f;
    // With no turn rate the turret counts as facing its target.
    if (!IsNearZero(m_turnRate))
        turned = TurnTowards(current, wanted, m_turnRate / FrameRate(), reached);

    // A stop-to-fire turret keeps its aim while its shot is still in flight.
    if (m_oneFrame == -1 && !(m_stopToFire && HasLiveParticles(m_weaponEffect)))
        m_sprite.SetAngle(turned);

    bool due = false;
    if (reached && inArc)
    {
        const uint32_t now = GameTimeNow();
        // Unsigned subtraction keeps the gap right across a clock wrap; the shot time is taken
        // here, before the owner's rules below may still refuse the shot.
        if (static_cast<float>(now - m_lastShotTime) > m_fireInterval)
        {
            due = true;
            m_lastShotTime = now;
        }
        const bool stationOwner = owner.GetKind() == OBJECT_KIND_STATION;
        const int32_t kind = LiveAsteroidKind(target);
        // The station's mining turrets shoot only at rocks.
        if (m_mining && stationOwner && !(IsRockKind(kind) || kind == ASTEROID_EXPLOSIVE))
            due = false;
        bool room = true;
        // Only station vacuums check stock; a large gem is refused when the stock plus 5 reaches
        // kMaxGemStock.
        if (m_gemSuck && stationOwner && IsGemKind(kind))
        {
            const int32_t stock = GetStationGemStock(StockOf(kind));
            room = stock + (IsLargeGem(kind) ? 5 : 0) < kMaxGemStock;
            if (!room)
                due = false;
        }
        // Any live asteroid reaches SuckGem, which ignores all but gems; the pull does not wait
        // for a due shot.
        if (m_gemSuck && room && kind >= 0)
            SuckGem(target, stationOwner);
    }

    PlaceWeaponEffect(owner, GetTurretAngle());
    if (due)
        StartWeapon();
    return due;
}

bool CTurret::UpdateSweep(CGameObject& owner, CGameObject&)
{
    // The arc width in degrees comes from the angle between the limit directions, clamped into
    // acos's domain against rounding, so it is at most 180.
    const float dot = std::clamp(UnitAt(m_fireArc.x).Dot(UnitAt(m_fireArc.y)), -1.0f, 1.0f);
    const float width = std::acos(dot) * 180.0f / kGamePi;
    // The sweep offset turns back at either end of the arc, never beyond it.
    m_fireInterval += m_turnRate / FrameRate() * m_accuracy;
    if (m_fireInterval > width)
    {
        // Overshoot is reflected back: width 90 and offset 91 give 89, and the direction turns to
        // -1; below 0 reflects the same way upwards.
        m_fireInterval = std::max(2.0f * width - m_fireInterval, 0.0f);
        m_accuracy = -1.0f;
    }
    else if (m_fireInterval < 0.0f)
    {
        m_fireInterval = std::min(-m_fireInterval, width);
        m_accuracy = 1.0f;
    }
    // The sweep is measured from the default orientation, not from the arc's minimum.
    m_sprite.SetAngle(m_defaultOrientation + m_fireInterval);

    PlaceWeaponEffect(owner, GetTurretAngle());
    if (CGameEffects* effects = GetFittingEffects(); effects != nullptr && m_weaponEffect != kNoEmitter)
        if (m_weaponPaused || !effects->IsEmitterRunning(m_weaponEffect))
            StartWeapon();
    return true;
}
