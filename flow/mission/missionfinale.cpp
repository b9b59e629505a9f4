// The finale in the last zone: the wounded queen freezes the ship and speaks, the station arrives
// and its super weapon ends her, and once the last drive section is home the station leaves this
// space for good: its cinematic, the station shrinking into the warp, the outro, and the game is
// complete.
#include "game.h"
#include "missioncontroller.h"
#include "pagehost.h"

namespace
{
// Chat ids in progress; their conversation slot is the id minus kStoryChatSlotShift, so 53, 54 and
// 55 play slots 44, 45 and 46.
constexpr int32_t kQueenChat = 53;
constexpr int32_t kArrivalChat = 54;
constexpr int32_t kFinalChat = 55;
// The queen's speech waits this long after the ship froze; the warp-out's look lasts that.
constexpr uint32_t kQueenChatDelayMs = 2000;
constexpr uint32_t kQueenWarpLookMs = 3000;
// Once the camera has settled on the ship after the queen's warp-out, it stays there this long
// before the queen chat ends and the arrival chat can be chosen.
constexpr uint32_t kCameraRestMs = 1000;
// The station arrives this far from the queen; its super weapon is given this long.
constexpr float kFinaleStationDistance = 1000.0f;
// Game time from firing the super weapon to stopping the world and turning the camera to the queen
// for the arrival conversation.
constexpr uint32_t kSuperWeaponLookMs = 4000;
// After the queen no longer exists, the camera stays where it is this long before it follows the
// ship again and the arrival chat ends.
constexpr uint32_t kAfterQueenMs = 5000;
// The station's departure: the warp runs this long, then it shrinks over that.
constexpr uint32_t kStationWarpMs = 5000;
// It also scales the shrink: with 1500 ms of the 3000 left, the station is drawn at 1500 / 3000 =
// 0.5.
constexpr uint32_t kStationShrinkMs = 3000;
// The last drive section's scene and the outro.
constexpr int32_t kLastDriveScene = 8;
// Both play from their start (frame -1) with offset layers, and each is waited on until
// IsScenePlaying turns false.
constexpr int32_t kOutroScene = 3;

} // namespace

// A chat is chosen only while none is in progress, at most one per frame, in the order queen,
// arrival, final. Each done flag is set as its chat is chosen, so each plays once. The arrival
// chat follows as soon as the queen chat clears m_chatId, but the final chat also needs
// m_queenDestroyed.
void CMissionController::UpdateFinaleChats()
{
    CFinaleFlags& finale = m_state.m_finale;
    if (m_state.m_chatId == kNoChat)
    {
        if (finale.m_queenWounded && finale.m_shipFrozen && !finale.m_queenChatDone)
        {
            finale.m_queenChatDone = true;
            ChooseChat(kQueenChat);
        }
        else if (finale.m_queenChatDone && !finale.m_arrivalChatDone)
        {
            finale.m_arrivalChatDone = true;
            ChooseChat(kArrivalChat);
        }
        else if (finale.m_queenDestroyed && !finale.m_finalChatDone)
        {
            finale.m_finalChatDone = true;
            ChooseChat(kFinalChat);
        }
    }
    // The chosen chat runs on the same frame it was chosen. An id from another chat group matches
    // no case and is left alone.
    switch (m_state.m_chatId)
    {
    case kQueenChat: UpdateQueenChat(); break;
    case kArrivalChat: UpdateArrivalChat(); break;
    case kFinalChat: UpdateFinalChat(); break;
    default: break;
    }
}

// A state machine on the script's sub-state that advances at most one step per frame. The script's
// timer holds a game-time deadline, and HasPassed reads it across the clock's wrap.
void CMissionController::UpdateQueenChat()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    CMissionPlay& play = GetPlay();
    const uint32_t now = GameTime();
    switch (script.m_subState)
    {
    case 0:
        // This step only arms the delay. A chat chosen at game time 10000 stops the world at
        // 12000.
        script.m_timer = now + kQueenChatDelayMs;
        script.m_subState = 1;
        return;
    case 1:
        if (!HasPassed(now, script.m_timer))
            return;
        // Everything stops for her.
        permissions.m_worldRunning = false;
        // These stay off through the rest of the queen chat. The arrival chat lets the world run
        // again, and the final chat gives back fire, tractor, summon and thrust after its
        // conversation.
        permissions.m_fireGroup1 = false;
        permissions.m_fireGroup2 = false;
        permissions.m_tractorBeam = false;
        permissions.m_summonStation = false;
        permissions.m_stationIconHints = false;
        permissions.m_thrust = false;
        play.FollowWithCamera(m_state.m_finale.m_queenId, true);
        script.m_subState = 2;
        return;
    case 2:
        if (!play.IsCameraSettled())
            return;
        script.m_subState = 3;
        // The conversation starts on the same frame that the camera settles.
        [[fallthrough]];
    case 3:
        // RunConversation starts the slot on its first call and returns true only once the slot
        // has played to its end.
        if (!RunConversation(kQueenChat - kStoryChatSlotShift))
            return;
        play.StartWarpOutEffect(m_state.m_finale.m_queenId);
        script.m_timer = now + kQueenWarpLookMs;
        script.m_subState = 4;
        return;
    case 4:
        if (!HasPassed(now, script.m_timer))
            return;
        play.FollowWithCamera(play.GetShipId(), true);
        // A timer of 0 tells step 5 that the rest on the ship has not been armed yet.
        script.m_timer = 0;
        script.m_subState = 5;
        return;
    case 5:
        // The camera rests on the ship for a second before the station's chat.
        if (!play.IsCameraSettled())
        {
            // While the camera still glides, the rest is disarmed, so the second is counted from
            // when the camera settles.
            script.m_timer = 0;
            return;
        }
        if (script.m_timer == 0)
            script.m_timer = now + kCameraRestMs;
        if (HasPassed(now, script.m_timer))
        {
            // Clearing the chat id frees UpdateFinaleChats to choose the arrival chat on a later
            // frame. Sub-state 0 is where the next chat begins.
            m_state.m_chatId = kNoChat;
            script.m_subState = 0;
        }
        return;
    default: return;
    }
}

