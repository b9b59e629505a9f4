#pragma once
// The mission controller's state as the rest of the game reads and writes it: the campaign's
// mode and tutorial step, the chat in progress, the play permissions the world, the ship, the
// station and the user interface obey, and the flags the game raises for the tutorial and the
// story chats (presence of mothership kinds, worms seen, the bosses' encounters, the queen's
// finale). The mission controller owns the block (it saves part of it with a game and resets it
// for a new one); everyone else reaches it through GetMissionState.
//
// The block is plain data: groups of bytes and numbers, copied and compared as a whole, so the
// controller's saved record and its resets work on it field by field.
#include <cstdint>
#include <type_traits>

#include "objectid.h"

// The campaign's mode.
enum MissionMode : int32_t
{
    MISSION_MODE_NONE = 0,     // no campaign script: before a game, quick action, survival
    MISSION_MODE_TUTORIAL = 2, // the tutorial steps run; the ship and the station cannot fall
    MISSION_MODE_STORY = 3,    // the story chats run
    MISSION_MODE_COMPLETE = 4, // the outro has played
};

constexpr int32_t kNoTutorialStep = -1;
constexpr int32_t kNoChat = -1;
// The zones of the campaign; zone z's boss introduces itself in chat kBossIntroChat + z.
constexpr int32_t kCampaignZones = 5;
constexpr int32_t kBossIntroChat = 44;
// The story chats 30 to 38 of the alien stations, two per zone (zone z's are entries 2z and
// 2z + 1; the last zone's second is never raised).
constexpr int32_t kAlienStationChats = 10;
constexpr int32_t kResearchEvents = 5;
constexpr int32_t kZoneMapEvents = 5;
constexpr int32_t kFlyLessons = 5;

// The ship's controls that a tutorial step can lock while it teaches another.
enum ShipControl : int32_t
{
    SHIP_CONTROL_FIRE1 = 0,
    SHIP_CONTROL_FIRE2 = 1,
    SHIP_CONTROL_TRACTOR = 2,
    SHIP_CONTROL_CALL_STATION = 3,
    SHIP_CONTROL_STEERING = 4,
    SHIP_CONTROL_COUNT = 5,
};

// Presence of the mothership kinds (set while one of that configuration is in play) and the
// encounter chats they started, with the other in-flight chats' done flags.
struct CAlienChatFlags
{
    bool m_minelayerPresent = false;
    bool m_minelayerChatDone = false;
    bool m_dronePresent = false;
    bool m_droneChatDone = false;
    bool m_crusherPresent = false;
    bool m_crusherChatDone = false;
    bool m_interdictorPresent = false;
    bool m_interdictorChatDone = false;
    bool m_spiralPresent = false;
    bool m_spiralChatDone = false;
    bool m_miningPresent = false;
    bool m_miningChatDone = false;
    bool m_miningZoneChatDone[kCampaignZones - 1] = {}; // zones 1 to 4
    bool m_podChatDone = false;
    bool m_shipAlarmChatDone = false;
    bool m_stationAlarmChatDone = false;
    int32_t m_mothershipChatZone = -1; // highest zone whose first-mothership chat played
    int32_t m_wormChatZone = -1;       // highest zone whose worm chat played
    bool m_wormChatDone = false;
    // A worm came into play: anywhere, and in a danger node. Cleared in each new zone.
    bool m_wormSeen = false;
    bool m_wormSeenInZone = false;
    bool m_ammoChatDone = false;
};

// The alien stations' story: a mothership of the zone's own kind turned up, the stations'
// chats (the "story flags"), the zone-0 ambush.
struct CAlienStationFlags
{
    // Raised by a mothership of the zone's own kind while the zone's first alien node is
    // hidden; a dying wreck pod clears it.
    bool m_ownMothershipEvent = false;
    bool m_alienChatDone[kAlienStationChats] = {};
    bool m_ambushDone = false;
    bool m_brokenStationChatDone = false;
};

