/*
 * Runs the warps that bring objects into a zone or take them out, in a fixed array of entries
 * keyed by ObjectId. Add stamps a free entry with the game time. Process, once per frame, resolves
 * each id, ends the entries whose object is gone, and sends the station to StationWarp and every
 * other kind to WarpObject. Ordinary objects get an effect and then a scale ramp after kWarpDelay.
 * The station runs a timed sequence, set up by SetUpStationWarp and then played by StationWarpIn
 * or StationWarpOut from its elapsed milliseconds; m_stationPartsStarted is shared by whichever
 * station warp is running.
 */
#include "warps.h"

#include <algorithm>

#include "appservices.h"
#include "audiointerface.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "inputinterface.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "runningservices.h"
#include "shipinterface.h"
#include "worldinterface.h"

namespace
{
// The station sequence, in milliseconds since its warp began.
constexpr uint32_t kSkipAfter = 500;
// A skipped warp-in resumes one millisecond before kInOpen: that frame still runs the grow phase,
// and a following frame starts the parts.
constexpr uint32_t kSkippedWarpIn = 6999;
constexpr uint32_t kSkippedWarpOutStart = 1;
// A skipped warp-out's elapsed lies far past kOutEnd, so StationWarpOut finishes it in the same
// frame.
constexpr uint32_t kSkippedWarpOut = 999999;
constexpr uint32_t kInFadeUp = 2000;
constexpr uint32_t kInGrow = 3000;
constexpr uint32_t kInOpen = 7000;
constexpr uint32_t kInLowerFade = 7500;
constexpr uint32_t kInEnd = 9500;
constexpr uint32_t kOutEnginesHeld = 2000;
constexpr uint32_t kOutEffect = 1000;
constexpr uint32_t kOutShrink = 7000;
constexpr uint32_t kOutEnd = 8000;
constexpr float kStationPartsRate = 60.0f;
// Frames the station parts are set to at setup, before AnimateStationParts plays them: 15 when
// warping in, 0 when warping out.
constexpr int32_t kPartsFrameIn = 15;
constexpr int32_t kPartsFrameOut = 0;
// Alpha in the top byte with zero colour, the same layout BlackAt builds.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// Keys that skip the station sequence besides the first weapon trigger: Return, Escape, Space.
constexpr int32_t kSkipKeys[] = {0x1C, 0x01, 0x39};
// The tutorial's first step warps the station in its own scene.
constexpr int32_t kMissionStepSceneWarp = 1;
constexpr int32_t kFrontEndMode = 1;
// The warp state at which IsStationFading never fades, written when a station leaves without the
// fade.
constexpr int32_t kWarpStateStationGone = 2;

// The kinds from enemy fighter to boss disc count by their enum values, so any kind whose value
// lies between them warps too.
bool IsWarpKind(int32_t kind)
{
    return kind == OBJECT_KIND_PLAYER_SHIP || kind == OBJECT_KIND_STATION ||
           (kind >= OBJECT_KIND_ENEMY_FIGHTER && kind <= OBJECT_KIND_BOSS_DISC);
}

// Black at a share (0 to 1) of full opacity.
uint32_t BlackAt(float share)
{
    // Clamped so a share outside 0 to 1 gives clear or opaque, never a wrapped byte; for example
    // 0.5 gives 127.5, cut to 127, so 0x7F000000.
    const float alpha = std::min(std::max(255.0f * share, 0.0f), 255.0f);
    return static_cast<uint32_t>(alpha) << 24;
}

// The station fades the screen unless the mission controller's scene warps it; otherwise by the
// game's warp state: always at 0, at 1 only warping in, at 3 only warping out, never at 2.
bool IsStationFading(bool warpingIn)
{
    const CMissionState& mission = GetMissionState();
    if (mission.m_mode == MISSION_MODE_TUTORIAL && mission.m_tutorialStep == kMissionStepSceneWarp)
        return false;
    CGameContext& context = GetGameContext();
    const int32_t* warpState = context.GetWarpState();
    // With no warp state the station counts as state 0 and fades.
    const int32_t state = warpState != nullptr ? *warpState : 0;
    return state == 0 || (state == 1 && warpingIn) || (state == 3 && !warpingIn);
}

bool IsSkipPressed()
{
    // Any of the first weapon action, a held left mouse button or one of kSkipKeys skips; a
    // missing control set or UI manager just leaves its check out.
    if (CGameControls* controls = GetGameContext().GetControls())
    {
        CActionState* trigger = controls->GetAction(0);
        if (trigger != nullptr && trigger->IsDown())
            return true;
    }
    if (CShellUIManager* ui = GetUIManager())
    {
        if (ui->IsLeftMouseHeld())
            return true;
    }
    CInputInterface& input = GetInputInterface();
    return std::any_of(std::begin(kSkipKeys), std::end(kSkipKeys), [&input](int32_t key) { return input.IsKeyDown(key); });
}

// The middle of the screen in the world, where the fade sprites sit.
void PlaceAtScreenCentre(CShellScreenFade& fade, int32_t sprite)
{
    CGameContext& context = GetGameContext();
    // The camera position is taken as the view's corner, so adding half the screen gives its
    // centre; camera (100, 50) on a 640 by 480 screen puts the sprite at (420, 290).
    const CVector2 camera = context.GetCameraPosition();
    fade.SetCentre(sprite, camera.x + static_cast<float>(context.GetScreenWidth()) * 0.5f,
                   camera.y + static_cast<float>(context.GetScreenHeight()) * 0.5f);
}

void SetFadeColour(CShellScreenFade* fade, int32_t sprite, uint32_t colour)
{
    if (fade != nullptr)
        fade->SetColour(sprite, colour);
}

void SetAllScale(CGameObject& object, float scale)
{
    object.SetScale(CVector2(scale, scale));
}
} // namespace

