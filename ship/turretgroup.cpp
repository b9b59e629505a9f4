/*
 * Runs the turrets of one owner object: it loads them once, then on each selection pass takes a
 * list of candidate object ids and fixes one target per turret. Each frame it aims and fires at
 * live targets, moves the turrets' effects and collision shapes, and takes hits that arrive
 * through the owner's collision shapes. A target is an object id, with 0 for none; Drop clears it
 * and rests the weapon. Targeting rules depend on whether a turret is a gem vacuum, a mining
 * turret or a plain one, and the group and turret disabled flags gate both selection and updating.
 * PlaceTurrets should run after the owner moves, so that GetSpritePosition, used for range, aim
 * and effects, is current.
 */
#include "turretgroup.h"

#include <algorithm>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "datablocks.h"
#include "dockingport.h"
#include "fittingdata.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "rendersprite.h"
#include "shipemitters.h"
#include "componentlibrary.h"
#include "worldinterface.h"

namespace
{
// The asteroid kind of an asteroid, -1 for any other object.
int32_t AsteroidKindOf(const CGameObject& object)
{
    // The configuration value of an asteroid is taken as its kind; callers treat any negative kind
    // as meaning the object is not an asteroid.
    return object.GetKind() == OBJECT_KIND_ASTEROID ? object.GetConfiguration() : -1;
}

// Explosive asteroids count along with the rock kinds, so mining turrets take them too.
bool IsRockOrExplosive(int32_t kind)
{
    return IsRockKind(kind) || kind == ASTEROID_EXPLOSIVE;
}

// Whether a rock comes nearer the turret: both moved on by their velocity for one frame, the gap
// must shrink by more than a unit.
bool IsClosingIn(const CTurret& turret, const CGameObject& owner, const CGameObject& rock)
{
    const CVector2 turretPlace = turret.GetSpritePosition();
    const float now = (rock.GetBody().m_position - turretPlace).Length();
    const float next =
        (rock.GetBody().m_position + rock.GetBody().m_velocity - (turretPlace + owner.GetBody().m_velocity)).Length();
    // Example: a rock 100 away whose next-frame gap, with the turret carried along by the owner's
    // velocity, is 98.5 closes by 1.5 and passes; a next gap of 99.5 does not.
    return now - next > 1.0f;
}

bool BothOnScreen(const CTurret& turret, const CGameObject& candidate)
{
    CGameContext& game = GetGameContext();
    // Both the candidate's position and the turret's sprite position must pass the screen test.
    return game.IsOnScreen(candidate.GetBody().m_position, 1.0f) && game.IsOnScreen(turret.GetSpritePosition(), 1.0f);
}

} // namespace

void CTurretGroup::Load(const CBlock& block, CGameObject& owner, const CComponentLibrary* parts)
{
    // Clearing first lets Load run again on the same group; the old turrets and sprite definitions
    // are freed here.
    m_turrets.reset();
    m_turretCount = 0;
    m_spriteDefs.reset();
    m_spriteDefCount = 0;

    // Every turret needs a block of its own.
    int32_t count = ReadCount(block, "numTurrets", block.GetNumChildren());
    if (owner.GetKind() == OBJECT_KIND_STATION)
    {
        // Turrets beyond the station's slot count are reported on the console, when there is one,
        // and are cut off rather than loaded.
        if (count > kStationTurretSlotCount)
        {
            if (g_pConsole != nullptr)
                g_pConsole->Print("%s: the station has %d turret slots; %d turrets asked for", GetCurrentDataFile(),
                                  static_cast<int>(kStationTurretSlotCount), static_cast<int>(count));
            count = kStationTurretSlotCount;
        }
        // Only the station path needs turret parts, so the level library is fetched here when the
        // caller gave none.
        if (parts == nullptr)
            parts = GetLevelComponentLibrary();
        // With a count of 0 or less no array is made, and every loop over m_turretCount runs zero
        // times.
        if (count > 0)
            m_turrets = std::make_unique<CTurret[]>(static_cast<size_t>(count));
        m_turretCount = count;
        for (int32_t i = 0; i < count; ++i)
        {
            CVector2 position;
            RequireNumberedBlock(block, "turret", i).GetVector2("turretPos", position);
            // Slot i of the economy supplies turret i; only the position comes from the data
            // block.
            m_turrets[i].InitFromStationSlot(owner, i, position, parts);
        }
        return;
    }

    // The sprite definitions are loaded before the turrets because each turret's Load receives a
    // pointer into this array along with its count.
    const int32_t defCount = ReadCount(block, "numSpriteDefs", block.GetNumChildren());
    if (defCount > 0)
    {
        m_spriteDefs = std::make_unique<CSpriteDef[]>(static_cast<size_t>(defCount));
        m_spriteDefCount = defCount;
        for (int32_t i = 0; i < defCount; ++i)
            m_spriteDefs[i].Load(RequireNumberedBlock(block, "def", i), true);
    }
    if (count > 0)
        m_turrets = std::make_unique<CTurret[]>(static_cast<size_t>(count));
    m_turretCount = count;
    for (int32_t i = 0; i < count; ++i)
        m_turrets[i].Load(RequireNumberedBlock(block, "turret", i), m_spriteDefs.get(), m_spriteDefCount, owner);
}

