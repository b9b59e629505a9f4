/*
 * Moves the view each frame toward a followed object, with a lag and a matching lead, and keeps it
 * inside the square world. Update reads the object through the game's object manager and the
 * screen size through the game context. SetPosition, Follow and SnapTo reset the points that
 * Update works from.
 */
#include "camera.h"

#include "game.h"
#include "gameobject.h"
#include "leveldef.h"
#include "objectmanager.h"

namespace
{
CVector2 GetHalfScreen()
{
    CGameContext& context = GetGameContext();
    return CVector2(static_cast<float>(context.GetScreenWidth()) * 0.5f,
                    static_cast<float>(context.GetScreenHeight()) * 0.5f);
}
} // namespace

void CCamera::Update(float& outX, float& outY)
{
    CGame* game = GetGame();
    if (game != nullptr && game->GetMissionController() != nullptr &&
        game->GetMissionController()->IsScenePlaying())
        return;

    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    CGameObject* object = nullptr;
    // If the followed object is gone, the target stays put and the camera settles there.
    if (objects != nullptr && objects->FindObject(m_followed, object))
        m_target = object->GetPosition() - GetHalfScreen();

    // The lagged point moves the fraction m_lag of the way to the target: with lag 0.25, lagged 60
    // and target 100, it becomes 70.
    m_lagged += (m_target - m_lagged) * m_lag;

    if (m_glide)
    {
        m_view = m_lagged;
        // While gliding, the view is the lagged point itself, easing from the old view to the new
        // object; the glide ends within 2 units of the target.
        if ((m_target - m_view).Length() < kGlideEndDistance)
            m_glide = false;
    }
    else
    {
        // The view leads the target by as much as the lagged point trails it: with target 100 and
        // lagged 70, the view is 130.
        m_view = m_target + (m_target - m_lagged);
    }

    CGameContext& context = GetGameContext();
    const CLevelDef* level = game != nullptr ? game->GetLevelDef() : nullptr;
    const float world = level != nullptr ? static_cast<float>(level->GetWorldWidth()) : 0.0f;
    const float maxX = world - static_cast<float>(context.GetScreenWidth());
    const float maxY = world - static_cast<float>(context.GetScreenHeight());
    // For a world larger than the screen, this keeps the view between 0 and world minus screen.
    if (m_view.x < 0.0f)
        m_view.x = 0.0f;
    else if (m_view.x > maxX)
        m_view.x = maxX;
    if (m_view.y < 0.0f)
        m_view.y = 0.0f;
    else if (m_view.y > maxY)
        m_view.y = maxY;

    outX = m_view.x;
    outY = m_view.y;
}

void CCamera::SetPosition(float x, float y)
{
    m_view.Set(x, y);
    m_target = m_view;
    m_lagged = m_view;
}

void CCamera::Follow(ObjectId id, bool glide)
{
    m_followed = id;
    // With glide, both points restart at the current view, so the view travels from where it is;
    // without it, only the id changes.
    if (glide)
    {
        m_lagged = m_view;
        m_target = m_view;
        m_glide = true;
    }
}

void CCamera::SnapTo(CGameObject& object)
{
    m_followed = object.GetId();
    // The lagged point already sits at the object's target, so the Update below finds no lag, and
    // so no lead, and places the view on the object unless a glide is under way.
    m_lagged = object.GetPosition() - GetHalfScreen();
    float x = 0.0f;
    float y = 0.0f;
    Update(x, y);
}

bool CCamera::IsOnScreen(const CVector2& position, float radius) const
{
    CGameContext& context = GetGameContext();
    const float width = static_cast<float>(context.GetScreenWidth());
    const float height = static_cast<float>(context.GetScreenHeight());
    // Tests the circle's bounding square against the screen rectangle; touching edges count as
    // overlapping.
    return !(position.x + radius < m_view.x || m_view.x + width < position.x - radius ||
             position.y + radius < m_view.y || m_view.y + height < position.y - radius);
}