// The station arrives near the queen, fires its super weapon, stops the world for the arrival
// conversation, then waits for the queen to be gone.
void CMissionController::UpdateArrivalChat()
{
    CMissionScript& script = m_state.m_script;
    CMissionPlay& play = GetPlay();
    const ObjectId queen = m_state.m_finale.m_queenId;
    const uint32_t now = GameTime();
    switch (script.m_subState)
    {
    case 0:
        // The queen chat left the world stopped. A station that is already present is used where
        // it stands, and only a new one is brought in beside the queen.
        m_state.m_permissions.m_worldRunning = true;
        if (!play.IsStationPresent())
        {
            play.BringInFinaleStation(queen, kFinaleStationDistance);
            m_state.m_permissions.m_stationHudAllowed = true;
        }
        script.m_subState = 1;
        return;
    case 1:
        // The weapon is fired only once the station exists and has finished its warp.
        if (!play.IsStationPresent() || play.IsStationWarping())
            return;
        play.FireSuperWeapon();
        script.m_timer = now + kSuperWeaponLookMs;
        script.m_subState = 2;
        return;
    case 2:
        if (!HasPassed(now, script.m_timer))
            return;
        m_state.m_permissions.m_worldRunning = false;
        play.FollowWithCamera(queen, true);
        script.m_subState = 3;
        return;
    case 3:
        if (!play.IsCameraSettled())
            return;
        script.m_subState = 4;
        [[fallthrough]];
    case 4:
        if (!RunConversation(kArrivalChat - kStoryChatSlotShift))
            return;
        m_state.m_permissions.m_worldRunning = true;
        script.m_subState = 5;
        return;
    case 5:
        // The chat waits here until the queen's object no longer exists in the world.
        if (play.ObjectExists(queen))
            return;
        // This ends the warp-out effect that was started at the queen when her speech finished.
        play.StopWarpOutEffect();
        script.m_timer = now + kAfterQueenMs;
        script.m_subState = 6;
        return;
    case 6:
        if (!HasPassed(now, script.m_timer))
            return;
        play.FollowWithCamera(play.GetShipId(), true);
        m_state.m_chatId = kNoChat;
        script.m_subState = 0;
        return;
    default: return;
    }
}

// This waits for the camera to settle from the arrival chat's follow of the ship, then plays the
// conversation, waits for the drive pod to be docked home, and then runs the last scene, the
// station's warp and shrink, and the outro.
void CMissionController::UpdateFinalChat()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    CMissionPlay& play = GetPlay();
    const uint32_t now = GameTime();
    CGame* game = GetGame();
    switch (script.m_subState)
    {
    case 0:
        if (!play.IsCameraSettled())
            return;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunConversation(kFinalChat - kStoryChatSlotShift))
            return;
        // The controls are resynced before the ship's controls are given back.
        ResyncControls();
        permissions.m_fireGroup1 = true;
        permissions.m_fireGroup2 = true;
        permissions.m_tractorBeam = true;
        permissions.m_summonStation = true;
        permissions.m_thrust = true;
        script.m_subState = 2;
        return;
    case 2:
        // The last drive section brought home to the station.
        if (!m_state.m_bossChat.m_drivePodDelivered || !play.IsShipDocked())
            return;
        // The user interface's keys and the world stop before the last drive section's scene
        // starts.
        permissions.m_uiInput = false;
        permissions.m_worldRunning = false;
        PlayScene(kLastDriveScene, true, -1);
        script.m_subState = 3;
        return;
    case 3:
        if (IsScenePlaying())
            return;
        // Once the scene has ended, by itself or by a skip, the warp-out effect starts at the
        // station.
        play.StartWarpOutEffect(play.GetStationId());
        script.m_timer = now + kStationWarpMs;
        script.m_subState = 4;
        return;
    case 4:
        if (!HasPassed(now, script.m_timer))
            return;
        // The world runs again while the station shrinks.
        permissions.m_worldRunning = true;
        script.m_timer = now + kStationShrinkMs;
        script.m_subState = 5;
        return;
    case 5:
        if (!HasPassed(now, script.m_timer))
        {
            // The scale falls each frame from 1 toward 0 as the remaining time runs down. With the
            // deadline at 20000 and now at 18500, the scale is 1500 / 3000 = 0.5.
            play.ScaleStation(static_cast<float>(script.m_timer - now) / static_cast<float>(kStationShrinkMs));
            return;
        }
        // The last frame inside the window can leave the scale above 0, so it is set to 0
        // outright.
        play.ScaleStation(0.0f);
        if (CGameHud* hud = game != nullptr ? game->GetHud() : nullptr)
            hud->SetVisible(false);
        PlayScene(kOutroScene, true, -1);
        script.m_subState = 6;
        return;
    case 6:
        if (IsScenePlaying())
            return;
        // The campaign is complete: the front end ends the game with its records.
        m_state.m_chatId = kNoChat;
        script.m_subState = 0;
        // The mode is set to complete whether or not a page host exists. Only with one does the
        // flow go to the front end.
        m_state.m_mode = MISSION_MODE_COMPLETE;
        if (CPageHost* frontEnd = FindPageHost())
            frontEnd->SetMode(FLOW_MODE_FRONT_END);
        return;
    default: return;
    }
}
