// The Direct3D renderer against a scripted adapter: back-buffer and depth formats, the
// default states and texture stages, texture formats and uploads, device loss and the
// not-reset restart that keeps texture handles and buffers, refusal, the batch, rectangles,
// outlines and trails through the device, the shared index buffer, and screenshots.
#include "blocktree.h"
#include "configfile.h"
#include "console.h"
#include "d3d8renderer.h"
#include "d3d8vertexbuffer.h"
#include "drawharness.h"
#include "scriptedgraphics.h"
#include "trailparams.h"
#include "vector2.h"
#include "vector3.h"
#include "window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
// A renderer on the scripted adapter; the script outlives the renderer.
struct CD3DFixture
{
    // Shutdown runs here, before the members are destroyed, so each fixture releases its device
    // and buffers while the scripted adapter still exists; a loop that builds one fixture per case
    // relies on this.
    ~CD3DFixture() { r.Shutdown(); }
    // Start resets every setting to its default before applying the three given here, so a fixture
    // that starts a second time does not carry over earlier changes. It returns whatever
    // Initialise reports, and the console argument is null.
    bool Start(bool fullscreen = false, int32_t colourBits = 32, int32_t depthBits = 16)
    {
        r.SetDefaultSettings();
        r.m_vars.fullscreen = fullscreen;
        r.m_vars.colourBits = colourBits;
        r.m_vars.depthBits = depthBits;
        return r.Initialise("Orbitfall", nullptr);
    }

    // Declared before r, so it is constructed first and destroyed last.
    CScriptedGraphics graphics;
    // The tests use this script in two ways: they set what the adapter will answer (modes,
    // formats, refusals, device states), and they read back what the renderer sent (devices,
    // states, draws, presents).
    CGraphicsScript& script = graphics.m_script;
    CD3D8Renderer r;
};

// Reads a recorded draw's raw vertex bytes back as an array of T. The count is the byte size
// divided by sizeof(T), so a trailing partial vertex is dropped. For example, 80 bytes read as a
// 20-byte CColourVertex gives 4 vertices.
template <class T>
std::vector<T> VerticesOf(const CScriptedDraw& draw)
{
    std::vector<T> vertices(draw.vertices.size() / sizeof(T));
    // The bytes are copied with memcpy into properly typed storage instead of casting the byte
    // buffer's pointer.
    std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(T));
    return vertices;
}

// Restart callbacks are plain function pointers with no captures, so their counts live in globals;
// each test that uses them resets them to zero first.
int s_restartCalls = 0;
void CountRestart(void*)
{
    ++s_restartCalls;
}
// Counts of calls to the input hooks that SetInputRestartHooks installs; the not-reset restart
// should call each hook exactly once.
int s_inputReleased = 0;
int s_inputCreated = 0;
void ReleaseInput()
{
    ++s_inputReleased;
}
bool CreateInput()
{
    ++s_inputCreated;
    // Returning true reports that input was created again, so the restart can carry on.
    return true;
}
} // namespace

// Each case gives the desktop format, the modes the adapter lists and the requested colour depth,
// then checks whether the start succeeds, which back-buffer format is chosen, and which colour
// depth is kept afterwards.
TEST(D3D8Renderer, BackBufferFormatByModesAndDesktop)
{
    struct Case
    {
        const char* what;
        bool fullscreen;
        int32_t colourBits;
        SurfaceFormat desktop;
        std::vector<CDisplayMode> modes;
        bool starts;
        SurfaceFormat format;
        int32_t colourBitsAfter;
    };
    // Fullscreen looks only at modes of the requested size. In the first case the only X8R8G8B8
    // mode is 640 x 480, so the last 800 x 600 mode listed, X1R5G5B5, is taken and colourBits
    // stays 32. Windowed mode follows the desktop: an R5G6B5 desktop turns a request for 32 bits
    // into 16, an A8R8G8B8 desktop turns 16 into 32, and a 24-bit R8G8B8 desktop fails the start.
    const Case cases[] = {
        {"fullscreen 32 bits on an adapter with only 16-bit modes takes the last one listed", true, 32,
         SURFACEFORMAT_X8R8G8B8,
         {{800, 600, 60, SURFACEFORMAT_R5G6B5}, {800, 600, 75, SURFACEFORMAT_X1R5G5B5},
          {640, 480, 60, SURFACEFORMAT_X8R8G8B8}},
         true, SURFACEFORMAT_X1R5G5B5, 32},
        {"fullscreen 16 bits on an adapter with only X8R8G8B8", true, 16, SURFACEFORMAT_X8R8G8B8,
         {{800, 600, 60, SURFACEFORMAT_X8R8G8B8}}, true, SURFACEFORMAT_X8R8G8B8, 16},
        {"fullscreen takes the first mode of the preferred depth", true, 32, SURFACEFORMAT_X8R8G8B8,
         {{800, 600, 60, SURFACEFORMAT_R5G6B5}, {800, 600, 60, SURFACEFORMAT_A8R8G8B8},
          {800, 600, 60, SURFACEFORMAT_X8R8G8B8}},
         true, SURFACEFORMAT_A8R8G8B8, 32},
        {"fullscreen at a size without a mode fails", true, 32, SURFACEFORMAT_X8R8G8B8,
         {{640, 480, 60, SURFACEFORMAT_X8R8G8B8}}, false, SURFACEFORMAT_UNKNOWN, 32},
        {"windowed on a 16-bit desktop runs in 16 bits", false, 32, SURFACEFORMAT_R5G6B5, {}, true,
         SURFACEFORMAT_R5G6B5, 16},
        {"windowed on a 32-bit desktop runs in 32 bits", false, 16, SURFACEFORMAT_A8R8G8B8, {}, true,
         SURFACEFORMAT_A8R8G8B8, 32},
        {"windowed on a 24-bit desktop fails", false, 32, SURFACEFORMAT_R8G8B8, {}, false, SURFACEFORMAT_UNKNOWN,
         32},
    };
    // Each case builds a fresh fixture, so no case sees the modes, devices or settings of the case
    // before it.
    for (const Case& c : cases)
    {
        CD3DFixture f;
        f.script.desktop.format = c.desktop;
        f.script.modes = c.modes;
        // ASSERT rather than EXPECT, because a start that goes the wrong way makes the checks
        // below meaningless.
        ASSERT_EQ(f.Start(c.fullscreen, c.colourBits), c.starts) << c.what;
        EXPECT_EQ(f.r.m_vars.colourBits, c.colourBitsAfter) << c.what;
        // A failed start must have created no device and must leave no window handle behind.
        if (!c.starts)
        {
            EXPECT_TRUE(f.script.devicesMade.empty()) << c.what;
            EXPECT_EQ(f.r.GetWindowHandle(), nullptr) << c.what;
            continue;
        }
        ASSERT_EQ(f.script.devicesMade.size(), 1u) << c.what;
        const CPresentParams& params = f.script.devicesMade[0];
        EXPECT_EQ(params.backBufferFormat, c.format) << c.what;
        // In these cases the device is windowed exactly when not fullscreen, and it presents
        // immediately only in fullscreen.
        EXPECT_EQ(params.windowed, !c.fullscreen) << c.what;
        EXPECT_EQ(params.presentImmediately, c.fullscreen) << c.what;
        EXPECT_EQ(params.window, f.r.GetWindowHandle()) << c.what;
        // runOnce is set once a start has succeeded.
        EXPECT_TRUE(f.r.m_vars.runOnce);

        // What ran is what is saved.
        CBlock saved;
        CConfigWriter writer;
        // The block that SaveSettings fills must hold the colour depth that actually ran, not the
        // one that was asked for; the two differ in the first, fifth and sixth cases.
        f.r.SaveSettings(writer, saved);
        int32_t bits = 0;
        ASSERT_TRUE(saved.GetInt("r_colorBits", bits));
        EXPECT_EQ(bits, c.colourBitsAfter) << c.what;
    }
}

