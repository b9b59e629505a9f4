// The small picture stamped into the bottom-left corner of every screenshot, kept as four
// byte planes (inverse alpha and premultiplied colour) so stamping is a multiply and an add
// per channel; and the writer of screenshot files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CScreenshotOverlay
{
public:
    // Loads and prepares the overlay; false (and no overlay) when the image cannot be read.
    bool Load(const char* path);
    // Prepares the planes from top-down 0xAARRGGBB pixels.
    bool Prepare(int32_t width, int32_t height, const uint32_t* pixels);
    void Release();
    bool IsLoaded() const { return m_inverseAlpha && m_blue && m_green && m_red; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    // Blends the overlay into a bottom-up buffer of 0xAARRGGBB words with its bottom-left
    // corner at (x, y) from the buffer's bottom-left; the parts outside the buffer are clipped.
    void Stamp(int32_t bufferWidth, int32_t bufferHeight, uint32_t* buffer, int32_t x, int32_t y,
               int32_t overlayWidth, int32_t overlayHeight) const;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint8_t[]> m_inverseAlpha;
    std::unique_ptr<uint8_t[]> m_blue;
    std::unique_ptr<uint8_t[]> m_green;
    std::unique_ptr<uint8_t[]> m_red;
};

// The overlay image every renderer stamps into its screenshots, when it exists.
extern const char* const kScreenshotOverlayPath;

// Writes width x height 0xAARRGGBB pixels held bottom row first as an uncompressed 32-bit
// top-down Targa file. The file is written beside the target and renamed over it, so a
// failure leaves no partial file.
bool WriteScreenshotFile(const char* path, int32_t width, int32_t height, const uint32_t* bottomUpPixels);
