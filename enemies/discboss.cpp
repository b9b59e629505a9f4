/*
 * Drives the disc boss and the four CBossDisc objects it spawns. ReadBossKeys creates each disc,
 * places it at its mirrored dock point and gives its slot a trail and an engine emitter. From then
 * on, Move steps each slot's state machine (DOCKED, OUT, RETURNING) and writes the slot's
 * m_target, which the disc reads back as its next position. Update starts the boss only after a
 * delay counted from its first awake frame, then rotates which turret is disabled. The core stays
 * shut while any slot's disc still resolves, dying discs included.
 */
#include "discboss.h"

#include <cmath>
#include <new>

#include "blocktree.h"
#include "bossdisc.h"
#include "enemyeffects.h"
#include "gamecontext.h"
#include "objectmanager.h"
#include "random.h"
#include "rendersprite.h"
#include "spriteinstance.h"

namespace
{
CGameEffects* Effects()
{
    return GetGameContext().GetEffectManager();
}

// Gives a unit vector for an angle in degrees; 45 gives about (0.707, 0.707).
CVector2 AtAngle(float degrees)
{
    const float radians = degrees * 3.14159265358979f / 180.0f;
    return CVector2(std::cos(radians), std::sin(radians));
}

// The mirrored docking points and first headings of the four slots, and the frame each disc
// shows.
constexpr float kSlotSignX[] = {1.0f, -1.0f, 1.0f, -1.0f};
constexpr float kSlotSignY[] = {-1.0f, -1.0f, 1.0f, 1.0f};
// Each launch heading points out through the slot's own corner: slot 0 with signs (+1, -1) leaves
// at 315 degrees, whose cosine is positive and sine negative.
constexpr float kLaunchAngles[] = {315.0f, 225.0f, 45.0f, 135.0f};
constexpr uint16_t kDiscFrames[] = {0, 3, 1, 2};
} // namespace

CDiscBoss::CDiscBoss() : CBoss(OBJECT_KIND_DISC_BOSS, kZone, kPoints, u"DISC_BOSS")
{
    SetCoreInvulnerable(true);
    m_gun.SetSfx(&m_gunSound);
}

CDiscBoss::~CDiscBoss()
{
    m_gun.StopNow();
    m_gunSound.Unload();
    for (CDiscSlot& slot : m_slots)
        StopSlotEffects(slot);
}

// Stops both emitters and resets the handles to kNoEmitter, so a second call does not stop them
// again. With no effect manager the handles are left as they are.
void CDiscBoss::StopSlotEffects(CDiscSlot& slot)
{
    CGameEffects* effects = Effects();
    if (effects == nullptr)
        return;
    if (slot.m_trail != kNoEmitter)
        effects->StopEmitter(slot.m_trail, true);
    if (slot.m_engine != kNoEmitter)
        effects->StopEmitter(slot.m_engine, true);
    slot.m_trail = kNoEmitter;
    slot.m_engine = kNoEmitter;
}

// Unlike StopSlotEffects, this keeps the handles, so the next launch from DOCKED can restart the
// same emitters.
void CDiscBoss::PauseSlotEffects(const CDiscSlot& slot)
{
    if (CGameEffects* effects = Effects())
    {
        if (slot.m_trail != kNoEmitter)
            effects->PauseEmitter(slot.m_trail);
        if (slot.m_engine != kNoEmitter)
            effects->PauseEmitter(slot.m_engine);
    }
}

