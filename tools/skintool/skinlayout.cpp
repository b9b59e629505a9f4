/*
 * Builds the default skin's layout from fixed pixel positions on a 256 x 256 texture, and draws
 * that texture from the same positions. BuildLayout gathers the rectangles into sections (four
 * window styles, tooltips, alert box and conversation), then adds the top-level cursor and arrow
 * pieces, the border sizes and the font and sound names. GetDefaultSkinLayout builds this once and
 * keeps it. WriteSkinText turns a layout into the skin file's nested text. DrawSkinTexture paints
 * every panel, caption, close box and small shape onto one canvas through coverage masks, with
 * later fills lying over earlier ones.
 */
#include "skinlayout.h"

#include "canvas.h"
#include "coveragemask.h"
#include "paints.h"

#include <cstdio>

namespace
{
// Serves as both the layout's size and the canvas's side; kMouseY plus kCursor reaches exactly
// this edge.
constexpr int32_t kTextureSize = 256;

// Keeps the colour and replaces only its alpha.
CColour WithAlpha(CColour colour, float alpha)
{
    colour.m_a = alpha;
    return colour;
}

// A square frame drawn whole and cut into its nine pieces: four corners of border x border,
// four edges one border thick and the flat middle the skin stretches over an area.
struct CPanel
{
    int32_t m_x;
    int32_t m_y;
    int32_t m_size;
    // m_border is both the side of each corner and the thickness of each edge; the middle is a
    // square of m_size - 2 x m_border.
    int32_t m_border;
    CColour m_plate;
    CColour m_rim;
};

// The colours of one window style and its caption bar and close box.
struct CWindowStyle
{
    CColour m_plate;
    CColour m_rim;
    CColour m_captionTop;
    CColour m_captionBottom;
};

// Styles 0-3: the standard frame, a darker one with an ice rim, a see-through one and a plain
// solid one.
const CWindowStyle kWindowStyles[4] = {
    {WithAlpha(kNavy, 0.9f), Mix(kSkyBlue, kWhite, 0.4f), kSkyBlue, kNavy},
    {WithAlpha(kDeepBlue, 0.95f), kIceBlue, kIceBlue, kSkyBlue},
    {WithAlpha(kNavy, 0.6f), kSkyBlue, WithAlpha(kSkyBlue, 0.8f), WithAlpha(kNavy, 0.8f)},
    {kDeepBlue, Mix(kSkyBlue, kNavy, 0.4f), kNavy, kDeepBlue},
};

// Where the pieces lie: window styles along the top, their caption bars and close boxes below,
// then tooltips, alert boxes, conversations and the list button's arrows; the cursors at the
// bottom left. Every piece keeps a gap to the next, so filtering never mixes two.
constexpr int32_t kWindowBorder = 4;
constexpr int32_t kWindowPanel = 16;
constexpr int32_t kCaptionWidth = 32;
constexpr int32_t kCaptionHeight = 16;
constexpr int32_t kCloseBox = 12;
constexpr int32_t kLargeBorder = 8;
constexpr int32_t kLargePanel = 24;
constexpr int32_t kBubble = 16;
constexpr int32_t kFlashyWidth = 16;
constexpr int32_t kFlashyHeight = 8;
constexpr int32_t kArrowWidth = 12;
constexpr int32_t kArrowHeight = 16;
constexpr int32_t kCursor = 16;

// Panels 16 wide at a stride of 24 leave 8 pixels between styles; style 3 ends at 88.
int32_t WindowPanelX(int32_t style)
{
    return style * 24;
}
constexpr int32_t kWindowPanelY = 0;
// Captions 32 wide at a stride of 40 place style 3 from 120 to 152, before the close boxes begin
// at 160.
int32_t CaptionX(int32_t style)
{
    return style * 40;
}
// Captions and close boxes fill rows 24 to 40, which leaves 8 pixels below the window panels
// (ending at 16) and 8 above the row at 48.
constexpr int32_t kCaptionY = 24;
// Close boxes 12 wide at a stride of 16 leave a 4-pixel gap; style 3 ends at 220.
int32_t CloseBoxX(int32_t style)
{
    return 160 + style * 16;
}
constexpr int32_t kCloseBoxY = 24;
// Along the row at y 48 the pieces lie as follows: tooltip 0 to 16, bubble 24 to 40, alert box 48
// to 72, conversation 80 to 104, flashy thing 112 to 128, and the arrows 136 to 148 and 152 to
// 164.
const CPanel kTooltipPanel{0, 48, kWindowPanel, kWindowBorder, WithAlpha(kDeepBlue, 0.9f), kIceBlue};
constexpr int32_t kBubbleX = 24;
constexpr int32_t kBubbleY = 48;
const CPanel kAlertPanel{48, 48, kLargePanel, kLargeBorder, WithAlpha(kNavy, 0.95f), kIceBlue};
const CPanel kConversationPanel{80, 48, kLargePanel, kLargeBorder, WithAlpha(kDeepBlue, 0.9f), kSkyBlue};
constexpr int32_t kFlashyX = 112;
constexpr int32_t kFlashyY = 48;
constexpr int32_t kLeftArrowX = 136;
constexpr int32_t kRightArrowX = 152;
constexpr int32_t kArrowY = 48;
constexpr int32_t kMouseNormalX = 0;
constexpr int32_t kMouseWaitX = 24;
// The cursors take the last 16 rows, 240 to 256.
constexpr int32_t kMouseY = 240;

// style indexes kWindowStyles directly, so it must be 0 to 3.
CPanel WindowPanel(int32_t style)
{
    return {WindowPanelX(style), kWindowPanelY, kWindowPanel, kWindowBorder, kWindowStyles[style].m_plate,
            kWindowStyles[style].m_rim};
}

CSkinPiece Piece(const char* key, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return CSkinPiece{key, x, y, w, h};
}

// The nine pieces of a panel under the skin's names.
void AddPanelPieces(const CPanel& panel, std::vector<CSkinPiece>& pieces)
{
    // For a window panel (s 16, b 4) at x 24, the corners are 4 x 4 at x 24 and 36, the edges are
    // 8 long and the middle is 8 x 8. The large panels (s 24, b 8) also give an 8 x 8 middle.
    const int32_t x = panel.m_x;
    const int32_t y = panel.m_y;
    const int32_t s = panel.m_size;
    const int32_t b = panel.m_border;
    pieces.push_back(Piece("frame_tl_corner", x, y, b, b));
    pieces.push_back(Piece("frame_tr_corner", x + s - b, y, b, b));
    pieces.push_back(Piece("frame_bl_corner", x, y + s - b, b, b));
    pieces.push_back(Piece("frame_br_corner", x + s - b, y + s - b, b, b));
    pieces.push_back(Piece("frame_top", x + b, y, s - 2 * b, b));
    pieces.push_back(Piece("frame_left", x, y + b, b, s - 2 * b));
    pieces.push_back(Piece("frame_right", x + s - b, y + b, b, s - 2 * b));
    pieces.push_back(Piece("frame_bottom", x + b, y + s - b, s - 2 * b, b));
    pieces.push_back(Piece("background_color", x + b, y + b, s - 2 * b, s - 2 * b));
}

// Sections keep the order they are pushed in, which is the order WriteSkinText writes them. The
// window sections are named window0 to window3.
CSkinLayout BuildLayout()
{
    CSkinLayout layout;
    layout.m_width = kTextureSize;
    layout.m_height = kTextureSize;
    for (int32_t style = 0; style < 4; ++style)
    {
        CSkinSection section{"window" + std::to_string(style), {}};
        AddPanelPieces(WindowPanel(style), section.m_pieces);
        section.m_pieces.push_back(Piece("frame_closebox", CloseBoxX(style), kCloseBoxY, kCloseBox, kCloseBox));
        section.m_pieces.push_back(Piece("frame_caption", CaptionX(style), kCaptionY, kCaptionWidth, kCaptionHeight));
        layout.m_sections.push_back(section);
    }
    CSkinSection tooltips{"tooltips", {}};
    AddPanelPieces(kTooltipPanel, tooltips.m_pieces);
    tooltips.m_pieces.push_back(Piece("frame_br_corner_sb", kBubbleX, kBubbleY, kBubble, kBubble));
    layout.m_sections.push_back(tooltips);
    CSkinSection alertBox{"alertbox", {}};
    AddPanelPieces(kAlertPanel, alertBox.m_pieces);
    layout.m_sections.push_back(alertBox);
    CSkinSection conversation{"conversation", {}};
    AddPanelPieces(kConversationPanel, conversation.m_pieces);
    conversation.m_pieces.push_back(Piece("flashy_thing", kFlashyX, kFlashyY, kFlashyWidth, kFlashyHeight));
    layout.m_sections.push_back(conversation);

    // The cursors and list-button arrows sit outside every section, at the skin's top level.
    layout.m_pieces = {
        Piece("mouse_normal", kMouseNormalX, kMouseY, kCursor, kCursor),
        Piece("mouse_wait", kMouseWaitX, kMouseY, kCursor, kCursor),
        Piece("listbutton_leftarrow", kLeftArrowX, kArrowY, kArrowWidth, kArrowHeight),
        Piece("listbutton_rightarrow", kRightArrowX, kArrowY, kArrowWidth, kArrowHeight),
    };
    // Each size repeats the constant used to cut or draw the matching pieces, so the numbers in
    // the file and the drawn texture cannot drift apart.
    layout.m_sizes = {
        {"windowborderwidth", kWindowBorder},
        {"windowborderheight", kWindowBorder},
        {"buttonborderwidth", kWindowBorder},
        {"buttonborderheight", kWindowBorder},
        {"windowcaptionheight", kCaptionHeight},
        {"closeboxwidth", kCloseBox},
        {"closeboxheight", kCloseBox},
        {"listbuttonarrowwidth", kArrowWidth},
        {"conversationborderwidth", kLargeBorder},
        {"conversationborderheight", kLargeBorder},
        {"conversationflashythingwidth", kFlashyWidth},
        {"conversationflashythingheight", kFlashyHeight},
        {"tooltip_borderwidth", kWindowBorder},
        {"tooltip_borderheight", kWindowBorder},
        {"tooltip_frame_br_sb_xsize", kBubble},
        {"tooltip_frame_br_sb_ysize", kBubble},
        {"alertbox_borderwidth", kLargeBorder},
        {"alertbox_borderheight", kLargeBorder},
    };
    layout.m_texts = {
        {"systemfont", "system_font"},
        {"font0", "uifont0"},
        {"font1", "uifont1"},
        {"font2", "uifont2"},
        {"font3", "uifont3"},
        {"default_select", "data/sfx/ui/select.wav"},
        {"default_backout", "data/sfx/ui/backout.wav"},
        {"default_incdec", "data/sfx/ui/incdec.wav"},
        {"default_navigate", "data/sfx/ui/navigate.wav"},
        {"default_alert", "data/sfx/ui/alert.wav"},
    };
    return layout;
}

// The key is left-aligned in 22 columns, followed by the four numbers; for the tooltip's top-left
// corner these are 0, 48, 4, 4. snprintf cuts any line past 159 characters rather than overflowing
// the buffer.
std::string PieceLine(const CSkinPiece& piece, const char* indent)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s%-22s %d, %d, %d, %d\n", indent, piece.m_key.c_str(), piece.m_x, piece.m_y,
                  piece.m_w, piece.m_h);
    return line;
}

