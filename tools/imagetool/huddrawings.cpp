#include "huddrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

// The gems' colours as the asteroid field draws them: gold, ruby and diamond.
const CColour kGemDark[3] = {FromRGB(0x8A6400), FromRGB(0x7A0E22), FromRGB(0x0E5A6A)};
const CColour kGemLight[3] = {FromRGB(0xFFD84A), FromRGB(0xFF5A78), FromRGB(0x9AF6FF)};

CContour Circle(float x, float y, float radius)
{
    return MakeEllipse(x, y, radius, radius, 0.0f);
}

// A ring between two radii.
void FillRing(CCanvas& canvas, float x, float y, float outer, float inner, const CPaint& paint)
{
    FillShape(canvas, {Circle(x, y, outer), Circle(x, y, inner)}, paint);
}

// A small dark disc behind every bar icon, so it reads over any part of the field.
void DrawIconBase(CCanvas& canvas)
{
    const float c = static_cast<float>(canvas.GetWidth()) * 0.5f;
    FillCircle(canvas, c, c, c - 0.5f, SolidPaint(FromRGB(0x050B16, 0.7f)));
}

const CPaint& PlayerPaint()
{
    static const CPaint paint = VerticalGradient(2.0f, kWhite, 14.0f, kSkyBlue);
    return paint;
}

// The ship's hull: the ship's arrow, nose up.
bool DrawIconHull(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillShape(canvas, {{{8.0f, 2.0f}, {13.5f, 13.5f}, {8.0f, 11.0f}, {2.5f, 13.5f}}}, PlayerPaint());
    return true;
}

// The shield: a bright ring.
bool DrawIconShield(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillRing(canvas, 8.0f, 8.0f, 6.5f, 4.5f, SolidPaint(kSkyBlue));
    FillCircle(canvas, 8.0f, 8.0f, 2.0f, SolidPaint(kIceBlue));
    return true;
}

// Energy: a lightning bolt.
bool DrawIconEnergy(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillShape(canvas, {{{9.5f, 1.5f}, {4.0f, 9.0f}, {7.5f, 9.0f}, {6.0f, 14.5f}, {12.0f, 6.5f}, {8.5f, 6.5f}}},
              SolidPaint(kIceBlue));
    return true;
}

// The cargo hold: an open crate with a gem in it.
bool DrawIconCargo(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillShape(canvas, {MakeRoundedRect(3.0f, 6.0f, 13.0f, 13.5f, 1.0f), MakeRoundedRect(4.5f, 7.5f, 11.5f, 12.0f, 0.5f)},
              SolidPaint(kSkyBlue));
    FillShape(canvas, {{{8.0f, 2.5f}, {10.5f, 5.5f}, {8.0f, 9.5f}, {5.5f, 5.5f}}}, PlayerPaint());
    return true;
}

// The station: a ring with four spokes round a hub.
bool DrawIconStation(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillRing(canvas, 8.0f, 8.0f, 7.0f, 5.0f, SolidPaint(kIceBlue));
    FillShape(canvas, {MakeRoundedRect(7.2f, 2.0f, 8.8f, 14.0f, 0.2f)}, SolidPaint(kSkyBlue));
    FillShape(canvas, {MakeRoundedRect(2.0f, 7.2f, 14.0f, 8.8f, 0.2f)}, SolidPaint(kSkyBlue));
    FillCircle(canvas, 8.0f, 8.0f, 2.5f, LitSphere(8.0f, 8.0f, 2.5f, kNavy, kWhite));
    return true;
}

// A cut gem in its kind's colours.
bool DrawIconGem(CCanvas& canvas, int grade)
{
    DrawIconBase(canvas);
    FillShape(canvas, {{{8.0f, 1.5f}, {14.0f, 6.5f}, {8.0f, 14.5f}, {2.0f, 6.5f}}},
              VerticalGradient(1.5f, kGemLight[grade], 14.5f, kGemDark[grade]));
    FillShape(canvas, {{{8.0f, 3.0f}, {11.0f, 6.5f}, {8.0f, 7.5f}, {5.0f, 6.5f}}},
              SolidPaint(Mix(kGemLight[grade], kWhite, 0.6f)));
    return true;
}

