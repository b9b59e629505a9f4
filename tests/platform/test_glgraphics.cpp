// The drawing device over OpenGL, headless on Mesa: the adapter's modes and formats, pixels of
// pretransformed draws (half-pixel shift, colours 0xAARRGGBB, depth not clipped), texture
// formats uploaded as the device keeps them, the stages folded into one environment, draws
// that would read outside their buffers refused, and the front-buffer capture.
#include "glentrypoints.h"
#include "glgraphics.h"
#include "window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Matches kFormat field by field: a position with reciprocal w, a 0xAARRGGBB colour, then one
// texture coordinate pair, 28 bytes in all with every member 4 bytes wide.
struct CVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// The positions are pretransformed, so the device applies no transform and x, y are taken as
// window pixels.
constexpr uint32_t kFormat = VERTEXFORMAT_XYZRHW | VERTEXFORMAT_DIFFUSE | VERTEXFORMAT_TEX1;

// A device on a window of 64 x 64.
struct CDeviceFixture
{
    // Leaves device null when the GL system or the window cannot be had; each test asserts on
    // device before it draws.
    CDeviceFixture()
    {
        system = CreateGLGraphicsSystem();
        if (!system || !window.Create("Orbitfall", 0, 0, 64, 64, false))
            return;
        CPresentParams params;
        params.backBufferWidth = 64;
        params.backBufferHeight = 64;
        params.backBufferFormat = SURFACEFORMAT_X8R8G8B8;
        params.autoDepthStencil = true;
        params.depthStencilFormat = SURFACEFORMAT_D24X8;
        params.window = &window;
        device = system->CreateDevice(params);
        if (device)
        {
            // Depth testing and culling are both off, so quads at any z and in either winding
            // reach the colour buffer.
            device->SetRenderState(DeviceRenderState::DepthEnable, 0);
            device->SetRenderState(DeviceRenderState::CullMode, DEVICECULL_NONE);
            device->SetVertexFormat(kFormat);
        }
    }
    ~CDeviceFixture()
    {
        // The device is released before the window it was created for.
        device.reset();
        window.Destroy();
    }

    // A quad from memory with corners (x0, y0) and (x1, y1), as the device takes them.
    void Quad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0.0f)
    {
        // In strip order, the corners top-left, top-right, bottom-left and bottom-right make
        // triangles (0,1,2) and (1,2,3), which tile the rectangle, with texture coordinates
        // running 0 to 1 across it.
        const CVertex v[4] = {{x0, y0, z, 1.0f, colour, 0.0f, 0.0f},
                              {x1, y0, z, 1.0f, colour, 1.0f, 0.0f},
                              {x0, y1, z, 1.0f, colour, 0.0f, 1.0f},
                              {x1, y1, z, 1.0f, colour, 1.0f, 1.0f}};
        device->DrawPrimitiveFromMemory(DevicePrimitive::TriangleStrip, 2, v, sizeof(CVertex));
    }

    // The pixel at (x, y) from the top as 0xRRGGBB.
    uint32_t Pixel(int32_t x, int32_t y)
    {
        uint8_t rgba[4] = {};
        g_pGL->glFinish();
        // GL reads rows from the bottom, so row y counted from the top of the 64-high buffer is 63
        // - y; glFinish makes queued draws land before the read.
        g_pGL->glReadPixels(x, 63 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Alpha is dropped: red, green and blue go to bits 16, 8 and 0.
        return (static_cast<uint32_t>(rgba[0]) << 16) | (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2];
    }

    std::unique_ptr<CGraphicsSystem> system;
    CPlatformWindow window;
    std::unique_ptr<CGraphicsDevice> device;
};
} // namespace