// A panel: a rounded plate inside a thin rim, flat in colour so that its stretched edges and
// middle join without seams.
void DrawPanel(CCanvas& canvas, const CPanel& panel)
{
    const float left = static_cast<float>(panel.m_x);
    const float top = static_cast<float>(panel.m_y);
    const float size = static_cast<float>(panel.m_size);
    // For a window panel the outer radius is 3.5 and the inner 2.25. The outer edges sit half a
    // pixel in and the inner ones 1.75 pixels in, so the rim is 1.25 pixels wide.
    const float radius = static_cast<float>(panel.m_border) - 0.5f;
    const CContour outer = MakeRoundedRect(left + 0.5f, top + 0.5f, left + size - 0.5f, top + size - 0.5f, radius);
    const CContour inner =
        MakeRoundedRect(left + 1.75f, top + 1.75f, left + size - 1.75f, top + size - 1.75f, radius - 1.25f);
    // The plate is filled first and the rim over it, each from its own canvas-sized mask.
    CCoverageMask plate(canvas.GetWidth(), canvas.GetHeight());
    plate.AddPolygon({inner});
    canvas.Fill(plate, SolidPaint(panel.m_plate));
    CCoverageMask rim(canvas.GetWidth(), canvas.GetHeight());
    // The outer and inner contours together make the rim's band around the plate.
    rim.AddPolygon({outer, inner});
    canvas.Fill(rim, SolidPaint(panel.m_rim));
}

