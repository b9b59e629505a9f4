#include "stationdrawings.h"

#include "paints.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979f;

// The station's layout in its 256-pixel frame, from its centre (y down): the habitat ring with
// the two port gaps where the hangar corridor crosses it, the hub with the dark hangar channel,
// and the four spokes on the diagonals. The game's data (station.txt) places the ports, turrets,
// flares and parts on the same numbers.
constexpr float kRingInner = 92.0f;
constexpr float kRingOuter = 114.0f;
constexpr float kRingGap = 40.0f; // the ring is cut where |y| < this
constexpr float kHubRadius = 50.0f;
constexpr float kChannel = 34.0f; // the hangar channel's half-height
constexpr float kSpokeWidth = 12.0f;
// The solar arrays' frames, open (long) to folded.
constexpr int kPetalFrames = 16;

// One band of the ring between the gaps: below (down) or above the corridor.
CContour RingBand(float cx, float cy, bool below)
{
    const float sign = below ? 1.0f : -1.0f;
    const float outerStart = std::asin(kRingGap / kRingOuter);
    const float innerStart = std::asin(kRingGap / kRingInner);
    const int steps = 48;
    CContour band;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = outerStart + (kPi - 2.0f * outerStart) * static_cast<float>(i) / steps;
        band.push_back({cx + kRingOuter * std::cos(t), cy + sign * kRingOuter * std::sin(t)});
    }
    for (int i = steps; i >= 0; --i)
    {
        const float t = innerStart + (kPi - 2.0f * innerStart) * static_cast<float>(i) / steps;
        band.push_back({cx + kRingInner * std::cos(t), cy + sign * kRingInner * std::sin(t)});
    }
    return band;
}

// A bar from one radius to another along an angle (radians), of a width.
CContour RadialBar(float cx, float cy, float angle, float from, float to, float width)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float hx = -s * width * 0.5f;
    const float hy = c * width * 0.5f;
    return {{cx + c * from + hx, cy + s * from + hy},
            {cx + c * to + hx, cy + s * to + hy},
            {cx + c * to - hx, cy + s * to - hy},
            {cx + c * from - hx, cy + s * from - hy}};
}

// A lit window: a soft ice-blue halo round a white point.
void DrawWindow(CCanvas& canvas, float x, float y)
{
    FillCircle(canvas, x, y, 2.6f, SolidPaint(FromRGB(0xBFE6FF, 0.45f)));
    FillCircle(canvas, x, y, 1.3f, SolidPaint(kWhite));
}