void CDiscBoss::ReadBossKeys(CBlock& block)
{
    const uint32_t now = GameTimeNow();
    char gun[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("gunSfx", gun, sizeof(gun)))
    {
        m_gunSound.Init(gun, kGunVolume, true, false);
        m_gun.SetSfx(&m_gunSound);
    }
    float seconds = 0.0f;
    // gunDelay is read in seconds and kept in milliseconds: 2.5 becomes 2500. With the key absent
    // the earlier value stays, 0 on a fresh boss.
    if (block.GetFloat("gunDelay", seconds))
        m_gunDelay = seconds * 1000.0f;
    // A delay past a day (or no number) is a day: the silent gun then moves on once a day.
    if (!(m_gunDelay >= 0.0f) || m_gunDelay > 86400000.0f)
        m_gunDelay = 86400000.0f;
    m_silentTurret = 0;
    m_nextGunTime = now + static_cast<uint32_t>(m_gunDelay);
    // Turret 0 starts silent and the other three are enabled. The first argument of Disable is
    // whether to disable.
    for (int32_t i = 0; i < kGuns; ++i)
        GetTurretGroup().Disable(i == 0, i);

    const CBlock* disc = nullptr;
    if (!block.FindBlock("disc", disc))
        MissingKey("disc", "the disc boss's discs are read from it");
    CVector2 offset;
    disc->GetVector2("offset", offset);
    const std::string trail = ReadEffectName(*disc, "pissTrail");
    CGameEffects* effects = Effects();
    CObjectManager* objects = GetGameContext().GetObjectManager();
    for (int32_t i = 0; i < kSlots; ++i)
    {
        CDiscSlot& slot = m_slots[static_cast<size_t>(i)];
        // Emitters from an earlier read are stopped before the slot is reset, so a second read
        // leaves no live emitter without a handle.
        StopSlotEffects(slot);
        slot = CDiscSlot();
        // All four slots share this first launch time, so the discs leave together the first time.
        slot.m_time = now + kFirstLaunch;
        // The offset is mirrored per slot: with an offset of (100, 50), slot 1 docks at (-100,
        // -50) from the boss and slot 2 at (100, 50).
        slot.m_offset = CVector2(offset.x * kSlotSignX[i], offset.y * kSlotSignY[i]);
        slot.m_target = m_body.m_position + slot.m_offset;
        if (effects != nullptr)
        {
            // The trail is optional and needs a named effect; the engine is spawned whenever an
            // effect manager exists.
            if (!trail.empty())
                slot.m_trail = effects->SpawnEffect(trail.c_str(), this, false, false, false);
            slot.m_engine = effects->SpawnEffect(kEngineEffect, this, false, false, false);
        }
        ObjectId id = kNoObjectId;
        // A failed creation or a wrong type skips the slot and leaves its m_disc at kNoObjectId.
        auto* made = objects != nullptr && objects->CreateObject(OBJECT_KIND_BOSS_DISC, id)
                         ? dynamic_cast<CBossDisc*>(FindGameObject(id))
                         : nullptr;
        if (made == nullptr)
            continue;
        made->Read(*disc, *this, i);
        if (CSpriteInstance* sprite = made->GetCompositeBody().GetBodySprite())
        {
            sprite->m_startFrame = kDiscFrames[i];
            if (CRenderSprite* render = sprite->GetRenderSprite())
                render->m_frame = kDiscFrames[i];
        }
        // Setting both the current and the previous position to the dock point keeps the first
        // displacement from being measured from wherever the disc was created.
        made->GetPosition() = slot.m_target;
        made->GetBody().m_previousPosition = slot.m_target;
        slot.m_disc = id;
    }
    SetCoreInvulnerable(true);
    m_returning = false;
    // A zero activation time makes the next awake Update restart the activation delay.
    m_activationTime = 0;
}

void CDiscBoss::CheckBossData()
{
    RequireTurrets(kGuns, "the disc boss's guns are turrets 0 to 3");
}

void CDiscBoss::Update()
{
    if (!IsAwake())
        return;
    const uint32_t now = GameTimeNow();
    // The delay counts from the first awake update, not from the read.
    if (m_activationTime == 0)
        m_activationTime = now + kActivationDelay;
    if (now < m_activationTime)
        return;
    CEnemyMothership::Update();
    // Rotates the silent turret: the current one is re-enabled, the index advances modulo kGuns (3
    // wraps to 0), and the next one is disabled, so one stays off at a time.
    if (now > m_nextGunTime)
    {
        GetTurretGroup().Disable(false, m_silentTurret);
        m_silentTurret = (m_silentTurret + 1) % kGuns;
        GetTurretGroup().Disable(true, m_silentTurret);
        m_nextGunTime = now + static_cast<uint32_t>(m_gunDelay);
    }
    if (m_gunSound.IsLoaded())
        m_gun.UpdatePositional(m_body.m_position);
}