TEST(GLGraphics, AdapterModesAndFormats)
{
    std::unique_ptr<CGraphicsSystem> system = CreateGLGraphicsSystem();
    ASSERT_NE(system, nullptr);
    CDisplayMode desktop;
    ASSERT_TRUE(system->GetDesktopMode(desktop));
    EXPECT_EQ(desktop.format, SURFACEFORMAT_X8R8G8B8);
    // The headless display lists no mode of its own: the game's sizes are offered anyway.
    bool has800 = false;
    bool has640 = false;
    // Modes are scanned by index; all that is required is that 800 x 600 exists in the desktop
    // format and 640 x 480 exists in any format.
    for (uint32_t i = 0; i < system->GetModeCount(); ++i)
    {
        CDisplayMode mode;
        ASSERT_TRUE(system->GetMode(i, mode));
        has800 = has800 || (mode.width == 800 && mode.height == 600 && mode.format == desktop.format);
        has640 = has640 || (mode.width == 640 && mode.height == 480);
    }
    EXPECT_TRUE(has800);
    EXPECT_TRUE(has640);
    CDisplayMode none;
    // An index equal to the count is one past the end and must be refused.
    EXPECT_FALSE(system->GetMode(system->GetModeCount(), none));
    for (SurfaceFormat format : {SURFACEFORMAT_A8R8G8B8, SURFACEFORMAT_X8R8G8B8, SURFACEFORMAT_R5G6B5,
                                 SURFACEFORMAT_X1R5G5B5, SURFACEFORMAT_A1R5G5B5, SURFACEFORMAT_A4R4G4B4})
        EXPECT_TRUE(system->CheckTextureFormat(desktop.format, format)) << format;
    // A depth format and 24-bit packed RGB are not offered as texture formats.
    EXPECT_FALSE(system->CheckTextureFormat(desktop.format, SURFACEFORMAT_D16));
    EXPECT_FALSE(system->CheckTextureFormat(desktop.format, SURFACEFORMAT_R8G8B8));

    CPresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 64;
    // These params carry no window, so creation must return null.
    EXPECT_EQ(system->CreateDevice(params), nullptr) << "no window";
}

TEST(GLGraphics, PretransformedDrawsLandOnTheDevicesPixels)
{
    CDeviceFixture f;
    ASSERT_NE(f.device, nullptr);
    EXPECT_EQ(f.device->TestCooperativeLevel(), DeviceState::Ready);
    // Clears to opaque black, so every pixel left uncovered reads 0.
    f.device->Clear(0xFF000000u, 1.0f, 0);
    // A whole-pixel quad covers exactly its pixels; its colour is 0xAARRGGBB.
    f.Quad(10.0f, 20.0f, 12.0f, 21.0f, 0xFF0000FFu);
    EXPECT_EQ(f.Pixel(10, 20), 0x0000FFu);
    EXPECT_EQ(f.Pixel(11, 20), 0x0000FFu);
    EXPECT_EQ(f.Pixel(12, 20), 0u);
    EXPECT_EQ(f.Pixel(10, 19), 0u);
    EXPECT_EQ(f.Pixel(10, 21), 0u);
    // Shifted half a pixel up and left, as quad builders write it, it covers the same pixels.
    f.Quad(29.5f, 29.5f, 31.5f, 30.5f, 0xFFFF0000u);
    EXPECT_EQ(f.Pixel(30, 30), 0xFF0000u);
    EXPECT_EQ(f.Pixel(31, 30), 0xFF0000u);
    EXPECT_EQ(f.Pixel(32, 30), 0u);
    EXPECT_EQ(f.Pixel(29, 30), 0u);
    EXPECT_EQ(f.Pixel(30, 31), 0u);
    // Depth outside 0 to 1 is not clipped away.
    f.Quad(40.0f, 40.0f, 44.0f, 44.0f, 0xFF00FF00u, 5.0f);
    f.Quad(50.0f, 40.0f, 54.0f, 44.0f, 0xFF00FF00u, -3.0f);
    EXPECT_EQ(f.Pixel(42, 42), 0x00FF00u);
    EXPECT_EQ(f.Pixel(52, 42), 0x00FF00u);
    // Blending by the device's factors.
    f.device->SetRenderState(DeviceRenderState::AlphaBlendEnable, 1);
    f.device->SetRenderState(DeviceRenderState::SourceBlend, DEVICEBLEND_SRCALPHA);
    f.device->SetRenderState(DeviceRenderState::DestBlend, DEVICEBLEND_INVSRCALPHA);
    // Alpha 0x80 gives a factor of 128/255, about 0.502. Red becomes 255 × 0.502 ≈ 128 over the
    // green quad already at (42, 42), and 255 × 0.498 ≈ 127 of its green remains.
    f.Quad(40.0f, 40.0f, 44.0f, 44.0f, 0x80FF0000u);
    const uint32_t blended = f.Pixel(42, 42);
    EXPECT_NEAR(static_cast<int>(blended >> 16), 128, 1);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 127, 1);
}

