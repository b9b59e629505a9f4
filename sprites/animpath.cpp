/*
 * Moves followers, each a game object held by id or a sprite instance held by pointer, along
 * waypoints read from a block. A follower's place is kept as an offset from the path's owner. Each
 * Update places followers added since the last call, brings joining ones onto the path (Join) or
 * carries moving ones from waypoint to waypoint (Advance). It then writes the owner's position
 * plus the offset, stretched by the owner's scale, back to the object or sprite. A waypoint's
 * speed divided by the game context's frame rate is the distance covered per frame.
 */
#include "animpath.h"

#include <cstdio>

#include "blocktree.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectmanager.h"
#include "rendersprite.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "vector4.h"

namespace
{
// Id 0 means no object; it and a failed lookup give null, which makes Update skip the follower for
// that frame.
CGameObject* ResolveObject(ObjectId id)
{
    CObjectManager* objects = GetGameContext().GetObjectManager();
    CGameObject* object = nullptr;
    if (id == 0 || objects == nullptr || !objects->FindObject(id, object))
        return nullptr;
    return object;
}

CVector2 Direction(const CVector2& from, const CVector2& to)
{
    CVector2 direction = to - from;
    direction.Normalise();
    return direction;
}

// A length that is 0 when both components are near zero, so that no direction is taken from it.
float DistanceOf(const CVector2& vector)
{
    return IsNearZero(vector.x) && IsNearZero(vector.y) ? 0.0f : vector.Length();
}
} // namespace

void CAnimPath::Load(const CBlock& block)
{
    // Reset first, so a reload keeps no waypoints or flags from an earlier block.
    m_list = CAnimWaypointList();
    block.GetBool("relative", m_list.m_relative);
    int32_t count = 0;
    block.GetInt("numWP", count);
    // Each waypoint needs its own line, so the block bounds the count.
    if (count < 0)
        count = 0;
    if (count > block.GetNumChildren())
        count = block.GetNumChildren();
    m_list.m_waypoints.resize(static_cast<size_t>(count));
    char key[32];
    for (int32_t i = 0; i < count; ++i)
    {
        CAnimWaypoint& waypoint = m_list.m_waypoints[static_cast<size_t>(i)];
        std::snprintf(key, sizeof(key), "wp%d", static_cast<int>(i));
        CVector4 values(0.0f, 0.0f, 0.0f, 0.0f);
        // The four components are x, y, speed and catch radius; without its key a waypoint keeps
        // the values it was built with.
        if (block.GetVector4(key, values))
        {
            waypoint.m_base.Set(values.x, values.y);
            waypoint.m_speed = values.z;
            waypoint.m_catchRadius = values.w;
        }
        waypoint.m_world = waypoint.m_base;
        std::snprintf(key, sizeof(key), "wp%dDrawPlane", static_cast<int>(i));
        block.GetInt(key, waypoint.m_drawPlane);
    }
    block.GetBool("loop", m_list.m_loop);
    block.GetBool("reverse", m_list.m_reverse);
    block.GetBool("lockToPath", m_list.m_lockToPath);
    block.GetBool("startForwards", m_list.m_startForwards);
}

void CAnimPath::AddFollower(CGameObject* object, CSpriteInstance* sprite)
{
    // The first free follower is claimed; with none free, or with both or neither of object and
    // sprite given, the call does nothing.
    for (CAnimFollower& follower : m_followers)
    {
        if (!follower.IsFree())
            continue;
        if (object != nullptr && sprite == nullptr)
        {
            follower.m_object = object->GetId();
        }
        else if (sprite != nullptr && object == nullptr)
        {
            follower.m_pSprite = sprite;
            sprite->GetPosition(follower.m_relative);
        }
        else
        {
            return;
        }
        follower.m_justAdded = true;
        return;
    }
}

CAnimFollower* CAnimPath::FindFollower(const CGameObject* object, const CSpriteInstance* sprite)
{
    for (CAnimFollower& follower : m_followers)
        if ((object != nullptr && follower.m_object != 0 && follower.m_object == object->GetId()) ||
            (sprite != nullptr && follower.m_pSprite == sprite))
            return &follower;
    return nullptr;
}

