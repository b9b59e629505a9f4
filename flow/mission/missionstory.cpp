// The story chats: in story mode the mission controller tells the campaign through conversations
// in flight (the first mothership of each kind, worms, the alien stations, the bosses, the drive
// sections) and chat windows on the zone map and research screens. At most one chat runs at a
// time; after most of them the next waits three seconds of game time.
#include <cstdio>

#include "asteroiddef.h"
#include "game.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "pagehost.h"
#include "screen.h"
#include "worldinterface.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
// The pause between one chat's end and the next one's start.
constexpr uint32_t kChatSpacingMs = 3000;
// Waits of real time before two of the chats speak.
constexpr uint32_t kWormChatDelayMs = 2500;
// Both delays are real time, armed by RunPlainChat's sub-state 0 the first time the chat runs;
// every other plain chat gets 0 from PlainChatDelay and speaks in that same frame.
constexpr uint32_t kDrivePodChatDelayMs = 4000;
// The zones of the drive sections (the last zone's is the finale's).
constexpr int32_t kDriveSectionZones = 4;
// In flight, zone 4 runs UpdateFinaleChats in place of the drive pod check. Because
// kDriveSectionZones is also 4, the drive pod and drive section chats are only chosen in zones 0
// to 3.
constexpr int32_t kFinaleZone = 4;
// A drive section refills each gem stock towards this, by at most that much.
constexpr int32_t kDriveSectionGemTop = 100;
// Worked example: a stock of 30 is 70 short and rises by the cap of 50 to 80. A stock of 75 is 25
// short and rises to exactly 100. A stock of 100 or more is left unchanged.
constexpr int32_t kDriveSectionGemMost = 50;
// The first drive section's scene; the one of zone z is this + z.
constexpr int32_t kFirstDriveScene = 4;

// Each id is also a conversation slot once kStoryChatSlotShift is taken off; window chats use it
// to pick a layout instead. The groups below test ranges of these values, so their order matters.
enum StoryChat : int32_t
{
    CHAT_MINELAYER = 21,
    CHAT_DRONE_MOTHERSHIP = 22,
    CHAT_CRUSHER = 23,
    CHAT_INTERDICTOR = 24,
    CHAT_SPIRAL = 25,
    CHAT_MINING_FIRST = 26,
    CHAT_MINING_ZONE = 27,
    CHAT_FIRST_MOTHERSHIP = 28,
    CHAT_CREW_SITE = 29,
    CHAT_ALIEN_STATION_FIRST = 30,
    // Alien-station entry e takes chat 30 + e, so entries 0 to 7 give 30 to 37. The finale zone's
    // entry 8 gives 38, the same value as CHAT_BROKEN_STATION, and FindShowTarget's switch sends
    // it to the broken alien station asteroid.
    CHAT_ALIEN_STATION_LAST = 37,
    CHAT_BROKEN_STATION = 38,
    // A boss reveal is 39 + zone and its range ends below 44. A boss intro is 44 + zone, up to
    // CHAT_BOSS_INTRO + kCampaignZones.
    CHAT_BOSS_REVEAL = 39,
    CHAT_BOSS_INTRO = 44,
    // A drive section is 49 + zone for zones 0 to 3, ending at CHAT_DRIVE_SECTION_LAST. After its
    // conversation, RunPlainChat plays scene kFirstDriveScene + (chat - 49).
    CHAT_DRIVE_SECTION = 49,
    CHAT_DRIVE_SECTION_LAST = 52,
    CHAT_FINAL = 55,
    CHAT_POD = 56,
    CHAT_SHIP_ALARM = 57,
    CHAT_STATION_ALARM = 58,
    CHAT_WORM = 59,
    CHAT_WORM_ZONE = 60,
    CHAT_DRIVE_POD = 61,
    CHAT_AMMO = 62,
    CHAT_BROKEN_STATION_ALIENS = 63,
    CHAT_STATION_MENU = 64,
    // A research window is 70 + event and opens layout feIngame<chat - 70>.txt.
    // UpdateFrontEndChats counts 70 to 74 as the research screen's.
    CHAT_RESEARCH = 70,
    // A zone-map window is 75 + event, so its layout index is 5 + event. The zone map owns the
    // whole range 75 to 80, the new-zone chat included.
    CHAT_ZONE_MAP = 75,
    // The new-zone chat does not use chat - 70 for its layout: RunWindowChat opens layout 10 in
    // zone 0 and layout 11 in any other zone.
    CHAT_NEW_ZONE = 80,
};