CWarps::CWarps() = default;
CWarps::~CWarps() = default;

bool CWarps::Add(CObjectManager& manager, ObjectId id)
{
    CGameObject* object = nullptr;
    // Objects that do not warp never take an entry.
    if (!manager.FindObject(id, object) || !IsWarpKind(object->GetKind()))
        return false;
    // Takes the first free entry; with all kMaxWarps in use the object is not added.
    for (CEntry& entry : m_entries)
    {
        if (entry.m_object != kNoObjectId)
            continue;
        // Starts from a default entry so nothing of an earlier warp carries over.
        entry = CEntry();
        entry.m_object = id;
        entry.m_start = GetGameContext().GetGameTime();
        ++m_count;
        return true;
    }
    return false;
}

void CWarps::Process(CObjectManager& manager)
{
    // Skips the walk over all kMaxWarps entries when none is in use.
    if (m_count == 0)
        return;
    for (CEntry& entry : m_entries)
    {
        if (entry.m_object == kNoObjectId)
            continue;
        CGameObject* object = nullptr;
        if (!manager.FindObject(entry.m_object, object))
        {
            // Deleted mid-warp (destroyed, or taken by the level's end).
            EndEntry(entry);
            continue;
        }
        if (object->GetKind() == OBJECT_KIND_STATION)
            StationWarp(manager, entry, *object);
        else
            WarpObject(manager, entry, *object);
    }
}

void CWarps::Clear()
{
    for (CEntry& entry : m_entries)
    {
        // Each live entry is ended so its effect stops and its fade sprites are freed.
        if (entry.m_object != kNoObjectId)
            EndEntry(entry);
    }
    m_count = 0;
    m_stationPartsStarted = false;
}

void CWarps::EndEntry(CEntry& entry)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects != nullptr && entry.m_effect != kNoEmitter)
    {
        effects->ResetEmitter(entry.m_effect);
        effects->StopEmitter(entry.m_effect, true);
    }
    // Resetting the entry releases its fade through the unique_ptr and marks it free with
    // kNoObjectId.
    entry = CEntry();
    // Guarded so a count already at 0 never goes negative.
    if (m_count > 0)
        --m_count;
}

