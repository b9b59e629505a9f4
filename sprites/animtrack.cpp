/*
 * Drives one key-frame track of an animation set. Load reads its ranges of sprites and objects,
 * its path, start delay and up to kMaxKeys colour, alpha and scale keys. Start arms the track, and
 * each Update adds one frame's milliseconds. The track then waits out the start delay, shows its
 * targets, sets their path followers moving and applies the keys. While m_registerFollowers is
 * set, the next Update clears it and adds every target to the path. Every range is cut to what the
 * targets hold, and collision shapes tagged on sprites follow those sprites.
 */
#include "animtrack.h"

#include <cstdio>

#include "animpath.h"
#include "blocktree.h"
#include "collisionshape.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "rendersprite.h"
#include "spriteinstance.h"
#include "vector3.h"

namespace
{
// A colour component cut to its whole part and kept to one byte, so that it never spills into
// its neighbours.
uint32_t ColourByte(float value)
{
    // The negated test sends NaN to 0 as well as negatives.
    if (!(value > 0.0f))
        return 0;
    // Example: 127.9 gives 127, 300 gives 255.
    return value >= 255.0f ? 255u : static_cast<uint32_t>(value);
}

// Seconds to whole milliseconds, kept to what the counter holds.
uint32_t ToMilliseconds(float seconds)
{
    // Example: 1.5 s gives 1500 ms; negative or NaN seconds give 0.
    const float ms = seconds * 1000.0f;
    if (!(ms > 0.0f))
        return 0;
    return ms >= 4294967040.0f ? 4294967040u : static_cast<uint32_t>(ms);
}

// The part of the range [first, first + count) that lies in [0, total): ranges come from the
// data, and a docking port sets them too.
struct CIndexRange
{
    int32_t m_begin;
    int32_t m_end;
};

CIndexRange ClampRange(int32_t first, int32_t count, int32_t total)
{
    // Summed in 64 bits so first + count cannot overflow. Example: first -2, count 5, total 10
    // gives [0, 3); first 8, count 5 gives [8, 10); a range wholly outside gives [0, 0).
    const int64_t begin = first < 0 ? 0 : first;
    int64_t end = static_cast<int64_t>(first) + (count > 0 ? count : 0);
    if (end > total)
        end = total;
    return begin < end ? CIndexRange{static_cast<int32_t>(begin), static_cast<int32_t>(end)} : CIndexRange{0, 0};
}

// Tags bound by number replace their last character with the number's first digit; ten
// numbers give every digit there is.
constexpr int32_t kMaxNumberedTags = 10;
} // namespace

