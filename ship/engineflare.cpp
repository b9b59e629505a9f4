/*
 * Reads one flare's block into its sprite and exhaust emitter. While the group keeps the flare
 * lit, Update animates it: a flare not turned to an angle steps through its frame range every 25
 * ms, and a flare with flash set toggles its visibility. Update does nothing until the sprite has
 * a render sprite.
 */
#include "engineflare.h"

#include "blocktree.h"
#include "fittingdata.h"
#include "gamecontext.h"
#include "rendersprite.h"
#include "spritedef.h"

namespace
{
uint16_t ToFrame(int32_t value)
{
    // Clamps to the range a frame number holds: -3 gives 0, 70000 gives 65535.
    return static_cast<uint16_t>(value < 0 ? 0 : value > 0xFFFF ? 0xFFFF : value);
}
} // namespace

CEngineFlare::~CEngineFlare()
{
    ReleaseFittingEffect(m_emitter);
}

void CEngineFlare::Load(const CBlock& block, const CSpriteDef& sprite, CGameObject& owner)
{
    int32_t drawPlane = 0;
    block.GetInt("drawPlane", drawPlane);
    m_sprite.Create(&sprite, kBaseLayer + drawPlane);
    block.GetVector2("pos", m_sprite.m_offset);
    m_sprite.m_relativePosition = true;
    block.GetFloat("angle", m_angle);
    block.GetFloat("fallOff", m_fallOff);
    block.GetBool("rotated", m_rotated);
    block.GetBool("flash", m_flash);
    block.GetBool("invertX", m_invertX);
    block.GetBool("invertY", m_invertY);
    ReadFittingTag(block, "tag", m_collisionTag);
    int32_t frame = 0;
    if (block.GetInt("startFrame", frame))
        m_startFrame = ToFrame(frame);
    if (block.GetInt("endFrame", frame))
        m_endFrame = ToFrame(frame);

    if (CRenderSprite* render = m_sprite.GetRenderSprite())
    {
        render->m_scaleX = 2.0f;
        render->m_scaleY = 2.0f;
        render->m_frame = m_startFrame;
    }
    if (m_rotated)
    {
        m_sprite.m_forceRotate = true;
        m_sprite.SetAngle(m_angle);
    }

    std::string effect;
    if (ReadFittingName(block, "emitter", effect))
    {
        // A second Load lets go of the earlier emitter before it spawns another.
        ReleaseFittingEffect(m_emitter);
        m_emitter = SpawnFittingEffect(effect, &owner, false);
        if (CGameEffects* effects = GetFittingEffects(); effects != nullptr && m_emitter != kNoEmitter)
            effects->SetEmitterAngle(m_emitter, m_angle - 180.0f);
    }
}

void CEngineFlare::Update()
{
    CRenderSprite* render = m_sprite.GetRenderSprite();
    if (!m_lit || render == nullptr)
        return;
    if (m_invertX)
        render->m_flags |= RENDERSPRITE_FLIP_U;
    if (m_invertY)
        render->m_flags |= RENDERSPRITE_FLIP_V;

    const uint32_t now = GetGameContext().GetGameTime();
    if (!m_rotated)
    {
        if (m_startFrame != m_endFrame)
        {
            if (now >= m_nextFrameTime)
            {
                m_nextFrameTime = now + kFrameStepMs;
                const int32_t next = render->m_frame + 1;
                // Wraps back to the start frame: with frames 2 to 4 the sprite shows 2, 3, 4, 2
                // and so on, and a frame below the start also goes back to it.
                render->m_frame = next > m_endFrame || next < m_startFrame ? m_startFrame : next;
            }
            // An animated flare returns here, so it never reaches the blink below.
            return;
        }
        render->m_frame = m_startFrame;
    }
    if (m_flash && now > m_nextFrameTime)
    {
        // Marking the current time makes the next toggle wait for game time to move on, so the
        // flare flips once in each frame in which the time has advanced.
        m_nextFrameTime = now;
        render->SetVisible(!render->IsVisible());
    }
}
