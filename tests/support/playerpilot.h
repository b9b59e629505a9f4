// A pilot for the playthrough tests: it flies the player's ship with the flight keys only, as the
// running key map binds them (the defaults, in a fresh user folder), held and let go through the
// input script into the real window. It reads where things are (the
// ship, its target) to decide the next keys, and never sets anything in the game. Each frame the
// test asks for what it wants (turn to a point, fly there, fight a target, pull with the beam),
// then Press() sends the keys whose state changed, and the frame runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "objectid.h"
#include "vector2.h"

class CCollisionCircle;
class CCollisionShape;
class CGameObject;
class CInputScript;
class CPlayerShip;

class CPlayerPilot
{
public:
    // The flight's keys, in the order of the game's actions 0 to 7 (fire 1, fire 2, beam, call
    // the station, thrust, reverse, turn left, turn right).
    static constexpr int32_t kKeys = 8;

    explicit CPlayerPilot(CInputScript& input) : m_input(input) {}

    // The ship the player flies, or null.
    static CPlayerShip* Ship();
    // Where a pulse shot flies: its speed in units a second and the range it keeps its punch.
    static constexpr float kShotSpeed = 430.0f;
    static constexpr float kShotRange = 340.0f;
    // A pulse shot's own radius, which a hit counts from.
    static constexpr float kShotRadius = 4.0f;

    // Forgets this frame's wishes: no key is wanted.
    void Clear();
    // Turns towards a point; true when the ship faces it within the tolerance (degrees).
    bool TurnToward(const CVector2& point, float tolerance = 6.0f);
    void Thrust() { Want(kThrust); }
    void Reverse() { Want(kReverse); }
    // The first weapon group, tapped (a held trigger would charge a heavy shot instead), and the
    // second with it once SetSecondGroup asked for it.
    void Fire();
    // Whether the second weapon group (missiles, mines, a drone) fires with the first. A pilot in
    // a fight to the finish spends them; one mining keeps them for the aliens.
    void SetSecondGroup(bool fire) { m_secondGroup = fire; }
    void Tractor() { Want(kTractor); }
    // A press of the call key (one frame down, then up).
    void CallStation() { Want(kCall); }
    // Flies towards a point and slows down there; true once within the radius and slow.
    bool FlyTo(const CVector2& point, float radius);
    // Faces the target with a little lead, fires when it lines up within range and keeps about
    // the distance from it (thrusting in, backing off).
    void Fight(const CGameObject& target, float distance);
    // Flies over a point with the beam on (a gem or a crewman).
    void Collect(const CVector2& point);

    // Sends the key changes of this frame's wishes into the game's window.
    void Press();
    // Lets go of every key it holds.
    void ReleaseAll();

    // Fight's way with a point of a target rather than the whole of it (a boss's plate or
    // turret, which moves with the boss at its velocity): the ship keeps within 40 units of the
    // distance, inside its shots' range, and fires while its shots would pass within the radius
    // (the part's collision circle) of the point.
    void FightAt(const CVector2& point, const CVector2& velocity, float distance, float radius);
    // A part of a big object fought as a player fights it (a boss's turret, armour plate or
    // core): from where a shot's path meets no other shape of the object before the part (a
    // shape `welcome` accepts may be hit on the way: a hit there helps too), the place of that
    // kind nearest the ship, flown to first when the ship's own line is blocked; then FightAt.
    void FightPart(CGameObject& object, const CCollisionCircle& part, float distance,
                   const std::function<bool(const CCollisionShape&)>& welcome);
    // Turns away from a danger and thrusts clear of it; true while it is still within the reach.
    bool Evade(const CVector2& danger, float reach);
    // Evades an object on its way into the ship (its path passing within the miss distance of
    // it) unless the ship faces it, where the guns take it first; true while doing so.
    bool Dodge(const CGameObject& danger, float miss);
    // The home station, or null.
    static CGameObject* Station();
    // The mouth of the station's open port nearest the ship (the point a ship flies into to
    // dock); false without a station, a ship or an open port.
    static bool FindPortEntrance(CVector2& entrance);
    // The nearest live object (not the ship) that passes the test, and its distance from the
    // ship; null for none.
    template <class Test> static CGameObject* FindNearest(Test test, float& distance);
    // Turn keys held for this frame, as a player turns by hand.
    void TurnLeft() { Want(kLeft); }
    void TurnRight() { Want(kRight); }
    // Closes on a target from afar at a speed it can stop from, then fights it at the range.
    void Attack(const CGameObject& target, float range);

private:
    enum Key : int32_t
    {
        kFire1 = 0,
        kFire2 = 1,
        kTractor = 2,
        kCall = 3,
        kThrust = 4,
        kReverse = 5,
        kLeft = 6,
        kRight = 7,
    };
    void Want(Key key) { m_wanted[static_cast<size_t>(key)] = true; }
    // Fight's steering at a point moving at the velocity: lined up within the tolerance
    // (degrees), it fires when the point is within the range and keeps the distance within the
    // band.
    void FightPoint(const CVector2& at, const CVector2& velocity, float distance, float tolerance, float band,
                    float range);
    // The ship's turn in the last frame (degrees), read from its angle.
    float TurnRate(const CPlayerShip& ship);
    // Whether a shot from a point to the part meets a shape of the object that is neither the
    // part nor welcome.
    static bool LineBlocked(CCollisionShape& shapes, const CCollisionCircle& part, const CVector2& from,
                            const std::function<bool(const CCollisionShape&)>& welcome);

    CInputScript& m_input;
    std::array<bool, kKeys> m_wanted{};
    std::array<bool, kKeys> m_held{};
    // The frames thrust has been held (a short press and a second one boost, which the pilot
    // does not want).
    int32_t m_thrustFrames = 0;
    // Fire alternates down and up.
    bool m_fireTap = false;
    bool m_secondGroup = false;
    float m_lastAngle = -1.0f;
    ObjectId m_lastShip = kNoObjectId;
};

// The smallest turn from one angle to another, in degrees (-180 to 180).
float AngleBetween(float from, float to);
// The angle (degrees, the ship's sense) of a direction.
float AngleOf(const CVector2& direction);

#include "game.h"
#include "gameobject.h"
#include "objectmanager.h"

template <class Test> CGameObject* CPlayerPilot::FindNearest(Test test, float& distance)
{
    CGame* game = GetGame();
    CGameObject* ship = game != nullptr ? FindGameObject(*game->GetPlayerShipId()) : nullptr;
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (ship == nullptr || objects == nullptr)
        return nullptr;
    CGameObject* best = nullptr;
    bool wrapped = false;
    for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects->GetNextObject(wrapped))
    {
        if (object == ship || !object->GetHeader().m_active || !test(*object))
            continue;
        const float d = (object->GetBody().m_position - ship->GetBody().m_position).Length();
        if (best == nullptr || d < distance)
        {
            best = object;
            distance = d;
        }
    }
    return best;
}
