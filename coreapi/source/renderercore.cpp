/*
 * Holds the API-independent part of a renderer on top of the primitives a derived renderer
 * supplies, such as VidStartup, the blend and alpha-test calls, and the batch store's lock and
 * draw calls. Settings pass to and from configuration blocks through two small adapters.
 * VidRestart tears down input, buffers, textures and video, then starts the video with fallbacks
 * and restores each in turn. Window messages drive activation and fill the shared key and mouse
 * queues. The vertex batch follows BeginBatch, then ReserveBatchVertices, then FlushBatch. Trails,
 * the overlay texts and timing bar, screenshots and filled rectangles build on that batch and
 * state.
 */
#include "renderercore.h"

#include "appservices.h"
#include "blocktree.h"
#include "debugoutput.h"
#include "drawservices.h"
#include "fontinterface.h"
#include "rendersettings.h"
#include "runningservices.h"
#include "scancodes.h"
#include "shapegeometry.h"
#include "timestamp.h"
#include "trailparams.h"

#include <algorithm>

namespace
{
// Reads the renderer's keys from the configuration block.
class CBlockSettingsReader final : public CRenderSettingsReader
{
public:
    explicit CBlockSettingsReader(const CBlock& block) : m_block(block) {}
    bool GetBool(const char* name, bool& value) override { return m_block.GetBool(name, value); }
    bool GetInt(const char* name, int32_t& value) override { return m_block.GetInt(name, value); }

private:
    const CBlock& m_block;
};

// Adds the renderer's keys to the block written at shutdown, through the configuration writer.
class CBlockSettingsWriter final : public CRenderSettingsWriter
{
public:
    CBlockSettingsWriter(CConfigWriter& writer, CBlock& block) : m_writer(writer), m_block(block) {}
    // The value is passed as the address of the local parameter, which lives for the call.
    void WriteBool(const char* name, bool value) override { m_writer.WriteBool(&m_block, name, &value); }
    void WriteInt(const char* name, int32_t value) override { m_writer.WriteInt(&m_block, name, &value); }

private:
    CConfigWriter& m_writer;
    CBlock& m_block;
};

// The audio service sets its volumes on the device again once the window is active again.
void ApplyAudioVolumes()
{
    // With no audio service nothing happens.
    if (CShellAudio* audio = GetAudio())
        audio->ApplyVolumes();
}
} // namespace

// m_textureUsage and m_halfPixel belong to the CRenderer base, which is built first, so the
// texture table may hold a reference to the counter. m_halfPixel is set in the body because a base
// member cannot be initialised in this list.
CRendererCore::CRendererCore(bool halfPixel, const CWindowBehaviour& behaviour)
    : m_textures(*this, m_textureUsage), m_behaviour(behaviour)
{
    m_halfPixel = halfPixel;
}

CRendererCore::~CRendererCore() = default;

void CRendererCore::LoadSettings(const CBlock& config)
{
    CBlockSettingsReader reader(config);
    // Both the active and the pending settings are filled, so the first restart keeps what the
    // configuration gave. The single-stage setting may be null.
    ReadRenderSettings(reader, m_vars, m_pendingVars, GetSingleStageSetting());
}

void CRendererCore::SaveSettings(CConfigWriter& writer, CBlock& config)
{
    CBlockSettingsWriter adapter(writer, config);
    WriteRenderSettings(adapter, m_vars, GetSingleStageSetting());
}

// Only the active settings are reset; the pending ones stay as they were.
void CRendererCore::SetDefaultSettings()
{
    SetDefaultRenderVars(m_vars);
    if (bool* singleStage = GetSingleStageSetting())
        *singleStage = true;
}

// Makes three attempts. The first uses the current settings. The second uses the settings that ran
// before this restart, copied into pending too so the next restart does not retry the failed ones.
// The last uses defaults, also copied into pending.
bool CRendererCore::StartVideoWithFallbacks()
{
    if (VidStartup())
        return true;
    m_vars = m_backupVars;
    m_pendingVars = m_backupVars;
    if (VidStartup())
        return true;
    SetDefaultSettings();
    m_pendingVars = m_vars;
    return VidStartup();
}

