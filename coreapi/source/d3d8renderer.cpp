/*
 * Owns the display subsystem, the graphics system, the game window and the device, and brings them
 * up and down in a fixed order. Initialise starts the display subsystem and the graphics system,
 * then calls VidStartup for the window and device, then starts the texture and vertex-buffer
 * managers; Shutdown and the destructor undo this in reverse. Each frame runs StartFrame,
 * BeginScene and EndScene. A lost device is tracked by one flag, m_deviceLost, which Present and
 * the cooperative-level test set, and which only VidStartup clears; while it is set nothing is
 * drawn or presented.
 */
#include "d3d8renderer.h"

#include "d3d8vertexbuffer.h"
#include "debugoutput.h"
#include "matrix4.h"
#include "timestamp.h"

#include <new>
#include <vector>

namespace
{
// The render states every new device starts with, in the order they are set.
struct CDefaultState
{
    DeviceRenderState state;
    uint32_t value;
};

// SetDefaultRenderStates walks this table before it sets any texture-stage state, and later
// entries override nothing because each state appears once.
const CDefaultState kDefaultStates[] = {
    {DeviceRenderState::DepthEnable, 1},
    {DeviceRenderState::FillMode, DEVICEFILL_SOLID},
    {DeviceRenderState::ShadeMode, DEVICESHADE_GOURAUD},
    {DeviceRenderState::LinePattern, 0},
    {DeviceRenderState::DepthWriteEnable, 1},
    {DeviceRenderState::AlphaTestEnable, 0},
    {DeviceRenderState::LastPixel, 1},
    {DeviceRenderState::SourceBlend, DEVICEBLEND_ONE},
    {DeviceRenderState::DestBlend, DEVICEBLEND_ZERO},
    {DeviceRenderState::CullMode, DEVICECULL_NONE},
    {DeviceRenderState::DepthFunc, DEVICECMP_LESSEQUAL},
    {DeviceRenderState::AlphaRef, 0},
    {DeviceRenderState::AlphaFunc, DEVICECMP_ALWAYS},
    {DeviceRenderState::DitherEnable, 0},
    {DeviceRenderState::AlphaBlendEnable, 0},
    {DeviceRenderState::FogEnable, 0},
    {DeviceRenderState::SpecularEnable, 0},
    {DeviceRenderState::DepthVisible, 0},
    {DeviceRenderState::FogColour, 0},
    {DeviceRenderState::FogTableMode, 0},
    {DeviceRenderState::FogStart, 0},
    {DeviceRenderState::FogEnd, 0},
    {DeviceRenderState::FogDensity, 0},
    {DeviceRenderState::EdgeAntialias, 0},
    {DeviceRenderState::DepthBias, 0},
    {DeviceRenderState::RangeFogEnable, 0},
    {DeviceRenderState::StencilEnable, 0},
    {DeviceRenderState::StencilFail, DEVICESTENCILOP_KEEP},
    {DeviceRenderState::StencilDepthFail, DEVICESTENCILOP_KEEP},
    {DeviceRenderState::StencilPass, DEVICESTENCILOP_KEEP},
    {DeviceRenderState::StencilFunc, DEVICECMP_ALWAYS},
    {DeviceRenderState::StencilRef, 0},
    {DeviceRenderState::StencilMask, 0xFFFFFFFFu},
    {DeviceRenderState::StencilWriteMask, 0xFFFFFFFFu},
    {DeviceRenderState::TextureFactor, 0},
    {DeviceRenderState::Wrap0, 0},
    {DeviceRenderState::Wrap1, 0},
    {DeviceRenderState::Wrap2, 0},
    {DeviceRenderState::Wrap3, 0},
    {DeviceRenderState::Wrap4, 0},
    {DeviceRenderState::Wrap5, 0},
    {DeviceRenderState::Wrap6, 0},
    {DeviceRenderState::Wrap7, 0},
    {DeviceRenderState::Clipping, 1},
    {DeviceRenderState::Lighting, 0},
    {DeviceRenderState::FogVertexMode, 0},
    {DeviceRenderState::ColourVertex, 1},
    {DeviceRenderState::LocalViewer, 0},
    {DeviceRenderState::NormaliseNormals, 0},
    {DeviceRenderState::DiffuseMaterialSource, DEVICEMATERIAL_COLOUR1},
    {DeviceRenderState::SpecularMaterialSource, DEVICEMATERIAL_COLOUR1},
    {DeviceRenderState::AmbientMaterialSource, DEVICEMATERIAL_COLOUR1},
    {DeviceRenderState::EmissiveMaterialSource, 0},
    {DeviceRenderState::VertexBlend, 0},
    {DeviceRenderState::ClipPlaneEnable, 0},
    {DeviceRenderState::SoftwareVertexProcessing, 1},
    {DeviceRenderState::PointSize, 0},
    {DeviceRenderState::PointSizeMin, 0},
    {DeviceRenderState::PointSpriteEnable, 0},
    {DeviceRenderState::PointScaleEnable, 0},
    {DeviceRenderState::PointScaleA, 0},
    {DeviceRenderState::PointScaleB, 0},
    {DeviceRenderState::PointScaleC, 0},
    {DeviceRenderState::MultisampleAntialias, 0},
    {DeviceRenderState::MultisampleMask, 0xFFFFFFFFu},
    {DeviceRenderState::PatchEdgeStyle, 0},
    {DeviceRenderState::PatchSegments, 0},
    {DeviceRenderState::DebugMonitorToken, 1},
    {DeviceRenderState::PointSizeMax, 0},
    {DeviceRenderState::IndexedVertexBlendEnable, 0},
    {DeviceRenderState::ColourWriteEnable, 0xF},
    {DeviceRenderState::TweenFactor, 0},
    {DeviceRenderState::BlendOp, DEVICEBLENDOP_ADD},
};
// Adding a state to DeviceRenderState without a row here stops the build, so a new device can
// never start with an unset state.
static_assert(sizeof kDefaultStates / sizeof kDefaultStates[0] == static_cast<size_t>(DeviceRenderState::Count),
              "every render state has its default");

// Only these two formats count as 32-bit and only the three in Is16Bit count as 16-bit; any other
// format is neither, so the fullscreen mode search skips it and the windowed check refuses it.
bool Is32Bit(SurfaceFormat format)
{
    return format == SURFACEFORMAT_A8R8G8B8 || format == SURFACEFORMAT_X8R8G8B8;
}

bool Is16Bit(SurfaceFormat format)
{
    return format == SURFACEFORMAT_R5G6B5 || format == SURFACEFORMAT_X1R5G5B5 || format == SURFACEFORMAT_A1R5G5B5;
}
} // namespace

