// The level's asteroid definitions: for each of the 18 kinds of rock, gem, crew site, pod and
// alien station up to five variants, each with its look, body and effects, and the spawn sites
// where the fields of a sector are laid out. Read from the level file's ASTEROID_DEFS block when
// a level starts, freed when it ends; the table lives for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collisionshape.h"
#include "spritedef.h"
#include "tiledsprite.h"
#include "vector2.h"

class CBlock;

// The kinds by their values; other subsystems (the cargo hold, the station, the world) store and
// compare these numbers.
enum AsteroidKind : int32_t
{
    ASTEROID_SMALL = 0,
    ASTEROID_MEDIUM = 1,
    ASTEROID_LARGE = 2,
    ASTEROID_NORMAL_GEM = 3,
    ASTEROID_NORMAL_GEM_LARGE = 4,
    ASTEROID_RARE_GEM = 5,
    ASTEROID_RARE_GEM_LARGE = 6,
    ASTEROID_VERY_RARE_GEM = 7,
    ASTEROID_VERY_RARE_GEM_LARGE = 8,
    ASTEROID_EXPLOSIVE = 9,
    ASTEROID_CREW_SITE = 10,
    ASTEROID_CREW_MAN = 11,
    ASTEROID_WRECK_POD = 12,
    ASTEROID_DRIVE_POD = 13,
    ASTEROID_FRIENDLY_ALIEN_STATION = 14,
    ASTEROID_BROKEN_ALIEN_STATION = 15,
    ASTEROID_FRIENDLY_ALIEN = 16,
    ASTEROID_EQUIPMENT_POD = 17,
};

constexpr int32_t kNumAsteroidKinds = 18;
constexpr int32_t kMaxAsteroidVariants = 5;
// Effect names are kept to this many characters.
constexpr int32_t kMaxAsteroidEffectName = 47;

inline bool IsGemKind(int32_t kind)
{
    return kind >= ASTEROID_NORMAL_GEM && kind <= ASTEROID_VERY_RARE_GEM_LARGE;
}
inline bool IsRockKind(int32_t kind)
{
    return kind >= ASTEROID_SMALL && kind <= ASTEROID_LARGE;
}

// The kind a def block's type names (exact, case-sensitive); false for any other text.
bool FindAsteroidKind(const char* typeName, AsteroidKind& kind);

class CAsteroidDef
{
  public:
    CAsteroidDef() = default;
    CAsteroidDef(const CAsteroidDef&) = delete;
    CAsteroidDef& operator=(const CAsteroidDef&) = delete;

    // Releases the sheets and the shape chain; the definition reads as empty afterwards.
    void Free();
    // A big definition draws a tiled sprite, held in m_bigSprite; its m_sprite has no sheet.
    bool IsBig() const { return m_big; }
    // The frame size the field layout and the fragment offsets use: the sprite's frame, or the
    // whole tiled grid of a big one.
    int32_t GetFrameWidth() const;
    int32_t GetFrameHeight() const;

    CTiledSpriteDef m_bigSprite;
    CSpriteDef m_sprite;
    std::unique_ptr<CCollisionShape> m_collision;
    int32_t m_minRotSec = 0;
    int32_t m_maxRotSec = 0;
    int32_t m_mass = 0;
    int32_t m_health = 0;
    AsteroidKind m_kind = ASTEROID_SMALL;
    int32_t m_variant = 0;
    int32_t m_velLimit = 0;
    float m_inertialDampening = 0.0f;
    CVector2 m_scale{1.0f, 1.0f};
    std::string m_deathEffect;
    std::string m_collisionContactEffect;
    bool m_big = false;
};

// An area of the sector in which fields are laid out, in fractions of the world width.
struct CAsteroidSpawnSite
{
    CVector2 m_initVelMin;
    CVector2 m_initVelMax;
    CVector2 m_centre;
    float m_radius = 0.0f;
    bool m_randomVel = true;
};

// Reads one def block into the definition (freed first). A missing required value, sprite or
// collision block is a fatal data error naming the key.
void ReadAsteroidDef(CAsteroidDef& def, const CBlock& block, AsteroidKind kind, int32_t variant);

class CAsteroidDefTable
{
  public:
    // Reads every def block and the spawn sites (the table is freed first). A kind's variants are
    // numbered in the order of the def blocks; a sixth block of one kind is ignored. numDefs, a
    // def's type, the spawnSites block, its numSites and each site's five values are required.
    void Load(const CBlock& block);
    // Every kind counts 0 variants afterwards, and there are no spawn sites.
    void Free();

    int32_t GetNumVariants(int32_t kind) const;
    // The definition of a kind and variant, or none when the level does not define it.
    const CAsteroidDef* Find(int32_t kind, int32_t variant) const;
    const std::vector<CAsteroidSpawnSite>& GetSpawnSites() const { return m_spawnSites; }

  private:
    CAsteroidDef m_defs[kNumAsteroidKinds][kMaxAsteroidVariants];
    int32_t m_numVariants[kNumAsteroidKinds] = {};
    std::vector<CAsteroidSpawnSite> m_spawnSites;
};

// The table of the running level.
CAsteroidDefTable& GetAsteroidDefs();
