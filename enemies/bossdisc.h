#pragma once
// One of the disc boss's four discs: object kind 13, team 1. A separate object so that it collides,
// takes hits and dies on its own, but it does not steer itself: every frame it jumps to the place
// its slot in the boss worked out, and its own step after the jump carries only what knocked it
// (so a collision moves it off its path). Only a touch (the hit flag, which makes the boss skip one
// step of its path) and its death travel back. Its decoration spins up and down as it goes.
#include <cstdint>
#include <memory>
#include <string>

#include "compositebody.h"
#include "gameobject.h"

class CBlock;

class CBossDisc final : public CGameObject
{
  public:
    static constexpr uint32_t kDeathDelay = 500;
    static constexpr int32_t kVelocityLimit = 100;
    static constexpr float kDamping = 0.98f;
    // A disc touching the player's ship hurts it twice as hard as a plain contact.
    static constexpr int32_t kContactScale = 2;

    CBossDisc();
    ~CBossDisc() override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    // Whatever it touched: the boss skips one step of its path.
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override { m_hit = true; }
    void OnCollision(CGameObject& other) override;
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool) override {}
    void SetFrozen(bool) override {}
    void ReadDefinition(const char16_t*, CLinkedList<const char16_t*>&) override {}
    void Load(const char*) override {}
    void SetDrawPlane(uint8_t) override {}
    void EmptyHook() override {}
    int32_t GetContactDamageScale() const override { return kContactScale; }

    // Reads the boss's "disc" block: its body, its death effect and its physics, and whose it is.
    void Read(const CBlock& block, CGameObject& owner, int32_t slot);

    ObjectId GetOwner() const { return m_owner; }
    int32_t GetSlot() const { return m_slot; }
    bool IsHit() const { return m_hit; }
    void ClearHit() { m_hit = false; }
    bool IsDying() const { return m_deathTime != 0; }
    float GetSpin() const { return m_spin; }
    float GetMaxSpin() const { return m_maxSpin; }
    float GetSpinChange() const { return m_spinChange; }
    void SetSpin(float spin, float change, float maximum)
    {
        m_spin = spin;
        m_spinChange = change;
        m_maxSpin = maximum;
    }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }

  private:
    CCompositeBody m_compositeBody;
    uint32_t m_deathTime = 0;
    float m_maxSpin = 0.0f;
    float m_spinChange = 0.0f;
    float m_spin = 0.0f;
    ObjectId m_owner = kNoObjectId;
    int32_t m_slot = 0;
    std::string m_deathEffect;
    bool m_hit = false;
};

std::unique_ptr<CGameObject> ConstructBossDisc(int32_t kind);
