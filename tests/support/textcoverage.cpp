/*
 * Builds a per-pixel map of how much white bitmap text covers a width-by-height frame, reading
 * each glyph's texels from its font's page image, then checks a captured frame against that map.
 * AddText writes three row-major arrays: blended coverage, whether any non-zero texel landed, and
 * whether a texel sat at the alpha test's limit. The Compare methods only read these arrays, so
 * every text must be added before comparing. Each font's page is loaded once and kept by font
 * name.
 */
#include "textcoverage.h"

#include "drawharness.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// The alpha test lets through alpha above 0.1 only; a texel right at the limit may fall either way.
constexpr uint32_t kAlphaTestLow = 25;
// As fractions of 255 these are about 0.098 and 0.102, the two texel values on either side of the
// 0.1 limit.
constexpr uint32_t kAlphaTestHigh = 26;

uint32_t Channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFFu;
}
} // namespace

CTextCoverage::CTextCoverage(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_alpha(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f),
      m_touched(m_alpha.size(), false), m_uncertain(m_alpha.size(), false)
{
}

const CTextCoverage::CPage* CTextCoverage::GetPage(const CFont& font)
{
    // The map entry is made on first use; if loading fails it stays empty, so a later call tries
    // the file again. Font uifont0 reads data/gui/uifont0000.tga.
    CPage& page = m_pages[font.GetName()];
    if (!page.m_pixels)
    {
        const std::string path = "data/gui/" + font.GetName() + "000.tga";
        if (!LoadTGA(path.c_str(), page.m_width, page.m_height, page.m_pixels))
            return nullptr;
    }
    return &page;
}

bool CTextCoverage::AddText(const CFont& font, const std::string& text, int32_t x, int32_t y)
{
    const CPage* page = GetPage(font);
    if (page == nullptr)
        return false;
    y += font.GetDefaultVerticalFudge();
    int32_t penX = x;
    for (const char c : text)
    {
        const CFontGlyph& glyph = *font.GetGlyph(static_cast<unsigned char>(c));
        // u and v are fractions of the page: at scale 1, u 0.0625 on a 128-wide page gives texel
        // column 8.
        const auto left = static_cast<int32_t>(std::lround(glyph.m_uLeft * static_cast<float>(page->m_width)));
        const auto top = static_cast<int32_t>(std::lround(glyph.m_vTop * static_cast<float>(page->m_height)));
        for (int32_t j = 0; j < glyph.m_height; ++j)
            for (int32_t i = 0; i < glyph.m_width; ++i)
            {
                if (penX + i < 0 || penX + i >= m_width || y + j < 0 || y + j >= m_height)
                    continue;
                const uint32_t texel = page->m_pixels[static_cast<size_t>(top + j) * page->m_width + left + i] >> 24;
                const size_t at = At(penX + i, y + j);
                // Marked even when other text also covers the pixel, so CompareOnBlack skips the
                // pixel whatever the blended sum.
                if (texel >= kAlphaTestLow && texel <= kAlphaTestHigh)
                    m_uncertain[at] = true;
                if (texel == 0)
                    continue;
                // Set for any non-zero texel, even one the alpha test then cuts, so
                // CompareOverDark asks no darkness of that pixel.
                m_touched[at] = true;
                if (texel <= kAlphaTestLow)
                    continue;
                float& alpha = m_alpha[at];
                const float a = static_cast<float>(texel) / 255.0f;
                // White blended over earlier coverage: two overlapping texels of 128 give 0.502 +
                // 0.502 * 0.498, about 0.752.
                alpha = a + alpha * (1.0f - a);
            }
        penX += glyph.m_advance;
    }
    return true;
}

void CTextCoverage::CompareOnBlack(const uint32_t* frame, int32_t skipWidth, int32_t skipHeight, int32_t& inked) const
{
    inked = 0;
    int32_t wrong = 0;
    for (int32_t y = 0; y < m_height; ++y)
        for (int32_t x = 0; x < m_width; ++x)
        {
            // With height 480 and skipHeight 20, rows 460 to 479 are skipped for x below
            // skipWidth.
            if ((x < skipWidth && y >= m_height - skipHeight) || m_uncertain[At(x, y)])
                continue;
            const auto grey = static_cast<uint32_t>(std::lround(m_alpha[At(x, y)] * 255.0f));
            const uint32_t expected = grey << 16 | grey << 8 | grey;
            const uint32_t actual = frame[At(x, y)] & 0xFFFFFFu;
            inked += grey > 128 ? 1 : 0;
            // Every mismatch counts toward wrong, but only the first 10 are reported.
            if (!IsNearColour(actual, expected, 3) && ++wrong <= 10)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", expected "
                              << expected;
        }
    EXPECT_EQ(wrong, 0);
}

void CTextCoverage::CompareOverDark(const uint32_t* frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    uint32_t darkRed, int32_t& inked, uint32_t inkMin) const
{
    inked = 0;
    int32_t wrong = 0;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, m_width); ++x)
        {
            const size_t at = At(x, y);
            const uint32_t actual = frame[at] & 0xFFFFFFu;
            // Pixels below 0.9 that some glyph touched are not checked at all; only full coverage
            // and untouched background are judged.
            if (m_alpha[at] >= 0.9f)
            {
                ++inked;
                const uint32_t darkest =
                    std::min({Channel(actual, 0), Channel(actual, 8), Channel(actual, 16)});
                if (darkest < inkMin && ++wrong <= 10)
                    ADD_FAILURE() << "text pixel (" << x << ", " << y << ") is " << std::hex << actual;
            }
            else if (!m_touched[at] && Channel(actual, 16) >= darkRed && ++wrong <= 10)
                ADD_FAILURE() << "background pixel (" << x << ", " << y << ") is " << std::hex << actual;
        }
    EXPECT_EQ(wrong, 0);
}
