// The default skin of the user interface, in one place: where every piece lies in the skin's
// texture, the sizes of borders and bars, the fonts and the default sounds. The texture is drawn
// from the same places the skin file names, so the two always agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One rectangle of the texture, in pixels, under the key the skin file gives it.
struct CSkinPiece
{
    std::string m_key;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_w = 0;
    int32_t m_h = 0;
};

// A named block of the skin file holding rectangles.
struct CSkinSection
{
    std::string m_name;
    std::vector<CSkinPiece> m_pieces;
};

struct CSkinLayout
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<CSkinSection> m_sections;
    // Rectangles at the top level of the skin file.
    std::vector<CSkinPiece> m_pieces;
    std::vector<std::pair<std::string, int32_t>> m_sizes;
    // Font names, their fix-ups and the default sounds' files.
    std::vector<std::pair<std::string, std::string>> m_texts;
};

const CSkinLayout& GetDefaultSkinLayout();

// The skin file's text: one top-level block "skin" with every section, rectangle, size and text.
std::string WriteSkinText(const CSkinLayout& layout);

// The texture's pixels, top row first, 0xAARRGGBB.
bool DrawSkinTexture(std::vector<uint32_t>& pixels);
