#include "scenedrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

// The aliens' side: greens and purples.
const CColour kAlienGreen = FromRGB(0x3CCB5A);
const CColour kAlienDark = FromRGB(0x133A1E);
const CColour kAlienPurple = FromRGB(0x8A3CC8);
const CColour kAlienGlow = FromRGB(0xD28CFF);
const CColour kFire = FromRGB(0xFF8A2A);
const CColour kGold = FromRGB(0xE8B84A);
const CColour kGoldDark = FromRGB(0x7A5410);

// A cheap hash of two integers into 0 to 1, for placing stars the same way in every build.
float Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 374761393u + b * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Black space with stars of several sizes: mostly white, some pale blue, a few warm. Stars stay
// clear of the edges, so the tile repeats without cut stars or seams.
bool DrawSceneStars(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, size, size, 0.0f)}, SolidPaint(FromRGB(0x000000)));
    for (uint32_t i = 0; i < 140; ++i)
    {
        const float x = 4.0f + Hash(i, 1) * (size - 8.0f);
        const float y = 4.0f + Hash(i, 2) * (size - 8.0f);
        const float kind = Hash(i, 3);
        const float radius = kind < 0.8f ? 0.6f + Hash(i, 4) * 0.5f : 1.1f + Hash(i, 4) * 0.9f;
        CColour colour = kind < 0.7f ? kWhite : kind < 0.92f ? kIceBlue : FromRGB(0xFFE2B0);
        colour.m_a = 0.45f + 0.55f * Hash(i, 5);
        FillCircle(canvas, x, y, radius, SolidPaint(colour));
    }
    return true;
}

// A planet: a lit ball with bands of noise and a thin bright rim of air.
bool DrawPlanet(CCanvas& canvas, const CColour& dark, const CColour& light, const CColour& air, uint32_t seed)
{
    const float centre = static_cast<float>(canvas.GetWidth()) / 2.0f;
    const float radius = centre - 8.0f;
    FillCircle(canvas, centre, centre, radius + 6.0f, [centre, radius, air](float x, float y) {
        const float d = std::sqrt((x - centre) * (x - centre) + (y - centre) * (y - centre));
        CColour c = air;
        c.m_a = std::max(0.0f, 1.0f - std::fabs(d - radius) / 6.0f) * 0.8f;
        return c;
    });
    const CPaint lit = LitSphere(centre, centre, radius, dark, light);
    FillCircle(canvas, centre, centre, radius, [lit, seed, dark, centre](float x, float y) {
        CColour c = lit(x, y);
        // Bands across the ball, wavering with noise.
        const float band = 0.5f + 0.5f * std::sin((y - centre) / 9.0f + 3.0f * ValueNoise(x / 30.0f, y / 30.0f, seed));
        return Mix(c, Mix(c, dark, 0.6f), band * 0.35f);
    });
    return true;
}

bool DrawScenePlanet0(CCanvas& canvas)
{
    return DrawPlanet(canvas, FromRGB(0x0B2A5A), FromRGB(0x5FC8FF), FromRGB(0xBFE6FF), 11);
}
bool DrawScenePlanet1(CCanvas& canvas)
{
    return DrawPlanet(canvas, FromRGB(0x0E3A1A), FromRGB(0x7FE08A), FromRGB(0xC8FFD0), 12);
}
bool DrawScenePlanet2(CCanvas& canvas)
{
    return DrawPlanet(canvas, FromRGB(0x4A2A0E), FromRGB(0xF0B060), FromRGB(0xFFE0B0), 13);
}
bool DrawScenePlanet3(CCanvas& canvas)
{
    return DrawPlanet(canvas, FromRGB(0x2A0E4A), FromRGB(0xC08AFF), FromRGB(0xE8D0FF), 14);
}
bool DrawScenePlanet4(CCanvas& canvas)
{
    return DrawPlanet(canvas, FromRGB(0x5A6A7A), FromRGB(0xF4FAFF), kWhite, 15);
}

// One panel of the station's ring, from angle a to b (radians) between two radii.
CContour RingPanel(float centre, float inner, float outer, float a, float b)
{
    CContour panel;
    const int steps = 12;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = a + (b - a) * static_cast<float>(i) / steps;
        panel.push_back({centre + outer * std::cos(t), centre + outer * std::sin(t)});
    }
    for (int i = steps; i >= 0; --i)
    {
        const float t = a + (b - a) * static_cast<float>(i) / steps;
        panel.push_back({centre + inner * std::cos(t), centre + inner * std::sin(t)});
    }
    return panel;
}

