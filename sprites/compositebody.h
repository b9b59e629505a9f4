// A composite body: the picture of a big object (drones, fighters, motherships, the bosses and
// their discs, worm segments, the home station) built from a body sprite and any number of
// parts laid over it at offsets, read together with the object's collision chain, mass,
// health, damping and velocity limit. The body keeps its sprites on the object every frame.
//
// A part can carry a collision tag: a hit on a shape with that tag costs the part health and
// flashes it; at no health the part is hidden, spawns its death effect where it was and
// switches its shapes off. What the damage is, and what follows when every tagged part is
// gone, is the owner's affair.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "collisionshape.h"
#include "spritedef.h"
#include "spriteinstance.h"

class CBlock;
class CGameObject;

class CCompositePart
{
public:
    CSpriteInstance m_sprite;
    CollisionTag m_collisionTag = 0; // 0: decoration, never damaged
    int32_t m_health = 1;            // below 1: destroyed
    std::string m_deathEffect;       // empty for none
    int32_t m_drawPlane = 0;         // layer offset from the owner's layer
    uint32_t m_flashEnd = 0;         // game time the hit flash ends; 0 none pending
    bool m_damageOnly = false;       // destroyed, it leaves its shapes switched on
    bool m_moveCollisionShape = false; // the first shape with its tag follows the sprite's offset
    bool m_invulnerable = false;     // hits on its shapes are reported but do no damage
};

class CCompositeBody
{
public:
    // How long a hit flash lasts, in game milliseconds.
    static constexpr uint32_t kFlashMs = 50;

    CCompositeBody() = default;
    ~CCompositeBody() { Free(); }
    CCompositeBody(const CCompositeBody&) = delete;
    CCompositeBody& operator=(const CCompositeBody&) = delete;

    // Reads "mass", "health", "inertialDamping" and "velocitylimit", the required blocks
    // "bodySprite" and "collision", and the optional "extraSprites" with "numDefs" definitions
    // ("def%i") and "numSprites" parts ("sprite%i"). The sprites go into the owner's layer
    // (parts at their own draw plane above it). A missing required block, part or definition,
    // or a "defIdx" naming no definition, is a fatal data error.
    void Load(const CBlock& block, CGameObject& owner);
    // Once per game frame: scales the body, places and scales the parts at the owner (offsets
    // scaled, not turned), keeps destroyed parts hidden, moves the shapes of parts that carry
    // theirs, ends flashes whose time is past and animates.
    void Update(CGameObject& owner);
    // Starts a hit flash of the body and of every decoration part that is not flashing; with
    // clear set, cuts it short at the next update.
    void Flash(bool clear);
    // A hit on the owner's last contact shape: every living part with that shape's tag loses
    // the damage, flashes, and is destroyed below 1 health. An invulnerable part takes nothing
    // and ends the search. True when a part was hit; the index names the last one.
    bool DamagePartByTag(CGameObject& owner, int32_t damage, int32_t& partIndex);
    // Hides the part, spawns its death effect at it, and unless it is damage-only switches
    // off every shape of the owner's chain with its tag.
    void DestroyPart(CGameObject& owner, int32_t partIndex);
    // True when no tagged part has health left (also when there are no tagged parts).
    bool AllPartsDestroyed() const;
    // The body sprite into the layer, each part into the layer plus its draw plane.
    void SetDrawLayer(int32_t layer);
    // Shows or hides the body and every part, destroyed ones too (the next update hides them).
    void SetVisible(bool visible);
    void SnapToPixels();
    // The part of that index (in the order of the "sprite%i" blocks), or null.
    CCompositePart* GetPart(int32_t index);
    int32_t GetPartCount() const { return m_partCount; }
    // Frees the sprites and the definitions; the collision chain stays.
    void Free();

    // The chain read from "collision", for the owner to take into its physics body.
    std::unique_ptr<CCollisionShape> TakeCollisionShapes() { return std::move(m_pCollision); }

    CSpriteDef& GetBodyDef() { return m_bodyDef; }
    CSpriteInstance* GetBodySprite() { return m_pBodySprite.get(); }
    bool IsAnimated() const { return m_animated; }
    uint32_t GetBodyFlashEnd() const { return m_bodyFlashEnd; }

    // Read for the owner, which copies them into its physics body; each keeps its value when
    // its key is missing.
    int32_t m_mass = 0;
    int32_t m_health = 0;
    float m_inertialDamping = 0.0f;
    float m_velocityLimit = 0.0f;

private:
    std::unique_ptr<CCollisionShape> m_pCollision;
    // Declared before what points into them, so that they go last.
    CSpriteDef m_bodyDef;
    std::unique_ptr<CSpriteDef[]> m_extraDefs;
    int32_t m_defCount = 0;
    std::unique_ptr<CSpriteInstance> m_pBodySprite;
    std::unique_ptr<CCompositePart[]> m_parts;
    int32_t m_partCount = 0;
    uint32_t m_bodyFlashEnd = 0; // 0 none pending; 1 ends at the next update
    bool m_animated = false;
};
