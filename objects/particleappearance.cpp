/*
 * Reads an effect's appearance block into key tables, a frame range and a sprite sheet, then
 * applies them to render sprites as particles are born, age and are released. Reading happens once
 * per effect. ReadKeys fills each table through a copy step that clamps colour and alpha into 0 to
 * 255, and the frame range is clamped and put in order. At birth, InitParticle sets the start
 * frame, place, heading and first keys. On each update, PlaceAndAge moves the sprite and, when any
 * keys exist, interpolates them by life fraction through KeyValue. CreateParticleAppearance maps a
 * type name to one of the four appearance classes.
 */
#include "particleappearance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "animspriteappearance.h"
#include "blocktree.h"
#include "effectlog.h"
#include "mathutil.h"
#include "orientatedspriteappearance.h"
#include "particle.h"
#include "rendersprite.h"
#include "vector2.h"
#include "vector3.h"
#include "vector4.h"

namespace
{
constexpr int32_t kMaxSheetFrame = 0xFFFF;

// The value of one channel of a key table at the life fraction f: the key's own value with one
// key, the straight line between the two keys whose times hold f with more, and the plain
// value before the first key's time, from the last key's time on and without keys.
template <size_t N>
float KeyValue(const float (&keys)[CParticleAppearance::kMaxKeys][N], uint32_t count, size_t channel, float f,
               float plain)
{
    if (count == 0)
        return plain;
    if (count == 1)
        return keys[0][channel];
    // The time is in the last column: index 3 for colour, 1 for alpha and 2 for scale.
    constexpr size_t kTime = N - 1;
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        const float from = keys[i][kTime];
        const float to = keys[i + 1][kTime];
        // Example: alpha keys (255, 0) and (0, 1) at f 0.75 give 255 + 0.75 × (0 − 255) = 63.75.
        // Two keys with the same time never match, so the division never has a zero divisor.
        if (from <= f && f < to)
            return keys[i][channel] + (f - from) / (to - from) * (keys[i + 1][channel] - keys[i][channel]);
    }
    return plain;
}

uint32_t Byte(float value)
{
    // Truncates toward zero and keeps the low eight bits, so 63.75 becomes 63. Values read here
    // were clamped into 0 to 255 beforehand, so interpolated values stay in that range.
    return static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
}

// Reads "numKeys" and the keys "key0" ... of one key block through the getter, at most five;
// a count above five and a key the block lacks are logged and cut off there.
template <class Vector, size_t N, class Copy>
uint32_t ReadKeys(const CBlock& appearance, const char* blockName, float (&keys)[CParticleAppearance::kMaxKeys][N],
                  bool (CBlock::*get)(const char*, Vector&) const, Copy copy, const char* effectName)
{
    const CBlock* block = nullptr;
    if (!appearance.FindBlock(blockName, block))
        return 0;
    uint32_t count = 0;
    // Without "numKeys" the count stays 0 and no keys are read.
    block->GetUInt("numKeys", count);
    if (count > CParticleAppearance::kMaxKeys)
    {
        LogEffectProblem(effectName, "%s has %u keys; the first %u are used", blockName, count,
                         CParticleAppearance::kMaxKeys);
        count = CParticleAppearance::kMaxKeys;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "key%u", i);
        Vector value{};
        if (!(block->*get)(name, value))
        {
            LogEffectProblem(effectName, "%s lacks %s; the keys before it are used", blockName, name);
            // Keys read before the gap are kept, and the count returned is the index of the
            // missing key, for example 2 when key2 is absent.
            return i;
        }
        copy(value, keys[i]);
    }
    return count;
}

float ColourByte(float value)
{
    return std::clamp(value, 0.0f, 255.0f);
}
} // namespace

