// The one drawing service of the game. Both implementations (OpenGL and Direct3D) share
// this interface and the data members below, which other parts of the game read and
// write directly through g_pRenderer.
#pragma once

#include "pixelformat.h"
#include "ringqueue.h"

#include <cstdint>
#include <vector>

class CBlock;
class CConfigWriter;
class CConsole;
class CPlatformWindow;
class CVector2;
class CVector3;
class CVertexBuffer;
struct TrailParams;

using TextureHandle = int32_t;
using WindowHandle = CPlatformWindow*;

enum TextureKind : int32_t
{
    TEXTUREKIND_OPAQUE = 0,
    TEXTUREKIND_ALPHA = 1,
    TEXTUREKIND_ONEBIT_ALPHA = 2,
};

enum BlendFactor : int32_t
{
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_SRC_ALPHA = 2,
    BLEND_INV_SRC_ALPHA = 3,
};

enum AlphaTestFunc : int32_t
{
    ALPHATEST_EQUAL = 0,
    ALPHATEST_LESS = 1,
    ALPHATEST_LESS_EQUAL = 2,
    ALPHATEST_GREATER = 3,
    ALPHATEST_GREATER_EQUAL = 4,
};

// Codes of the non-character keys in the typed-key queue. They lie above every character
// code (0-255), so a typed '%' never reads as the left arrow.
enum : int32_t
{
    TYPEDKEY_LEFT = 0x100 + 37,
    TYPEDKEY_UP = 0x100 + 38,
    TYPEDKEY_RIGHT = 0x100 + 39,
    TYPEDKEY_DOWN = 0x100 + 40,
    TYPEDKEY_DELETE = 0x100 + 46,
};

// Flags of a queued mouse event.
enum : int32_t
{
    MOUSEEVENT_MOVE = 0,
    MOUSEEVENT_PRESSED = 1,
    MOUSEEVENT_RELEASED = 2,
    MOUSEEVENT_LEFT = 4,
    MOUSEEVENT_RIGHT = 8,
};

// The pretransformed vertex of the batch and of every vertex buffer.
struct RenderVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// A 0xAARRGGBB colour as a vertex stores it: unchanged where the renderer reads it so (its
// half-pixel flag set), with red and blue exchanged under OpenGL, which reads the bytes red first.
inline uint32_t ToVertexColour(uint32_t colour, bool halfPixel)
{
    if (halfPixel)
        return colour;
    return (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
}

// The renderer settings; held three times (active, pending, backup) and copied whole.
struct CRenderVars
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t colourBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    bool runOnce = false;
    bool fullscreen = false;
    bool forceWindowed = false;
    bool hiQualityTextures = false;
    bool compressedTextures = false;
    bool mipmap = false;
    bool filterLinear = false;
    bool mipFilterLinear = false;
    bool disableCVA = false;
    bool ultraSafeRenderMethod = false;
    bool safeRenderMethod = false;
};

// One queued mouse event: client position and MOUSEEVENT_ flags.
struct CMouseEvent
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t flags = 0;
};

using RendererRestartCallback = void (*)(void* user);

class CRenderer
{
public:
    virtual ~CRenderer();

