#include "asteroiddrawings.h"

#include "paints.h"

#include <cmath>
#include <deque>
#include <string>
#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979f;
// The frames of a turning rock: one full turn.
constexpr int kRockFrames = 8;

// Rocks in greys and browns; the gems in three colours no rock or ship has.
const CColour kRockDark[2] = {FromRGB(0x2E2A28), FromRGB(0x3A2A1E)};
const CColour kRockLight[2] = {FromRGB(0xA8A29A), FromRGB(0xB08A62)};
const CColour kGemColours[3][2] = {{FromRGB(0x8A6400), FromRGB(0xFFD84A)},  // normal: gold
                                   {FromRGB(0x7A0E22), FromRGB(0xFF5A78)},  // rare: ruby
                                   {FromRGB(0x0E5A6A), FromRGB(0x9AF6FF)}}; // very rare: diamond
const CColour kAlienGreen = FromRGB(0x3CCB5A);
const CColour kAlienPurple = FromRGB(0x8A3CC8);

void Fill(CCanvas& canvas, const std::vector<CContour>& contours, const CPaint& paint)
{
    CCoverageMask mask(canvas.GetWidth(), canvas.GetHeight());
    mask.AddPolygon(contours);
    canvas.Fill(mask, paint);
}

void FillDisc(CCanvas& canvas, float x, float y, float radius, const CPaint& paint)
{
    CCoverageMask mask(canvas.GetWidth(), canvas.GetHeight());
    mask.AddCircle(x, y, radius);
    canvas.Fill(mask, paint);
}

// A lumpy outline: the radius varies with noise around the circle, turned by the angle so the
// frames of one rock show the same lump travelling round.
CContour RockOutline(float centre, float radius, float turn, uint32_t seed)
{
    CContour outline;
    const int points = 48;
    for (int i = 0; i < points; ++i)
    {
        const float t = 2.0f * kPi * static_cast<float>(i) / points;
        const float lump = ValueNoise(std::cos(t) * 1.6f + 5.0f, std::sin(t) * 1.6f + 5.0f, seed);
        const float r = radius * (0.78f + 0.22f * lump);
        outline.push_back({centre + r * std::cos(t + turn), centre + r * std::sin(t + turn)});
    }
    return outline;
}

// A rock of the given size turned to its frame: lit from the upper left, with a grain and a few
// craters that turn with it. Explosive rocks glow along their cracks.
bool DrawRock(CCanvas& canvas, int variant, int frame, uint32_t seed, bool explosive)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float centre = size * 0.5f;
    const float radius = size * 0.47f;
    const float turn = 2.0f * kPi * static_cast<float>(frame) / kRockFrames;
    const CColour dark = explosive ? FromRGB(0x3A1A12) : kRockDark[variant % 2];
    const CColour light = explosive ? FromRGB(0x9A5A3A) : kRockLight[variant % 2];
    const CPaint body = WithNoise(LitSphere(centre, centre, radius, dark, light), 0.18f, size / 10.0f, seed);
    Fill(canvas, {RockOutline(centre, radius, turn, seed)}, body);
    for (int crater = 0; crater < 3; ++crater)
    {
        const float angle = turn + 2.1f * static_cast<float>(crater) + static_cast<float>(seed % 7);
        const float distance = radius * (0.25f + 0.15f * static_cast<float>(crater));
        const float x = centre + distance * std::cos(angle);
        const float y = centre + distance * std::sin(angle);
        const float r = radius * (0.16f - 0.03f * static_cast<float>(crater));
        FillDisc(canvas, x, y, r, SolidPaint(Mix(dark, FromRGB(0x000000), 0.3f)));
        FillDisc(canvas, x - r * 0.2f, y - r * 0.2f, r * 0.7f, SolidPaint(Mix(dark, light, 0.35f)));
    }
    if (explosive)
    {
        for (int crack = 0; crack < 3; ++crack)
        {
            const float angle = turn + 2.0f * kPi * static_cast<float>(crack) / 3.0f;
            Fill(canvas,
                 {MakeEllipse(centre + radius * 0.35f * std::cos(angle), centre + radius * 0.35f * std::sin(angle),
                              radius * 0.4f, radius * 0.05f, angle)},
                 SolidPaint(FromRGB(0xFF8A2A, 0.9f)));
        }
        FillDisc(canvas, centre, centre, radius * 0.12f, SolidPaint(FromRGB(0xFFD060)));
    }
    return true;
}

