#include "frontend.h"

#include "console.h"
#include "game.h"
#include "leveldef.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "quadtree.h"

CFrontEnd::CFrontEnd(bool quickStart) : m_pOptions(std::make_unique<COptions>()), m_quickStart(quickStart) {}

CFrontEnd::~CFrontEnd() = default;

void CFrontEnd::UpdateFlow()
{
    CMissionController* missions = GetMissionController();
    if (missions != nullptr)
        missions->Update();
    if (m_quickStart && !m_started && (missions == nullptr || !missions->IsScenePlaying()))
    {
        m_started = true;
        StartQuickLevel();
    }
}

void CFrontEnd::StartQuickLevel()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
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
    // The heads-up display shows the ship's part; without a station its bars and icons stay
    // hidden.
    if (CGameHud* hud = game->GetHud())
    {
        hud->SetVisible(true);
        for (int32_t bar = HUD_BAR_STATION; bar <= HUD_BAR_STATION_VERY_RARE_GEMS; ++bar)
            hud->ShowBar(static_cast<HudBar>(bar), false);
        for (int32_t icon = 0; icon < 4; ++icon)
            hud->ShowStationIcon(icon, false);
    }
    m_mode = 0;
}
