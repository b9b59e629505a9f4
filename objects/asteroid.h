// Every rock, gem, crew site, pod and alien station of the world: object kind 3, drawn and shaped
// by its definition. A destroyed rock freezes in place for half a second and then breaks; a gem or
// special object goes on its next update; a rock that drifts out of the world just goes.
#pragma once

#include <cstdint>
#include <memory>

#include "effectsinterface.h"
#include "gameobject.h"
#include "sectorobjectrecord.h"

class CAsteroidDef;
class CSpriteInstance;
class CTiledSprite;

// What the world tells the asteroids of the node in play; the zone code sets it on entering a
// node. A danger node changes the asteroids' physics and the rules of their damage.
struct CAsteroidSector
{
    int32_t m_nodeType = 0;
    int32_t m_zone = 0;
    bool m_bossNode = false;
    // The node's 200 stored asteroids (kMaxSectorObjects), kept by the world; none when the node
    // keeps no records.
    CSectorObjectRecord* m_pRecords = nullptr;
};
void SetAsteroidSector(const CAsteroidSector& sector);
const CAsteroidSector& GetAsteroidSector();
bool IsInDangerNode();

class CAsteroid final : public CGameObject
{
  public:
    // How long a new asteroid is safe from hits, and how long a destroyed rock stays in place.
    static constexpr uint32_t kSafeTime = 1000;
    static constexpr uint32_t kBreakDelay = 500;

    CAsteroid();
    ~CAsteroid() override;

    // Takes the definition (not owned), its body values and its sprite; called once right after
    // creation.
    void SetDefinition(const CAsteroidDef& def);
    const CAsteroidDef* GetAsteroidDef() const { return m_pDef; }
    // The kind of object that released this asteroid; its hits are refused. -1 for none.
    void SetSource(int32_t kind) { m_sourceKind = kind; }
    int32_t GetSource() const { return m_sourceKind; }

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    // Contact with another object: both bodies respond, and a rock that is old enough takes one
    // point of impact damage and shows its contact effect (one such effect a frame for all).
    void OnCollision(CGameObject& other) override;
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetDrawPlane(uint8_t plane) override;
    // Draws the asteroid at that scale of its sheet and scales its root circle (and radius) with
    // it: the star boss's small rocks.
    void Shrink(float scale);
    float GetRenderScale() const { return m_renderScale; }

    // What draws it: a plain sprite, or the tiles of a big one.
    const CSpriteInstance* GetSprite() const { return m_pSprite.get(); }
    const CTiledSprite* GetBigSprite() const { return m_pBigSprite.get(); }
    uint32_t GetRemovalTime() const { return m_removalTime; }
    uint32_t GetExpiryTime() const { return m_expiryTime; }
    bool GetGemCollision() const { return m_gemCollision; }
    // The gravity beam pulls the asteroid this frame with its own gem-collision rule, and keeps
    // its health here, so that stray shots do not break it on its way in.
    static constexpr int32_t kTractoredHealth = 50;
    void SetTractored(bool gemCollision, uint32_t frame);
    // Whether this asteroid keeps a record in its node (false for danger nodes' and released ones).
    bool IsTransient() const { return m_header.m_zoneSkip; }
    void SetTransient(bool transient) { m_header.m_zoneSkip = transient; }
    // Its asteroid kind (AsteroidKind); -1 before it has a definition.
    int32_t GetConfiguration() const override { return GetAsteroidKind(); }

  private:
    int32_t GetAsteroidKind() const;
    // The crew site and the aliens' stations: people let go and healing, when the ship is near.
    void UpdateSpecial(int32_t kind);
    void StartEffect(const char* name, const CVector2& position);

    bool m_gemCollision = true;
    uint32_t m_tractorFrame = 0;
    const CAsteroidDef* m_pDef = nullptr;
    std::unique_ptr<CSpriteInstance> m_pSprite;
    std::unique_ptr<CTiledSprite> m_pBigSprite;
    uint32_t m_removalTime = 0;
    uint32_t m_creationTime = 0;
    uint32_t m_expiryTime = 0;
    int32_t m_sourceKind = -1;
    EmitterId m_effect = kNoEmitter;
    float m_renderScale = 1.0f;
};

// The one way asteroids, fragments, gems, crew men and pods enter the running sector: a new
// asteroid of the kind, given a variant (the parent's where the kind has it), a push in a random
// direction and a place by its parent or the position, inside the world. With record set it is
// stored in the node's first free record (in a danger node it is transient instead); a node with
// all 200 records taken refuses it. None when refused or when the object table is full.
CAsteroid* CreateAsteroid(bool record, int32_t kind, const CAsteroid* parent, const CVector2* position);

// Makes the live asteroids of the node in play from its records. A record is outside input (it
// may come from a saved game): one whose kind, variant or position the level cannot hold is
// cleared instead. A record without a position gets a free place in the spawn sites. Unless the
// node is the boss's, one update pass settles the new asteroids before the first frame.
void PopulateAsteroidField();

// The live worms: raised by SpawnWorm, lowered when a worm's last segment dies. Explosive rocks
// release no worm while six are about, and the game flow reads it for its own.
extern int32_t g_wormCount;
constexpr int32_t kMaxWormsFromRocks = 6;

// A worm of 3 to 12 segments (object kind 14) heading from the position towards negative x, its
// health scaled by the survival stage or the zone. Segments stop when the object table is full;
// a worm whose head cannot be made does not count and is not reported.
void SpawnWorm(const CVector2& position);

// The object factory's constructor for kind 3.
std::unique_ptr<CGameObject> ConstructAsteroid(int32_t kind);
