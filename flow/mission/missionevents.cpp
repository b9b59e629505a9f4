// The mission controller hears what happened in play: the event flags the tutorial and the story
// chats consume are raised here.
#include "missioncontroller.h"

#include "asteroiddef.h"
#include "gamecontext.h"
#include "objectfactory.h"
#include "worldinterface.h"

namespace
{
// The current zone's progress; null without a world or outside its zones.
CZoneProgress* GetPlayedZoneProgress()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? GetCurrentZoneProgress(*world) : nullptr;
}

// Each zone's own kind of mothership, which tells the story of its alien station.
constexpr int32_t kZoneMothership[kCampaignZones] = {MOTHERSHIP_CONFIG_MINELAYER, MOTHERSHIP_CONFIG_DRONE,
                                                     MOTHERSHIP_CONFIG_CRUSHER, MOTHERSHIP_CONFIG_INTERDICTOR,
                                                     MOTHERSHIP_CONFIG_SPIRAL};
} // namespace

void CMissionController::OnGameEvent(const CGameEvent& event)
{
    switch (event.m_kind)
    {
    case GAME_EVENT_POD_TAKEN_IN:
        // The docked ship's hint shows for every equipment pod; only one the player found (not
        // the ship's own salvage) is news for the pod chat.
        if (event.m_configuration == ASTEROID_EQUIPMENT_POD)
        {
            m_state.m_podHint = true;
            if (!event.m_flag)
                m_state.m_permissions.m_equipmentPodEvent = true;
        }
        break;
    case GAME_EVENT_ASTEROID_CREATED:
        // A drive pod made in play (a boss's), not one brought back with its node.
        if (event.m_configuration == ASTEROID_DRIVE_POD && event.m_flag)
        {
            m_state.m_bossChat.m_drivePodCreated = true;
        }
        else if (event.m_configuration == ASTEROID_CREW_SITE)
        {
            // A crew site matters while its zone's crew is still out there.
            const CZoneProgress* progress = GetPlayedZoneProgress();
            if (progress == nullptr || !progress->m_crewTaken)
                m_state.m_permissions.m_crewSiteEvent = true;
        }
        break;
    case GAME_EVENT_WORM_SPAWNED:
        m_state.m_alienChat.m_wormSeen = true;
        m_state.m_alienChat.m_wormSeenInZone = true;
        break;
    case GAME_EVENT_DRIVE_POD_DELIVERED:
        m_state.m_bossChat.m_drivePodDelivered = true;
        break;
    case GAME_EVENT_MOTHERSHIP_PRESENT:
        OnMothershipPresent(event);
        break;
    case GAME_EVENT_BARGE_DESTROYED:
    {
        // The barges dealt with reveal the zone's boss node.
        const CZoneProgress* progress = GetPlayedZoneProgress();
        if (progress != nullptr && progress->m_bargesToReveal < 1 && !progress->m_bossNodeRevealed)
            m_state.m_bossChat.m_bossRevealEvent = true;
        break;
    }
    default:
        break;
    }
}

void CMissionController::OnMothershipPresent(const CGameEvent& event)
{
    CAlienChatFlags& flags = m_state.m_alienChat;
    bool* present = nullptr;
    switch (event.m_configuration)
    {
    case MOTHERSHIP_CONFIG_MINELAYER:
        present = &flags.m_minelayerPresent;
        break;
    case MOTHERSHIP_CONFIG_DRONE:
        present = &flags.m_dronePresent;
        break;
    case MOTHERSHIP_CONFIG_MINING:
        present = &flags.m_miningPresent;
        break;
    case MOTHERSHIP_CONFIG_CRUSHER:
        present = &flags.m_crusherPresent;
        break;
    case MOTHERSHIP_CONFIG_INTERDICTOR:
        present = &flags.m_interdictorPresent;
        break;
    case MOTHERSHIP_CONFIG_SPIRAL:
        present = &flags.m_spiralPresent;
        break;
    default:
        // The bosses' configurations raise no presence.
        return;
    }
    *present = event.m_flag;
    if (!event.m_flag)
        return;
    // A mothership of the zone's own kind while the zone's alien station is still hidden.
    CGameWorld* world = GetGameContext().GetZoneManager();
    const int32_t zone = world != nullptr ? world->GetCurrentZone() : -1;
    const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
    if (zone >= 0 && zone < kCampaignZones && event.m_configuration == kZoneMothership[zone] && progress != nullptr &&
        !progress->m_alienNode1Revealed)
        m_state.m_alienStation.m_ownMothershipEvent = true;
}