CD3D8Renderer::CD3D8Renderer() : CRendererCore(true, CWindowBehaviour{true, true}) {}

// The managers stop before VidShutdown releases the device, and the graphics system is released
// before the video subsystem stops, the reverse of the order Initialise uses.
CD3D8Renderer::~CD3D8Renderer()
{
    // A renderer deleted without Shutdown still gives its device objects, window and system back.
    StopVertexBufferManager();
    StopTextureManager();
    if (m_device || m_window)
        VidShutdown();
    m_system.reset();
    if (m_videoSubsystemStarted)
        StopVideoSubsystem();
}

bool CD3D8Renderer::Initialise(const char* title, CConsole*)
{
    // The key and mouse event queues are made here, before any window exists that could feed them.
    m_keyQueue.Create(128);
    m_mouseEvents.Create(128);
    m_title = title != nullptr ? title : "";

    // The window needs the display, whichever device then draws in it.
    if (!m_videoSubsystemStarted)
    {
        // The flag is set only after a successful start, so a later Initialise tries again, and
        // Shutdown stops only a subsystem that really started.
        if (!StartVideoSubsystem())
            return false;
        m_videoSubsystemStarted = true;
    }
    if (!m_system)
    {
        m_system = CreateGraphicsSystem();
        if (!m_system)
        {
            OutputDebugText("Failed to create the graphics object\n");
            return false;
        }
    }
    // CheckWindowedBackBufferFormats reads this saved desktop mode rather than asking the system
    // again.
    m_system->GetDesktopMode(m_desktopMode);

    // On this failure and the next one the subsystem and system stay up; Shutdown or the
    // destructor releases them.
    if (!VidStartup())
        return false;
    StartTextureManager();
    if (!StartVertexBufferManager())
        return false;
    m_videoStarted = true;
    m_screenshotOverlay.Load(kScreenshotOverlayPath);  // no overlay file: plain screenshots
    return true;
}