void FillPolygon(CCanvas& canvas, const CContour& contour, const CColour& colour)
{
    CCoverageMask mask(canvas.GetWidth(), canvas.GetHeight());
    mask.AddPolygon({contour});
    canvas.Fill(mask, SolidPaint(colour));
}

// Offsets a shape given in a piece's own pixels to where the piece lies.
CContour At(float x, float y, std::initializer_list<CPoint> points)
{
    CContour contour;
    for (const CPoint& point : points)
        contour.push_back({x + point.m_x, y + point.m_y});
    return contour;
}

// A caption bar: lighter at the top, with a bright line along its upper edge.
void DrawCaption(CCanvas& canvas, int32_t style)
{
    const CWindowStyle& colours = kWindowStyles[style];
    const float x = static_cast<float>(CaptionX(style));
    const float y = static_cast<float>(kCaptionY);
    CCoverageMask bar(canvas.GetWidth(), canvas.GetHeight());
    // The gradient runs from m_captionTop at the bar's first row to m_captionBottom 16 pixels
    // down.
    bar.AddPolygon({At(x, y, {{0, 0}, {kCaptionWidth, 0}, {kCaptionWidth, kCaptionHeight}, {0, kCaptionHeight}})});
    canvas.Fill(bar, VerticalGradient(y, colours.m_captionTop, y + kCaptionHeight, colours.m_captionBottom));
    // A one-pixel line over row 0, half-way towards white at 0.9 alpha. It is drawn after the
    // gradient so that it lies on top.
    FillPolygon(canvas, At(x, y, {{0, 0}, {kCaptionWidth, 0}, {kCaptionWidth, 1}, {0, 1}}),
                WithAlpha(Mix(colours.m_captionTop, kWhite, 0.5f), 0.9f));
}

