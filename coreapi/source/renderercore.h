// The part of a renderer that makes no device call, written once for both renderers: the
// settings and their configuration keys, the texture table, the restart callbacks, the game
// window's messages and activation, the video-restart sequence, the batch's bookkeeping, the
// trail's geometry, the diagnostic overlays and the writing of screenshots. The OpenGL and
// Direct3D renderers derive from it and add only what talks to their devices.
#pragma once

#include "renderer.h"
#include "restartcallbacks.h"
#include "screenshot.h"
#include "texturetable.h"
#include "window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct CTrailPoint;

// How a renderer's game window behaves where the two renderers differ.
struct CWindowBehaviour
{
    bool closeEndsProgram = false;     // closing the window ends the message loop
    bool activeAfterFullscreenDrop = false;  // a deactivation that drops to a window keeps the game active
};

class CRendererCore : public CRenderer, public CWindowMessageHandler, protected CTextureStore
{
public:
    ~CRendererCore() override;

    void LoadSettings(const CBlock& config) override;
    void SaveSettings(CConfigWriter& writer, CBlock& config) override;
    void SetDefaultSettings() override;
    // Applies the pending settings: input, buffers and textures let go, video down, up again
    // with the pending, then the old, then the default settings, textures and buffers back,
    // restart callbacks run, a new input object.
    bool VidRestart() override;
    void GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
    WindowHandle GetWindowHandle() override;
    bool BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive) override;
    bool ReserveBatchVertices(uint32_t count, RenderVertex*& vertices) override;
    bool FlushBatch(bool strip) override;
    bool AddTextureRestartCallback(RendererRestartCallback callback, void* user) override;
    bool RemoveTextureRestartCallback(RendererRestartCallback callback) override;
    bool AddVertexBufferRestartCallback(RendererRestartCallback callback, void* user) override;
    bool RemoveVertexBufferRestartCallback(RendererRestartCallback callback) override;
    bool CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                       int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                       const uint32_t* palette, TextureHandle& texture) override;
    bool LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                     bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height) override;
    void ReleaseTexture(TextureHandle texture) override;
    void UpdateTexture(TextureHandle texture, int32_t width, int32_t height, PixelFormat sourceFormat,
                       const void* pixels, const uint32_t* palette) override;
    void SetShowTiming(bool show) override;
    void SetShowPolyCount(bool show) override;
    void SetShowTextureUsage(bool show) override;
    void SetShowPerFrameTextureUsage(bool show) override;
    void Activate() override;
    void Deactivate() override;
    bool IsActive() override;
    void DrawTrail(const TrailParams& params) override;

    // The window procedure: activation, closing and the typed-key and mouse queues.
    void OnWindowMessage(const CWindowMessage& message) override;

    // The texture table's steps around the renderer's start, stop and restarts.
    bool StartTextureManager();
    void StopTextureManager();
    void ReleaseTexturesForRestart();
    // Loads file textures again into their slots, then runs the texture restart callbacks.
    bool ReloadTextures();
    void ReleaseAllTextures();
    const CTextureSlot& GetTextureSlot(TextureHandle texture) const { return m_textures.GetSlot(texture); }

    // The vertex buffers' steps, on the device.
    virtual bool StartVertexBufferManager() = 0;
    virtual void StopVertexBufferManager() = 0;
    virtual void ReleaseVertexBuffersForRestart() = 0;
    // Makes the buffers again, then runs the vertex-buffer restart callbacks.
    virtual bool RestoreVertexBuffers() = 0;

    // The polygon counter the batch (and the OpenGL vertex buffers) raise.
    void AddPolygons(uint32_t count) { m_polyCount += count; }
    uint32_t GetPolygonCount() const { return m_polyCount; }

    const CScreenshotOverlay& GetScreenshotOverlay() const { return m_screenshotOverlay; }

    static constexpr uint32_t kBatchVertices = 1020;
    static constexpr uint32_t kScratchIndices = 5100;

    // Activation state.
    bool m_active = true;
    bool m_inVidStartup = false;
    bool m_inVidShutdown = false;
    bool m_activating = false;
    bool m_deactivating = false;
    bool m_restoreFullscreen = false;
    bool m_takeFocus = true;  // a video start-up gives the new window the focus

    // Render-state flags (both renderers keep the same ones).
    bool m_texturing = false;
    bool m_modulate = false;
    bool m_alphaMask = false;
    bool m_blending = false;
    bool m_alphaTest = false;