void CD3D8Renderer::Shutdown()
{
    StopVertexBufferManager();
    StopTextureManager();
    // VidShutdown copes with a missing device and window, so Shutdown is safe to call after a
    // failed VidStartup.
    VidShutdown();
    m_videoStarted = false;
    m_system.reset();
    if (m_videoSubsystemStarted)
    {
        StopVideoSubsystem();
        m_videoSubsystemStarted = false;
    }
}

void CD3D8Renderer::DestroyWindow()
{
    m_window.reset();
}

bool CD3D8Renderer::VidStartup()
{
    OutputDebugText("Entered VidStartup\n");
    // Forced windowed mode changes both the live and the pending settings, so the next restart
    // does not switch back to fullscreen.
    m_inVidStartup = true;
    ::SanitiseRenderVars(m_vars);
    m_vars.runOnce = true;
    if (m_vars.forceWindowed)
    {
        m_pendingVars.fullscreen = false;
        m_vars.fullscreen = false;
    }
    if (!m_system)
        return false;

    // A fullscreen window covers the screen from its corner; the device switches the display.
    int32_t x = 0;
    int32_t y = 0;
    GetWindowPosition(x, y);
    m_window = std::make_unique<CPlatformWindow>();
    if (!m_window->Create(m_title.c_str(), x, y, m_vars.width, m_vars.height, false))
    {
        OutputDebugText("Failed to create window\n");
        DestroyWindow();
        return false;
    }
    m_window->SetMessageHandler(this);
    m_window->Show();
    m_window->TakeFocus();

    CPresentParams params;
    params.backBufferWidth = m_vars.width;
    params.backBufferHeight = m_vars.height;
    // In fullscreen the back-buffer format comes from the adapter's mode list at this size.
    // Windowed, it is the desktop's format, and that check also rewrites m_vars.colourBits to
    // match the desktop.
    if (m_vars.fullscreen)
    {
        if (!CheckFullscreenBackBufferFormats(m_vars.width, m_vars.height, m_vars.colourBits == 32,
                                              params.backBufferFormat))
        {
            OutputDebugText("CheckFullscreenBackBufferFormats failed\n");
            DestroyWindow();
            return false;
        }
    }
    else if (!CheckWindowedBackBufferFormats(m_vars.colourBits == 32, params.backBufferFormat))
    {
        OutputDebugText("CheckWindowedBackBufferFormats failed\n");
        DestroyWindow();
        return false;
    }
    params.backBufferCount = 1;
    params.windowed = !m_vars.fullscreen;
    params.autoDepthStencil = true;
    // Any depth setting other than 16 takes the 24-bit format, so 24 and 32 both give
    // SURFACEFORMAT_D24X8.
    params.depthStencilFormat = m_vars.depthBits == 16 ? SURFACEFORMAT_D16 : SURFACEFORMAT_D24X8;
    params.presentImmediately = m_vars.fullscreen;
    params.window = m_window.get();

    if (!TryCreateDevice(params))
    {
        OutputDebugText("TryCreateDevice failed\n");
        DestroyWindow();
        return false;
    }
    // These formats are recorded only once a device exists, so on failure they keep whatever
    // values they had.
    m_backBufferFormat = params.backBufferFormat;
    m_depthFormat = params.depthStencilFormat;

    // Texture formats follow what is actually on screen: the chosen back buffer in fullscreen, the
    // desktop format queried again when windowed.
    SurfaceFormat displayFormat = params.backBufferFormat;
    if (!m_vars.fullscreen)
    {
        CDisplayMode desktop;
        if (!m_system->GetDesktopMode(desktop))
        {
            OutputDebugText("m_pD3D->GetAdapterDisplayMode failed\n");
            m_device.reset();
            DestroyWindow();
            return false;
        }
        displayFormat = desktop.format;
    }

    ChooseTextureFormats(displayFormat);
    SetDefaultRenderStates();
    Set2DView(0, 0, m_vars.width, m_vars.height);

    ShowPointer(false);
    m_pointerHidden = true;
    m_deviceLost = false;
    // The pending settings now equal the live ones, so no change waits to be applied after a
    // successful start.
    m_pendingVars = m_vars;
    m_batchUsed = 0;
    m_videoStarted = true;
    m_inVidStartup = false;

    // Without it screenshots fail; the game runs on.
    m_screenshotSurface = m_device->CreateImageSurface(m_vars.width, m_vars.height);
    OutputDebugText("Finished VidStartup\n");
    return true;
}