// A close box: a framed square with a cross.
void DrawCloseBox(CCanvas& canvas, int32_t style)
{
    const float x = static_cast<float>(CloseBoxX(style));
    const float y = static_cast<float>(kCloseBoxY);
    const float s = static_cast<float>(kCloseBox);
    // The box reuses DrawPanel with a border of 3, so its corners round at 2.5 and its rim is ice
    // blue in every style.
    DrawPanel(canvas, {CloseBoxX(style), kCloseBoxY, kCloseBox, 3, kWindowStyles[style].m_plate, kIceBlue});
    CCoverageMask cross(canvas.GetWidth(), canvas.GetHeight());
    // Both arms run from 3.2 to 8.8 inside the 12-pixel box, each a quad w wide on either side of
    // a diagonal. Both arms go into one mask, so their crossing is filled only once.
    const float a = 3.2f;
    const float b = s - 3.2f;
    const float w = 0.9f;
    cross.AddPolygon({At(x, y, {{a - w, a}, {a, a - w}, {b + w, b}, {b, b + w}})});
    cross.AddPolygon({At(x, y, {{b, a - w}, {b + w, a}, {a, b + w}, {a - w, b}})});
    canvas.Fill(cross, SolidPaint(kWhite));
}

// The tooltip's bottom-right corner with the speech bubble's tail running down and right.
void DrawBubbleCorner(CCanvas& canvas)
{
    const float x = static_cast<float>(kBubbleX);
    const float y = static_cast<float>(kBubbleY);
    const float b = static_cast<float>(kWindowBorder);
    // The rim shape covers the corner square up to b - 0.5, then a tail out to 15.5, 15.5 near the
    // piece's far corner. The plate-coloured shape drawn over it is inset to b - 1.75 and 12.5,
    // which leaves an outline like the panel's rim.
    FillPolygon(canvas, At(x, y, {{0, 0}, {b - 0.5f, 0}, {b - 0.5f, b + 2}, {15.5f, 15.5f}, {b + 2, b - 0.5f},
                                  {0, b - 0.5f}}),
                kTooltipPanel.m_rim);
    FillPolygon(canvas, At(x, y, {{0, 0}, {b - 1.75f, 0}, {b - 1.75f, b + 1}, {12.5f, 12.5f}, {b + 1, b - 1.75f},
                                  {0, b - 1.75f}}),
                kTooltipPanel.m_plate);
}

// The alert box's continue marker: a chevron pointing down.
void DrawFlashyThing(CCanvas& canvas)
{
    // The chevron fits inside the 16 x 8 piece: its arms end at x 1 and 15, its point sits at x 8,
    // and it is two pixels thick.
    FillPolygon(canvas,
                At(kFlashyX, kFlashyY, {{1, 1}, {8, 5.5f}, {15, 1}, {15, 3}, {8, 7.5f}, {1, 3}}), kIceBlue);
}

