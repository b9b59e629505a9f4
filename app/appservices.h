#pragma once

// The services the application shell starts, runs every frame and shuts down, each seen through the
// few operations the shell itself calls. The engines behind them (renderer, input, audio, user
// interface, sprites, conversations, string table) plug in through CShellServiceFactory; until one
// exists, a do-nothing stand-in (standins.h) holds its place in the start-up order. The factory also
// makes the engines behind the game's parts (effects, ship, world, game flow: effectsinterface.h and
// its neighbours), which the shell runs but never calls itself. The game object (game.h) is not a
// service: start-up creates the one CGame itself.

#include <cstdint>
#include <memory>

#include "audiointerface.h"
#include "fontinterface.h"
#include "inputinterface.h"

class CBlock;
class CConfigWriter;
class CConsole;
class CRenderer;
class CEffectsInterface;
class CShipInterface;
class CWorldInterface;
class CFlowInterface;

// The renderer kinds, as g_rendererChoice holds them and the service factory is asked for them.
enum : int32_t
{
    RENDERER_DIRECT3D = 0,
    RENDERER_OPENGL = 1,
};

// The texts of the game in every language.
class CShellStringTable
{
public:
    virtual ~CShellStringTable() = default;
    virtual bool Load(const char* path) = 0;
    virtual bool SetLanguage(int32_t language) = 0;
    // The name of a language, or null when there is none.
    virtual const char16_t* GetLanguageName(int32_t language) = 0;
};

// The renderer and its game window.
class CShellRenderer
{
public:
    virtual ~CShellRenderer() = default;
    virtual void SetDefaultSettings() = 0;
    virtual void LoadSettings(CBlock& config) = 0;
    virtual void SaveSettings(CConfigWriter& writer, CBlock& config) = 0;
    virtual bool Initialise(const char* title, CConsole* console) = 0;
    virtual void Shutdown() = 0;
    // True once the video (window and device) has started; the configuration is written back only then.
    virtual bool IsVideoStarted() = 0;
    virtual void StartFrame() = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool IsDeviceReady() = 0;
    virtual bool IsActive() = 0;
    virtual int32_t GetBackBufferWidth() = 0;
    virtual int32_t GetBackBufferHeight() = 0;
    virtual void DrawRectRGBA(float x, float y, float w, float h, float r, float g, float b, float a,
                              bool blend) = 0;
    virtual void SaveScreenshot(const char* path) = 0;
    // The diagnostic overlays the debug console switches: the frame-time bar, the polygon count,
    // the texture memory; the per-frame texture usage is taken and ignored.
    virtual void SetShowTiming(bool show) = 0;
    virtual void SetShowPolyCount(bool show) = 0;
    virtual void SetShowTextureUsage(bool show) = 0;
    virtual void SetShowPerFrameTextureUsage(bool show) = 0;
    // The renderer's estimate of the texture memory in use, which the console shows as a variable;
    // it lives as long as the renderer.
    virtual uint32_t* GetTextureUsage() = 0;
    // The renderer itself, for the engines that draw with it (the sprite manager); null for a
    // renderer that draws nothing.
    virtual CRenderer* GetCoreRenderer() = 0;
};

// Keyboard, mouse and joysticks.
// The same object answers the action bindings' key and joystick reads (CInputInterface), so
// that the game sees exactly what the shell polled.
class CShellInput : public CInputInterface
{
public:
    virtual bool Initialise() = 0;
    virtual void LoadSettings(CBlock& config) = 0;
    virtual void SaveSettings(CBlock& config) = 0;
    virtual void Poll() = 0;
};

// Sound effects, music and speech.
// The same object plays the sound effects' samples and channels (CAudioInterface).
class CShellAudio : public CAudioInterface
{
public:
    virtual void SetDefaults() = 0;
    virtual void LoadSettings(CBlock& config) = 0;
    virtual void SaveSettings(CBlock& config) = 0;
    virtual bool Startup() = 0;
    virtual void Shutdown() = 0;
    virtual void Update() = 0;
    virtual void ApplyVolumes() = 0;
};

class CShellSpriteManager;

// The user interface: windows, focus, cursor and the skin. It owns the fonts that the code below it
// draws with (CFontInterface).
class CShellUIManager : public CFontInterface
{
public:
    virtual void Shutdown() = 0;
    virtual bool SetSkin(const char* name) = 0;
    // Raises (true) or lowers (false) the cursor's show count, never below 0; returns the new count.
    virtual int32_t ShowMouseCursor(bool show) = 0;
    virtual void UpdateTime() = 0;
    virtual void ProcessKeyInput() = 0;
    virtual void ProcessMouseInput() = 0;
    // Set while the left button is held over the user interface (the station's warp reads it as a
    // skip).
    virtual bool IsLeftMouseHeld() = 0;
    // Hooks the four window layers into sprite layers 4, 10, 16 and 19 as layer callbacks.
    virtual void RegisterLayerDraws(CShellSpriteManager& sprites) = 0;
    // The console's window: 640 by 240 at the top left, captioned "Console", hidden, in window layer 3,
    // drawing through and passing typed characters to the console.
    virtual bool AddConsoleWindow(CConsole& console, int32_t& handle) = 0;
    // Takes a top-level window out of its layer and dismisses it.
    virtual void RemoveWindow(int32_t handle) = 0;
    virtual void ShowControl(int32_t handle, bool show) = 0;
    virtual void BringToFront(int32_t handle) = 0;
    virtual void SendToBack(int32_t handle) = 0;
    // False for a handle that names no control; -1 gives the focus to the first window that takes it.
    virtual bool SetFocus(int32_t handle) = 0;
    virtual int32_t GetFocusedHandle() = 0;
};

