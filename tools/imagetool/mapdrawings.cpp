#include "mapdrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float kPi = 3.14159265358979f;

// Each zone's hue: the home zone's blue, the ember reach's orange, the rain zone's teal, the
// grid zone's violet and the disc worlds' gold.
const CColour kZoneHue[5] = {FromRGB(0x3A7BFF), FromRGB(0xFF6A2A), FromRGB(0x2AD6C8), FromRGB(0xA05CFF),
                             FromRGB(0xFFC83A)};
const CColour kBossRed = FromRGB(0xFF2A2A);
const CColour kDangerAmber = FromRGB(0xFFB020);
const CColour kAlienGreen = FromRGB(0x52E65A);
const CColour kAlienPurple = FromRGB(0xB04CE8);

CContour Circle(float x, float y, float radius)
{
    return MakeEllipse(x, y, radius, radius, 0.0f);
}

void FillRing(CCanvas& canvas, float x, float y, float outer, float inner, const CPaint& paint)
{
    FillShape(canvas, {Circle(x, y, outer), Circle(x, y, inner)}, paint);
}

// A soft glow: full colour at the centre fading to nothing at the radius.
CPaint Glow(float cx, float cy, float radius, const CColour& colour, float strength)
{
    return [=](float x, float y) {
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        const float t = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
        CColour c = colour;
        c.m_a = std::min(1.0f, t * strength);
        return c;
    };
}

// A star with points, as the boss node's mark.
CContour Spikes(float cx, float cy, float outer, float inner, int points)
{
    CContour contour;
    for (int i = 0; i < points * 2; ++i)
    {
        const float angle = static_cast<float>(i) * kPi / static_cast<float>(points) - kPi * 0.5f;
        const float r = (i % 2) == 0 ? outer : inner;
        contour.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return contour;
}

CContour Hexagon(float cx, float cy, float radius)
{
    CContour contour;
    for (int i = 0; i < 6; ++i)
    {
        const float angle = static_cast<float>(i) * kPi / 3.0f;
        contour.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return contour;
}

// 0: the current node's marker, a bright white ring.
bool DrawCurrentMarker(CCanvas& canvas)
{
    FillRing(canvas, 8.0f, 8.0f, 7.5f, 5.5f, SolidPaint(kWhite));
    return true;
}

// 1: a normal node: a pale blue disc with a dark rim.
bool DrawNormalNode(CCanvas& canvas)
{
    FillCircle(canvas, 8.0f, 8.0f, 4.5f, SolidPaint(FromRGB(0x0B1A33)));
    FillCircle(canvas, 8.0f, 8.0f, 3.5f, LitSphere(8.0f, 8.0f, 3.5f, kSkyBlue, kIceBlue));
    return true;
}

// 2: a transfer gate: a cyan ring with four spokes (it turns on the map).
bool DrawTransferNode(CCanvas& canvas)
{
    FillRing(canvas, 8.0f, 8.0f, 6.5f, 4.5f, SolidPaint(FromRGB(0x40F0FF)));
    for (int i = 0; i < 4; ++i)
    {
        const float a = static_cast<float>(i) * kPi * 0.5f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        FillShape(canvas, {{{8.0f + 1.0f * s, 8.0f - 1.0f * c}, {8.0f + 7.5f * c + s, 8.0f + 7.5f * s - c},
                            {8.0f + 7.5f * c - s, 8.0f + 7.5f * s + c}, {8.0f - 1.0f * s, 8.0f + 1.0f * c}}},
                  SolidPaint(kWhite));
    }
    FillCircle(canvas, 8.0f, 8.0f, 2.0f, SolidPaint(kWhite));
    return true;
}

// 3: the player's ship: the ship's arrow, nose up.
bool DrawShipMarker(CCanvas& canvas)
{
    FillShape(canvas, {{{8.0f, 1.0f}, {14.0f, 14.5f}, {8.0f, 11.5f}, {2.0f, 14.5f}}},
              VerticalGradient(1.0f, kWhite, 14.0f, kSkyBlue));
    return true;
}

// 4: a dot of a link line, and the visited mark.
bool DrawDot(CCanvas& canvas)
{
    FillCircle(canvas, 8.0f, 8.0f, 1.5f, SolidPaint(kIceBlue));
    return true;
}

// 5: the boss node: a red star of spikes.
bool DrawBossNode(CCanvas& canvas)
{
    FillShape(canvas, {Spikes(8.0f, 8.0f, 7.5f, 3.5f, 6)}, SolidPaint(kBossRed));
    FillCircle(canvas, 8.0f, 8.0f, 2.5f, SolidPaint(FromRGB(0xFFD0A0)));
    return true;
}

// 6: a danger node: an amber warning triangle.
bool DrawDangerNode(CCanvas& canvas)
{
    FillShape(canvas, {{{8.0f, 1.0f}, {15.0f, 14.5f}, {1.0f, 14.5f}}}, SolidPaint(kDangerAmber));
    FillShape(canvas, {MakeRoundedRect(7.0f, 5.0f, 9.0f, 10.5f, 0.5f)}, SolidPaint(FromRGB(0x2A1600)));
    FillCircle(canvas, 8.0f, 12.5f, 1.0f, SolidPaint(FromRGB(0x2A1600)));
    return true;
}

// 7: an alien node: a green hexagon with a purple core.
bool DrawAlienNode(CCanvas& canvas)
{
    FillShape(canvas, {Hexagon(8.0f, 8.0f, 7.0f)}, SolidPaint(kAlienGreen));
    FillCircle(canvas, 8.0f, 8.0f, 3.0f, SolidPaint(kAlienPurple));
    return true;
}

// The groups' markers: a green diamond; a mining barge's purple with a gold gem.
bool DrawGroupMarker(CCanvas& canvas, bool barge)
{
    FillShape(canvas, {{{8.0f, 1.0f}, {15.0f, 8.0f}, {8.0f, 15.0f}, {1.0f, 8.0f}}},
              SolidPaint(barge ? kAlienPurple : kAlienGreen));
    FillShape(canvas, {{{8.0f, 4.0f}, {12.0f, 8.0f}, {8.0f, 12.0f}, {4.0f, 8.0f}}},
              SolidPaint(barge ? FromRGB(0xFFD84A) : FromRGB(0x14401A)));
    return true;
}

// A zone's picture in the hyperspace view: a disc of the zone's hue with a soft halo.
bool DrawHyperPicture(CCanvas& canvas, int zone)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, c, Glow(c, c, c, kZoneHue[zone], 1.2f));
    FillCircle(canvas, c, c, c * 0.55f,
               WithNoise(LitSphere(c, c, c * 0.55f, Mix(kZoneHue[zone], FromRGB(0x000000), 0.7f),
                                   Mix(kZoneHue[zone], kWhite, 0.2f)),
                         0.12f, 6.0f, static_cast<uint32_t>(zone) + 11u));
    return true;
}