bool CDiscBoss::Move()
{
    if (!IsEncountered())
        return false;
    const uint32_t now = GameTimeNow();
    // During the delay the boss does not move, but its composite body still updates.
    if (m_activationTime != 0 && now < m_activationTime)
    {
        m_compositeBody.Update(*this);
        return false;
    }
    // The boss holds still while a disc homes in.
    if (m_returning)
        m_body.m_force = CVector2();
    const bool moved = CEnemyMothership::Move();
    // StepSlot sets m_returning afresh each frame. This frame's value takes effect at the next
    // Move, holding the boss still while any disc homes.
    m_returning = false;
    bool present = false;
    for (int32_t i = 0; i < kSlots; ++i)
        present = StepSlot(m_slots[static_cast<size_t>(i)], i, now) || present;
    // The core opens once no slot's disc resolves; nothing here shuts it again.
    if (!present)
        SetCoreInvulnerable(false);
    return moved;
}

bool CDiscBoss::StepSlot(CDiscSlot& slot, int32_t index, uint32_t now)
{
    auto* disc = dynamic_cast<CBossDisc*>(FindGameObject(slot.m_disc));
    if (disc == nullptr)
    {
        PauseSlotEffects(slot);
        return false;
    }
    // A dying disc still keeps the core shut until it is gone, but its slot no longer steers it.
    if (disc->IsDying())
    {
        PauseSlotEffects(slot);
        return true;
    }
    CGameEffects* effects = Effects();
    const float rate = FrameRate();
    // The disc's velocity is its displacement per move, so it is scaled by FrameRate() before the
    // emitters get it.
    const CVector2 velocity = disc->GetBody().m_velocity * rate;
    if (effects != nullptr)
    {
        if (slot.m_trail != kNoEmitter)
        {
            effects->SetEmitterPosition(slot.m_trail, disc->GetPosition());
            effects->SetEmitterAngle(slot.m_trail, 0.0f);
            effects->SetEmitterVelocity(slot.m_trail, velocity);
        }
        if (slot.m_engine != kNoEmitter)
        {
            effects->SetEmitterPosition(slot.m_engine, disc->GetPosition());
            effects->SetEmitterAngle(slot.m_engine, slot.m_direction.GetAngle() + 180.0f);
            effects->SetEmitterVelocity(slot.m_engine, velocity);
        }
    }
    CSpriteInstance* sprite = disc->GetCompositeBody().GetBodySprite();
    const float spriteAngle = sprite != nullptr ? sprite->GetAngle() : 0.0f;
    const auto turnSprite = [sprite](float angle) {
        if (sprite != nullptr)
            sprite->SetAngle(angle);
    };
    switch (slot.m_state)
    {
    case CDiscSlot::DOCKED:
    {
        // Docked, the disc turns to face down, slowing as it gets there.
        float angle = spriteAngle;
        while (angle < 0.0f)
            angle += 360.0f;
        while (angle > 360.0f)
            angle -= 360.0f;
        // The sprite always turns towards larger angles by gap/50 + 2 degrees: from 90 degrees the
        // gap is 180, a step of 5.6. It stops once it is within 5 degrees.
        const float gap = std::fabs(kDockedAngle - angle);
        if (gap > 5.0f)
            turnSprite(angle + gap / 50.0f + 2.0f);
        // While docked, the target follows the boss, so the disc rides along with it.
        slot.m_target = m_body.m_position + slot.m_offset;
        if (now > slot.m_time)
        {
            slot.m_time = now + kFlightTime;
            slot.m_state = CDiscSlot::OUT;
            slot.m_direction = AtAngle(kLaunchAngles[index]);
            turnSprite(-90.0f);
            if (effects != nullptr)
            {
                if (slot.m_trail != kNoEmitter)
                    effects->StartEmitter(slot.m_trail);
                if (slot.m_engine != kNoEmitter)
                    effects->StartEmitter(slot.m_engine);
            }
            // The spin, in degrees per update, is 30/rate plus a random whole number below that.
            // At 10 frames a second, the base is 3 and the spin is 3 to 5. At 60, the base is 0.5,
            // the spread is 0 and the spin is 0.5.
            const float base = 30.0f / rate;
            const int32_t spread = static_cast<int32_t>(base);
            slot.m_spin = base + static_cast<float>(spread > 0 ? Random() % spread : 0);
        }
        return true;
    }
    case CDiscSlot::OUT:
    {
        // On a hit the target is not advanced this step, while the flight timer keeps running.
        if (disc->IsHit())
        {
            disc->ClearHit();
            return true;
        }
        slot.m_direction.Rotate(slot.m_spin);
        // Each step is kDiscSpeed/rate units long, 150 units a second in all.
        CVector2 next = disc->GetPosition() + slot.m_direction * (kDiscSpeed / rate);
        turnSprite(spriteAngle + slot.m_spin);
        // Along the world's edge, never past it.
        const float width = static_cast<float>(GetGameContext().GetWorldWidth());
        // Both axes are clamped against the world width, so the world is taken as square. A
        // coordinate at or below 0 becomes 1; one at or above the width becomes width - 1.
        for (float* axis : {&next.x, &next.y})
        {
            if (*axis <= 0.0f)
                *axis = 1.0f;
            else if (*axis >= width)
                *axis = width - 1.0f;
        }
        slot.m_target = next;
        // The flight ends on time, wherever the disc is, and the return starts from there.
        if (now > slot.m_time)
            slot.m_state = CDiscSlot::RETURNING;
        return true;
    }
    case CDiscSlot::RETURNING:
    default:
    {
        if (disc->IsHit())
        {
            disc->ClearHit();
            return true;
        }
        m_returning = true;
        const CVector2 home = m_body.m_position + slot.m_offset;
        CVector2 towards = home - disc->GetPosition();
        const float distance = towards.Length();
        if (distance > 0.0f)
            towards = towards * (1.0f / distance);
        // The spin turns the disc round towards home.
        const float side = towards.y * slot.m_direction.x - towards.x * slot.m_direction.y;
        // When the spin's sign disagrees with the side home lies on, it is flipped, so the turning
        // bends towards home.
        if ((slot.m_spin > 0.0f && side < 0.0f) || (slot.m_spin < 0.0f && side >= 0.0f))
            slot.m_spin = -slot.m_spin;
        slot.m_direction.Rotate(slot.m_spin);
        turnSprite(spriteAngle + slot.m_spin);
        // Homing moves straight along the line home at 1.2 times the outward speed. The turning
        // direction here only turns the sprite and aims the engine flame.
        float step = kDiscSpeed / rate * kReturnFactor;
        // A step that would overshoot is cut to the distance left, so the disc lands exactly on
        // its dock point and docks for kDockedTime.
        const bool arrived = step > distance;
        if (arrived)
            step = distance;
        slot.m_target = disc->GetPosition() + towards * step;
        if (arrived)
        {
            slot.m_time = now + kDockedTime;
            slot.m_state = CDiscSlot::DOCKED;
            PauseSlotEffects(slot);
        }
        return true;
    }
    }
}

bool CDiscBoss::TakeHit(int32_t damageKind, int32_t amount)
{
    // No shield of its own: while discs live only its core is shut.
    if (CoreRefuses(damageKind))
        return false;
    return TakeHullDamage(amount);
}

void CDiscBoss::OnKilled()
{
    MarkZoneCleared();
    ReleaseDrivePod();
}

void CDiscBoss::Die()
{
    DieClearingScreen();
}

std::unique_ptr<CGameObject> ConstructDiscBoss(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CDiscBoss());
}