TEST(D3D8Renderer, SecondTryOnDefaultsRunsFullscreenAfterAWindowOnA24BitDesktop)
{
    // The creation protocol: the configured try fails, the one on defaults runs.
    CD3DFixture f;
    // A 24-bit desktop makes the windowed try fail, as in the last case of the table above.
    f.script.desktop.format = SURFACEFORMAT_R8G8B8;
    ASSERT_FALSE(f.Start(false));
    // Shutdown after the failure and then a restore of defaults is the second try. The defaults
    // must describe a fullscreen 800 x 600 device for the checks below to pass.
    f.r.Shutdown();
    f.r.SetDefaultSettings();
    ASSERT_TRUE(f.r.Initialise("Orbitfall", nullptr));
    ASSERT_EQ(f.script.devicesMade.size(), 1u);
    EXPECT_FALSE(f.script.devicesMade[0].windowed);
    EXPECT_EQ(f.script.devicesMade[0].backBufferWidth, 800);
    EXPECT_EQ(f.script.devicesMade[0].backBufferHeight, 600);
    EXPECT_TRUE(f.r.m_vars.fullscreen);
}

TEST(D3D8Renderer, DepthBitsChooseTheDepthBuffer)
{
    // 24 and 32 bits both choose D24X8; 16 chooses D16, and so does 8, which is not one of the
    // larger depths.
    const std::pair<int32_t, SurfaceFormat> cases[] = {
        {16, SURFACEFORMAT_D16}, {24, SURFACEFORMAT_D24X8}, {32, SURFACEFORMAT_D24X8}, {8, SURFACEFORMAT_D16}};
    for (const auto& c : cases)
    {
        CD3DFixture f;
        ASSERT_TRUE(f.Start(false, 32, c.first));
        ASSERT_EQ(f.script.devicesMade.size(), 1u);
        // The depth buffer is always created automatically with the device; only its format
        // changes with depthBits.
        EXPECT_TRUE(f.script.devicesMade[0].autoDepthStencil);
        EXPECT_EQ(f.script.devicesMade[0].depthStencilFormat, c.second) << c.first;
    }
}

// Three kinds of refusal in turn: the device, the graphics system, and the vertex buffers. After
// each, Shutdown must leave nothing alive, so the same renderer object can start again at the end.
TEST(D3D8Renderer, RefusedDeviceOrSystemFailsCleanlyAndCanStartAgain)
{
    CD3DFixture f;
    // With this setting the device creation fails and the start reports failure.
    f.script.refusedDevices = -1;
    EXPECT_FALSE(f.Start());
    EXPECT_EQ(f.r.GetWindowHandle(), nullptr);
    // m_videoStarted stays false when the start fails, and it becomes true only on the successful
    // start at the end.
    EXPECT_FALSE(f.r.m_videoStarted);
    f.r.Shutdown();
    EXPECT_EQ(f.script.devicesAlive, 0);

    f.script.refusedDevices = 0;
    f.script.systemRefused = true;
    EXPECT_FALSE(f.Start());
    f.r.Shutdown();

    f.script.systemRefused = false;
    f.script.refuseVertexBuffers = true;
    // Once the device exists, a refused vertex buffer must still fail the whole start, and the
    // Shutdown that follows must release the device and the index buffer as well.
    EXPECT_FALSE(f.Start()) << "the vertex-buffer start fails the initialisation";
    f.r.Shutdown();
    EXPECT_EQ(f.script.devicesAlive, 0);
    EXPECT_EQ(f.script.vertexBuffersAlive, 0);
    EXPECT_EQ(f.script.indexBuffersAlive, 0);

    f.script.refuseVertexBuffers = false;
    // With every refusal cleared, the same fixture starts normally, showing that none of the
    // failures left anything behind.
    ASSERT_TRUE(f.Start());
    EXPECT_TRUE(f.r.m_videoStarted);
    EXPECT_EQ(f.script.devicesAlive, 1);
}

