#include "drawings.h"

#include "asteroiddrawings.h"
#include "bossdrawings.h"
#include "constructdrawings.h"
#include "enemydrawings.h"
#include "famedrawings.h"
#include "huddrawings.h"
#include "mapdrawings.h"

#include "paints.h"
#include "scenedrawings.h"
#include "shipdrawings.h"
#include "stationdrawings.h"
#include "textrenderer.h"
#include "turretdrawings.h"
#include "weapondrawings.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float kPi = 3.14159265358979f;

// A point of an ellipse turned by the tilt, at the angle t (radians) of its own axes.
CPoint PointOnEllipse(float centreX, float centreY, float radiusX, float radiusY, float tilt, float t)
{
    const float x = radiusX * std::cos(t);
    const float y = radiusY * std::sin(t);
    return {centreX + x * std::cos(tilt) - y * std::sin(tilt),
            centreY + x * std::sin(tilt) + y * std::cos(tilt)};
}

// Part of an elliptical band between two radii, from angle start to end (radians, turned
// by the ellipse's tilt): used to draw an orbit passing behind and then in front of a planet.
CContour MakeBandArc(float centreX, float centreY, float radiusX, float radiusY, float width, float tilt,
                     float start, float end)
{
    const int segments = 64;
    CContour contour;
    for (int side = 0; side < 2; ++side)
    {
        const float grow = side == 0 ? width / 2.0f : -width / 2.0f;
        for (int i = 0; i <= segments; ++i)
        {
            const float f = static_cast<float>(side == 0 ? i : segments - i) / segments;
            contour.push_back(PointOnEllipse(centreX, centreY, radiusX + grow, radiusY + grow, tilt,
                                             start + (end - start) * f));
        }
    }
    return contour;
}

// A rounded dark plate inside a thin light rim, darker towards the bottom, with a grain of
// noise; the opacities of plate and rim are given at the top and at the bottom. The rim is a
// ring: the inner outline cuts it out of the outer one.
struct CPlateOpacity
{
    float m_plateTop;
    float m_plateBottom;
    float m_rimTop;
    float m_rimBottom;
};

void DrawPlate(CCanvas& canvas, float radius, const CPlateOpacity& opacity)
{
    const float width = static_cast<float>(canvas.GetWidth());
    const float height = static_cast<float>(canvas.GetHeight());
    const CContour outer = MakeRoundedRect(0.5f, 0.5f, width - 0.5f, height - 0.5f, radius);
    const CContour inner = MakeRoundedRect(1.75f, 1.75f, width - 1.75f, height - 1.75f, radius - 1.25f);
    CCoverageMask plate(canvas.GetWidth(), canvas.GetHeight());
    plate.AddPolygon({inner});
    CColour top = kNavy;
    CColour bottom = kDeepBlue;
    top.m_a = opacity.m_plateTop;
    bottom.m_a = opacity.m_plateBottom;
    canvas.Fill(plate, WithNoise(VerticalGradient(0.0f, top, height, bottom), 0.12f, 3.0f, 7));
    CCoverageMask rim(canvas.GetWidth(), canvas.GetHeight());
    rim.AddPolygon({outer, inner});
    CColour rimTop = Mix(kSkyBlue, kWhite, 0.4f);
    CColour rimBottom = Mix(kSkyBlue, kNavy, 0.3f);
    rimTop.m_a = opacity.m_rimTop;
    rimBottom.m_a = opacity.m_rimBottom;
    canvas.Fill(rim, VerticalGradient(0.0f, rimTop, height, rimBottom));
}