// The real-time wait before a plain chat speaks.
uint32_t PlainChatDelay(int32_t chat)
{
    if (chat == CHAT_WORM)
        return kWormChatDelayMs;
    if (chat == CHAT_DRIVE_POD)
        return kDrivePodChatDelayMs;
    return 0;
}

// The object a show chat is about; kNoObjectId when it is not in play.
ObjectId FindShowTarget(CMissionPlay& play, int32_t chat)
{
    // Each mothership chat looks for that config. Both mining chats look for the mining
    // mothership.
    switch (chat)
    {
    case CHAT_MINELAYER: return play.FindMothership(MOTHERSHIP_CONFIG_MINELAYER);
    case CHAT_DRONE_MOTHERSHIP: return play.FindMothership(MOTHERSHIP_CONFIG_DRONE);
    case CHAT_CRUSHER: return play.FindMothership(MOTHERSHIP_CONFIG_CRUSHER);
    case CHAT_INTERDICTOR: return play.FindMothership(MOTHERSHIP_CONFIG_INTERDICTOR);
    case CHAT_SPIRAL: return play.FindMothership(MOTHERSHIP_CONFIG_SPIRAL);
    case CHAT_MINING_FIRST:
    case CHAT_MINING_ZONE: return play.FindMothership(MOTHERSHIP_CONFIG_MINING);
    case CHAT_CREW_SITE: return play.FindAsteroid(ASTEROID_CREW_SITE);
    case CHAT_BROKEN_STATION: return play.FindAsteroid(ASTEROID_BROKEN_ALIEN_STATION);
    default: break;
    }
    // All eight alien-station entries show the friendly alien station. Boss intros, and any other
    // id not matched above, fall through to the family search.
    if (chat >= CHAT_ALIEN_STATION_FIRST && chat <= CHAT_ALIEN_STATION_LAST)
        return play.FindAsteroid(ASTEROID_FRIENDLY_ALIEN_STATION);
    // A boss introduces itself: the first of the mothership family.
    return play.FindMothership(-1);
}

// The game's zone manager serves as the world here: the callers read the current zone, the zone
// progress and the economy from it. Null when there is no game.
CGameWorld* World()
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetZoneManager() : nullptr;
}

// Null when no zone manager is running or it has no zone map; each caller checks for this.
CZoneMap* FindMap()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr ? zones->FindZoneMap() : nullptr;
}
} // namespace

