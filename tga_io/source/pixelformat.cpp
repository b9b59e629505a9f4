/*
 * Converts rectangles of pixels between the formats of pixelformat.h and answers which pairs it
 * can convert. ConvertPixels checks the pair with CanConvertPixels, copies rows byte for byte when
 * the formats match, and otherwise hands each row to ConvertRow, which switches on the source
 * format for every pixel. A palette source going into a 16-bit format first has its 256 entries
 * packed once into a table that ConvertRow reads. Widening shifts bits up, narrowing drops low
 * bits, and the Pack functions scale through floating point instead.
 */
#include "pixelformat.h"

#include <cstddef>
#include <cstring>

namespace
{
// memcpy reads from any alignment, in the machine's byte order.
uint32_t Read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t Read16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void Write32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

void Write16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

// Channel helpers for a 0xAARRGGBB value.
uint32_t A(uint32_t c) { return c >> 24; }
uint32_t R(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t G(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t B(uint32_t c) { return c & 0xFF; }

// The alpha bit is set only for fully opaque colours: alpha 255 sets 0x8000, while 254 leaves it
// clear. Each colour keeps its top five bits.
uint16_t ArgbTo1555(uint32_t c)
{
    return static_cast<uint16_t>((A(c) == 255 ? 0x8000u : 0u) | ((R(c) >> 3) << 10) | ((G(c) >> 3) << 5) | (B(c) >> 3));
}

uint16_t ArgbTo565(uint32_t c)
{
    return static_cast<uint16_t>(((R(c) >> 3) << 11) | ((G(c) >> 2) << 5) | (B(c) >> 3));
}

// Keeps the top four bits of each channel, so 0x80FF4020 packs to 0x8F42.
uint16_t ArgbTo4444(uint32_t c)
{
    return static_cast<uint16_t>(((A(c) >> 4) << 12) | ((R(c) >> 4) << 8) | ((G(c) >> 4) << 4) | (B(c) >> 4));
}

// Any format other than the two named ones packs as A4R4G4B4; callers pass only 16-bit
// destinations.
uint16_t ArgbTo16(int32_t format, uint32_t c)
{
    switch (format)
    {
    case PIXELFORMAT_A1R5G5B5: return ArgbTo1555(c);
    case PIXELFORMAT_R5G6B5: return ArgbTo565(c);
    default: return ArgbTo4444(c);
    }
}

// Converts one row; the pair has been checked by CanConvertPixels.
void ConvertRow(int32_t width, int32_t from, const uint8_t* src, const uint32_t* palette, int32_t to, uint8_t* dst,
                const uint16_t* paletteTable)
{
    // paletteTable is read only for palette sources going into 16-bit formats; the other palette
    // conversions read the palette itself.
    for (int32_t x = 0; x < width; ++x)
    {
        if (from == PIXELFORMAT_A8R8G8B8)
        {
            const uint32_t c = Read32(src + x * 4);
            if (to == PIXELFORMAT_A8)
                dst[x] = static_cast<uint8_t>(A(c));
            else
                Write16(dst + x * 2, ArgbTo16(to, c));
        }
        else if (from == PIXELFORMAT_A1R5G5B5)
        {
            const uint32_t v = Read16(src + x * 2);
            const uint32_t a = v >> 15, r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            switch (to)
            {
            case PIXELFORMAT_A8R8G8B8:
                // Channels widen by shifting left, so 31 becomes 248 and not 255, and the alpha
                // bit becomes 0xFF or 0.
                Write32(dst + x * 4, ((a != 0 ? 0xFFu : 0u) << 24) | ((r << 3) << 16) | ((g << 3) << 8) | (b << 3));
                break;
            case PIXELFORMAT_R5G6B5:
                // Green gains a low zero bit to fill its six bits.
                Write16(dst + x * 2, static_cast<uint16_t>((r << 11) | ((g << 1) << 5) | b));
                break;
            case PIXELFORMAT_A4R4G4B4:
                // Each five-bit channel drops its low bit to fit four bits, and a set alpha bit
                // becomes 0xF.
                Write16(dst + x * 2,
                        static_cast<uint16_t>(((a != 0 ? 0xFu : 0u) << 12) | ((r >> 1) << 8) | ((g >> 1) << 4) | (b >> 1)));
                break;
            default:
                dst[x] = a != 0 ? 0xFF : 0;
                break;
            }
        }
        else if (from == PIXELFORMAT_R5G6B5)
        {
            const uint32_t v = Read16(src + x * 2);
            const uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
            switch (to)
            {
            case PIXELFORMAT_A8R8G8B8:
                // R5G6B5 holds no alpha, so the result is opaque; the six-bit green shifts up by
                // 2.
                Write32(dst + x * 4, 0xFF000000u | ((r << 3) << 16) | ((g << 2) << 8) | (b << 3));
                break;
            case PIXELFORMAT_A1R5G5B5:
                // Green drops its low bit to fit five bits, and the alpha bit is set.
                Write16(dst + x * 2, static_cast<uint16_t>(0x8000u | (r << 10) | ((g >> 1) << 5) | b));
                break;
            case PIXELFORMAT_A4R4G4B4:
                Write16(dst + x * 2, static_cast<uint16_t>(0xF000u | ((r >> 1) << 8) | ((g >> 2) << 4) | (b >> 1)));
                break;
            default:
                dst[x] = 0;
                break;
            }
        }
        else  // PIXELFORMAT_P8
        {
            const uint8_t index = src[x];
            switch (to)
            {
            // An index reaches 255 at most, so the palette must hold 256 entries.
            case PIXELFORMAT_A8R8G8B8: Write32(dst + x * 4, palette[index]); break;
            case PIXELFORMAT_A8: dst[x] = static_cast<uint8_t>(A(palette[index])); break;
            default: Write16(dst + x * 2, paletteTable[index]); break;
            }
        }
    }
}
} // namespace

bool IsValidPixelFormat(int32_t format)
{
    // Codes 0 to 6 are formats; negatives and PIXELFORMAT_NONE are not.
    return format >= 0 && format < 7;
}

int32_t GetBytesPerPixel(int32_t format)
{
    switch (format)
    {
    case 0: return 4;
    case 1:
    case 2:
    case 3: return 2;
    case 4:
    case 5: return 1;
    case 6: return 16;
    case 7: return 4;
    default: return 0;
    }
}

bool CanConvertPixels(int32_t from, int32_t to)
{
    if (!IsValidPixelFormat(from) || !IsValidPixelFormat(to))
        return false;
    // Every format copies into itself except alpha-only pixels, which have no copy.
    if (from == to)
        return from != PIXELFORMAT_A8;
    switch (from)
    {
    case PIXELFORMAT_A8R8G8B8:
    case PIXELFORMAT_A1R5G5B5:
    case PIXELFORMAT_R5G6B5:
    case PIXELFORMAT_P8:
        // The colour formats and the palette convert into A8R8G8B8, the three 16-bit formats and
        // A8. Only P8 itself converts into P8 and only FLOAT4 into FLOAT4, and A8 and FLOAT4
        // convert into nothing else.
        return to <= PIXELFORMAT_A4R4G4B4 || to == PIXELFORMAT_A8;
    default:
        return false;
    }
}

bool ConvertPixels(int32_t width, int32_t height, int32_t sourceFormat, const void* source, int32_t sourcePitch,
                   const uint32_t* palette, int32_t destinationFormat, void* destination, int32_t destinationPitch)
{
    if (!CanConvertPixels(sourceFormat, destinationFormat) || width < 0 || height < 0)
        return false;
    // An empty rectangle succeeds before the pointers are looked at, so null pointers pass here.
    if (width == 0 || height == 0)
        return true;
    if (source == nullptr || destination == nullptr)
        return false;

    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* dst = static_cast<uint8_t*>(destination);
    if (sourceFormat == destinationFormat)
    {
        // Only the pixel bytes of each row are copied, leaving any padding in the destination's
        // pitch untouched; memmove lets the rows overlap when both sides share memory.
        const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(GetBytesPerPixel(sourceFormat));
        for (int32_t y = 0; y < height; ++y)
            std::memmove(dst + static_cast<std::ptrdiff_t>(y) * destinationPitch, src + static_cast<std::ptrdiff_t>(y) * sourcePitch,
                         rowBytes);
        return true;
    }

    // Checked after the same-format copy, which never reads the palette.
    if (sourceFormat == PIXELFORMAT_P8 && palette == nullptr)
        return false;

    // A palette source into a 16-bit format converts the 256 entries once.
    uint16_t paletteTable[256] = {};
    if (sourceFormat == PIXELFORMAT_P8 && destinationFormat >= PIXELFORMAT_A1R5G5B5 &&
        destinationFormat <= PIXELFORMAT_A4R4G4B4)
    {
        for (int i = 0; i < 256; ++i)
            paletteTable[i] = ArgbTo16(destinationFormat, palette[i]);
    }
    for (int32_t y = 0; y < height; ++y)
        ConvertRow(width, sourceFormat, src + static_cast<std::ptrdiff_t>(y) * sourcePitch, palette, destinationFormat,
                   dst + static_cast<std::ptrdiff_t>(y) * destinationPitch, paletteTable);
    return true;
}

// Scales through floating point and truncates, so results can differ from the shifts in ArgbTo565:
// red 128 gives 128 / 255 * 31 = 15.56 and so 15, where a shift gives 16.
uint16_t PackR5G6B5(uint32_t argb)
{
    return static_cast<uint16_t>((static_cast<uint32_t>(R(argb) / 255.0 * 31.0) << 11) |
                                 (static_cast<uint32_t>(G(argb) / 255.0 * 63.0) << 5) |
                                 static_cast<uint32_t>(B(argb) / 255.0 * 31.0));
}

uint16_t PackA1R5G5B5(uint32_t argb)
{
    // The alpha bit follows the top bit of alpha, so any alpha of 128 or more sets it, unlike
    // ArgbTo1555.
    return static_cast<uint16_t>(((A(argb) & 0x80u) << 8) | (static_cast<uint32_t>(R(argb) / 255.0 * 31.0) << 10) |
                                 (static_cast<uint32_t>(G(argb) / 255.0 * 31.0) << 5) |
                                 static_cast<uint32_t>(B(argb) / 255.0 * 31.0));
}