// The game's mark: a planet with a tilted orbit and a small moon on it, the orbit passing
// behind the planet and then in front of it. size is the height the mark is drawn for. The
// logo cinematic draws its moon as a sprite of its own, travelling round the orbit.
void DrawPlanetMark(CCanvas& canvas, float markX, float markY, float size, bool withMoon = true)
{
    const float planet = size * 0.26f;
    const float orbitX = size * 0.44f;
    const float orbitY = size * 0.15f;
    const float tilt = -0.35f;
    const float band = 1.4f * size / 32.0f;
    CCoverageMask orbitBack(canvas.GetWidth(), canvas.GetHeight());
    orbitBack.AddPolygon({MakeBandArc(markX, markY, orbitX, orbitY, band, tilt, kPi, 2.0f * kPi)});
    canvas.Fill(orbitBack, SolidPaint(Mix(kSkyBlue, kNavy, 0.35f)));
    CCoverageMask ball(canvas.GetWidth(), canvas.GetHeight());
    ball.AddCircle(markX, markY, planet);
    canvas.Fill(ball, WithNoise(LitSphere(markX, markY, planet, FromRGB(0x123C78), FromRGB(0x6CC4FF)), 0.10f,
                                2.0f * size / 32.0f, 3));
    CCoverageMask orbitFront(canvas.GetWidth(), canvas.GetHeight());
    orbitFront.AddPolygon({MakeBandArc(markX, markY, orbitX, orbitY, band, tilt, 0.0f, kPi)});
    canvas.Fill(orbitFront, SolidPaint(kIceBlue));
    if (!withMoon)
        return;
    const CPoint moonAt = PointOnEllipse(markX, markY, orbitX, orbitY, tilt, 0.35f * kPi);
    CCoverageMask moon(canvas.GetWidth(), canvas.GetHeight());
    moon.AddCircle(moonAt.m_x, moonAt.m_y, size * 0.075f);
    canvas.Fill(moon, LitSphere(moonAt.m_x, moonAt.m_y, size * 0.075f, FromRGB(0x7FA8D0), kWhite));
}

// A text in the light lettering with a dark drop shadow, as large as fits the room (at most
// maxSize pixels), centred on its capitals in the box from (left, top) of the given size.
bool DrawTitle(CCanvas& canvas, const std::string& text, float left, float top, float room, float boxHeight,
               int32_t maxSize, const CColour& topColour = kWhite, const CColour& bottomColour = kIceBlue)
{
    CTextRenderer renderer;
    CTextBounds bounds;
    if (!renderer.Load(kDefaultFontPath))
        return false;
    for (int32_t size = maxSize;; --size)
    {
        if (size < 6)
        {
            std::fprintf(stderr, "imagetool: \"%s\" does not fit\n", text.c_str());
            return false;
        }
        if (!renderer.SetPixelHeight(size) || !renderer.Measure(text, bounds))
            return false;
        if (static_cast<float>(bounds.m_right - bounds.m_left) <= room)
            break;
    }
    const int32_t x =
        static_cast<int32_t>(std::lround(left + (room - static_cast<float>(bounds.m_right - bounds.m_left)) / 2.0f)) -
        bounds.m_left;
    const int32_t baseline =
        static_cast<int32_t>(std::lround(top + (boxHeight - static_cast<float>(bounds.m_bottom - bounds.m_top)) / 2.0f)) -
        bounds.m_top;
    CCoverageMask shadow(canvas.GetWidth(), canvas.GetHeight());
    CCoverageMask letters(canvas.GetWidth(), canvas.GetHeight());
    if (!renderer.Draw(shadow, x + 1, baseline + 1, text) || !renderer.Draw(letters, x, baseline, text))
        return false;
    canvas.Fill(shadow, SolidPaint(FromRGB(0x000814, 0.8f)));
    canvas.Fill(letters, VerticalGradient(static_cast<float>(baseline + bounds.m_top), topColour,
                                          static_cast<float>(baseline + bounds.m_bottom), bottomColour));
    return true;
}

// The badge stamped into screenshots: the mark and the game's name on a dark,
// half-transparent plate, so it reads over any scene without hiding much of it.
bool DrawShotAd(CCanvas& canvas)
{
    const float width = static_cast<float>(canvas.GetWidth());
    const float height = static_cast<float>(canvas.GetHeight());
    DrawPlate(canvas, 6.0f, {0.72f, 0.8f, 0.95f, 0.85f});
    const float markX = height / 2.0f + 1.0f;
    DrawPlanetMark(canvas, markX, height / 2.0f, height);
    const float textLeft = markX + height * 0.44f + 4.0f;
    return DrawTitle(canvas, "ORBITFALL", textLeft, 0.0f, width - textLeft - 6.0f, height,
                     static_cast<int32_t>(height * 0.6f));
}