void CWarps::WarpObject(CObjectManager& manager, CEntry& entry, CGameObject& object)
{
    CGameContext& context = GetGameContext();
    CGameEffects* effects = context.GetEffectManager();
    const int32_t dockMode = object.GetHeader().m_dockMode;
    // Dock mode 2 is a warp in; any other mode is ramped as a warp out, and only mode 1 leaves
    // play at the end.
    const bool warpingIn = dockMode == 2;
    const bool mothership = object.GetKind() == OBJECT_KIND_ENEMY_MOTHERSHIP;
    // Runs again every frame until an effect spawns, drawing a new duration each time.
    if (entry.m_effect == kNoEmitter)
    {
        const char* name = warpingIn ? (mothership ? "WarpIn2" : "WarpIn1") : (mothership ? "WarpOut2" : "WarpOut1");
        if (effects != nullptr)
            entry.m_effect = effects->SpawnEffect(name, &object, false, false, false);
        if (entry.m_effect != kNoEmitter)
        {
            effects->SetEmitterPosition(entry.m_effect, object.GetPosition());
            effects->StartEmitter(entry.m_effect);
        }
        // Ramp lengths in milliseconds: 1000 to 3999 for a mothership, 500 to 2499 for the rest.
        entry.m_duration = static_cast<float>(mothership ? Random() % 3000 + 1000 : Random() % 2000 + 500);
    }

    const uint32_t elapsed = context.GetGameTime() - entry.m_start;
    if (elapsed < kWarpDelay)
        return;
    // With a 2000 ms duration, elapsed 2500 gives ramp 1000, so scale 0.5 either way; the warp
    // ends once ramp reaches 3000, at elapsed 4500.
    const float ramp = static_cast<float>(elapsed - kWarpDelay);
    const bool ramped = ramp >= entry.m_duration;
    if (warpingIn)
    {
        object.SetActive(true);
        SetAllScale(object, ramped ? 1.0f : ramp / entry.m_duration);
    }
    else
    {
        // Past the ramp's end the scale goes below 0: the object is inactive by then.
        SetAllScale(object, 1.0f - ramp / entry.m_duration);
        if (ramped)
            object.SetActive(false);
    }
    // The effect is only paused when the ramp ends; EndEntry stops it after kWarpTail.
    if (ramped && effects != nullptr && entry.m_effect != kNoEmitter)
        effects->PauseEmitter(entry.m_effect);
    if (ramp < entry.m_duration + static_cast<float>(kWarpTail))
        return;

    // Kept before EndEntry, which resets the entry and its id.
    const ObjectId id = entry.m_object;
    EndEntry(entry);
    object.SetDocked(0);
    if (dockMode == 1)
    {
        // Warped out: it leaves play, and the zone keeps what it was.
        if (CGameWorld* world = context.GetZoneManager())
            world->GetNodes().StoreWarpedOutMember(object);
        object.GetHeader().m_zoneSkip = true;
        // Only queued; the entry is already free, so later passes find nothing of it here.
        manager.QueueDelete(id);
    }
}

void CWarps::StationWarp(CObjectManager& manager, CEntry& entry, CGameObject& station)
{
    CGameContext& context = GetGameContext();
    const bool warpingIn = station.GetHeader().m_dockMode == 2;
    // Decided again every frame, since the mission step and the warp state can change during the
    // sequence.
    const bool fade = IsStationFading(warpingIn);
    // The frames that set the warp up play nothing of the sequence, so it starts one frame after
    // the effect spawns.
    if (!SetUpStationWarp(entry, station, fade))
        return;

    if (CGameEffects* effects = context.GetEffectManager())
        effects->SetEmitterPosition(entry.m_effect, station.GetPosition());
    if (entry.m_fade)
        PlaceAtScreenCentre(*entry.m_fade, CShellScreenFade::FADE_TOP);

    uint32_t elapsed = context.GetGameTime() - entry.m_start;
    // A skip works only on the fading sequence, once per warp, and not in its first 500 ms.
    if (fade && !entry.m_skipped && elapsed > kSkipAfter && IsSkipPressed())
    {
        if (warpingIn)
        {
            // Only moves forward: a warp-in already at or past 6999 ms is not rewound, but still
            // counts as skipped.
            if (elapsed < kSkippedWarpIn)
            {
                // Moving the start back makes later frames count on from 6999; hiding the fade
                // removes the black at once.
                entry.m_start = context.GetGameTime() - kSkippedWarpIn;
                elapsed = kSkippedWarpIn;
                if (entry.m_fade)
                    entry.m_fade->Hide();
                if (CGameEffects* effects = context.GetEffectManager())
                    effects->ResetEmitter(entry.m_effect);
            }
        }
        else
        {
            entry.m_start = kSkippedWarpOutStart;
            elapsed = kSkippedWarpOut;
        }
        entry.m_skipped = true;
        GetAudioInterface().StopAllChannels();
    }

    if (warpingIn)
        StationWarpIn(manager, entry, station, elapsed, fade);
    else
        StationWarpOut(manager, entry, station, elapsed, fade);
}