// Called each frame. Nothing is chosen or advanced until m_nextChatTime has passed in game time.
// The flow mode then picks which groups may choose a chat and run the current one.
void CMissionController::UpdateChatEvents()
{
    if (!HasPassed(GameTime(), m_nextChatTime))
        return;
    CPageHost* frontEnd = FindPageHost();
    const int32_t flowMode = FlowMode();
    // On the front end, only the zone map and research screens have chats; any other screen
    // advances none. A chat chosen on one screen only runs while that screen is current again.
    if (flowMode == FLOW_MODE_FRONT_END)
    {
        const int32_t index = frontEnd != nullptr ? frontEnd->GetCurrentScreenIndex() : -1;
        if (index == ScreenIndex(SCREEN_ZONE_MAP))
            UpdateFrontEndChats(SCREEN_ZONE_MAP);
        else if (index == ScreenIndex(SCREEN_RESEARCH))
            UpdateFrontEndChats(SCREEN_RESEARCH);
        return;
    }
    if (flowMode == FLOW_MODE_STATION_MENU)
    {
        // The station menu's own chat; and the finale, whose last chat goes on while the ship
        // is docked with the drive section.
        if (m_state.m_chatId == CHAT_STATION_MENU)
            RunPlainChat();
        else if (m_state.m_chatId == CHAT_FINAL)
            UpdateFinaleChats();
        return;
    }
    CGameWorld* world = World();
    // With no world the zone is taken as 0.
    const int32_t zone = world != nullptr ? world->GetCurrentZone() : 0;
    // A chat that ends in this frame starts the pause before the next one: the groups tried after
    // it wait as well, not only the next frame's.
    const auto pausing = [this] { return !HasPassed(GameTime(), m_nextChatTime); };
    // Each frame tries either the finale or the drive pod, never both. UpdateDrivePodChat itself
    // also refuses zones outside 0 to 3.
    if (zone == kFinaleZone)
        UpdateFinaleChats();
    else
        UpdateDrivePodChat(zone);
    // The remaining groups need the station in play and not warping. While it warps, a running
    // boss, encounter, mothership or alien-station chat is not advanced either.
    if (pausing() || !GetPlay().IsStationPresent() || GetPlay().IsStationWarping())
        return;
    const CMissionNodes nodes = GetPlay().GetNodes();
    // The second alien node only counts in zone 0; in other zones it is treated like any other
    // node. A node index below 0 means the zone has no such node.
    const bool atAlienStation = (nodes.m_alien1 >= 0 && nodes.m_current == nodes.m_alien1) ||
                                (zone == 0 && nodes.m_alien2 >= 0 && nodes.m_current == nodes.m_alien2);
    if (atAlienStation)
    {
        // While at an alien station only its chats are tried. A chat from another group chosen
        // elsewhere is neither chosen over nor advanced until the ship leaves that node.
        UpdateAlienStationChats(zone, nodes.m_current == nodes.m_alien1 ? 1 : 2);
        return;
    }
    UpdateBossChats(zone, nodes.m_current);
    if (pausing())
        return;
    UpdateEncounterChats(zone);
    if (pausing())
        return;
    UpdateMothershipChats(zone);
}

// Clears the wait state so that RunConversation and RunChatWindow start this chat's own
// conversation or window, instead of matching one still held from before. Each caller marks its
// done flag or consumes its event first.
void CMissionController::ChooseChat(int32_t chat)
{
    m_state.m_chatId = chat;
    m_state.m_script.m_subState = 0;
    m_waitedConversation = -1;
    m_waitedChatWindow.clear();
    m_chatObject = kNoObjectId;
}

// Releases the world in case the chat held it, and starts the three-second spacing. A show chat
// with nothing to show and every window chat clear m_chatId without this, so they add no pause.
void CMissionController::FinishChat()
{
    m_state.m_permissions.m_worldRunning = true;
    m_state.m_script.m_subState = 0;
    m_state.m_chatId = kNoChat;
    m_nextChatTime = GameTime() + kChatSpacingMs;
}

// Sub-state 0 arms the real-time delay. Sub-state 1 waits it out and holds the world. Sub-state 2
// runs the conversation. Sub-state 3, used by drive sections only, waits for the cinematic and
// pays the gem reward. With a zero delay, the fallthroughs reach the conversation in the first
// frame.
void CMissionController::RunPlainChat(uint32_t realDelay)
{
    CMissionScript& script = m_state.m_script;
    const int32_t chat = m_state.m_chatId;
    switch (script.m_subState)
    {
    case 0:
        script.m_timer = RealTime() + realDelay;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!HasPassed(RealTime(), script.m_timer))
            return;
        m_state.m_permissions.m_worldRunning = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        // Every story chat's conversation slot is its id minus kStoryChatSlotShift.
        if (!RunConversation(chat - kStoryChatSlotShift))
            return;
        if (chat < CHAT_DRIVE_SECTION || chat > CHAT_DRIVE_SECTION_LAST)
        {
            FinishChat();
            return;
        }
        // The boss's drive section is home: its cinematic.
        PlayScene(kFirstDriveScene + chat - CHAT_DRIVE_SECTION, true, -1);
        script.m_subState = 3;
        return;
    case 3:
        if (IsScenePlaying())
            return;
        FinishChat();
        // The drive section's reward: each gem stock towards full.
        if (CGameWorld* world = World())
        {
            CGameEconomy& economy = world->GetEconomy();
            // Kinds 0 to 2 are the three gem stocks, as everywhere in this controller.
            for (int32_t kind = 0; kind < 3; ++kind)
            {
                const int32_t stock = economy.GetGemStock(kind);
                const int32_t missing = kDriveSectionGemTop - stock;
                if (missing > 0)
                    economy.SetGemStock(kind, stock + (missing < kDriveSectionGemMost ? missing : kDriveSectionGemMost));
            }
        }
        return;
    default: return;
    }
}