bool CParticleAppearance::Read(const CBlock& block, const char* effectName)
{
    m_colourKeyCount = ReadKeys(
        block, "colorKeys", m_colourKeys, &CBlock::GetVector4,
        [](const CVector4& v, float(&key)[4]) {
            key[0] = ColourByte(v.x);
            key[1] = ColourByte(v.y);
            key[2] = ColourByte(v.z);
            // The fourth component is the key's time, and it is not clamped.
            key[3] = v.w;
        },
        effectName);
    m_alphaKeyCount = ReadKeys(
        block, "alphaKeys", m_alphaKeys, &CBlock::GetVector2,
        [](const CVector2& v, float(&key)[2]) {
            key[0] = ColourByte(v.x);
            key[1] = v.y;
        },
        effectName);
    m_scaleKeyCount = ReadKeys(
        block, "scaleKeys", m_scaleKeys, &CBlock::GetVector3,
        [](const CVector3& v, float(&key)[3]) {
            key[0] = v.x;
            key[1] = v.y;
            key[2] = v.z;
        },
        effectName);

    // A missing frame value keeps its earlier value, which is 0 for a new appearance.
    block.GetInt("startFrame", m_startFrame);
    block.GetInt("endFrame", m_endFrame);
    for (int32_t* frame : {&m_startFrame, &m_endFrame})
    {
        // A sheet has at most 65535 frames.
        const int32_t inside = std::clamp(*frame, 0, kMaxSheetFrame);
        if (inside != *frame)
        {
            LogEffectProblem(effectName, "frame %d is brought within 0 to %d", *frame, kMaxSheetFrame);
            *frame = inside;
        }
    }
    if (m_endFrame < m_startFrame)
    {
        // Random starts and headings count the frames between the two.
        LogEffectProblem(effectName, "endFrame %d lies before startFrame %d; it is taken as the start", m_endFrame,
                         m_startFrame);
        m_endFrame = m_startFrame;
    }
    block.GetBool("loop", m_loop);
    block.GetBool("forceRotate", m_forceRotate);
    int32_t plane = 0;
    // The draw plane changes only when the block gives one.
    if (block.GetInt("relativeDrawPlane", plane))
        m_relativeDrawPlane = static_cast<int8_t>(plane);

    const CBlock* sprite = nullptr;
    // When the sprite block is missing, the read fails after the keys and frames have already been
    // stored.
    if (!block.FindBlock("sprite", sprite))
    {
        LogEffectProblem(effectName, "the appearance has no \"sprite\" block");
        return false;
    }
    // A sheet that does not load leaves particles without sprites: the effect still runs
    // its events and sounds.
    if (!m_sprite.Load(*sprite, true))
        LogEffectProblem(effectName, "its sprite sheet could not be loaded");
    return true;
}

void CParticleAppearance::ApplyStartKeys(CRenderSprite& sprite) const
{
    uint32_t colour = 0xFFFFFFFFu;
    // A colour key replaces the red, green and blue bytes and keeps the alpha byte. An alpha key
    // replaces only the top byte. Only the first key of each table is used here, whatever its
    // time.
    if (m_colourKeyCount > 0)
        colour = (colour & 0xFF000000u) | Byte(m_colourKeys[0][0]) << 16 | Byte(m_colourKeys[0][1]) << 8 |
                 Byte(m_colourKeys[0][2]);
    if (m_alphaKeyCount > 0)
        colour = (colour & 0x00FFFFFFu) | Byte(m_alphaKeys[0][0]) << 24;
    sprite.m_colour = colour;
    // The third scale column holds the time, so only the x and y scales reach the sprite.
    sprite.m_scaleX = m_scaleKeyCount > 0 ? m_scaleKeys[0][0] : 1.0f;
    sprite.m_scaleY = m_scaleKeyCount > 0 ? m_scaleKeys[0][1] : 1.0f;
}

