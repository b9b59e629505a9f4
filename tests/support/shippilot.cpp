#include "shippilot.h"

#include <cmath>

#include "dockingport.h"
#include "gamecontrols.h"
#include "playership.h"
#include "station.h"

namespace
{
// The turn keys are held while the ship points further off than this (degrees); inside it the
// ship's own turn damping settles it.
constexpr float kTurnSlack = 7.0f;
// Thrust only while the wanted push lies this close to the ship's heading.
constexpr float kThrustCone = 35.0f;
// Speeds in world units a frame: the cruise, and how fast the distance left may close.
constexpr float kCruiseSpeed = 9.0f;
constexpr float kArrivalRate = 1.0f / 18.0f;
// A change of speed this small is not worth a push.
constexpr float kSpeedSlack = 0.6f;
// Fire while the target lies this close to the heading (degrees).
constexpr float kFireCone = 8.0f;
// Frames a trigger is held down, and then let go, for each shot.
constexpr int32_t kTriggerFrames = 3;

constexpr float kRadiansToDegrees = 57.2957795f;

float AngleOf(const CVector2& v)
{
    return std::atan2(v.y, v.x) * kRadiansToDegrees;
}

// The difference a - b brought into -180..180.
float Difference(float a, float b)
{
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}
} // namespace

CPlayerShip* CShipPilot::Ship()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CPlayerShip*>(FindGameObject(*game->GetPlayerShipId())) : nullptr;
}

CGameObject* CShipPilot::Station()
{
    CGame* game = GetGame();
    return game != nullptr ? FindGameObject(*game->GetStationId()) : nullptr;
}

bool CShipPilot::FindPortEntrance(CVector2& entrance)
{
    auto* station = dynamic_cast<CStation*>(Station());
    if (station == nullptr)
        return false;
    for (int32_t i = 0; i < station->GetPortCount(); ++i)
        if (const CDockingPort* port = station->GetPort(i); port != nullptr && port->GetState() == PORT_OPEN)
        {
            entrance = station->GetPosition() + port->GetCatchment();
            return true;
        }
    return false;
}

void CShipPilot::Hold(int32_t action, bool down)
{
    m_input.HoldAction(action, down);
}

void CShipPilot::LetGo()
{
    for (int32_t action = 0; action < kNumActions; ++action)
        Hold(action, false);
    m_hasLast = false;
}

float CShipPilot::TurnToward(float angle)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
        return 180.0f;
    const float diff = Difference(angle, ship->GetAngle());
    // The angle grows turning right (clockwise on the screen).
    Hold(GAME_ACTION_TURN_RIGHT, diff > kTurnSlack);
    Hold(GAME_ACTION_TURN_LEFT, diff < -kTurnSlack);
    return diff;
}

void CShipPilot::SteerTo(const CVector2& target, bool arrive)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
    {
        LetGo();
        return;
    }
    const CVector2 position = ship->GetPosition();
    const CVector2 velocity = m_hasLast ? position - m_lastPosition : CVector2();
    m_lastPosition = position;
    m_hasLast = true;

    CVector2 toTarget = target - position;
    const float distance = toTarget.Length();
    float speed = kCruiseSpeed;
    if (arrive)
        speed = std::fmin(speed, distance * kArrivalRate);
    const CVector2 wanted = distance > 0.0f ? toTarget * (speed / distance) : CVector2();
    const CVector2 push = wanted - velocity;
    if (push.Length() < kSpeedSlack)
    {
        // Nothing to change: point where we go and coast.
        TurnToward(AngleOf(toTarget));
        Hold(GAME_ACTION_THRUST, false);
        Hold(GAME_ACTION_REVERSE, false);
        return;
    }
    const float diff = TurnToward(AngleOf(push));
    Hold(GAME_ACTION_THRUST, std::fabs(diff) < kThrustCone);
    // A push straight behind the ship is the reverse thrust's.
    Hold(GAME_ACTION_REVERSE, std::fabs(diff) > 180.0f - kThrustCone);
}

void CShipPilot::Attack(CGameObject& target, float range, bool fire2)
{
    CPlayerShip* ship = Ship();
    if (ship == nullptr)
    {
        LetGo();
        return;
    }
    const CVector2 position = ship->GetPosition();
    const CVector2 toTarget = target.GetPosition() - position;
    const float distance = toTarget.Length();
    if (distance > range)
    {
        SteerTo(target.GetPosition(), true);
        Hold(GAME_ACTION_FIRE1, false);
        Hold(GAME_ACTION_FIRE2, false);
        return;
    }
    m_hasLast = false;
    const float diff = TurnToward(AngleOf(toTarget));
    Hold(GAME_ACTION_THRUST, false);
    Hold(GAME_ACTION_REVERSE, distance < range * 0.4f);
    // The triggers fire on each press: a player taps them.
    const bool inSights = std::fabs(diff) < kFireCone && (++m_trigger / kTriggerFrames) % 2 == 0;
    Hold(GAME_ACTION_TRACTOR, false);
    Hold(GAME_ACTION_FIRE1, inSights);
    Hold(GAME_ACTION_FIRE2, inSights && fire2);
}

void CShipPilot::Collect(CGameObject& target)
{
    Hold(GAME_ACTION_FIRE1, false);
    Hold(GAME_ACTION_FIRE2, false);
    Hold(GAME_ACTION_TRACTOR, true);
    SteerTo(target.GetPosition(), true);
}