    virtual bool Initialise(const char* title, CConsole* console) = 0;
    virtual void Shutdown() = 0;
    virtual bool VidStartup() = 0;
    virtual void VidShutdown() = 0;
    virtual bool VidRestart() = 0;
    virtual void LoadSettings(const CBlock& config) = 0;
    virtual void SaveSettings(CConfigWriter& writer, CBlock& config) = 0;
    virtual void SetDefaultSettings() = 0;
    virtual bool IsDeviceReady() = 0;
    virtual void StartFrame() = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual void GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) = 0;
    virtual bool SaveScreenshot(const char* path) = 0;
    virtual void SetFrustum(float x0, float x1, float y0, float y1, float zNear, float zFar) = 0;
    virtual void SetFullViewport() = 0;
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetPerspective(int32_t width, int32_t height) = 0;
    virtual void SetOrtho(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear, float zFar) = 0;
    virtual void Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    virtual void EnableTexturing() = 0;
    virtual void DisableTexturing() = 0;
    virtual void SetTextureDecal() = 0;
    virtual void SetTextureModulate() = 0;
    virtual void SetTextureAlphaMask() = 0;
    virtual void DisableBlending() = 0;
    virtual void EnableBlending(BlendFactor source, BlendFactor destination) = 0;
    virtual void DisableAlphaTest() = 0;
    virtual void EnableAlphaTest(AlphaTestFunc func, float reference) = 0;
    virtual void EnableDepthTest() = 0;
    virtual void DisableDepthTest() = 0;
    virtual void EnableDepthWrite() = 0;
    virtual void DisableDepthWrite() = 0;
    virtual WindowHandle GetWindowHandle() = 0;
    virtual bool BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive) = 0;
    virtual bool ReserveBatchVertices(uint32_t count, RenderVertex*& vertices) = 0;
    virtual bool FlushBatch(bool strip) = 0;
    virtual bool AddTextureRestartCallback(RendererRestartCallback callback, void* user) = 0;
    virtual bool RemoveTextureRestartCallback(RendererRestartCallback callback) = 0;
    virtual bool AddVertexBufferRestartCallback(RendererRestartCallback callback, void* user) = 0;
    virtual bool RemoveVertexBufferRestartCallback(RendererRestartCallback callback) = 0;
    virtual bool CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer) = 0;
    virtual void ReleaseVertexBuffer(CVertexBuffer* buffer) = 0;
    virtual bool CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                               int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                               const uint32_t* palette, TextureHandle& texture) = 0;
    virtual bool LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                             bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height) = 0;
    virtual void ReleaseTexture(TextureHandle texture) = 0;
    virtual void SetTexture(TextureHandle texture, bool linearFilter) = 0;
    virtual void UpdateTexture(TextureHandle texture, int32_t width, int32_t height, PixelFormat sourceFormat,
                               const void* pixels, const uint32_t* palette) = 0;
    virtual void SetShowTiming(bool show) = 0;
    virtual void SetShowPolyCount(bool show) = 0;
    virtual void SetShowTextureUsage(bool show) = 0;
    virtual void SetShowPerFrameTextureUsage(bool show) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void DrawTrail(const TrailParams& params) = 0;
    virtual bool IsActive() = 0;
    virtual void DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend) = 0;
    virtual void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green,
                              float blue, float alpha, bool alphaBlend) = 0;
    virtual void DrawCircle(float x, float y, float radius, const CVector3& colour) = 0;
    virtual void DrawRotatedRect(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                                 const CVector3& colour) = 0;

    // Shared data, in this order for every implementation.
    CRingQueue<CMouseEvent> m_mouseEvents;
    CRingQueue<int32_t> m_keyQueue;
    CRenderVars m_backupVars;
    CRenderVars m_vars;         // active: what the video runs with
    CRenderVars m_pendingVars;  // applied by the next VidRestart
    bool m_videoStarted = false;
    uint32_t m_textureUsage = 0;
    bool m_halfPixel = false;
};

extern CRenderer* g_pRenderer;

// The settings every renderer starts from before the configuration is read.
void SetDefaultRenderVars(CRenderVars& vars);

// Brings settings into what the video can run: 16 or 32 colour bits, 16/24/32 depth bits,
// no stencil, 640 x 480 or 800 x 600.
void SanitiseRenderVars(CRenderVars& vars);

// The video restart deletes the input object first (its devices belong to the window that
// goes) and makes a new one at the end; the input service registers these two hooks.
using InputReleaseHook = void (*)();
using InputCreateHook = bool (*)();
void SetInputRestartHooks(InputReleaseHook release, InputCreateHook create);
void ReleaseInputForRestart();
bool RecreateInputAfterRestart();