TEST(GLGraphics, TextureFormatsAndFoldedStages)
{
    CDeviceFixture f;
    ASSERT_NE(f.device, nullptr);
    struct Case
    {
        SurfaceFormat format;
        uint16_t texel;  // 16-bit formats
        uint32_t expected;
    };
    // Each texel sets whole colour fields to all ones. For example, 0xF800 is the five red bits of
    // R5G6B5, and 0xFF0F in A4R4G4B4 is full alpha, red and blue with green at 0, which gives
    // magenta.
    const Case cases[] = {{SURFACEFORMAT_R5G6B5, 0xF800, 0xFF0000u},
                          {SURFACEFORMAT_X1R5G5B5, 0x03E0, 0x00FF00u},
                          {SURFACEFORMAT_A1R5G5B5, 0x801F, 0x0000FFu},
                          {SURFACEFORMAT_A4R4G4B4, 0xFF0F, 0xFF00FFu}};
    // Multiplying the texture by a white vertex colour leaves the texel's colour unchanged, so
    // each pixel shows how the device decoded that format.
    f.device->SetTextureStageState(0, TextureStageState::ColourOp, STAGEOP_MODULATE);
    f.device->SetTextureStageState(0, TextureStageState::ColourArg1, STAGEARG_TEXTURE);
    f.device->SetTextureStageState(0, TextureStageState::ColourArg2, STAGEARG_DIFFUSE);
    f.device->SetTextureStageState(0, TextureStageState::AlphaOp, STAGEOP_MODULATE);
    f.device->SetTextureStageState(0, TextureStageState::AlphaArg1, STAGEARG_TEXTURE);
    f.device->SetTextureStageState(0, TextureStageState::AlphaArg2, STAGEARG_DIFFUSE);
    for (const Case& c : cases)
    {
        std::unique_ptr<CDeviceTexture> texture = f.device->CreateTexture(2, 2, c.format);
        ASSERT_NE(texture, nullptr);
        CLockedRect locked;
        ASSERT_TRUE(texture->Lock(locked));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 2, &c.texel, 2);
        texture->Unlock();
        f.device->SetTexture(0, texture.get());
        // Clearing for each case keeps one format's pixel from passing for the next case.
        f.device->Clear(0xFF000000u, 1.0f, 0);
        f.Quad(0.0f, 0.0f, 8.0f, 8.0f, 0xFFFFFFFFu);
        EXPECT_EQ(f.Pixel(4, 4), c.expected) << c.format;
    }

    // Two stages folded into one: stage 0 takes the texture, stage 1 multiplies by the vertex
    // colour; a white texture under a grey vertex colour draws grey.
    std::unique_ptr<CDeviceTexture> white = f.device->CreateTexture(1, 1, SURFACEFORMAT_A8R8G8B8);
    ASSERT_NE(white, nullptr);
    CLockedRect locked;
    ASSERT_TRUE(white->Lock(locked));
    const uint32_t texel = 0xFFFFFFFFu;
    std::memcpy(locked.bits, &texel, 4);
    white->Unlock();
    f.device->SetTexture(0, white.get());
    f.device->SetTextureStageState(0, TextureStageState::ColourOp, STAGEOP_SELECTARG1);
    f.device->SetTextureStageState(0, TextureStageState::AlphaOp, STAGEOP_SELECTARG1);
    // Stage 1 takes stage 0's result as CURRENT and multiplies it by the diffuse colour: 0xFF ×
    // 0x40 / 0xFF = 0x40 per channel.
    f.device->SetTextureStageState(1, TextureStageState::ColourOp, STAGEOP_MODULATE);
    f.device->SetTextureStageState(1, TextureStageState::ColourArg1, STAGEARG_CURRENT);
    f.device->SetTextureStageState(1, TextureStageState::ColourArg2, STAGEARG_DIFFUSE);
    f.device->SetTextureStageState(1, TextureStageState::AlphaOp, STAGEOP_MODULATE);
    f.device->SetTextureStageState(1, TextureStageState::AlphaArg1, STAGEARG_CURRENT);
    f.device->SetTextureStageState(1, TextureStageState::AlphaArg2, STAGEARG_DIFFUSE);
    f.Quad(10.0f, 10.0f, 18.0f, 18.0f, 0xFF404040u);
    EXPECT_EQ(f.Pixel(14, 14), 0x404040u);
    // Stage 1 selecting the vertex colour: the texture gives nothing but its alpha.
    f.device->SetTextureStageState(1, TextureStageState::ColourOp, STAGEOP_SELECTARG2);
    f.Quad(20.0f, 10.0f, 28.0f, 18.0f, 0xFF00FF00u);
    EXPECT_EQ(f.Pixel(24, 14), 0x00FF00u);
}

