#include "enemydrawings.h"

#include "aliendrawing.h"

#include "coveragemask.h"
#include "paints.h"

#include <cmath>

// The shapes every alien drawing is built from.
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

CContour Polygon(const CCanvas& canvas, std::initializer_list<CPoint> points)
{
    return Scaled(canvas, points);
}

// A shape shrunk about the canvas centre, for an inner layer.
CContour Shrunk(const CCanvas& canvas, const CContour& contour, float share)
{
    const float cx = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const float cy = static_cast<float>(canvas.GetHeight()) * 0.5f;
    CContour inner;
    for (const CPoint& p : contour)
        inner.push_back({cx + (p.m_x - cx) * share, cy + (p.m_y - cy) * share});
    return inner;
}

// A hull: a dark rim, a noisy gradient body and a glowing core.
void DrawHull(CCanvas& canvas, const CContour& outline, const CColour& light, const CColour& dark, uint32_t seed)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {outline}, SolidPaint(kAlienDark));
    FillShape(canvas, {Shrunk(canvas, outline, 0.88f)}, WithNoise(VerticalGradient(0.0f, light, h, dark), 0.1f, 6.0f, seed));
    const float r = w * 0.09f;
    FillCircle(canvas, w * 0.5f, h * 0.5f, r, LitSphere(w * 0.5f, h * 0.5f, r, kAlienPurple, kAlienGlow));
}

namespace
{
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

// The motherships, each its own silhouette so that one is told from another at a glance; all in
// the aliens' greens and purples, seen from above, front up.
// The drone carrier: a broad green oval with purple deck ribs and a bay each side.
bool DrawAlienCarrier(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    DrawHull(canvas, MakeEllipse(w * 0.5f, h * 0.5f, w * 0.48f, h * 0.34f, 0.0f), kAlienLime, kAlienGreen, 31);
    for (float x : {-0.28f, -0.16f, 0.16f, 0.28f})
        FillShape(canvas, {MakeEllipse(w * (0.5f + x), h * 0.5f, w * 0.025f, h * 0.2f, 0.0f)}, SolidPaint(kAlienPurple));
    return true;
}

// The mining barge: a long purple hull of blocks, green ore bays down both sides.
bool DrawAlienBarge(CCanvas& canvas)
{
    const auto outline = {CPoint{-0.2f, -0.48f}, CPoint{0.2f, -0.48f}, CPoint{0.34f, -0.3f}, CPoint{0.34f, 0.3f},
                          CPoint{0.2f, 0.48f},   CPoint{-0.2f, 0.48f}, CPoint{-0.34f, 0.3f}, CPoint{-0.34f, -0.3f}};
    DrawHull(canvas, Polygon(canvas, outline), kAlienViolet, kAlienPurple, 37);
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    for (float y : {-0.3f, -0.1f, 0.1f, 0.3f})
        for (float x : {-0.22f, 0.22f})
            FillShape(canvas, {MakeRoundedRect(w * (0.5f + x - 0.07f), h * (0.5f + y - 0.06f), w * (0.5f + x + 0.07f),
                                               h * (0.5f + y + 0.06f), w * 0.02f)},
                      SolidPaint(kAlienGreen));
    return true;
}

// The crusher: a ring of six hooked green claws about a purple maw.
bool DrawAlienCrusher(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillShape(canvas, {Star(c, c, c * 0.55f, c * 0.98f, 6, 0.3f)}, WithNoise(SolidPaint(kAlienGreen), 0.12f, 5.0f, 41));
    FillCircle(canvas, c, c, c * 0.6f, SolidPaint(kAlienDark));
    FillCircle(canvas, c, c, c * 0.5f, WithNoise(LitSphere(c, c, c * 0.5f, kAlienDark, kAlienPurple), 0.08f, 4.0f, 43));
    FillCircle(canvas, c, c, c * 0.14f, LitSphere(c, c, c * 0.14f, kAlienPurple, kAlienGlow));
    return true;
}

// The minelayer: a squat green diamond trailing purple mine racks.
bool DrawAlienMinelayer(CCanvas& canvas)
{
    DrawHull(canvas, Polygon(canvas, {{0.0f, -0.48f}, {0.46f, 0.0f}, {0.0f, 0.48f}, {-0.46f, 0.0f}}), kAlienLime,
             kAlienGreen, 47);
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    for (float x : {-0.12f, 0.12f})
        FillCircle(canvas, w * (0.5f + x), h * 0.72f, w * 0.05f, SolidPaint(kAlienPurple));
    return true;
}

// The interdictor: a wide purple arrowhead with green wing edges.
bool DrawAlienInterdictor(CCanvas& canvas)
{
    const auto outline = {CPoint{0.0f, -0.46f}, CPoint{0.48f, 0.36f}, CPoint{0.2f, 0.26f},
                          CPoint{0.0f, 0.42f},  CPoint{-0.2f, 0.26f}, CPoint{-0.48f, 0.36f}};
    FillShape(canvas, {Polygon(canvas, outline)}, SolidPaint(kAlienGreen));
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {Shrunk(canvas, Polygon(canvas, outline), 0.8f)},
              WithNoise(VerticalGradient(0.0f, kAlienViolet, h, kAlienPurple), 0.1f, 5.0f, 53));
    const float w = static_cast<float>(canvas.GetWidth());
    FillCircle(canvas, w * 0.5f, h * 0.45f, w * 0.08f, LitSphere(w * 0.5f, h * 0.45f, w * 0.08f, kAlienPurple, kAlienGlow));
    return true;
}

