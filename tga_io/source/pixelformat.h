// The pixel formats that reach the renderer and the conversion between them that the
// texture managers use to turn source pixels into their storage format.
#pragma once

#include <cstdint>

enum PixelFormat : int32_t
{
    PIXELFORMAT_A8R8G8B8 = 0,  // 32-bit 0xAARRGGBB; bytes blue, green, red, alpha in memory
    PIXELFORMAT_A1R5G5B5 = 1,
    PIXELFORMAT_R5G6B5 = 2,
    PIXELFORMAT_A4R4G4B4 = 3,
    PIXELFORMAT_P8 = 4,        // index into 256 A8R8G8B8 palette entries
    PIXELFORMAT_A8 = 5,
    PIXELFORMAT_FLOAT4 = 6,    // four 32-bit floats; only ever copied
    PIXELFORMAT_NONE = 0x7FFFFFFF,
};

bool IsValidPixelFormat(int32_t format);

// Bytes per pixel of a format; 0 for an unknown code.
int32_t GetBytesPerPixel(int32_t format);

// Converts a width x height rectangle row by row; each pointer advances by its own pitch.
// The palette (256 A8R8G8B8 entries) is read only for PIXELFORMAT_P8 sources. A pair of
// formats with no conversion leaves the destination untouched and returns false, so an
// upload never passes off unconverted memory as pixels.
bool ConvertPixels(int32_t width, int32_t height, int32_t sourceFormat, const void* source, int32_t sourcePitch,
                   const uint32_t* palette, int32_t destinationFormat, void* destination, int32_t destinationPitch);

// Whether ConvertPixels has a conversion for the pair.
bool CanConvertPixels(int32_t sourceFormat, int32_t destinationFormat);

// Packs a 0xAARRGGBB value into 16-bit forms (channels scaled and truncated).
uint16_t PackR5G6B5(uint32_t argb);
uint16_t PackA1R5G5B5(uint32_t argb);