// What the player may do and what runs. Each permission is set unless a script holds it back.
struct CMissionPermissions
{
    // Set (not clear) for a game without a station: play starts at a spawn point.
    bool m_noStation = false;
    // Clear: the frame updates neither the zones nor the objects (the clock still runs).
    bool m_worldRunning = true;
    // Clear: entering a node restores nothing and the zones spawn nothing.
    bool m_zoneSimulation = true;
    bool m_stationHudAllowed = true;
    bool m_stationIconHints = true;
    // Clear: the user interface gets no keys or actions (the mouse still goes).
    bool m_uiInput = true;
    bool m_fireGroup1 = true;
    bool m_fireGroup2 = true;
    bool m_tractorBeam = true;
    bool m_summonStation = true;
    bool m_thrust = true; // thrust, turning and boost
    // Events the scripts consume: a crew site came into play while its zone's crew is out
    // there; the hold took in an equipment pod the player found.
    bool m_crewSiteEvent = false;
    bool m_equipmentPodEvent = false;
};

// The bosses: the mining barges revealed a boss node, the drive pods, and the reveal and
// introduction chats per zone. A zone's boss wakes once its introduction chat has been chosen
// (its encounter flag, m_bossIntroChatDone) and that chat no longer runs.
struct CBossChatFlags
{
    bool m_bossRevealEvent = false;
    bool m_drivePodDelivered = false; // the station unloaded a drive pod
    bool m_drivePodCreated = false;   // a drive pod came into play
    bool m_bossRevealChatDone[kCampaignZones] = {};
    bool m_bossIntroChatDone[kCampaignZones] = {};
};

// The front-end chats: events raised by the research screen and the zone map, each with the
// done flag of its chat.
struct CFrontEndChatFlags
{
    bool m_researchEvent[kResearchEvents] = {};
    bool m_researchChatDone[kResearchEvents] = {};
    bool m_zoneMapEvent[kZoneMapEvents] = {};
    bool m_zoneMapChatDone[kZoneMapEvents] = {};
    int32_t m_newZoneChatZone = -1;
};

// The final zone's script. The queen fighter is also the station super weapon's target.
struct CFinaleFlags
{
    ObjectId m_queenId = kNoObjectId;
    // The queen was hit down to her last health: she freezes and, at the freeze time (game
    // milliseconds, 0 none), lets the player ship go frozen too (m_shipFrozen): her scene.
    uint32_t m_shipFreezeTime = 0;
    bool m_queenWounded = false;
    bool m_shipFrozen = false;
    bool m_queenChatDone = false;
    bool m_arrivalChatDone = false;
    bool m_finalChatDone = false;
    // The super weapon's shot struck her.
    bool m_queenDestroyed = false;
};

// The running step's or chat's own values: a game time, a real time or an object id, as the
// step needs.
struct CMissionScript
{
    int32_t m_subState = 0;
    int32_t m_frontEndChatIndex = 0;
    uint32_t m_timer = 0;
    uint32_t m_timer2 = 0;
    uint32_t m_timer3 = 0;
};

struct CMissionState
{
    int32_t m_mode = MISSION_MODE_NONE;
    int32_t m_tutorialStep = kNoTutorialStep;
    int32_t m_chatId = kNoChat; // the story chat in progress
    CAlienChatFlags m_alienChat;
    CAlienStationFlags m_alienStation;
    CMissionPermissions m_permissions;
    CBossChatFlags m_bossChat;
    CFrontEndChatFlags m_frontEndChat;
    CFinaleFlags m_finale;
    CMissionScript m_script;
    // Tutorial step 1's lessons seen: up, down, left, right, boost.
    bool m_flySeen[kFlyLessons] = {};
    // No chat window waits (the heads-up display draws nothing while one does).
    bool m_chatWindowDone = true;
    // The hold carries an equipment pod: the docked ship's hint text shows.
    bool m_podHint = false;
};

static_assert(std::is_trivially_copyable<CMissionState>::value && std::is_standard_layout<CMissionState>::value,
              "the mission state is plain data");

// Whether a permission lets the player use the control.
bool IsShipControlPermitted(const CMissionPermissions& permissions, ShipControl control);

// The block in use: a test's own, else the running mission controller's, else a block at its
// defaults that forgets whatever is written into it (without a game nothing keeps mission state).
CMissionState& GetMissionState();
// nullptr goes back to the running mission controller. The caller keeps ownership.
void SetMissionState(CMissionState* state);
