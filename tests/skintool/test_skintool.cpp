// The default skin's layout and texture: every piece the user interface needs is named, lies
// inside the texture apart from every other piece, and is drawn there; the fonts and the default
// sounds are the ones the font and sound content provide.
#include "skinlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// Gathers the top-level pieces first and then each section's pieces in section order, so the
// checks below see every rectangle in the texture.
std::vector<CSkinPiece> AllPieces(const CSkinLayout& layout)
{
    std::vector<CSkinPiece> pieces = layout.m_pieces;
    for (const CSkinSection& section : layout.m_sections)
        pieces.insert(pieces.end(), section.m_pieces.begin(), section.m_pieces.end());
    return pieces;
}

// True only when the rectangles share area. Edges are half-open, so a piece at x 0 of width 16 and
// one at x 16 touch without overlapping, because 16 < 16 fails.
bool Overlap(const CSkinPiece& a, const CSkinPiece& b)
{
    return a.m_x < b.m_x + b.m_w && b.m_x < a.m_x + a.m_w && a.m_y < b.m_y + b.m_h && b.m_y < a.m_y + a.m_h;
}

// Returns the first section with that name, or null when no section has it.
const CSkinSection* FindSection(const CSkinLayout& layout, const std::string& name)
{
    for (const CSkinSection& section : layout.m_sections)
        if (section.m_name == name)
            return &section;
    return nullptr;
}

// Sorting lets the expected key lists be written in any order and still compare equal.
std::vector<std::string> Keys(const std::vector<CSkinPiece>& pieces)
{
    std::vector<std::string> keys;
    for (const CSkinPiece& piece : pieces)
        keys.push_back(piece.m_key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Takes its argument by value, so a braced list can be sorted and returned directly.
std::vector<std::string> Sorted(std::vector<std::string> keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}
} // namespace

TEST(SkinLayoutTest, EveryPieceIsNamedAndLiesApartInsideTheTexture)
{
    const CSkinLayout& layout = GetDefaultSkinLayout();
    const std::vector<std::string> frame = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner",
                                            "frame_br_corner", "frame_top",       "frame_left",
                                            "frame_right",     "frame_bottom",    "background_color"};
    std::vector<std::string> window = frame;
    window.push_back("frame_closebox");
    window.push_back("frame_caption");
    std::vector<std::string> tooltips = frame;
    tooltips.push_back("frame_br_corner_sb");
    std::vector<std::string> conversation = frame;
    conversation.push_back("flashy_thing");
    const std::map<std::string, std::vector<std::string>> expected = {
        {"window0", window}, {"window1", window},   {"window2", window},           {"window3", window},
        {"tooltips", tooltips}, {"alertbox", frame}, {"conversation", conversation},
    };
    // Equal counts, plus a found section for each of the seven distinct expected names, mean the
    // layout holds exactly these sections.
    ASSERT_EQ(layout.m_sections.size(), expected.size());
    for (const auto& section : expected)
    {
        const CSkinSection* found = FindSection(layout, section.first);
        ASSERT_NE(found, nullptr) << section.first;
        EXPECT_EQ(Keys(found->m_pieces), Sorted(section.second)) << section.first;
    }
    // Only the cursors and the list arrows sit outside any section.
    EXPECT_EQ(Keys(layout.m_pieces),
              Sorted({"mouse_normal", "mouse_wait", "listbutton_leftarrow", "listbutton_rightarrow"}));

    const std::vector<CSkinPiece> pieces = AllPieces(layout);
    // Each pair is compared once, because j starts after i, and a failing pair is reported by both
    // keys.
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const CSkinPiece& a = pieces[i];
        EXPECT_GT(a.m_w, 0) << a.m_key;
        EXPECT_GT(a.m_h, 0) << a.m_key;
        EXPECT_GE(a.m_x, 0) << a.m_key;
        EXPECT_GE(a.m_y, 0) << a.m_key;
        // The right and bottom edges may equal the texture size, since the far edge is exclusive.
        EXPECT_LE(a.m_x + a.m_w, layout.m_width) << a.m_key;
        EXPECT_LE(a.m_y + a.m_h, layout.m_height) << a.m_key;
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(Overlap(a, pieces[j])) << a.m_key << " and " << pieces[j].m_key;
    }
}

