// The small set of paints the drawings share: flat colour, gradients, a lit sphere and a
// grain of noise, so every image is shaded the same way.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

// 0xRRGGBB with an alpha from 0 to 1.
constexpr CColour FromRGB(uint32_t rgb, float alpha = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The player's side, in every picture of the player's ship, station and interface: cool blues
// and whites.
inline constexpr CColour kDeepBlue = FromRGB(0x0B1A33);
inline constexpr CColour kNavy = FromRGB(0x16335E);
inline constexpr CColour kSkyBlue = FromRGB(0x5FB4FF);
inline constexpr CColour kIceBlue = FromRGB(0xBFE6FF);
inline constexpr CColour kWhite = FromRGB(0xFFFFFF);
// From a (t = 0) to b (t = 1), alpha included.
CColour Mix(const CColour& a, const CColour& b, float t);

// Smooth value noise from 0 to 1 with features about one unit across; the seed picks
// the pattern, and the same inputs always give the same value.
float ValueNoise(float x, float y, uint32_t seed);

CPaint SolidPaint(const CColour& colour);
// From the top colour at y = top to the bottom colour at y = bottom, held beyond.
CPaint VerticalGradient(float top, const CColour& topColour, float bottom, const CColour& bottomColour);
// A ball lit from the upper left: the dark colour on the shadow side, the light colour
// where it faces the light, and a small white highlight.
CPaint LitSphere(float centreX, float centreY, float radius, const CColour& dark, const CColour& light);
// Lays the paint over the image where the contours (even-odd) or the circle cover it.
void FillShape(CCanvas& canvas, const std::vector<CContour>& contours, const CPaint& paint);
void FillCircle(CCanvas& canvas, float x, float y, float radius, const CPaint& paint);
// Varies the paint's brightness by up to +-amount with noise of the given feature size.
CPaint WithNoise(CPaint paint, float amount, float featureSize, uint32_t seed);
