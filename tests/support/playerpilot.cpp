#include "playerpilot.h"


#include <cmath>

#include "collisionshape.h"
#include "game.h"
#include "gamecontrols.h"
#include "inputscript.h"
#include "objectmanager.h"
#include "playership.h"
#include "dockingport.h"
#include "station.h"

namespace
{
// A frame of play lasts this long; velocities are per frame.
constexpr float kFrameSeconds = 0.04f;
// The ship's turn slows by this share each frame it is let go, in whole degrees.
constexpr float kTurnDecay = 0.6f;
// Thrust is held at least this many frames, so that the next press never counts as a boost.
constexpr int32_t kThrustHoldFrames = 8;
constexpr float kDegrees = 180.0f / 3.14159265f;
// The room a ship wants between itself and a shape it fights beside.
constexpr float kShipRoom = 40.0f;
// An object within this angle of the ship's heading is in its guns' way.
constexpr float kAheadAngle = 25.0f;

// The turn still to come from a rate once the key is let go, as the ship slows it.
float Coast(float rate)
{
    auto r = static_cast<int32_t>(rate);
    float total = 0.0f;
    while (r != 0)
    {
        r = static_cast<int32_t>(static_cast<float>(r) * kTurnDecay);
        total += static_cast<float>(r);
    }
    return total;
}
} // namespace

float AngleBetween(float from, float to)
{
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

float AngleOf(const CVector2& direction)
{
    float a = std::atan2(direction.y, direction.x) * kDegrees;
    if (a < 0.0f)
        a += 360.0f;
    return a;
}

CPlayerShip* CPlayerPilot::Ship()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CPlayerShip*>(FindGameObject(*game->GetPlayerShipId())) : nullptr;
}

void CPlayerPilot::Clear()
{
    m_wanted.fill(false);
}

float CPlayerPilot::TurnRate(const CPlayerShip& ship)
{
    const float angle = ship.GetBody().m_angle;
    float rate = 0.0f;
    if (m_lastShip == ship.GetId() && m_lastAngle >= 0.0f)
        rate = AngleBetween(m_lastAngle, angle);
    return rate;
}

bool CPlayerPilot::TurnToward(const CVector2& point, float tolerance)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return false;
    const CVector2 to = point - ship->GetBody().m_position;
    if (to.LengthSquared() < 1.0f)
        return true;
    const float delta = AngleBetween(ship->GetBody().m_angle, AngleOf(to));
    const float rate = TurnRate(*ship);
    const float coast = Coast(rate);
    // Let go when the turn under way carries the ship there by itself.
    const bool carried = (delta > 0.0f && rate > 0.0f && delta <= coast + 1.5f) ||
                         (delta < 0.0f && rate < 0.0f && delta >= coast - 1.5f);
    if (!carried && std::fabs(delta) > 2.0f)
        Want(delta > 0.0f ? kRight : kLeft);
    return std::fabs(delta) <= tolerance;
}

void CPlayerPilot::Fire()
{
    // Down one frame, up the next: each press is a tap.
    m_fireTap = !m_fireTap;
    if (m_fireTap)
    {
        Want(kFire1);
        if (m_secondGroup)
            Want(kFire2);
    }
}

bool CPlayerPilot::FlyTo(const CVector2& point, float radius)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return false;
    const CVector2 position = ship->GetBody().m_position;
    const CVector2 velocity = ship->GetBody().m_velocity;
    const CVector2 to = point - position;
    const float distance = to.Length();
    const float speed = velocity.Length();
    if (distance <= radius && speed < 3.0f)
        return true;
    // The speed wanted: slower the nearer, so that the ship stops there.
    const float wantedSpeed = std::fmin(12.0f, 0.05f * distance);
    const CVector2 wanted = distance > 0.0f ? to * (wantedSpeed / distance) : CVector2(0.0f, 0.0f);
    const CVector2 error = wanted - velocity;
    if (error.Length() < 1.0f)
        return distance <= radius;
    const float errorAngle = AngleOf(error);
    const float facing = AngleBetween(ship->GetBody().m_angle, errorAngle);
    if (std::fabs(facing) > 120.0f)
    {
        // The change wanted lies behind: reverse thrust while the nose stays where it is.
        Want(kReverse);
        return false;
    }
    TurnToward(position + error, 8.0f);
    if (std::fabs(facing) < 35.0f)
        Thrust();
    return false;
}

