// A key-frame track of an animation set: after a start delay it fades, tints and scales a range
// of the set's sprite instances through up to five keys, optionally repeating them (pulse) and
// staggering each further sprite of the range by a time offset. A track can also put its
// sprites and a range of objects on one of the set's paths, and it keeps the collision shapes
// tagged by its sprites at the sprites' places.
#pragma once

#include <cstdint>

#include "vector2.h"

class CAnimPath;
class CBlock;
class CGameObject;
class CSpriteInstance;

// One key frame. A key that leaves a value out keeps it neutral: white, opaque, unscaled.
struct CAnimKey
{
    float m_red = 255.0f; // "rgb%i", each 0-255
    float m_green = 255.0f;
    float m_blue = 255.0f;
    CVector2 m_scale = CVector2(1.0f, 1.0f); // "scale%i": multiplied into the owner's scale
    float m_alpha = 255.0f; // "alpha%i", 0-255
    float m_rotation = 0.0f; // "rot%i": kept, not applied
    float m_time = 0.0f;  // "time%i": seconds from the track's start
};

// What a track drives: the set's paths and sprite instances and, for a docking port, the
// objects it holds. Indices of a track's ranges outside these arrays are passed over.
struct CAnimTargets
{
    CAnimPath* m_paths = nullptr;
    int32_t m_numPaths = 0;
    CGameObject* const* m_objects = nullptr;
    int32_t m_numObjects = 0;
    CSpriteInstance* m_sprites = nullptr;
    int32_t m_numSprites = 0;
};

class CAnimTrack
{
public:
    static constexpr int32_t kMaxKeys = 5;

    // Reads "firstSpriteId", "numSprites", "firstGameObjId", "numGameObjs", "pathId",
    // "offsetAnimStartTime" and "reverse", and from the optional "keys" block
    // "offsetStartTime", "pulseKeys", "numKeys" and each key's "time%i", "rgb%i", "alpha%i",
    // "scale%i" and "rot%i". Keys past the fifth are ignored.
    void Load(const CBlock& block);

    // Runs the track from its start delay.
    void Start();
    // Stops it, hiding (or showing) its sprites and deactivating (or activating) its objects;
    // its followers stop where they are.
    void Stop(const CAnimTargets& targets, bool hide);
    // Once per frame: the first call puts the track's sprites and objects on its path; while
    // running, the start delay counts down, then the keys are applied; on every call the
    // shapes tagged by the sprites are moved to them.
    void Update(const CVector2& ownerPosition, const CAnimTargets& targets, CGameObject* owner);
    // Holds the track and its followers where they are, and lets them go on.
    void Pause(const CAnimTargets& targets);
    void Resume(const CAnimTargets& targets);

    int32_t m_firstSprite = 0;
    int32_t m_numSprites = 0;
    int32_t m_firstObject = 0;
    int32_t m_numObjects = 0;
    int32_t m_pathIndex = -1; // -1 none
    int32_t m_numKeys = 0;
    CAnimKey m_keys[kMaxKeys];
    float m_startDelay = 0.0f; // seconds
    float m_stagger = 0.0f;    // seconds added for each further sprite of the range
    uint32_t m_elapsed = 0;    // milliseconds since the start delay ran out
    bool m_pulse = false;      // the keys repeat with the period of the last key's time
    bool m_running = false;
    bool m_paused = false;
    bool m_waiting = false;
    bool m_reverse = false;    // the stagger runs from the last sprite of the range
    bool m_registerFollowers = true;

private:
    CAnimPath* GetPath(const CAnimTargets& targets) const;
    // Calls the visitor with each sprite instance (each object) of the track's range that the
    // targets hold.
    template <typename Visitor> void ForEachSprite(const CAnimTargets& targets, Visitor&& visit) const;
    template <typename Visitor> void ForEachObject(const CAnimTargets& targets, Visitor&& visit) const;
    // Sets the moving flag of every follower entry of the track's sprites and objects.
    void SetFollowersMoving(const CAnimTargets& targets, bool moving);
    // The track's time (repeated when it pulses) and each sprite's colour and scale by it.
    void ApplyKeys(const CVector2& ownerPosition, const CAnimTargets& targets, CGameObject* owner);
    // The colour and scale of the keys at a time.
    void Evaluate(float time, uint32_t& colour, CVector2& scale) const;
    void BindCollisionShapes(const CAnimTargets& targets, CGameObject& owner);
};
