/*
 * Splits wide text into lines that fit a pixel width, and draws such lines with their bracketed
 * tags handled. MeasureWord gives the width and unit count of the word at a position. WrapTextLine
 * fills one line from a start offset, and WrapTextLines calls it until the text runs out,
 * collecting every line. DrawTaggedLine works apart from the wrapping and draws an already wrapped
 * line up to a reveal count. Fonts come from the UI manager through FindControlFont, so without a
 * manager every text becomes one empty line.
 */
#include "uitextwrap.h"

#include <algorithm>

#include "font.h"
#include "textparse.h"
#include "uimanager.h"

namespace
{
// Room between the last word of a line and the wrapping width.
constexpr int32_t kRightMargin = 10;
// The pilot-name tag and the 'W's it is measured as.
constexpr char16_t kNameTag[] = u"[p_name]";
constexpr uint32_t kNameTagUnits = 8;
constexpr int32_t kNameWidthInWs = 8;

// A code the font has no glyph for measures 0 wide.
int32_t Advance(const CFont& font, char16_t code)
{
    const CFontGlyph* glyph = font.GetGlyph(code);
    return glyph != nullptr ? glyph->m_advance : 0;
}
} // namespace

uint32_t TextUnits(const CWideString& text)
{
    // GetLength counts the terminator, so a length of 6 is 5 units of text; a text with no buffer
    // counts as empty.
    return text.GetLength() > 0 && text.GetBuffer() != nullptr ? text.GetLength() - 1 : 0;
}

CFont* FindControlFont(int32_t fontId)
{
    return g_pUIManager != nullptr ? &g_pUIManager->GetControlFont(fontId) : nullptr;
}

int32_t MeasureWord(const CFont& font, const char16_t* text, uint32_t& count)
{
    int32_t width = 0;
    uint32_t first = 0;
    if (WideStrNICmp(text, kNameTag, static_cast<int32_t>(kNameTagUnits)) == 0)
    {
        count = static_cast<uint32_t>(GetTokenLengthW(text));
        // The tag itself measures as eight 'W's, and only the units after it add their own
        // advances. Example: "[p_name]'s" with a 'W' advance of 10 measures 80 plus the advances
        // of the apostrophe and the 's', with a count of 10.
        width = kNameWidthInWs * Advance(font, u'W');
        first = kNameTagUnits;
    }
    else
    {
        count = 0;
        while (text[count] != 0 && text[count] != u' ')
            ++count;
    }
    for (uint32_t i = first; i < count; ++i)
        width += Advance(font, text[i]);
    return width;
}

bool WrapTextLine(const char16_t* text, int32_t fontId, uint32_t start, int32_t maxWidth, char16_t* line,
                  uint32_t& next)
{
    const CFont* font = FindControlFont(fontId);
    uint32_t pos = start;
    if (font == nullptr || text == nullptr)
    {
        next = pos;
        return false;
    }
    const int32_t max = std::max(maxWidth, 0);
    const int32_t blank = Advance(*font, u' ');
    // Room for text in the buffer; the last unit stays the terminator.
    constexpr uint32_t kRoom = kWrapLineUnits - 1;
    uint32_t n = 0;
    int32_t lineWidth = 0;
    // An empty line always takes something, so that a word wider than the line (or a width of 0)
    // still moves the text on instead of handing the same start back for ever.
    while (text[pos] != 0 && (n == 0 || lineWidth < max))
    {
        uint32_t count = 0;
        const int32_t wordWidth = MeasureWord(*font, text + pos, count);
        // Example with every glyph 6 wide, a blank of 4 and max 100: "abc" needs 18 + 0 + 10 ≤ 100
        // and fits. The line is then 22 wide, so "de" needs 12 + 22 + 10 = 44 and fits too.
        const bool fitsWidth = wordWidth + lineWidth + kRightMargin <= max;
        const bool fitsBuffer = n + count + 1 <= kRoom;
        if (n > 0 && (!fitsWidth || !fitsBuffer))
        {
            next = pos;
            return true;
        }
        // A word longer than the whole buffer is cut there; its rest starts the next line.
        const uint32_t copied = std::min(count, kRoom - 1 - n);
        std::copy_n(text + pos, copied, line + n);
        n += copied;
        pos += copied;
        lineWidth += wordWidth + blank;
        // Every word, cut or not, gets its blank. Because n is at most 510 before this point, the
        // blank lands at unit 510 at the latest, and the last unit keeps the caller's zero.
        line[n++] = u' ';
        if (copied < count)
        {
            next = pos;
            return true;
        }
        // Only the one blank after the word is skipped. Any further blank starts an empty word of
        // width 0, which still takes a blank of its own.
        if (text[pos] != 0)
            ++pos;
    }
    next = pos;
    // True whenever text remains, including when the loop stopped because the line reached the
    // width.
    return text[pos] != 0;
}

