#include "constructdrawings.h"

#include "coveragemask.h"
#include "paints.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979f;

// A cell of the grid is 25 pixels: a one-cell picture is 24 across, a two-cell one 48, so
// neighbouring pictures keep a pixel's gap.
struct CCellSize
{
    const char* m_name;
    int32_t m_width;
    int32_t m_height;
};
const CCellSize kSizes[] = {{"1x1", 24, 24}, {"1x2", 24, 48}, {"2x1", 48, 24}, {"2x2", 48, 48}};

const char* const kKindNames[POD_ICON_COUNT] = {
    "Engine", "Generator", "Battery", "Gun",        "Missile",    "PinBeam", "Mine",
    "Drone",  "Tractor",   "MissileAmmo", "MineAmmo", "Laser", "Shield",  "Cargo",
};

// The frame of a slot and of the cursor: a bright ring with a faint fill, white so that the
// cursor's colour tints it.
bool DrawFrame(CCanvas& canvas)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    const CContour outer = MakeRoundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4.0f);
    const CContour inner = MakeRoundedRect(2.5f, 2.5f, w - 2.5f, h - 2.5f, 2.5f);
    FillShape(canvas, {inner}, SolidPaint(FromRGB(0xFFFFFF, 0.14f)));
    FillShape(canvas, {outer, inner}, SolidPaint(Mix(kIceBlue, kWhite, 0.6f)));
    return true;
}

// Symbols are given in a box's own units, -0.5 to 0.5 across and down its side, centred on the
// picture; the shapes added to one symbol form its union.
class CSymbol
{
public:
    CSymbol(CCanvas& canvas, float width, float height)
        : m_canvas(canvas), m_mask(canvas.GetWidth(), canvas.GetHeight()),
          m_centreX(static_cast<float>(canvas.GetWidth()) * 0.5f),
          m_centreY(static_cast<float>(canvas.GetHeight()) * 0.5f), m_width(width), m_height(height)
    {
    }

    CPoint At(float u, float v) const { return {m_centreX + u * m_width, m_centreY + v * m_height}; }
    float Size(float units) const { return units * std::min(m_width, m_height); }

    // An outline in the box's units.
    void Polygon(const CContour& points)
    {
        CContour contour;
        for (const CPoint& p : points)
            contour.push_back(At(p.m_x, p.m_y));
        m_mask.AddPolygon({contour});
    }
    void Polygon(std::initializer_list<CPoint> points) { Polygon(CContour(points)); }
    void Rect(float left, float top, float right, float bottom) { Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}}); }
    void Circle(float u, float v, float radius)
    {
        const CPoint centre = At(u, v);
        m_mask.AddCircle(centre.m_x, centre.m_y, Size(radius));
    }
    // A ring of a rounded rectangle, the width inside its outline.
    void Frame(float left, float top, float right, float bottom, float width)
    {
        const CPoint a = At(left, top);
        const CPoint b = At(right, bottom);
        const float w = Size(width);
        m_mask.AddPolygon({MakeRoundedRect(a.m_x, a.m_y, b.m_x, b.m_y, w),
                           MakeRoundedRect(a.m_x + w, a.m_y + w, b.m_x - w, b.m_y - w, w * 0.5f)});
    }
    // A star of the given points between the two radii, the first point straight up.
    void Star(float u, float v, int points, float outer, float inner)
    {
        CContour contour;
        for (int i = 0; i < points * 2; ++i)
        {
            const float t = kPi * static_cast<float>(i) / static_cast<float>(points) - kPi / 2.0f;
            const float r = i % 2 == 0 ? outer : inner;
            contour.push_back(At(u + r * std::cos(t), v + r * std::sin(t)));
        }
        m_mask.AddPolygon({contour});
    }

    // Paints the union: white at the top shading to ice blue, so the symbols read on the plate.
    void Fill(const CColour& top = kWhite, const CColour& bottom = kIceBlue)
    {
        const float h = static_cast<float>(m_canvas.GetHeight());
        m_canvas.Fill(m_mask, VerticalGradient(m_centreY - m_height * 0.5f, top,
                                               std::min(h, m_centreY + m_height * 0.5f), bottom));
        m_mask = CCoverageMask(m_canvas.GetWidth(), m_canvas.GetHeight());
    }

