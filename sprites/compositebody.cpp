/*
 * Builds a composite body's sprites and drives them. Load reads the body sprite, the collision
 * chain and the optional extra definitions and parts from one data block, and Update then keeps
 * them on the owner every frame. The hit methods work from the contact shape that the last chain
 * test left on the owner's first collision shape. DamagePartByTag finds parts by that shape's tag
 * and hands those below 1 health to DestroyPart, which hides them, spawns their effect and
 * disables their tagged shapes. Flash timers are game times that Update ends through
 * EndFlashIfDue, with 0 meaning none pending.
 */
#include "compositebody.h"

#include "blocktree.h"
#include "datablocks.h"
#include "effectsinterface.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "rendersprite.h"
#include "spritemanager.h"

namespace
{
// The data give sprite angles in degrees; a render sprite turns in radians.
void ReadAngle(const CBlock& block, CSpriteInstance& sprite)
{
    // Without an "angle" key, or without a render sprite, the sprite keeps the angle it already
    // had.
    float degrees = 0.0f;
    if (block.GetFloat("angle", degrees) && sprite.GetRenderSprite() != nullptr)
        sprite.GetRenderSprite()->m_angle = DegreesToRadians(degrees);
}

// A block with "playRate" animates its sprite from "startFrame" (0 when missing), looping.
// True when the block gives a rate.
bool ReadPlayback(const CBlock& block, CSpriteInstance& sprite, bool forwards)
{
    // Without "playRate" nothing changes: the sprite keeps its current playback settings.
    int32_t rate = 0;
    if (!block.GetInt("playRate", rate))
        return false;
    // The rate and the start frame are held in 16-bit fields, so the data values are narrowed
    // here.
    sprite.m_playRate = static_cast<int16_t>(rate);
    sprite.m_forwards = forwards;
    int32_t start = 0;
    block.GetInt("startFrame", start);
    sprite.m_startFrame = static_cast<uint16_t>(start);
    // The render sprite shows the start frame at once, before the first Animate call.
    if (sprite.GetRenderSprite() != nullptr)
        sprite.GetRenderSprite()->m_frame = sprite.m_startFrame;
    sprite.m_looping = true;
    return true;
}

// Ends a flash once the game time has passed its end time. With flashEnd 1050, now 1050 leaves it
// alone, while now 1051 clears the flag and resets flashEnd to 0 so that a new flash can start.
// The time is reset even without a render sprite.
void EndFlashIfDue(uint32_t& flashEnd, CRenderSprite* sprite, uint32_t now)
{
    if (flashEnd == 0 || flashEnd >= now)
        return;
    flashEnd = 0;
    if (sprite != nullptr)
        sprite->ClearFlash();
}
} // namespace