bool CRendererCore::VidRestart()
{
    // Input goes first, because its devices belong to the window that goes. Buffers and textures
    // are released before VidShutdown.
    ReleaseInputForRestart();
    // The device's objects go while the device is still there.
    ReleaseVertexBuffersForRestart();
    ReleaseTexturesForRestart();
    VidShutdown();

    // The backup keeps the settings that last ran, for the second attempt. The pending settings
    // are sanitised before use, so a pending 1024 x 768 starts as 640 x 480.
    m_backupVars = m_vars;
    m_vars = m_pendingVars;
    ::SanitiseRenderVars(m_vars);
    if (!StartVideoWithFallbacks())
    {
        OutputDebugText("\n\n#### Failed vid startup ####\n\n");
        return false;
    }
    PrepareRestartedDevice();
    // The cached texturing, blending and alpha-test flags are reset to off once the new device is
    // prepared.
    m_texturing = false;
    m_blending = false;
    m_alphaTest = false;

    // File textures are reloaded into their slots, then the texture restart callbacks run.
    if (!ReloadTextures())
    {
        // On this failure and the next, the video is shut down again, input is not recreated, and
        // the result is false.
        VidShutdown();
        OutputDebugText("\n\n#### Failed texture manager vid restart ####\n\n");
        return false;
    }
    // Vertex buffers are made again, then their restart callbacks run.
    if (!RestoreVertexBuffers())
    {
        VidShutdown();
        OutputDebugText("\n\n#### Failed vertex manager vid restart ####\n\n");
        return false;
    }
    // Success finally depends on the input hook recreating input.
    return RecreateInputAfterRestart();
}

void CRendererCore::GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    if (m_window)
        m_window->GetClientScreenRect(left, top, right, bottom);
    else
        left = top = right = bottom = 0;
}

WindowHandle CRendererCore::GetWindowHandle()
{
    return m_window.get();
}

// Activation and the window procedure.

void CRendererCore::OnWindowMessage(const CWindowMessage& message)
{
    // Input is queued only while active, judged by the state when the message arrived.
    const bool queueing = IsActive();
    switch (message.type)
    {
    case WindowMessageType::Activate:
        if (message.active)
            Activate();
        else
            Deactivate();
        break;
    case WindowMessageType::Close:
        // The Direct3D window ends the program; the OpenGL one cannot be closed from its
        // frame, the game ends through its menus.
        if (m_behaviour.closeEndsProgram)
            PostQuitRequest();
        break;
    case WindowMessageType::KeyDown:
        // Auto-repeats are dropped. Only the arrows and Delete are queued here, as TYPEDKEY_ codes
        // above 255; character keys arrive as Character messages.
        if (!queueing || message.repeat)
            break;
        switch (message.key)
        {
        case SCANCODE_LEFT: m_keyQueue.Push(TYPEDKEY_LEFT); break;
        case SCANCODE_UP: m_keyQueue.Push(TYPEDKEY_UP); break;
        case SCANCODE_RIGHT: m_keyQueue.Push(TYPEDKEY_RIGHT); break;
        case SCANCODE_DOWN: m_keyQueue.Push(TYPEDKEY_DOWN); break;
        case SCANCODE_DELETE: m_keyQueue.Push(TYPEDKEY_DELETE); break;
        default: break;
        }
        break;
    case WindowMessageType::Character:
        if (queueing)
            m_keyQueue.Push(message.key);
        break;
    case WindowMessageType::MouseMove:
        if (queueing)
            m_mouseEvents.Push(CMouseEvent{message.x, message.y, MOUSEEVENT_MOVE});
        break;
    case WindowMessageType::ButtonDown:
    case WindowMessageType::ButtonUp:
        if (queueing)
        {
            // Any button other than the left is queued as right. A left press gives 1|4 = 5, and a
            // right release gives 2|8 = 10.
            const int32_t flags =
                (message.type == WindowMessageType::ButtonDown ? MOUSEEVENT_PRESSED : MOUSEEVENT_RELEASED) |
                (message.button == MOUSE_BUTTON_LEFT ? MOUSEEVENT_LEFT : MOUSEEVENT_RIGHT);
            m_mouseEvents.Push(CMouseEvent{message.x, message.y, flags});
        }
        break;
    }
}

