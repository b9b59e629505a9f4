// A waypoint path of an animation set: a polyline fixed to its owner (turning and moving with
// it when relative) along which up to five followers, sprites or game objects, travel at the
// speed of each segment. A follower that is not locked to the path first joins it, heading
// for the nearest point of its first segment. At an end the followers stop, jump back to the
// start (loop) or turn round (reverse); a waypoint can move them to another draw plane.
#pragma once

#include <cstdint>
#include <vector>

#include "objectid.h"
#include "vector2.h"

class CBlock;
class CGameObject;
class CSpriteInstance;

struct CAnimWaypoint
{
    static constexpr int32_t kNoDrawPlane = 99;

    CVector2 m_base;          // "wp%i" x, y: relative to the owner before scaling
    CVector2 m_world;         // the base turned by the owner's angle plus its position when relative
    int32_t m_drawPlane = kNoDrawPlane; // "wp%iDrawPlane": offset from the owner's plane, taken on arrival
    float m_speed = 0.0f;     // "wp%i" third value: units per second of the segment from here
    float m_catchRadius = 0.0f; // "wp%i" fourth value: a joining follower this close has joined
};

struct CAnimWaypointList
{
    std::vector<CAnimWaypoint> m_waypoints; // "numWP"
    bool m_relative = false;
    bool m_loop = false;
    bool m_reverse = false;
    bool m_lockToPath = true;
    bool m_startForwards = true;
};

// One follower of a path. A free entry has neither object nor sprite. The object is kept by id
// from frame to frame; one that has gone is passed over.
struct CAnimFollower
{
    int32_t m_current = 0;       // the waypoint last reached
    ObjectId m_object = 0;       // 0 none
    CSpriteInstance* m_pSprite = nullptr;
    CVector2 m_relative;         // place in the owner's frame before scaling
    float m_carried = 0.0f;      // movement left over when a waypoint was reached within a frame
    bool m_forwards = false;
    bool m_justAdded = false;
    bool m_moving = false;
    bool m_joining = false;

    bool IsFree() const { return m_object == 0 && m_pSprite == nullptr; }
};

class CAnimPath
{
public:
    static constexpr int32_t kMaxFollowers = 5;

    // Reads "relative", "numWP", each waypoint's "wp%i" (x, y, speed, catch radius) and
    // "wp%iDrawPlane", then "loop", "reverse", "lockToPath" and "startForwards". The count is
    // bounded by the lines the block holds.
    void Load(const CBlock& block);

    // Takes the first free entry for the object or the sprite (a sprite's present place becomes
    // its relative position); nothing when all five are taken.
    void AddFollower(CGameObject* object, CSpriteInstance* sprite);
    // The first entry following the object or the sprite, or null.
    CAnimFollower* FindFollower(const CGameObject* object, const CSpriteInstance* sprite);
    // The entry of index 0 to 4, or null.
    CAnimFollower* GetFollower(int32_t index);

    // Once per frame: places the waypoints at the owner and moves every follower one frame's
    // step. A path of fewer than two waypoints has nowhere to go: its followers only stay with
    // the owner.
    void Update(CGameObject* owner, const CVector2& ownerPosition, float ownerAngle);

    CAnimWaypointList& GetWaypointList() { return m_list; }
    const std::vector<CAnimWaypoint>& GetWaypoints() const { return m_list.m_waypoints; }

private:
    // Moves the follower's relative position towards the path; true once it has joined.
    void Join(CAnimFollower& follower, float frameRate);
    // Moves the follower towards its next waypoint; false when it has stopped at an end.
    bool Advance(CAnimFollower& follower, CGameObject* owner, float frameRate);

    CAnimWaypointList m_list;
    CAnimFollower m_followers[kMaxFollowers];
};
