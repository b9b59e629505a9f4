/*
 * Reads the asteroid definitions and spawn sites from a parsed data block into one shared table,
 * reporting a sprite-data error on any missing or malformed value instead of returning failure.
 * Load clears the table, then reads numDefs numbered "def" blocks. It maps each block's "type"
 * name to a kind and fills that kind's next variant slot, so variant numbers follow file order
 * within each kind. The numbered sites of the "spawnSites" block come after the defs. Find and
 * GetNumVariants answer lookups from the counts Load kept, and GetAsteroidDefs hands out the
 * single table.
 */
#include "asteroiddef.h"

#include <cstring>

#include "blocktree.h"
#include "datablocks.h"

namespace
{

// Indexed by AsteroidKind: a name's position here is the kind value FindAsteroidKind returns, so
// the order has to follow the enum.
const char* const kKindNames[kNumAsteroidKinds] = {
    "small",
    "medium",
    "large",
    "normalGem",
    "normalGemLarge",
    "rareGem",
    "rareGemLarge",
    "veryRareGem",
    "veryRareGemLarge",
    "explosive",
    "crewSite",
    "crewMan",
    "wreckPod",
    "drivePod",
    "friendlyAlienStation",
    "brokenAlienStation",
    "friendlyAlien",
    "equipmentPod",
};

// Each Require helper reports the missing key through EndWithSpriteDataError, and callers then go
// on as if the value was filled.
void RequireInt(const CBlock& block, const char* key, int32_t& out)
{
    if (!block.GetInt(key, out))
        EndWithSpriteDataError("no \"%s\" value", key);
}

void RequireFloat(const CBlock& block, const char* key, float& out)
{
    if (!block.GetFloat(key, out))
        EndWithSpriteDataError("no \"%s\" value", key);
}

void RequireVector2(const CBlock& block, const char* key, CVector2& out)
{
    if (!block.GetVector2(key, out))
        EndWithSpriteDataError("no \"%s\" value", key);
}

// Effect names are short; a longer one would be cut where the effect list compares it, so the
// file is refused instead of starting some other effect.
void RequireEffectName(const CBlock& block, const char* key, std::string& out)
{
    // Room for the longest allowed name plus its terminator.
    char buffer[kMaxAsteroidEffectName + 1];
    if (block.GetValueLength(key) > kMaxAsteroidEffectName)
        EndWithSpriteDataError("\"%s\" is longer than %d characters", key,
                               static_cast<int>(kMaxAsteroidEffectName));
    if (!block.GetString(key, buffer, sizeof(buffer)))
        EndWithSpriteDataError("no \"%s\" value", key);
    out = buffer;
}

void ReadSpawnSite(CAsteroidSpawnSite& site, const CBlock& block)
{
    // Only the first two letters matter: "no" makes it false, anything else (empty too) true.
    const CBlockValue* value = nullptr;
    if (!block.FindValue("randomVel", value))
        EndWithSpriteDataError("no \"randomVel\" value");
    const char16_t* text = value->GetValue();
    // Leading spaces and tabs are skipped, so " no" reads as false; "none" reads as false too,
    // because only two letters are compared.
    while (*text == u' ' || *text == u'\t')
        ++text;
    site.m_randomVel = !(text[0] == u'n' && text[1] == u'o');
    RequireVector2(block, "initVelMin", site.m_initVelMin);
    RequireVector2(block, "initVelMax", site.m_initVelMax);
    RequireVector2(block, "centre", site.m_centre);
    RequireFloat(block, "radius", site.m_radius);
}

} // namespace

// An exact, case-sensitive linear match; kind is left unchanged when no name matches, e.g.
// "rareGem" gives 5 and "RareGem" gives false.
bool FindAsteroidKind(const char* typeName, AsteroidKind& kind)
{
    for (int32_t i = 0; i < kNumAsteroidKinds; ++i)
    {
        if (std::strcmp(typeName, kKindNames[i]) == 0)
        {
            kind = static_cast<AsteroidKind>(i);
            return true;
        }
    }
    return false;
}

// Returns the def to its empty state so that it can be read again; both sprite forms are cleared,
// whichever one m_big chose.
void CAsteroidDef::Free()
{
    m_bigSprite.m_def.Release();
    m_bigSprite.m_tilesAcross = 0;
    m_bigSprite.m_tilesDown = 0;
    m_bigSprite.m_tileWidth = 0;
    m_bigSprite.m_tileHeight = 0;
    m_sprite.Release();
    m_sprite.m_width = 0;
    m_sprite.m_height = 0;
    m_sprite.m_frameCount = 0;
    m_collision.reset();
    m_big = false;
    m_deathEffect.clear();
    m_collisionContactEffect.clear();
}

// A big sprite's frame spans all its tiles, e.g. 3 tiles across of 64 pixels give a width of 192.
int32_t CAsteroidDef::GetFrameWidth() const
{
    return m_big ? m_bigSprite.m_tilesAcross * m_bigSprite.m_tileWidth : m_sprite.m_width;
}

