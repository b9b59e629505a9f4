#include "enemydrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <cmath>

namespace
{
// The aliens' side: living greens and deep purples, a magenta glow for what is hot.
constexpr CColour kAlienDark = FromRGB(0x1A0A26);
constexpr CColour kAlienPurple = FromRGB(0x6A2A9A);
constexpr CColour kAlienViolet = FromRGB(0xB070F0);
constexpr CColour kAlienGreen = FromRGB(0x2F9A3C);
constexpr CColour kAlienLime = FromRGB(0xA6F07A);
constexpr CColour kAlienGlow = FromRGB(0xFF60E0);
constexpr float kPi = 3.14159265f;

// Points given for a shape of size 1 (x from -0.5 to 0.5, front at y = -0.5), scaled onto the canvas.
CContour Scaled(const CCanvas& canvas, std::initializer_list<CPoint> points)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    CContour contour;
    for (const CPoint& p : points)
        contour.push_back({(p.m_x + 0.5f) * w, (p.m_y + 0.5f) * h});
    return contour;
}

// A star of n points about a centre, between two radii.
CContour Star(float x, float y, float inner, float outer, int points, float turn)
{
    CContour star;
    for (int i = 0; i < points * 2; ++i)
    {
        const float a = turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        star.push_back({x + std::sin(a) * r, y - std::cos(a) * r});
    }
    return star;
}

// The fighter: a swept green arrowhead, nose up, a purple spine and a glowing magenta eye.
bool DrawAlienFighter(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    const auto outline = {CPoint{0.0f, -0.48f}, CPoint{0.22f, -0.05f}, CPoint{0.48f, 0.4f}, CPoint{0.16f, 0.22f},
                          CPoint{0.0f, 0.38f},  CPoint{-0.16f, 0.22f}, CPoint{-0.48f, 0.4f}, CPoint{-0.22f, -0.05f}};
    FillShape(canvas, {Scaled(canvas, outline)}, SolidPaint(kAlienDark));
    CContour inner;
    for (const CPoint& p : Scaled(canvas, outline))
        inner.push_back({w * 0.5f + (p.m_x - w * 0.5f) * 0.82f, h * 0.5f + (p.m_y - h * 0.5f) * 0.82f});
    FillShape(canvas, {inner}, WithNoise(VerticalGradient(0.0f, kAlienLime, h, kAlienGreen), 0.1f, 3.0f, 11));
    FillShape(canvas, {Scaled(canvas, {{0.0f, -0.3f}, {0.07f, 0.0f}, {0.0f, 0.3f}, {-0.07f, 0.0f}})},
              SolidPaint(kAlienPurple));
    const float eyeY = h * 0.42f;
    const float eyeRadius = w * 0.08f;
    FillCircle(canvas, w * 0.5f, eyeY, eyeRadius, LitSphere(w * 0.5f, eyeY, eyeRadius, kAlienPurple, kAlienGlow));
    return true;
}

// The mine: a dark purple ball with eight green spikes.
bool DrawDroneMine(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillShape(canvas, {Star(c, c, c * 0.55f, c * 0.98f, 8, 0.0f)}, SolidPaint(kAlienGreen));
    FillCircle(canvas, c, c, c * 0.6f, WithNoise(LitSphere(c, c, c * 0.6f, kAlienDark, kAlienViolet), 0.08f, 2.0f, 13));
    return true;
}

// The suicide drone: a narrow green dart, nose up; lit, its purple core glows magenta.
bool DrawDroneSuicide(CCanvas& canvas, bool lit)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {Scaled(canvas, {{0.0f, -0.48f}, {0.3f, 0.45f}, {0.0f, 0.3f}, {-0.3f, 0.45f}})},
              WithNoise(VerticalGradient(0.0f, kAlienLime, h, kAlienGreen), 0.1f, 2.0f, 17));
    const float r = w * 0.14f;
    FillCircle(canvas, w * 0.5f, h * 0.55f, r,
               LitSphere(w * 0.5f, h * 0.55f, r, kAlienDark, lit ? kAlienGlow : kAlienPurple));
    return true;
}

