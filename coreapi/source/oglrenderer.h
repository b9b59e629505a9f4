// The OpenGL implementation of the renderer: owns the game window and its GL context,
// starts, restarts and shuts down the video, and handles the window's messages.
#pragma once

#include "renderer.h"
#include "screenshot.h"
#include "texturemanager.h"
#include "window.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class COGLRenderer : public CRenderer, public CWindowMessageHandler
{
public:
    COGLRenderer();
    ~COGLRenderer() override;

    bool Initialise(const char* title, CConsole* console) override;
    void Shutdown() override;
    bool VidStartup() override;
    void VidShutdown() override;
    bool VidRestart() override;
    void LoadSettings(const CBlock& config) override;
    void SaveSettings(CConfigWriter& writer, CBlock& config) override;
    void SetDefaultSettings() override;
    bool IsDeviceReady() override;
    void StartFrame() override;
    void BeginScene() override;
    void EndScene() override;
    void GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
    bool SaveScreenshot(const char* path) override;
    void SetFrustum(float x0, float x1, float y0, float y1, float zNear, float zFar) override;
    void SetFullViewport() override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetPerspective(int32_t width, int32_t height) override;
    void SetOrtho(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear, float zFar) override;
    void Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void EnableTexturing() override;
    void DisableTexturing() override;
    void SetTextureDecal() override;
    void SetTextureModulate() override;
    void SetTextureAlphaMask() override;
    void DisableBlending() override;
    void EnableBlending(BlendFactor source, BlendFactor destination) override;
    void DisableAlphaTest() override;
    void EnableAlphaTest(AlphaTestFunc func, float reference) override;
    void EnableDepthTest() override;
    void DisableDepthTest() override;
    void EnableDepthWrite() override;
    void DisableDepthWrite() override;
    WindowHandle GetWindowHandle() override;
    bool BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive) override;
    bool ReserveBatchVertices(uint32_t count, RenderVertex*& vertices) override;
    bool FlushBatch(bool strip) override;
    bool AddTextureRestartCallback(RendererRestartCallback callback, void* user) override;
    bool RemoveTextureRestartCallback(RendererRestartCallback callback) override;
    bool AddVertexBufferRestartCallback(RendererRestartCallback callback, void* user) override;
    bool RemoveVertexBufferRestartCallback(RendererRestartCallback callback) override;
    bool CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer) override;
    void ReleaseVertexBuffer(CVertexBuffer* buffer) override;
    bool CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                       int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                       const uint32_t* palette, TextureHandle& texture) override;
    bool LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                     bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height) override;
    void ReleaseTexture(TextureHandle texture) override;
    void SetTexture(TextureHandle texture, bool linearFilter) override;
    void UpdateTexture(TextureHandle texture, int32_t width, int32_t height, PixelFormat sourceFormat,
                       const void* pixels, const uint32_t* palette) override;
    void SetShowTiming(bool show) override;
    void SetShowPolyCount(bool show) override;
    void SetShowTextureUsage(bool show) override;
    void SetShowPerFrameTextureUsage(bool show) override;
    void Activate() override;
    void Deactivate() override;
    void DrawTrail(const TrailParams& params) override;
    bool IsActive() override;
    void DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend) override;
    void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green, float blue,
                      float alpha, bool alphaBlend) override;
    void DrawCircle(float x, float y, float radius, const CVector3& colour) override;
    void DrawRotatedRect(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                         const CVector3& colour) override;

    // The window procedure: activation and the typed-key and mouse queues.
    void OnWindowMessage(const CWindowMessage& message) override;

    void SanitiseRenderVars();
    void UpdateTextureFilters();
    // Whether the minification filter reads the smaller levels of a texture.
    bool UsesMipmaps() const;
    // Logs the driver's identity and extensions and sets the capability flags.
    void LogGLInfo();
    void CheckExtensions(const char* extensions);
    void LogExtensionList(const char* extensions);
    // The fixed GL state the drawing code relies on.
    void init_gl();

    // Capabilities found by CheckExtensions (only ever set, so a restart keeps them).
    bool m_hasTextureCompression = false;
    bool m_hasMultitexture = false;
    bool m_useCVA = false;
    bool m_hasBGRA = false;
    bool m_hasCombine = false;
    bool m_canStoreCompressed = false;  // no extension sets it: nothing is stored compressed
    int32_t m_textureUnits = 0;
    bool m_clampToEdge = false;
    // GL 1.4 and later build a texture's smaller levels from its first (GL_GENERATE_MIPMAP).
    bool m_canGenerateMipmaps = false;
    int32_t m_minFilter = 0;
    int32_t m_magFilter = 0;

    // Activation state.
    bool m_active = true;
    bool m_inVidStartup = false;
    bool m_inVidShutdown = false;
    bool m_activating = false;
    bool m_deactivating = false;
    bool m_restoreFullscreen = false;
    bool m_takeFocus = true;

    // Render-state flags.
    bool m_texturing = false;
    bool m_modulate = false;
    bool m_alphaMask = false;
    bool m_blending = false;
    bool m_alphaTest = false;

    // Texture table (texturemanager.cpp).
    bool StartTextureManager();
    void StopTextureManager();
    void ReleaseTexturesForRestart();
    bool ReloadTextures();
    void ReleaseAllTextures();
    const CTextureSlot& GetTextureSlot(TextureHandle texture) const { return m_textureSlots[texture]; }

    // Vertex buffers (oglvertexbuffer.cpp).
    bool StartVertexBufferManager();
    void StopVertexBufferManager();
    void ReleaseVertexBuffersForRestart();
    bool RestoreVertexBuffers();
    // Whether new buffers and the batch lock their arrays (compiled vertex arrays).
    bool UseCompiledArrays() const;

    // Frame (oglframe.cpp): the polygon counter the batch and the vertex buffers raise.
    void AddPolygons(uint32_t count) { m_polyCount += count; }
    uint32_t GetPolygonCount() const { return m_polyCount; }

    // Screenshots (oglframe.cpp).
    void StampScreenshotOverlay(int32_t bufferWidth, int32_t bufferHeight, uint32_t* buffer, int32_t x, int32_t y,
                                int32_t overlayWidth, int32_t overlayHeight);
    // Reads the back buffer now and writes it; SaveScreenshot defers to this at EndScene.
    bool WriteScreenshot(const char* path);
    const CScreenshotOverlay& GetScreenshotOverlay() const { return m_screenshotOverlay; }

    static constexpr uint32_t kBatchVertices = 1020;
    static constexpr uint32_t kScratchIndices = 5100;