TEST(D3D8Renderer, DefaultStatesStagesAndTransforms)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    // Every render state, in order, with the values of the default table.
    ASSERT_GE(f.script.renderStates.size(), static_cast<size_t>(DeviceRenderState::Count));
    for (int32_t i = 0; i < static_cast<int32_t>(DeviceRenderState::Count); ++i)
        EXPECT_EQ(f.script.renderStates[i].first, static_cast<DeviceRenderState>(i)) << i;
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::DepthFunc), DEVICECMP_LESSEQUAL);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaFunc), DEVICECMP_ALWAYS);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::SourceBlend), DEVICEBLEND_ONE);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::CullMode), DEVICECULL_NONE);
    // All mask bits are set, and ColourWriteEnable 0xF enables writes to all four colour channels.
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::MultisampleMask), 0xFFFFFFFFu);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::ColourWriteEnable), 0xF);

    // Stages 1 to 7 off; stage 0 modulates, clamps and filters linearly.
    for (uint32_t stage = 1; stage < 8; ++stage)
    {
        EXPECT_EQ(f.script.StageState(stage, TextureStageState::ColourOp), STAGEOP_DISABLE) << stage;
        EXPECT_EQ(f.script.StageState(stage, TextureStageState::AlphaOp), STAGEOP_DISABLE) << stage;
    }
    // StageState gives -1 for a stage that was never set, so this shows stage 8 is never touched.
    EXPECT_EQ(f.script.StageState(8, TextureStageState::ColourOp), -1);
    EXPECT_EQ(f.script.StageState(0, TextureStageState::AddressU), STAGEADDRESS_CLAMP);
    EXPECT_EQ(f.script.StageState(0, TextureStageState::MinFilter), STAGEFILTER_LINEAR);
    EXPECT_EQ(f.script.StageState(0, TextureStageState::MipFilter), STAGEFILTER_NONE);
    // The renderer's recorded texture mode starts as textured and modulating, with blending off;
    // ApplyTextureStages below derives the stage states from these flags.
    EXPECT_TRUE(f.r.m_texturing);
    EXPECT_TRUE(f.r.m_modulate);
    EXPECT_FALSE(f.r.m_blending);

    // View and world, then the 2-D view's projection; the 3-D operations change nothing.
    ASSERT_GE(f.script.transforms.size(), 3u);
    EXPECT_EQ(f.script.transforms[0], DeviceTransform::View);
    EXPECT_EQ(f.script.transforms[1], DeviceTransform::World);
    EXPECT_EQ(f.script.transforms[2], DeviceTransform::Projection);
    // The counts are taken before the 3-D calls so the checks below can show that those calls send
    // nothing, while SetOrtho sends exactly one transform.
    const size_t transforms = f.script.transforms.size();
    const size_t states = f.script.renderStates.size();
    f.r.SetFrustum(-1, 1, 1, -1, 1, 25);
    f.r.SetFullViewport();
    f.r.SetViewport(0, 0, 100, 50);
    f.r.SetPerspective(640, 0);
    EXPECT_EQ(f.script.transforms.size(), transforms);
    EXPECT_EQ(f.script.renderStates.size(), states);
    f.r.SetOrtho(0, 0, 640, 480, 0.0f, 1.0f);
    EXPECT_EQ(f.script.transforms.size(), transforms + 1);
}

TEST(D3D8Renderer, StatesGoToTheDeviceAndStagesFollowTheRecordedMode)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    // The reference is the fraction scaled to a byte and rounded: 0.1 x 255 = 25.5, which becomes
    // 26. Likewise 1.0 becomes 255 further down.
    f.r.EnableAlphaTest(ALPHATEST_GREATER, 0.1f);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaRef), 26);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaFunc), DEVICECMP_GREATER);
    f.r.EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaBlendEnable), 1);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::DestBlend), DEVICEBLEND_INVSRCALPHA);
    // An unknown code leaves its factor or comparison as it was; the reference is still set.
    f.r.EnableBlending(static_cast<BlendFactor>(9), BLEND_ONE);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::SourceBlend), DEVICEBLEND_SRCALPHA);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::DestBlend), DEVICEBLEND_ONE);
    f.r.EnableAlphaTest(static_cast<AlphaTestFunc>(9), 1.0f);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaFunc), DEVICECMP_GREATER);
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaRef), 255);
    f.r.DisableDepthWrite();
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::DepthWriteEnable), 0);

    // Each case picks the single- or two-stage form, a mode setter through a member pointer, and
    // textured or untextured. It then lists what stage 0 and stage 1 must receive, with 0 for a
    // value the case does not check.
    struct Case
    {
        const char* what;
        bool singleStage;
        void (CD3D8Renderer::*mode)();
        bool texturing;
        uint32_t colourOp0, colourArg1_0, alphaOp0, colourOp1, alphaOp1;
    };
    // Untextured single-stage modulate selects the vertex colour (DIFFUSE) instead of the texture.
    // The two-stage forms select the texture in stage 0 and do the modulate, mask or nothing in
    // stage 1.
    const Case cases[] = {
        {"single modulate", true, &CD3D8Renderer::SetTextureModulate, true, STAGEOP_MODULATE, STAGEARG_TEXTURE,
         STAGEOP_MODULATE, 0, 0},
        {"single alpha mask: vertex colour, texture alpha", true, &CD3D8Renderer::SetTextureAlphaMask, true,
         STAGEOP_SELECTARG2, STAGEARG_TEXTURE, STAGEOP_SELECTARG1, 0, 0},
        {"single decal untextured", true, &CD3D8Renderer::SetTextureDecal, false, STAGEOP_DISABLE, 0, STAGEOP_DISABLE,
         0, 0},
        {"single modulate untextured: vertex colour", true, &CD3D8Renderer::SetTextureModulate, false,
         STAGEOP_SELECTARG1, STAGEARG_DIFFUSE, STAGEOP_SELECTARG1, 0, 0},
        {"two-stage modulate: stage 1 multiplies by the vertex colour and alpha", false,
         &CD3D8Renderer::SetTextureModulate, true, STAGEOP_SELECTARG1, STAGEARG_TEXTURE, STAGEOP_SELECTARG1,
         STAGEOP_MODULATE, STAGEOP_MODULATE},
        {"two-stage alpha mask", false, &CD3D8Renderer::SetTextureAlphaMask, true, STAGEOP_SELECTARG1,
         STAGEARG_TEXTURE, STAGEOP_SELECTARG1, STAGEOP_SELECTARG2, STAGEOP_MODULATE},
        {"two-stage decal", false, &CD3D8Renderer::SetTextureDecal, true, STAGEOP_SELECTARG1, STAGEARG_TEXTURE,
         STAGEOP_SELECTARG1, STAGEOP_DISABLE, STAGEOP_DISABLE},
    };
    for (const Case& c : cases)
    {
        // m_singleStage is written directly and then the mode is set, because ApplyTextureStages
        // reads both the flag and the recorded mode.
        f.r.m_singleStage = c.singleStage;
        (f.r.*c.mode)();
        c.texturing ? f.r.EnableTexturing() : f.r.DisableTexturing();
        // Clearing the recorded stage states first means StageState only sees what this one
        // ApplyTextureStages call sent, so -1 means the call did not touch that state.
        f.script.stageStates.clear();
        f.r.ApplyTextureStages();
        EXPECT_EQ(f.script.StageState(0, TextureStageState::ColourOp), c.colourOp0) << c.what;
        // Cases whose colourArg1_0 is 0 do not check that argument; the disabled cases send none.
        if (c.colourArg1_0 != 0)
        {
            EXPECT_EQ(f.script.StageState(0, TextureStageState::ColourArg1), c.colourArg1_0) << c.what;
        }
        EXPECT_EQ(f.script.StageState(0, TextureStageState::AlphaOp), c.alphaOp0) << c.what;
        // The single-stage form leaves stage 1 alone.
        const int64_t colourOp1 = c.singleStage ? int64_t{-1} : int64_t{c.colourOp1};
        const int64_t alphaOp1 = c.singleStage ? int64_t{-1} : int64_t{c.alphaOp1};
        EXPECT_EQ(f.script.StageState(1, TextureStageState::ColourOp), colourOp1) << c.what;
        EXPECT_EQ(f.script.StageState(1, TextureStageState::AlphaOp), alphaOp1) << c.what;
    }
    // Stage 1 of the two-stage modulate takes stage 0's result and the vertex colour.
    f.r.m_singleStage = false;
    // The stage states are not cleared here, but the last call to write stage 1's arguments is
    // this one, so the checks read its values.
    f.r.SetTextureModulate();
    f.r.EnableTexturing();
    f.r.ApplyTextureStages();
    EXPECT_EQ(f.script.StageState(1, TextureStageState::ColourArg1), STAGEARG_CURRENT);
    EXPECT_EQ(f.script.StageState(1, TextureStageState::ColourArg2), STAGEARG_DIFFUSE);
    EXPECT_EQ(f.script.StageState(1, TextureStageState::AlphaArg1), STAGEARG_CURRENT);
    EXPECT_EQ(f.script.StageState(1, TextureStageState::AlphaArg2), STAGEARG_DIFFUSE);

    // A device with one stage gets the single-stage form whatever the setting says.
    CD3DFixture one;
    // The adapter reports a single texture stage. Even with m_singleStage false, the stage setup
    // must then use the single-stage form.
    one.script.maxTextureStages = 1;
    ASSERT_TRUE(one.Start());
    one.r.m_singleStage = false;
    one.script.stageStates.clear();
    one.r.ApplyTextureStages();
    EXPECT_EQ(one.script.StageState(1, TextureStageState::ColourOp), -1);
    // The modes are still the defaults here, textured modulate, so the single-stage form gives
    // MODULATE in stage 0 and never touches stage 1.
    EXPECT_EQ(one.script.StageState(0, TextureStageState::ColourOp), STAGEOP_MODULATE);
}