bool CWarps::SetUpStationWarp(CEntry& entry, CGameObject& station, bool fade)
{
    // Once the effect exists, setup is done and the sequence may play.
    if (entry.m_effect != kNoEmitter)
        return true;
    CGameContext& context = GetGameContext();
    CGameEffects* effects = context.GetEffectManager();
    CShipInterface& ship = GetShipInterface();
    const bool warpingIn = station.GetHeader().m_dockMode == 2;

    entry.m_skipped = false;
    // The fading sequence uses the StationWarpOut effect both ways; without the fade the station
    // gets the same effects as a mothership.
    const char* name = fade ? "StationWarpOut" : (warpingIn ? "WarpIn2" : "WarpOut2");
    if (effects != nullptr)
        entry.m_effect = effects->SpawnEffect(name, &station, false, false, false);
    if (entry.m_effect != kNoEmitter)
        effects->SetEmitterPosition(entry.m_effect, station.GetPosition());
    // Reset per station warp, so the parts animation starts again in this one.
    m_stationPartsStarted = false;
    ship.SetStationPartsFrame(station, warpingIn ? kPartsFrameIn : kPartsFrameOut);

    if (fade)
    {
        // Made once per warp, however many frames the effect takes to spawn.
        CShellSpriteManager* sprites = context.GetSpriteManager();
        // Created only while the entry has none, since setup repeats until the effect spawns.
        if (!entry.m_fade && sprites != nullptr)
        {
            // The lower sprite sits kLowerFadeBelowStation layers under the station, never below
            // layer 0; a station on plane 2 puts it on 0.
            const int32_t lowerLayer = std::max(0, static_cast<int32_t>(station.GetHeader().m_drawPlane) - kLowerFadeBelowStation);
            entry.m_fade = sprites->CreateScreenFade(kTopFadeLayer, lowerLayer);
        }
        if (entry.m_fade)
        {
            for (int32_t sprite : {CShellScreenFade::FADE_TOP, CShellScreenFade::FADE_LOWER})
            {
                PlaceAtScreenCentre(*entry.m_fade, sprite);
                // A warp-in starts from full black and clears; a warp-out starts clear and
                // darkens.
                entry.m_fade->SetColour(sprite, warpingIn ? kOpaqueBlack : 0u);
            }
        }
        if (warpingIn)
        {
            if (entry.m_effect != kNoEmitter)
                effects->StartEmitter(entry.m_effect);
        }
        else if (CGameHud* hud = context.GetHud())
        {
            // Hidden for the fading warp-out; StationWarpIn shows it again when its fading
            // sequence ends.
            hud->SetVisible(false);
        }
    }
    else if (warpingIn)
    {
        if (entry.m_effect != kNoEmitter)
            effects->StartEmitter(entry.m_effect);
        // Without the fade the station starts inactive with engines off, until the phase from 2000
        // ms makes it active at scale 0.
        station.SetActive(false);
        ship.SetStationEngineHold(station, false);
        ship.SetStationEnginesOff(station, true);
    }
    GetWorldInterface().SetBackdropFrameForNode();
    // False even on the frame the effect spawns; the next call returns true at its first check.
    return false;
}

void CWarps::StationWarpIn(CObjectManager& manager, CEntry& entry, CGameObject& station, uint32_t elapsed, bool fade)
{
    CGameContext& context = GetGameContext();
    CShipInterface& ship = GetShipInterface();
    // Timeline in ms: to 2000 all black, 2000 to 3000 the top fade clears, to 7000 the station
    // grows (without fade), at 7000 the parts open, 7500 to 9500 the lower fade clears, and at
    // 9500 the warp ends.
    if (elapsed < kInFadeUp)
    {
        // With the fade every object is kept inactive each frame, so nothing moves behind the
        // black.
        if (fade)
            manager.SetAllActive(false);
    }
    else if (elapsed < kInGrow)
    {
        if (fade)
        {
            manager.SetAllActive(false);
            // At 2500 ms the share is 0.5, so alpha 127.
            SetFadeColour(entry.m_fade.get(), CShellScreenFade::FADE_TOP,
                          BlackAt(1.0f - static_cast<float>(elapsed - kInFadeUp) / 1000.0f));
        }
        else
        {
            SetAllScale(station, 0.0f);
            station.SetActive(true);
        }
    }
    else if (elapsed < kInOpen)
    {
        if (fade)
        {
            manager.SetAllActive(false);
        }
        else
        {
            // Grows over the 4000 ms before kInOpen; at 5000 ms the scale is 0.5.
            SetAllScale(station, static_cast<float>(elapsed - kInGrow) / 4000.0f);
            ship.SetStationEnginesOff(station, true);
        }
    }

    // Runs once, on the first frame at or past kInOpen.
    if (elapsed >= kInOpen && !m_stationPartsStarted)
    {
        ship.AnimateStationParts(station, true, kStationPartsRate);
        m_stationPartsStarted = true;
        // Objects kept inactive since the start come back as the parts open.
        if (fade)
            manager.SetAllActive(true);
    }
    CGameEffects* effects = context.GetEffectManager();
    if (elapsed >= kInOpen && elapsed < kInLowerFade)
    {
        if (effects != nullptr)
            effects->PauseEmitter(entry.m_effect);
        ship.SetStationEngineHold(station, false);
        ship.SetStationEnginesOff(station, false);
    }
    else if (elapsed >= kInLowerFade && elapsed < kInEnd)
    {
        // The lower sprite goes from opaque to clear over 2000 ms; at 8500 ms it is at half.
        if (fade)
            SetFadeColour(entry.m_fade.get(), CShellScreenFade::FADE_LOWER,
                          BlackAt(1.0f - static_cast<float>(elapsed - kInLowerFade) / 2000.0f));
    }
    else if (elapsed >= kInEnd)
    {
        station.SetDocked(0);
        EndEntry(entry);
        if (fade)
        {
            if (CGameHud* hud = context.GetHud())
                hud->SetVisible(true);
        }
    }
}

