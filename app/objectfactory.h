#pragma once
// Object kinds: the class, draw plane and team of every kind, and their names in data files.
#include <cstddef>
#include <cstdint>
#include <memory>

class CGameObject;

enum ObjectKind : int32_t
{
    OBJECT_KIND_NONE = 0,
    OBJECT_KIND_DUMB = 1,
    OBJECT_KIND_PLAYER_SHIP = 2,
    OBJECT_KIND_ASTEROID = 3,
    OBJECT_KIND_STATION = 4,
    OBJECT_KIND_ENEMY_DRONE = 5,
    OBJECT_KIND_ENEMY_FIGHTER = 6,
    OBJECT_KIND_ENEMY_MOTHERSHIP = 7,
    OBJECT_KIND_STAR_BOSS = 8,
    OBJECT_KIND_MAGMA_BOSS = 9,
    OBJECT_KIND_RAIN_BOSS = 10,
    OBJECT_KIND_TRON_BOSS = 11,
    OBJECT_KIND_DISC_BOSS = 12,
    OBJECT_KIND_BOSS_DISC = 13,
    OBJECT_KIND_WORM = 14,
    OBJECT_KIND_COUNT = 15
};

// What CGameObject::GetConfiguration answers for the enemies: a mothership's configuration
// (its data's "config"; the bosses carry theirs), and among fighters the final zone's queen.
enum MothershipConfig : int32_t
{
    MOTHERSHIP_CONFIG_DRONE = 0,
    MOTHERSHIP_CONFIG_MINELAYER = 1,
    MOTHERSHIP_CONFIG_MINING = 2,
    MOTHERSHIP_CONFIG_STAR_BOSS = 3,
    MOTHERSHIP_CONFIG_RAIN_BOSS = 4,
    MOTHERSHIP_CONFIG_TRON_BOSS = 5,
    MOTHERSHIP_CONFIG_DISC_BOSS = 6,
    MOTHERSHIP_CONFIG_CRUSHER = 7,
    MOTHERSHIP_CONFIG_INTERDICTOR = 8,
    MOTHERSHIP_CONFIG_SPIRAL = 9,
};
constexpr int32_t kOrdinaryFighterConfiguration = 0;
constexpr int32_t kQueenFighterConfiguration = 1;

enum Team : int16_t
{
    TEAM_PLAYER = 0,
    TEAM_ENEMY = 1,
    TEAM_ASTEROID = 2,
    TEAM_NEUTRAL = 3
};

// Builds a fresh object of a kind, or none when it cannot be allocated. Each class's
// library installs its own; kind 1 is built in.
using ObjectConstructor = std::unique_ptr<CGameObject> (*)(int32_t kind);

// Installs the constructor of a kind (1 to 14) and returns the one it replaces; none
// makes the kind uncreatable. Outside 1 to 14 nothing changes and none is returned.
ObjectConstructor SetObjectConstructor(int32_t kind, ObjectConstructor constructor);

// The class of a kind, constructed but without its data; none for a kind without a class.
std::unique_ptr<CGameObject> ConstructObjectOfKind(int32_t kind);

// Draw plane and team that creation gives each kind; 0 and 3 for kinds without a class.
uint8_t GetObjectKindDrawPlane(int32_t kind);
int16_t GetObjectKindTeam(int32_t kind);

// Copies the name of kinds 0 to 12 with its terminating zero; false, leaving the text
// alone, for other kinds or when the name does not fit.
bool ObjectKindName(char* out, size_t outSize, int32_t kind);

// Exact, case-sensitive; any other text (or none) gives 0. Kinds 13 and 14 have no name.
int32_t ObjectKindFromName(const char* name);

// Side of a kind in the enemies' damage rules (the boss's disc counts as neutral).
int32_t ObjectKindSide(int32_t kind);

// Copies text without its spaces, ending it with a zero, truncated to the output's size.
void StripSpaces(char* out, size_t outSize, const char* text);