TEST(D3D8Renderer, TextureFormatsByWhatTheAdapterOffers)
{
    const SurfaceFormat a8 = SURFACEFORMAT_A8R8G8B8, x8 = SURFACEFORMAT_X8R8G8B8, r565 = SURFACEFORMAT_R5G6B5,
                        x1 = SURFACEFORMAT_X1R5G5B5, a1 = SURFACEFORMAT_A1R5G5B5, a4 = SURFACEFORMAT_A4R4G4B4;
    struct Case
    {
        std::vector<SurfaceFormat> offered;
        bool hiQuality;
        bool complete;
        SurfaceFormat opaque, alpha, oneBit;
    };
    // High quality takes the 32-bit formats and low quality takes the 16-bit ones (R5G6B5,
    // A4R4G4B4, A1R5G5B5). Each kind falls back to what is offered: with no A1R5G5B5 the one-bit
    // kind takes A4R4G4B4, and with only 32-bit formats, low quality takes them. An offer of
    // R5G6B5 alone has no alpha format, so both alpha kinds stay UNKNOWN and the choice reports
    // false.
    const Case cases[] = {
        {{a8, x8, r565, x1, a1, a4}, true, true, x8, a8, a8},
        {{a8, x8, r565, x1, a1, a4}, false, true, r565, a4, a1},
        {{a8, x1, a4}, false, true, x1, a4, a4},
        {{x8, r565, a4}, true, true, x8, a4, a4},  // no A8R8G8B8: alpha takes A4R4G4B4 anyway
        {{x8, r565, a4}, false, true, r565, a4, a4},
        {{a8, x8}, false, true, x8, a8, a8},       // nothing of 16 bits to take their place
        {{r565}, true, false, r565, SURFACEFORMAT_UNKNOWN, SURFACEFORMAT_UNKNOWN},
    };
    // One started fixture serves every case; each ChooseTextureFormats call chooses again from the
    // offer the script gives at that moment.
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    for (const Case& c : cases)
    {
        f.script.textureFormats = c.offered;
        f.r.m_vars.hiQualityTextures = c.hiQuality;
        EXPECT_EQ(f.r.ChooseTextureFormats(SURFACEFORMAT_X8R8G8B8), c.complete);
        EXPECT_EQ(f.r.GetTextureFormat(TEXTUREKIND_OPAQUE), c.opaque);
        EXPECT_EQ(f.r.GetTextureFormat(TEXTUREKIND_ALPHA), c.alpha);
        EXPECT_EQ(f.r.GetTextureFormat(TEXTUREKIND_ONEBIT_ALPHA), c.oneBit);
    }
}