// A cut gem: a six-sided stone with a light upper facet and a dark lower one.
bool DrawGem(CCanvas& canvas, int grade)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    const float r = size * 0.46f;
    const CColour& dark = kGemColours[grade][0];
    const CColour& light = kGemColours[grade][1];
    CContour stone;
    for (int i = 0; i < 6; ++i)
    {
        const float t = kPi / 6.0f + 2.0f * kPi * static_cast<float>(i) / 6.0f;
        stone.push_back({c + r * std::cos(t), c + r * std::sin(t)});
    }
    Fill(canvas, {stone}, VerticalGradient(c - r, light, c + r, dark));
    Fill(canvas, {{{c - r * 0.45f, c - r * 0.2f}, {c, c - r * 0.75f}, {c + r * 0.45f, c - r * 0.2f}, {c, c + r * 0.1f}}},
         SolidPaint(Mix(light, kWhite, 0.55f)));
    FillDisc(canvas, c - r * 0.3f, c - r * 0.35f, r * 0.12f, SolidPaint(kWhite));
    return true;
}

// A pod: a rounded capsule in the player's blues; the drive pod has an engine bell, the
// equipment pod white bands, the wreck pod scorch marks.
bool DrawPod(CCanvas& canvas, int kind)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    Fill(canvas, {MakeRoundedRect(size * 0.12f, size * 0.22f, size * 0.8f, size * 0.78f, size * 0.2f)},
         LitSphere(c, c, size * 0.45f, kNavy, kIceBlue));
    if (kind == 0) // drive
        Fill(canvas, {{{size * 0.8f, size * 0.35f}, {size * 0.98f, size * 0.25f}, {size * 0.98f, size * 0.75f},
                       {size * 0.8f, size * 0.65f}}},
             SolidPaint(FromRGB(0xFF9A3A)));
    else if (kind == 1) // equipment
        for (float x : {0.3f, 0.5f, 0.62f})
            Fill(canvas, {MakeRoundedRect(size * x, size * 0.22f, size * (x + 0.06f), size * 0.78f, 0.5f)},
                 SolidPaint(kWhite));
    else // wreck
        for (int i = 0; i < 3; ++i)
            FillDisc(canvas, size * (0.3f + 0.18f * static_cast<float>(i)), size * (0.4f + 0.1f * static_cast<float>(i % 2)),
                     size * 0.09f, SolidPaint(FromRGB(0x1A1410, 0.85f)));
    FillDisc(canvas, size * 0.32f, size * 0.42f, size * 0.07f, SolidPaint(FromRGB(0xBFF0FF)));
    return true;
}

// A small miner's habitat on a rock: a grey rock with a lit blue dome and a beacon.
bool DrawCrewSite(CCanvas& canvas)
{
    DrawRock(canvas, 0, 0, 41, false);
    const float size = static_cast<float>(canvas.GetWidth());
    FillDisc(canvas, size * 0.5f, size * 0.45f, size * 0.2f, LitSphere(size * 0.5f, size * 0.45f, size * 0.2f, kNavy, kSkyBlue));
    FillDisc(canvas, size * 0.5f, size * 0.45f, size * 0.08f, SolidPaint(kIceBlue));
    FillDisc(canvas, size * 0.72f, size * 0.28f, size * 0.05f, SolidPaint(FromRGB(0xFFFFFF)));
    return true;
}

// A crew man in a white suit with a blue visor.
bool DrawCrewMan(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    Fill(canvas, {MakeRoundedRect(size * 0.25f, size * 0.45f, size * 0.75f, size * 0.95f, size * 0.15f)}, SolidPaint(kWhite));
    FillDisc(canvas, size * 0.5f, size * 0.3f, size * 0.24f, SolidPaint(kWhite));
    FillDisc(canvas, size * 0.5f, size * 0.3f, size * 0.14f, SolidPaint(kSkyBlue));
    return true;
}

// A friendly alien: a green body with purple eyes.
bool DrawFriendlyAlien(CCanvas& canvas)
{
    const float size = static_cast<float>(canvas.GetWidth());
    FillDisc(canvas, size * 0.5f, size * 0.55f, size * 0.42f, LitSphere(size * 0.5f, size * 0.55f, size * 0.42f, FromRGB(0x145A24), kAlienGreen));
    FillDisc(canvas, size * 0.36f, size * 0.45f, size * 0.1f, SolidPaint(kAlienPurple));
    FillDisc(canvas, size * 0.64f, size * 0.45f, size * 0.1f, SolidPaint(kAlienPurple));
    return true;
}

