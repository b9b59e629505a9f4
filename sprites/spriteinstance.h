// A sprite instance: one placed, animated sprite of a definition, bound to its own render
// sprite. It sits at an offset from its owner, runs a run of frames at a rate (forwards or
// backwards, looping or not), and turns either by choosing a direction frame or by rotating
// the sprite. A collision tag binds it to shapes of its owner's chain.
//
// A definition without a sheet ("dummy", or a sheet that could not be loaded) gives instances
// without a render sprite: they keep their position themselves and every drawing operation
// does nothing.
#pragma once

#include <cstdint>

#include "collisionshape.h"
#include "vector2.h"

class CBlock;
class CRenderSprite;
class CSpriteDef;

class CSpriteInstance
{
public:
    // An empty instance (array elements): no definition, no render sprite.
    CSpriteInstance();
    // A hidden instance of the definition in the layer: frame 0, white, scale 1 x 1.
    CSpriteInstance(const CSpriteDef* def, int32_t layer);
    // Returns the render sprite to the pool.
    ~CSpriteInstance() { Release(); }
    // The render sprite belongs to exactly one instance.
    CSpriteInstance(const CSpriteInstance&) = delete;
    CSpriteInstance& operator=(const CSpriteInstance&) = delete;

    // Makes the instance afresh, as the constructor above does, releasing any render sprite
    // it held.
    void Create(const CSpriteDef* def, int32_t layer);
    // Reads the instance from a block: its render sprite goes into layer (layerOffset +
    // "drawPlane"), then "relativePos", "pos", "startFrame", "playForwards", "playLooped",
    // "forceRotate", "playRate", "invisible", "collisionTag", "numCollisionTags", "invertX" and
    // "invertY". Missing keys keep the defaults; nothing is required.
    void Load(const CBlock& block, const CSpriteDef* def, int32_t layerOffset);
    // Returns the render sprite to the pool; the instance keeps its definition.
    void Release();

    void Show();
    void Hide();

    // Places the sprite at the position, plus the offset scaled by (scaleX, scaleY) when the
    // position is relative. The offset does not turn with the owner.
    void SetPosition(const CVector2& position, float scaleX, float scaleY);
    void GetPosition(CVector2& position) const;

    // Degrees. With force rotate the sprite turns; otherwise the angle picks one of the
    // definition's frames (frame 0 facing up) and the sprite turns only by the rest of the
    // step the frame does not show.
    void SetAngle(float degrees);
    // In [0, 360); a new instance reads 270.
    float GetAngle() const;

    // Once per frame for an instance that has a play rate: advances one frame whenever one is
    // due by the game clock. Instances without a render sprite, with a single frame or none,
    // or without a positive rate do not animate.
    void Animate();

    CRenderSprite* GetRenderSprite() const { return m_pSprite; }
    const CSpriteDef* GetDef() const { return m_pDef; }

    // Written by owners directly.
    CVector2 m_offset;                  // from the owner's position ("pos")
    CollisionTag m_collisionTag = 0;    // 0 none
    int32_t m_collisionTagCount = 0;    // shapes named by the tag: 1, or "numCollisionTags"
    uint16_t m_startFrame = 0;          // first frame of the run
    int16_t m_playRate = 0;             // frames per second; 0 not animated
    bool m_looping = false;             // wraps at the end of the run instead of stopping
    bool m_forwards = false;            // frames count up; the default runs them down
    bool m_relativePosition = false;    // the offset is added to the owner's position
    bool m_forceRotate = false;         // the angle turns the sprite instead of choosing a frame

private:
    // A hidden render sprite of the definition in the layer, or none when the definition has
    // no sheet or no sprite can be had.
    void MakeRenderSprite(int32_t layer);

    const CSpriteDef* m_pDef = nullptr;
    CRenderSprite* m_pSprite = nullptr;
    float m_angle = 0.0f; // degrees, the angle given plus 90
    uint32_t m_nextFrameTime = 0;
    CVector2 m_position; // kept here when there is no render sprite
};

// Shows and places instances along the line from one point towards the other, one every
// spacing units from the first point, as many as fit in the line's length (truncated) and
// the array. Returns how many were placed.
int32_t PlaceSpritesAlongLine(CSpriteInstance* instances, int32_t capacity, const CVector2& from,
                              const CVector2& to, int32_t spacing);