// The start-up logo's pieces, each a sprite of its own that the cinematic moves and fades.
// The studio's mark is an ember: a flame in warm reds and yellows with a white-hot heart.
const CColour kEmberRed = FromRGB(0xB8321A);
const CColour kEmberOrange = FromRGB(0xFF7A1A);
const CColour kEmberYellow = FromRGB(0xFFD24A);
const CColour kEmberCore = FromRGB(0xFFF6D8);

// A flame standing on its base at (x, bottom): round below, drawn to a point at the top.
CContour MakeFlame(float x, float bottom, float width, float height)
{
    const int segments = 48;
    const float radius = width / 2.0f;
    CContour flame;
    // The round bottom, from the left edge through the lowest point to the right edge.
    for (int i = 0; i <= segments; ++i)
    {
        const float angle = kPi * static_cast<float>(i) / segments;
        flame.push_back({x - radius * std::cos(angle), bottom - radius + radius * std::sin(angle)});
    }
    // Up the right side to the tip and down the left, narrowing ever faster: u runs from 0 at
    // the edge of the round part to 1 at the tip.
    for (int i = 1; i < segments; ++i)
    {
        const float t = static_cast<float>(i) / segments;
        const float side = t < 0.5f ? 1.0f : -1.0f;
        const float u = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
        const float half = radius * (1.0f - u) * (1.0f - u * 0.35f);
        flame.push_back({x + side * half, bottom - radius - (height - radius) * u});
    }
    return flame;
}

bool DrawLogoEmber(CCanvas& canvas)
{
    const float x = canvas.GetWidth() / 2.0f;
    const float bottom = canvas.GetHeight() * 0.86f;
    CCoverageMask outer(canvas.GetWidth(), canvas.GetHeight());
    outer.AddPolygon({MakeFlame(x, bottom, 70.0f, 104.0f)});
    canvas.Fill(outer,
                WithNoise(VerticalGradient(bottom - 104.0f, kEmberOrange, bottom, kEmberRed), 0.08f, 4.0f, 21));
    CCoverageMask middle(canvas.GetWidth(), canvas.GetHeight());
    middle.AddPolygon({MakeFlame(x, bottom - 4.0f, 46.0f, 74.0f)});
    canvas.Fill(middle, VerticalGradient(bottom - 78.0f, kEmberYellow, bottom, kEmberOrange));
    CCoverageMask core(canvas.GetWidth(), canvas.GetHeight());
    core.AddPolygon({MakeFlame(x, bottom - 8.0f, 22.0f, 40.0f)});
    canvas.Fill(core, SolidPaint(kEmberCore));
    return true;
}

// The studio's name in warm lettering.
bool DrawLogoStudio(CCanvas& canvas)
{
    return DrawTitle(canvas, "EMBERWRIGHT", 4.0f, 0.0f, static_cast<float>(canvas.GetWidth()) - 8.0f,
                     static_cast<float>(canvas.GetHeight()), 40, kEmberCore, kEmberYellow);
}

bool DrawLogoPlanet(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetHeight());
    DrawPlanetMark(canvas, size / 2.0f, size / 2.0f, size, false);
    return true;
}

bool DrawLogoMoon(CCanvas& canvas)
{
    const float centre = canvas.GetWidth() / 2.0f;
    CCoverageMask moon(canvas.GetWidth(), canvas.GetHeight());
    moon.AddCircle(centre, centre, centre - 3.0f);
    canvas.Fill(moon, LitSphere(centre, centre, centre - 3.0f, FromRGB(0x7FA8D0), kWhite));
    return true;
}

bool DrawLogoTitle(CCanvas& canvas)
{
    return DrawTitle(canvas, "ORBITFALL", 4.0f, 0.0f, static_cast<float>(canvas.GetWidth()) - 8.0f,
                     static_cast<float>(canvas.GetHeight()), 52);
}