// The home station: a ring of four lit panels on spokes round a hub with a glowing core, in the
// player's blues and whites. Wrecked, the ring is broken and its edges burn.
bool DrawStation(CCanvas& canvas, bool wrecked)
{
    const float centre = static_cast<float>(canvas.GetWidth()) / 2.0f;
    const float outer = centre - 10.0f;
    const float inner = outer - 20.0f;
    const CPaint plate = WithNoise(LitSphere(centre, centre, outer, kNavy, kIceBlue), 0.06f, 4.0f, 31);
    for (int i = 0; i < 4; ++i)
    {
        const float a = static_cast<float>(i) * kPi / 2.0f + 0.12f;
        // A wreck keeps two panels, cracked short.
        if (wrecked && i % 2 == 1)
            continue;
        const float b = a + kPi / 2.0f - (wrecked ? 0.75f : 0.24f);
        FillShape(canvas, {RingPanel(centre, inner, outer, a, b)}, plate);
        if (wrecked)
            FillCircle(canvas, centre + outer * std::cos(b), centre + outer * std::sin(b), 16.0f,
                       [cx = centre + outer * std::cos(b), cy = centre + outer * std::sin(b)](float x, float y) {
                           CColour c = kFire;
                           const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 16.0f;
                           c.m_a = std::max(0.0f, 1.0f - d);
                           return c;
                       });
    }
    for (int i = 0; i < 4; ++i)
    {
        if (wrecked && i == 3)
            continue;
        const float t = static_cast<float>(i) * kPi / 2.0f + kPi / 4.0f;
        FillShape(canvas, {MakeEllipse(centre + (inner * 0.55f) * std::cos(t), centre + (inner * 0.55f) * std::sin(t),
                                       inner * 0.5f, 3.0f, t)},
                  SolidPaint(Mix(kSkyBlue, kNavy, 0.4f)));
    }
    const float hub = outer * 0.32f;
    FillCircle(canvas, centre, centre, hub, LitSphere(centre, centre, hub, kNavy, kWhite));
    FillCircle(canvas, centre, centre, hub * 0.45f,
               SolidPaint(wrecked ? Mix(kFire, kWhite, 0.3f) : Mix(kSkyBlue, kWhite, 0.5f)));
    return true;
}

bool DrawSceneStation(CCanvas& canvas)
{
    return DrawStation(canvas, false);
}
bool DrawSceneStationWreck(CCanvas& canvas)
{
    return DrawStation(canvas, true);
}

// An alien mothership seen from above: a long green hull with spines and purple glowing pods.
bool DrawSceneAlienShip(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) / 2.0f;
    for (int i = -2; i <= 2; ++i)
    {
        const float y = c + static_cast<float>(i) * 16.0f;
        FillShape(canvas, {MakeEllipse(c, y, 46.0f - std::fabs(static_cast<float>(i)) * 8.0f, 3.0f, 0.0f)},
                  SolidPaint(kAlienDark));
    }
    FillShape(canvas, {MakeEllipse(c, c, 22.0f, 54.0f, 0.0f)},
              WithNoise(LitSphere(c, c, 54.0f, kAlienDark, kAlienGreen), 0.1f, 3.0f, 41));
    for (int i = 0; i < 3; ++i)
    {
        const float y = c - 28.0f + static_cast<float>(i) * 28.0f;
        FillCircle(canvas, c, y, 7.0f, LitSphere(c, y, 7.0f, kAlienPurple, kAlienGlow));
    }
    return true;
}

// The queen: a purple crown of blades round a green eye.
bool DrawSceneQueen(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) / 2.0f;
    for (int i = 0; i < 7; ++i)
    {
        const float t = static_cast<float>(i) * 2.0f * kPi / 7.0f;
        FillShape(canvas, {MakeEllipse(c + 30.0f * std::cos(t), c + 30.0f * std::sin(t), 26.0f, 7.0f, t)},
                  LitSphere(c, c, 58.0f, FromRGB(0x2A0A44), kAlienPurple));
    }
    FillCircle(canvas, c, c, 24.0f, LitSphere(c, c, 24.0f, FromRGB(0x2A0A44), kAlienGlow));
    FillCircle(canvas, c, c, 10.0f, LitSphere(c, c, 10.0f, kAlienDark, kAlienGreen));
    return true;
}

// The bridge's console: a dark panel across the bottom of the view with three screens.
bool DrawSceneConsole(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {MakeRoundedRect(0.0f, 10.0f, w, h + 12.0f, 12.0f)},
              WithNoise(VerticalGradient(10.0f, kNavy, h, kDeepBlue), 0.05f, 4.0f, 61));
    FillShape(canvas, {MakeRoundedRect(0.0f, 8.0f, w, 12.0f, 2.0f)}, SolidPaint(Mix(kSkyBlue, kNavy, 0.3f)));
    for (int i = 0; i < 3; ++i)
    {
        const float left = 40.0f + static_cast<float>(i) * (w - 80.0f) / 3.0f;
        const float right = left + (w - 80.0f) / 3.0f - 24.0f;
        FillShape(canvas, {MakeRoundedRect(left, 26.0f, right, h - 18.0f, 4.0f)},
                  VerticalGradient(26.0f, Mix(kSkyBlue, kDeepBlue, 0.5f), h - 18.0f, kDeepBlue));
    }
    return true;
}