CTurret* CTurretGroup::GetTurret(int32_t index)
{
    // Indexes out of range, negative ones included, give null rather than a turret.
    return index >= 0 && index < m_turretCount ? &m_turrets[index] : nullptr;
}

void CTurretGroup::SetVisible(bool visible)
{
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        // Disabled turrets keep whatever visibility they already had.
        if (turret.m_disabled)
            continue;
        // A destroyed turret stays out of sight.
        if (visible && turret.IsAlive())
            turret.m_sprite.Show();
        else
            turret.m_sprite.Hide();
    }
}

void CTurretGroup::PlaceTurrets(CGameObject& owner, CDockingPort* ports, int32_t portCount)
{
    // Every turret takes the owner's scale, applied both through SetPosition and directly on the
    // render sprite.
    const CVector2& scale = owner.GetBody().m_scale;
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        if (!turret.IsAlive())
        {
            turret.m_sprite.Hide();
            continue;
        }
        // The default place is the owner's position; a docking port's track moves it to the first
        // sprite of the turret's mount animation, and each index is checked against its array
        // first.
        CVector2 base = owner.GetPosition();
        // A mount the owner cannot offer leaves the turret on the owner itself.
        if (turret.m_mountPort >= 0 && ports != nullptr && turret.m_mountPort < portCount)
        {
            CAnimSet& set = ports[turret.m_mountPort].GetAnimSet();
            if (turret.m_mountAnimation >= 0 && turret.m_mountAnimation < set.GetTrackCount())
            {
                const int32_t sprite = set.GetTracks()[turret.m_mountAnimation].m_firstSprite;
                if (sprite >= 0 && sprite < set.GetSpriteCount())
                    set.GetSprites()[sprite].GetPosition(base);
            }
        }
        turret.m_sprite.SetPosition(base, scale.x, scale.y);
        turret.m_sprite.Show();
        if (CRenderSprite* render = turret.m_sprite.GetRenderSprite())
        {
            render->m_scaleX = scale.x;
            render->m_scaleY = scale.y;
        }
        // The weapon effect's emitter moves with the turret, so shots leave from the new place.
        if (CGameEffects* effects = GetFittingEffects(); effects != nullptr && turret.m_weaponEffect != kNoEmitter)
            effects->SetEmitterPosition(turret.m_weaponEffect, turret.GetSpritePosition());
    }
}

void CTurretGroup::Drop(CTurret& turret)
{
    // Clearing the target alone is not enough, because PauseWeapon also stops a weapon that is
    // already running.
    turret.m_target = 0;
    turret.PauseWeapon();
}

bool CTurretGroup::IsTaken(const CTurret& turret, ObjectId candidate) const
{
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        const CTurret& other = m_turrets[i];
        // This compares against each other turret's current m_target. During SelectTargets,
        // turrets not yet reached still hold last pass's choice.
        if (&other != &turret && !other.m_disabled && other.m_target == candidate)
            return true;
    }
    return false;
}

void CTurretGroup::SelectTargets(CGameObject& owner, const CPtrList& candidates, bool holdFire)
{
    // A disabled group keeps its turrets' previous targets, and Update does nothing for it either.
    if (m_disabled)
        return;
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        if (!turret.IsAlive() || turret.m_disabled)
            continue;
        // Every target is cleared first, so with hold fire the turret is left with no target, and
        // its weapon is not paused here.
        turret.m_target = 0;
        if (holdFire)
            continue;
        // Zero, one and several candidates take three paths. The one-candidate path uses
        // SelectOnlyTarget, whose rules differ from Suits in places.
        if (candidates.GetCount() == 0)
        {
            Drop(turret);
        }
        else if (candidates.GetCount() == 1)
        {
            CPtrListIterator walk;
            walk.Attach(candidates);
            walk.First();
            SelectOnlyTarget(turret, owner, ItemToObjectId(walk.GetCurrent()));
        }
        else
        {
            SelectBestTarget(turret, owner, candidates);
        }
    }
}

