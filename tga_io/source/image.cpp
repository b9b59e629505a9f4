/*
 * Converts between the colour pixel formats by reading each pixel into four float channels from 0
 * to 1 and packing them back into the target layout, and owns a CImage's pixel and palette
 * buffers. ConvertImage pairs ReadPixel and WritePixel for every pixel, writing into a new buffer
 * sized by ImageBytes and handing it out only once all pixels are done. CImage::Create uses the
 * same size check, and ConvertTo replaces the pixels and drops the palette only after a conversion
 * has succeeded.
 */
#include "image.h"

#include <cstring>
#include <new>

namespace
{
// No image comes near this many bytes; larger sizes are refused before allocating.
constexpr size_t kMaxImageBytes = size_t(1) << 30;

// A pixel as four channels from 0 to 1.
struct CChannels
{
    float a, r, g, b;
};

uint32_t Read(const uint8_t* p, int32_t bytes)
{
    uint32_t value = 0;
    // Copying two bytes fills only the low half of value; the upper bytes stay 0.
    std::memcpy(&value, p, static_cast<size_t>(bytes)); // little-endian, as the formats are
    return value;
}

void Write(uint8_t* p, uint32_t value, int32_t bytes)
{
    std::memcpy(p, &value, static_cast<size_t>(bytes));
}

float Field(uint32_t value, int shift, uint32_t maximum)
{
    // Masking isolates the field and dividing by its maximum scales it to 0..1; for example
    // Field(0x7C00, 10, 31) gives 31 / 31 = 1.0 for red.
    return static_cast<float>((value >> shift) & maximum) / static_cast<float>(maximum);
}

CChannels ReadPixel(int32_t format, const uint8_t* p, const uint32_t* palette)
{
    switch (format)
    {
    case PIXELFORMAT_A1R5G5B5:
    {
        const uint32_t v = Read(p, 2);
        return {Field(v, 15, 1), Field(v, 10, 31), Field(v, 5, 31), Field(v, 0, 31)};
    }
    case PIXELFORMAT_R5G6B5:
    {
        const uint32_t v = Read(p, 2);
        return {0.0f, Field(v, 11, 31), Field(v, 5, 63), Field(v, 0, 31)};
    }
    case PIXELFORMAT_A4R4G4B4:
    {
        const uint32_t v = Read(p, 2);
        return {Field(v, 12, 15), Field(v, 8, 15), Field(v, 4, 15), Field(v, 0, 15)};
    }
    default:
    {
        // The default case covers A8R8G8B8 and P8; an index byte selects a palette entry, so
        // palette must be non-null for P8.
        const uint32_t v = format == PIXELFORMAT_P8 ? palette[*p] : Read(p, 4);
        return {Field(v, 24, 255), Field(v, 16, 255), Field(v, 8, 255), Field(v, 0, 255)};
    }
    }
}

// Each channel scaled to its field and truncated.
uint32_t Pack(float value, uint32_t maximum, int shift)
{
    // Truncation means 0.5 in a 5-bit field becomes 15 (15.5 cut down), and only 1.0 reaches 31.
    return (static_cast<uint32_t>(value * static_cast<float>(maximum)) & maximum) << shift;
}

void WritePixel(int32_t format, const CChannels& c, uint8_t* p)
{
    switch (format)
    {
    case PIXELFORMAT_A1R5G5B5:
        Write(p, Pack(c.a, 1, 15) | Pack(c.r, 31, 10) | Pack(c.g, 31, 5) | Pack(c.b, 31, 0), 2);
        break;
    case PIXELFORMAT_R5G6B5: Write(p, Pack(c.r, 31, 11) | Pack(c.g, 63, 5) | Pack(c.b, 31, 0), 2); break;
    case PIXELFORMAT_A4R4G4B4:
        Write(p, Pack(c.a, 15, 12) | Pack(c.r, 15, 8) | Pack(c.g, 15, 4) | Pack(c.b, 15, 0), 2);
        break;
    default: Write(p, Pack(c.a, 255, 24) | Pack(c.r, 255, 16) | Pack(c.g, 255, 8) | Pack(c.b, 255, 0), 4); break;
    }
}

bool IsColourFormat(int32_t format)
{
    // Counts as colour every format whose value lies between A8R8G8B8 and A4R4G4B4, so those
    // formats must stay contiguous.
    return format >= PIXELFORMAT_A8R8G8B8 && format <= PIXELFORMAT_A4R4G4B4;
}

// Bytes of a width x height image in the format; 0 when the size is empty or too large.
size_t ImageBytes(int32_t width, int32_t height, int32_t format)
{
    const int32_t perPixel = GetBytesPerPixel(format);
    if (width <= 0 || height <= 0 || perPixel <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Dividing the limit instead of multiplying keeps the check from overflowing; with 4 bytes a
    // pixel, more than 2^28 pixels is refused.
    if (pixels > kMaxImageBytes / static_cast<size_t>(perPixel))
        return 0;
    return pixels * static_cast<size_t>(perPixel);
}
} // namespace

bool ConvertImage(int32_t width, int32_t height, const void* pixels, const uint32_t* palette,
                  int32_t sourceFormat, std::unique_ptr<uint8_t[]>& converted, int32_t destinationFormat)
{
    // P8 is readable only with a palette, because ReadPixel indexes it for every pixel.
    const bool readable = IsColourFormat(sourceFormat) || (sourceFormat == PIXELFORMAT_P8 && palette != nullptr);
    if (pixels == nullptr || !readable || !IsColourFormat(destinationFormat))
        return false;
    const size_t bytes = ImageBytes(width, height, destinationFormat);
    if (bytes == 0)
        return false;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bytes]);
    if (!out)
        return false;
    const int32_t sourceBytes = GetBytesPerPixel(sourceFormat);
    const int32_t destinationBytes = GetBytesPerPixel(destinationFormat);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint8_t* source = static_cast<const uint8_t*>(pixels);
    // Each format advances by its own stride, so a 2-byte source and a 4-byte destination move in
    // step.
    for (size_t i = 0; i < count; ++i)
        WritePixel(destinationFormat, ReadPixel(sourceFormat, source + i * sourceBytes, palette),
                   out.get() + i * destinationBytes);
    // converted is touched only here, so every failure above leaves the caller's buffer as it was.
    converted = std::move(out);
    return true;
}