// One tile of a zone's map background: a dark field of the zone's hue with a faint grid and
// cloud, so that the icons stand out over it. Tiles run left to right, top to bottom.
bool DrawMapTile(CCanvas& canvas, int zone, int tile)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float ox = static_cast<float>(tile % 2) * size;
    const float oy = static_cast<float>(tile / 2) * size;
    const CColour hue = kZoneHue[zone];
    const uint32_t seed = static_cast<uint32_t>(zone) * 7u + 3u;
    const CPaint field = [=](float x, float y) {
        const float gx = x + ox;
        const float gy = y + oy;
        const float cloud = ValueNoise(gx / 60.0f, gy / 60.0f, seed);
        const bool grid = std::fmod(gx, 32.0f) < 1.0f || std::fmod(gy, 32.0f) < 1.0f;
        CColour c = Mix(FromRGB(0x03060C), hue, 0.08f + 0.18f * cloud + (grid ? 0.12f : 0.0f));
        c.m_a = 1.0f;
        return c;
    };
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, size, size, 0.0f)}, field);
    return true;
}

// A backdrop picture behind a level: a wide soft cloud of the hue with a brighter heart.
bool DrawBackdropPicture(CCanvas& canvas, const CColour& hue, uint32_t seed)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    const CPaint cloud = [=](float x, float y) {
        const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
        const float fall = d >= 1.0f ? 0.0f : (1.0f - d);
        const float n = ValueNoise(x / 24.0f, y / 24.0f, seed);
        CColour colour = Mix(hue, kWhite, 0.15f * n);
        colour.m_a = std::min(1.0f, fall * fall * (0.35f + 0.5f * n));
        return colour;
    };
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, size, size, 0.0f)}, cloud);
    return true;
}

