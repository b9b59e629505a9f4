#include "frontend.h"

#include <algorithm>

#include "console.h"
#include "game.h"
#include "leveldef.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "quadtree.h"
#include "scancodes.h"
#include "station.h"

void CFrontEnd::UpdateFlow()
{
    CMissionController* missions = FindMissionController();
    if (missions != nullptr)
        missions->Update();
    if (m_quickStart && !m_started && (missions == nullptr || !missions->IsScenePlaying()))
    {
        m_started = true;
        StartQuickLevel();
    }
}

namespace
{
// Until the options' key map exists the quick start flies on these keys: the arrows steer,
// thrust and reverse, space and control fire the two groups, shift works the tractor beam and
// R calls the station.
void BindDefaultKeys(CGameControls& controls)
{
    const int32_t keys[] = {SCANCODE_SPACE, SCANCODE_LCONTROL, SCANCODE_LSHIFT, SCANCODE_R,
                            SCANCODE_UP,    SCANCODE_DOWN,     SCANCODE_LEFT,   SCANCODE_RIGHT};
    for (int32_t action = 0; action < 8; ++action)
    {
        const CActionState* state = controls.GetAction(action);
        if (keys[action] != SCANCODE_NONE && state != nullptr && state->GetKey() < 0)
            controls.SetKey(action, keys[action]);
    }
}
// Until the world's zones place their own, level 1 has a few aliens to fight around the station:
// two fighters and three drones (two mines, one suicide drone), far enough out that the player
// has a moment to launch.
struct CQuickStartEnemy
{
    int32_t m_kind;
    const char* m_file;
    float m_x;
    float m_y;
};
constexpr CQuickStartEnemy kQuickStartEnemies[] = {
    {OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\basicfighter.txt", 1100.0f, -700.0f},
    {OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\basicfighter.txt", 1250.0f, -500.0f},
    {OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\basicdrone.txt", -900.0f, 900.0f},
    {OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\basicdrone.txt", 700.0f, 1000.0f},
    {OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\suicidedrone.txt", -1400.0f, -1100.0f},
};
constexpr float kEdgeClearance = 150.0f;

void PlaceQuickStartEnemies(CObjectManager& objects, const CVector2& around, float worldWidth)
{
    for (const CQuickStartEnemy& enemy : kQuickStartEnemies)
    {
        ObjectId id = 0;
        CGameObject* object = objects.CreateObject(enemy.m_kind, id) ? FindGameObject(id) : nullptr;
        if (object == nullptr)
            continue;
        const float high = std::max(worldWidth - kEdgeClearance, kEdgeClearance);
        const CVector2 at(std::clamp(around.x + enemy.m_x, kEdgeClearance, high),
                          std::clamp(around.y + enemy.m_y, kEdgeClearance, high));
        object->GetPosition() = at;
        object->GetBody().m_previousPosition = at;
        object->Load(enemy.m_file);
    }
}
} // namespace

void CFrontEnd::StartQuickLevel()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    BindDefaultKeys(*game->GetControls());
    game->ResetPlayState();
    if (!game->StartLevel())
        return;
    const CLevelDef* level = game->GetLevelDef();
    CObjectManager* objects = game->GetObjectManager();

    // The home station in an empty stretch of the field (else the middle of the world), and the
    // ship waiting off the mouth of its first port, facing the hangar.
    const float centre = static_cast<float>(level->GetWorldWidth()) * 0.5f;
    CVector2 at(centre, centre);
    FindSpawnPosition(kStationClearance, at, true);
    ObjectId& stationId = *game->GetStationId();
    stationId = 0;
    if (CGameObject* station = objects->CreateObject(OBJECT_KIND_STATION, stationId) ? FindGameObject(stationId) : nullptr)
    {
        station->GetPosition() = at;
        station->GetBody().m_previousPosition = at;
        station->Load(CStation::kStationFile);
        PlaceQuickStartEnemies(*objects, at, static_cast<float>(level->GetWorldWidth()));
        at.x -= kShipOffStation;
    }

    ObjectId id = 0;
    CGameObject* object = objects->CreateObject(OBJECT_KIND_PLAYER_SHIP, id) ? FindGameObject(id) : nullptr;
    if (object != nullptr)
    {
        object->GetPosition() = at;
        object->GetBody().m_previousPosition = object->GetPosition();
        auto* ship = dynamic_cast<CPlayerShip*>(object);
        if (ship != nullptr && ship->SwitchToConfig(kQuickStartSlot))
        {
            if (g_pConsole != nullptr)
                g_pConsole->Print("Quick start: level 1 with the ship of slot %i", kQuickStartSlot);
            *game->GetPlayerShipId() = id;
            game->GetCamera()->Follow(id, false);
            game->GetCamera()->SnapTo(*ship);
        }
        else
        {
            objects->QueueDelete(id);
        }
    }
    m_mode = 0;
}
