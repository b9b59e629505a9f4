/*
 * Keeps two tables indexed by object kind: a fixed one of names, draw planes, teams and sides, and
 * a writable one of constructors in which only the dumb kind starts installed. Creation and its
 * team and plane queries go through IsCreatableKind, so kind 0 and out-of-range values never reach
 * the constructor table, while the name and side lookups accept kind 0.
 */
#include "objectfactory.h"

#include <array>
#include <cstring>
#include <new>

#include "dumbobject.h"

namespace
{
struct CKindInfo
{
    const char* m_pName; // none for the kinds that cannot be named
    uint8_t m_drawPlane;
    int16_t m_team;
    int32_t m_side;
};

// Rows follow the ObjectKind values, so a new kind needs its row at the matching index. Rows 13
// and 14 have no name; row 13 is on the enemy team but the neutral side.
const std::array<CKindInfo, OBJECT_KIND_COUNT> kKinds = {{
    {"NONE", 0, TEAM_NEUTRAL, TEAM_NEUTRAL},
    {"DUMB", 0, TEAM_NEUTRAL, TEAM_NEUTRAL},
    {"PLAYER_SHIP", 8, TEAM_PLAYER, TEAM_PLAYER},
    {"ASTEROID", 5, TEAM_ASTEROID, TEAM_ASTEROID},
    {"STATION", 10, TEAM_PLAYER, TEAM_PLAYER},
    {"ENEMY_DRONE", 8, TEAM_ENEMY, TEAM_ENEMY},
    {"ENEMY_FIGHTER", 8, TEAM_ENEMY, TEAM_ENEMY},
    {"ENEMY_MOTHERSHIP", 10, TEAM_ENEMY, TEAM_ENEMY},
    {"STAR_BOSS", 10, TEAM_ENEMY, TEAM_ENEMY},
    {"MAGMA_BOSS", 10, TEAM_ENEMY, TEAM_ENEMY},
    {"RAIN_BOSS", 10, TEAM_ENEMY, TEAM_ENEMY},
    {"TRON_BOSS", 10, TEAM_ENEMY, TEAM_ENEMY},
    {"DISC_BOSS", 10, TEAM_ENEMY, TEAM_ENEMY},
    {nullptr, 9, TEAM_ENEMY, TEAM_NEUTRAL},
    {nullptr, 10, TEAM_ENEMY, TEAM_ENEMY},
}};

// The order in which names are compared when parsing.
const std::array<int32_t, 13> kParseOrder = {{
    OBJECT_KIND_NONE, OBJECT_KIND_DUMB, OBJECT_KIND_PLAYER_SHIP, OBJECT_KIND_ASTEROID,
    OBJECT_KIND_STATION, OBJECT_KIND_ENEMY_DRONE, OBJECT_KIND_ENEMY_MOTHERSHIP,
    OBJECT_KIND_ENEMY_FIGHTER, OBJECT_KIND_STAR_BOSS, OBJECT_KIND_TRON_BOSS,
    OBJECT_KIND_RAIN_BOSS, OBJECT_KIND_MAGMA_BOSS, OBJECT_KIND_DISC_BOSS,
}};

// The nothrow allocation turns an out-of-memory into an empty pointer, which CreateObject treats
// as a failed creation.
std::unique_ptr<CGameObject> ConstructDumbObject(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CDumbObject());
}

// Entries after the first two are value-initialised to nullptr until a library installs its
// constructor.
std::array<ObjectConstructor, OBJECT_KIND_COUNT> g_constructors = {{
    nullptr, ConstructDumbObject,
}};

bool IsCreatableKind(int32_t kind)
{
    return kind > OBJECT_KIND_NONE && kind < OBJECT_KIND_COUNT;
}
} // namespace

ObjectConstructor SetObjectConstructor(int32_t kind, ObjectConstructor constructor)
{
    if (!IsCreatableKind(kind))
        return nullptr;
    // The replaced constructor is returned so a caller can put it back later.
    const ObjectConstructor previous = g_constructors[kind];
    g_constructors[kind] = constructor;
    return previous;
}

std::unique_ptr<CGameObject> ConstructObjectOfKind(int32_t kind)
{
    if (!IsCreatableKind(kind) || !g_constructors[kind])
        return nullptr;
    return g_constructors[kind](kind);
}

uint8_t GetObjectKindDrawPlane(int32_t kind)
{
    return IsCreatableKind(kind) ? kKinds[kind].m_drawPlane : 0;
}

int16_t GetObjectKindTeam(int32_t kind)
{
    return IsCreatableKind(kind) ? kKinds[kind].m_team : static_cast<int16_t>(TEAM_NEUTRAL);
}

bool ObjectKindName(char* out, size_t outSize, int32_t kind)
{
    if (kind < 0 || kind >= OBJECT_KIND_COUNT || !kKinds[kind].m_pName || !out)
        return false;
    const size_t length = std::strlen(kKinds[kind].m_pName);
    // The name and its terminator must both fit: "ASTEROID" has 8 characters and needs outSize of
    // at least 9.
    if (length >= outSize)
        return false;
    std::memcpy(out, kKinds[kind].m_pName, length + 1);
    return true;
}

int32_t ObjectKindFromName(const char* name)
{
    if (!name)
        return OBJECT_KIND_NONE;
    for (int32_t kind : kParseOrder)
    {
        if (std::strcmp(name, kKinds[kind].m_pName) == 0)
            return kind;
    }
    return OBJECT_KIND_NONE;
}

int32_t ObjectKindSide(int32_t kind)
{
    if (kind < 0 || kind >= OBJECT_KIND_COUNT)
        return TEAM_NEUTRAL;
    return kKinds[kind].m_side;
}

void StripSpaces(char* out, size_t outSize, const char* text)
{
    if (!out || outSize == 0)
        return;
    size_t written = 0;
    // Stopping one short of outSize leaves room for the terminator; an outSize of 1 or a null text
    // gives an empty string.
    for (; text && *text && written + 1 < outSize; ++text)
    {
        if (*text != ' ')
            out[written++] = *text;
    }
    out[written] = '\0';
}