// Sub-state 0 finds the object and sends the camera to it. Sub-state 1 waits for its warp to end,
// then holds the world. Sub-state 2 waits for the camera and for the object. Sub-state 3 runs the
// conversation, then sends the camera to the ship, or to the station if the ship is gone.
// Sub-state 4 finishes once the camera settles.
void CMissionController::RunShowChat()
{
    CMissionScript& script = m_state.m_script;
    CMissionPlay& play = GetPlay();
    switch (script.m_subState)
    {
    case 0:
        m_chatObject = FindShowTarget(play, m_state.m_chatId);
        // An id of 0 counts as not found, the same as kNoObjectId. The chooser has already set the
        // done flag or consumed the event, so this chat is not offered again.
        if (m_chatObject == kNoObjectId || m_chatObject == 0)
        {
            // Nothing to show: the chat is spent without a word and without a pause.
            m_state.m_chatId = kNoChat;
            return;
        }
        play.FollowWithCamera(m_chatObject, true);
        script.m_subState = 1;
        return;
    case 1:
        if (play.IsObjectWarping(m_chatObject))
            return;
        // The world is held only once the object has finished warping, so a target still arriving
        // completes its warp first.
        m_state.m_permissions.m_worldRunning = false;
        script.m_subState = 2;
        return;
    case 2:
        if (!play.IsCameraSettled() || play.IsObjectWarping(m_chatObject))
            return;
        script.m_subState = 3;
        [[fallthrough]];
    case 3:
    {
        if (!RunConversation(m_state.m_chatId - kStoryChatSlotShift))
            return;
        const ObjectId ship = play.GetShipId();
        play.FollowWithCamera(play.ObjectExists(ship) ? ship : play.GetStationId(), true);
        script.m_subState = 4;
        return;
    }
    case 4:
        if (play.IsCameraSettled())
            FinishChat();
        return;
    default: return;
    }
}

// The layout index is chat - 70: research windows start at 0 and zone-map windows at 5. For
// example, chat 77 opens data\chat\feIngame7.txt. The new-zone chat is the exception, handled just
// below.
void CMissionController::RunWindowChat()
{
    const int32_t chat = m_state.m_chatId;
    int32_t index = chat - CHAT_RESEARCH;
    if (chat == CHAT_NEW_ZONE)
    {
        CGameWorld* world = World();
        index = world != nullptr && world->GetCurrentZone() != 0 ? 11 : 10;
    }
    char layout[64];
    std::snprintf(layout, sizeof layout, "data\\chat\\feIngame%i.txt", static_cast<int>(index));
    if (!RunChatWindow(layout))
        return;
    // Once the window is done, the controls are resynced and the current screen's input is guarded
    // for kScreenGuardMs of real time.
    ResyncControls();
    if (CPageHost* frontEnd = FindPageHost())
        if (CScreen* screen = frontEnd->GetScreen(frontEnd->GetCurrentScreenIndex()))
            screen->SetInputGuard(RealTime() + kScreenGuardMs);
    // Zone-map chats (75 and up) also reset the map's last-input time to the current game time.
    if (chat >= CHAT_ZONE_MAP)
        if (CZoneMap* map = FindMap())
            map->m_lastInputTime = GameTime();
    // No FinishChat here: window chats end without the three-second pause and leave the world
    // permission untouched.
    m_state.m_chatId = kNoChat;
}

