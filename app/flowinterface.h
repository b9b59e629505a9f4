#pragma once
// The game flow (the game-flow controller with its screens and the player's options, the mission
// controller, the heads-up display and the loading screen) as the layers below it reach it: the
// shell's start-up and frame, the game object, the object core's radar blips, the camera and the
// action bindings. The engine that builds the game flow replaces the do-nothing stand-in through
// the service factory. The conversations run as a service of the shell (appservices.h).
#include <cstdint>
#include <memory>

#include "missionstate.h"

class CGameObject;

constexpr int32_t kNumJoystickActions = 8;

// One action's joystick binding: a button, or a direction along one axis of an axis pair.
struct CJoystickBinding
{
    int32_t m_index = -1; // button index, or axis pair 0 to 3
    bool m_isButton = false;
    bool m_positive = false;
    bool m_xAxis = false;

    // The same input: the same button, or the same direction of the same axis pair.
    bool operator==(const CJoystickBinding& other) const
    {
        return m_index == other.m_index && m_isButton == other.m_isButton &&
               (m_isButton || (m_positive == other.m_positive && m_xAxis == other.m_xAxis));
    }
    bool operator!=(const CJoystickBinding& other) const { return !(*this == other); }
};

// The player's options as the game core reads them.
struct CGameOptions
{
    bool m_audioDisabled = false;
    int32_t m_joystickIndex = -1; // -1: no joystick
    int32_t m_deadZone = 0;
    CJoystickBinding m_joystickBindings[kNumJoystickActions];
};

// The game-flow controller's flags that the game below it reads: what kind of play runs, the
// station screen's launch choice, the popups over play and the switch the bars obey.
struct CFlowFlags
{
    // 0 a normal game, 1 the hidden front-end choice (a station that cannot fall, a shield that
    // is never held down).
    int32_t m_playKind = 0;
    // The ship chosen on the station screen launches through the station's second port.
    bool m_secondPort = false;
    // The exit warning (or the pause) is open over play: the effects stand still.
    bool m_exitPopup = false;
    // The heads-up display's bars may be drawn (cleared while a popup covers a screen).
    bool m_barsEnabled = true;
};

// The front end's alarms.
enum FlowAlarm : int32_t
{
    FLOW_ALARM_SHIP = 0,    // the ship's hull
    FLOW_ALARM_STATION = 1, // the station's hull
};

// The game-flow controller with its screens and the player's options, owned by the game object.
// Deleting it shuts it down (screens freed, options saved).
class CGameFlow
{
public:
    virtual ~CGameFlow() = default;
    // Builds the screens, sets the front end on the main menu, loads the alarm sounds and records.
    virtual void Init() = 0;
    virtual int32_t GetMode() = 0; // 0 in play, 1 front end, 2 station menu during play
    // A change of mode, carried out by the controller's next flow update.
    virtual void SetMode(int32_t mode) = 0;
    virtual void UnloadAlarmSounds() = 0;
    virtual void LoadAlarmSounds() = 0;
    virtual CGameOptions& GetOptions() = 0;

    // Per frame: the mode changes and the screens; the popup characters in play.
    virtual void UpdateFlow() = 0;
    virtual void UpdatePopupCharacters() = 0;
    virtual void DrawScreenExtras() = 0;
    virtual void DrawOverlay() = 0;
    // The options' music play lists: the next track when one ends, none before the hold-off
    // time (real milliseconds).
    virtual void UpdateMusic() = 0;
    virtual void SetMusicHoldOff(uint32_t realTime) = 0;
    virtual CFlowFlags& GetFlags() = 0;
    // Brings a new home station into the node, warping in, after the old one warped out.
    virtual void SummonStation() = 0;
    // An alarm, on the front end's alarm emitter.
    virtual void PlayAlarm(FlowAlarm alarm) = 0;
};

// The director of tutorials, chats and cinematics, owned by the game object. Its state (the
// mode and step, the permissions, the event flags) is a block the rest of the game reads and
// writes through GetMissionState (missionstate.h); what happened in play reaches it as game
// events (gameevents.h). What is left here is what it does.
class CGameMissions
{
public:
    virtual ~CGameMissions() = default;
    // The block of mission state it owns (GetMissionState reaches it).
    virtual CMissionState& GetMissionState() = 0;
    virtual bool IsScenePlaying() = 0;
    virtual void PreloadChats() = 0;
    // Start frame -1 plays the scene from its beginning; scene 0 is the logo.
    virtual void PlayScene(int32_t scene, bool offset, int32_t startFrame) = 0;
    virtual void DrawSceneTexts() = 0;
    // Whether the player may use that control now; a locked control does nothing.
    virtual bool IsControlEnabled(ShipControl control) = 0;
};

// The heads-up display's nine bars: the ship's hull, shield, energy and cargo, the station's
// health and three gem stocks, and the ship's battery.
enum HudBar : int32_t
{
    HUD_BAR_HULL = 0,
    HUD_BAR_SHIELD = 1,
    HUD_BAR_ENERGY = 2,
    HUD_BAR_CARGO = 3,
    HUD_BAR_STATION = 4,
    // The station's stocks of normal, rare and very rare gems.
    HUD_BAR_STATION_NORMAL_GEMS = 5,
    HUD_BAR_STATION_RARE_GEMS = 6,
    HUD_BAR_STATION_VERY_RARE_GEMS = 7,
    HUD_BAR_BATTERY = 8,
    HUD_BAR_COUNT = 9,
};

// The station icon that tells of the ship's ammunition.
constexpr int32_t kHudAmmunitionIcon = 4;

// The heads-up display of a running level, with its radar.
class CGameHud
{
public:
    virtual ~CGameHud() = default;
    virtual void Load(const char* fileName) = 0;
    virtual void Update() = 0;
    // Drawn at the view's top-left corner in the world.
    virtual void Draw(int32_t viewX, int32_t viewY) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // A bar's maximum and value; a bar whose share of its maximum passed its alarm level is
    // flashing.
    virtual void SetBarValue(HudBar bar, float maximum, float value) = 0;
    virtual void ShowBar(HudBar bar, bool show) = 0;
    virtual bool IsBarFlashing(HudBar bar) = 0;
    // The station icons 0 to 5, shown only while the display is.
    virtual void ShowStationIcon(int32_t icon, bool show) = 0;
    virtual void SetStationIconBlink(int32_t icon, bool blink) = 0;
    // The radar: one blip per object in play (-1 when none is free). A blip answers only to
    // the object it was taken for, so freeing it twice, or for an object that never had it,
    // does no harm.
    virtual int32_t AddRadarBlip(CGameObject& object) = 0;
    virtual void UpdateRadarBlip(int32_t blip, CGameObject& object) = 0;
    virtual void RemoveRadarBlip(int32_t blip, CGameObject& object) = 0;
};

class CFlowInterface
{
public:
    virtual ~CFlowInterface() = default;

    // Each null when it cannot be made.
    virtual std::unique_ptr<CGameFlow> CreateFrontEnd() = 0;
    virtual std::unique_ptr<CGameMissions> CreateMissionController() = 0;
    virtual std::unique_ptr<CGameHud> CreateHud() = 0;

    // The loading screen: drawn at once; hidden once it has shown for two seconds.
    virtual void ShowLoadingScreen(bool show) = 0;
    virtual void HideLoadingScreen() = 0;
};

// The game-flow services in use: the one set here, else the running engine, else the stand-in.
CFlowInterface& GetFlowInterface();
// nullptr goes back to the running engine. The caller keeps ownership.
void SetFlowInterface(CFlowInterface* flow);