private:
    CCanvas& m_canvas;
    CCoverageMask m_mask;
    float m_centreX;
    float m_centreY;
    float m_width;
    float m_height;
};

// Accents: the glow of flames and beams.
const CColour kAccent = FromRGB(0x5FB4FF);

void SymbolEngine(CSymbol& s)
{
    s.Polygon({{-0.17f, -0.36f}, {0.17f, -0.36f}, {0.27f, -0.06f}, {-0.27f, -0.06f}});
    s.Fill();
    s.Polygon({{-0.22f, 0.0f}, {0.22f, 0.0f}, {0.1f, 0.2f}, {0.0f, 0.4f}, {-0.1f, 0.2f}});
    s.Fill(kIceBlue, kAccent);
}

void SymbolGenerator(CSymbol& s)
{
    s.Polygon({{0.1f, -0.42f}, {-0.22f, 0.06f}, {-0.03f, 0.06f}, {-0.12f, 0.42f}, {0.22f, -0.08f}, {0.03f, -0.08f}});
    s.Fill();
}

void SymbolBattery(CSymbol& s)
{
    s.Frame(-0.19f, -0.3f, 0.19f, 0.4f, 0.07f);
    s.Rect(-0.08f, -0.4f, 0.08f, -0.3f);
    s.Rect(-0.1f, 0.08f, 0.1f, 0.3f);
    s.Rect(-0.1f, -0.17f, 0.1f, 0.03f);
    s.Fill();
}

// Twin barrels on a turret.
void SymbolGun(CSymbol& s)
{
    s.Rect(-0.15f, -0.42f, -0.04f, 0.1f);
    s.Rect(0.04f, -0.42f, 0.15f, 0.1f);
    s.Circle(0.0f, 0.18f, 0.19f);
    s.Fill();
    s.Circle(0.0f, 0.18f, 0.07f);
    s.Fill(kNavy, kNavy);
}

// A missile nose up, with its fins.
void Missile(CSymbol& s, float u, float v, float scale)
{
    const auto p = [=](float x, float y) { return CPoint{u + x * scale, v + y * scale}; };
    s.Polygon({p(0.0f, -0.42f), p(0.08f, -0.24f), p(0.08f, 0.22f), p(0.2f, 0.38f), p(0.08f, 0.34f),
               p(-0.08f, 0.34f), p(-0.2f, 0.38f), p(-0.08f, 0.22f), p(-0.08f, -0.24f)});
}

void SymbolMissile(CSymbol& s)
{
    Missile(s, 0.0f, 0.0f, 1.0f);
    s.Fill();
}

void SymbolPinBeam(CSymbol& s)
{
    s.Rect(-0.05f, -0.12f, 0.05f, 0.42f);
    s.Fill(kIceBlue, kAccent);
    s.Star(0.0f, -0.16f, 4, 0.3f, 0.1f);
    s.Fill();
}

void SymbolMine(CSymbol& s)
{
    s.Star(0.0f, 0.0f, 8, 0.38f, 0.22f);
    s.Fill();
    s.Circle(0.0f, 0.0f, 0.08f);
    s.Fill(kNavy, kNavy);
}

void SymbolDrone(CSymbol& s)
{
    s.Circle(0.0f, 0.0f, 0.13f);
    s.Polygon({{-0.1f, -0.04f}, {-0.42f, -0.2f}, {-0.34f, 0.12f}, {-0.1f, 0.08f}});
    s.Polygon({{0.1f, -0.04f}, {0.42f, -0.2f}, {0.34f, 0.12f}, {0.1f, 0.08f}});
    s.Rect(-0.03f, 0.1f, 0.03f, 0.36f);
    s.Fill();
}

// A horseshoe magnet, open upwards, with bright poles.
void SymbolTractor(CSymbol& s)
{
    const float outer = 0.32f;
    const float inner = 0.15f;
    const float top = -0.34f;
    CContour shape;
    shape.push_back({-outer, top});
    for (int i = 0; i <= 16; ++i)
    {
        const float t = kPi - kPi * static_cast<float>(i) / 16.0f;
        shape.push_back({outer * std::cos(t), 0.04f + outer * std::sin(t)});
    }
    shape.push_back({outer, top});
    shape.push_back({inner, top});
    for (int i = 0; i <= 16; ++i)
    {
        const float t = kPi * static_cast<float>(i) / 16.0f;
        shape.push_back({inner * std::cos(t), 0.04f + inner * std::sin(t)});
    }
    shape.push_back({-inner, top});
    s.Polygon(shape);
    s.Fill();
    s.Rect(-outer, top, -inner, top + 0.1f);
    s.Rect(inner, top, outer, top + 0.1f);
    s.Fill(kAccent, kAccent);
}