TEST(GLGraphics, DrawsOutsideTheirBuffersAreRefused)
{
    CDeviceFixture f;
    ASSERT_NE(f.device, nullptr);
    // Four vertices and six 16-bit indices hold exactly one quad, either as a strip or as two
    // listed triangles.
    std::unique_ptr<CDeviceVertexBuffer> vertices = f.device->CreateVertexBuffer(4 * sizeof(CVertex), kFormat);
    std::unique_ptr<CDeviceIndexBuffer> indices = f.device->CreateIndexBuffer(6 * sizeof(uint16_t));
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    void* data = nullptr;
    ASSERT_TRUE(vertices->Lock(data));
    const CVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
                             {4, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
                             {0, 4, 0, 1, 0xFFFFFFFFu, 0, 1},
                             {4, 4, 0, 1, 0xFFFFFFFFu, 1, 1}};
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    uint16_t* index = nullptr;
    ASSERT_TRUE(indices->Lock(index));
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(index, list, sizeof list);
    indices->Unlock();
    f.device->SetStreamSource(vertices.get(), sizeof(CVertex));
    f.device->SetIndices(indices.get());

    // A strip of 2 triangles starting at vertex 0 reads vertices 0 to 3, all of which are stored.
    EXPECT_TRUE(f.device->DrawPrimitive(DevicePrimitive::TriangleStrip, 0, 2));
    EXPECT_TRUE(f.device->DrawIndexedPrimitive(DevicePrimitive::TriangleList, 0, 4, 0, 2));
    // Starting at vertex 1, two strip triangles need vertices 1 to 4, one past the four stored.
    EXPECT_FALSE(f.device->DrawPrimitive(DevicePrimitive::TriangleStrip, 1, 2)) << "past the last vertex";
    // Index start 3 plus 2 triangles × 3 indices reaches index 9, but only 6 indices are stored.
    EXPECT_FALSE(f.device->DrawIndexedPrimitive(DevicePrimitive::TriangleList, 0, 4, 3, 2)) << "past the indices";
    // The draw declares 3 vertices, yet the index list uses vertex 3.
    EXPECT_FALSE(f.device->DrawIndexedPrimitive(DevicePrimitive::TriangleList, 0, 3, 0, 2))
        << "index 3 outside the vertices the draw may read";
    // Starting at 2 and spanning 4 vertices needs vertices 2 to 5 of a four-vertex buffer.
    EXPECT_FALSE(f.device->DrawIndexedPrimitive(DevicePrimitive::TriangleList, 2, 4, 0, 2)) << "past the buffer";
    f.device->SetStreamSource(vertices.get(), 12);
    // A 12-byte stride is shorter than the 28-byte vertex that the format describes.
    EXPECT_FALSE(f.device->DrawPrimitive(DevicePrimitive::TriangleList, 0, 1)) << "a stride shorter than a vertex";
    f.device->SetStreamSource(nullptr, 0);
    // With no stream bound, a draw has nothing to read and must fail.
    EXPECT_FALSE(f.device->DrawPrimitive(DevicePrimitive::TriangleList, 0, 1));
}

TEST(GLGraphics, FrontBufferCaptureHoldsThePresentedFrame)
{
    CDeviceFixture f;
    ASSERT_NE(f.device, nullptr);
    f.device->Clear(0xFF000000u, 1.0f, 0);
    f.device->BeginScene();
    // Fills the left half, columns 0 to 31, in every row.
    f.Quad(0.0f, 0.0f, 32.0f, 64.0f, 0xFF123456u);
    f.device->EndScene();
    // Present moves the frame to the front buffer, which the capture then reads back.
    EXPECT_EQ(f.device->Present(), DeviceState::Ready);
    std::unique_ptr<CDeviceSurface> surface = f.device->CreateImageSurface(64, 64);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(f.device->CaptureFrontBuffer(*surface));
    CLockedRect locked;
    ASSERT_TRUE(surface->Lock(locked));
    const auto* pixels = static_cast<const uint32_t*>(locked.bits);
    // Top row first, 0xAARRGGBB.
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x123456u);
    // Row 63, column 31 is the bottom-right pixel of the quad, and column 32 of row 0 lies just
    // past its right edge.
    EXPECT_EQ(pixels[63 * 64 + 31] & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(pixels[32] & 0xFFFFFFu, 0u);
    surface->Unlock();
}
