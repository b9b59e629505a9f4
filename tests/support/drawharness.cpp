/*
 * Gives drawing tests a real renderer to draw into and read back. CHeadlessRenderer builds either
 * renderer in a window, reads pixels with OpenGL, flips rows so y counts from the top, and drops
 * alpha to 0xRRGGBB. VertexColour and CornerOffset reproduce how quad builders adapt colours and
 * corners to the renderer's half-pixel flag, and the file helpers write Targa fixtures and read
 * files whole.
 */
#include "drawharness.h"

#include "glentrypoints.h"
#include "tgaloader.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

bool WriteTargaFixture(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    std::error_code error;
    // A folder that cannot be made is not checked here; SaveTGA then fails to write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // The size check comes first, so SaveTGA never reads past the pixels given.
    return static_cast<size_t>(width) * static_cast<size_t>(height) == pixels.size() &&
           SaveTGA(path.c_str(), width, height, pixels.data());
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool IsNearColour(uint32_t actual, uint32_t expected, int tolerance)
{
    // Shifts 0, 8 and 16 cover blue, green and red; the alpha byte is never compared. For 0x102030
    // against 0x112131 with tolerance 2, each channel differs by 1, so they are near.
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

CHeadlessRenderer::CHeadlessRenderer(int32_t width, int32_t kind)
{
    // Any kind other than RENDERER_DIRECT3D gets the OpenGL renderer.
    if (kind == RENDERER_DIRECT3D)
        m_renderer = std::make_unique<CD3D8Renderer>();
    else
        m_renderer = std::make_unique<COGLRenderer>();
    // Defaults come first, so the width and windowed mode set after them are what Initialise uses.
    m_renderer->SetDefaultSettings();
    m_renderer->m_vars.width = width;
    m_renderer->m_vars.fullscreen = false;
    m_started = m_renderer->Initialise("Orbitfall", nullptr);
}

CHeadlessRenderer::~CHeadlessRenderer()
{
    m_renderer->Shutdown();
}

uint32_t CHeadlessRenderer::ReadPixel(int32_t x, int32_t y)
{
    uint8_t rgba[4] = {};
    // Finishes all drawing before the read so the pixel is final.
    g_pGL->glFinish();
    // OpenGL rows count from the bottom: with height 600, y 0 reads row 599.
    g_pGL->glReadPixels(x, m_renderer->m_vars.height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (static_cast<uint32_t>(rgba[0]) << 16) | (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2];
}

std::vector<uint32_t> CHeadlessRenderer::ReadFrame()
{
    const int32_t width = m_renderer->m_vars.width;
    const int32_t height = m_renderer->m_vars.height;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    g_pGL->glFinish();
    g_pGL->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Source rows are taken bottom-up so the frame comes out top row first.
            const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            frame[static_cast<size_t>(y) * width + x] = (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
        }
    return frame;
}

uint32_t VertexColour(const CRenderer& renderer, uint32_t argb)
{
    if (renderer.m_halfPixel)
        return argb;
    // Swaps the low and high colour bytes: 0xFF112233 becomes 0xFF332211.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

float CornerOffset(const CRenderer& renderer)
{
    return renderer.m_halfPixel ? -0.5f : 0.0f;
}