void WrapTextLines(const char16_t* text, int32_t fontId, int32_t maxWidth, std::vector<CWideString>& lines)
{
    const char16_t* source = text != nullptr ? text : u"";
    char16_t buffer[kWrapLineUnits] = {};
    uint32_t pos = 0;
    // pos is both the start passed in and the next start handed back.
    while (WrapTextLine(source, fontId, pos, maxWidth, buffer, pos))
    {
        lines.emplace_back().Assign(buffer);
        // WrapTextLine writes no terminator, so the buffer is zeroed again before the next line.
        std::fill(std::begin(buffer), std::end(buffer), u'\0');
    }
    // The line being built when the text ran out is appended here, even when it is empty.
    lines.emplace_back().Assign(buffer);
}

bool IsPilotNameTag(const char16_t* text, uint32_t remaining)
{
    return remaining >= kNameTagUnits && WideStrNICmp(text, kNameTag, static_cast<int32_t>(kNameTagUnits)) == 0;
}

void DrawTaggedLine(CFont& font, int32_t x, int32_t y, float depth, const CWideString& line, uint32_t max,
                    const char16_t* pilotName, bool typingName, uint32_t nameShown)
{
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    const char16_t* text = line.GetBuffer();
    const uint32_t characters = TextUnits(line);
    // Units past max are not revealed yet, and max may be larger than the line.
    const uint32_t end = std::min(max, characters);
    const char16_t* name = pilotName != nullptr ? pilotName : u"";
    const auto runWidth = [&font](const char16_t* run, uint32_t count) {
        int32_t width = 0;
        for (uint32_t i = 0; i < count; ++i)
            width += font.GetCharAdvance(run[i]);
        return width;
    };
    uint32_t runStart = 0;
    uint32_t i = 0;
    const auto drawRun = [&](uint32_t runEnd) {
        if (runEnd <= runStart)
            return;
        font.DrawStringW(x, y, depth, text + runStart, kWhite, static_cast<int32_t>(runEnd - runStart));
        x += runWidth(text + runStart, runEnd - runStart);
    };
    while (i < end)
    {
        if (text[i] != u'[')
        {
            ++i;
            continue;
        }
        drawRun(i);
        // Only the name tag draws anything; any other bracketed tag is skipped without being
        // drawn.
        if (IsPilotNameTag(text + i, characters - i))
        {
            const uint32_t nameLength = static_cast<uint32_t>(WideStrLen(name));
            // The name is being typed when the tag reaches the reveal count. x is not moved on,
            // because nothing after the tag is revealed yet.
            if (typingName && i + kNameTagUnits >= max)
            {
                const uint32_t shown = std::min(nameShown, nameLength);
                if (shown > 0)
                    font.DrawStringW(x, y, depth, name, kWhite, static_cast<int32_t>(shown));
            }
            else if (nameLength > 0)
            {
                font.DrawStringW(x, y, depth, name, kWhite, static_cast<int32_t>(nameLength));
                x += runWidth(name, nameLength);
            }
        }
        while (i < end && text[i] != u']')
            ++i;
        // Steps past the ']'. A tag with no ']' leaves i one past end, which the last draw clamps.
        ++i;
        runStart = i;
    }
    drawRun(std::min(i, end));
}