void CRendererCore::Activate()
{
    // The restart's own window messages must not start another one.
    if (m_inVidStartup || m_inVidShutdown || m_activating)
        return;
    m_activating = true;
    // When the last deactivation dropped fullscreen to a window, the pending settings ask for
    // fullscreen again and the video restarts. m_activating blocks the restart's own activation
    // messages. m_active becomes true whether or not the restart succeeds.
    if (m_restoreFullscreen)
    {
        m_pendingVars.fullscreen = true;
        VidRestart();
    }
    m_restoreFullscreen = false;
    m_activating = false;
    m_active = true;
    ApplyAudioVolumes();
}

void CRendererCore::Deactivate()
{
    if (m_inVidShutdown || m_inVidStartup || m_deactivating)
        return;
    // Only fullscreen causes a restart here. m_deactivating blocks nested calls during it, and
    // m_takeFocus is off only while it runs. If the behaviour asks for it the renderer stays
    // active after the drop; otherwise, and always when windowed, it becomes inactive.
    if (m_vars.fullscreen)
    {
        // Fullscreen drops to a window, brought back by the next activation.
        m_deactivating = true;
        m_takeFocus = false;
        m_restoreFullscreen = true;
        m_pendingVars.fullscreen = false;
        VidRestart();
        m_takeFocus = true;
        m_deactivating = false;
        if (m_behaviour.activeAfterFullscreenDrop)
            return;
    }
    m_active = false;
}

bool CRendererCore::IsActive()
{
    return m_active;
}

// Restart callbacks.

bool CRendererCore::AddTextureRestartCallback(RendererRestartCallback callback, void* user)
{
    // Both callback lists are kept by their own objects; the restart runs each list only after its
    // resources are back.
    return m_textureCallbacks.Add(callback, user);
}

bool CRendererCore::RemoveTextureRestartCallback(RendererRestartCallback callback)
{
    return m_textureCallbacks.Remove(callback);
}

bool CRendererCore::AddVertexBufferRestartCallback(RendererRestartCallback callback, void* user)
{
    return m_vertexBufferCallbacks.Add(callback, user);
}

bool CRendererCore::RemoveVertexBufferRestartCallback(RendererRestartCallback callback)
{
    return m_vertexBufferCallbacks.Remove(callback);
}

// The texture table.

bool CRendererCore::StartTextureManager()
{
    m_textures.Start(MapWrap(0));
    return true;
}

void CRendererCore::StopTextureManager()
{
    m_textures.Stop();
}

void CRendererCore::ReleaseTexturesForRestart()
{
    m_textures.ReleaseForRestart();
}

bool CRendererCore::ReloadTextures()
{
    // The callbacks run only after every file texture reloaded; a failed reload returns false
    // before them.
    if (!m_textures.Reload())
        return false;
    RunTextureRestartCallbacks();
    return true;
}

void CRendererCore::ReleaseAllTextures()
{
    m_textures.ReleaseAll();
}

bool CRendererCore::CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                                  int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                                  const uint32_t* palette, TextureHandle& texture)
{
    const CTextureParams params{noCompress, MapWrap(wrapS), MapWrap(wrapT), kind, linearFilter};
    const CTextureImage image{width, height, sourceFormat, pixels, palette};
    return m_textures.Create(params, image, texture);
}

