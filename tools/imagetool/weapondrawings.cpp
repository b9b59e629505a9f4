#include "weapondrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>

namespace
{
constexpr float kTurn = 6.28318530717959f;

// A soft round light: opaque white in the middle, fading to nothing at the radius.
CPaint Light(float x, float y, float radius, const CColour& colour)
{
    return [=](float px, float py) {
        const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / radius;
        CColour c = colour;
        const float f = std::max(0.0f, 1.0f - d);
        c.m_a = colour.m_a * f * f;
        return c;
    };
}

// The seeker missile, nose up: a white body with a sky-blue band, navy fins and a blue-white
// flame behind it.
bool DrawWeaponMissile(CCanvas& canvas)
{
    FillCircle(canvas, 8.0f, 27.0f, 5.0f, Light(8.0f, 27.0f, 5.0f, kIceBlue));
    FillShape(canvas, {{{8.0f, 17.0f}, {13.0f, 25.0f}, {3.0f, 25.0f}}}, SolidPaint(kNavy));
    FillShape(canvas, {MakeEllipse(8.0f, 13.0f, 3.0f, 10.0f, 0.0f)},
              VerticalGradient(3.0f, kWhite, 23.0f, kIceBlue));
    FillShape(canvas, {MakeRoundedRect(5.0f, 9.0f, 11.0f, 11.0f, 0.0f)}, SolidPaint(kSkyBlue));
    return true;
}

// The proximity mine: a dark steel ball with six spikes and a cyan light in its middle that
// the effect makes blink.
bool DrawWeaponMine(CCanvas& canvas)
{
    for (int32_t i = 0; i < 6; ++i)
    {
        const float a = kTurn * static_cast<float>(i) / 6.0f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        FillShape(canvas,
                  {{{16.0f + c * 15.0f, 16.0f + s * 15.0f},
                    {16.0f + c * 8.0f - s * 2.5f, 16.0f + s * 8.0f + c * 2.5f},
                    {16.0f + c * 8.0f + s * 2.5f, 16.0f + s * 8.0f - c * 2.5f}}},
                  SolidPaint(kSkyBlue));
    }
    FillCircle(canvas, 16.0f, 16.0f, 9.5f, LitSphere(16.0f, 16.0f, 9.5f, kDeepBlue, kNavy));
    FillCircle(canvas, 16.0f, 16.0f, 5.0f, Light(16.0f, 16.0f, 5.0f, FromRGB(0x7FFFFF)));
    FillCircle(canvas, 16.0f, 16.0f, 2.0f, SolidPaint(kWhite));
    return true;
}

// The shield's bubble: a faint blue fill with a bright rim, brightest on the upper left where
// the light falls.
bool DrawShieldBubble(CCanvas& canvas)
{
    FillCircle(canvas, 32.0f, 32.0f, 31.5f, [](float x, float y) {
        const float dx = x - 32.0f;
        const float dy = y - 32.0f;
        const float d = std::sqrt(dx * dx + dy * dy) / 31.5f;
        const float rim = std::max(0.0f, 1.0f - std::fabs(d - 0.92f) / 0.1f);
        const float lit = 0.75f + 0.25f * std::max(0.0f, -(dx + dy) / (31.5f * 1.4142f));
        CColour c = Mix(kSkyBlue, kWhite, rim * 0.7f);
        c.m_a = std::min(1.0f, 0.12f + rim * lit);
        return c;
    });
    return true;
}
// The wing drone, nose up: a small white dart with sky-blue wings and a glowing eye.
bool DrawWingDrone(CCanvas& canvas)
{
    FillShape(canvas, {{{12.0f, 6.0f}, {22.0f, 19.0f}, {12.0f, 15.0f}, {2.0f, 19.0f}}}, SolidPaint(kSkyBlue));
    FillShape(canvas, {MakeEllipse(12.0f, 12.0f, 3.5f, 10.0f, 0.0f)}, VerticalGradient(2.0f, kWhite, 22.0f, kIceBlue));
    FillCircle(canvas, 12.0f, 9.0f, 2.5f, LitSphere(12.0f, 9.0f, 2.5f, kNavy, FromRGB(0x7FFFFF)));
    return true;
}

// A station turret turned by the frame's step of 22.5 degrees, clockwise from pointing up: a
// round navy base and, for the cannon, a twin barrel, for the vacuum turret a wide funnel.
bool DrawTurret(CCanvas& canvas, int32_t frame, bool vacuum)
{
    const float a = kTurn * static_cast<float>(frame) / 16.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // A point given for the turret pointing up, turned about the centre.
    const auto turned = [c, s](float x, float y) {
        const float dx = x - 12.0f;
        const float dy = y - 12.0f;
        return CPoint{12.0f + dx * c - dy * s, 12.0f + dx * s + dy * c};
    };
    if (vacuum)
        FillShape(canvas, {{turned(6.0f, 0.5f), turned(18.0f, 0.5f), turned(14.5f, 11.0f), turned(9.5f, 11.0f)}},
                  SolidPaint(kIceBlue));
    else
        for (float x : {9.0f, 13.5f})
            FillShape(canvas, {{turned(x, 1.0f), turned(x + 1.5f, 1.0f), turned(x + 1.5f, 11.0f), turned(x, 11.0f)}},
                      SolidPaint(kWhite));
    FillCircle(canvas, 12.0f, 12.0f, 7.5f, LitSphere(12.0f, 12.0f, 7.5f, kNavy, kSkyBlue));
    FillCircle(canvas, 12.0f, 12.0f, 2.5f, SolidPaint(vacuum ? FromRGB(0x7FFFFF) : kIceBlue));
    return true;
}

template <int Frame, bool Vacuum> bool TurretFrame(CCanvas& canvas)
{
    return DrawTurret(canvas, Frame, Vacuum);
}

// The sixteen frames of a turret, named <name><frame>; a deque never moves what it holds, so the
// drawings can keep pointers to the texts.
template <bool Vacuum, int... Frames>
void AddTurret(std::vector<CDrawing>& list, const char* name, std::integer_sequence<int, Frames...>)
{
    static std::deque<std::string> names;
    const auto add = [&](int frame, bool (*draw)(CCanvas&)) {
        names.push_back(std::string(name) + std::to_string(frame));
        list.push_back({names.back().c_str(), 24, 24, draw});
    };
    (add(Frames, &TurretFrame<Frames, Vacuum>), ...);
}
} // namespace

void AppendWeaponDrawings(std::vector<CDrawing>& list)
{
    list.push_back({"WeaponMissile", 16, 32, DrawWeaponMissile});
    list.push_back({"WeaponMine", 32, 32, DrawWeaponMine});
    list.push_back({"ShieldBubble", 64, 64, DrawShieldBubble});
    list.push_back({"WingDrone", 24, 24, DrawWingDrone});
    AddTurret<false>(list, "TurretCannon", std::make_integer_sequence<int, 16>());
    AddTurret<true>(list, "TurretVacuum", std::make_integer_sequence<int, 16>());
}