// A new chat is chosen only while none is running. On the zone map it is the first event whose
// flag is set and whose chat is not done yet, else the new-zone chat. On research it is the first
// pending research event. Either way, the running chat then advances only if its id belongs to
// this screen.
void CMissionController::UpdateFrontEndChats(int32_t screenId)
{
    CFrontEndChatFlags& flags = m_state.m_frontEndChat;
    const bool zoneMap = screenId == SCREEN_ZONE_MAP;
    if (m_state.m_chatId == kNoChat)
    {
        if (zoneMap)
        {
            const CZoneMap* map = FindMap();
            // The map's travelling state blocks choosing only. A chat already running skips this
            // branch and still advances below.
            if (map != nullptr && map->m_state == CZoneMap::kTravelling)
                return;
            for (int32_t event = 0; event < kZoneMapEvents; ++event)
                if (flags.m_zoneMapEvent[event] && !flags.m_zoneMapChatDone[event])
                {
                    flags.m_zoneMapChatDone[event] = true;
                    ChooseChat(CHAT_ZONE_MAP + event);
                    break;
                }
            CGameWorld* world = World();
            const int32_t zone = world != nullptr ? world->GetCurrentZone() : 0;
            const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
            // The new-zone chat speaks once per zone, only in a zone above the last one it spoke
            // in, and only once that zone's first alien node is revealed. An event chat chosen in
            // the same frame takes priority over it.
            if (m_state.m_chatId == kNoChat && flags.m_newZoneChatZone < zone && progress != nullptr &&
                progress->m_alienNode1Revealed)
            {
                flags.m_newZoneChatZone = zone;
                ChooseChat(CHAT_NEW_ZONE);
            }
        }
        else
        {
            for (int32_t event = 0; event < kResearchEvents; ++event)
                if (flags.m_researchEvent[event] && !flags.m_researchChatDone[event])
                {
                    flags.m_researchChatDone[event] = true;
                    ChooseChat(CHAT_RESEARCH + event);
                    break;
                }
        }
    }
    const int32_t chat = m_state.m_chatId;
    // 75 to 80 belong to the zone map and 70 to 74 to research. A chat belonging to the other
    // screen waits until that screen is current again.
    const bool mine = zoneMap ? chat >= CHAT_ZONE_MAP && chat <= CHAT_NEW_ZONE
                              : chat >= CHAT_RESEARCH && chat < CHAT_ZONE_MAP;
    if (mine)
        RunWindowChat();
}

void CMissionController::UpdateDrivePodChat(int32_t zone)
{
    CBossChatFlags& flags = m_state.m_bossChat;
    // The chat is chosen once per created pod, at the revealed boss node of zones 0 to 3; choosing
    // it consumes m_drivePodCreated.
    if (m_state.m_chatId == kNoChat && zone >= 0 && zone < kDriveSectionZones && flags.m_drivePodCreated)
    {
        CGameWorld* world = World();
        const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
        const CMissionNodes nodes = GetPlay().GetNodes();
        if (progress != nullptr && progress->m_bossNodeRevealed && nodes.m_boss >= 0 && nodes.m_current == nodes.m_boss)
        {
            flags.m_drivePodCreated = false;
            ChooseChat(CHAT_DRIVE_POD);
        }
    }
    // The drive pod chat runs only from here, and it waits four seconds of real time.
    if (m_state.m_chatId == CHAT_DRIVE_POD)
        RunPlainChat(PlainChatDelay(CHAT_DRIVE_POD));
}

void CMissionController::UpdateAlienStationChats(int32_t zone, int32_t alienNode)
{
    CAlienStationFlags& flags = m_state.m_alienStation;
    // The zone-0 ambush at the second alien node, before the station there has spoken.
    if (zone == 0 && alienNode == 2 && FlowMode() == FLOW_MODE_PLAY && !flags.m_alienChatDone[1] &&
        !flags.m_ambushDone)
    {
        flags.m_ambushDone = true;
        GetPlay().SendAmbush();
    }
    CGameWorld* world = World();
    const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
    // At alien node 1 the visit count picks the entry: the first visit gives an even entry, and a
    // later visit gives the next odd one once its condition holds.
    if (m_state.m_chatId == kNoChat && progress != nullptr)
    {
        const int32_t visits = progress->m_alienVisits;
        const auto choose = [&](int32_t entry)
        {
            flags.m_alienChatDone[entry] = true;
            ChooseChat(CHAT_ALIEN_STATION_FIRST + entry);
        };
        if (zone == 0 && alienNode == 1)
        {
            // Zone 0's second entry needs at least one friendly alien in the economy as well as a
            // second visit.
            const int32_t friendly = world->GetEconomy().GetFriendlyAlienCount();
            if (visits == 1 && !flags.m_alienChatDone[0])
                choose(0);
            else if (visits >= 2 && friendly >= 1 && !flags.m_alienChatDone[1])
                choose(1);
        }
        else if (zone == 0 && alienNode == 2)
        {
            if (progress->m_brokenStationFlag && !flags.m_brokenStationChatDone)
            {
                flags.m_brokenStationChatDone = true;
                ChooseChat(CHAT_BROKEN_STATION_ALIENS);
            }
        }
        else if (zone >= 1 && zone <= 3 && alienNode == 1)
        {
            // Zone z from 1 to 3 uses entries 2z and 2z + 1. For example, zone 2 uses entries 4
            // and 5, which are chats 34 and 35; the second needs that zone's trade to be done.
            const int32_t first = 2 * zone;
            if (visits == 1 && !flags.m_alienChatDone[first])
                choose(first);
            else if (visits >= 2 && progress->m_tradeDone && !flags.m_alienChatDone[first + 1])
                choose(first + 1);
        }
        else if (zone == kFinaleZone && alienNode == 1 && visits == 1 && !flags.m_alienChatDone[8])
        {
            choose(8);
        }
    }
    const int32_t chat = m_state.m_chatId;
    // The broken-station aliens chat (63) is plain. Ids 30 to 38 are show chats, which includes
    // entry 8's chat 38.
    if (chat == CHAT_BROKEN_STATION_ALIENS)
        RunPlainChat();
    else if (chat >= CHAT_ALIEN_STATION_FIRST && chat <= CHAT_BROKEN_STATION)
        RunShowChat();
}