// The aliens' station: a green disc with a purple ring and lit ports; the broken one is dark
// and cracked, its lights out.
bool DrawAlienStation(CCanvas& canvas, bool broken)
{
    const float size = static_cast<float>(canvas.GetWidth());
    const float c = size * 0.5f;
    const CColour green = broken ? FromRGB(0x2A4030) : kAlienGreen;
    const CColour purple = broken ? FromRGB(0x3A2A48) : kAlienPurple;
    const CContour outer = MakeEllipse(c, c, size * 0.48f, size * 0.48f, 0.0f);
    const CContour inner = MakeEllipse(c, c, size * 0.36f, size * 0.36f, 0.0f);
    Fill(canvas, {outer, inner}, WithNoise(SolidPaint(purple), 0.1f, 6.0f, 9));
    FillDisc(canvas, c, c, size * 0.3f, WithNoise(LitSphere(c, c, size * 0.3f, Mix(green, FromRGB(0x000000), 0.6f), green), 0.12f, 8.0f, 5));
    for (int i = 0; i < 8; ++i)
    {
        const float t = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        FillDisc(canvas, c + size * 0.42f * std::cos(t), c + size * 0.42f * std::sin(t), size * 0.03f,
                 SolidPaint(broken ? FromRGB(0x202020) : FromRGB(0xE8FFD0)));
    }
    if (broken)
        for (int i = 0; i < 3; ++i)
        {
            const float t = 1.3f + 2.0f * static_cast<float>(i);
            Fill(canvas, {MakeEllipse(c + size * 0.2f * std::cos(t), c + size * 0.2f * std::sin(t), size * 0.22f, size * 0.015f, t)},
                 SolidPaint(FromRGB(0x0A0A0A)));
        }
    return true;
}

template <int Size, int Variant, int Frame, bool Explosive> bool RockFrame(CCanvas& canvas)
{
    return DrawRock(canvas, Variant, Frame, static_cast<uint32_t>(Size * 7 + Variant * 13), Explosive);
}

// The names made for the rock frames; a deque never moves what it holds, so the drawings can
// keep pointers to the texts.
std::deque<std::string>& FrameNames()
{
    static std::deque<std::string> names;
    return names;
}

// The eight frames of one rock, named <name><variant letter><frame>.
template <int Size, int Variant, bool Explosive, int... Frames>
void AddRock(std::vector<CDrawing>& list, const char* name, std::integer_sequence<int, Frames...>)
{
    const char letter = static_cast<char>('A' + Variant);
    const auto add = [&](int frame, bool (*draw)(CCanvas&))
    {
        FrameNames().push_back(std::string(name) + letter + std::to_string(frame));
        list.push_back({FrameNames().back().c_str(), Size, Size, draw});
    };
    (add(Frames, &RockFrame<Size, Variant, Frames, Explosive>), ...);
}
} // namespace

void AppendAsteroidDrawings(std::vector<CDrawing>& list)
{
    const auto frames = std::make_integer_sequence<int, kRockFrames>();
    AddRock<32, 0, false>(list, "RockSmall", frames);
    AddRock<32, 1, false>(list, "RockSmall", frames);
    AddRock<64, 0, false>(list, "RockMedium", frames);
    AddRock<64, 1, false>(list, "RockMedium", frames);
    AddRock<96, 0, false>(list, "RockLarge", frames);
    AddRock<96, 1, false>(list, "RockLarge", frames);
    AddRock<96, 0, true>(list, "RockExplosive", frames);
    list.push_back({"GemNormal", 16, 16, [](CCanvas& canvas) { return DrawGem(canvas, 0); }});
    list.push_back({"GemNormalLarge", 24, 24, [](CCanvas& canvas) { return DrawGem(canvas, 0); }});
    list.push_back({"GemRare", 16, 16, [](CCanvas& canvas) { return DrawGem(canvas, 1); }});
    list.push_back({"GemRareLarge", 24, 24, [](CCanvas& canvas) { return DrawGem(canvas, 1); }});
    list.push_back({"GemVeryRare", 16, 16, [](CCanvas& canvas) { return DrawGem(canvas, 2); }});
    list.push_back({"GemVeryRareLarge", 24, 24, [](CCanvas& canvas) { return DrawGem(canvas, 2); }});
    list.push_back({"CrewSite", 64, 64, DrawCrewSite});
    list.push_back({"CrewMan", 16, 16, DrawCrewMan});
    list.push_back({"PodDrive", 32, 32, [](CCanvas& canvas) { return DrawPod(canvas, 0); }});
    list.push_back({"PodEquipment", 32, 32, [](CCanvas& canvas) { return DrawPod(canvas, 1); }});
    list.push_back({"PodWreck", 32, 32, [](CCanvas& canvas) { return DrawPod(canvas, 2); }});
    list.push_back({"AlienStation", 128, 128, [](CCanvas& canvas) { return DrawAlienStation(canvas, false); }});
    list.push_back({"AlienStationBroken", 128, 128, [](CCanvas& canvas) { return DrawAlienStation(canvas, true); }});
    list.push_back({"FriendlyAlien", 16, 16, DrawFriendlyAlien});
}