CAnimFollower* CAnimPath::GetFollower(int32_t index)
{
    return index >= 0 && index < kMaxFollowers ? &m_followers[index] : nullptr;
}

void CAnimPath::Join(CAnimFollower& follower, float frameRate)
{
    const int32_t last = static_cast<int32_t>(m_list.m_waypoints.size()) - 1;
    // Called only with two or more waypoints; start and next are the first pair, or the last pair
    // when the path starts backwards.
    const CAnimWaypoint& start = m_list.m_waypoints[static_cast<size_t>(m_list.m_startForwards ? 0 : last)];
    const CAnimWaypoint& next = m_list.m_waypoints[static_cast<size_t>(m_list.m_startForwards ? 1 : last - 1)];
    const CVector2& a = start.m_base;
    const CVector2& b = next.m_base;
    CVector2& place = follower.m_relative;
    // Beside the first segment the follower heads for the nearest point of it, else for its start.
    CVector2 target = a;
    const CVector2 backwards = Direction(b, a);
    // Both products are positive only when the follower lies between the segment's ends, and the
    // target is then the foot of its perpendicular. With a at (0,0), b at (10,0) and the follower
    // at (4,3), backwards is (-1,0), its product with (-6,3) is 6, and the target is (4,0).
    if (Direction(a, b).Dot(Direction(a, place)) > 0.0f && backwards.Dot(Direction(b, place)) > 0.0f)
        target = b + backwards * backwards.Dot(place - b);
    const CVector2 towards = target - place;
    const float distance = DistanceOf(towards);
    // On the target it has joined whatever the catch radius.
    if (distance == 0.0f || distance < start.m_catchRadius)
    {
        // Once joined, Advance takes the follower from where it stands to the start waypoint's
        // neighbour, as m_current still names the start.
        follower.m_joining = false;
        return;
    }
    // At least a unit per frame, and never past the target.
    float step = start.m_speed / frameRate;
    // A speed of 30 at 60 frames a second gives 0.5, which is raised to 1.
    if (step < 1.0f)
        step = 1.0f;
    if (step > distance)
        step = distance;
    place += towards / distance * step;
}

bool CAnimPath::Advance(CAnimFollower& follower, CGameObject* owner, float frameRate)
{
    const std::vector<CAnimWaypoint>& waypoints = m_list.m_waypoints;
    const int32_t count = static_cast<int32_t>(waypoints.size());
    // Owners may set the index themselves.
    if (follower.m_current < 0 || follower.m_current >= count)
        follower.m_current = follower.m_current < 0 ? 0 : count - 1;
    int32_t next = follower.m_current + (follower.m_forwards ? 1 : -1);
    if (next < 0)
    {
        if (m_list.m_reverse)
        {
            next = 1;
            follower.m_forwards = true;
        }
        else if (m_list.m_loop)
        {
            // Looping jumps the follower onto the far end's waypoint and makes that its target, so
            // it arrives there this same frame with its whole step carried on; going forwards the
            // same happens at waypoint 0.
            follower.m_relative = waypoints[static_cast<size_t>(count - 1)].m_base;
            next = count - 1;
        }
        else
        {
            // A plain path ends here; Update clears m_moving and the follower holds its place.
            return false;
        }
    }
    else if (next >= count)
    {
        if (m_list.m_reverse)
        {
            next = count - 2;
            follower.m_forwards = false;
        }
        else if (m_list.m_loop)
        {
            follower.m_forwards = true;
            follower.m_relative = waypoints[0].m_base;
            next = 0;
        }
        else
        {
            return false;
        }
    }

    const CAnimWaypoint& target = waypoints[static_cast<size_t>(next)];
    const CVector2 towards = target.m_base - follower.m_relative;
    const float distance = DistanceOf(towards);
    const CVector2 direction = distance > 0.0f ? towards / distance : CVector2();
    // The speed of the waypoint being left, plus what the last arrival had over. At speed 120 and
    // 60 frames a second the step is 2, and with 1.5 to go the follower arrives and carries 0.5
    // into the next frame's step.
    const float step =
        waypoints[static_cast<size_t>(follower.m_current)].m_speed / frameRate + follower.m_carried;
    follower.m_carried = 0.0f;
    if (distance > step)
    {
        follower.m_relative += direction * step;
        return true;
    }
    // On the waypoint this frame; what is left of the step counts into the next one.
    follower.m_relative += direction * distance;
    follower.m_current = next;
    follower.m_carried = step - distance;
    // On arrival at a waypoint with a draw plane, the follower takes the owner's draw plane plus
    // that value; without an owner it keeps its plane.
    if (owner != nullptr && target.m_drawPlane != CAnimWaypoint::kNoDrawPlane)
    {
        const int32_t plane = owner->GetHeader().m_drawPlane + target.m_drawPlane;
        if (follower.m_object != 0)
        {
            if (CGameObject* object = ResolveObject(follower.m_object))
                object->SetDrawPlane(static_cast<uint8_t>(plane));
        }
        else if (g_pSpriteManager != nullptr && follower.m_pSprite->GetRenderSprite() != nullptr)
        {
            g_pSpriteManager->MoveSpriteToLayer(follower.m_pSprite->GetRenderSprite(), plane);
        }
    }
    return true;
}