// Light for additive sheets: white, brightest in the middle and falling smoothly to black at
// the edge, so the cinematic tints and fades it through its colour.
bool DrawLogoGlow(CCanvas& canvas)
{
    const float centre = canvas.GetWidth() / 2.0f;
    CCoverageMask all(canvas.GetWidth(), canvas.GetHeight());
    all.AddPolygon({MakeRoundedRect(0.0f, 0.0f, static_cast<float>(canvas.GetWidth()),
                                    static_cast<float>(canvas.GetHeight()), 0.0f)});
    canvas.Fill(all, [centre](float x, float y) {
        const float d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre)) / centre;
        const float v = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
        return CColour{v, v, v, 1.0f};
    });
    return true;
}

// A four-pointed twinkle for an additive sheet: rays reaching out to the given distance.
bool DrawLogoSpark(CCanvas& canvas, float reach)
{
    const float centre = canvas.GetWidth() / 2.0f;
    CCoverageMask all(canvas.GetWidth(), canvas.GetHeight());
    all.AddPolygon({MakeRoundedRect(0.0f, 0.0f, static_cast<float>(canvas.GetWidth()),
                                    static_cast<float>(canvas.GetHeight()), 0.0f)});
    canvas.Fill(all, [centre, reach](float x, float y) {
        const float dx = std::fabs(x - centre) / reach;
        const float dy = std::fabs(y - centre) / reach;
        // Two thin crossing rays and a soft round heart.
        const float rays = std::max(0.0f, 1.0f - dx - 6.0f * dy) + std::max(0.0f, 1.0f - dy - 6.0f * dx);
        const float heart = std::max(0.0f, 1.0f - 2.5f * std::sqrt(dx * dx + dy * dy));
        const float v = std::min(1.0f, rays + heart);
        return CColour{v, v, v, 1.0f};
    });
    return true;
}