bool CRendererCore::LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                                bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height)
{
    const CTextureParams params{noCompress, MapWrap(wrapS), MapWrap(wrapT), kind, linearFilter};
    return m_textures.Load(path, params, texture, width, height);
}

void CRendererCore::ReleaseTexture(TextureHandle texture)
{
    m_textures.Release(texture);
}

void CRendererCore::UpdateTexture(TextureHandle texture, int32_t width, int32_t height, PixelFormat sourceFormat,
                                  const void* pixels, const uint32_t* palette)
{
    CTextureSlot* slot = m_textures.Find(texture);
    // Updates to unknown or unreferenced handles, non-positive sizes or null pixels are ignored.
    if (slot == nullptr || slot->m_refCount == 0 || width <= 0 || height <= 0 || pixels == nullptr)
        return;
    UpdateSlotTexture(texture, *slot, CTextureImage{width, height, sourceFormat, pixels, palette});
}

// The batch.

bool CRendererCore::BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive)
{
    EnableTexturing();
    SetTextureModulate();
    // A null texture pointer selects handle -1. Linear filtering comes from the slot and is off
    // when no slot matches.
    const TextureHandle handle = texture != nullptr ? *texture : -1;
    const CTextureSlot* slot = m_textures.Find(handle);
    SetTexture(handle, slot != nullptr && slot->m_linearFilter);
    m_batchAlphaBlend = alphaBlend;
    m_batchAlphaTest = alphaTest;
    m_batchAdditive = additive;
    m_batchUsed = 0;
    // The store stays locked from here until FlushBatch, and ReserveBatchVertices hands out slices
    // of it.
    LockBatchStore();
    return true;
}

bool CRendererCore::ReserveBatchVertices(uint32_t count, RenderVertex*& vertices)
{
    // A request larger than the whole batch can never fit and is refused, as is one made with no
    // store.
    if (count > kBatchVertices || BatchStore() == nullptr)
        return false;
    // When the rest of the batch is too small, what is queued is drawn as a triangle list and the
    // store is locked again, so the new slice starts at 0. With kBatchVertices - 2 used, a request
    // for 3 flushes first. Each slice is contiguous.
    if (kBatchVertices - m_batchUsed < count)
    {
        if (!FlushBatch(false))
            return false;
        LockBatchStore();
        if (BatchStore() == nullptr)
            return false;
    }
    vertices = BatchStore() + m_batchUsed;
    m_batchUsed += count;
    return true;
}

bool CRendererCore::FlushBatch(bool strip)
{
    // The store is unlocked even for an empty batch, which draws nothing and sets no state.
    UnlockBatchStore();
    if (m_batchUsed == 0)
        return true;
    // Alpha blending wins when both it and additive are asked for, and the alpha test passes
    // values above 0.1.
    if (m_batchAlphaBlend)
        EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else if (m_batchAdditive)
        EnableBlending(BLEND_ONE, BLEND_ONE);
    else
        DisableBlending();
    if (m_batchAlphaTest)
        EnableAlphaTest(ALPHATEST_GREATER, 0.1f);
    else
        DisableAlphaTest();
    // 8 strip vertices count 6 triangles, and 8 list vertices count 2.
    AddPolygons(strip ? (m_batchUsed >= 2 ? m_batchUsed - 2 : 0) : m_batchUsed / 3);
    DrawBatchStore(strip, m_batchUsed);
    m_batchUsed = 0;
    return true;
}

// Trails.

void CRendererCore::DrawTrail(const TrailParams& p)
{
    // Nothing is drawn without a texture, segments or points. An untiled trail also needs the
    // renderer to accept a strip of that length.
    if (p.texture == -1 || p.segmentCount == 0 || p.points == nullptr)
        return;
    if (!p.tiled && !AcceptsTrailStrip(p.segmentCount))
        return;
    // Vertex colours in the order of this renderer (the half-pixel flag says which).
    const std::vector<CTrailPoint> points = BuildTrailPoints(p, m_halfPixel);
    if (p.tiled)
        DrawTrailTiled(p, points);
    else
        DrawTrailSimple(p, points);
}

