#pragma once
// Decides which part of the square world the screen shows. The camera follows one object with
// a lag and a lead: a lagged point trails the object, and the view runs ahead of the object by
// as much as the lagged point trails behind, so the screen looks ahead in the direction of
// motion. It can glide to a newly followed object, jump to a position, keep the view inside
// the world and tell whether a circle is on screen.
#include "objectid.h"
#include "vector2.h"

class CGameObject;

class CCamera
{
public:
    static constexpr float kGlideEndDistance = 2.0f;

    // Writes the view's top-left corner; writes nothing while a cinematic scene plays.
    void Update(float& outX, float& outY);
    void SetPosition(float x, float y);
    void SetLag(float lag) { m_lag = lag; }
    void Follow(ObjectId id, bool glide);
    void SnapTo(CGameObject& object);
    // A circle that touches an edge counts as on screen.
    bool IsOnScreen(const CVector2& position, float radius) const;

    const CVector2& GetView() const { return m_view; }
    const CVector2& GetTarget() const { return m_target; }
    const CVector2& GetLaggedPoint() const { return m_lagged; }
    ObjectId GetFollowedId() const { return m_followed; }
    bool IsGliding() const { return m_glide; }
    float GetLag() const { return m_lag; }

private:
    CVector2 m_target;
    CVector2 m_view;
    ObjectId m_followed = 0;
    bool m_glide = false;
    CVector2 m_lagged;
    float m_lag = 1.0f;
};
