#include "turretdrawings.h"

#include "paints.h"

#include <cmath>
#include <deque>
#include <string>
#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979f;
// A turret's frames: one full turn, the first facing up. The game picks the frame of the
// turret's angle and turns the sprite by the rest of the step.
constexpr int kTurretFrames = 16;

// The outline given facing up around the canvas centre, turned clockwise by the angle (radians).
CContour Turned(const CCanvas& canvas, std::initializer_list<CPoint> points, float angle)
{
    const float cx = static_cast<float>(canvas.GetWidth()) * 0.5f;
    const float cy = static_cast<float>(canvas.GetHeight()) * 0.5f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CContour contour;
    for (const CPoint& p : points)
        contour.push_back({cx + p.m_x * c - p.m_y * s, cy + p.m_x * s + p.m_y * c});
    return contour;
}

// The turntable both turrets sit on: a navy ring round a lit pale-blue dome.
void DrawBase(CCanvas& canvas, float radius)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, radius, SolidPaint(kNavy));
    FillCircle(canvas, c, c, radius * 0.8f, LitSphere(c, c, radius * 0.8f, kNavy, kIceBlue));
}

// The cannon: two long, thin barrels with white muzzles, side by side.
bool DrawCannon(CCanvas& canvas, int frame)
{
    const float angle = 2.0f * kPi * static_cast<float>(frame) / static_cast<float>(kTurretFrames);
    DrawBase(canvas, 7.0f);
    for (const float side : {-2.2f, 2.2f})
    {
        FillShape(canvas, {Turned(canvas, {{side - 1.2f, 1.0f}, {side + 1.2f, 1.0f}, {side + 1.2f, -11.0f}, {side - 1.2f, -11.0f}}, angle)},
                  SolidPaint(kSkyBlue));
        FillShape(canvas, {Turned(canvas, {{side - 1.4f, -9.0f}, {side + 1.4f, -9.0f}, {side + 1.4f, -11.5f}, {side - 1.4f, -11.5f}}, angle)},
                  SolidPaint(kWhite));
    }
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, 2.5f, SolidPaint(kWhite));
    return true;
}

// The gem vacuum: a short nozzle flaring into a wide funnel with a bright ring round its dark
// mouth.
bool DrawVacuum(CCanvas& canvas, int frame)
{
    const float angle = 2.0f * kPi * static_cast<float>(frame) / static_cast<float>(kTurretFrames);
    DrawBase(canvas, 6.5f);
    FillShape(canvas, {Turned(canvas, {{-2.0f, 0.0f}, {2.0f, 0.0f}, {6.0f, -9.0f}, {-6.0f, -9.0f}}, angle)},
              SolidPaint(kSkyBlue));
    FillShape(canvas, {Turned(canvas, {{-6.5f, -8.0f}, {6.5f, -8.0f}, {6.5f, -10.5f}, {-6.5f, -10.5f}}, angle)},
              SolidPaint(kWhite));
    FillShape(canvas, {Turned(canvas, {{-4.5f, -8.6f}, {4.5f, -8.6f}, {4.5f, -9.9f}, {-4.5f, -9.9f}}, angle)},
              SolidPaint(kDeepBlue));
    return true;
}

template <int Frame> bool CannonFrame(CCanvas& canvas)
{
    return DrawCannon(canvas, Frame);
}

template <int Frame> bool VacuumFrame(CCanvas& canvas)
{
    return DrawVacuum(canvas, Frame);
}

// The names made for the frames; a deque never moves what it holds, so the drawings can keep
// pointers to the texts.
std::deque<std::string>& FrameNames()
{
    static std::deque<std::string> names;
    return names;
}

template <int... Frames> void AddTurrets(std::vector<CDrawing>& list, std::integer_sequence<int, Frames...>)
{
    const auto add = [&](const char* name, int frame, bool (*draw)(CCanvas&))
    {
        FrameNames().push_back(std::string(name) + std::to_string(frame));
        list.push_back({FrameNames().back().c_str(), 24, 24, draw});
    };
    (add("TurretCannon", Frames, &CannonFrame<Frames>), ...);
    (add("TurretVacuum", Frames, &VacuumFrame<Frames>), ...);
}
} // namespace

void AppendTurretDrawings(std::vector<CDrawing>& list)
{
    AddTurrets(list, std::make_integer_sequence<int, kTurretFrames>());
}
