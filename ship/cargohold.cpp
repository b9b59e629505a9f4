#include "cargohold.h"

#include <algorithm>

#include "asteroid.h"
#include "asteroiddef.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "worldinterface.h"

void CCargoHold::SetCapacity(int32_t hullIndex, int32_t cargoPods)
{
    int32_t base = kBaseCapacity;
    if (hullIndex == 2)
        base = 30;
    else if (hullIndex == 3)
        base = 40;
    else if (hullIndex == 4)
        base = 50;
    m_capacity = base + cargoPods * static_cast<int32_t>(static_cast<float>(base) * 0.25f);
}

namespace
{
// Object kinds and mothership configurations an asteroid's source names: the kind in the low
// 8 bits, the mothership's configuration above them.
constexpr int32_t kSourcePlayerShip = 2;
constexpr int32_t kSourceMothership = 7;
constexpr int32_t kMiningBarge = 2;

// A survival game's points for each asteroid kind; what the hold would not count scores 0.
int32_t SurvivalPoints(int32_t kind)
{
    switch (kind)
    {
    case ASTEROID_NORMAL_GEM:
        return 1;
    case ASTEROID_NORMAL_GEM_LARGE:
        return 2;
    case ASTEROID_RARE_GEM:
        return 3;
    case ASTEROID_RARE_GEM_LARGE:
        return 4;
    case ASTEROID_VERY_RARE_GEM:
        return 5;
    case ASTEROID_VERY_RARE_GEM_LARGE:
        return 6;
    case ASTEROID_WRECK_POD:
        return 20;
    case ASTEROID_DRIVE_POD:
        return 30;
    case ASTEROID_EQUIPMENT_POD:
        return 10;
    default:
        return 0;
    }
}
} // namespace

void CCargoHold::TakeIn(const CAsteroid& asteroid)
{
    const CAsteroidDef* def = asteroid.GetAsteroidDef();
    if (IsFull() || def == nullptr)
        return;
    const int32_t kind = def->m_kind;
    CGameContext& context = GetGameContext();
    CGameWorld* world = context.GetZoneManager();
    if (IsSurvivalGame())
    {
        if (world != nullptr)
            world->AddSurvivalScore(SurvivalPoints(kind));
        return;
    }

    // Room for at most 5 at once; never below none, even when the counts were changed behind
    // the item count's back.
    const int32_t free = std::clamp(m_capacity - CountItems(), 0, 5);
    const int32_t zone = world != nullptr ? world->GetCurrentZone() : 0;
    const int32_t source = asteroid.GetSource();
    const int32_t sourceKind = source & 0xFF;
    switch (kind)
    {
    case ASTEROID_NORMAL_GEM:
    case ASTEROID_RARE_GEM:
    case ASTEROID_VERY_RARE_GEM:
        // Outside the first zone a small gem is worth two while there is room for two.
        m_gems[(kind - ASTEROID_NORMAL_GEM) / 2] += zone > 0 && free >= 2 ? 2 : 1;
        break;
    case ASTEROID_NORMAL_GEM_LARGE:
    case ASTEROID_RARE_GEM_LARGE:
    case ASTEROID_VERY_RARE_GEM_LARGE:
        m_gems[(kind - ASTEROID_NORMAL_GEM_LARGE) / 2] += free;
        break;
    case ASTEROID_CREW_MAN:
        ++m_crewmen;
        break;
    case ASTEROID_FRIENDLY_ALIEN:
        ++m_friendlyAliens;
        break;
    case ASTEROID_WRECK_POD:
        if (sourceKind == kSourceMothership)
        {
            // Configurations 3 to 6 are the bosses' and leave no wreck worth a flag.
            const int32_t config = source >> 8;
            if (config == kMiningBarge)
                m_miningBargeWreck = true;
            else if (config == 0 || config == 1 || (config >= 7 && config <= 9))
                m_mothershipWreck = true;
        }
        break;
    case ASTEROID_DRIVE_POD:
        m_drivePod = true;
        break;
    case ASTEROID_EQUIPMENT_POD:
    {
        // The player ship's own salvage, or a pod found out there; the chats hear of either.
        const bool salvaged = sourceKind == kSourcePlayerShip;
        ++(salvaged ? m_salvagedPods : m_foundPods);
        PostGameEvent(CGameEvent::PodTakenIn(kind, salvaged));
        break;
    }
    default:
        // Rocks, explosive rocks, crew sites and alien stations are never held.
        break;
    }
    m_itemCount = CountItems();
}
