// The argument record of CRenderer::DrawTrail: a polyline turned into a textured band whose
// colour and alpha fade from the first point to the last.
#pragma once

#include "renderer.h"

#include <cstdint>

class CVector2;
class CVector3;

struct TrailParams
{
    TextureHandle texture = -1;            // -1 draws nothing
    const CVector2* viewTopLeft = nullptr; // subtracted from every vertex position
    float width = 0.0f;                    // full width of the band in pixels
    const CVector3* startColour = nullptr; // red, green, blue 0..255 at the first point
    const CVector3* endColour = nullptr;   // at the last point
    float startAlpha = 0.0f;               // 0..255
    float endAlpha = 0.0f;
    bool tiled = false;                    // every segment its own quad with the whole texture
    float u = 0.0f;                        // left edge; the right edge uses u + 1
    float v = 0.0f;                        // at the start
    bool alphaBlend = false;
    bool additive = false;                 // used when alphaBlend is off
    bool alphaTest = false;
    bool fadeIn = false;                   // first point transparent black
    uint32_t segmentCount = 0;             // n, at least 1
    const CVector2* points = nullptr;      // n + 1 points
};