void CTurretGroup::SelectOnlyTarget(CTurret& turret, CGameObject& owner, ObjectId candidate)
{
    // A candidate that no longer exists leaves the target at 0, already cleared by SelectTargets,
    // without pausing the weapon.
    CGameObject* object = FindGameObject(candidate);
    if (object == nullptr)
        return;
    // Range is measured from the turret's sprite to the object's position; a candidate out of
    // range makes the turret drop.
    if ((object->GetPosition() - turret.GetSpritePosition()).Length() > turret.m_range)
    {
        Drop(turret);
        return;
    }
    const int32_t kind = AsteroidKindOf(*object);
    // A gem vacuum takes only gems that no other enabled turret of the group is after.
    if (turret.m_gemSuck)
    {
        if (IsGemKind(kind) && !IsTaken(turret, candidate))
            turret.m_target = candidate;
        else
            Drop(turret);
        return;
    }
    if (turret.m_mining)
    {
        // An asteroid that is neither rock nor explosive, such as a gem, makes a mining turret
        // drop.
        if (kind >= 0 && !IsRockOrExplosive(kind))
        {
            Drop(turret);
            return;
        }
        // Refused without resting the shot: the station mines rocks only, and nobody shoots at
        // the player's side out of sight.
        if (kind < 0)
        {
            if (owner.GetKind() == OBJECT_KIND_STATION)
                return;
            if (object->GetHeader().m_team == 0 && !BothOnScreen(turret, *object))
                return;
        }
        // Unlike Suits, the single-candidate path also applies IsTaken to targets that are not
        // asteroids.
        if (IsTaken(turret, candidate))
            Drop(turret);
        else
            turret.m_target = candidate;
        return;
    }
    // A plain turret takes any object that is not an asteroid, and of asteroids only rocks that
    // are closing in. IsTaken is not checked, so several plain turrets may share one target.
    if (kind >= 0 && !(IsRockKind(kind) && IsClosingIn(turret, owner, *object)))
    {
        Drop(turret);
        return;
    }
    turret.m_target = candidate;
}

bool CTurretGroup::Suits(const CTurret& turret, CGameObject& owner, CGameObject& candidate) const
{
    const int32_t kind = AsteroidKindOf(candidate);
    // These are the same sort rules as SelectOnlyTarget, given as a yes-or-no test; the range
    // check is made by the caller.
    if (turret.m_gemSuck)
        return IsGemKind(kind) && !IsTaken(turret, candidate.GetId());
    if (turret.m_mining)
    {
        if (kind >= 0)
            return IsRockOrExplosive(kind) && !IsTaken(turret, candidate.GetId());
        // For a mining turret, an object that is neither an asteroid nor a station passes if its
        // team is not 0, or if it and the turret are both on screen; IsTaken is not applied here.
        if (candidate.GetKind() == OBJECT_KIND_STATION)
            return false;
        return candidate.GetHeader().m_team != 0 || BothOnScreen(turret, candidate);
    }
    return kind < 0 || (IsRockKind(kind) && IsClosingIn(turret, owner, candidate));
}

void CTurretGroup::SelectBestTarget(CTurret& turret, CGameObject& owner, const CPtrList& candidates)
{
    const CVector2 place = turret.GetSpritePosition();
    // Id 0 stands for "no pick yet", matching the group's use of 0 for no target.
    ObjectId best = 0;
    float bestDistance = 0.0f;
    CPtrListIterator walk;
    walk.Attach(candidates);
    walk.First();
    // The iterator is stepped exactly GetCount times. Ids whose object has vanished, objects out
    // of range and objects failing Suits are passed over.
    for (int32_t n = 0; n < walk.GetCount(); ++n, walk.Next())
    {
        const ObjectId id = ItemToObjectId(walk.GetCurrent());
        CGameObject* object = FindGameObject(id);
        if (object == nullptr)
            continue;
        const float distance = (object->GetPosition() - place).Length();
        if (distance > turret.m_range || !Suits(turret, owner, *object))
            continue;
        // The strict comparison keeps the earlier of two equally near candidates.
        if (best == 0 || distance < bestDistance)
        {
            best = id;
            bestDistance = distance;
        }
    }
    if (best == 0)
        Drop(turret);
    else
        turret.m_target = best;
}

