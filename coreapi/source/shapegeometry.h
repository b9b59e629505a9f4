// The geometry of the shapes both renderers draw: the trail's band (offsets along the
// polyline, the fading colours, the vertices of its strip and of its tiled quads) and the
// points of the circle and rotated-rectangle outlines. Only the drawing differs by renderer.
#pragma once

#include "renderer.h"
#include "vector2.h"

#include <array>
#include <cstdint>
#include <vector>

struct TrailParams;

// Offset and colour of one point of a trail.
struct CTrailPoint
{
    CVector2 offset;
    uint32_t colour = 0;
};

// Offsets are the segment normals at the ends and the bisector at inner points, each of
// length half the width (sharp bends narrow the band); colours fade from the start to the end
// colour, packed as 0xAARRGGBB (argbOrder) or as the bytes red, green, blue, alpha.
std::vector<CTrailPoint> BuildTrailPoints(const TrailParams& p, bool argbOrder);

void SetTrailVertex(RenderVertex& vertex, const CVector2& position, uint32_t colour, float u, float v);

// Writes the strip of points first to first + count (left then right vertex of each), v
// running from v in steps of vStep; returns the v of the last point written, where the next
// piece of a longer strip starts.
float WriteTrailStrip(const TrailParams& p, const std::vector<CTrailPoint>& points, uint32_t first, uint32_t count,
                      float v, float vStep, RenderVertex* vertices);

// Writes segments first to first + count as quads of their own (4 vertices, 6 indices each),
// numbered from the start of vertices and indices.
void WriteTiledTrail(const TrailParams& p, const std::vector<CTrailPoint>& points, uint32_t first, uint32_t count,
                     RenderVertex* vertices, uint16_t* indices);

// The 16 points of a circle outline in back-buffer pixels: the first straight below the
// centre, counter-clockwise on screen; centre and radius in the virtual 640 x 480 screen.
std::array<CVector2, 16> CircleOutline(float x, float y, float radius, float scaleX, float scaleY);

// The corners of a rotated rectangle in back-buffer pixels, in drawing order.
std::array<CVector2, 4> RotatedRectCorners(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                                           float scaleX, float scaleY);