// The battery: an upright cell with its terminal.
bool DrawIconBattery(CCanvas& canvas)
{
    DrawIconBase(canvas);
    FillShape(canvas, {MakeRoundedRect(6.5f, 1.5f, 9.5f, 3.5f, 0.5f)}, SolidPaint(kIceBlue));
    FillShape(canvas, {MakeRoundedRect(4.5f, 3.0f, 11.5f, 14.5f, 1.0f), MakeRoundedRect(5.8f, 4.3f, 10.2f, 13.2f, 0.5f)},
              SolidPaint(kIceBlue));
    FillShape(canvas, {MakeRoundedRect(6.5f, 8.5f, 9.5f, 12.5f, 0.3f)}, SolidPaint(kSkyBlue));
    return true;
}

// The radar's frame: a dark translucent screen with a light rim, a faint cross and two rings
// of range, so the blips stand out on it.
bool DrawRadarFrame(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    const CContour outer = MakeRoundedRect(0.5f, 0.5f, size - 0.5f, size - 0.5f, 8.0f);
    const CContour inner = MakeRoundedRect(2.5f, 2.5f, size - 2.5f, size - 2.5f, 6.5f);
    FillShape(canvas, {inner}, SolidPaint(FromRGB(0x06142A, 0.72f)));
    FillShape(canvas, {outer, inner}, VerticalGradient(0.0f, Mix(kSkyBlue, kWhite, 0.4f), size, kNavy));
    const CColour grid = FromRGB(0x5FB4FF, 0.22f);
    FillShape(canvas, {MakeRoundedRect(c - 0.5f, 6.0f, c + 0.5f, size - 6.0f, 0.0f)}, SolidPaint(grid));
    FillShape(canvas, {MakeRoundedRect(6.0f, c - 0.5f, size - 6.0f, c + 0.5f, 0.0f)}, SolidPaint(grid));
    FillRing(canvas, c, c, c * 0.5f + 0.5f, c * 0.5f - 0.5f, SolidPaint(grid));
    FillRing(canvas, c, c, c * 0.9f + 0.5f, c * 0.9f - 0.5f, SolidPaint(grid));
    return true;
}

// One blip: a small white square the radar tints by what it shows.
bool DrawRadarBlip(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, size, size, 0.0f)}, SolidPaint(kWhite));
    return true;
}

// The station icons: a rounded tile in the player's blues with a white sign on it.
void DrawStationTile(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    FillShape(canvas, {MakeRoundedRect(0.5f, 0.5f, size - 0.5f, size - 0.5f, 4.0f)},
              VerticalGradient(0.0f, Mix(kNavy, kSkyBlue, 0.35f), size, kDeepBlue));
    FillShape(canvas,
              {MakeRoundedRect(0.5f, 0.5f, size - 0.5f, size - 0.5f, 4.0f),
               MakeRoundedRect(1.8f, 1.8f, size - 1.8f, size - 1.8f, 3.0f)},
              SolidPaint(kSkyBlue));
}

// 0: the station is coming to dock: an arrow into a bay.
bool DrawStationDocking(CCanvas& canvas)
{
    DrawStationTile(canvas);
    FillShape(canvas, {{{4.0f, 4.0f}, {16.0f, 4.0f}, {16.0f, 16.0f}, {4.0f, 16.0f}, {4.0f, 13.0f}, {13.0f, 13.0f},
                        {13.0f, 7.0f}, {4.0f, 7.0f}}},
              SolidPaint(kIceBlue));
    FillShape(canvas, {{{3.0f, 8.5f}, {8.0f, 8.5f}, {8.0f, 6.5f}, {12.0f, 10.0f}, {8.0f, 13.5f}, {8.0f, 11.5f},
                        {3.0f, 11.5f}}},
              SolidPaint(kWhite));
    return true;
}

// 1: a turret fired: a crosshair.
bool DrawStationTurret(CCanvas& canvas)
{
    DrawStationTile(canvas);
    FillRing(canvas, 10.0f, 10.0f, 6.0f, 4.5f, SolidPaint(kWhite));
    for (const CContour& bar : {MakeRoundedRect(9.3f, 2.5f, 10.7f, 7.0f, 0.2f), MakeRoundedRect(9.3f, 13.0f, 10.7f, 17.5f, 0.2f),
                                MakeRoundedRect(2.5f, 9.3f, 7.0f, 10.7f, 0.2f), MakeRoundedRect(13.0f, 9.3f, 17.5f, 10.7f, 0.2f)})
        FillShape(canvas, {bar}, SolidPaint(kWhite));
    return true;
}