void SymbolMissileAmmo(CSymbol& s)
{
    for (float u : {-0.24f, 0.0f, 0.24f})
        Missile(s, u, -0.06f, 0.6f);
    s.Rect(-0.4f, 0.28f, 0.4f, 0.38f);
    s.Fill();
}

void SymbolMineAmmo(CSymbol& s)
{
    s.Star(-0.19f, 0.08f, 6, 0.18f, 0.11f);
    s.Star(0.19f, 0.08f, 6, 0.18f, 0.11f);
    s.Star(0.0f, -0.2f, 6, 0.18f, 0.11f);
    s.Rect(-0.4f, 0.3f, 0.4f, 0.4f);
    s.Fill();
}

void SymbolLaser(CSymbol& s)
{
    s.Rect(-0.42f, -0.16f, -0.18f, 0.16f);
    s.Fill();
    s.Rect(-0.18f, -0.05f, 0.44f, 0.05f);
    s.Fill(kWhite, kAccent);
}

void SymbolShield(CSymbol& s)
{
    s.Polygon({{0.0f, -0.42f}, {0.33f, -0.28f}, {0.28f, 0.1f}, {0.0f, 0.42f}, {-0.28f, 0.1f}, {-0.33f, -0.28f}});
    s.Fill();
    s.Polygon({{0.0f, -0.28f}, {0.2f, -0.19f}, {0.17f, 0.06f}, {0.0f, 0.27f}, {-0.17f, 0.06f}, {-0.2f, -0.19f}});
    s.Fill(kSkyBlue, kNavy);
}

void SymbolCargo(CSymbol& s)
{
    s.Frame(-0.36f, -0.32f, 0.36f, 0.36f, 0.07f);
    s.Rect(-0.36f, -0.04f, 0.36f, 0.04f);
    s.Polygon({{-0.3f, -0.3f}, {-0.22f, -0.3f}, {0.3f, 0.3f}, {0.22f, 0.3f}});
    s.Fill();
}
} // namespace