TEST(D3D8Renderer, TexturesAreStoredConvertedSharedAndRefuseLargerUpdates)
{
    CTempFolder folder;
    const std::string path = folder.File("smallwhite.tga");
    // A 2 x 2 all-white Targa file in a temporary folder gives the loader a real file to read.
    ASSERT_TRUE(WriteTargaFixture(path, 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)));
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    f.r.m_vars.hiQualityTextures = false;
    // With high quality off, the alpha kind is stored as A4R4G4B4, as the format check below
    // shows.
    ASSERT_TRUE(f.r.ChooseTextureFormats(SURFACEFORMAT_X8R8G8B8));

    TextureHandle file = -1;
    TextureHandle again = -1;
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), false, 1, 1, TEXTUREKIND_ALPHA, false, file, nullptr, nullptr));
    // Loading the same path a second time, even with other arguments and another kind, returns the
    // first handle. The slot's count rises to 2 and the device texture is not made again, so the
    // slot keeps the first load's alpha format.
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), true, 0, 0, TEXTUREKIND_OPAQUE, true, again, nullptr, nullptr));
    EXPECT_EQ(again, file);
    EXPECT_EQ(f.r.GetTextureSlot(file).m_refCount, 2);
    EXPECT_EQ(f.r.GetTextureSlot(file).m_storageFormat, SURFACEFORMAT_A4R4G4B4);
    EXPECT_EQ(f.script.texturesAlive, 1);
    // Counted like OpenGL's estimate: 2 x 2 pixels of 2 bytes.
    EXPECT_EQ(f.r.m_textureUsage, 8u);

    // An opaque 2 x 2 texture from A8R8G8B8 pixels, stored as R5G6B5.
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    TextureHandle created = -1;
    // Opaque, in low quality, stores as R5G6B5, so each A8R8G8B8 pixel is converted to a 16-bit
    // word on upload.
    ASSERT_TRUE(f.r.CreateTexture(false, 0, 0, TEXTUREKIND_OPAQUE, true, 2, 2, PIXELFORMAT_A8R8G8B8, pixels, nullptr,
                                  created));
    CDeviceTexture* texture = f.r.GetTextureSlot(created).m_deviceTexture.get();
    ASSERT_NE(texture, nullptr);
    // Each read locks the device texture, takes the 16-bit word at column x of row y, and unlocks.
    // Rows are stepped by the locked pitch, which may be wider than two pixels.
    auto wordAt = [texture](int32_t x, int32_t y) {
        CLockedRect locked;
        EXPECT_TRUE(texture->Lock(locked));
        uint16_t word = 0;
        std::memcpy(&word, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 2, 2);
        texture->Unlock();
        return word;
    };
    // R5G6B5 keeps the top 5 bits of red, 6 of green and 5 of blue: pure red gives 0xF800, pure
    // green gives 0x07E0, and white gives 0xFFFF.
    EXPECT_EQ(wordAt(0, 0), 0xF800);
    EXPECT_EQ(wordAt(1, 0), 0x07E0);
    EXPECT_EQ(wordAt(1, 1), 0xFFFF);

    // A smaller image replaces the top-left pixels; a larger one is refused and writes nothing.
    const uint32_t black = 0xFF000000u;
    // A 1 x 1 black image overwrites only pixel (0, 0); pixel (1, 0) keeps its green.
    f.r.UpdateTexture(created, 1, 1, PIXELFORMAT_A8R8G8B8, &black, nullptr);
    EXPECT_EQ(wordAt(0, 0), 0x0000);
    EXPECT_EQ(wordAt(1, 0), 0x07E0);
    const std::vector<uint32_t> large(64 * 64, 0xFF000000u);
    f.r.UpdateTexture(created, 64, 64, PIXELFORMAT_A8R8G8B8, large.data(), nullptr);
    // Being too large in one dimension is enough to be refused: 2 x 3 is one row taller than the
    // texture, so, like 64 x 64, it changes nothing.
    f.r.UpdateTexture(created, 2, 3, PIXELFORMAT_A8R8G8B8, large.data(), nullptr);
    EXPECT_EQ(wordAt(1, 1), 0xFFFF);

    // Binding follows the slot; the last release lets the device texture go.
    f.script.draws.clear();
    // The file texture was loaded twice, so one release only lowers its count; both device
    // textures, the file's and the created one, are still alive.
    f.r.ReleaseTexture(file);
    EXPECT_EQ(f.script.texturesAlive, 2);
    f.r.ReleaseTexture(file);
    f.r.ReleaseTexture(created);
    EXPECT_EQ(f.script.texturesAlive, 0);
    // After the last release the slot no longer has a name, so it is free.
    EXPECT_FALSE(f.r.GetTextureSlot(file).HasName());
}

TEST(D3D8Renderer, LostDevicePresentsNothingUntilANotResetRestart)
{
    CTempFolder folder;
    const std::string path = folder.File("green.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u)));
    CD3DFixture f;
    ASSERT_TRUE(f.Start());

    // A file texture, a created one its owner makes again, and a vertex buffer of the owner's.
    TextureHandle file = -1;
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, file, nullptr, nullptr));
    const uint32_t white = 0xFFFFFFFFu;
    TextureHandle created = -1;
    ASSERT_TRUE(
        f.r.CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, true, 1, 1, PIXELFORMAT_A8R8G8B8, &white, nullptr, created));
    CVertexBuffer* buffer = nullptr;
    // A buffer of six vertices, owned by the test, which must survive the restart as the same
    // object.
    ASSERT_TRUE(f.r.CreateVertexBuffer(6 * sizeof(RenderVertex), buffer));
    s_restartCalls = 0;
    ASSERT_TRUE(f.r.AddTextureRestartCallback(CountRestart, nullptr));
    ASSERT_TRUE(f.r.AddVertexBufferRestartCallback(CountRestart, nullptr));
    // The restart is expected to call these hooks to release input and create it again; the
    // counters are reset right after the hooks are set.
    SetInputRestartHooks(ReleaseInput, CreateInput);
    s_inputReleased = s_inputCreated = 0;

    // Lost: the frame draws and presents nothing, and stays so while the device stays lost.
    f.script.cooperativeLevels = {DeviceState::Lost, DeviceState::Lost};
    const int presents = f.script.presents;
    for (int frame = 0; frame < 2; ++frame)
    {
        f.r.StartFrame();
        f.r.BeginScene();
        // While the device is lost, BeginScene leaves it not ready, so the DrawRect below and
        // EndScene send nothing to the device.
        EXPECT_FALSE(f.r.IsDeviceReady());
        f.r.DrawRect(0, 0, 10, 10, 0xFFFFFFFFu, false);
        f.r.EndScene();
    }
    // Neither lost frame presented, cleared or began a scene, and no new device was made yet.
    EXPECT_EQ(f.script.presents, presents);
    EXPECT_EQ(f.script.clears, 0);
    EXPECT_EQ(f.script.scenes, 0);
    EXPECT_EQ(f.script.devicesMade.size(), 1u);

    // Not reset: a full restart with a new device, then the frame goes on.
    f.script.cooperativeLevels = {DeviceState::NotReset};
    f.r.StartFrame();
    f.r.BeginScene();
    EXPECT_TRUE(f.r.IsDeviceReady());
    f.r.EndScene();
    EXPECT_EQ(f.script.devicesMade.size(), 2u);
    EXPECT_EQ(f.script.devicesAlive, 1);
    EXPECT_EQ(f.script.presents, presents + 1);
    EXPECT_EQ(s_inputReleased, 1);
    EXPECT_EQ(s_inputCreated, 1);
    // The hooks are removed so that later restarts, in this test or others, do not call the
    // counting functions.
    SetInputRestartHooks(nullptr, nullptr);

    // The file texture is back in its slot; the created one was freed for its owner, whose
    // callback ran; the buffer is the same object with a new device buffer.
    EXPECT_EQ(s_restartCalls, 2);
    const CTextureSlot& slot = f.r.GetTextureSlot(file);
    EXPECT_TRUE(slot.HasName());
    EXPECT_NE(slot.m_deviceTexture, nullptr);
    EXPECT_FALSE(f.r.GetTextureSlot(created).HasName());
    // Only the file texture was made again; the created one was freed so its owner can create it
    // anew in the callback.
    EXPECT_EQ(f.script.texturesAlive, 1);
    EXPECT_EQ(f.script.vertexBuffersAlive, 2) << "the owner's and the batch's";
    RenderVertex* v = nullptr;
    // A successful lock shows the owner's buffer object works on the new device.
    ASSERT_TRUE(buffer->Lock(v));
    buffer->Unlock();

    // A present that finds the device lost sets the flag too.
    f.script.presentResults = {DeviceState::Lost};
    f.r.StartFrame();
    f.r.BeginScene();
    f.r.EndScene();
    EXPECT_FALSE(f.r.IsDeviceReady());
    f.r.ReleaseVertexBuffer(buffer);
    // Both removals return true, because each callback was registered above.
    EXPECT_TRUE(f.r.RemoveTextureRestartCallback(CountRestart));
    EXPECT_TRUE(f.r.RemoveVertexBufferRestartCallback(CountRestart));
}