void CMissionController::UpdateBossChats(int32_t zone, int32_t node)
{
    CBossChatFlags& flags = m_state.m_bossChat;
    CGameWorld* world = World();
    const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
    // Choosing needs a zone inside the per-zone flag arrays and a revealed boss node. The options
    // run in priority order: the boss intro once per zone, then a drive section chat for each
    // delivered pod (zones 0 to 3). Away from the boss node comes the reveal, once per zone, which
    // consumes the pending reveal event.
    if (m_state.m_chatId == kNoChat && zone >= 0 && zone < kCampaignZones && progress != nullptr &&
        progress->m_bossNodeRevealed)
    {
        const int32_t boss = GetPlay().GetNodes().m_boss;
        const bool atBoss = boss >= 0 && node == boss;
        if (atBoss && !flags.m_bossIntroChatDone[zone])
        {
            flags.m_bossIntroChatDone[zone] = true;
            ChooseChat(CHAT_BOSS_INTRO + zone);
        }
        else if (atBoss && zone < kDriveSectionZones && flags.m_drivePodDelivered)
        {
            flags.m_drivePodDelivered = false;
            ChooseChat(CHAT_DRIVE_SECTION + zone);
        }
        else if (!atBoss && !flags.m_bossRevealChatDone[zone] && flags.m_bossRevealEvent)
        {
            flags.m_bossRevealChatDone[zone] = true;
            flags.m_bossRevealEvent = false;
            ChooseChat(CHAT_BOSS_REVEAL + zone);
        }
    }
    const int32_t chat = m_state.m_chatId;
    // Boss intros are show chats. Reveals (39 to 43) and drive sections (49 to 52) are plain.
    if (chat >= CHAT_BOSS_INTRO && chat < CHAT_BOSS_INTRO + kCampaignZones)
        RunShowChat();
    else if ((chat >= CHAT_BOSS_REVEAL && chat < CHAT_BOSS_INTRO) ||
             (chat >= CHAT_DRIVE_SECTION && chat <= CHAT_DRIVE_SECTION_LAST))
        RunPlainChat();
}