void CRendererCore::DrawTrailSimple(const TrailParams& p, const std::vector<CTrailPoint>& points)
{
    // One batch holds a strip of 509 segments; a longer trail is drawn as several strips, each
    // beginning at the point where the last one ended.
    constexpr uint32_t kSegmentsPerStrip = kBatchVertices / 2 - 1;
    // Each strip writes segments + 1 point pairs, which is 2 * segments + 2 vertices. By the
    // choice of kSegmentsPerStrip that never exceeds kBatchVertices, so a strip always fits the
    // emptied batch and never flushes midway. The v coordinate carries across strips, stepping 1/n
    // per segment.
    const uint32_t n = p.segmentCount;
    const float vStep = 1.0f / static_cast<float>(n);
    float v = p.v;
    BeginBatch(&p.texture, p.alphaBlend, p.alphaTest, p.additive);
    for (uint32_t first = 0; first < n; first += kSegmentsPerStrip)
    {
        const uint32_t segments = std::min(kSegmentsPerStrip, n - first);
        // BeginBatch locked the store for the first strip. FlushBatch unlocks it, so each later
        // strip locks it again.
        if (first != 0)
            LockBatchStore();
        RenderVertex* vertices = nullptr;
        if (!ReserveBatchVertices(2 * segments + 2, vertices))
            return;
        v = WriteTrailStrip(p, points, first, segments + 1, v, vStep, vertices);
        FlushBatch(true);
    }
}

void CRendererCore::DrawTrailTiled(const TrailParams& p, const std::vector<CTrailPoint>& points)
{
    // The tiled path sets blending, alpha test and the texture itself, always with linear
    // filtering, because it draws without FlushBatch.
    if (p.alphaBlend)
        EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else if (p.additive)
        EnableBlending(BLEND_ONE, BLEND_ONE);
    else
        DisableBlending();
    if (p.alphaTest)
        EnableAlphaTest(ALPHATEST_GREATER, 0.1f);
    else
        DisableAlphaTest();
    EnableTexturing();
    SetTextureModulate();
    SetTexture(p.texture, true);

    // Each segment is its own quad of four vertices and six indices, written to the start of
    // the batch store. The store holds 255 segments, so a longer trail is drawn in pieces.
    constexpr uint32_t kSegmentsPerPiece = std::min(kBatchVertices / 4, kScratchIndices / 6);
    for (uint32_t first = 0; first < p.segmentCount; first += kSegmentsPerPiece)
    {
        // A trail of 2 * kSegmentsPerPiece + 5 segments draws in three pieces, the last of 5. Each
        // piece needs 4 * count vertices and 6 * count indices, and the min keeps both within the
        // store and the scratch index buffer.
        const uint32_t count = std::min(kSegmentsPerPiece, p.segmentCount - first);
        // The store is locked for writing and unlocked before the indexed draw reads it.
        LockBatchStore();
        RenderVertex* store = BatchStore();
        if (store == nullptr)
            return;
        WriteTiledTrail(p, points, first, count, store, m_scratchIndexBuffer.data());
        UnlockBatchStore();
        DrawBatchStoreIndexed(4 * count, m_scratchIndexBuffer.data(), 6 * count);
    }
}

// Frame overlays and screenshots.

void CRendererCore::SetShowTiming(bool show) { m_showTiming = show; }
void CRendererCore::SetShowPolyCount(bool show) { m_showPolyCount = show; }
void CRendererCore::SetShowTextureUsage(bool show) { m_showTextureUsage = show; }
// The per-frame texture usage switch is accepted and ignored.
void CRendererCore::SetShowPerFrameTextureUsage(bool) {}