void CAnimPath::Update(CGameObject* owner, const CVector2& ownerPosition, float ownerAngle)
{
    std::vector<CAnimWaypoint>& waypoints = m_list.m_waypoints;
    // For a relative path each m_world is the base turned by the owner's angle and moved to the
    // owner's position.
    if (m_list.m_relative)
        for (CAnimWaypoint& waypoint : waypoints)
        {
            waypoint.m_world = waypoint.m_base;
            waypoint.m_world.Rotate(ownerAngle);
            waypoint.m_world += ownerPosition;
        }
    // The owner's body scale, or 1 on both axes without an owner, is given to every follower each
    // frame.
    const CVector2 scale = owner != nullptr ? owner->GetBody().m_scale : CVector2(1.0f, 1.0f);
    const float frameRate = static_cast<float>(GetGameContext().GetFrameRate());
    const int32_t count = static_cast<int32_t>(waypoints.size());

    for (CAnimFollower& follower : m_followers)
    {
        if (follower.IsFree())
            continue;
        CGameObject* object = nullptr;
        if (follower.m_object != 0)
        {
            object = ResolveObject(follower.m_object);
            if (object == nullptr)
                continue;
            object->SetScale(scale);
        }
        CRenderSprite* sprite = follower.m_pSprite != nullptr ? follower.m_pSprite->GetRenderSprite() : nullptr;
        if (sprite != nullptr)
        {
            sprite->m_scaleX = scale.x;
            sprite->m_scaleY = scale.y;
        }

        // With two or more waypoints a new follower starts at the first, or the last when starting
        // backwards. It either snaps onto that waypoint when locked to the path, or keeps its
        // present offset from the owner and joins; with fewer waypoints it keeps that offset.
        if (follower.m_justAdded)
        {
            follower.m_justAdded = false;
            CVector2 present;
            if (object != nullptr)
                present = object->GetPosition();
            else
                follower.m_pSprite->GetPosition(present);
            if (count >= 2)
            {
                const int32_t start = m_list.m_startForwards ? 0 : count - 1;
                follower.m_current = start;
                follower.m_forwards = m_list.m_startForwards;
                follower.m_joining = !m_list.m_lockToPath;
                follower.m_relative =
                    m_list.m_lockToPath ? waypoints[static_cast<size_t>(start)].m_base : present - ownerPosition;
            }
            else
            {
                follower.m_relative = present - ownerPosition;
            }
        }

        // With fewer than two waypoints a follower only rides along with the owner; joining comes
        // before moving.
        if (count >= 2)
        {
            if (follower.m_joining)
                Join(follower, frameRate);
            else if (follower.m_moving && !Advance(follower, owner, frameRate))
                follower.m_moving = false;
        }

        const CVector2 place = ownerPosition + follower.m_relative.Scale(scale);
        if (object != nullptr)
            object->GetPosition() = place;
        else
            follower.m_pSprite->SetPosition(place, scale.x, scale.y);
    }
}
