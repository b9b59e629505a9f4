/*
 * Implements the sprite instance. Create or Load binds it to a definition and takes a render
 * sprite from the global manager. After that, SetPosition, SetAngle and Animate write straight
 * into that render sprite, or into the instance's own fields when it has none. Create goes through
 * MakeRenderSprite, which calls Release first, so remaking an instance returns its old render
 * sprite before taking another. Frame timing runs on the game clock through m_nextFrameTime.
 */
#include "spriteinstance.h"

#include <cmath>

#include "blocktree.h"
#include "gamecontext.h"
#include "mathutil.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spritemanager.h"

// The frame timer starts at the current game time, so a later Animate never sees a stale deadline.
CSpriteInstance::CSpriteInstance() : m_nextFrameTime(GameTimeNow()) {}

CSpriteInstance::CSpriteInstance(const CSpriteDef* def, int32_t layer)
{
    // Members already hold their defaults here, so Release inside Create finds no sprite to
    // return.
    Create(def, layer);
}

void CSpriteInstance::MakeRenderSprite(int32_t layer)
{
    // Any render sprite held from an earlier Create goes back to the pool before a new one is
    // taken.
    Release();
    CRenderSprite* sprite = nullptr;
    if (m_pDef == nullptr || !m_pDef->HasSheet() || g_pSpriteManager == nullptr ||
        !g_pSpriteManager->CreateSprite(layer, m_pDef->GetSheet(), sprite))
        return;
    // A pooled sprite keeps its last owner's values until it is given its own.
    sprite->m_x = m_offset.x;
    sprite->m_y = m_offset.y;
    sprite->m_frame = 0;
    // All bits set: white, matching what the header promises for a new instance.
    sprite->m_colour = 0xFFFFFFFFu;
    sprite->m_scaleX = 1.0f;
    sprite->m_scaleY = 1.0f;
    sprite->m_angle = 0.0f;
    m_pSprite = sprite;
}

void CSpriteInstance::Create(const CSpriteDef* def, int32_t layer)
{
    m_pDef = def;
    m_offset = CVector2();
    m_position = CVector2();
    // MakeRenderSprite copies m_offset into the sprite, so the offset must be reset before this
    // call.
    MakeRenderSprite(layer);
    m_angle = 0.0f;
    m_playRate = 0;
    m_startFrame = 0;
    m_looping = false;
    m_forwards = false;
    m_relativePosition = false;
    m_forceRotate = false;
    m_collisionTag = 0;
    m_collisionTagCount = 0;
    m_nextFrameTime = GameTimeNow();
}

void CSpriteInstance::Load(const CBlock& block, const CSpriteDef* def, int32_t layerOffset)
{
    // A block without "drawPlane" puts the sprite in the owner's own layer.
    int32_t drawPlane = 0;
    block.GetInt("drawPlane", drawPlane);
    // A layer outside the manager's range is refused by CreateSprite, which leaves the instance
    // without a render sprite.
    Create(def, layerOffset + drawPlane);

    block.GetBool("relativePos", m_relativePosition);
    // The sprite is moved only when "pos" is present; otherwise the zero offset set by Create
    // stands.
    if (block.GetVector2("pos", m_offset) && m_pSprite != nullptr)
    {
        m_pSprite->m_x = m_offset.x;
        m_pSprite->m_y = m_offset.y;
    }
    int32_t value = 0;
    if (block.GetInt("startFrame", value))
        m_startFrame = static_cast<uint16_t>(value);
    // Applied even without a "startFrame" key, so the sprite shows frame 0 in that case.
    if (m_pSprite != nullptr)
        m_pSprite->m_frame = m_startFrame;
    block.GetBool("playForwards", m_forwards);
    block.GetBool("playLooped", m_looping);
    block.GetBool("forceRotate", m_forceRotate);
    if (block.GetInt("playRate", value))
        m_playRate = static_cast<int16_t>(value);

    bool invisible = false;
    // Visible unless the block explicitly says "invisible" is true.
    if (block.GetBool("invisible", invisible) && invisible)
        Hide();
    else
        Show();

    char tag[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("collisionTag", tag, sizeof(tag)))
    {
        // "numCollisionTags" is read only alongside a tag; without a tag the count stays 0.
        m_collisionTag = MakeTag(tag);
        m_collisionTagCount = 1;
        uint32_t count = 0;
        if (block.GetUInt("numCollisionTags", count))
            m_collisionTagCount = static_cast<int32_t>(count);
    }

    bool invert = false;
    // Flip flags are added on top of the flags the pooled sprite was given, and are never cleared
    // here.
    if (m_pSprite != nullptr && block.GetBool("invertX", invert) && invert)
        m_pSprite->m_flags |= RENDERSPRITE_FLIP_U;
    invert = false;
    if (m_pSprite != nullptr && block.GetBool("invertY", invert) && invert)
        m_pSprite->m_flags |= RENDERSPRITE_FLIP_V;
    // Restarts the animation timer so the first frame step comes one interval after loading.
    m_nextFrameTime = GameTimeNow();
}

void CSpriteInstance::Release()
{
    if (m_pSprite == nullptr)
        return;
    // A manager that has shut down took its sprites with it.
    if (g_pSpriteManager != nullptr)
        g_pSpriteManager->DeleteSprite(m_pSprite);
    m_pSprite = nullptr;
}