void CWarps::StationWarpOut(CObjectManager& manager, CEntry& entry, CGameObject& station, uint32_t elapsed, bool fade)
{
    CGameContext& context = GetGameContext();
    CShipInterface& ship = GetShipInterface();
    CGameEffects* effects = context.GetEffectManager();
    // The parts start closing on the first frame of the sequence.
    if (!m_stationPartsStarted)
    {
        ship.AnimateStationParts(station, false, kStationPartsRate);
        m_stationPartsStarted = true;
    }
    // Timeline in ms: to 2000 the engines are held and the lower fade darkens; from 1000 the
    // effect runs and, with the fade, every object stops; 7000 to 8000 the top fade darkens or the
    // station shrinks; at 8000 the warp ends.
    if (elapsed < kOutEnginesHeld)
    {
        ship.SetStationEngineHold(station, true);
        // At 1000 ms the lower sprite is half black.
        if (fade)
            SetFadeColour(entry.m_fade.get(), CShellScreenFade::FADE_LOWER,
                          BlackAt(static_cast<float>(elapsed) / 2000.0f));
    }
    if (elapsed >= kOutEffect)
    {
        // Started only when not running, since this branch holds on every frame past 1000 ms.
        if (effects != nullptr && !effects->IsEmitterRunning(entry.m_effect))
            effects->StartEmitter(entry.m_effect);
        if (fade)
            manager.SetAllActive(false);
    }
    if (elapsed >= kOutShrink && elapsed < kOutEnd)
    {
        if (fade)
        {
            SetFadeColour(entry.m_fade.get(), CShellScreenFade::FADE_TOP,
                          BlackAt(static_cast<float>(elapsed - kOutShrink) / 1000.0f));
        }
        else
        {
            // Shrinks from 1 to 0 over the last second; at 7500 ms the scale is 0.5.
            SetAllScale(station, 1.0f - static_cast<float>(elapsed - kOutShrink) / 1000.0f);
            ship.SetStationEngineHold(station, false);
            ship.SetStationEnginesOff(station, true);
        }
    }
    if (elapsed < kOutEnd)
        return;

    // Kept before EndEntry clears the entry.
    const ObjectId id = entry.m_object;
    station.SetDocked(0);
    station.SetActive(false);
    EndEntry(entry);
    if (fade)
    {
        // The level's play in this zone is over: the front end takes over, the zone keeps its
        // node as it stands, and the object manager is emptied in place (the station with it).
        if (CGameFlow* frontEnd = context.GetFrontEnd())
            frontEnd->SetMode(kFrontEndMode);
        if (CGameWorld* world = context.GetZoneManager())
            world->GetNodes().FreezeCurrentNode();
        GetWorldInterface().ShowBackdrop(false);
        manager.Clear();
        if (effects != nullptr)
            effects->StopAll();
    }
    else
    {
        manager.QueueDelete(id);
        // Without the fade only the station goes, and the warp state records it as gone.
        if (int32_t* warpState = context.GetWarpState())
            *warpState = kWarpStateStationGone;
    }
}
