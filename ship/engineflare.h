#pragma once
// One engine flare of a big object: a sprite on the owner, and an optional exhaust effect, that
// lights when the owner thrusts in the flare's direction. Its engine group (enginegroup.h) decides
// which flares light each frame; the flare itself steps its frames or blinks while lit.
#include <cstdint>
#include <memory>

#include "collisionshape.h"
#include "effectsinterface.h"
#include "spriteinstance.h"

class CBlock;
class CGameObject;
class CSpriteDef;

class CEngineFlare
{
public:
    // Frames of an animated flare step at most this often, in game milliseconds.
    static constexpr uint32_t kFrameStepMs = 25;
    // The layer the flares' sprites start from; each flare adds its own draw plane.
    static constexpr int32_t kBaseLayer = 10;

    CEngineFlare() = default;
    // Stops and lets go of the exhaust effect; the sprite goes with the instance.
    ~CEngineFlare();
    CEngineFlare(const CEngineFlare&) = delete;
    CEngineFlare& operator=(const CEngineFlare&) = delete;

    // Reads one "engine%i" block: the sprite of the group's definition at "pos" on layer 10 +
    // "drawPlane", shown at twice its size, and the exhaust "emitter" spawned for the owner and
    // pointed away from the thrust ("angle" - 180).
    void Load(const CBlock& block, const CSpriteDef& sprite, CGameObject& owner);
    // Each frame while lit: mirrors the sprite as the data asks, steps an animated flare's frames
    // or makes a blinking one blink.
    void Update();

    float m_angle = 0.0f;   // the thrust direction (degrees) this flare lights for
    float m_fallOff = 0.0f; // the largest difference from it at which it still lights
    CSpriteInstance m_sprite;
    EmitterId m_emitter = kNoEmitter;
    CollisionTag m_collisionTag = 0; // the owner's shape the flare rides on; 0: the owner's centre
    uint32_t m_nextFrameTime = 0;
    uint16_t m_startFrame = 0;
    uint16_t m_endFrame = 0;
    bool m_flash = false;
    bool m_invertX = false;
    bool m_invertY = false;
    bool m_rotated = true; // turned to its angle, never frame-animated
    bool m_lit = true;
    // The exhaust emits: started, and not paused since.
    bool m_exhaustOn = false;
};