void CMissionController::UpdateEncounterChats(int32_t zone)
{
    CAlienChatFlags& flags = m_state.m_alienChat;
    CMissionPlay& play = GetPlay();
    // At most one chat is chosen per frame. Once one is chosen, the chosen flag skips every later
    // check, so the order of the checks below is their priority.
    if (m_state.m_chatId == kNoChat)
    {
        // A first meeting with each mothership kind, in this order.
        struct CMeeting
        {
            int32_t m_chat;
            bool& m_present;
            bool& m_done;
        };
        // The members are references, so choose marks the real done flags in the state.
        const CMeeting meetings[] = {{CHAT_MINELAYER, flags.m_minelayerPresent, flags.m_minelayerChatDone},
                                     {CHAT_DRONE_MOTHERSHIP, flags.m_dronePresent, flags.m_droneChatDone},
                                     {CHAT_CRUSHER, flags.m_crusherPresent, flags.m_crusherChatDone},
                                     {CHAT_INTERDICTOR, flags.m_interdictorPresent, flags.m_interdictorChatDone},
                                     {CHAT_SPIRAL, flags.m_spiralPresent, flags.m_spiralChatDone}};
        const auto choose = [&](bool& done, int32_t chat)
        {
            done = true;
            ChooseChat(chat);
            return true;
        };
        bool chosen = false;
        for (const CMeeting& meeting : meetings)
            if (!chosen && meeting.m_present && !meeting.m_done)
                chosen = choose(meeting.m_done, meeting.m_chat);
        if (!chosen && m_state.m_permissions.m_equipmentPodEvent && !flags.m_podChatDone)
            chosen = choose(flags.m_podChatDone, CHAT_POD);
        if (!chosen && !flags.m_shipAlarmChatDone && play.IsShipInDanger())
            chosen = choose(flags.m_shipAlarmChatDone, CHAT_SHIP_ALARM);
        if (!chosen && !flags.m_stationAlarmChatDone && play.IsStationInDanger())
            chosen = choose(flags.m_stationAlarmChatDone, CHAT_STATION_ALARM);
        if (!chosen && flags.m_wormSeen && !flags.m_wormChatDone)
            chosen = choose(flags.m_wormChatDone, CHAT_WORM);
        if (!chosen && flags.m_wormSeenInZone && flags.m_wormChatZone < zone)
        {
            // Once a zone, and only in a zone above every one it played in.
            flags.m_wormChatZone = zone;
            ChooseChat(CHAT_WORM_ZONE);
            chosen = true;
        }
        if (!chosen && !flags.m_ammoChatDone && play.IsWeaponOutOfAmmo())
            chosen = choose(flags.m_ammoChatDone, CHAT_AMMO);
        // The mining mothership last: zone 0's first one, then each later zone's.
        if (!chosen && flags.m_miningPresent && zone == 0 && !flags.m_miningChatDone)
            chosen = choose(flags.m_miningChatDone, CHAT_MINING_FIRST);
        // Zone z from 1 upward uses miningZoneChatDone[z - 1]; zone 3, for example, uses slot 2.
        if (!chosen && flags.m_miningPresent && zone >= 1 && zone < kCampaignZones &&
            !flags.m_miningZoneChatDone[zone - 1])
            choose(flags.m_miningZoneChatDone[zone - 1], CHAT_MINING_ZONE);
    }
    const int32_t chat = m_state.m_chatId;
    // Ids 21 to 27 are show chats. Ids 56 to 62, except 61, are plain, and the worm chat (59)
    // waits 2.5 s of real time before it speaks. 61 runs only from UpdateDrivePodChat.
    if (chat >= CHAT_MINELAYER && chat <= CHAT_MINING_ZONE)
        RunShowChat();
    else if (chat >= CHAT_POD && chat <= CHAT_AMMO && chat != CHAT_DRIVE_POD)
        RunPlainChat(PlainChatDelay(chat));
}

void CMissionController::UpdateMothershipChats(int32_t zone)
{
    if (m_state.m_chatId == kNoChat)
    {
        CAlienChatFlags& flags = m_state.m_alienChat;
        const bool news = m_state.m_bossChat.m_bossRevealEvent || m_state.m_alienStation.m_ownMothershipEvent;
        // The first-mothership chat speaks once per zone above the last one it spoke in, when a
        // boss reveal or own-mothership event is pending. It consumes neither event. Otherwise, a
        // pending crew-site event is consumed for the crew-site show chat.
        if (news && flags.m_mothershipChatZone < zone)
        {
            flags.m_mothershipChatZone = zone;
            ChooseChat(CHAT_FIRST_MOTHERSHIP);
        }
        else if (m_state.m_permissions.m_crewSiteEvent)
        {
            m_state.m_permissions.m_crewSiteEvent = false;
            ChooseChat(CHAT_CREW_SITE);
        }
    }
    if (m_state.m_chatId == CHAT_FIRST_MOTHERSHIP)
        RunPlainChat();
    else if (m_state.m_chatId == CHAT_CREW_SITE)
        RunShowChat();
}