// The texture is unbound from stage 0 and the shared buffers are released before the device goes.
// m_deviceLost is left true, so IsDeviceReady stays false until the next successful VidStartup.
void CD3D8Renderer::VidShutdown()
{
    OutputDebugText("Entered VidShutdown\n");
    m_videoStarted = false;
    m_screenshotSurface.reset();
    m_inVidShutdown = true;
    if (m_pointerHidden)
    {
        ShowPointer(true);
        m_pointerHidden = false;
    }
    ReleaseSharedBuffers();
    if (m_device)
    {
        m_device->SetTexture(0, nullptr);
        m_device.reset();
    }
    DestroyWindow();
    m_deviceLost = true;
    m_inVidShutdown = false;
    OutputDebugText("Finished VidShutdown\n");
}

// Only modes of exactly this size count. Example: with prefer32, a 640x480 R5G6B5 mode is kept as
// the fallback, and a later 640x480 X8R8G8B8 mode is returned at once. If no 32-bit mode exists,
// the last 16-bit one seen is returned. If no mode matches, the result is false and format is
// untouched.
bool CD3D8Renderer::CheckFullscreenBackBufferFormats(int32_t width, int32_t height, bool prefer32,
                                                     SurfaceFormat& format)
{
    bool haveFallback = false;
    SurfaceFormat fallback = SURFACEFORMAT_UNKNOWN;
    const uint32_t count = m_system->GetModeCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        CDisplayMode mode;
        if (!m_system->GetMode(i, mode) || mode.width != width || mode.height != height)
            continue;
        // The refresh rate does not matter; the last mode of the other depth is the fallback.
        const bool is32 = Is32Bit(mode.format);
        if (!is32 && !Is16Bit(mode.format))
            continue;
        if (is32 == prefer32)
        {
            format = mode.format;
            return true;
        }
        fallback = mode.format;
        haveFallback = true;
    }
    if (!haveFallback)
        return false;
    format = fallback;
    return true;
}

// The preference is ignored: a 16-bit desktop forces colourBits to 16 even when 32 was asked for.
bool CD3D8Renderer::CheckWindowedBackBufferFormats(bool, SurfaceFormat& format)
{
    if (Is32Bit(m_desktopMode.format))
        m_vars.colourBits = 32;
    else if (Is16Bit(m_desktopMode.format))
        m_vars.colourBits = 16;
    else
        return false;
    format = m_desktopMode.format;
    return true;
}

bool CD3D8Renderer::TryCreateDevice(const CPresentParams& params)
{
    m_device = m_system->CreateDevice(params);
    return m_device != nullptr;
}

// Stages from 1 up are disabled so that only stage 0 takes part. Stage 0 multiplies the texture by
// the vertex colour for both colour and alpha, and clamps its coordinates.
void CD3D8Renderer::SetDefaultRenderStates()
{
    CGraphicsDevice& device = *m_device;
    for (const CDefaultState& entry : kDefaultStates)
        device.SetRenderState(entry.state, entry.value);

    m_maxTextureStages = device.GetMaxTextureStages();
    for (uint32_t stage = 1; stage < m_maxTextureStages; ++stage)
    {
        device.SetTextureStageState(stage, TextureStageState::ColourOp, STAGEOP_DISABLE);
        device.SetTextureStageState(stage, TextureStageState::AlphaOp, STAGEOP_DISABLE);
    }
    device.SetTextureStageState(0, TextureStageState::ColourOp, STAGEOP_MODULATE);
    device.SetTextureStageState(0, TextureStageState::ColourArg1, STAGEARG_TEXTURE);
    device.SetTextureStageState(0, TextureStageState::ColourArg2, STAGEARG_DIFFUSE);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, STAGEOP_MODULATE);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, STAGEARG_TEXTURE);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, STAGEARG_DIFFUSE);
    device.SetTextureStageState(0, TextureStageState::AddressU, STAGEADDRESS_CLAMP);
    device.SetTextureStageState(0, TextureStageState::AddressV, STAGEADDRESS_CLAMP);
    device.SetTextureStageState(0, TextureStageState::MinFilter, STAGEFILTER_LINEAR);
    device.SetTextureStageState(0, TextureStageState::MagFilter, STAGEFILTER_LINEAR);
    device.SetTextureStageState(0, TextureStageState::MipFilter, STAGEFILTER_NONE);

    // These flags record the states just set, so they agree with the device from the start.
    m_texturing = true;
    m_blending = false;
    m_alphaTest = false;
    m_modulate = true;
    m_alphaMask = false;

    // View and world are identity because vertices are drawn already transformed; the projection
    // is set later by Set2DView in VidStartup.
    CMatrix4 identity;
    identity.SetIdentity();
    device.SetTransform(DeviceTransform::View, identity.m);
    device.SetTransform(DeviceTransform::World, identity.m);
}