int32_t CAsteroidDef::GetFrameHeight() const
{
    return m_big ? m_bigSprite.m_tilesDown * m_bigSprite.m_tileHeight : m_sprite.m_height;
}

void ReadAsteroidDef(CAsteroidDef& def, const CBlock& block, AsteroidKind kind, int32_t variant)
{
    // Freeing first keeps a previous read's values, such as the sprite form this block does not
    // choose, from surviving into this one.
    def.Free();
    def.m_kind = kind;
    def.m_variant = variant;
    RequireInt(block, "health", def.m_health);
    RequireInt(block, "mass", def.m_mass);
    RequireInt(block, "minRotSec", def.m_minRotSec);
    RequireInt(block, "maxRotSec", def.m_maxRotSec);
    RequireInt(block, "velLimit", def.m_velLimit);
    RequireFloat(block, "inertialDampening", def.m_inertialDampening);
    RequireVector2(block, "scale", def.m_scale);
    RequireEffectName(block, "deathEffect", def.m_deathEffect);
    RequireEffectName(block, "collisionContactEffect", def.m_collisionContactEffect);
    bool big = false;
    // bigSprite is optional: when the key is absent, big stays false and the plain "sprite" block
    // is required.
    block.GetBool("bigSprite", big);
    def.m_big = big;
    if (big)
        def.m_bigSprite.Load(block);
    else if (!def.m_sprite.Load(RequireBlock(block, "sprite"), true))
    {
        // The sheet name is fetched only for the message; the zeroed buffer keeps the message
        // terminated if the name cannot be read.
        char sheet[CBlockValue::kMaxValue + 1] = {};
        RequireBlock(block, "sprite").GetString("spriteFile", sheet, sizeof sheet);
        EndWithSpriteDataError("the \"sprite\" block's sheet \"%s\" does not load", sheet);
    }
    def.m_collision = ReadCollisionShapes(RequireBlock(block, "collision"));
}

void CAsteroidDefTable::Load(const CBlock& block)
{
    Free();
    int32_t numDefs = 0;
    // Presence is checked first so a missing count gets its own message before ReadCount bounds
    // the value.
    if (!block.GetInt("numDefs", numDefs))
        EndWithSpriteDataError("no \"numDefs\" value");
    // Every def must be a child block, so the file itself bounds the count.
    numDefs = ReadCount(block, "numDefs", block.GetNumBlocks());
    for (int32_t i = 0; i < numDefs; ++i)
    {
        const CBlock& defBlock = RequireNumberedBlock(block, "def", i);
        char typeName[64] = {};
        if (!defBlock.GetString("type", typeName, sizeof(typeName)))
            EndWithSpriteDataError("def%d has no \"type\" value", static_cast<int>(i));
        AsteroidKind kind = ASTEROID_SMALL;
        if (!FindAsteroidKind(typeName, kind))
            EndWithSpriteDataError("def%d has the unknown type \"%s\"", static_cast<int>(i), typeName);
        // The reference lets ++count below advance this kind's stored count; a def past the limit
        // still needs a known type but is not read.
        int32_t& count = m_numVariants[kind];
        if (count >= kMaxAsteroidVariants)
            continue; // a kind keeps its first five variants
        ReadAsteroidDef(m_defs[kind][count], defBlock, kind, count);
        ++count;
    }

    const CBlock& sites = RequireBlock(block, "spawnSites");
    int32_t numSites = 0;
    if (!sites.GetInt("numSites", numSites))
        EndWithSpriteDataError("no \"numSites\" value");
    numSites = ReadCount(sites, "numSites", sites.GetNumBlocks());
    // Sites are filled in place in the resized vector, site i from the block numbered i.
    m_spawnSites.resize(static_cast<size_t>(numSites));
    for (int32_t i = 0; i < numSites; ++i)
        ReadSpawnSite(m_spawnSites[static_cast<size_t>(i)], RequireNumberedBlock(sites, "site", i));
}

void CAsteroidDefTable::Free()
{
    // Every slot is freed, not only the used ones; shrink_to_fit below also gives up the sites'
    // storage.
    for (int32_t kind = 0; kind < kNumAsteroidKinds; ++kind)
    {
        m_numVariants[kind] = 0;
        for (CAsteroidDef& def : m_defs[kind])
            def.Free();
    }
    m_spawnSites.clear();
    m_spawnSites.shrink_to_fit();
}

int32_t CAsteroidDefTable::GetNumVariants(int32_t kind) const
{
    // Out-of-range kinds report zero variants, so Find rejects them with its variant check alone,
    // e.g. kind -1 gives 0 and no variant passes.
    return kind >= 0 && kind < kNumAsteroidKinds ? m_numVariants[kind] : 0;
}

const CAsteroidDef* CAsteroidDefTable::Find(int32_t kind, int32_t variant) const
{
    if (variant < 0 || variant >= GetNumVariants(kind))
        return nullptr;
    return &m_defs[kind][variant];
}

// A function-local static, made on first call and shared by every caller; it stays empty until
// Load fills it.
CAsteroidDefTable& GetAsteroidDefs()
{
    static CAsteroidDefTable table;
    return table;
}