void CParticleAppearance::ApplyLifeKeys(const CParticle& particle, CRenderSprite& sprite) const
{
    // A particle with zero total life never changes its look.
    if (particle.m_totalLife == 0)
        return;
    // Example: a total life of 1000 ms with 250 ms remaining gives f = 0.75.
    const float f = static_cast<float>(particle.m_totalLife - particle.m_remainingLife) /
                    static_cast<float>(particle.m_totalLife);
    // With no life remaining, f is 1 and the sprite keeps the look its previous update gave it.
    if (f >= 1.0f)
        return;
    const float red = KeyValue(m_colourKeys, m_colourKeyCount, 0, f, 255.0f);
    const float green = KeyValue(m_colourKeys, m_colourKeyCount, 1, f, 255.0f);
    const float blue = KeyValue(m_colourKeys, m_colourKeyCount, 2, f, 255.0f);
    const float alpha = KeyValue(m_alphaKeys, m_alphaKeyCount, 0, f, 255.0f);
    // The colour is packed as alpha, red, green and blue, from the top byte down.
    sprite.m_colour = Byte(alpha) << 24 | Byte(red) << 16 | Byte(green) << 8 | Byte(blue);
    sprite.m_scaleX = KeyValue(m_scaleKeys, m_scaleKeyCount, 0, f, 1.0f);
    sprite.m_scaleY = KeyValue(m_scaleKeys, m_scaleKeyCount, 1, f, 1.0f);
}

void CParticleAppearance::TurnToDirection(const CParticle& particle, CRenderSprite& sprite) const
{
    // The sheets draw particles pointing up, a quarter turn from the zero angle.
    if (m_forceRotate)
        sprite.m_angle = (particle.m_direction.GetAngle() + 90.0f) * kGamePi / 180.0f;
}

void CParticleAppearance::ShowAt(CParticle& particle, CRenderSprite& sprite) const
{
    sprite.m_x = particle.m_position.x;
    sprite.m_y = particle.m_position.y;
    sprite.SetVisible(true);
}

void CParticleAppearance::InitParticle(CParticle& particle)
{
    CRenderSprite* sprite = particle.m_pSprite;
    if (sprite == nullptr)
        return;
    // The start frame is set first. ShowAt then places the sprite at the particle and makes it
    // visible, before the heading and start keys are applied.
    sprite->m_frame = m_startFrame;
    ShowAt(particle, *sprite);
    TurnToDirection(particle, *sprite);
    ApplyStartKeys(*sprite);
}

void CParticleAppearance::PlaceAndAge(CParticle& particle, const CVector2* world) const
{
    CRenderSprite* sprite = particle.m_pSprite;
    if (sprite == nullptr)
        return;
    // Owner-relative systems pass the computed world point. The others pass null, and the
    // particle's own position is used.
    const CVector2& at = world != nullptr ? *world : particle.m_position;
    sprite->m_x = at.x;
    sprite->m_y = at.y;
    // With no keys at all, the look set at birth stays for the particle's whole life.
    if (HasLifeKeys())
        ApplyLifeKeys(particle, *sprite);
}

void CParticleAppearance::UpdateParticle(CParticle& particle, uint32_t, const CVector2* world)
{
    PlaceAndAge(particle, world);
}

void CParticleAppearance::ReleaseParticle(CParticle& particle)
{
    // Particles without sprites have nothing to hide.
    if (particle.m_pSprite != nullptr)
        particle.m_pSprite->SetVisible(false);
}

std::unique_ptr<CParticleAppearance> CreateParticleAppearance(const char* type)
{
    if (type == nullptr)
        return nullptr;
    // The "SPRITE" prefix is tried first. "ANIM_SPRITE" and "ORIENTATED_SPRITE" do not begin with
    // it, so they reach their own tests.
    if (std::strncmp(type, "SPRITE", 6) == 0)
        return std::make_unique<CParticleAppearance>();
    // Unlike the other names, "DUMMY" must match whole.
    if (std::strcmp(type, "DUMMY") == 0)
        return std::make_unique<CDummyAppearance>();
    if (std::strncmp(type, "ANIM_SPRITE", 11) == 0)
        return std::make_unique<CAnimSpriteAppearance>();
    if (std::strncmp(type, "ORIENTATED_SPRITE", 17) == 0)
        return std::make_unique<COrientatedSpriteAppearance>();
    return nullptr;
}