// The zone map's grid: thin blue lines every 32 pixels, stronger every 128, for additive drawing.
bool DrawSceneGrid(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, size, size, 0.0f)}, [](float x, float y) {
        const auto line = [](float v) {
            const float m = std::fmod(v, 32.0f);
            const float d = std::min(m, 32.0f - m);
            const float strong = std::fmod(v, 128.0f) < 1.0f || std::fmod(v, 128.0f) > 127.0f ? 1.0f : 0.45f;
            return std::max(0.0f, 1.0f - d) * strong;
        };
        const float v = std::max(line(x), line(y));
        return CColour{v * 0.25f, v * 0.55f, v, 1.0f};
    });
    return true;
}

// The research lab's emblem: three orbits round a bright nucleus, for additive drawing.
bool DrawSceneAtom(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) / 2.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float t = static_cast<float>(i) * kPi / 3.0f;
        FillShape(canvas, {MakeEllipse(c, c, 56.0f, 18.0f, t), MakeEllipse(c, c, 53.0f, 15.5f, t)},
                  SolidPaint(kSkyBlue));
        FillCircle(canvas, c + 56.0f * std::cos(t), c + 56.0f * std::sin(t), 4.0f, SolidPaint(kIceBlue));
    }
    FillCircle(canvas, c, c, 12.0f, LitSphere(c, c, 12.0f, kSkyBlue, kWhite));
    return true;
}

// A cryo pod: a capsule of frosted glass in a dark frame, a sleeper's shadow inside.
bool DrawSceneCryoPod(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {MakeRoundedRect(2.0f, 2.0f, w - 2.0f, h - 2.0f, w / 2.0f - 2.0f)}, SolidPaint(kNavy));
    FillShape(canvas, {MakeRoundedRect(8.0f, 8.0f, w - 8.0f, h - 8.0f, w / 2.0f - 8.0f)},
              WithNoise(VerticalGradient(8.0f, kIceBlue, h - 8.0f, kSkyBlue), 0.12f, 3.0f, 71));
    FillShape(canvas, {MakeEllipse(w / 2.0f, h * 0.55f, w * 0.16f, h * 0.3f, 0.0f)},
              SolidPaint(FromRGB(0x16335E, 0.45f)));
    FillCircle(canvas, w / 2.0f, h * 0.22f, w * 0.12f, SolidPaint(FromRGB(0x16335E, 0.45f)));
    return true;
}

// The hall of fame's laurel: two arcs of gold leaves meeting below.
bool DrawSceneLaurel(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) / 2.0f;
    const float radius = c - 26.0f;
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 9; ++i)
        {
            // From the bottom (angle pi/2) up each side.
            const float t = kPi / 2.0f + static_cast<float>(side) * (0.25f + static_cast<float>(i) * 0.28f);
            const float x = c + radius * std::cos(t);
            const float y = c + radius * std::sin(t);
            const float along = t + static_cast<float>(side) * kPi / 2.0f;
            FillShape(canvas, {MakeEllipse(x + 9.0f * std::cos(along - 0.6f), y + 9.0f * std::sin(along - 0.6f), 14.0f,
                                           5.0f, along - 0.6f)},
                      LitSphere(x, y, 16.0f, kGoldDark, kGold));
            FillShape(canvas, {MakeEllipse(x + 9.0f * std::cos(along + 0.6f), y + 9.0f * std::sin(along + 0.6f), 14.0f,
                                           5.0f, along + 0.6f)},
                      LitSphere(x, y, 16.0f, kGoldDark, kGold));
        }
    return true;
}

const std::vector<CDrawing> s_sceneDrawings = {
    {"SceneStars", 256, 256, DrawSceneStars},
    {"ScenePlanet0", 192, 192, DrawScenePlanet0},
    {"ScenePlanet1", 192, 192, DrawScenePlanet1},
    {"ScenePlanet2", 192, 192, DrawScenePlanet2},
    {"ScenePlanet3", 192, 192, DrawScenePlanet3},
    {"ScenePlanet4", 192, 192, DrawScenePlanet4},
    {"SceneStation", 192, 192, DrawSceneStation},
    {"SceneStationWreck", 192, 192, DrawSceneStationWreck},
    {"SceneAlienShip", 128, 128, DrawSceneAlienShip},
    {"SceneQueen", 128, 128, DrawSceneQueen},
    {"SceneConsole", 512, 96, DrawSceneConsole},
    {"SceneGrid", 256, 256, DrawSceneGrid},
    {"SceneAtom", 128, 128, DrawSceneAtom},
    {"SceneCryoPod", 64, 128, DrawSceneCryoPod},
    {"SceneLaurel", 256, 256, DrawSceneLaurel},
};
} // namespace

void AppendSceneDrawings(std::vector<CDrawing>& list)
{
    list.insert(list.end(), s_sceneDrawings.begin(), s_sceneDrawings.end());
}