void DrawHull(CCanvas& canvas, bool bayOpen)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;

    // The spokes first, under the ring and the hub.
    for (int i = 0; i < 4; ++i)
    {
        const float angle = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
        FillShape(canvas, {RadialBar(c, c, angle, kHubRadius - 4.0f, kRingInner + 4.0f, kSpokeWidth + 3.0f)},
                  SolidPaint(kNavy));
        FillShape(canvas, {RadialBar(c, c, angle, kHubRadius - 4.0f, kRingInner + 4.0f, kSpokeWidth - 3.0f)},
                  WithNoise(SolidPaint(Mix(kSkyBlue, kNavy, 0.35f)), 0.08f, 3.0f, 31 + i));
    }

    // The habitat ring: a navy rim round a lit plate, pale at the top.
    for (const bool below : {false, true})
    {
        FillShape(canvas, {RingBand(c, c, below)}, SolidPaint(kNavy));
        CCoverageMask plate(canvas.GetWidth(), canvas.GetHeight());
        CContour inner;
        for (const CPoint& p : RingBand(c, c, below))
        {
            // Shrunk towards the ring's middle line, so a rim shows on both edges.
            const float dx = p.m_x - c;
            const float dy = p.m_y - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float mid = (kRingInner + kRingOuter) * 0.5f;
            const float k = (mid + (r - mid) * 0.7f) / r;
            inner.push_back({c + dx * k, c + dy * k});
        }
        plate.AddPolygon({inner});
        // Mid blues, so that the windows stand out bright against them.
        canvas.Fill(plate, WithNoise(VerticalGradient(c - kRingOuter, Mix(kSkyBlue, kNavy, 0.25f),
                                                      c + kRingOuter, Mix(kSkyBlue, kNavy, 0.55f)),
                                     0.1f, 4.0f, below ? 5 : 6));
    }
    // The docking collars: bright caps on the ring's cut ends.
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f})
        {
            const float x0 = c + sx * std::sqrt(kRingInner * kRingInner - kRingGap * kRingGap);
            const float x1 = c + sx * std::sqrt(kRingOuter * kRingOuter - kRingGap * kRingGap);
            const float y = c + sy * kRingGap;
            FillShape(canvas,
                      {{{std::min(x0, x1), y - 3.0f},
                        {std::max(x0, x1), y - 3.0f},
                        {std::max(x0, x1), y + 3.0f},
                        {std::min(x0, x1), y + 3.0f}}},
                      SolidPaint(kWhite));
        }
    // Rows of lit windows round the ring, none on the collars or where the turrets sit.
    for (int i = 0; i < 48; ++i)
    {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 48.0f;
        const float y = std::sin(angle) * (kRingInner + kRingOuter) * 0.5f;
        if (std::fabs(y) < kRingGap + 6.0f || i % 6 == 0)
            continue;
        const float r = (kRingInner + kRingOuter) * 0.5f;
        DrawWindow(canvas, c + std::cos(angle) * (r - 5.0f), c + std::sin(angle) * (r - 5.0f));
        DrawWindow(canvas, c + std::cos(angle) * (r + 5.0f), c + std::sin(angle) * (r + 5.0f));
    }

    // The hub: a lit dome in a navy rim, cut by the dark hangar channel with its landing lights.
    FillCircle(canvas, c, c, kHubRadius, SolidPaint(kNavy));
    FillCircle(canvas, c, c, kHubRadius - 4.0f,
               LitSphere(c, c, kHubRadius - 4.0f, Mix(kNavy, kSkyBlue, 0.3f), kIceBlue));
    const float mouth = std::sqrt(kHubRadius * kHubRadius - kChannel * kChannel);
    CContour channel;
    for (int i = 0; i <= 16; ++i)
    {
        const float t = -std::asin(kChannel / kHubRadius) +
                        2.0f * std::asin(kChannel / kHubRadius) * static_cast<float>(i) / 16;
        channel.push_back({c + kHubRadius * std::cos(t), c + kHubRadius * std::sin(t)});
    }
    for (int i = 0; i <= 16; ++i)
    {
        const float t = kPi - std::asin(kChannel / kHubRadius) +
                        2.0f * std::asin(kChannel / kHubRadius) * static_cast<float>(i) / 16;
        channel.push_back({c + kHubRadius * std::cos(t), c + kHubRadius * std::sin(t)});
    }
    FillShape(canvas, {channel},
              VerticalGradient(c - kChannel, kDeepBlue, c + kChannel, Mix(kDeepBlue, kNavy, 0.6f)));
    for (int i = -4; i <= 4; ++i)
    {
        const float x = c + static_cast<float>(i) * mouth / 4.5f;
        FillCircle(canvas, x, c - kChannel + 5.0f, 1.4f, SolidPaint(kSkyBlue));
        FillCircle(canvas, x, c + kChannel - 5.0f, 1.4f, SolidPaint(kSkyBlue));
    }
    // Windows round the dome above and below the channel.
    for (int i = 0; i < 16; ++i)
    {
        const float angle = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / 16.0f;
        const float y = std::sin(angle) * (kHubRadius - 9.0f);
        if (std::fabs(y) < kChannel + 3.0f)
            continue;
        DrawWindow(canvas, c + std::cos(angle) * (kHubRadius - 9.0f), c + y);
    }

    if (bayOpen)
    {
        // The super weapon's bay in the middle of the channel, glowing.
        FillCircle(canvas, c, c, 22.0f, SolidPaint(FromRGB(0x5FB4FF, 0.35f)));
        FillCircle(canvas, c, c, 15.0f, SolidPaint(FromRGB(0xBFE6FF, 0.7f)));
        FillCircle(canvas, c, c, 8.0f, SolidPaint(kWhite));
    }
}

bool DrawStationBody(CCanvas& canvas)
{
    DrawHull(canvas, false);
    return true;
}

bool DrawStationBodyFired(CCanvas& canvas)
{
    DrawHull(canvas, true);
    return true;
}

// The super weapon's shot: a white core in layers of blue glow, in the middle of the hull's frame.
bool DrawStationShot(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, 40.0f, SolidPaint(FromRGB(0x3A7BFF, 0.18f)));
    FillCircle(canvas, c, c, 28.0f, SolidPaint(FromRGB(0x5FB4FF, 0.4f)));
    FillCircle(canvas, c, c, 18.0f, SolidPaint(FromRGB(0xBFE6FF, 0.8f)));
    FillCircle(canvas, c, c, 10.0f, SolidPaint(kWhite));
    return true;
}

