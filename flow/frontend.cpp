#include "frontend.h"

#include "console.h"
#include "game.h"
#include "leveldef.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "quadtree.h"
#include "scancodes.h"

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
// thrust and reverse, space and control fire the two groups, shift works the tractor beam.
void BindDefaultKeys(CGameControls& controls)
{
    const int32_t keys[] = {SCANCODE_SPACE, SCANCODE_LCONTROL, SCANCODE_LSHIFT, SCANCODE_NONE,
                            SCANCODE_UP,    SCANCODE_DOWN,     SCANCODE_LEFT,   SCANCODE_RIGHT};
    for (int32_t action = 0; action < 8; ++action)
    {
        const CActionState* state = controls.GetAction(action);
        if (keys[action] != SCANCODE_NONE && state != nullptr && state->GetKey() < 0)
            controls.SetKey(action, keys[action]);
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

    ObjectId id = 0;
    CGameObject* object = objects->CreateObject(OBJECT_KIND_PLAYER_SHIP, id) ? FindGameObject(id) : nullptr;
    if (object != nullptr)
    {
        // An empty stretch of the field, else the middle of the world.
        const float centre = static_cast<float>(level->GetWorldWidth()) * 0.5f;
        CVector2 at(centre, centre);
        FindSpawnPosition(kSpawnClearance, at, true);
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