bool CTurretGroup::Update(CGameObject& owner)
{
    if (m_disabled)
        return false;
    // Effects may be absent; then the charge effect is left alone, but aiming, firing and shape
    // moves still happen.
    CGameEffects* effects = GetFittingEffects();
    const uint32_t now = GameTimeNow();
    bool fired = false;
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        if (turret.m_disabled)
            continue;

        // A hit flash ends once game time has passed m_flashEnd, where 0 means no flash is
        // running.
        if (turret.m_flashEnd != 0 && now > turret.m_flashEnd)
        {
            if (CRenderSprite* render = turret.m_sprite.GetRenderSprite())
                render->ClearFlash();
            turret.m_flashEnd = 0;
        }

        if (turret.IsAlive() && effects != nullptr && turret.m_notFiringEffect != kNoEmitter)
        {
            // The charge shows between shots, or with a charge time only in its last moments
            // before the next one; a shot still in flight ends it.
            const bool charging =
                turret.m_chargeTime == 0.0f ||
                static_cast<float>(now - turret.m_lastShotTime) > turret.m_fireInterval - turret.m_chargeTime;
            // Example: with a fire interval of 1000 and a charge time of 200, the charge shows
            // once more than 800 has passed since the last shot. With a charge time of 0 it shows
            // whenever the turret has a target and no shot is in flight.
            if (HasLiveParticles(turret.m_weaponEffect) || turret.m_target == 0 || !charging)
            {
                effects->ResetEmitter(turret.m_notFiringEffect);
            }
            else
            {
                // The charge effect is placed at the muzzle and turned to the turret's angle every
                // frame, and is started only if it is not already running.
                PlaceFittingEffect(turret.m_notFiringEffect, owner, turret.GetMuzzle());
                effects->SetEmitterAngle(turret.m_notFiringEffect, turret.GetTurretAngle());
                if (!effects->IsEmitterRunning(turret.m_notFiringEffect))
                    effects->StartEmitter(turret.m_notFiringEffect);
            }
        }

        // Dead turrets get no target lookup, so their weapons are paused on every frame.
        CGameObject* target = turret.IsAlive() ? FindGameObject(turret.m_target) : nullptr;
        // A constant-sweep turret sweeps through UpdateSweep; every other turret aims and fires
        // through AimAndFire.
        if (target != nullptr)
            fired = turret.m_constantSweep ? turret.UpdateSweep(owner, *target) : turret.AimAndFire(owner, *target);
        else
            turret.PauseWeapon();

        // Only a turret with a collision tag and a sprite definition, and not marked damage-only,
        // moves its shape; the offset is the turret's place relative to the owner.
        if (turret.m_collisionTag != 0 && !turret.m_damageOnly && turret.m_sprite.GetDef() != nullptr)
            if (CCollisionShape* shape = FindOwnerShape(owner, turret.m_collisionTag))
                shape->SetOffset(turret.GetSpritePosition() - owner.GetPosition());
    }
    return fired;
}

void CTurretGroup::DestroyTurret(CTurret& turret, CGameObject& owner, bool hitThroughTag)
{
    turret.m_health = 0;
    turret.m_sprite.Hide();
    CGameEffects* effects = GetFittingEffects();
    if (effects != nullptr)
    {
        if (turret.m_notFiringEffect != kNoEmitter)
            effects->PauseEmitter(turret.m_notFiringEffect);
        turret.PauseWeapon();
        // The death effect is spawned for the owner, placed at the turret's sprite and started.
        // With no effects system, neither this nor the weapon pause happens.
        const EmitterId death = SpawnFittingEffect(turret.m_deathEffect, &owner, true);
        if (death != kNoEmitter)
        {
            PlaceFittingEffect(death, owner, turret.GetSpritePosition());
            effects->StartEmitter(death);
        }
    }
    // The owner's shapes with this turret's tag are switched off only when the hit came through a
    // tag rather than by index, and never for damage-only turrets.
    if (!turret.m_damageOnly && hitThroughTag)
        SwitchOffOwnerShapes(owner, turret.m_collisionTag);
}

