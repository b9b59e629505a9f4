#include "fighterpilot.h"

#include <cmath>

#include "enemyfighter.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "objectmanager.h"

void CFighterPilot::Steer(const CVector2& direction, float force)
{
    m_mode = PILOT_STEER;
    m_force = force;
    m_direction = direction;
}

void CFighterPilot::Attack(ObjectId target)
{
    m_target = target;
    m_mode = PILOT_ATTACK;
}

void CFighterPilot::Fire(CGameObject* target)
{
    m_owner.FireWeapons(target);
}

void CFighterPilot::Update()
{
    CGameContext& context = GetGameContext();
    CPhysicsBody& body = m_owner.GetBody();
    if (m_mode == PILOT_STEER || m_mode == PILOT_ATTACK)
    {
        CGameObject* target = nullptr;
        CVector2 wanted = m_direction;
        bool aim = true;
        if (m_mode == PILOT_ATTACK)
        {
            target = FindGameObject(m_target);
            if (target == nullptr)
            {
                m_mode = PILOT_IDLE;
                aim = false;
            }
            else
            {
                wanted = target->GetPosition() - body.m_position;
            }
        }
        if (aim)
        {
            // The wanted direction may be any length (a drift steers along the flow itself), and
            // an angle is only read from a unit vector. With no direction at all there is nothing
            // to turn to: the fighter counts as facing it.
            float diff = 0.0f;
            if (wanted.LengthSquared() > 0.0f)
            {
                wanted.Normalise();
                diff = wanted.GetAngle() - body.m_angle;
            }
            if (std::fabs(diff) > 180.0f)
                diff = -diff;
            const float step = kTurnRate / static_cast<float>(context.GetFrameRate());
            if (diff < -kAlignedDegrees)
            {
                body.m_angle -= step;
            }
            else if (diff > kAlignedDegrees)
            {
                body.m_angle += step;
            }
            else
            {
                CVector2 flow;
                if (const CFlowGrid* grid = context.GetFlowGrid())
                    grid->Sample(flow, body.m_position);
                if (m_mode == PILOT_STEER)
                {
                    CVector2 facing;
                    facing.SetFromAngle(body.m_angle);
                    body.AddForce(facing * m_force + flow * kFlowScale);
                }
                else
                {
                    body.AddForce(flow * kFlowScale);
                    Fire(target);
                }
                m_mode = PILOT_IDLE;
            }
        }
    }
    else if (m_mode == PILOT_STOPPING)
    {
        if (std::fabs(body.m_velocity.x) <= 0.0001f && std::fabs(body.m_velocity.y) <= 0.0001f)
            m_mode = PILOT_IDLE;
    }

    // A heading that is no number cannot be brought round: it starts again from 0.
    if (!std::isfinite(body.m_angle))
        body.m_angle = 0.0f;
    while (body.m_angle < 0.0f)
        body.m_angle += 360.0f;
    while (body.m_angle > 360.0f)
        body.m_angle -= 360.0f;
}