void CPlayerPilot::Fight(const CGameObject& target, float distance)
{
    FightPoint(target.GetBody().m_position, target.GetBody().m_velocity, distance, 10.0f, 60.0f, kShotRange);
}

void CPlayerPilot::FightPoint(const CVector2& at, const CVector2& velocity, float distance, float tolerance,
                              float band, float range)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return;
    const CVector2 position = ship->GetBody().m_position;
    const float distanceNow = (at - position).Length();
    // A little lead: where the target will be when a shot gets there.
    const float flight = distanceNow / kShotSpeed / kFrameSeconds;
    const CVector2 aim = at + (velocity - ship->GetBody().m_velocity) * flight;
    const bool lined = TurnToward(aim, tolerance);
    if (lined && distanceNow < range)
        Fire();
    // Keep the distance along the line to the target: in when far, back off when near.
    if (lined && distanceNow > distance + band)
        Thrust();
    else if (distanceNow < distance - band)
        Reverse();
    else if (ship->GetBody().m_velocity.Length() > 4.0f)
        Reverse();
}

void CPlayerPilot::Collect(const CVector2& point)
{
    Tractor();
    FlyTo(point, 20.0f);
}

void CPlayerPilot::Press()
{
    // Thrust, once pressed, stays down long enough not to be read as a short press.
    if (m_held[kThrust] && !m_wanted[kThrust] && m_thrustFrames < kThrustHoldFrames)
        m_wanted[kThrust] = true;
    m_thrustFrames = m_wanted[kThrust] ? m_thrustFrames + 1 : 0;
    // The call key is a press: down one frame, then up.
    if (m_held[kCall])
        m_wanted[kCall] = false;
    for (int32_t key = 0; key < kKeys; ++key)
    {
        const auto k = static_cast<size_t>(key);
        if (m_wanted[k] != m_held[k])
        {
            m_input.HoldAction(key, m_wanted[k]);
            m_held[k] = m_wanted[k];
        }
    }
    if (CPlayerShip* ship = Ship())
    {
        m_lastAngle = ship->GetBody().m_angle;
        m_lastShip = ship->GetId();
    }
    else
    {
        m_lastShip = kNoObjectId;
    }
    Clear();
}

void CPlayerPilot::ReleaseAll()
{
    Clear();
    for (int32_t key = 0; key < kKeys; ++key)
        if (m_held[static_cast<size_t>(key)])
        {
            m_input.HoldAction(key, false);
            m_held[static_cast<size_t>(key)] = false;
        }
    m_thrustFrames = 0;
}

CGameObject* CPlayerPilot::Station()
{
    CGame* game = GetGame();
    return game != nullptr ? FindGameObject(*game->GetStationId()) : nullptr;
}

bool CPlayerPilot::FindPortEntrance(CVector2& entrance)
{
    auto* station = dynamic_cast<CStation*>(Station());
    CPlayerShip* ship = Ship();
    if (station == nullptr || ship == nullptr)
        return false;
    float best = -1.0f;
    for (int32_t i = 0; i < station->GetPortCount(); ++i)
        if (const CDockingPort* port = station->GetPort(i); port != nullptr && port->GetState() == PORT_OPEN)
        {
            const CVector2 mouth = station->GetPosition() + port->GetCatchment();
            const float d = (mouth - ship->GetBody().m_position).Length();
            if (best < 0.0f || d < best)
            {
                best = d;
                entrance = mouth;
            }
        }
    return best >= 0.0f;
}

void CPlayerPilot::Attack(const CGameObject& target, float range)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return;
    const float distance = (target.GetBody().m_position - ship->GetBody().m_position).Length();
    // Far off, Fight would thrust on without a limit and overshoot; FlyTo keeps a speed it can
    // stop from.
    if (distance > range + 150.0f)
        FlyTo(target.GetBody().m_position, range);
    else
        Fight(target, range);
}

void CPlayerPilot::FightAt(const CVector2& point, const CVector2& velocity, float distance, float radius)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return;
    // A part is small: the ship lines up as closely as the part shows from where it is, though
    // never finer than half the turn of a tap of a turn key (4 degrees). A shot lives 0.9 s or
    // more at 420 units a second: it still gets there from a little beyond kShotRange.
    const float reach = std::fmax(1.0f, (point - ship->GetBody().m_position).Length());
    const float tolerance = std::fmax(2.0f, std::atan((radius + kShotRadius) / reach) * kDegrees);
    FightPoint(point, velocity, distance, tolerance, 40.0f, kShotRange + 30.0f);
}

