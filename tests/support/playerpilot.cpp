#include "playerpilot.h"


#include <cmath>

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
        Want(kFire1);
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
    FightPoint(target.GetBody().m_position, target.GetBody().m_velocity, distance, 10.0f);
}

void CPlayerPilot::FightPoint(const CVector2& at, const CVector2& velocity, float distance, float tolerance)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return;
    const CVector2 position = ship->GetBody().m_position;
    const float range = (at - position).Length();
    // A little lead: where the target will be when a shot gets there.
    const float flight = range / kShotSpeed / kFrameSeconds;
    const CVector2 aim = at + (velocity - ship->GetBody().m_velocity) * flight;
    const bool lined = TurnToward(aim, tolerance);
    if (lined && range < kShotRange)
        Fire();
    // Keep the distance along the line to the target: in when far, back off when near.
    if (lined && range > distance + 60.0f)
        Thrust();
    else if (range < distance - 60.0f)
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

void CPlayerPilot::FightAt(const CVector2& point, const CVector2& velocity, float distance)
{
    // A part is small: the ship lines up closer than on a whole target before it fires.
    FightPoint(point, velocity, distance, 6.0f);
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
