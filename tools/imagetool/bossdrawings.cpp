#include "bossdrawings.h"

#include "aliendrawing.h"

#include <cmath>

namespace
{
// A warm magma glow for the last zone's boss: hot magenta fading to violet.
constexpr CColour kMagmaHot = FromRGB(0xFF3CA0);

float Centre(const CCanvas& canvas)
{
    return static_cast<float>(canvas.GetWidth()) * 0.5f;
}

// A ring between two radii, as one shape with a hole.
std::vector<CContour> Ring(float c, float inner, float outer)
{
    CContour hole = MakeEllipse(c, c, inner, inner, 0.0f);
    return {MakeEllipse(c, c, outer, outer, 0.0f), CContour(hole.rbegin(), hole.rend())};
}

// A glowing core the player learns to aim at.
void DrawCore(CCanvas& canvas, float radius)
{
    const float c = Centre(canvas);
    FillCircle(canvas, c, c, radius * 1.25f, SolidPaint(kAlienDark));
    FillCircle(canvas, c, c, radius, LitSphere(c, c, radius, kAlienPurple, kAlienGlow));
}

// The star boss: eight long lime points about a purple disc and its core.
bool DrawStarBoss(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {Star(c, c, c * 0.42f, c * 0.98f, 8, 0.0f)}, SolidPaint(kAlienDark));
    FillShape(canvas, {Star(c, c, c * 0.36f, c * 0.9f, 8, 0.0f)},
              WithNoise(LitSphere(c, c, c * 0.9f, kAlienGreen, kAlienLime), 0.1f, 8.0f, 101));
    FillCircle(canvas, c, c, c * 0.5f, WithNoise(LitSphere(c, c, c * 0.5f, kAlienDark, kAlienPurple), 0.08f, 6.0f, 103));
    DrawCore(canvas, c * 0.16f);
    return true;
}

// One of the star boss's armour plates: a violet shield with a lime rim.
bool DrawStarArmour(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {MakeRoundedRect(c * 0.1f, c * 0.1f, c * 1.9f, c * 1.9f, c * 0.45f)}, SolidPaint(kAlienLime));
    FillShape(canvas, {MakeRoundedRect(c * 0.25f, c * 0.25f, c * 1.75f, c * 1.75f, c * 0.35f)},
              WithNoise(LitSphere(c, c, c, kAlienPurple, kAlienViolet), 0.1f, 3.0f, 107));
    return true;
}

// The magma boss: a dark lumpy body split by glowing magenta cracks.
bool DrawMagmaBoss(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {Star(c, c, c * 0.8f, c * 0.96f, 14, 0.1f)},
              WithNoise(LitSphere(c, c, c, kAlienDark, kAlienPurple), 0.18f, 10.0f, 109));
    for (int crack = 0; crack < 7; ++crack)
    {
        const float a = static_cast<float>(crack) * 2.0f * kPi / 7.0f;
        FillShape(canvas, {MakeEllipse(c + std::sin(a) * c * 0.45f, c - std::cos(a) * c * 0.45f, c * 0.34f, c * 0.035f,
                                       a + kPi * 0.5f)},
                  SolidPaint(kMagmaHot));
    }
    FillCircle(canvas, c, c, c * 0.3f, WithNoise(LitSphere(c, c, c * 0.3f, kAlienPurple, kMagmaHot), 0.1f, 4.0f, 113));
    DrawCore(canvas, c * 0.14f);
    return true;
}

// A magma boss's arm: a stone fist studded with lime spikes, the same from every side.
bool DrawMagmaArm(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {Star(c, c, c * 0.62f, c * 0.98f, 9, 0.0f)}, SolidPaint(kAlienLime));
    FillCircle(canvas, c, c, c * 0.7f, WithNoise(LitSphere(c, c, c * 0.7f, kAlienDark, kAlienGreen), 0.15f, 3.0f, 127));
    FillCircle(canvas, c, c, c * 0.22f, LitSphere(c, c, c * 0.22f, kAlienPurple, kMagmaHot));
    return true;
}

// One of the magma boss's crust plates: a cooled purple slab with a hot seam.
bool DrawMagmaPlate(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {Star(c, c, c * 0.72f, c * 0.95f, 6, 0.3f)},
              WithNoise(LitSphere(c, c, c, kAlienPurple, kAlienViolet), 0.12f, 3.0f, 131));
    FillShape(canvas, {MakeEllipse(c, c, c * 0.6f, c * 0.08f, 0.6f)}, SolidPaint(kMagmaHot));
    return true;
}