protected:
    CRendererCore(bool halfPixel, const CWindowBehaviour& behaviour);

    // Where a renderer keeps its device's side of the settings: Direct3D adds the single-stage
    // flag (and writes r_runOnce); null for OpenGL.
    virtual bool* GetSingleStageSetting() { return nullptr; }
    // The device's wrap value for a wrap code (0 clamp, 1 repeat).
    virtual int32_t MapWrap(int32_t wrap) const = 0;
    // Replaces the pixels of a texture in use.
    virtual void UpdateSlotTexture(TextureHandle texture, CTextureSlot& slot, const CTextureImage& image) = 0;
    // After a restart brought the video up again: whatever state the new device needs first.
    virtual void PrepareRestartedDevice() {}

    // The batch store: where the batch's vertices are written, and how it is drawn.
    // LockBatchStore makes the store writable (Direct3D locks its buffer), UnlockBatchStore
    // ends the writing; BatchStore is null while nothing can be written.
    virtual void LockBatchStore() {}
    virtual void UnlockBatchStore() {}
    virtual RenderVertex* BatchStore() = 0;
    virtual void DrawBatchStore(bool strip, uint32_t count) = 0;
    // Draws count vertices of the unlocked store as an indexed triangle list.
    virtual void DrawBatchStoreIndexed(uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) = 0;
    // Whether a simple trail of this many segments is drawn at all (OpenGL refuses long ones).
    virtual bool AcceptsTrailStrip(uint32_t segments) { return segments != 0; }

    void RunTextureRestartCallbacks() const { m_textureCallbacks.Run(); }
    void RunVertexBufferRestartCallbacks() const { m_vertexBufferCallbacks.Run(); }

    // The polygon-count, texture-usage and frame-time overlays, drawn at the scene's end.
    void DrawOverlays();
    // Stamps the overlay into a bottom-up frame and writes it as the screenshot file.
    bool WriteScreenshotFrame(const char* path, int32_t width, int32_t height, uint32_t* bottomUpPixels) const;
    // The back-buffer size on the virtual 640 x 480 screen, for the outline shapes.
    void GetShapeScale(float& x, float& y) const;
    // Where the game window goes: centred on the desktop, or at the corner in fullscreen.
    void GetWindowPosition(int32_t& x, int32_t& y) const;
    // The states of an untextured filled rectangle, and its corners in back-buffer pixels.
    struct CRectCorners
    {
        float left, top, right, bottom;
    };
    CRectCorners PrepareFilledRect(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend);

    CTextureTable m_textures;
    std::unique_ptr<CPlatformWindow> m_window;
    std::string m_title;
    CScreenshotOverlay m_screenshotOverlay;
    bool m_showTiming = false;
    bool m_showPolyCount = false;
    bool m_showTextureUsage = false;
    uint32_t m_polyCount = 0;
    uint64_t m_frameStartStamp = 0;
    uint32_t m_batchUsed = 0;
    bool m_batchAlphaBlend = false;
    bool m_batchAlphaTest = false;
    bool m_batchAdditive = false;
    std::array<uint16_t, kScratchIndices> m_scratchIndexBuffer{};

private:
    // The three tries of a restart's video start-up.
    bool StartVideoWithFallbacks();
    void DrawTrailSimple(const TrailParams& p, const std::vector<CTrailPoint>& points);
    void DrawTrailTiled(const TrailParams& p, const std::vector<CTrailPoint>& points);

    CWindowBehaviour m_behaviour;
    CRestartCallbacks m_textureCallbacks;
    CRestartCallbacks m_vertexBufferCallbacks;
};