// The stars: a faint white point, a blue one and a bright twinkle.
bool DrawStar(CCanvas& canvas, int kind)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const CColour colours[3] = {FromRGB(0xC8D0E0), FromRGB(0x8CC8FF), kWhite};
    FillCircle(canvas, c, c, c, Glow(c, c, c, colours[kind], kind == 2 ? 1.6f : 1.2f));
    if (kind == 2)
    {
        FillShape(canvas, {MakeRoundedRect(c - 0.5f, 1.0f, c + 0.5f, 2.0f * c - 1.0f, 0.0f)}, SolidPaint(kWhite));
        FillShape(canvas, {MakeRoundedRect(1.0f, c - 0.5f, 2.0f * c - 1.0f, c + 0.5f, 0.0f)}, SolidPaint(kWhite));
    }
    return true;
}

// The front end's glowing tile: a soft blue ring, white at its heart.
bool DrawProcTile(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, c, Glow(c, c, c, kSkyBlue, 0.9f));
    FillRing(canvas, c, c, c * 0.7f, c * 0.6f, SolidPaint(FromRGB(0x9AD0FF, 0.8f)));
    FillCircle(canvas, c, c, c * 0.2f, Glow(c, c, c * 0.2f, kWhite, 1.5f));
    return true;
}
} // namespace

void AppendMapDrawings(std::vector<CDrawing>& list)
{
    const CDrawing drawings[] = {
        {"MapCurrentMarker", 16, 16, DrawCurrentMarker},
        {"MapNormalNode", 16, 16, DrawNormalNode},
        {"MapTransferNode", 16, 16, DrawTransferNode},
        {"MapShipMarker", 16, 16, DrawShipMarker},
        {"MapDot", 16, 16, DrawDot},
        {"MapBossNode", 16, 16, DrawBossNode},
        {"MapDangerNode", 16, 16, DrawDangerNode},
        {"MapAlienNode", 16, 16, DrawAlienNode},
        {"MapGroup", 16, 16, [](CCanvas& canvas) { return DrawGroupMarker(canvas, false); }},
        {"MapGroupBarge", 16, 16, [](CCanvas& canvas) { return DrawGroupMarker(canvas, true); }},
        {"MapHyper0", 96, 96, [](CCanvas& canvas) { return DrawHyperPicture(canvas, 0); }},
        {"MapHyper1", 96, 96, [](CCanvas& canvas) { return DrawHyperPicture(canvas, 1); }},
        {"MapHyper2", 96, 96, [](CCanvas& canvas) { return DrawHyperPicture(canvas, 2); }},
        {"MapHyper3", 96, 96, [](CCanvas& canvas) { return DrawHyperPicture(canvas, 3); }},
        {"MapHyper4", 96, 96, [](CCanvas& canvas) { return DrawHyperPicture(canvas, 4); }},
#define ORBITFALL_MAP_TILES(zone)                                                                                       \
    {"MapTile" #zone "a", 192, 192, [](CCanvas& canvas) { return DrawMapTile(canvas, zone, 0); }},                     \
        {"MapTile" #zone "b", 192, 192, [](CCanvas& canvas) { return DrawMapTile(canvas, zone, 1); }},                 \
        {"MapTile" #zone "c", 192, 192, [](CCanvas& canvas) { return DrawMapTile(canvas, zone, 2); }},                 \
        {"MapTile" #zone "d", 192, 192, [](CCanvas& canvas) { return DrawMapTile(canvas, zone, 3); }},
        ORBITFALL_MAP_TILES(0) ORBITFALL_MAP_TILES(1) ORBITFALL_MAP_TILES(2) ORBITFALL_MAP_TILES(3)
            ORBITFALL_MAP_TILES(4)
#undef ORBITFALL_MAP_TILES
        {"Backdrop0", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kZoneHue[0], 21u); }},
        {"Backdrop1", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kZoneHue[1], 22u); }},
        {"Backdrop2", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kZoneHue[2], 23u); }},
        {"Backdrop3", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kZoneHue[3], 24u); }},
        {"Backdrop4", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kZoneHue[4], 25u); }},
        {"BackdropBoss", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kBossRed, 26u); }},
        {"BackdropDanger", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kDangerAmber, 27u); }},
        {"BackdropAlien", 256, 256, [](CCanvas& canvas) { return DrawBackdropPicture(canvas, kAlienPurple, 28u); }},
        {"StarFaint", 4, 4, [](CCanvas& canvas) { return DrawStar(canvas, 0); }},
        {"StarBlue", 8, 8, [](CCanvas& canvas) { return DrawStar(canvas, 1); }},
        {"StarBright", 16, 16, [](CCanvas& canvas) { return DrawStar(canvas, 2); }},
        {"ProcTile", 64, 64, DrawProcTile},
    };
    list.insert(list.end(), std::begin(drawings), std::end(drawings));
}