void CAnimTrack::Load(const CBlock& block)
{
    block.GetInt("firstSpriteId", m_firstSprite);
    block.GetInt("numSprites", m_numSprites);
    block.GetInt("firstGameObjId", m_firstObject);
    block.GetInt("numGameObjs", m_numObjects);
    block.GetInt("pathId", m_pathIndex);
    block.GetFloat("offsetAnimStartTime", m_startDelay);
    block.GetBool("reverse", m_reverse);
    // Key settings are reset before the keys block is looked for, so a track without one has no
    // keys, no stagger and no pulse.
    m_numKeys = 0;
    m_stagger = 0.0f;
    m_pulse = false;
    const CBlock* keys = nullptr;
    if (!block.FindBlock("keys", keys))
        return;
    keys->GetFloat("offsetStartTime", m_stagger);
    keys->GetBool("pulseKeys", m_pulse);
    int32_t count = 0;
    keys->GetInt("numKeys", count);
    // A negative count reads no keys; one above kMaxKeys reads only the first kMaxKeys.
    m_numKeys = count < 0 ? 0 : count > kMaxKeys ? kMaxKeys : count;
    char name[32];
    for (int32_t i = 0; i < m_numKeys; ++i)
    {
        CAnimKey& key = m_keys[i];
        std::snprintf(name, sizeof(name), "time%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_time);
        std::snprintf(name, sizeof(name), "rgb%d", static_cast<int>(i));
        CVector3 rgb;
        // The colour is taken only when the rgb entry is found; otherwise the key keeps its
        // earlier components.
        if (keys->GetVector3(name, rgb))
        {
            key.m_red = rgb.x;
            key.m_green = rgb.y;
            key.m_blue = rgb.z;
        }
        std::snprintf(name, sizeof(name), "alpha%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_alpha);
        std::snprintf(name, sizeof(name), "scale%d", static_cast<int>(i));
        keys->GetVector2(name, key.m_scale);
        std::snprintf(name, sizeof(name), "rot%d", static_cast<int>(i));
        keys->GetFloat(name, key.m_rotation);
    }
}

// Null for any index outside the set's paths, negative ones included, so a track without a path
// leaves followers alone.
CAnimPath* CAnimTrack::GetPath(const CAnimTargets& targets) const
{
    return targets.m_paths != nullptr && m_pathIndex >= 0 && m_pathIndex < targets.m_numPaths
               ? &targets.m_paths[m_pathIndex]
               : nullptr;
}

template <typename Visitor> void CAnimTrack::ForEachSprite(const CAnimTargets& targets, Visitor&& visit) const
{
    if (targets.m_sprites == nullptr)
        return;
    const CIndexRange range = ClampRange(m_firstSprite, m_numSprites, targets.m_numSprites);
    for (int32_t i = range.m_begin; i < range.m_end; ++i)
        visit(targets.m_sprites[i]);
}

template <typename Visitor> void CAnimTrack::ForEachObject(const CAnimTargets& targets, Visitor&& visit) const
{
    if (targets.m_objects == nullptr)
        return;
    const CIndexRange range = ClampRange(m_firstObject, m_numObjects, targets.m_numObjects);
    // Null object entries in the range are passed over.
    for (int32_t i = range.m_begin; i < range.m_end; ++i)
        if (targets.m_objects[i] != nullptr)
            visit(*targets.m_objects[i]);
}

void CAnimTrack::SetFollowersMoving(const CAnimTargets& targets, bool moving)
{
    CAnimPath* path = GetPath(targets);
    if (path == nullptr)
        return;
    // A sprite or object the full path could not take has no entry to set.
    ForEachSprite(targets, [&](CSpriteInstance& sprite) {
        if (CAnimFollower* follower = path->FindFollower(nullptr, &sprite))
            follower->m_moving = moving;
    });
    ForEachObject(targets, [&](CGameObject& object) {
        if (CAnimFollower* follower = path->FindFollower(&object, nullptr))
            follower->m_moving = moving;
    });
}

void CAnimTrack::Start()
{
    // Start leaves m_paused as it is: a paused track that is started again stays still until
    // Resume.
    m_running = true;
    m_waiting = true;
    m_elapsed = 0;
}

void CAnimTrack::Stop(const CAnimTargets& targets, bool hide)
{
    // Elapsed time is kept until the next Start; the followers halt where they are.
    m_running = false;
    ForEachSprite(targets, [hide](CSpriteInstance& sprite) { hide ? sprite.Hide() : sprite.Show(); });
    ForEachObject(targets, [hide](CGameObject& object) { object.SetActive(!hide); });
    SetFollowersMoving(targets, false);
}

void CAnimTrack::Pause(const CAnimTargets& targets)
{
    // The elapsed count freezes too, since Update advances it only while not paused.
    m_paused = true;
    SetFollowersMoving(targets, false);
}

void CAnimTrack::Resume(const CAnimTargets& targets)
{
    m_paused = false;
    // Followers still waiting for the start delay stay where they are.
    if (m_running && !m_waiting)
        SetFollowersMoving(targets, true);
}

void CAnimTrack::Evaluate(float time, uint32_t& colour, CVector2& scale) const
{
    // Before the first key, as at and after the last, the last key holds.
    const CAnimKey* from = &m_keys[m_numKeys - 1];
    const CAnimKey* to = nullptr;
    float f = 0.0f;
    // Example: keys at 0 s and 2 s, time 0.5 s: from is key 0, to is key 1, f = 0.25. Two keys
    // with equal times never match as a pair, so the division never meets a zero span.
    for (int32_t i = 0; i + 1 < m_numKeys; ++i)
        if (m_keys[i].m_time <= time && time < m_keys[i + 1].m_time)
        {
            from = &m_keys[i];
            to = &m_keys[i + 1];
            f = (time - from->m_time) / (to->m_time - from->m_time);
            break;
        }
    const auto mix = [&](float CAnimKey::*value) {
        return to != nullptr ? from->*value + (to->*value - from->*value) * f : from->*value;
    };
    // Packed with alpha in the top byte, then red, green and blue; ColourByte keeps each component
    // within its own byte.
    colour = ColourByte(mix(&CAnimKey::m_alpha)) << 24 | ColourByte(mix(&CAnimKey::m_red)) << 16 |
             ColourByte(mix(&CAnimKey::m_green)) << 8 | ColourByte(mix(&CAnimKey::m_blue));
    scale = to != nullptr ? from->m_scale + (to->m_scale - from->m_scale) * f : from->m_scale;
}

void CAnimTrack::Update(const CVector2& ownerPosition, const CAnimTargets& targets, CGameObject* owner)
{
    // With neither sprites nor objects there is nothing to drive, and even follower registration
    // waits.
    if (targets.m_objects == nullptr && targets.m_sprites == nullptr)
        return;
    // A track that names sprites or objects the targets cannot supply does nothing at all.
    if ((m_numSprites > 0 && targets.m_sprites == nullptr) || (m_numObjects > 0 && targets.m_objects == nullptr))
        return;

    if (m_registerFollowers)
    {
        m_registerFollowers = false;
        if (CAnimPath* path = GetPath(targets))
        {
            ForEachSprite(targets, [path](CSpriteInstance& sprite) { path->AddFollower(nullptr, &sprite); });
            ForEachObject(targets, [path](CGameObject& object) { path->AddFollower(&object, nullptr); });
        }
    }

    if (m_running && !m_paused)
    {
        // Adds one frame's length in milliseconds at the game's frame rate.
        m_elapsed += 1000u / GetGameContext().GetFrameRate();
        bool started = true;
        if (m_waiting)
        {
            const uint32_t delay = ToMilliseconds(m_startDelay);
            // Strictly greater, so a delay of 0 starts on the first frame. The delay is taken off
            // the count: with 16 ms frames and a 100 ms delay, the 7th frame reaches 112 ms and
            // keys start at 12 ms.
            started = m_elapsed > delay;
            if (started)
            {
                m_waiting = false;
                m_elapsed -= delay;
                SetFollowersMoving(targets, true);
                ForEachSprite(targets, [](CSpriteInstance& sprite) { sprite.Show(); });
                ForEachObject(targets, [](CGameObject& object) { object.SetActive(true); });
            }
        }
        if (started)
            ApplyKeys(ownerPosition, targets, owner);
    }

    // Shapes follow the sprites every frame, even while the track is stopped, paused or waiting.
    if (targets.m_sprites != nullptr && owner != nullptr)
        BindCollisionShapes(targets, *owner);
}

void CAnimTrack::ApplyKeys(const CVector2& ownerPosition, const CAnimTargets& targets, CGameObject* owner)
{
    float time = static_cast<float>(m_elapsed) / 1000.0f;
    // Only a period above 0 repeats.
    const float period = m_numKeys > 0 ? m_keys[m_numKeys - 1].m_time : 0.0f;
    const bool pulse = m_pulse && period > 0.0f;
    // Example: period 2 s, time 2.05 s becomes 0.05 s and m_elapsed 50; only one period comes off
    // per frame.
    if (pulse && time > period)
    {
        time -= period;
        m_elapsed = ToMilliseconds(time);
    }
    // The pulse wrap above has already run, so the elapsed count stays within the period even with
    // no sprites.
    if (targets.m_sprites == nullptr || m_numKeys == 0)
        return;

    const CVector2 scale = owner != nullptr ? owner->GetBody().m_scale : CVector2(1.0f, 1.0f);
    const CIndexRange range = ClampRange(m_firstSprite, m_numSprites, targets.m_numSprites);
    const int32_t count = range.m_end - range.m_begin;
    // Sprites of the range that the set does not hold still take their share of the stagger.
    const int64_t skipped = m_reverse ? static_cast<int64_t>(m_firstSprite) + m_numSprites - range.m_end
                                      : static_cast<int64_t>(range.m_begin) - m_firstSprite;
    // Example: going forwards with first -2 and count 5, two sprites are skipped, so the first one
    // drawn starts two staggers ahead.
    float stagger = static_cast<float>(skipped) * m_stagger;
    for (int32_t n = 0; n < count; ++n)
    {
        // In reverse the range is walked from its last sprite, so the stagger grows towards the
        // first.
        CSpriteInstance& sprite = targets.m_sprites[m_reverse ? range.m_end - 1 - n : range.m_begin + n];
        float keyTime = time;
        // Under pulse a staggered time wraps back by one period at most.
        if (stagger != 0.0f)
        {
            keyTime = time + stagger;
            if (pulse && keyTime > period)
                keyTime -= period;
        }
        stagger += m_stagger;
        // Every sprite is placed even without a render sprite; only colour and scale need one.
        sprite.SetPosition(ownerPosition, scale.x, scale.y);
        CRenderSprite* render = sprite.GetRenderSprite();
        if (render == nullptr)
            continue;
        CVector2 keyScale;
        // The key colour goes straight onto the render sprite, while the key scale is multiplied
        // by the owner's body scale.
        Evaluate(keyTime, render->m_colour, keyScale);
        render->m_scaleX = keyScale.x * scale.x;
        render->m_scaleY = keyScale.y * scale.y;
    }
}

void CAnimTrack::BindCollisionShapes(const CAnimTargets& targets, CGameObject& owner)
{
    // An owner without collision shapes skips the whole pass.
    CCollisionShape* root = GetObjectShapes(owner);
    if (root == nullptr)
        return;
    ForEachSprite(targets, [root](CSpriteInstance& sprite) {
        // Tag 0 means no shape follows this sprite.
        if (sprite.m_collisionTag == 0)
            return;
        CVector2 place;
        sprite.GetPosition(place);
        // The offset is measured from the root shape's world position to the sprite's place.
        const CVector2 offset = place - root->GetWorldPosition();
        if (sprite.m_collisionTagCount == 1)
        {
            if (CCollisionShape* shape = root->FindByTag(sprite.m_collisionTag, nullptr, -1))
                shape->SetAnimationOffset(offset);
            return;
        }
        // Counts above ten are cut to ten, and a count of 0 or below binds nothing. Example: a
        // count of 3 binds the tag with its low byte set to '0', '1' and '2'.
        const int32_t count =
            sprite.m_collisionTagCount < kMaxNumberedTags ? sprite.m_collisionTagCount : kMaxNumberedTags;
        for (int32_t m = 0; m < count; ++m)
        {
            const CollisionTag tag = (sprite.m_collisionTag & 0xFFFFFF00u) | static_cast<uint32_t>('0' + m);
            if (CCollisionShape* shape = root->FindByTag(tag, nullptr, -1))
                shape->SetAnimationOffset(offset);
        }
    });
}