bool CPlayerPilot::LineBlocked(CCollisionShape& shapes, const CCollisionCircle& part, const CVector2& from,
                               const std::function<bool(const CCollisionShape&)>& welcome)
{
    const CVector2 to = part.GetWorldPosition();
    const CVector2 path = to - from;
    const float length = path.Length();
    if (length <= part.GetRadius())
        return false;
    // The shot's path ends where it meets the part's edge.
    const CVector2 along = path * (1.0f / length);
    const float reach = length - part.GetRadius();
    for (CCollisionShape* shape = shapes.GetNext(); shape != nullptr; shape = shape->GetNext())
    {
        const auto* circle = dynamic_cast<const CCollisionCircle*>(shape);
        if (circle == nullptr || circle == &part || shape->IsDisabled() || welcome(*shape))
            continue;
        const CVector2 centre = circle->GetWorldPosition() - from;
        const float t = std::fmin(reach, std::fmax(0.0f, centre.Dot(along)));
        if ((centre - along * t).Length() < circle->GetRadius() + kShotRadius)
            return true;
    }
    return false;
}

void CPlayerPilot::FightPart(CGameObject& object, const CCollisionCircle& part, float distance,
                             const std::function<bool(const CCollisionShape&)>& welcome)
{
    CPlayerShip* ship = Ship();
    CCollisionShape* shapes = GetObjectShapes(object);
    if (ship == nullptr || shapes == nullptr)
        return;
    const CVector2 point = part.GetWorldPosition();
    const CVector2 position = ship->GetBody().m_position;
    const CVector2 velocity = object.GetBody().m_velocity;
    if (!LineBlocked(*shapes, part, position, welcome))
    {
        FightAt(point, velocity, distance, part.GetRadius());
        return;
    }
    // Blocked: round the part, every ten degrees, the nearest way to the ship's own bearing whose
    // line is clear and whose neighbours' are too (so the ship arrives well inside it), with room
    // for the ship clear of every shape.
    const float own = AngleOf(position - point);
    const auto place = [&](float angle) {
        const float radians = angle / kDegrees;
        return point + CVector2(std::cos(radians), std::sin(radians)) * distance;
    };
    const auto roomy = [shapes](const CVector2& at) {
        for (const CCollisionShape* shape = shapes->GetNext(); shape != nullptr; shape = shape->GetNext())
            if (const auto* circle = dynamic_cast<const CCollisionCircle*>(shape);
                circle != nullptr &&
                (circle->GetWorldPosition() - at).Length() < circle->GetRadius() + kShipRoom)
                return false;
        return true;
    };
    const auto clear = [&](float angle) {
        const CVector2 at = place(angle);
        return roomy(at) && !LineBlocked(*shapes, part, at, welcome);
    };
    for (int32_t step = 0; step <= 18; ++step)
        for (const float side : {1.0f, -1.0f})
        {
            const float angle = own + side * 10.0f * static_cast<float>(step);
            if (clear(angle) && clear(angle - 10.0f) && clear(angle + 10.0f))
            {
                FlyTo(place(angle), 40.0f);
                return;
            }
        }
    // No clear way: the part is fought from where the ship is.
    FightAt(point, velocity, distance, part.GetRadius());
}

bool CPlayerPilot::Evade(const CVector2& danger, float reach)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return false;
    const CVector2 position = ship->GetBody().m_position;
    const CVector2 away = position - danger;
    const float distance = away.Length();
    if (distance >= reach)
        return false;
    const CVector2 heading = distance > 1.0f ? away * (1.0f / distance) : CVector2(1.0f, 0.0f);
    FlyTo(position + heading * reach, 10.0f);
    return true;
}

bool CPlayerPilot::Dodge(const CGameObject& danger, float miss)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return false;
    const CVector2 offset = danger.GetBody().m_position - ship->GetBody().m_position;
    const CVector2 closing = danger.GetBody().m_velocity - ship->GetBody().m_velocity;
    const float speed = closing.Length();
    if (speed < 0.1f)
        return false;
    // How far it comes along its path towards the ship, and how near it passes.
    const float along = -offset.Dot(closing) / speed;
    const float passes = (offset + closing * (along / speed)).Length();
    const bool ahead = std::fabs(AngleBetween(ship->GetBody().m_angle, AngleOf(offset))) < kAheadAngle;
    if (along <= 0.0f || passes >= miss || ahead)
        return false;
    return Evade(danger.GetBody().m_position, offset.Length() + kShipRoom);
}