void CCompositeBody::Load(const CBlock& block, CGameObject& owner)
{
    // Free runs first, so a second Load replaces the sprites and definitions of the first instead
    // of adding to them.
    Free();
    // The owner's draw plane is the layer for the body sprite and is also handed to each part's
    // sprite.
    const int32_t layer = owner.GetHeader().m_drawPlane;
    block.GetInt("mass", m_mass);
    block.GetInt("health", m_health);
    block.GetFloat("inertialDamping", m_inertialDamping);
    block.GetFloat("velocitylimit", m_velocityLimit);

    const CBlock& body = RequireBlock(block, "bodySprite");
    m_bodyDef.Load(body, true);
    m_pBodySprite = std::make_unique<CSpriteInstance>(&m_bodyDef, layer);
    m_pBodySprite->Show();
    ReadAngle(body, *m_pBodySprite);
    // Only the body's playback sets m_animated; a part's rate is left for Update to act on.
    m_animated = ReadPlayback(body, *m_pBodySprite, true);

    // The chain waits here until the owner takes it with TakeCollisionShapes; a chain from an
    // earlier Load that was not taken is replaced.
    m_pCollision = ReadCollisionShapes(RequireBlock(block, "collision"));

    // Without "extraSprites" the body has no definitions and no parts, because Free has already
    // set both counts to 0.
    const CBlock* extras = nullptr;
    if (!block.FindBlock("extraSprites", extras))
        return;
    // Every definition and every part needs a block of its own.
    m_defCount = ReadCount(*extras, "numDefs", extras->GetNumChildren());
    // No array is made for a count of 0, and the loop below then reads nothing.
    if (m_defCount > 0)
        m_extraDefs = std::make_unique<CSpriteDef[]>(static_cast<size_t>(m_defCount));
    for (int32_t i = 0; i < m_defCount; ++i)
        m_extraDefs[i].Load(RequireNumberedBlock(*extras, "def", i), true);

    m_partCount = ReadCount(*extras, "numSprites", extras->GetNumChildren());
    if (m_partCount > 0)
        m_parts = std::make_unique<CCompositePart[]>(static_cast<size_t>(m_partCount));
    // One buffer serves the texts of every part. A part without a key keeps that field's default
    // rather than the previous part's text, because the fields are set only on a successful read.
    char text[CBlockValue::kMaxValue + 1] = {};
    for (int32_t i = 0; i < m_partCount; ++i)
    {
        const CBlock& source = RequireNumberedBlock(*extras, "sprite", i);
        CCompositePart& part = m_parts[i];
        source.GetInt("drawPlane", part.m_drawPlane);
        // A part without "defIdx" uses definition 0. With "numDefs" missing or 0, every part
        // therefore names no definition and ends the program.
        int32_t def = 0;
        source.GetInt("defIdx", def);
        if (def < 0 || def >= m_defCount)
            EndWithSpriteDataError("\"sprite%d\": \"defIdx\" %d names no definition (%d)", static_cast<int>(i),
                                   static_cast<int>(def), static_cast<int>(m_defCount));
        if (source.GetString("collisionTag", text, sizeof(text)))
            part.m_collisionTag = MakeTag(text);
        source.GetBool("damageOnly", part.m_damageOnly);
        source.GetBool("invulnerable", part.m_invulnerable);
        source.GetBool("moveCollisionObj", part.m_moveCollisionShape);
        source.GetInt("health", part.m_health);
        if (source.GetString("deathEffect", text, sizeof(text)))
            part.m_deathEffect = text;

        // The sprite is loaded against its definition, shown and placed at the owner's position at
        // scale 1, so it appears in place before the first Update scales it.
        part.m_sprite.Load(source, &m_extraDefs[def], layer);
        part.m_sprite.Show();
        part.m_sprite.SetPosition(owner.GetPosition(), 1.0f, 1.0f);
        ReadAngle(source, part.m_sprite);
        // The direction defaults to the one the sprite's own Load set, and "playForwards"
        // overrides it. ReadPlayback's result is not kept for parts; Update animates any part
        // whose rate is nonzero.
        bool forwards = part.m_sprite.m_forwards;
        source.GetBool("playForwards", forwards);
        ReadPlayback(source, part.m_sprite, forwards);
    }
}

void CCompositeBody::Update(CGameObject& owner)
{
    // The scale comes from the owner's physics body every frame, so the sprites follow any change
    // to it.
    const CVector2& scale = owner.GetBody().m_scale;
    const CVector2& position = owner.GetPosition();
    const uint32_t now = GameTimeNow();
    if (m_pBodySprite != nullptr)
    {
        if (CRenderSprite* sprite = m_pBodySprite->GetRenderSprite())
        {
            sprite->m_scaleX = scale.x;
            sprite->m_scaleY = scale.y;
            EndFlashIfDue(m_bodyFlashEnd, sprite, now);
        }
        // Animation depends on the play rate, not on m_animated.
        if (m_pBodySprite->m_playRate != 0)
            m_pBodySprite->Animate();
    }
    // Fetched once per frame; the owner may have no chain, in which case no shape is moved.
    CCollisionShape* shapes = GetObjectShapes(owner);
    for (int32_t i = 0; i < m_partCount; ++i)
    {
        CCompositePart& part = m_parts[i];
        part.m_sprite.SetPosition(position, scale.x, scale.y);
        CRenderSprite* sprite = part.m_sprite.GetRenderSprite();
        if (sprite != nullptr)
        {
            sprite->m_scaleX = scale.x;
            sprite->m_scaleY = scale.y;
        }
        // This runs every frame, so SetVisible(true) shows a destroyed part only until the next
        // update.
        if (part.m_health < 1)
            part.m_sprite.Hide();
        // FindByTag with index -1 gives the first shape carrying the tag (the first shape itself
        // when it carries it), and only that one shape follows the sprite's offset.
        if (part.m_moveCollisionShape && part.m_collisionTag != 0 && shapes != nullptr)
            if (CCollisionShape* shape = shapes->FindByTag(part.m_collisionTag, nullptr, -1))
                shape->SetOffset(part.m_sprite.m_offset);
        if (sprite != nullptr)
            EndFlashIfDue(part.m_flashEnd, sprite, now);
        if (part.m_sprite.m_playRate != 0)
            part.m_sprite.Animate();
    }
}

