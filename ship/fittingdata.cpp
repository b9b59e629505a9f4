/*
 * Wraps the block reader and the effect manager for the fittings. Each helper answers false, none
 * or null, or does nothing, when its key, effect manager, emitter or tag is missing.
 */
#include "fittingdata.h"

#include "blocktree.h"
#include "gamecontext.h"
#include "gameobject.h"

bool ReadFittingName(const CBlock& block, const char* key, std::string& out)
{
    // The zeroed buffer holds CBlockValue::kMaxValue characters plus a terminator; a 60-character
    // name then keeps only its first 47.
    char text[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, text, sizeof(text)))
        return false;
    out.assign(text);
    if (out.size() > static_cast<size_t>(kMaxFittingName))
        out.resize(static_cast<size_t>(kMaxFittingName));
    return true;
}

bool ReadFittingTag(const CBlock& block, const char* key, CollisionTag& out)
{
    char text[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, text, sizeof(text)))
        return false;
    out = MakeTag(text);
    return true;
}

CGameEffects* GetFittingEffects()
{
    return GetGameContext().GetEffectManager();
}

EmitterId SpawnFittingEffect(const std::string& name, CGameObject* owner, bool recyclable)
{
    CGameEffects* effects = GetFittingEffects();
    if (name.empty() || effects == nullptr)
        return kNoEmitter;
    return effects->SpawnEffect(name.c_str(), owner, recyclable, false, false);
}

void ReleaseFittingEffect(EmitterId& emitter)
{
    if (emitter == kNoEmitter)
        return;
    if (CGameEffects* effects = GetFittingEffects())
        effects->StopEmitter(emitter, true);
    // Reset even when there is no effect manager, so the caller never keeps an id it has let go.
    emitter = kNoEmitter;
}

void PlaceFittingEffect(EmitterId emitter, const CGameObject& owner, const CVector2& place)
{
    CGameEffects* effects = GetFittingEffects();
    if (emitter == kNoEmitter || effects == nullptr)
        return;
    // The velocity below is scaled from frames to seconds: 2 units a frame at 60 frames a second
    // becomes 120 units a second.
    effects->SetEmitterPosition(emitter, place);
    // The body moves per frame, the emitter per second.
    effects->SetEmitterVelocity(emitter,
                                owner.GetBody().m_velocity * static_cast<float>(GetGameContext().GetFrameRate()));
}

CCollisionShape* FindOwnerShape(CGameObject& owner, CollisionTag tag)
{
    CCollisionShape* root = GetObjectShapes(owner);
    // Tag 0 answers none, which the engine group takes as riding the owner's centre.
    if (tag == 0 || root == nullptr)
        return nullptr;
    return root->FindByTag(tag, nullptr, -1);
}

void SwitchOffOwnerShapes(CGameObject& owner, CollisionTag tag)
{
    if (tag == 0)
        return;
    // Walks the whole chain, so every shape carrying the tag is switched off, not only the first.
    for (CCollisionShape* shape = GetObjectShapes(owner); shape != nullptr; shape = shape->GetNext())
        if (shape->GetTag() == tag)
            shape->SetDisabled(true);
}