// The rain boss: a wide green ring round a dark well and its core; its pods and segments sit on
// the ring.
bool DrawRainBoss(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, Ring(c, c * 0.5f, c * 0.97f), SolidPaint(kAlienDark));
    FillShape(canvas, Ring(c, c * 0.56f, c * 0.9f), WithNoise(LitSphere(c, c, c * 0.9f, kAlienGreen, kAlienLime), 0.1f, 8.0f, 137));
    FillCircle(canvas, c, c, c * 0.5f, WithNoise(LitSphere(c, c, c * 0.5f, kAlienDark, kAlienPurple), 0.06f, 6.0f, 139));
    DrawCore(canvas, c * 0.18f);
    return true;
}

// A rain pod: a violet dome that carries a gun.
bool DrawRainPod(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillCircle(canvas, c, c, c * 0.95f, SolidPaint(kAlienDark));
    FillCircle(canvas, c, c, c * 0.82f, LitSphere(c, c, c * 0.82f, kAlienPurple, kAlienViolet));
    FillCircle(canvas, c, c, c * 0.25f, LitSphere(c, c, c * 0.25f, kAlienPurple, kAlienGlow));
    return true;
}

// A rain segment: a green armour block between two pods.
bool DrawRainSegment(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {MakeRoundedRect(c * 0.1f, c * 0.3f, c * 1.9f, c * 1.7f, c * 0.25f)}, SolidPaint(kAlienDark));
    FillShape(canvas, {MakeRoundedRect(c * 0.2f, c * 0.4f, c * 1.8f, c * 1.6f, c * 0.2f)},
              WithNoise(VerticalGradient(0.0f, kAlienLime, c * 2.0f, kAlienGreen), 0.12f, 3.0f, 149));
    return true;
}

// The tron boss: a hard-edged octagon ruled by a lime grid, its core at the crossing.
bool DrawTronBoss(CCanvas& canvas)
{
    const float c = Centre(canvas);
    CContour octagon;
    for (int i = 0; i < 8; ++i)
    {
        const float a = (static_cast<float>(i) + 0.5f) * kPi / 4.0f;
        octagon.push_back({c + std::sin(a) * c * 0.97f, c - std::cos(a) * c * 0.97f});
    }
    FillShape(canvas, {octagon}, SolidPaint(kAlienDark));
    FillShape(canvas, {Shrunk(canvas, octagon, 0.9f)}, WithNoise(LitSphere(c, c, c, kAlienPurple, kAlienViolet), 0.06f, 8.0f, 151));
    for (int line = -3; line <= 3; ++line)
    {
        const float at = c + static_cast<float>(line) * c * 0.25f;
        FillShape(canvas, {MakeRoundedRect(at - 2.0f, c * 0.3f, at + 2.0f, c * 1.7f, 1.0f)}, SolidPaint(kAlienLime));
        FillShape(canvas, {MakeRoundedRect(c * 0.3f, at - 2.0f, c * 1.7f, at + 2.0f, 1.0f)}, SolidPaint(kAlienLime));
    }
    DrawCore(canvas, c * 0.15f);
    return true;
}

// A tron plate: a square purple tile with a lime frame.
bool DrawTronPlate(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {MakeRoundedRect(c * 0.08f, c * 0.08f, c * 1.92f, c * 1.92f, c * 0.1f)}, SolidPaint(kAlienLime));
    FillShape(canvas, {MakeRoundedRect(c * 0.3f, c * 0.3f, c * 1.7f, c * 1.7f, c * 0.06f)},
              WithNoise(SolidPaint(kAlienPurple), 0.1f, 3.0f, 157));
    return true;
}

// A tron beam cannon: a long lime barrel on a violet mount, pointing up.
bool DrawTronCannon(CCanvas& canvas)
{
    const float c = Centre(canvas);
    FillShape(canvas, {MakeRoundedRect(c * 0.78f, 0.0f, c * 1.22f, c * 1.2f, c * 0.1f)}, SolidPaint(kAlienLime));
    FillCircle(canvas, c, c * 1.2f, c * 0.7f, LitSphere(c, c * 1.2f, c * 0.7f, kAlienDark, kAlienViolet));
    FillCircle(canvas, c, c * 1.2f, c * 0.2f, LitSphere(c, c * 1.2f, c * 0.2f, kAlienPurple, kAlienGlow));
    return true;
}

