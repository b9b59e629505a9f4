#pragma once
// The aliens' look, shared by the drawings of their craft and of the bosses: the palette (living
// greens, deep purples and a magenta glow for what is hot) and the shapes their hulls are built
// from, each given for a canvas with the front up.
#include "canvas.h"
#include "coveragemask.h"
#include "paints.h"

#include <initializer_list>

// The aliens' side: living greens and deep purples, a magenta glow for what is hot.
inline constexpr CColour kAlienDark = FromRGB(0x1A0A26);
inline constexpr CColour kAlienPurple = FromRGB(0x6A2A9A);
inline constexpr CColour kAlienViolet = FromRGB(0xB070F0);
inline constexpr CColour kAlienGreen = FromRGB(0x2F9A3C);
inline constexpr CColour kAlienLime = FromRGB(0xA6F07A);
inline constexpr CColour kAlienGlow = FromRGB(0xFF60E0);
inline constexpr float kPi = 3.14159265f;


// Points given for a shape of size 1 (x from -0.5 to 0.5, front at y = -0.5), scaled onto the canvas.
CContour Scaled(const CCanvas& canvas, std::initializer_list<CPoint> points);
// A star of n points about a centre, between two radii.
CContour Star(float x, float y, float inner, float outer, int points, float turn);
// The same as Scaled, for the motherships' outlines.
CContour Polygon(const CCanvas& canvas, std::initializer_list<CPoint> points);
// A shape shrunk about the canvas centre, for an inner layer.
CContour Shrunk(const CCanvas& canvas, const CContour& contour, float share);
// A hull: a dark rim, a noisy gradient body and a glowing core.
void DrawHull(CCanvas& canvas, const CContour& outline, const CColour& light, const CColour& dark, uint32_t seed);