bool CImage::Create(int32_t width, int32_t height, int32_t format)
{
    // Freeing first means any failure below returns with the image empty.
    Free();
    const size_t bytes = IsValidPixelFormat(format) ? ImageBytes(width, height, format) : 0;
    if (bytes == 0)
        return false;
    // The trailing () zero-fills the pixels.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]());
    std::unique_ptr<uint32_t[]> palette;
    if (format == PIXELFORMAT_P8)
        palette.reset(new (std::nothrow) uint32_t[256]());
    if (!pixels || (format == PIXELFORMAT_P8 && !palette))
        return false;
    m_pixels = std::move(pixels);
    m_palette = std::move(palette);
    m_format = format;
    m_width = width;
    m_height = height;
    return true;
}

void CImage::Free()
{
    m_format = PIXELFORMAT_NONE;
    m_width = 0;
    m_height = 0;
    m_pixels.reset();
    m_palette.reset();
}

bool CImage::GetPixels(uint8_t*& pixels) const
{
    pixels = m_pixels.get();
    return true;
}

bool CImage::ConvertTo(int32_t format)
{
    if (!IsColourFormat(format))
        return false;
    // Asking for the current format succeeds without copying.
    if (format == m_format)
        return true;
    std::unique_ptr<uint8_t[]> converted;
    if (!ConvertImage(m_width, m_height, m_pixels.get(), m_palette.get(), m_format, converted, format))
        return false;
    m_pixels = std::move(converted);
    // The palette is dropped because every destination is a colour format that no longer reads
    // through it.
    m_palette.reset();
    m_format = format;
    return true;
}