// The spiral: five curved green arms wheeling about a purple heart.
bool DrawAlienSpiral(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    for (int arm = 0; arm < 5; ++arm)
    {
        const float a = static_cast<float>(arm) * 2.0f * kPi / 5.0f;
        FillShape(canvas, {MakeEllipse(c + std::sin(a) * c * 0.5f, c - std::cos(a) * c * 0.5f, c * 0.45f, c * 0.16f, a + 0.9f)},
                  WithNoise(SolidPaint(kAlienLime), 0.1f, 4.0f, 59 + static_cast<uint32_t>(arm)));
    }
    FillCircle(canvas, c, c, c * 0.4f, WithNoise(LitSphere(c, c, c * 0.4f, kAlienDark, kAlienViolet), 0.08f, 4.0f, 61));
    FillCircle(canvas, c, c, c * 0.12f, LitSphere(c, c, c * 0.12f, kAlienPurple, kAlienGlow));
    return true;
}

// A mothership's turret: a purple dome with a green barrel pointing up (its front).
bool DrawAlienTurret(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillShape(canvas, {MakeRoundedRect(c - c * 0.18f, c * 0.05f, c + c * 0.18f, c, c * 0.08f)}, SolidPaint(kAlienLime));
    FillCircle(canvas, c, c, c * 0.6f, LitSphere(c, c, c * 0.6f, kAlienDark, kAlienViolet));
    return true;
}

// A hatch leaf of a mothership's port: a green slab with a purple seam.
bool DrawAlienHatch(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, w, h, w * 0.3f)}, SolidPaint(kAlienGreen));
    FillShape(canvas, {MakeRoundedRect(w * 0.35f, h * 0.1f, w * 0.65f, h * 0.9f, w * 0.1f)}, SolidPaint(kAlienPurple));
    return true;
}

// One of the barge's ore pods, the parts a player shoots off it: a green capsule with a glowing
// violet window.
bool DrawBargePod(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {MakeEllipse(w * 0.5f, h * 0.5f, w * 0.46f, h * 0.3f, 0.0f)},
              WithNoise(LitSphere(w * 0.5f, h * 0.5f, w * 0.46f, kAlienGreen, kAlienLime), 0.1f, 3.0f, 67));
    FillCircle(canvas, w * 0.5f, h * 0.5f, w * 0.14f, LitSphere(w * 0.5f, h * 0.5f, w * 0.14f, kAlienPurple, kAlienViolet));
    return true;
}

// An alien engine's flame, drawn additive: a magenta-white tongue fading to green, pointing down.
bool DrawAlienFlame(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    CContour flame;
    for (int i = 0; i <= 24; ++i)
    {
        const float t = static_cast<float>(i) / 24.0f * kPi;
        flame.push_back({w * 0.5f + std::cos(t) * w * 0.45f, std::sin(t) * h * 0.95f});
    }
    FillShape(canvas, {flame}, VerticalGradient(0.0f, FromRGB(0xFFB0F0), h, FromRGB(0x30C040, 0.0f)));
    return true;
}

const std::vector<CDrawing> s_enemyDrawings = {
    {"AlienFlame", 16, 8, DrawAlienFlame},
    {"AlienCarrier", 160, 160, DrawAlienCarrier},
    {"AlienBarge", 192, 192, DrawAlienBarge},
    {"AlienCrusher", 176, 176, DrawAlienCrusher},
    {"AlienMinelayer", 128, 128, DrawAlienMinelayer},
    {"AlienInterdictor", 160, 160, DrawAlienInterdictor},
    {"AlienSpiral", 160, 160, DrawAlienSpiral},
    {"AlienTurret", 24, 24, DrawAlienTurret},
    {"AlienHatch", 12, 28, DrawAlienHatch},
    {"BargePod", 32, 32, DrawBargePod},
    {"DroneBeacon", 8, 8, DrawDroneBeacon},
    {"AlienFighter", 40, 40, DrawAlienFighter},
    // The drone craft of the home zone's ambush: the fighter's arrowhead at a little over half its size.
    {"AlienDroneCraft", 24, 24, DrawAlienFighter},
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