TEST(D3D8Renderer, BatchDrawsThroughItsLockedBuffer)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    const TextureHandle none = -1;
    f.script.draws.clear();
    // A handle of -1 starts a batch with no texture.
    ASSERT_TRUE(f.r.BeginBatch(&none, false, false, false));
    // The store holds 1020 vertices, which is 170 reservations of 6. The 171st reservation does
    // not fit, so the first 170 are drawn before its 6 vertices go into the emptied store.
    for (int i = 0; i < 171; ++i)
    {
        RenderVertex* v = nullptr;
        ASSERT_TRUE(f.r.ReserveBatchVertices(6, v));
        for (int k = 0; k < 6; ++k)
            v[k] = RenderVertex{static_cast<float>(i), 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
    ASSERT_EQ(f.script.draws.size(), 1u) << "the 171st reservation drew the full store first";
    EXPECT_EQ(f.script.draws[0].type, DevicePrimitive::TriangleList);
    // 1020 vertices as a triangle list make 340 triangles. Vertex 1019 is the last of the
    // reservation with i = 169, so its x is 169.
    EXPECT_EQ(f.script.draws[0].primitives, 340u);
    EXPECT_EQ(f.script.draws[0].vertexFormat, CD3D8Renderer::kRenderVertexFormat);
    EXPECT_EQ(VerticesOf<RenderVertex>(f.script.draws[0])[1019].x, 169.0f);
    EXPECT_TRUE(f.r.FlushBatch(true));
    ASSERT_EQ(f.script.draws.size(), 2u);
    // The 6 vertices still held are drawn as a strip, which makes 4 triangles (6 - 2). The polygon
    // count adds both draws: 340 + 4 = 344.
    EXPECT_EQ(f.script.draws[1].type, DevicePrimitive::TriangleStrip);
    EXPECT_EQ(f.script.draws[1].primitives, 4u);
    EXPECT_EQ(f.r.GetPolygonCount(), 344u);

    // The flush unlocked the store: nothing can be written until the next batch begins.
    RenderVertex* v = nullptr;
    // With the store unlocked, a reservation fails whatever its size, whether 3 vertices or more
    // than the store holds.
    EXPECT_FALSE(f.r.ReserveBatchVertices(3, v));
    EXPECT_FALSE(f.r.ReserveBatchVertices(1021, v));
}

TEST(D3D8Renderer, RectanglesAndOutlinesDrawFromMemoryAndTurnTexturingBackOn)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    // Matches the XYZRHW | DIFFUSE layout that rectangle draws use: a position with rhw, then one
    // packed colour.
    struct CColourVertex
    {
        float x, y, z, rhw;
        uint32_t colour;
    };
    f.script.draws.clear();
    // The rectangle's corners are x..x+w and y..y+h: 10 + 30 = 40 and 20 + 2 = 22. In the RGBA
    // call, -50 + 20 = -30; a negative x is passed through unchanged.
    f.r.DrawRect(10, 20, 30, 2, 0xFFF0F0F0u, false);
    f.r.DrawRectRGBA(-50, 0, 20, 5, 0.25f, 0.5f, 0.75f, 1.0f, true);
    ASSERT_EQ(f.script.draws.size(), 2u);
    const std::vector<CColourVertex> bar = VerticesOf<CColourVertex>(f.script.draws[0]);
    ASSERT_EQ(bar.size(), 4u);
    EXPECT_EQ(f.script.draws[0].vertexFormat, VERTEXFORMAT_XYZRHW | VERTEXFORMAT_DIFFUSE);
    EXPECT_EQ(f.script.draws[0].type, DevicePrimitive::TriangleStrip);
    EXPECT_EQ(bar[0].x, 10.0f);
    EXPECT_EQ(bar[3].x, 40.0f);
    EXPECT_EQ(bar[3].y, 22.0f);
    EXPECT_EQ(bar[0].colour, 0xFFF0F0F0u);
    const std::vector<CColourVertex> rgba = VerticesOf<CColourVertex>(f.script.draws[1]);
    EXPECT_EQ(rgba[1].x, -30.0f);
    // Each channel is scaled by 255 and rounded: 0.25 gives 63.75, which becomes 0x40; 0.5 gives
    // 127.5, which becomes 0x80; 0.75 gives 191.25, which becomes 0xBF; alpha 1 gives 0xFF.
    EXPECT_EQ(rgba[0].colour, 0xFF4080BFu) << "rounded to nearest";
    // Blending is on after the RGBA rectangle, whose last argument is true, and texturing is back
    // on after the untextured rectangles.
    EXPECT_EQ(f.script.RenderState(DeviceRenderState::AlphaBlendEnable), 1);
    EXPECT_TRUE(f.r.m_texturing);

    // The circle starts straight below the centre, closed by its first point again.
    f.script.draws.clear();
    // The outlines come out 1.25 times the given coordinates. The circle's first point is (320 x
    // 1.25, (240 + 10) x 1.25) = (400, 312.5): 16 segments as a line strip of 17 points.
    f.r.DrawCircle(320.0f, 240.0f, 10.0f, CVector3(1.0f, 1.0f, 1.0f));
    // At angle 0 the width and height act as half-extents: (405 - 40) x 1.25 = 456.25 and (392 -
    // 10) x 1.25 = 477.5, while the opposite corner is (405 + 40) x 1.25 = 556.25 and (392 + 10) x
    // 1.25 = 502.5. Five points close the rectangle.
    f.r.DrawRotatedRect(CVector2(405.0f, 392.0f), 0.0f, 40.0f, 10.0f, CVector3(1.0f, 0.0f, 0.5f));
    ASSERT_EQ(f.script.draws.size(), 2u);
    EXPECT_EQ(f.script.draws[0].type, DevicePrimitive::LineStrip);
    EXPECT_EQ(f.script.draws[0].primitives, 16u);
    const std::vector<RenderVertex> circle = VerticesOf<RenderVertex>(f.script.draws[0]);
    ASSERT_EQ(circle.size(), 17u);
    EXPECT_FLOAT_EQ(circle[0].x, 400.0f);
    EXPECT_FLOAT_EQ(circle[0].y, 312.5f);
    EXPECT_EQ(circle[16].x, circle[0].x);
    // The outline colour carries zero alpha, and its channels are truncated rather than rounded:
    // 0.5 x 255 = 127.5 becomes 0x7F, unlike the rectangle above.
    EXPECT_EQ(circle[0].colour, 0x00FFFFFFu);
    const std::vector<RenderVertex> rect = VerticesOf<RenderVertex>(f.script.draws[1]);
    ASSERT_EQ(rect.size(), 5u);
    EXPECT_FLOAT_EQ(rect[0].x, 456.25f);
    EXPECT_FLOAT_EQ(rect[0].y, 477.5f);
    EXPECT_FLOAT_EQ(rect[2].x, 556.25f);
    EXPECT_FLOAT_EQ(rect[2].y, 502.5f);
    EXPECT_EQ(rect[0].colour, 0x00FF007Fu);
    EXPECT_TRUE(f.r.m_texturing);
}