// A solar array, pointing up from the frame's centre (its root, which the game places on the
// ring): long and open at frame 0, folded down to a stub at the last frame.
bool DrawPetal(CCanvas& canvas, int frame)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const float open = 1.0f - 0.8f * static_cast<float>(frame) / static_cast<float>(kPetalFrames - 1);
    const float length = (c - 1.0f) * open;
    const float half = 6.5f;
    // The mast, then the panel on it.
    FillShape(canvas, {{{c - 1.5f, c}, {c + 1.5f, c}, {c + 1.5f, c - length}, {c - 1.5f, c - length}}},
              SolidPaint(kIceBlue));
    if (length < 6.0f)
        return true;
    const float top = c - length;
    const float bottom = c - 4.0f;
    FillShape(canvas, {{{c - half, bottom}, {c + half, bottom}, {c + half, top}, {c - half, top}}},
              SolidPaint(kNavy));
    const int cells = std::max(1, static_cast<int>((bottom - top) / 5.0f));
    const float cell = (bottom - top - 1.0f) / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i)
        for (const float side : {-1.0f, 1.0f})
        {
            const float x0 = c + (side < 0.0f ? -half + 1.0f : 0.75f);
            const float x1 = c + (side < 0.0f ? -0.75f : half - 1.0f);
            const float y0 = top + 1.0f + cell * static_cast<float>(i);
            FillShape(canvas, {{{x0, y0}, {x1, y0}, {x1, y0 + cell - 1.0f}, {x0, y0 + cell - 1.0f}}},
                      VerticalGradient(y0, kSkyBlue, y0 + cell, Mix(kSkyBlue, kNavy, 0.4f)));
        }
    return true;
}

// A hangar beacon: lit (a white point in a blue glow) or dim.
bool DrawBeacon(CCanvas& canvas, bool lit)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    if (lit)
    {
        FillCircle(canvas, c, c, c - 0.5f, SolidPaint(FromRGB(0x5FB4FF, 0.35f)));
        FillCircle(canvas, c, c, c * 0.55f, SolidPaint(FromRGB(0xBFE6FF, 0.8f)));
        FillCircle(canvas, c, c, c * 0.3f, SolidPaint(kWhite));
    }
    else
    {
        FillCircle(canvas, c, c, c * 0.35f, SolidPaint(Mix(kNavy, kSkyBlue, 0.3f)));
    }
    return true;
}

// One half of a hangar door: a pale plate with a navy rim and two warning stripes.
bool DrawPortGate(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    FillShape(canvas, {MakeRoundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 2.5f)}, SolidPaint(kNavy));
    FillShape(canvas, {MakeRoundedRect(2.0f, 2.0f, w - 2.0f, h - 2.0f, 1.5f)},
              WithNoise(VerticalGradient(0.0f, kWhite, h, kIceBlue), 0.06f, 2.0f, 17));
    for (const float y : {h * 0.3f, h * 0.62f})
        FillShape(canvas, {{{2.0f, y}, {w - 2.0f, y}, {w - 2.0f, y + 3.0f}, {2.0f, y + 3.0f}}},
                  SolidPaint(kSkyBlue));
    return true;
}

template <int Frame> bool PetalFrame(CCanvas& canvas)
{
    return DrawPetal(canvas, Frame);
}

// The names made for the frames; a deque never moves what it holds, so the drawings can keep
// pointers to the texts.
std::deque<std::string>& FrameNames()
{
    static std::deque<std::string> names;
    return names;
}

template <int... Frames> void AddPetals(std::vector<CDrawing>& list, std::integer_sequence<int, Frames...>)
{
    const auto add = [&](int frame, bool (*draw)(CCanvas&))
    {
        FrameNames().push_back("StationPetal" + std::to_string(frame));
        list.push_back({FrameNames().back().c_str(), 48, 48, draw});
    };
    (add(Frames, &PetalFrame<Frames>), ...);
}
} // namespace

void AppendStationDrawings(std::vector<CDrawing>& list)
{
    list.push_back({"StationBody", 256, 256, DrawStationBody});
    list.push_back({"StationBodyFired", 256, 256, DrawStationBodyFired});
    list.push_back({"StationShot", 256, 256, DrawStationShot});
    list.push_back({"StationBeaconLit", 16, 16, [](CCanvas& canvas) { return DrawBeacon(canvas, true); }});
    list.push_back({"StationBeaconDim", 16, 16, [](CCanvas& canvas) { return DrawBeacon(canvas, false); }});
    list.push_back({"StationPortGate", 14, 34, DrawPortGate});
    AddPetals(list, std::make_integer_sequence<int, kPetalFrames>());
}