namespace
{
void (*const kSymbols[POD_ICON_COUNT])(CSymbol&) = {
    SymbolEngine,   SymbolGenerator,   SymbolBattery,  SymbolGun,   SymbolMissile,
    SymbolPinBeam,  SymbolMine,        SymbolDrone,    SymbolTractor, SymbolMissileAmmo,
    SymbolMineAmmo, SymbolLaser,       SymbolShield,   SymbolCargo,
};

// A pod: a plate of the player's blues with a light rim, lit from the top and grained, and the
// kind's symbol on it. The symbol keeps its proportions in the middle of a longer plate; only
// the laser's beam runs along a plate two cells across.
bool DrawPodIcon(CCanvas& canvas, int kind)
{
    const float w = static_cast<float>(canvas.GetWidth());
    const float h = static_cast<float>(canvas.GetHeight());
    const CContour outer = MakeRoundedRect(1.0f, 1.0f, w - 1.0f, h - 1.0f, 4.0f);
    const CContour inner = MakeRoundedRect(2.5f, 2.5f, w - 2.5f, h - 2.5f, 3.0f);
    FillShape(canvas, {inner},
              WithNoise(VerticalGradient(0.0f, Mix(kNavy, kSkyBlue, 0.25f), h, kDeepBlue), 0.08f, 3.0f,
                        static_cast<uint32_t>(kind + 11)));
    FillShape(canvas, {outer, inner}, VerticalGradient(0.0f, Mix(kSkyBlue, kWhite, 0.5f), h, kNavy));
    const float side = std::min(w, h) - 5.0f;
    const float across = kind == POD_ICON_LASER && w > h ? w - 6.0f : side;
    CSymbol symbol(canvas, across, side);
    kSymbols[kind](symbol);
    return true;
}

template <int Kind> bool DrawIcon(CCanvas& canvas)
{
    return DrawPodIcon(canvas, Kind);
}

template <int... Kinds> void AppendIcons(std::vector<CDrawing>& list, const std::vector<std::string>& names,
                                         std::integer_sequence<int, Kinds...>)
{
    bool (*const draw[])(CCanvas&) = {DrawIcon<Kinds>...};
    size_t next = 0;
    for (const CCellSize& size : kSizes)
    {
        for (int kind = 0; kind < POD_ICON_COUNT; ++kind)
            list.push_back({names[next++].c_str(), size.m_width, size.m_height, draw[kind]});
    }
}

// The ship construct screen's hull pictures, one per hull that the stores can hold (the escape
// pod has none): the hull seen from above, nose to the right, standing behind the grid's slots.
// The picture's top-left corner is the grid's origin, so a hull of `columns` x `rows` slots
// covers the cells from (18, 3), 25 pixels each; a dark plate, so the pods' light icons and the
// slot frames stand out on it.
bool DrawConstructHull(CCanvas& canvas, int32_t columns, int32_t rows, uint32_t seed)
{
    const float left = 18.0f;
    const float top = 3.0f;
    const float right = left + 25.0f * static_cast<float>(columns);
    const float bottom = top + 25.0f * static_cast<float>(rows);
    const float middle = (top + bottom) * 0.5f;
    const float margin = 10.0f;
    const CContour outline = {{left - margin, top - margin + 6.0f}, {right - 10.0f, top - margin},
                              {right + margin + 22.0f, middle},     {right - 10.0f, bottom + margin},
                              {left - margin, bottom + margin - 6.0f}, {left - margin - 8.0f, middle + 10.0f},
                              {left - margin - 8.0f, middle - 10.0f}};
    FillShape(canvas, {outline}, SolidPaint(Mix(kNavy, kSkyBlue, 0.35f)));
    CContour inner;
    const float cx = (left + right) * 0.5f;
    for (const CPoint& p : outline)
        inner.push_back({cx + (p.m_x - cx) * 0.94f, middle + (p.m_y - middle) * 0.9f});
    FillShape(canvas, {inner}, WithNoise(VerticalGradient(top, Mix(kNavy, kDeepBlue, 0.3f), bottom, kDeepBlue), 0.06f,
                                         4.0f, seed));
    // The canopy in the nose, ahead of the slots.
    const float canopyX = right + 10.0f;
    const float canopyRadius = 5.0f;
    FillCircle(canvas, canopyX, middle, canopyRadius, LitSphere(canopyX, middle, canopyRadius, kNavy, kWhite));
    return true;
}

bool DrawConstructHull1(CCanvas& canvas) { return DrawConstructHull(canvas, 3, 2, 11); }
bool DrawConstructHull2(CCanvas& canvas) { return DrawConstructHull(canvas, 4, 2, 12); }
bool DrawConstructHull3(CCanvas& canvas) { return DrawConstructHull(canvas, 4, 3, 13); }
bool DrawConstructHull4(CCanvas& canvas) { return DrawConstructHull(canvas, 4, 4, 14); }
} // namespace

void AppendConstructDrawings(std::vector<CDrawing>& list)
{
    // The table keeps the names for the program's life: drawings hold them as plain pointers.
    static const std::vector<std::string> frameNames = [] {
        std::vector<std::string> names;
        for (const CCellSize& size : kSizes)
            names.push_back(std::string("ConstructFrame") + size.m_name);
        return names;
    }();
    static const std::vector<std::string> iconNames = [] {
        std::vector<std::string> names;
        for (const CCellSize& size : kSizes)
            for (const char* kind : kKindNames)
                names.push_back(std::string("PodIcon") + kind + size.m_name);
        return names;
    }();
    for (size_t i = 0; i < frameNames.size(); ++i)
        list.push_back({frameNames[i].c_str(), kSizes[i].m_width, kSizes[i].m_height, DrawFrame});
    AppendIcons(list, iconNames, std::make_integer_sequence<int, POD_ICON_COUNT>());
    list.push_back({"ConstructHull1", 256, 256, DrawConstructHull1});
    list.push_back({"ConstructHull2", 256, 256, DrawConstructHull2});
    list.push_back({"ConstructHull3", 256, 256, DrawConstructHull3});
    list.push_back({"ConstructHull4", 256, 256, DrawConstructHull4});
}