namespace
{
// Keeps alive everything TrailParams points to (the view corner, the colour and the points) for as
// long as the params are used.
struct CTrailScene
{
    void Set(uint32_t segments, bool tiled)
    {
        // Set rebuilds the points: segments + 1 of them along x at y = 100, so the trail ends at x
        // = segments.
        points.clear();
        for (uint32_t i = 0; i <= segments; ++i)
            points.emplace_back(static_cast<float>(i), 100.0f);
        params.texture = 0;
        params.viewTopLeft = &view;
        params.width = 4.0f;
        params.startColour = &colour;
        params.endColour = &colour;
        // Alpha and colour use a 0 to 255 scale, which is why red 255 comes out as 0xFFFF0000 on
        // the trail.
        params.startAlpha = 255.0f;
        params.endAlpha = 255.0f;
        params.tiled = tiled;
        params.segmentCount = segments;
        // The pointer is taken after the vector is filled, because emplace_back may reallocate and
        // invalidate any earlier data pointer.
        params.points = points.data();
    }
    CVector2 view{0.0f, 0.0f};
    CVector3 colour{255.0f, 0.0f, 0.0f};
    std::vector<CVector2> points;
    TrailParams params;
};
} // namespace

TEST(D3D8Renderer, LongTrailsAndIndexedDrawsFitTheirBuffers)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start());
    const uint32_t white = 0xFFFFFFFFu;
    TextureHandle texture = -1;
    ASSERT_TRUE(
        f.r.CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, true, 1, 1, PIXELFORMAT_A8R8G8B8, &white, nullptr, texture));
    CTrailScene trail;

    // A strip of 1,200 segments: three strips of at most 509, each starting where the last ended.
    trail.Set(1200, false);
    trail.params.texture = texture;
    f.script.draws.clear();
    f.r.DrawTrail(trail.params);
    ASSERT_EQ(f.script.draws.size(), 3u);
    const uint32_t expected[] = {1018, 1018, 364};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(f.script.draws[i].type, DevicePrimitive::TriangleStrip);
        EXPECT_EQ(f.script.draws[i].primitives, expected[i]);
    }
    const std::vector<RenderVertex> first = VerticesOf<RenderVertex>(f.script.draws[0]);
    const std::vector<RenderVertex> second = VerticesOf<RenderVertex>(f.script.draws[1]);
    const std::vector<RenderVertex> third = VerticesOf<RenderVertex>(f.script.draws[2]);
    // The second strip begins with the last vertex pair of the first, index 1018, so the join has
    // no gap in position or texture coordinate.
    EXPECT_EQ(second[0].x, first[1018].x);
    EXPECT_EQ(second[0].v, first[1018].v);
    // The last vertex lies at the trail's end, x = 1200, and its v coordinate is within 0.001 of
    // 1.
    EXPECT_EQ(third.back().x, 1200.0f);
    EXPECT_NEAR(third.back().v, 1.0f, 1e-3);
    EXPECT_EQ(first[0].colour, 0xFFFF0000u) << "colours 0xAARRGGBB";

    // Tiled: 99 segments need 594 indices, more than the shared buffer's 340: it grows.
    trail.Set(99, true);
    trail.params.texture = texture;
    f.script.draws.clear();
    f.r.DrawTrail(trail.params);
    ASSERT_EQ(f.script.draws.size(), 1u);
    EXPECT_TRUE(f.script.draws[0].indexed);
    EXPECT_EQ(f.script.draws[0].primitives, 198u);
    ASSERT_EQ(f.script.draws[0].indices.size(), 594u);
    EXPECT_EQ(f.script.draws[0].indices[593], 98u * 4u + 3u);
    // The shared index buffer grows to exactly the 594 indices needed.
    EXPECT_EQ(f.r.GetSharedIndexCapacity(), 594u);

    // 300 tiled segments go in pieces of 255, each indexed from the store's start.
    trail.Set(300, true);
    trail.params.texture = texture;
    f.script.draws.clear();
    f.r.DrawTrail(trail.params);
    ASSERT_EQ(f.script.draws.size(), 2u);
    EXPECT_EQ(f.script.draws[0].primitives, 510u);
    EXPECT_EQ(f.script.draws[1].primitives, 90u);
    EXPECT_EQ(f.script.draws[1].indices[0], 0u);

    // Indices of every size are copied as 16 bits, as many as the draw gives.
    CVertexBuffer* buffer = nullptr;
    // A buffer of 1020 vertices, the same size as the store; its vertex count is what indexed
    // draws report.
    ASSERT_TRUE(f.r.CreateVertexBuffer(1020 * sizeof(RenderVertex), buffer));
    std::vector<uint32_t> wide(1000);
    for (uint32_t i = 0; i < wide.size(); ++i)
        wide[i] = 0x10000u + i % 1020;
    const uint8_t narrow[] = {0, 1, 2, 2, 1, 3};
    f.script.draws.clear();
    buffer->BeginDraw();
    buffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, 6, INDEXSIZE_8, narrow);
    // Only 999 of the 1000 indices are passed, and exactly that many are copied.
    buffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, 999, INDEXSIZE_32, wide.data());
    buffer->EndDraw();
    ASSERT_EQ(f.script.draws.size(), 2u);
    EXPECT_EQ(f.script.draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(f.script.draws[0].vertexCount, 1020u);
    ASSERT_EQ(f.script.draws[1].indices.size(), 999u);
    EXPECT_EQ(f.script.draws[1].indices[998], 998u);
    // The largest request so far was 255 x 6 = 1530 indices, from the tiled pieces; these two
    // indexed draws, of 6 and 999, did not grow the buffer further.
    EXPECT_EQ(f.r.GetSharedIndexCapacity(), 1530u) << "grown by the tiled pieces of 255 segments";
    f.r.ReleaseVertexBuffer(buffer);
}

