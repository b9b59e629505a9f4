/*
 * Draws the player's hulls and engine flame. Each hull outline is given in unit coordinates;
 * Scaled maps it onto the canvas. DrawHull fills that outline navy, fills a copy shrunk about the
 * canvas centre with a noisy gradient, and adds a lit canopy. s_shipDrawings pairs names and sizes
 * with draw functions, and AppendShipDrawings copies it onto the caller's list.
 */
#include "shipdrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <cmath>

namespace
{
// Points given for a hull of size 1 (x from -0.5 to 0.5, nose at y = -0.5), scaled onto the canvas.
CContour Scaled(CCanvas& canvas, std::initializer_list<CPoint> points)
{
    // Adding 0.5 moves -0.5..0.5 onto 0..1 before scaling, so on a 32-pixel canvas x = 0.35 lands
    // at 0.85 * 32 = 27.2.
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    CContour contour;
    for (const CPoint& p : points)
        contour.push_back({(p.m_x + 0.5f) * w, (p.m_y + 0.5f) * h});
    return contour;
}

// A hull: a dark blue outline, a lit plate inside it with a grain of noise, and a pale canopy
// near the nose.
bool DrawHull(CCanvas& canvas, std::initializer_list<CPoint> outline, float canopyY, uint32_t seed)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {Scaled(canvas, outline)}, SolidPaint(kNavy));
    CContour inner;
    // Shrinking each point to 0.8 of its distance from the centre leaves the navy fill as a rim;
    // on 32 pixels, 27.2 becomes 16 + 11.2 * 0.8 = 24.96.
    for (const CPoint& p : Scaled(canvas, outline))
        inner.push_back({w * 0.5f + (p.m_x - w * 0.5f) * 0.8f, h * 0.5f + (p.m_y - h * 0.5f) * 0.8f});
    // The seed gives each hull its own grain.
    FillShape(canvas, {inner}, WithNoise(VerticalGradient(0.0f, kIceBlue, h, kSkyBlue), 0.08f, 3.0f, seed));
    const float canopyX = w * 0.5f;
    // canopyY uses the outline's unit space: hull 1's -0.15 on 32 pixels gives a centre at 0.35 *
    // 32 = 11.2, with radius 0.09 * 32 = 2.88.
    const float canopyCentreY = (canopyY + 0.5f) * h;
    const float canopyRadius = w * 0.09f;
    FillCircle(canvas, canopyX, canopyCentreY, canopyRadius,
               LitSphere(canopyX, canopyCentreY, canopyRadius, kNavy, kWhite));
    return true;
}

bool DrawHull0(CCanvas& canvas)
{
    return DrawHull(canvas, {{0.0f, -0.45f}, {0.35f, -0.1f}, {0.35f, 0.3f}, {0.0f, 0.45f}, {-0.35f, 0.3f}, {-0.35f, -0.1f}},
                    -0.05f, 1);
}

bool DrawHull1(CCanvas& canvas)
{
    return DrawHull(canvas, {{0.0f, -0.48f}, {0.18f, -0.1f}, {0.45f, 0.3f}, {0.15f, 0.42f}, {-0.15f, 0.42f},
                             {-0.45f, 0.3f}, {-0.18f, -0.1f}},
                    -0.15f, 2);
}

bool DrawHull2(CCanvas& canvas)
{
    return DrawHull(canvas, {{0.0f, -0.48f}, {0.2f, -0.2f}, {0.3f, 0.1f}, {0.48f, 0.35f}, {0.2f, 0.45f}, {-0.2f, 0.45f},
                             {-0.48f, 0.35f}, {-0.3f, 0.1f}, {-0.2f, -0.2f}},
                    -0.2f, 3);
}

bool DrawHull3(CCanvas& canvas)
{
    return DrawHull(canvas, {{0.0f, -0.48f}, {0.25f, -0.3f}, {0.3f, 0.0f}, {0.48f, 0.2f}, {0.48f, 0.42f}, {0.1f, 0.46f},
                             {-0.1f, 0.46f}, {-0.48f, 0.42f}, {-0.48f, 0.2f}, {-0.3f, 0.0f}, {-0.25f, -0.3f}},
                    -0.22f, 4);
}

bool DrawHull4(CCanvas& canvas)
{
    return DrawHull(canvas, {{0.0f, -0.48f}, {0.3f, -0.35f}, {0.36f, -0.05f}, {0.48f, 0.1f}, {0.48f, 0.45f},
                             {0.15f, 0.38f}, {-0.15f, 0.38f}, {-0.48f, 0.45f}, {-0.48f, 0.1f}, {-0.36f, -0.05f},
                             {-0.3f, -0.35f}},
                    -0.25f, 5);
}

// The engine flame: white at the nozzle (the top), blue and fading towards its tip.
bool DrawEngineFlame(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    CContour flame;
    for (int i = 0; i <= 24; ++i)
    {
        // t runs from 0 to pi, so x sweeps from right to left while y drops to 0.95 h at mid-sweep
        // and returns to 0. This makes a half-ellipse hanging from the top edge.
        const float t = static_cast<float>(i) / 24.0f * 3.14159265f;
        flame.push_back({w * 0.5f + std::cos(t) * w * 0.45f, std::sin(t) * h * 0.95f});
    }
    // Opaque white at y = 0 fades to fully transparent blue at y = h, so the tip vanishes.
    FillShape(canvas, {flame}, VerticalGradient(0.0f, kWhite, h, FromRGB(0x3A7BFF, 0.0f)));
    return true;
}

// All sizes come from the canvas, so the scene entries reuse the same functions at larger sizes.
const std::vector<CDrawing> s_shipDrawings = {
    {"ShipHull0", 16, 16, DrawHull0},        {"ShipHull1", 32, 32, DrawHull1}, {"ShipHull2", 40, 40, DrawHull2},
    {"ShipHull3", 56, 56, DrawHull3},        {"ShipHull4", 64, 64, DrawHull4},
    {"EngineFlame", 16, 8, DrawEngineFlame},
    // The cinematics show the standard ship and the escape pod close up.
    {"SceneShip", 96, 96, DrawHull1},        {"ScenePod", 48, 48, DrawHull0},
};
} // namespace

void AppendShipDrawings(std::vector<CDrawing>& list)
{
    list.insert(list.end(), s_shipDrawings.begin(), s_shipDrawings.end());
}