// The megabomb: a big purple sphere girdled by glowing green bands.
bool DrawDroneMegabomb(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, c * 0.95f, SolidPaint(kAlienDark));
    FillCircle(canvas, c, c, c * 0.86f, WithNoise(LitSphere(c, c, c * 0.86f, kAlienDark, kAlienPurple), 0.06f, 3.0f, 19));
    for (float y : {-0.35f, 0.0f, 0.35f})
        FillShape(canvas, {MakeEllipse(c, c + y * c, c * 0.8f * std::sqrt(1.0f - y * y), c * 0.09f, 0.0f)},
                  SolidPaint(kAlienLime));
    FillCircle(canvas, c, c, c * 0.2f, LitSphere(c, c, c * 0.2f, kAlienGreen, kAlienGlow));
    return true;
}

// A worm segment turns about the middle of its frame and is drawn a quarter of the way up it:
// its body sits ahead of the segment's place, where its collision shapes are. The head has purple
// mandibles and glowing eyes; a body segment is a green ring with a purple band.
constexpr float kWormAhead = 64.0f;
constexpr float kWormRadius = 26.0f;

bool DrawWormHead(CCanvas& canvas)
{
    const float x = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const float y = static_cast<float>(canvas.GetHeight()) * 0.5f - kWormAhead;
    for (float side : {-1.0f, 1.0f})
        FillShape(canvas, {MakeEllipse(x + side * 12.0f, y - 20.0f, 6.0f, 14.0f, side * 0.35f)}, SolidPaint(kAlienPurple));
    FillCircle(canvas, x, y, kWormRadius, WithNoise(LitSphere(x, y, kWormRadius, kAlienGreen, kAlienLime), 0.08f, 4.0f, 23));
    for (float side : {-1.0f, 1.0f})
        FillCircle(canvas, x + side * 10.0f, y - 9.0f, 5.0f, LitSphere(x + side * 10.0f, y - 9.0f, 5.0f, kAlienPurple, kAlienGlow));
    return true;
}

bool DrawWormBody(CCanvas& canvas)
{
    const float x = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const float y = static_cast<float>(canvas.GetHeight()) * 0.5f - kWormAhead;
    FillCircle(canvas, x, y, kWormRadius, WithNoise(LitSphere(x, y, kWormRadius, kAlienGreen, kAlienLime), 0.08f, 4.0f, 29));
    FillShape(canvas, {MakeEllipse(x, y, kWormRadius * 0.95f, 6.0f, 0.0f)}, SolidPaint(kAlienPurple));
    FillCircle(canvas, x, y, 7.0f, LitSphere(x, y, 7.0f, kAlienDark, kAlienViolet));
    return true;
}

// A drone's beacon: a white light with a soft halo, which the game tints red and shows while the
// drone is armed.
bool DrawDroneBeacon(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, c * 0.95f, SolidPaint(FromRGB(0xFFFFFF, 0.25f)));
    FillCircle(canvas, c, c, c * 0.6f, SolidPaint(FromRGB(0xFFFFFF, 0.5f)));
    FillCircle(canvas, c, c, c * 0.35f, SolidPaint(kWhite));
    return true;
}

const std::vector<CDrawing> s_enemyDrawings = {
    {"DroneBeacon", 8, 8, DrawDroneBeacon},
    {"AlienFighter", 40, 40, DrawAlienFighter},
    {"DroneMine", 24, 24, DrawDroneMine},
    {"DroneSuicide", 28, 28, [](CCanvas& canvas) { return DrawDroneSuicide(canvas, false); }},
    {"DroneSuicideLit", 28, 28, [](CCanvas& canvas) { return DrawDroneSuicide(canvas, true); }},
    {"DroneMegabomb", 40, 40, DrawDroneMegabomb},
    {"WormHead", 192, 192, DrawWormHead},
    {"WormBody", 192, 192, DrawWormBody},
};
} // namespace

void AppendEnemyDrawings(std::vector<CDrawing>& list)
{
    list.insert(list.end(), s_enemyDrawings.begin(), s_enemyDrawings.end());
}
