/*
 * Stamps a small badge image into screenshots and writes screenshot files. Load reads a Targa
 * image and hands its pixels to Prepare, which splits them into premultiplied colour planes and an
 * inverse-alpha plane. Stamp blends those planes into a caller's bottom-up pixel buffer.
 * WriteScreenshotFile flips such a buffer to top-down rows before SaveTGA writes it. Load and
 * Prepare both begin with Release, so a failed call leaves no earlier overlay behind.
 */
#include "screenshot.h"

#include "console.h"
#include "paths.h"

#include "tgaloader.h"

#include <algorithm>
#include <new>

const char* const kScreenshotOverlayPath = "data\\targas\\ShotAd.tga";

bool CScreenshotOverlay::Load(const char* path)
{
    Release();
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    if (!LoadTGA(path, width, height, pixels))
    {
        // No file is the plain case; a file that is there and does not read says so.
        if (ResolvedPathExists(path) && g_pConsole != nullptr)
            g_pConsole->Print("%s: cannot be read as a Targa image; screenshots get no badge", path);
        return false;
    }
    return Prepare(width, height, pixels.get());
}

bool CScreenshotOverlay::Prepare(int32_t width, int32_t height, const uint32_t* pixels)
{
    Release();
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Allocations use nothrow, so running out of memory fails the call through IsLoaded instead of
    // throwing. The four planes are all-or-nothing: one null plane releases the rest.
    m_inverseAlpha.reset(new (std::nothrow) uint8_t[count]);
    m_blue.reset(new (std::nothrow) uint8_t[count]);
    m_green.reset(new (std::nothrow) uint8_t[count]);
    m_red.reset(new (std::nothrow) uint8_t[count]);
    if (!IsLoaded())
    {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        // Each channel is premultiplied as c * a / 256, so Stamp only has to add it. With a = 255,
        // a channel of 200 becomes 51000 / 256 = 199; with a = 0 it becomes 0 while the inverse
        // alpha is 255.
        m_blue[i] = static_cast<uint8_t>((p & 0xFF) * a / 256);
        m_green[i] = static_cast<uint8_t>(((p >> 8) & 0xFF) * a / 256);
        m_red[i] = static_cast<uint8_t>(((p >> 16) & 0xFF) * a / 256);
        m_inverseAlpha[i] = static_cast<uint8_t>(255 - a);
    }
    return true;
}

void CScreenshotOverlay::Release()
{
    m_inverseAlpha.reset();
    m_blue.reset();
    m_green.reset();
    m_red.reset();
    m_width = 0;
    m_height = 0;
}

void CScreenshotOverlay::Stamp(int32_t bufferWidth, int32_t bufferHeight, uint32_t* buffer, int32_t x, int32_t y,
                               int32_t overlayWidth, int32_t overlayHeight) const
{
    if (!IsLoaded() || buffer == nullptr)
        return;
    // The planes hold m_width x m_height entries whatever the caller says.
    overlayWidth = std::min(overlayWidth, m_width);
    overlayHeight = std::min(overlayHeight, m_height);
    for (int32_t i = 0; i < overlayHeight; ++i)
    {
        // The sum is taken in 64 bits so a large y or x cannot overflow before the clip test.
        const int64_t row = static_cast<int64_t>(y) + i;
        if (row < 0 || row >= bufferHeight)
            continue;
        for (int32_t j = 0; j < overlayWidth; ++j)
        {
            const int64_t column = static_cast<int64_t>(x) + j;
            if (column < 0 || column >= bufferWidth)
                continue;
            // The buffer is bottom-up and the planes top-down: the overlay stands upright.
            uint32_t& d = buffer[row * bufferWidth + column];
            // Buffer row i from the bottom reads plane row overlayHeight - 1 - i from the top,
            // stepping by m_width. With a 3-row overlay, buffer row y takes plane row 2.
            const size_t s = static_cast<size_t>(overlayHeight - 1 - i) * static_cast<size_t>(m_width) + j;
            const uint32_t v = m_inverseAlpha[s];
            // The destination keeps v / 256 of itself and gains the premultiplied colour. Where
            // alpha is 0, a channel of 100 becomes 100 * 255 / 256 = 99; where alpha is 255, only
            // the overlay remains. The result's alpha is forced to 0xFF.
            const uint32_t red = ((v * ((d >> 16) & 0xFF)) / 256 + m_red[s]) & 0xFF;
            const uint32_t green = ((v * ((d >> 8) & 0xFF)) / 256 + m_green[s]) & 0xFF;
            const uint32_t blue = ((v * (d & 0xFF)) / 256 + m_blue[s]) & 0xFF;
            d = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
}

bool WriteScreenshotFile(const char* path, int32_t width, int32_t height, const uint32_t* bottomUpPixels)
{
    if (width <= 0 || height <= 0 || bottomUpPixels == nullptr)
        return false;
    std::unique_ptr<uint32_t[]> topDown(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]);
    if (!topDown)
        return false;
    // Row 0 of the file takes the last source row, so with height 3 the rows come from source rows
    // 2, 1 and 0.
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(bottomUpPixels + static_cast<size_t>(height - 1 - row) * width, width,
                    topDown.get() + static_cast<size_t>(row) * width);
    return SaveTGA(path, width, height, topDown.get());
}