TEST(D3D8Renderer, WindowedScreenshotsAreCapturedOrFail)
{
    CTempFolder folder;
    CD3DFixture f;
    ASSERT_TRUE(f.Start(false));
    // One full frame is drawn before the capture, so there is a presented picture to take.
    f.r.StartFrame();
    f.r.BeginScene();
    f.r.EndScene();

    const std::string path = folder.File("shot.tga");
    ASSERT_TRUE(f.r.SaveScreenshot(path.c_str()));
    EXPECT_EQ(f.script.captures, 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    // An uncompressed Targa file: an 18-byte header, then 800 x 600 pixels of 4 bytes each. The
    // header's width is stored at bytes 12 and 13, low byte first.
    ASSERT_EQ(bytes.size(), 18u + 800u * 600u * 4u);
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 800);
    // Blue, green, red, alpha of the captured picture.
    EXPECT_EQ(bytes[18], 0x99);
    EXPECT_EQ(bytes[19], 0x66);
    EXPECT_EQ(bytes[20], 0x33);

    // A capture that fails reports failure and writes nothing.
    f.script.refuseCapture = true;
    const std::string refused = folder.File("refused.tga");
    EXPECT_FALSE(f.r.SaveScreenshot(refused.c_str()));
    EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST(D3D8Renderer, SettingsKeysWithTheSingleStageFlagAndNoConsoleVariables)
{
    CD3D8Renderer r;
    r.SetDefaultSettings();
    // Single stage is on by default, and a block with no r_forcesinglestage key turns it back on
    // when loaded.
    EXPECT_TRUE(r.m_singleStage);
    CBlock config;
    config.AddBool("r_forcesinglestage", false);
    config.AddInt("r_backBufferWidth", 640);
    r.LoadSettings(config);
    EXPECT_FALSE(r.m_singleStage);
    // Loading reads the width key into m_vars directly.
    EXPECT_EQ(r.m_vars.width, 640);
    CBlock without;
    r.LoadSettings(without);
    EXPECT_TRUE(r.m_singleStage) << "missing means set";

    // Clearing the flag before saving makes the saved block hold a value that is not the default.
    r.m_singleStage = false;
    CBlock saved;
    CConfigWriter writer;
    r.SaveSettings(writer, saved);
    // The saved block must hold exactly these 11 keys, in this order.
    const char* const order[] = {"r_runOnce",          "r_fullscreen",          "r_backBufferWidth",
                                 "r_colorBits",        "r_depthBits",           "r_hiQualityTextures",
                                 "r_disableCVA",       "r_ultraSafeRenderMethod", "r_safeRenderMethod",
                                 "r_forcewindowed",    "r_forcesinglestage"};
    ASSERT_EQ(saved.GetNumChildren(), 11);
    for (int32_t i = 0; i < 11; ++i)
    {
        const CBlockNode* node = nullptr;
        ASSERT_TRUE(saved.GetChild(i, node));
        // The name is read into a buffer sized by kNameAsciiSize before it is compared.
        char name[CBlockNode::kNameAsciiSize];
        node->GetNameAscii(name);
        EXPECT_STREQ(name, order[i]);
    }

    // It registers no console variables.
    CConsole console;
    const int32_t before = console.GetNumVariables();
    // Declared after r, so this adapter is destroyed before r; the explicit Shutdown at the end
    // therefore runs while the adapter still exists.
    CScriptedGraphics graphics;
    r.SetDefaultSettings();
    r.m_vars.fullscreen = false;
    ASSERT_TRUE(r.Initialise("Orbitfall", &console));
    // Starting with a console must leave that console's count of variables unchanged.
    EXPECT_EQ(console.GetNumVariables(), before);
    r.Shutdown();
}

TEST(D3D8Renderer, ClosingTheWindowEndsTheProgramAndAFullscreenDropStaysActive)
{
    CD3DFixture f;
    ASSERT_TRUE(f.Start(false));
    bool quit = false;
    // Pending window events are drained first, so that quit is known to be false before the close
    // message is sent.
    while (PumpWindowEvent(quit))
    {
    }
    ASSERT_FALSE(quit);
    CWindowMessage close;
    close.type = WindowMessageType::Close;
    // The close message has to pass through the event pump before it sets quit.
    f.r.OnWindowMessage(close);
    while (PumpWindowEvent(quit))
    {
    }
    EXPECT_TRUE(quit);

    // Losing the focus in fullscreen drops to a window and the game stays active; in a window
    // it only goes inactive.
    f.r.m_pendingVars.fullscreen = true;
    ASSERT_TRUE(f.r.VidRestart());
    ASSERT_TRUE(f.r.m_vars.fullscreen);
    // In fullscreen, losing the focus switches to a window, keeps the game active and records that
    // fullscreen should come back. Activate then restores it.
    f.r.Deactivate();
    EXPECT_FALSE(f.r.m_vars.fullscreen);
    EXPECT_TRUE(f.r.IsActive());
    EXPECT_TRUE(f.r.m_restoreFullscreen);
    f.r.Activate();
    EXPECT_TRUE(f.r.m_vars.fullscreen);
    f.r.m_pendingVars.fullscreen = false;
    ASSERT_TRUE(f.r.VidRestart());
    // After a restart into a window, losing the focus only makes the game inactive.
    f.r.Deactivate();
    EXPECT_FALSE(f.r.IsActive());
}