void CCompositeBody::Flash(bool clear)
{
    const uint32_t now = GameTimeNow();
    CRenderSprite* body = m_pBodySprite != nullptr ? m_pBodySprite->GetRenderSprite() : nullptr;
    // A body flash that is already pending is neither restarted nor lengthened. Clearing sets its
    // end to 1, which the next Update finds past and clears.
    if (body != nullptr && m_bodyFlashEnd == 0)
    {
        if (clear)
        {
            m_bodyFlashEnd = 1;
            body->ClearFlash();
        }
        else
        {
            body->SetFlash();
            m_bodyFlashEnd = now + kFlashMs;
        }
    }
    // Tagged parts flash only when they are hit.
    for (int32_t i = 0; i < m_partCount; ++i)
    {
        CCompositePart& part = m_parts[i];
        CRenderSprite* sprite = part.m_sprite.GetRenderSprite();
        // A part that is already flashing is skipped, so its end time stays as it was.
        if (sprite == nullptr || part.m_collisionTag != 0 || part.m_flashEnd != 0)
            continue;
        if (clear)
        {
            sprite->ClearFlash();
            m_bodyFlashEnd = 1;
        }
        else
        {
            sprite->SetFlash();
            part.m_flashEnd = now + kFlashMs;
        }
    }
}

bool CCompositeBody::DamagePartByTag(CGameObject& owner, int32_t damage, int32_t& partIndex)
{
    CCollisionShape* shapes = GetObjectShapes(owner);
    // After a chain test, the owner's first shape names the shape of its chain that made the
    // reported contact, or none after a miss. An untagged contact shape hits no part.
    CCollisionShape* contact = shapes != nullptr ? shapes->GetContact() : nullptr;
    if (contact == nullptr || contact->GetTag() == 0)
        return false;
    const CollisionTag tag = contact->GetTag();
    const uint32_t now = GameTimeNow();
    bool hit = false;
    // Every living part with the tag is damaged, not only the first. An invulnerable one returns
    // at once, after any earlier parts with the tag have already taken damage.
    for (int32_t i = 0; i < m_partCount; ++i)
    {
        CCompositePart& part = m_parts[i];
        if (part.m_health <= 0 || part.m_collisionTag != tag)
            continue;
        if (part.m_invulnerable)
        {
            partIndex = i;
            return true;
        }
        // A running flash is not restarted, but the damage still counts.
        if (part.m_flashEnd == 0)
        {
            if (CRenderSprite* sprite = part.m_sprite.GetRenderSprite())
                sprite->SetFlash();
            part.m_flashEnd = now + kFlashMs;
        }
        // For example, health 3 and damage 5 leave -2, which is below 1, so the part is destroyed
        // and its health becomes 0.
        part.m_health -= damage;
        if (part.m_health < 1)
            DestroyPart(owner, i);
        partIndex = i;
        hit = true;
    }
    return hit;
}

