#pragma once
// The worm: a chain of segments (object kind 14, team 1) that winds through the sector towards the
// player's ship or station. The front segment steers and thrusts; every other one is pulled along
// by springs to its neighbours and faces the one ahead. A segment can be shot on its own: the
// chain closes up, the first segment behind the gap becomes a new head (it shrinks, takes the
// head's look and grows back), and a segment left with no neighbour dies by itself.
//
// The live-worm counter (g_wormCount) counts worms, not chains: every segment of a spawned worm
// shares one tally of its live segments, and the counter drops once, when the tally reaches 0,
// however the worm was cut up and in whatever order its segments died or were removed.
#include <cstdint>
#include <memory>

#include "compositebody.h"
#include "gameobject.h"

// The segments still alive of one spawned worm.
struct CWormTally
{
    int32_t m_live = 0;
};

class CWorm final : public CGameObject
{
  public:
    static constexpr const char* kWormFile = "data\\enemies\\worm.txt";
    static constexpr float kRestLength = 64.0f;
    static constexpr float kSpring = 0.2f;
    static constexpr float kMaxGap = 96.0f;
    static constexpr float kMinGap = 32.0f;
    static constexpr float kShapesAhead = 64.0f;
    static constexpr float kTurnRate = 50.0f; // degrees a second
    static constexpr float kAlignedDegrees = 10.0f;
    static constexpr float kFlowScale = 5.0f;
    static constexpr float kShrink = 0.95f;
    static constexpr float kSmallest = 0.15f;
    static constexpr float kRegrowth = 0.1f;
    static constexpr int32_t kVelocityLimit = 250;
    static constexpr float kDamping = 0.9f;
    // Render frames of the segment sheet.
    static constexpr int32_t kHeadFrame = 0;
    static constexpr int32_t kBodyFrame = 1;

    CWorm();
    // A segment removed before it died still leaves its worm's tally.
    ~CWorm() override;

    void Update() override;
    bool Move() override;
    void PostMove() override;
    // Drops a gem now and then, and goes.
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    // True when the hit landed (whether or not it killed).
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    void SetFrozen(bool) override {}
    void ReadProperties(CBlock& block) override;
    void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts) override;
    void Load(const char* fileName) override;
    void SetDrawPlane(uint8_t plane) override;
    void EmptyHook() override {}

    // Makes this segment one of a worm: it counts in the worm's tally and, behind a leader,
    // follows it (the leader takes it as its follower) and shows the body's look.
    void JoinWorm(const std::shared_ptr<CWormTally>& tally, CWorm* leader);

    ObjectId GetLeader() const { return m_leader; }
    ObjectId GetFollower() const { return m_follower; }
    float GetThrust() const { return m_thrust; }
    bool IsHead() const { return m_leader == kNoObjectId && m_follower != kNoObjectId; }
    CCompositeBody& GetCompositeBody() { return m_compositeBody; }
    // The render frame the body sprite shows (head or body); the head frame without a sprite.
    int32_t GetFrame();
    void SetFrame(int32_t frame);

  private:
    void SteerHead();
    // Leaves the worm's tally once; the live-worm counter drops with the last segment.
    void LeaveTally();

    CCompositeBody m_compositeBody;
    ObjectId m_follower = kNoObjectId;
    ObjectId m_leader = kNoObjectId;
    float m_thrust = 0.0f;
    std::shared_ptr<CWormTally> m_pTally;
    bool m_dead = false;
};

// The object factory's constructor for kind 14.
std::unique_ptr<CGameObject> ConstructWorm(int32_t kind);