private:
    void RunTextureRestartCallbacks();
    void RunVertexBufferRestartCallbacks();

    // Texture table.
    bool IsTextureInUse(TextureHandle texture) const;
    int32_t FindFreeTextureSlot() const;
    int32_t MapWrap(int32_t wrap) const;
    // Makes the GL texture of a slot from A8R8G8B8 or convertible pixels; on failure the GL
    // name is deleted again and the slot keeps no texture.
    bool CreateSlotTexture(CTextureSlot& slot, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                           bool linearFilter, int32_t width, int32_t height, PixelFormat sourceFormat,
                           const void* pixels, const uint32_t* palette);
    bool UploadTexture(int32_t level, bool noCompress, TextureKind kind, int32_t width, int32_t height,
                       PixelFormat sourceFormat, const void* pixels, const uint32_t* palette);
    bool LoadSlotFromFile(CTextureSlot& slot, const char* path, bool noCompress, int32_t glWrapS, int32_t glWrapT,
                          TextureKind kind, bool linearFilter);

    // Batch and rectangles.
    void DrawBatchArrays(bool strip);
    void DrawRectCorners(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend, bool packed,
                         uint32_t colour, float red, float green, float blue, float alpha);

    // Trails.
    void DrawTrailSimple(const TrailParams& p);
    void DrawTrailTiled(const TrailParams& p);

    // Frame overlays and the deferred screenshot.
    void DrawOverlays();

    std::array<CTextureSlot, kTextureSlots> m_textureSlots;
    std::array<RenderVertex, kBatchVertices> m_batchStore{};
    uint32_t m_batchUsed = 0;
    bool m_batchAlphaBlend = false;
    bool m_batchAlphaTest = false;
    bool m_batchAdditive = false;
    std::array<uint16_t, kScratchIndices> m_scratchIndexBuffer{};
    int32_t m_rectNesting = 0;
    uint32_t m_vertexBufferFlags = 0;  // bit 0: new buffers use compiled arrays
    uint64_t m_frameStartStamp = 0;
    CScreenshotOverlay m_screenshotOverlay;
    std::string m_pendingScreenshot;

    // Points the r_ console variables at the pending settings.
    void RegisterConsoleVariables();
    // Takes them away again, so that no console variable points into a renderer that is gone.
    void UnregisterConsoleVariables();

    bool m_libraryLoaded = false;
    std::unique_ptr<CPlatformWindow> m_window;
    std::string m_title;
    CConsole* m_pConsole = nullptr;
    CConsole* m_pVariablesConsole = nullptr;  // where the r_ variables are registered, if anywhere
    bool m_showTiming = false;
    bool m_showPolyCount = false;
    bool m_showTextureUsage = false;
    uint32_t m_polyCount = 0;
    std::vector<std::pair<RendererRestartCallback, void*>> m_textureCallbacks;       // newest first
    std::vector<std::pair<RendererRestartCallback, void*>> m_vertexBufferCallbacks;  // newest first
};

// Loading and releasing the GL library with its entry points.
bool InitialiseOpenGLLib();
bool LoadGLEntryPoints();
void ShutdownOpenGLLib();

// Reports a pending GL error on the console with the source module and line.
void CheckGLError(uint32_t code, const char* source, int line);
