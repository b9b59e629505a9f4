#pragma once
// The parts of the game that the world, effects, sprites, heads-up display and game flow
// build, seen only through the few operations the game object, the level definition, the
// camera, the action bindings and the sound effects call. The game object owns the parts it
// creates; they come from the CGameServices in use, and until those engines exist a
// do-nothing CGameServices stands in for all of them.
#include <cstdint>
#include <memory>

class CBlock;
class CSpriteManager;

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
};

// The director of tutorials, chats and cinematics.
class CMissionController
{
public:
    virtual ~CMissionController() = default;
    virtual bool IsScenePlaying() = 0;
};

// The effect definitions and their running emitters; deleting it stops them all.
class CEffectManager
{
public:
    virtual ~CEffectManager() = default;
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
class CComponentLibrary
{
public:
    virtual ~CComponentLibrary() = default;
    virtual void LoadComponents(const char* fileName) = 0;
    virtual void LoadShipConfigs(const char* fileName) = 0;
};

// Makes the parts and answers for the services that have no object of their own. Every
// operation here does nothing, or makes a part that does nothing; the engines override what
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
    virtual std::unique_ptr<CComponentLibrary> CreateComponentLibrary();

    // The level's asteroid definitions and backdrop, read from blocks of its level file.
    virtual void LoadAsteroidDefs(CBlock&) {}
    virtual void FreeAsteroidDefs() {}
    virtual void LoadBackdrop(CBlock&) {}
    virtual void ShowBackdrop(bool) {}
    virtual void FreeBackdrop() {}

    // The two quote sprites of the front end and their sheet.
    virtual void LoadQuoteSprites(CSpriteManager*) {}
    virtual void ReleaseQuoteSprites() {}

    // While a conversation plays the game clock stands still.
    virtual bool IsConversationPlaying() { return false; }

    // The back buffer's size in pixels.
    virtual int32_t GetScreenWidth() { return 640; }
    virtual int32_t GetScreenHeight() { return 480; }
};

CGameServices& GetGameServices();
// nullptr restores the do-nothing services. The caller keeps ownership.
void SetGameServices(CGameServices* services);