void CSpriteInstance::Show()
{
    if (m_pSprite != nullptr)
        m_pSprite->SetVisible(true);
}

void CSpriteInstance::Hide()
{
    if (m_pSprite != nullptr)
        m_pSprite->SetVisible(false);
}

void CSpriteInstance::SetPosition(const CVector2& position, float scaleX, float scaleY)
{
    CVector2 place = position;
    // For example, a position of (100, 50) with an offset of (10, -4) and scale (2, 1) places the
    // sprite at (120, 46).
    if (m_relativePosition)
    {
        place.x += scaleX * m_offset.x;
        place.y += scaleY * m_offset.y;
    }
    if (m_pSprite != nullptr)
    {
        m_pSprite->m_x = place.x;
        m_pSprite->m_y = place.y;
    }
    else
    {
        // Without a render sprite, the position is kept here so that GetPosition can return it.
        m_position = place;
    }
}

void CSpriteInstance::GetPosition(CVector2& position) const
{
    if (m_pSprite != nullptr)
        position.Set(m_pSprite->m_x, m_pSprite->m_y);
    else
        position = m_position;
}

void CSpriteInstance::SetAngle(float degrees)
{
    // The stored angle is the given angle plus 90 degrees; GetAngle subtracts the 90 again.
    float angle = degrees + 90.0f;
    if (m_pSprite == nullptr)
    {
        m_angle = angle;
        return;
    }
    if (m_forceRotate)
    {
        m_angle = angle;
        m_pSprite->m_angle = DegreesToRadians(angle);
        return;
    }
    // Into [0, 360) in one step however large the angle; an angle that is no number faces up.
    angle = std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
    if (angle < 0.0f)
        angle += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360.0f in float, which would break
    // the [0, 360) range.
    if (angle >= 360.0f)
        angle = 0.0f;
    m_angle = angle;
    const int32_t count = m_pDef != nullptr ? m_pDef->m_frameCount : 0;
    if (count < 1)
        return;
    // Example: 8 frames give a step of 45; 100 degrees becomes 190, so frame floor(190 / 45) = 4
    // is chosen.
    const float step = 360.0f / static_cast<float>(count);
    int32_t frame = static_cast<int32_t>(std::floor(angle / step));
    // Guards against float rounding that would push the frame index to count.
    if (frame >= count)
        frame = 0;
    const int32_t shown = frame + m_startFrame;
    m_pSprite->m_frame = shown;
    // The start frame counts into the turn the frame is taken to show.
    m_pSprite->m_angle = DegreesToRadians(angle - static_cast<float>(shown) * step);
}

float CSpriteInstance::GetAngle() const
{
    const float angle = m_angle - 90.0f;
    // A new instance has m_angle 0, which reads back as -90 + 360 = 270.
    return angle < 0.0f ? angle + 360.0f : angle;
}

void CSpriteInstance::Animate()
{
    // Without a positive rate there is no interval, and without frames nothing to run through.
    if (m_pSprite == nullptr || m_pDef == nullptr || m_pDef->m_frameCount <= 1 || m_playRate <= 0)
        return;
    const uint32_t now = GameTimeNow();
    if (now < m_nextFrameTime)
        return;
    // Example: a rate of 12 gives 83 ms. A frame 20 ms late schedules the next one for now + 63; a
    // frame 83 ms or more late schedules it for now + 83.
    const uint32_t interval = static_cast<uint32_t>(1000.0f / static_cast<float>(m_playRate));
    // A frame drawn a little late shortens the next interval; a whole interval late is dropped.
    const uint32_t late = now - m_nextFrameTime;
    m_nextFrameTime = late > 0 && late < interval ? now + interval - late : now + interval;

    const int32_t start = m_startFrame;
    const int32_t count = m_pDef->m_frameCount;
    // Example: start 2 and count 4 give the run 2..5. Stepping backwards from 2 gives 1, which
    // wraps to 5 when looping and otherwise stays at 2.
    int32_t frame = m_pSprite->m_frame + (m_forwards ? 1 : -1);
    if (frame < start)
        frame = m_looping ? start + count - 1 : start;
    else if (frame >= start + count)
        frame = m_looping ? start : start + count - 1;
    m_pSprite->m_frame = frame;
}

int32_t PlaceSpritesAlongLine(CSpriteInstance* instances, int32_t capacity, const CVector2& from,
                              const CVector2& to, int32_t spacing)
{
    if (instances == nullptr || capacity <= 0 || spacing <= 0)
        return 0;
    const CVector2 line = to - from;
    const float length = line.Length();
    // Bounded by the array before it becomes an int, so no length overflows the count.
    const float fit = length / static_cast<float>(spacing);
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(fit >= 1.0f))
        return 0;
    // Example: a length of 35 with a spacing of 10 gives a fit of 3.5, so 3 sprites are placed, at
    // 0, 10 and 20 units from the first point.
    const int32_t count = fit >= static_cast<float>(capacity) ? capacity : static_cast<int32_t>(fit);
    // Safe to divide, because a fit of at least 1 means the length is at least the spacing, which
    // is positive.
    const CVector2 direction = line / length;
    for (int32_t i = 0; i < count; ++i)
    {
        instances[i].Show();
        instances[i].SetPosition(from + direction * static_cast<float>(spacing * i), 1.0f, 1.0f);
    }
    return count;
}