// The station warp's screen fade: two full-screen black sprites, one above the play field and one
// under the station, each faded by its colour's alpha. Deleting it deletes both sprites and
// releases their sheet.
class CShellScreenFade
{
public:
    enum : int32_t
    {
        FADE_TOP = 0,
        FADE_LOWER = 1,
    };
    virtual ~CShellScreenFade() = default;
    virtual void SetColour(int32_t sprite, uint32_t colour) = 0;
    // World position of the sprite's centre.
    virtual void SetCentre(int32_t sprite, float x, float y) = 0;
    virtual void Hide() = 0;
};

// Called while a sprite layer draws, with the user value given at registration and the layer's depth.
using SpriteLayerCallback = void (*)(int32_t user, float depth);

// The sprite layers.
class CShellSpriteManager
{
public:
    virtual ~CShellSpriteManager() = default;
    // False for a null renderer or when the manager's buffers cannot be made.
    virtual bool Initialise(CRenderer* renderer) = 0;
    virtual void Shutdown() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual void SetScroll(int32_t x, int32_t y) = 0;
    // Replaces a layer's (0 to 20) callback and its user value; a null callback removes it.
    virtual void SetLayerCallback(SpriteLayerCallback callback, int32_t user, int32_t layer) = 0;
    // The front end's two quote sprites and their sheet, which live beside the game object: made
    // when the game starts, released when it shuts down.
    virtual void LoadQuoteSprites() = 0;
    virtual void ReleaseQuoteSprites() = 0;
    // The station warp's fade, its top sprite on the top layer and its lower one on the lower
    // layer, both shown, transparent and screen-sized; null when its sheet cannot be loaded.
    virtual std::unique_ptr<CShellScreenFade> CreateScreenFade(int32_t topLayer, int32_t lowerLayer) = 0;
};

// A pilot's name holds at most this many characters, wherever it is kept.
constexpr int32_t kPilotNameLength = 8;

// Conversations (timed text pages with spoken lines).
class CShellConversations
{
public:
    virtual ~CShellConversations() = default;
    virtual void RegisterDrawCallback() = 0;
    virtual void UpdateAll() = 0;
    virtual bool IsAnyPlaying() = 0;
    // The pilot's name, shown wherever a text says "[p_name]" (the alert boxes too); never null.
    virtual const char16_t* GetPilotName() = 0;
    // The new game's pilot takes over "[p_name]"; a longer name is cut to the pilot name's 8
    // characters.
    virtual void SetPilotName(const char* name) = 0;
    // Reads a conversation file into its fixed slot (0 to 127), whatever the slots around it
    // hold; false, with the slot left empty, when the file cannot be read.
    virtual bool Load(int32_t slot, const char* path) = 0;
    // Deletes every loaded conversation.
    virtual void FreeAll() = 0;
};

// Makes each service. Returning null means the object cannot be made, which start-up records as a
// failure of its step. Later engines replace the stand-ins by overriding the matching operation.
class CShellServiceFactory
{
public:
    virtual ~CShellServiceFactory() = default;
    virtual std::unique_ptr<CShellStringTable> CreateStringTable() = 0;
    // rendererChoice: RENDERER_DIRECT3D or RENDERER_OPENGL.
    virtual std::unique_ptr<CShellRenderer> CreateRenderer(int32_t rendererChoice) = 0;
    // directInput5: the older input interface; otherwise the newer one.
    virtual std::unique_ptr<CShellInput> CreateInput(bool directInput5) = 0;
    virtual std::unique_ptr<CShellAudio> CreateAudio() = 0;
    virtual std::unique_ptr<CShellUIManager> CreateUIManager() = 0;
    virtual std::unique_ptr<CShellSpriteManager> CreateSpriteManager() = 0;
    virtual std::unique_ptr<CShellConversations> CreateConversations() = 0;
    // The engines behind the game's parts. Null leaves the part's stand-in in place.
    virtual std::unique_ptr<CEffectsInterface> CreateEffects() = 0;
    virtual std::unique_ptr<CShipInterface> CreateShip() = 0;
    virtual std::unique_ptr<CWorldInterface> CreateWorld() = 0;
    virtual std::unique_ptr<CFlowInterface> CreateFlow() = 0;
};

// The factory start-up uses; null restores the stand-in factory.
void SetServiceFactory(CShellServiceFactory* factory);
CShellServiceFactory& GetServiceFactory();
