#pragma once
// One gun turret of a big object: a sprite on the owner with a weapon effect, an arc it may aim
// through, a range, a turn rate and a fire rate. Some turrets mine asteroids, some suck gems in,
// some sweep back and forth and fire without pause. Its turret group (turretgroup.h) chooses its
// targets and drives it; the bosses also reach into their turrets' members directly.
#include <array>
#include <cstdint>
#include <string>

#include "collisionshape.h"
#include "effectsinterface.h"
#include "objectid.h"
#include "spriteinstance.h"
#include "vector2.h"

class CBlock;
class CComponentLibrary;
class CGameObject;
class CSpriteDef;

// Brings an angle into 0 to 360 degrees (360 itself stays); an angle that is no number gives 0.
float WrapAngle(float degrees);
// Turns the current angle by at most the step towards the wanted one, the shorter way (a half
// turn goes downwards); on arriving the result is the wanted angle and reached is set. The result
// is not wrapped again, so it may lie a step beyond 360.
float TurnTowards(float current, float wanted, float step, bool& reached);
// Whether the direction lies in the arc from the start direction round to the end direction (all
// unit vectors). The test is only right for arcs of less than 180 degrees, which is why turret
// data must keep their aiming arcs narrower than that (CheckFireArc).
bool IsDirectionBetween(const CVector2& arcStart, const CVector2& arcEnd, const CVector2& direction);
// The data rule of aiming arcs: either limit -1 (no limit), or the arc from the minimum round to
// the maximum spans more than 0 and less than 180 degrees. False for any other arc.
bool IsUsableFireArc(const CVector2& minMax);

class CTurret
{
public:
    static constexpr int32_t kNumGemKinds = 6; // gem asteroid kinds 3 to 8
    static constexpr int32_t kMaxGemsHeld = 200;
    static constexpr uint32_t kFlashMs = 50;
    // Every station turret's death effect.
    static constexpr const char* kStationDeathEffect = "smallExplosion";

    CTurret() = default;
    // Stops and lets go of both effects; the sprite goes with the instance.
    ~CTurret();
    CTurret(const CTurret&) = delete;
    CTurret& operator=(const CTurret&) = delete;

    // Reads a "turret%i" block of a mothership's or boss's group; every key is optional. The
    // sprite is made from the group's definition "bodySpriteIdx" (-1 for none) on the owner's
    // draw plane plus "drawPlane". An index naming no definition, or an aiming arc the arc test
    // cannot handle, is a fatal data error.
    void Load(const CBlock& block, const CSpriteDef* defs, int32_t defCount, CGameObject& owner);
    // Builds the station turret of that slot index at the position (from the owner): the
    // definition of the level's parts that the economy's slot names gives the sprite, health,
    // weapon and aim; a slot not built gives a turret destroyed from the start. A definition index
    // the parts do not hold (a saved game may name any) gives a destroyed turret and a console
    // line, as does a level without parts.
    void InitFromStationSlot(CGameObject& owner, int32_t index, const CVector2& position,
                             const CComponentLibrary* parts);

    // Turns towards the target and fires when it faces it within its arc, its shot is due and
    // the owner's rules allow it; a gem vacuum takes in or pulls its gem. True when a shot was due.
    bool AimAndFire(CGameObject& owner, CGameObject& target);
    // A constant-sweep turret swings to and fro through its arc and fires all the time (true).
    bool UpdateSweep(CGameObject& owner, CGameObject& target);

    // The way the turret points: the sprite's angle, or the fixed orientation of a one-frame
    // turret.
    float GetTurretAngle() const;
    CVector2 GetSpritePosition() const;
    // Where its shots leave: the launch offset turned with the turret, from the sprite.
    CVector2 GetMuzzle() const;
    bool IsAlive() const { return m_health > 0; }
    // Lets the shot rest: no new particles until the next start.
    void PauseWeapon();

    CSpriteInstance m_sprite; // at the turret's place on the owner (its offset, relative)
    EmitterId m_weaponEffect = kNoEmitter;
    CVector2 m_launchOffset;
    float m_range = 0.0f;
    CVector2 m_fireArc;       // minimum and maximum angle; -1 in either: no limit
    std::string m_deathEffect; // empty for none
    EmitterId m_notFiringEffect = kNoEmitter; // shown between shots
    int32_t m_health = 0;
    int32_t m_mountPort = -1;     // the owner's docking port carrying the turret; -1 none
    int32_t m_mountAnimation = 0; // the track of that port whose first sprite carries it
    float m_turnRate = 0.0f;      // degrees per second
    float m_fireInterval = 0.0f;  // ms between shots; a sweeping turret's present sweep offset
    uint32_t m_lastShotTime = 0;
    ObjectId m_target = 0;        // 0 none
    CollisionTag m_collisionTag = 0;       // the owner's shape that moves with it and takes its hits
    CollisionTag m_owningCollisionTag = 0; // an owner part whose hits count for it too
    uint32_t m_flashEnd = 0;      // 0 none
    float m_chargeTime = 0.0f;    // ms before a shot during which the not-firing effect shows
    std::array<int32_t, kNumGemKinds> m_gemsHeld{}; // what a gem vacuum of an enemy took in
    float m_defaultOrientation = 0.0f;
    float m_accuracy = 5.0f;      // a sweeping turret's sweep direction (+1 or -1)
    int32_t m_oneFrame = -1;      // -1: the sprite turns; else the fixed frame of a turret that never does
    bool m_damageOnly = false;    // destroyed, it keeps its collision shape
    bool m_gemSuck = false;
    bool m_mining = false;
    bool m_stopToFire = false;    // holds its aim while its last shot is still in flight
    bool m_constantSweep = false;
    bool m_disabled = false;

private:
    // Starts the shot, and notes that it emits again.
    void StartWeapon();

    // Sets the shot's fields that both firing paths give it: muzzle offset, place, angle and
    // the owner's velocity.
    void PlaceWeaponEffect(CGameObject& owner, float angle);
    // A gem vacuum's work on a live asteroid: taken in when close, pulled in otherwise.
    void SuckGem(CGameObject& gem, bool stationOwner);

    // The shot was paused since its last start: a sweep starts it again.
    bool m_weaponPaused = false;
};