// 2: the jump is ready: two chevrons pointing up.
bool DrawStationJump(CCanvas& canvas)
{
    DrawStationTile(canvas);
    for (float top : {3.5f, 9.5f})
        FillShape(canvas, {{{10.0f, top}, {16.0f, top + 6.0f}, {13.5f, top + 6.0f}, {10.0f, top + 2.5f}, {6.5f, top + 6.0f},
                            {4.0f, top + 6.0f}}},
                  SolidPaint(top < 5.0f ? kWhite : kIceBlue));
    return true;
}

// 3: the station is moving away: a warning triangle.
bool DrawStationEvading(CCanvas& canvas)
{
    DrawStationTile(canvas);
    FillShape(canvas, {{{10.0f, 3.0f}, {17.0f, 16.0f}, {3.0f, 16.0f}}, {{10.0f, 6.5f}, {14.3f, 14.5f}, {5.7f, 14.5f}}},
              SolidPaint(kWhite));
    FillShape(canvas, {MakeRoundedRect(9.3f, 8.5f, 10.7f, 12.0f, 0.3f)}, SolidPaint(kWhite));
    FillCircle(canvas, 10.0f, 13.3f, 0.8f, SolidPaint(kWhite));
    return true;
}

// 4: ammunition running out: three shells, the last one empty.
bool DrawStationAmmo(CCanvas& canvas)
{
    DrawStationTile(canvas);
    for (int i = 0; i < 3; ++i)
    {
        const float left = 4.0f + static_cast<float>(i) * 4.5f;
        const std::vector<CContour> shell = {MakeRoundedRect(left, 6.0f, left + 3.0f, 16.0f, 1.2f)};
        if (i < 2)
            FillShape(canvas, shell, SolidPaint(kWhite));
        else
            FillShape(canvas, {shell[0], MakeRoundedRect(left + 0.8f, 6.8f, left + 2.2f, 15.2f, 0.6f)},
                      SolidPaint(kIceBlue));
    }
    return true;
}

// 5: the station wants attention: the station's ring, lit.
bool DrawStationSummary(CCanvas& canvas)
{
    DrawStationTile(canvas);
    FillRing(canvas, 10.0f, 10.0f, 7.0f, 5.0f, SolidPaint(kWhite));
    for (int i = 0; i < 4; ++i)
    {
        const float angle = static_cast<float>(i) * kPi * 0.5f;
        FillCircle(canvas, 10.0f + 6.0f * std::cos(angle), 10.0f + 6.0f * std::sin(angle), 1.6f, SolidPaint(kSkyBlue));
    }
    FillCircle(canvas, 10.0f, 10.0f, 2.5f, LitSphere(10.0f, 10.0f, 2.5f, kSkyBlue, kWhite));
    return true;
}
} // namespace

void AppendHudDrawings(std::vector<CDrawing>& list)
{
    const CDrawing drawings[] = {
        {"HudIconHull", 16, 16, DrawIconHull},
        {"HudIconShield", 16, 16, DrawIconShield},
        {"HudIconEnergy", 16, 16, DrawIconEnergy},
        {"HudIconCargo", 16, 16, DrawIconCargo},
        {"HudIconStation", 16, 16, DrawIconStation},
        {"HudIconGemNormal", 16, 16, [](CCanvas& canvas) { return DrawIconGem(canvas, 0); }},
        {"HudIconGemRare", 16, 16, [](CCanvas& canvas) { return DrawIconGem(canvas, 1); }},
        {"HudIconGemVeryRare", 16, 16, [](CCanvas& canvas) { return DrawIconGem(canvas, 2); }},
        {"HudIconBattery", 16, 16, DrawIconBattery},
        {"HudRadarFrame", 128, 128, DrawRadarFrame},
        {"HudRadarBlip", 4, 4, DrawRadarBlip},
        {"HudStationDocking", 20, 20, DrawStationDocking},
        {"HudStationTurret", 20, 20, DrawStationTurret},
        {"HudStationJump", 20, 20, DrawStationJump},
        {"HudStationEvading", 20, 20, DrawStationEvading},
        {"HudStationAmmo", 20, 20, DrawStationAmmo},
        {"HudStationSummary", 20, 20, DrawStationSummary},
    };
    list.insert(list.end(), std::begin(drawings), std::end(drawings));
}
