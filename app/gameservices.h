#pragma once
// The parts of the game that the world, effects, sprites, heads-up display and game flow
// build, seen only through the few operations the game object, the application frame, the
// level definition, the camera, the action bindings and the sound effects call. The game
// object owns the parts it creates; they come from the CGameServices in use, and until those
// engines exist a do-nothing CGameServices stands in for all of them.
#include <cstdint>
#include <memory>

class CBlock;
class CGameObject;
class CShellSpriteManager;

constexpr int32_t kNumJoystickActions = 8;

// One action's joystick binding: a button, or a direction along one axis of an axis pair.
struct CJoystickBinding
{
    int32_t m_index = -1; // button index, or axis pair 0 to 3
    bool m_isButton = false;
    bool m_positive = false;
    bool m_xAxis = false;
};

// The player's options as the game core reads them.
struct CGameOptions
{
    bool m_audioDisabled = false;
    int32_t m_joystickIndex = -1; // -1: no joystick
    int32_t m_deadZone = 0;
    CJoystickBinding m_joystickBindings[kNumJoystickActions];
};

// The world: the zone table and the progress through it.
class CZoneManager
{
public:
    virtual ~CZoneManager() = default;
    virtual void LoadZones(const char* fileName) = 0;
    // The level number of the current zone's record.
    virtual int32_t GetCurrentLevelNumber() = 0;
    // The world's frame: spawning, the station economy, node travel when asked for.
    virtual void Update(bool travel) = 0;
    // An object leaves play: it is dropped from the node's records and loses its radar blip.
    virtual void OnObjectRemoved(CGameObject& object) = 0;
};

// The game-flow controller with its screens and the player's options. Deleting it shuts it
// down (screens freed, options saved).
class CFrontEnd
{
public:
    virtual ~CFrontEnd() = default;
    virtual void Init() = 0;
    virtual int32_t GetMode() = 0; // 0 in play, 1 front end, 2 station menu during play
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
};

// The director of tutorials, chats and cinematics.
class CMissionController
{
public:
    virtual ~CMissionController() = default;
    virtual bool IsScenePlaying() = 0;
    // Cleared while a cinematic holds the world or the user interface still.
    virtual bool IsWorldRunning() = 0;
    virtual bool IsUIInputEnabled() = 0;
    virtual void PreloadChats() = 0;
    // Start frame -1 plays the scene from its beginning.
    virtual void PlayScene(int32_t scene, bool offset, int32_t startFrame) = 0;
    virtual void DrawSceneTexts() = 0;
};

// The effect definitions and their running emitters; deleting it stops them all.
class CEffectManager
{
public:
    virtual ~CEffectManager() = default;
    // Advances every running effect by one frame.
    virtual void Update() {}
};

// One running effect.
class CEmitter
{
public:
    virtual ~CEmitter() = default;
    // With detach set the emitter must not be used again.
    virtual void Stop(bool detach) = 0;
};

class CHud
{
public:
    virtual ~CHud() = default;
    virtual void Load(const char* fileName) = 0;
    virtual void Update() = 0;
    // Drawn at the view's top-left corner in the world.
    virtual void Draw(int32_t viewX, int32_t viewY) = 0;
};

// The animated tiled background behind the front end.
class CProcBackground
{
public:
    virtual ~CProcBackground() = default;
    virtual void Load(const char* fileName, const char* blockId) = 0;
    virtual void Show(bool show) = 0;
    virtual void Update() = 0;
};

// The level's ship components and the player's stored ship designs.
class CGameComponents
{
public:
    virtual ~CGameComponents() = default;
    virtual void LoadComponents(const char* fileName) = 0;
    virtual void LoadShipConfigs(const char* fileName) = 0;
};

// Makes the parts and answers for the services that have no object of their own. Every
// operation here does nothing, or makes a part that does nothing, except the few that ask the
// shell's running services (conversations, the renderer's screen); the engines override what
// they build.
class CGameServices
{
public:
    virtual ~CGameServices() = default;

    virtual std::unique_ptr<CZoneManager> CreateZoneManager();
    virtual std::unique_ptr<CFrontEnd> CreateFrontEnd();
    virtual std::unique_ptr<CMissionController> CreateMissionController();
    virtual std::unique_ptr<CEffectManager> CreateEffectManager(const char* fileName);
    virtual std::unique_ptr<CHud> CreateHud();
    virtual std::unique_ptr<CProcBackground> CreateProcBackground();
    virtual std::unique_ptr<CGameComponents> CreateComponentLibrary();

    // The level's asteroid definitions and backdrop, read from blocks of its level file.
    virtual void LoadAsteroidDefs(CBlock&) {}
    virtual void FreeAsteroidDefs() {}
    virtual void LoadBackdrop(CBlock&) {}
    virtual void ShowBackdrop(bool) {}
    virtual void FreeBackdrop() {}
    // Per frame in play: turns the backdrop items that rotate.
    virtual void UpdateBackdrop() {}

    // The station economy's graph of its running projects, drawn only in frames in which a
    // screen asked for it (ShowProjectGraph); the frame clears the request after drawing.
    virtual void DrawProjectGraph(bool) {}
    virtual void ShowProjectGraph(bool) {}

    // The loading screen: drawn at once; hidden once it has shown for two seconds.
    virtual void ShowLoadingScreen(bool) {}
    virtual void HideLoadingScreen() {}

    // The two quote sprites of the front end and their sheet.
    virtual void LoadQuoteSprites(CShellSpriteManager*) {}
    virtual void ReleaseQuoteSprites() {}

    // The heads-up display's radar: one blip per object.
    virtual int32_t AddRadarBlip(CGameObject&) { return 0; }
    virtual void RemoveRadarBlip(int32_t) {}
    virtual void UpdateRadarBlip(int32_t, CGameObject&) {}

    // Questions only the object classes can answer: the player ship's radius with its
    // shield, a mothership's configuration value, an asteroid definition's kind.
    virtual float GetEffectiveRadius(CGameObject& playerShip);
    virtual int32_t GetMothershipConfig(CGameObject&) { return 0; }
    virtual int32_t GetAsteroidKind(CGameObject&) { return 0; }

    // While a conversation plays the game clock stands still. Asks the conversation manager
    // the application runs; none plays without one.
    virtual bool IsConversationPlaying();

    // The renderer's back buffer in pixels; 640 by 480 while no renderer runs.
    virtual int32_t GetScreenWidth();
    virtual int32_t GetScreenHeight();
};

CGameServices& GetGameServices();
// nullptr restores the do-nothing services. The caller keeps ownership.
void SetGameServices(CGameServices* services);