void CCompositeBody::DestroyPart(CGameObject& owner, int32_t partIndex)
{
    // An index outside 0 to the part count does nothing.
    CCompositePart* part = GetPart(partIndex);
    if (part == nullptr)
        return;
    part->m_sprite.Hide();
    // Health 0 keeps the part out of DamagePartByTag's search and counts it as gone in
    // AllPartsDestroyed.
    part->m_health = 0;

    CGameContext& game = GetGameContext();
    CGameEffects* effects = game.GetEffectManager();
    // The effect needs a running effect manager and a name; the part is destroyed either way.
    if (effects != nullptr && !part->m_deathEffect.empty())
    {
        const EmitterId emitter = effects->SpawnEffect(part->m_deathEffect.c_str(), &owner, true, false, false);
        if (emitter != kNoEmitter)
        {
            CVector2 where;
            part->m_sprite.GetPosition(where);
            effects->SetEmitterPosition(emitter, where);
            // The body moves per frame, the emitter per second.
            effects->SetEmitterVelocity(emitter,
                                        owner.GetBody().m_velocity * static_cast<float>(game.GetFrameRate()));
            effects->StartEmitter(emitter);
        }
    }

    // A decoration (no tag) has no shapes of its own: switching off the untagged ones would take
    // the owner's root circle and every plain shape with it, and nothing could touch it again.
    if (part->m_damageOnly || part->m_collisionTag == 0)
        return;
    // The whole chain is walked, the first shape included, and every shape with the tag is
    // switched off, not only the first.
    for (CCollisionShape* shape = GetObjectShapes(owner); shape != nullptr; shape = shape->GetNext())
        if (shape->GetTag() == part->m_collisionTag)
            shape->SetDisabled(true);
}

bool CCompositeBody::AllPartsDestroyed() const
{
    // Untagged parts never count, so a body that has only decorations counts as destroyed from the
    // start.
    for (int32_t i = 0; i < m_partCount; ++i)
        if (m_parts[i].m_collisionTag != 0 && m_parts[i].m_health > 0)
            return false;
    return true;
}

void CCompositeBody::SetDrawLayer(int32_t layer)
{
    // Without a sprite manager, no sprite is moved.
    if (g_pSpriteManager == nullptr)
        return;
    if (m_pBodySprite != nullptr)
        g_pSpriteManager->MoveSpriteToLayer(m_pBodySprite->GetRenderSprite(), layer);
    for (int32_t i = 0; i < m_partCount; ++i)
        g_pSpriteManager->MoveSpriteToLayer(m_parts[i].m_sprite.GetRenderSprite(), layer + m_parts[i].m_drawPlane);
}

void CCompositeBody::SetVisible(bool visible)
{
    if (m_pBodySprite != nullptr)
        visible ? m_pBodySprite->Show() : m_pBodySprite->Hide();
    for (int32_t i = 0; i < m_partCount; ++i)
        visible ? m_parts[i].m_sprite.Show() : m_parts[i].m_sprite.Hide();
}

void CCompositeBody::SnapToPixels()
{
    // This only sets the flag; nothing here clears it again.
    if (m_pBodySprite != nullptr && m_pBodySprite->GetRenderSprite() != nullptr)
        m_pBodySprite->GetRenderSprite()->SetPixelSnap();
    for (int32_t i = 0; i < m_partCount; ++i)
        if (CRenderSprite* sprite = m_parts[i].m_sprite.GetRenderSprite())
            sprite->SetPixelSnap();
}

CCompositePart* CCompositeBody::GetPart(int32_t index)
{
    return index >= 0 && index < m_partCount ? &m_parts[index] : nullptr;
}

void CCompositeBody::Free()
{
    // The instances are released before the definitions they point into. The collision chain and
    // the physics values are left as they are.
    m_pBodySprite.reset();
    m_parts.reset();
    m_partCount = 0;
    m_bodyDef.Release();
    m_extraDefs.reset();
    m_defCount = 0;
    // The flash state is reset as well, so a reloaded body starts with no flash pending.
    m_bodyFlashEnd = 0;
    m_animated = false;
}
