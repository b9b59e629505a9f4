// Feeds arbitrary text to the bitmap font's glyph-file reader against one or two pages whose
// sizes the first bytes choose: it must refuse or read without reading past the text, and every
// font it accepts must hold the space, keep its spans ascending and apart, and put every glyph
// on a page the font has.
#include "fontglyphs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    std::vector<CFontPage> pages(1 + (data[0] & 1));
    for (CFontPage& page : pages)
    {
        page.m_width = 1u + data[1];
        page.m_height = 1u + (data[0] >> 1);
    }
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<CFontSpan> spans;
    if (!ReadGlyphFile(text.c_str(), pages, spans))
    {
        if (!spans.empty())
            std::abort();
        return 0;
    }
    bool hasSpace = false;
    uint32_t end = 0;
    for (const CFontSpan& span : spans)
    {
        if (span.m_glyphs.empty() || (end != 0 && span.m_first < end) || span.m_first + span.m_glyphs.size() > 0x10000)
            std::abort();
        end = span.m_first + static_cast<uint32_t>(span.m_glyphs.size());
        for (size_t i = 0; i < span.m_glyphs.size(); ++i)
        {
            const CFontGlyph& glyph = span.m_glyphs[i];
            if (glyph.m_code != span.m_first + static_cast<int32_t>(i) || glyph.m_page < 0 ||
                static_cast<size_t>(glyph.m_page) >= pages.size() || glyph.m_width < 0 || glyph.m_height < 0)
                std::abort();
            hasSpace = hasSpace || glyph.m_code == ' ';
        }
    }
    if (!hasSpace)
        std::abort();
    return 0;
}