bool CD3D8Renderer::IsDeviceReady()
{
    return !m_deviceLost;
}

// The filter reset and the polygon count happen every frame, whether or not the device is ready.
void CD3D8Renderer::StartFrame()
{
    m_frameStartStamp = ReadTimeStampCounter();
    ResetTextureFilters();
    m_polyCount = 0;
}

void CD3D8Renderer::BeginScene()
{
    if (!m_device)
        return;
    // A lost device stops the frame without Clear or BeginScene. A device that can be reset is
    // rebuilt by a full VidRestart, and the frame continues only when that leaves a device.
    switch (m_device->TestCooperativeLevel())
    {
    case DeviceState::Lost:
        // Nothing is drawn until the device can be made again.
        m_deviceLost = true;
        return;
    case DeviceState::NotReset:
        // A new device, so the flag clears; the frame goes on when the restart succeeded.
        if (!VidRestart() || !m_device)
            return;
        break;
    case DeviceState::Ready:
        break;
    }
    // Inactive in fullscreen the game runs on but draws into nothing.
    if (!m_active && m_vars.fullscreen)
        return;
    Set2DView(0, 0, m_vars.width, m_vars.height);
    EnableDepthWrite();
    // The colour is cleared to 0x00000000 and the depth to 1.0, so the LESSEQUAL depth test set as
    // a default passes on the first draw.
    m_device->Clear(0x00000000u, 1.0f, 0);
    m_device->BeginScene();
}

void CD3D8Renderer::EndScene()
{
    // A lost device shows nothing: there is nothing to present until it is made again.
    if (!m_device || m_deviceLost)
        return;
    // Overlays are still drawn when the game is inactive in fullscreen; only the scene end and
    // Present are skipped.
    DrawOverlays();
    if (!m_active && m_vars.fullscreen)
        return;
    m_device->EndScene();
    // A Present that reports a lost device only sets the flag; the next BeginScene's cooperative
    // test decides when the device can come back.
    if (m_device->Present() == DeviceState::Lost)
        m_deviceLost = true;
}

bool CD3D8Renderer::SaveScreenshot(const char* path)
{
    // Windowed frames are captured too: the window's picture is what the player sees.
    if (path == nullptr || *path == 0 || !m_device || !m_screenshotSurface)
        return false;
    if (!m_device->CaptureFrontBuffer(*m_screenshotSurface))
        return false;
    const int32_t width = m_vars.width;
    const int32_t height = m_vars.height;
    // The pixel count is computed in size_t. For example, 640x480 needs 307200 words, which cannot
    // overflow a 32-bit product.
    std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]);
    if (!buffer)
        return false;
    CLockedRect locked;
    if (!m_screenshotSurface->Lock(locked))
        return false;
    // The buffer holds the bottom row first.
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are reached through the pitch, which can be wider than width * 4 bytes, so each row
        // is addressed separately.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                            static_cast<size_t>(y) * locked.pitch);
        // Surface row y is stored at height-1-y. With a height of 480, the top row 0 goes to 479
        // and row 479 goes to 0.
        std::copy_n(row, width, buffer.get() + static_cast<size_t>(height - 1 - y) * width);
    }
    // The surface is unlocked before the file is written, so a slow write does not hold the lock.
    m_screenshotSurface->Unlock();
    return WriteScreenshotFrame(path, width, height, buffer.get());
}