TEST(SkinLayoutTest, TheFontsAndSoundsAreTheContentsOwn)
{
    const CSkinLayout& layout = GetDefaultSkinLayout();
    // Copying the pairs into a map allows lookup by name. If a key is duplicated, the first copy
    // is kept. Because operator[] inserts an empty value for a missing key, a missing entry fails
    // the comparison instead of stopping the test.
    std::map<std::string, std::string> texts(layout.m_texts.begin(), layout.m_texts.end());
    EXPECT_EQ(texts["systemfont"], "system_font");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(texts["font" + std::to_string(i)], "uifont" + std::to_string(i));
    // Each default sound maps to a wav file of the same name. For example, "default_alert" maps to
    // "data/sfx/ui/alert.wav".
    for (const char* sound : {"select", "backout", "incdec", "navigate", "alert"})
        EXPECT_EQ(texts[std::string("default_") + sound], std::string("data/sfx/ui/") + sound + ".wav");
    // The written text is searched for whole lines, so the four-space indent, the column padding
    // and the trailing newline are all part of the check.
    const std::string text = WriteSkinText(layout);
    EXPECT_NE(text.find("    mouse_normal           0, 240, 16, 16\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    windowcaptionheight 16\n"), std::string::npos) << text;
}

// Everything drawn lies in a piece; the cursor's arrow is white at its tip's side and the window
// plates are the player's deep blues.
TEST(SkinLayoutTest, TheTextureHoldsThePiecesAndNothingElse)
{
    const CSkinLayout& layout = GetDefaultSkinLayout();
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(DrawSkinTexture(pixels));
    // There is one 32-bit pixel per texel in row-major order, so the lambda below indexes with y *
    // width + x.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(layout.m_width * layout.m_height));
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * layout.m_width + x)]; };
    const std::vector<CSkinPiece> pieces = AllPieces(layout);
    int32_t stray = 0;
    for (int32_t y = 0; y < layout.m_height; ++y)
        for (int32_t x = 0; x < layout.m_width; ++x)
        {
            const bool inPiece = std::any_of(pieces.begin(), pieces.end(), [&](const CSkinPiece& p) {
                return x >= p.m_x && x < p.m_x + p.m_w && y >= p.m_y && y < p.m_y + p.m_h;
            });
            // The top byte is the alpha, and any non-zero alpha outside every piece counts as
            // stray, even a faint one.
            if (!inPiece && (at(x, y) >> 24) != 0)
                ++stray;
        }
    EXPECT_EQ(stray, 0);
    for (const CSkinPiece& piece : pieces)
    {
        int32_t opaque = 0;
        for (int32_t y = piece.m_y; y < piece.m_y + piece.m_h; ++y)
            for (int32_t x = piece.m_x; x < piece.m_x + piece.m_w; ++x)
                opaque += (at(x, y) >> 24) > 0x80 ? 1 : 0;
        EXPECT_GT(opaque, 0) << piece.m_key << " is empty";
    }
    for (const CSkinPiece& piece : layout.m_pieces)
    {
        // Pixel (2, 6) of the normal cursor must be exactly opaque white, with all four bytes
        // 0xFF.
        if (piece.m_key == "mouse_normal")
        {
            EXPECT_EQ(at(piece.m_x + 2, piece.m_y + 6), 0xFFFFFFFFu);
        }
    }
    const std::vector<CSkinPiece>& window = FindSection(layout, "window0")->m_pieces;
    const CSkinPiece& background = *std::find_if(window.begin(), window.end(), [](const CSkinPiece& piece) {
        return piece.m_key == "background_color";
    });
    // Sampled two pixels in from the piece's corner, away from its edges.
    const uint32_t plate = at(background.m_x + 2, background.m_y + 2);
    // The lowest byte must exceed the byte at bits 16 to 23, and the alpha must be above 0xD0.
    EXPECT_GT(plate & 0xFF, (plate >> 16) & 0xFF);
    EXPECT_GT(plate >> 24, 0xD0u);
}