// The loading picture, shown while the game starts and between screens: the mark and the
// name on an opaque plate with a rule under the name. The bottom right is left clear for
// the "Loading..." caption the game writes there.
bool DrawLoading(CCanvas& canvas)
{
    const float width = static_cast<float>(canvas.GetWidth());
    DrawPlate(canvas, 12.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    const float markSize = 96.0f;
    const float markX = 66.0f;
    const float markY = 72.0f;
    DrawPlanetMark(canvas, markX, markY, markSize);
    const float textLeft = markX + markSize * 0.44f + 10.0f;
    if (!DrawTitle(canvas, "ORBITFALL", textLeft, 48.0f, width - textLeft - 14.0f, 40.0f, 40))
        return false;
    CCoverageMask rule(canvas.GetWidth(), canvas.GetHeight());
    rule.AddPolygon({MakeRoundedRect(textLeft, 94.0f, width - 14.0f, 96.0f, 1.0f)});
    CColour left = kSkyBlue;
    left.m_a = 0.9f;
    CColour right = kSkyBlue;
    right.m_a = 0.0f;
    canvas.Fill(rule, [left, right, textLeft, width](float x, float) {
        return Mix(left, right, (x - textLeft) / (width - 14.0f - textLeft));
    });
    return true;
}

// The front end's character portraits: a bust on the framed plate of the interface. The four
// frames of the portrait sheet, in order: the pilot, the station commander, the engineer and
// the alien envoy, each told apart by outline and colour at a glance.
const CColour kSkinDark = FromRGB(0x7A4E36);
const CColour kSkinLight = FromRGB(0xF0C8A0);

// Shoulders in the given cloth, lit from the upper left, and the neck.
void DrawShoulders(CCanvas& canvas, const CColour& dark, const CColour& light, const CColour& skin)
{
    FillShape(canvas, {MakeRoundedRect(56.0f, 76.0f, 72.0f, 100.0f, 4.0f)},
              VerticalGradient(76.0f, skin, 100.0f, Mix(skin, kSkinDark, 0.5f)));
    FillShape(canvas, {MakeEllipse(64.0f, 140.0f, 52.0f, 46.0f, 0.0f)},
              WithNoise(LitSphere(52.0f, 100.0f, 70.0f, dark, light), 0.06f, 4.0f, 11));
}

void DrawHead(CCanvas& canvas, float radius)
{
    FillCircle(canvas, 64.0f, 58.0f, radius, LitSphere(64.0f, 58.0f, radius, kSkinDark, kSkinLight));
}

bool DrawQuotePilot(CCanvas& canvas)
{
    DrawPlate(canvas, 10.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    DrawShoulders(canvas, kNavy, kSkyBlue, kSkinLight);
    // A white flight helmet with a blue visor across the face.
    FillCircle(canvas, 64.0f, 56.0f, 30.0f, LitSphere(64.0f, 56.0f, 30.0f, FromRGB(0x8FA6C0), kWhite));
    FillShape(canvas, {MakeRoundedRect(42.0f, 50.0f, 86.0f, 70.0f, 9.0f)},
              VerticalGradient(50.0f, kSkyBlue, 70.0f, kDeepBlue));
    FillShape(canvas, {MakeRoundedRect(48.0f, 53.0f, 66.0f, 56.0f, 1.5f)}, SolidPaint(FromRGB(0xFFFFFF, 0.8f)));
    return true;
}

bool DrawQuoteCommander(CCanvas& canvas)
{
    DrawPlate(canvas, 10.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    DrawShoulders(canvas, kDeepBlue, Mix(kNavy, kSkyBlue, 0.45f), kSkinLight);
    // White collar and shoulder boards on the dark uniform.
    FillShape(canvas, {{{52.0f, 96.0f}, {64.0f, 110.0f}, {76.0f, 96.0f}, {70.0f, 94.0f}, {64.0f, 102.0f},
                        {58.0f, 94.0f}}},
              SolidPaint(kWhite));
    FillShape(canvas, {MakeRoundedRect(30.0f, 108.0f, 46.0f, 113.0f, 2.0f)}, SolidPaint(kIceBlue));
    FillShape(canvas, {MakeRoundedRect(82.0f, 108.0f, 98.0f, 113.0f, 2.0f)}, SolidPaint(kIceBlue));
    DrawHead(canvas, 24.0f);
    // A peaked cap with a white badge.
    FillShape(canvas, {MakeRoundedRect(38.0f, 26.0f, 90.0f, 44.0f, 7.0f)},
              VerticalGradient(26.0f, Mix(kNavy, kSkyBlue, 0.5f), 44.0f, kNavy));
    FillShape(canvas, {MakeRoundedRect(38.0f, 38.0f, 90.0f, 42.0f, 1.0f)}, SolidPaint(kIceBlue));
    FillShape(canvas, {MakeEllipse(64.0f, 45.0f, 30.0f, 5.0f, 0.0f)}, SolidPaint(FromRGB(0x050B16)));
    FillCircle(canvas, 64.0f, 35.0f, 4.0f, SolidPaint(kWhite));
    return true;
}

bool DrawQuoteEngineer(CCanvas& canvas)
{
    DrawPlate(canvas, 10.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    DrawShoulders(canvas, FromRGB(0x3A4A5C), FromRGB(0x9FB2C6), kSkinLight);
    DrawHead(canvas, 24.0f);
    // Short dark hair and work goggles pushed up on the forehead.
    FillShape(canvas, {MakeEllipse(64.0f, 40.0f, 25.0f, 12.0f, 0.0f)}, SolidPaint(FromRGB(0x2A1E16)));
    FillShape(canvas, {MakeRoundedRect(38.0f, 42.0f, 90.0f, 47.0f, 2.0f)}, SolidPaint(FromRGB(0x1C2430)));
    for (float x : {54.0f, 74.0f})
    {
        FillCircle(canvas, x, 44.0f, 9.0f, SolidPaint(FromRGB(0x1C2430)));
        FillCircle(canvas, x, 44.0f, 6.5f, LitSphere(x, 44.0f, 6.5f, kNavy, kIceBlue));
    }
    return true;
}

bool DrawQuoteAlien(CCanvas& canvas)
{
    DrawPlate(canvas, 10.0f, {1.0f, 1.0f, 1.0f, 0.9f});
    const CColour green = FromRGB(0x3FAF4A);
    DrawShoulders(canvas, FromRGB(0x3A1450), FromRGB(0x9A4FC8), green);
    // A tall green head with two large dark eyes.
    FillShape(canvas, {MakeEllipse(64.0f, 54.0f, 25.0f, 33.0f, 0.0f)},
              WithNoise(LitSphere(60.0f, 50.0f, 34.0f, FromRGB(0x1E5A26), FromRGB(0x9BE58F)), 0.08f, 3.0f, 5));
    for (float side : {-1.0f, 1.0f})
    {
        const float x = 64.0f + side * 11.0f;
        FillShape(canvas, {MakeEllipse(x, 56.0f, 9.0f, 5.5f, side * 0.45f)}, SolidPaint(FromRGB(0x10061A)));
        FillCircle(canvas, x - 2.5f, 54.0f, 1.8f, SolidPaint(FromRGB(0xFFFFFF, 0.85f)));
    }
    return true;
}

// The station warp's fade: an opaque black square that the game stretches over the screen and
// fades by its colour's alpha.
bool DrawBlackSquare(CCanvas& canvas)
{
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, 16.0f, 16.0f, 0.0f)}, SolidPaint(FromRGB(0x000000)));
    return true;
}

// Particles of the effects. They are drawn white or grey so that an effect's colour keys tint
// them: soft additive glows for fire, light and engine flames.

// A paint whose alpha falls from the centre outwards with the given profile (1 at the centre,
// 0 at the radius), in the colour given.
CPaint RadialPaint(float centreX, float centreY, float radius, const CColour& colour, float (*profile)(float))
{
    return [=](float x, float y) {
        const float d = std::sqrt((x - centreX) * (x - centreX) + (y - centreY) * (y - centreY)) / radius;
        CColour c = colour;
        c.m_a = d >= 1.0f ? 0.0f : colour.m_a * profile(d);
        return c;
    };
}

float SoftProfile(float d)
{
    const float f = 1.0f - d;
    return f * f;
}

float RingProfile(float d)
{
    // Brightest at 80 % of the radius, fading to both sides.
    const float f = 1.0f - std::fabs(d - 0.8f) / 0.2f;
    return f > 0.0f ? f * f : 0.0f;
}

// A soft round glow: the fire, flame and light of most effects.
bool DrawParticleGlow(CCanvas& canvas)
{
    FillCircle(canvas, 16.0f, 16.0f, 16.0f, RadialPaint(16.0f, 16.0f, 16.0f, kWhite, SoftProfile));
    FillCircle(canvas, 16.0f, 16.0f, 6.0f, RadialPaint(16.0f, 16.0f, 6.0f, kWhite, SoftProfile));
    return true;
}

// A short bright streak pointing up, turned by the effects to the way the spark flies.
bool DrawParticleSpark(CCanvas& canvas)
{
    FillShape(canvas, {MakeEllipse(8.0f, 16.0f, 2.5f, 13.0f, 0.0f)},
              [](float x, float y) {
                  CColour c = kWhite;
                  c.m_a = std::max(0.0f, 1.0f - std::fabs(y - 16.0f) / 14.0f) * (1.0f - std::fabs(x - 8.0f) / 3.0f);
                  return c;
              });
    return true;
}

// A thin bright ring: shock fronts and warp gates.
bool DrawParticleRing(CCanvas& canvas)
{
    FillCircle(canvas, 32.0f, 32.0f, 32.0f, RadialPaint(32.0f, 32.0f, 32.0f, kWhite, RingProfile));
    return true;
}

// A four-pointed twinkle: healing light and warp sparkles.
bool DrawParticleTwinkle(CCanvas& canvas)
{
    for (float angle : {0.0f, kPi / 2.0f})
        FillShape(canvas, {MakeEllipse(16.0f, 16.0f, 15.0f, 2.0f, angle)},
                  RadialPaint(16.0f, 16.0f, 15.0f, kWhite, SoftProfile));
    FillCircle(canvas, 16.0f, 16.0f, 5.0f, RadialPaint(16.0f, 16.0f, 5.0f, kWhite, SoftProfile));
    return true;
}

// A beam's strip, stretched along the beam: bright in the middle of its width and black at both
// edges, so that an additive beam glows out to nothing. It is loaded opaque; the beam's colours
// tint it.
bool DrawBeamGlow(CCanvas& canvas)
{
    const float half = static_cast<float>(canvas.GetWidth()) / 2.0f;
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, 2.0f * half, static_cast<float>(canvas.GetHeight()), 0.0f)},
              [half](float x, float) {
                  const float d = std::min(1.0f, std::fabs(x - half) / half);
                  const float core = d < 0.2f ? 1.0f : 0.0f;
                  const float glow = std::max(core, (1.0f - d) * (1.0f - d));
                  return CColour{glow, glow, glow, 1.0f};
              });
    return true;
}