void DrawArrows(CCanvas& canvas)
{
    // Mirror-image triangles in 12 x 16 pieces, both spanning 1.5 to 10.5 across and centred on
    // row 8.
    FillPolygon(canvas, At(kLeftArrowX, kArrowY, {{10.5f, 2}, {10.5f, 14}, {1.5f, 8}}), kIceBlue);
    FillPolygon(canvas, At(kRightArrowX, kArrowY, {{1.5f, 2}, {10.5f, 8}, {1.5f, 14}}), kIceBlue);
}

// The pointer: a white arrow with a dark edge, its tip at the piece's top-left corner.
void DrawCursors(CCanvas& canvas)
{
    // The dark shape is drawn first and a smaller white shape inside it, so the dark shows only as
    // an edge.
    FillPolygon(canvas,
                At(kMouseNormalX, kMouseY,
                   {{0, 0}, {0, 14.5f}, {4, 11}, {6.8f, 16}, {9.6f, 14.8f}, {7, 10}, {12, 10}}),
                FromRGB(0x000814, 0.9f));
    FillPolygon(canvas,
                At(kMouseNormalX, kMouseY,
                   {{1.2f, 2.6f}, {1.2f, 12}, {4.3f, 9.2f}, {7.3f, 14.4f}, {8.1f, 14}, {5.3f, 8.8f}, {9.2f, 8.8f}}),
                kWhite);
    // Waiting: a ring, brighter on one side.
    const float cx = static_cast<float>(kMouseWaitX) + 8.0f;
    // The ring is centred in its 16-pixel piece with radii 7 and 4, making it 3 pixels wide. Its
    // gradient spans the full height, from ice blue at the top to sky blue at the bottom.
    const float cy = static_cast<float>(kMouseY) + 8.0f;
    CCoverageMask ring(canvas.GetWidth(), canvas.GetHeight());
    ring.AddPolygon({MakeEllipse(cx, cy, 7.0f, 7.0f, 0.0f), MakeEllipse(cx, cy, 4.0f, 4.0f, 0.0f)});
    canvas.Fill(ring, VerticalGradient(cy - 7.0f, kIceBlue, cy + 7.0f, kSkyBlue));
}
} // namespace

const CSkinLayout& GetDefaultSkinLayout()
{
    // Built on the first call only, since a function-local static is initialised once; the
    // returned reference stays valid for the whole program.
    static const CSkinLayout layout = BuildLayout();
    return layout;
}

// Sections are indented four spaces with their pieces at eight. Then come the top-level pieces,
// the sizes and the texts, all inside one skin block.
std::string WriteSkinText(const CSkinLayout& layout)
{
    std::string text = "// The default skin of the user interface; made by skintool with its texture.\nskin\n{\n";
    for (const CSkinSection& section : layout.m_sections)
    {
        text += "    " + section.m_name + "\n    {\n";
        for (const CSkinPiece& piece : section.m_pieces)
            text += PieceLine(piece, "        ");
        text += "    }\n";
    }
    for (const CSkinPiece& piece : layout.m_pieces)
        text += PieceLine(piece, "    ");
    for (const auto& size : layout.m_sizes)
        text += "    " + size.first + " " + std::to_string(size.second) + "\n";
    for (const auto& value : layout.m_texts)
        text += "    " + value.first + " " + value.second + "\n";
    text += "}\n";
    return text;
}

bool DrawSkinTexture(std::vector<uint32_t>& pixels)
{
    // Uses the same side as the layout's m_width and m_height, so the piece rectangles address
    // this canvas directly.
    CCanvas canvas(kTextureSize, kTextureSize);
    for (int32_t style = 0; style < 4; ++style)
    {
        DrawPanel(canvas, WindowPanel(style));
        DrawCaption(canvas, style);
        DrawCloseBox(canvas, style);
    }
    DrawPanel(canvas, kTooltipPanel);
    DrawBubbleCorner(canvas);
    DrawPanel(canvas, kAlertPanel);
    DrawPanel(canvas, kConversationPanel);
    DrawFlashyThing(canvas);
    DrawArrows(canvas);
    DrawCursors(canvas);
    pixels = canvas.ToPixels();
    // Always true; the pixels come out top row first.
    return true;
}
