/*
 * Draws the record card's medals and stars and the results panel, each scaled from the canvas
 * width. Each picture is built back to front, with FillShape and FillCircle layering shapes filled
 * with paints from paints.h. Medals and stars come in unlit and lit pairs that share one geometry
 * and differ only in colours. AppendFameDrawings copies its table of name, size and draw callback
 * onto the caller's list.
 */
#include "famedrawings.h"

#include <cmath>

#include "paints.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

// A five-pointed star around a centre, its first point straight up.
CContour MakeStar(float centreX, float centreY, float outer, float inner)
{
    CContour star;
    // Ten vertices alternate between the outer and inner radius, 36 degrees apart. The start angle
    // is -π/2, and sin(-π/2) is -1, so point 0 lands at (centreX, centreY - outer) and point 1
    // lands at -54 degrees on the inner radius.
    for (int i = 0; i < 10; ++i)
    {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        star.push_back({centreX + radius * std::cos(angle), centreY + radius * std::sin(angle)});
    }
    return star;
}

// A medal: a ribbon of two tails above a round disc lit from the upper left, with a star
// stamped in its middle. Unearned, the whole medal is a dim grey.
bool DrawMedal(CCanvas& canvas, const CColour& dark, const CColour& light, const CColour& ribbon, bool lit)
{
    const CColour grey = FromRGB(0x3A3F47);
    const CColour greyLight = FromRGB(0x6A707A);
    // Only the width is read, so the medal assumes a square canvas. At 64 this gives cx 32, cy
    // 39.68 and radius 21.76.
    const float size = static_cast<float>(canvas.GetWidth());
    const float cx = size * 0.5f;
    const float cy = size * 0.62f;
    const float radius = size * 0.34f;
    const CColour band = lit ? ribbon : FromRGB(0x2C3038);
    // The tail runs from the top edge down to the disc's centre height. It is drawn first so the
    // disc covers its lower end.
    FillShape(canvas, {{{cx - size * 0.30f, 0.0f}, {cx - size * 0.10f, 0.0f}, {cx + size * 0.06f, cy}, {cx - size * 0.14f, cy}}},
              SolidPaint(band));
    // The mirrored tail is the band darkened 25% toward black, so the two tails read as crossed.
    FillShape(canvas, {{{cx + size * 0.10f, 0.0f}, {cx + size * 0.30f, 0.0f}, {cx + size * 0.14f, cy}, {cx - size * 0.06f, cy}}},
              SolidPaint(Mix(band, FromRGB(0x000000), 0.25f)));
    // This circle is two pixels larger and drawn under the disc, so only a two-pixel rim shows
    // around it.
    FillCircle(canvas, cx, cy, radius + 2.0f, SolidPaint(lit ? Mix(dark, FromRGB(0x000000), 0.4f) : FromRGB(0x20232A)));
    // The noise seed is fixed at 31, so every run gives the same grain.
    FillCircle(canvas, cx, cy, radius,
               WithNoise(LitSphere(cx, cy, radius, lit ? dark : grey, lit ? light : greyLight), 0.06f, 4.0f, 31));
    // The star's radii are 0.62 and 0.26 of the disc, about 13.5 and 5.7 pixels on a 64 canvas.
    FillShape(canvas, {MakeStar(cx, cy, radius * 0.62f, radius * 0.26f)},
              SolidPaint(lit ? Mix(light, FromRGB(0xFFFFFF), 0.5f) : FromRGB(0x50555E)));
    return true;
}

bool DrawStar(CCanvas& canvas, bool lit)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    if (lit)
    {
        // A soft glow behind the earned star.
        FillCircle(canvas, c, c, size * 0.48f, [c, size](float x, float y) {
            // d is capped at 1, so alpha falls linearly from 0.35 at the centre to 0 at the glow's
            // edge.
            const float d = std::min(1.0f, std::hypot(x - c, y - c) / (size * 0.48f));
            return CColour{1.0f, 0.85f, 0.3f, 0.35f * (1.0f - d)};
        });
        FillShape(canvas, {MakeStar(c, c, size * 0.46f, size * 0.19f)},
                  VerticalGradient(0.0f, FromRGB(0xFFF2A0), size, FromRGB(0xE0A020)));
        return true;
    }
    FillShape(canvas, {MakeStar(c, c, size * 0.46f, size * 0.19f)}, SolidPaint(FromRGB(0x6A707A)));
    // A smaller dark star over the grey one leaves only a grey band, which gives the unearned
    // outline.
    FillShape(canvas, {MakeStar(c, c, size * 0.36f, size * 0.15f)}, SolidPaint(FromRGB(0x2E3239)));
    return true;
}

// The dark glass panel the dead screen lays its results on.
bool DrawResultsPanel(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    // The outer shape shows only as a two-pixel rim once the inset shape is drawn over it.
    FillShape(canvas, {MakeRoundedRect(0.0f, 0.0f, w, h, 10.0f)}, SolidPaint(FromRGB(0x9FD4FF, 0.85f)));
    FillShape(canvas, {MakeRoundedRect(2.0f, 2.0f, w - 2.0f, h - 2.0f, 8.0f)},
              VerticalGradient(0.0f, FromRGB(0x16335E, 0.85f), h, FromRGB(0x0B1A33, 0.85f)));
    return true;
}

const CColour kGoldDark = FromRGB(0x8A5A00);
const CColour kGoldLight = FromRGB(0xFFE27A);
const CColour kSilverDark = FromRGB(0x4A6A8A);
const CColour kSilverLight = FromRGB(0xE8F4FF);
const CColour kBronzeDark = FromRGB(0x6A3412);
const CColour kBronzeLight = FromRGB(0xF0A870);
} // namespace

void AppendFameDrawings(std::vector<CDrawing>& list)
{
    const std::vector<CDrawing> fame = {
        {"FameMedal1", 64, 64, [](CCanvas& c) { return DrawMedal(c, kGoldDark, kGoldLight, FromRGB(0x2060C0), false); }},
        {"FameMedalFront1", 64, 64, [](CCanvas& c) { return DrawMedal(c, kGoldDark, kGoldLight, FromRGB(0x2060C0), true); }},
        {"FameMedal2", 64, 64,
         [](CCanvas& c) { return DrawMedal(c, kSilverDark, kSilverLight, FromRGB(0x30A0E0), false); }},
        {"FameMedalFront2", 64, 64,
         [](CCanvas& c) { return DrawMedal(c, kSilverDark, kSilverLight, FromRGB(0x30A0E0), true); }},
        {"FameMedal3", 64, 64, [](CCanvas& c) { return DrawMedal(c, kBronzeDark, kBronzeLight, FromRGB(0xC03030), false); }},
        {"FameMedalFront3", 64, 64,
         [](CCanvas& c) { return DrawMedal(c, kBronzeDark, kBronzeLight, FromRGB(0xC03030), true); }},
        {"FameStar", 32, 32, [](CCanvas& c) { return DrawStar(c, false); }},
        {"FameStarFront", 32, 32, [](CCanvas& c) { return DrawStar(c, true); }},
        {"ResultsPanel", 128, 128, DrawResultsPanel},
    };
    // The entries are copied after whatever the list already holds.
    list.insert(list.end(), fame.begin(), fame.end());
}