void CRendererCore::DrawOverlays()
{
    // The texts need the user interface's font 0; without it they are skipped.
    CTextFont* font = GetFontInterface().GetFont(0);
    if (m_showPolyCount && font != nullptr)
        font->Printf(10, 10, 0.0f, 0xFFFFFFFFu, "Num polys renderered = %d", static_cast<int>(m_polyCount));
    if (m_showTextureUsage && font != nullptr)
    {
        // The value prints with six decimals, followed by the text ".2 Mb".
        font->Printf(10, 30, 0.0f, 0xFFFFFFFFu, "Best guess total texture usage = %f.2 Mb",
                     static_cast<double>(m_textureUsage) / 1048576.0);
    }
    // The timing bar does not depend on the font.
    if (m_showTiming)
    {
        // Until the processor clock is known there is nothing to scale the frame time by.
        const uint64_t mhz = GetProcessorClockMHz();
        if (mhz != 0)
        {
            const uint64_t now = ReadTimeStampCounter();
            // Taking the absolute difference keeps a counter reading below the frame start from
            // wrapping to a huge time.
            const uint64_t elapsed = now >= m_frameStartStamp ? now - m_frameStartStamp : m_frameStartStamp - now;
            // At 1000 MHz, 8,000,000 ticks give 8,000,000 / 10,000 / 16 = 50, so red and green are
            // 50 pixels each. The value is capped at 100, which turns the whole bar red.
            uint64_t p = elapsed / (mhz * 10) / 16;
            if (p > 100)
                p = 100;
            const int32_t red = static_cast<int32_t>(p);
            // The two bars together span 100 pixels from x 0, 16 pixels high at y 1.
            DrawRectRGBA(0, 1, static_cast<uint32_t>(red), 16, 1.0f, 0.0f, 0.0f, 1.0f, false);
            DrawRectRGBA(red, 1, static_cast<uint32_t>(100 - red), 16, 0.0f, 1.0f, 0.0f, 1.0f, false);
        }
    }
}

bool CRendererCore::WriteScreenshotFrame(const char* path, int32_t width, int32_t height,
                                         uint32_t* bottomUpPixels) const
{
    // A loaded overlay is stamped at corner 0,0 of the bottom-up pixels before the file is
    // written.
    if (m_screenshotOverlay.IsLoaded())
        m_screenshotOverlay.Stamp(width, height, bottomUpPixels, 0, 0, m_screenshotOverlay.GetWidth(),
                                  m_screenshotOverlay.GetHeight());
    return WriteScreenshotFile(path, width, height, bottomUpPixels);
}

void CRendererCore::GetShapeScale(float& x, float& y) const
{
    GetScreenScale(m_vars.width, m_vars.height, x, y);
}

void CRendererCore::GetWindowPosition(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    // In fullscreen the position is 0,0. A window is centred on the desktop, so an 800 x 600
    // window on 1024 x 768 sits at 112, 84, and one wider than the desktop gets a negative x.
    if (m_vars.fullscreen)
        return;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    GetDesktopSize(screenWidth, screenHeight);
    x = (screenWidth - m_vars.width) >> 1;
    y = (screenHeight - m_vars.height) >> 1;
}

CRendererCore::CRectCorners CRendererCore::PrepareFilledRect(int32_t x, int32_t y, uint32_t width, uint32_t height,
                                                             bool alphaBlend)
{
    // Sets up an untextured 2D fill over the settings' full size. An x of -10 with width 20 gives
    // corners -10 and 10, and the 64-bit sums keep a huge width from wrapping.
    Set2DView(0, 0, m_vars.width, m_vars.height);
    if (alphaBlend)
        EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else
        DisableBlending();
    DisableAlphaTest();
    DisableTexturing();
    // The far corners are signed sums, so a rectangle may start left of or above the screen.
    return CRectCorners{static_cast<float>(x), static_cast<float>(y),
                        static_cast<float>(static_cast<int64_t>(x) + static_cast<int64_t>(width)),
                        static_cast<float>(static_cast<int64_t>(y) + static_cast<int64_t>(height))};
}
