/*
 * Keeps a text box's text as already wrapped lines. Create and the three setters pass their text
 * to WrapText, which appends the lines from WrapTextLines to m_lines, and Draw only walks those
 * lines. The setters clear the lines first; Create does not, so any lines already there stay ahead
 * of the new ones. Draw puts the optional button frame in its own skin batch, then draws one line
 * per font row from the top of the area inside that frame.
 */
#include "uitextbox.h"

#include <algorithm>

#include "font.h"
#include "textparse.h"
#include "uibutton.h"
#include "uimanager.h"
#include "uitextwrap.h"
#include "uiwindow.h"

CUITextBox::CUITextBox(UIHandle handle) : CUIControl(handle) {}

bool CUITextBox::Create(const CUIRect& rect, bool bordered, bool singleChar, bool singleWord, bool scroll,
                        int32_t scrollDelay, int32_t fontId, bool alphaTest, bool alphaBlend, const char16_t* text,
                        StringHandle textId)
{
    m_rect = rect;
    m_bordered = bordered;
    m_singleChar = singleChar;
    m_singleWord = singleWord;
    m_scroll = scroll;
    m_scrollDelay = scrollDelay;
    m_fontId = fontId;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    if (textId == kNoStringHandle)
    {
        WrapText(text);
        return true;
    }
    // A handle the table cannot resolve still gives the box its one empty line, through the empty
    // text below.
    const CWideString* tableText = nullptr;
    if (g_pStringTable != nullptr && g_pStringTable->GetString(textId, tableText))
        WrapText(tableText->GetBuffer());
    else
        WrapText(u"");
    return true;
}

void CUITextBox::SetTextW(const char16_t* text)
{
    m_lines.clear();
    WrapText(text);
}

void CUITextBox::SetText(const char* text)
{
    m_lines.clear();
    CWideString wide;
    wide.AssignLatin1(text != nullptr ? text : "");
    // An empty wide string may have no buffer, so the wrapper gets an empty text instead of null.
    WrapText(wide.GetBuffer() != nullptr ? wide.GetBuffer() : u"");
}

void CUITextBox::SetTextId(StringHandle textId)
{
    m_textId = textId;
    m_lines.clear();
    const CWideString* tableText = nullptr;
    // With no table, or no text for the handle, the lines stay cleared and Draw draws nothing.
    if (g_pStringTable != nullptr && g_pStringTable->GetString(textId, tableText))
        WrapText(tableText->GetBuffer());
}

void CUITextBox::WrapText(const char16_t* text)
{
    // Wrapped to the window's border, though drawn inside the button's.
    int32_t max = m_rect.w;
    // Example: a bordered box 200 wide with window borders of 4 wraps its text to 192 pixels.
    if (m_bordered && g_pUIManager != nullptr)
        max -= 2 * g_pUIManager->GetMetrics().windowBorderWidth;
    WrapTextLines(text, m_fontId, max, m_lines);
}

bool CUITextBox::TakeFocus()
{
    if (!m_visible)
        return false;
    m_focused = true;
    return true;
}

void CUITextBox::KillFocus()
{
    m_focused = false;
    if (m_parent != nullptr)
        m_parent->KillFocus();
}

bool CUITextBox::Draw(float depth)
{
    if (!m_visible || g_pUIManager == nullptr || g_pRenderer == nullptr)
        return true;
    CUIManager& ui = *g_pUIManager;
    const CUIRect screen = GetScreenRect(*this, m_rect);
    CUIRect area = screen;
    if (m_bordered)
    {
        const int32_t bw = ui.GetMetrics().buttonBorderWidth;
        const int32_t bh = ui.GetMetrics().buttonBorderHeight;
        area.Set(screen.x + bw, screen.y + bh, screen.w - 2 * bw, screen.h - 2 * bh);
        // A refused batch costs the frame, not the text.
        if (g_pRenderer->BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
        {
            AddButtonFrame(screen, depth, 0xFFFFFFFFu, true);
            g_pRenderer->FlushBatch(false);
        }
    }
    if (m_singleChar || m_singleWord)
        return true;
    CFont* font = FindControlFont(m_fontId);
    if (font == nullptr || !font->IsLoaded())
        return true;
    // Rows are spaced by the height of a capital plus the font's vertical fix-up.
    const int32_t step = font->GetCharHeight(u'A') + font->GetVerticalSpaceFixup();
    int32_t y = area.y;
    for (const CWideString& line : m_lines)
    {
        // At most 259 units of a line are drawn; tags are drawn as they stand.
        char16_t buffer[kDrawnTextUnits];
        if (CopyDrawnText(line, buffer))
            font->DrawStringClippedW(area.x, y, depth, buffer, 0xFFFFFFFFu, area.x, area.y, area.w, area.h,
                                     static_cast<uint32_t>(WideStrLen(buffer)));
        y += step;
        // The first line is always tried; after it, a line that would start at the bottom of the
        // area or lower is not drawn, and neither is any line after it.
        if (y >= area.y + area.h)
            break;
    }
    return true;
}