// Plain opaque white: the research screen's project graph draws its lines through it, tinted red
// for the research and green for the manufacture.
bool DrawSmallWhite(CCanvas& canvas)
{
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, 8.0f, 8.0f, 0.0f)}, SolidPaint(FromRGB(0xFFFFFF)));
    return true;
}

const std::vector<CDrawing> s_drawings = {
    {"ShotAd", 128, 32, DrawShotAd},
    {"Loading", 256, 160, DrawLoading},
    {"QuotePilot", 128, 128, DrawQuotePilot},
    {"QuoteCommander", 128, 128, DrawQuoteCommander},
    {"QuoteEngineer", 128, 128, DrawQuoteEngineer},
    {"QuoteAlien", 128, 128, DrawQuoteAlien},
    {"BlackSquare", 16, 16, DrawBlackSquare},
    {"LogoEmber", 128, 128, DrawLogoEmber},
    {"LogoPlanet", 128, 128, DrawLogoPlanet},
    {"LogoStudio", 320, 64, DrawLogoStudio},
    {"LogoTitle", 320, 64, DrawLogoTitle},
    {"LogoMoon", 32, 32, DrawLogoMoon},
    {"LogoGlow", 128, 128, DrawLogoGlow},
    // The cinematics' soft light behind their stations, blasts and screens.
    {"SceneHaze", 128, 128, DrawLogoGlow},
    {"LogoSpark0", 32, 32, [](CCanvas& canvas) { return DrawLogoSpark(canvas, 5.0f); }},
    {"LogoSpark1", 32, 32, [](CCanvas& canvas) { return DrawLogoSpark(canvas, 9.0f); }},
    {"LogoSpark2", 32, 32, [](CCanvas& canvas) { return DrawLogoSpark(canvas, 15.0f); }},
    {"LogoSpark3", 32, 32, [](CCanvas& canvas) { return DrawLogoSpark(canvas, 11.0f); }},
    {"ParticleGlow", 32, 32, DrawParticleGlow},
    {"ParticleSpark", 16, 32, DrawParticleSpark},
    {"ParticleRing", 64, 64, DrawParticleRing},
    {"ParticleTwinkle", 32, 32, DrawParticleTwinkle},
    {"BeamGlow", 32, 32, DrawBeamGlow},
    {"SmallWhite", 8, 8, DrawSmallWhite},
};
} // namespace

const std::vector<CDrawing>& GetDrawings()
{
    static const std::vector<CDrawing> drawings = []
    {
        std::vector<CDrawing> list = s_drawings;
        AppendAsteroidDrawings(list);
        AppendShipDrawings(list);
        AppendHudDrawings(list);
        AppendSceneDrawings(list);
        AppendTurretDrawings(list);
        AppendStationDrawings(list);
        AppendConstructDrawings(list);
        AppendWeaponDrawings(list);
        AppendEnemyDrawings(list);
        AppendMapDrawings(list);
        AppendFameDrawings(list);
        AppendBossDrawings(list);
        return list;
    }();
    return drawings;
}

const CDrawing* FindDrawing(const char* name)
{
    for (const CDrawing& drawing : GetDrawings())
        if (strcasecmp(drawing.m_name, name) == 0)
            return &drawing;
    return nullptr;
}

bool RenderDrawing(const CDrawing& drawing, std::vector<uint32_t>& pixels)
{
    CCanvas canvas(drawing.m_width, drawing.m_height);
    if (!drawing.m_draw(canvas))
        return false;
    pixels = canvas.ToPixels();
    return true;
}