bool CTurretGroup::Damage(CGameObject& owner, int32_t amount, bool useOwningTag, int32_t index)
{
    CollisionTag tag = 0;
    // With index -1, the owner's last contact shape picks the turrets; no contact, or a contact
    // with tag 0, means no turret was hit.
    if (index == -1)
    {
        const CCollisionShape* shapes = GetObjectShapes(owner);
        const CCollisionShape* hit = shapes != nullptr ? shapes->GetContact() : nullptr;
        if (hit == nullptr || hit->GetTag() == 0)
            return false;
        tag = hit->GetTag();
    }
    const uint32_t now = GameTimeNow();
    bool taken = false;
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        if (!turret.IsAlive())
            continue;
        // Several turrets can share a tag, and each takes the full amount; useOwningTag also lets
        // the turret's owning tag match.
        const bool chosen = index == -1 ? turret.m_collisionTag == tag || (useOwningTag && turret.m_owningCollisionTag == tag)
                                        : index == i;
        if (!chosen)
            continue;
        taken = true;
        // Health never goes below 0: with health 5, an amount of 7 gives 0 and an amount of 3
        // gives 2.
        turret.m_health = amount >= turret.m_health ? 0 : turret.m_health - amount;
        // A new flash starts only when none is running, so repeated hits do not extend it; without
        // a render sprite, no flash end is set.
        if (turret.m_flashEnd == 0)
            if (CRenderSprite* render = turret.m_sprite.GetRenderSprite())
            {
                render->SetFlash();
                turret.m_flashEnd = now + CTurret::kFlashMs;
            }
        // DestroyTurret is told whether the hit came by tag, which is the case exactly when index
        // is -1.
        if (turret.m_health < 1)
            DestroyTurret(turret, owner, index == -1);
    }
    return taken;
}

void CTurretGroup::Disable(bool on, int32_t index)
{
    // An index outside the group returns without any change.
    if (index == -1)
        m_disabled = on;
    else if (CTurret* turret = GetTurret(index))
        turret->m_disabled = on;
    else
        return;
    // Enabling only clears the flag; the turret's flash and effects are left as they are.
    if (!on)
        return;
    CGameEffects* effects = GetFittingEffects();
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        // With index -1 every turret of the group is reset; otherwise only the named one.
        if (index != -1 && index != i)
            continue;
        CTurret& turret = m_turrets[i];
        if (CRenderSprite* render = turret.m_sprite.GetRenderSprite())
            render->ClearFlash();
        turret.m_flashEnd = 0;
        if (effects == nullptr)
            continue;
        if (turret.m_weaponEffect != kNoEmitter)
            effects->ResetEmitter(turret.m_weaponEffect);
        if (turret.m_notFiringEffect != kNoEmitter)
            effects->ResetEmitter(turret.m_notFiringEffect);
    }
}

void CTurretGroup::EjectGems(const CVector2& position)
{
    for (int32_t i = 0; i < m_turretCount; ++i)
    {
        CTurret& turret = m_turrets[i];
        if (!turret.m_gemSuck)
            continue;
        int32_t held = 0;
        // held is the sum over all gem kinds this vacuum carries.
        for (const int32_t count : turret.m_gemsHeld)
            held += count;
        // At least three, and a tenth of what it holds when that is more.
        const int32_t release = std::max(3, held / 10);
        int32_t out = 0;
        // The loop takes one gem of each kind in turn, skipping empty kinds. With three kinds
        // holding 5, 0 and 2, the release is 3, taken as kinds 0, 2, 0, which leaves 3, 0 and 1. A
        // failed CreateAsteroid stops this turret's ejection with its counts kept.
        for (int32_t kind = 0; out < release && held > 0; kind = (kind + 1) % CTurret::kNumGemKinds)
        {
            int32_t& count = turret.m_gemsHeld[static_cast<size_t>(kind)];
            if (count == 0)
                continue;
            // ASTEROID_NORMAL_GEM plus the index gives each gem kind's asteroid kind, so the code
            // relies on the gem kinds following it in order.
            if (CreateAsteroid(false, ASTEROID_NORMAL_GEM + kind, nullptr, &position) == nullptr)
                break;
            --count;
            --held;
            ++out;
        }
    }
}

int32_t CTurretGroup::CountLiveTurrets() const
{
    // Turrets are counted as long as they are alive, whatever their disabled flag.
    int32_t live = 0;
    for (int32_t i = 0; i < m_turretCount; ++i)
        live += m_turrets[i].IsAlive() ? 1 : 0;
    return live;
}