// The disc boss: a purple hub with four lime cradles where its discs dock.
bool DrawDiscBoss(CCanvas& canvas)
{
    const float c = Centre(canvas);
    for (int cradle = 0; cradle < 4; ++cradle)
    {
        const float a = (static_cast<float>(cradle) + 0.5f) * kPi * 0.5f;
        const float x = c + std::sin(a) * c * 0.62f;
        const float y = c - std::cos(a) * c * 0.62f;
        FillCircle(canvas, x, y, c * 0.34f, SolidPaint(kAlienDark));
        FillCircle(canvas, x, y, c * 0.28f, LitSphere(x, y, c * 0.28f, kAlienGreen, kAlienLime));
    }
    FillCircle(canvas, c, c, c * 0.6f, SolidPaint(kAlienDark));
    FillCircle(canvas, c, c, c * 0.54f, WithNoise(LitSphere(c, c, c * 0.54f, kAlienPurple, kAlienViolet), 0.08f, 6.0f, 163));
    DrawCore(canvas, c * 0.18f);
    return true;
}

// A boss disc: a green saw-edged disc; its frame (0 to 3) sets how many violet marks it bears, so
// the four discs are told apart.
bool DrawBossDisc(CCanvas& canvas, int marks)
{
    const float c = Centre(canvas);
    FillShape(canvas, {Star(c, c, c * 0.84f, c * 0.98f, 16, 0.0f)}, SolidPaint(kAlienLime));
    FillCircle(canvas, c, c, c * 0.85f, WithNoise(LitSphere(c, c, c * 0.85f, kAlienGreen, kAlienLime), 0.1f, 3.0f, 167));
    for (int i = 0; i <= marks; ++i)
    {
        const float a = static_cast<float>(i) * kPi * 0.5f;
        FillCircle(canvas, c + std::sin(a) * c * 0.55f, c - std::cos(a) * c * 0.55f, c * 0.12f, SolidPaint(kAlienPurple));
    }
    return true;
}

// The disc's spinning decoration: three curved violet blades about a glowing hub.
bool DrawDiscSpinner(CCanvas& canvas)
{
    const float c = Centre(canvas);
    for (int blade = 0; blade < 3; ++blade)
    {
        const float a = static_cast<float>(blade) * 2.0f * kPi / 3.0f;
        FillShape(canvas, {MakeEllipse(c + std::sin(a) * c * 0.35f, c - std::cos(a) * c * 0.35f, c * 0.38f, c * 0.12f,
                                       a + 0.6f)},
                  SolidPaint(kAlienViolet));
    }
    FillCircle(canvas, c, c, c * 0.18f, LitSphere(c, c, c * 0.18f, kAlienPurple, kAlienGlow));
    return true;
}

const std::vector<CDrawing> s_bossDrawings = {
    {"StarBoss", 320, 320, DrawStarBoss},
    {"StarArmour", 72, 72, DrawStarArmour},
    {"MagmaBoss", 320, 320, DrawMagmaBoss},
    {"MagmaArm", 80, 80, DrawMagmaArm},
    {"MagmaPlate", 48, 48, DrawMagmaPlate},
    {"RainBoss", 352, 352, DrawRainBoss},
    {"RainPod", 44, 44, DrawRainPod},
    {"RainSegment", 52, 52, DrawRainSegment},
    {"TronBoss", 320, 320, DrawTronBoss},
    {"TronPlate", 40, 40, DrawTronPlate},
    {"TronCannon", 48, 48, DrawTronCannon},
    {"DiscBoss", 288, 288, DrawDiscBoss},
    {"BossDisc0", 72, 72, [](CCanvas& canvas) { return DrawBossDisc(canvas, 0); }},
    {"BossDisc1", 72, 72, [](CCanvas& canvas) { return DrawBossDisc(canvas, 1); }},
    {"BossDisc2", 72, 72, [](CCanvas& canvas) { return DrawBossDisc(canvas, 2); }},
    {"BossDisc3", 72, 72, [](CCanvas& canvas) { return DrawBossDisc(canvas, 3); }},
    {"DiscSpinner", 64, 64, DrawDiscSpinner},
};
} // namespace

void AppendBossDrawings(std::vector<CDrawing>& list)
{
    list.insert(list.end(), s_bossDrawings.begin(), s_bossDrawings.end());
}
