/*
 * Runs a tooltip's life from Show to its own Hide, and Draw drives all of it. Each drawn frame
 * measures the time since the last one on the UI manager's frame clock. While the text is wider
 * than the box, the frame moves the scroll on. Once the text has been seen in full, it counts down
 * the display time and then the fade. Create stores the text and measures its width once, and
 * GetColour turns the fade time left into the alpha that the frame and the text share.
 */
#include "uitooltip.h"

#include <algorithm>

#include "font.h"
#include "renderer.h"
#include "uiframe.h"
#include "uimanager.h"
#include "uitextwrap.h"

namespace
{
// The tooltip pieces of the skin, in table order.
enum TooltipPiece : int32_t
{
    // Indexes counted from the first tooltip UV handed to the frame drawer.
    TOOLTIP_TL_CORNER = 0,
    TOOLTIP_TR_CORNER,
    TOOLTIP_BL_CORNER,
    TOOLTIP_BR_CORNER,
    TOOLTIP_BR_CORNER_SB,
    TOOLTIP_TOP,
    TOOLTIP_LEFT,
    TOOLTIP_RIGHT,
    TOOLTIP_BOTTOM,
    TOOLTIP_BACKGROUND,
};

// Without a manager the clock reads 0.
uint32_t FrameTime() { return g_pUIManager != nullptr ? g_pUIManager->GetFrameTime() : 0; }
} // namespace

CUITooltip::CUITooltip(UIHandle handle) : CUIControl(handle), m_lastUpdate(FrameTime())
{
    // A tooltip starts hidden until Show.
    m_visible = false;
}

bool CUITooltip::Create(const CUIRect& rect, bool bordered, int32_t fontId, bool speechBubble, const char16_t* text,
                        StringHandle textId)
{
    m_rect = rect;
    m_textId = textId;
    // With a handle the own text stays empty, and only the table's pointer is looked up.
    if (textId == static_cast<StringHandle>(-1))
    {
        if (text != nullptr)
            m_text.Assign(text);
    }
    else if (g_pStringTable != nullptr)
    {
        g_pStringTable->GetString(textId, m_tableText);
    }
    m_fontId = fontId;
    m_speechBubble = speechBubble;
    m_bordered = bordered;
    const CWideString& shown = GetShownText();
    const CFont* font = FindControlFont(m_fontId);
    m_textWidth = 0;
    if (font != nullptr && TextUnits(shown) > 0)
        font->GetStringExtentW(shown.GetBuffer(), m_textWidth);
    return true;
}

void CUITooltip::Show()
{
    if (m_visible)
        return;
    // Restarting the clock keeps the time spent hidden out of the first frame's countdowns.
    m_lastUpdate = FrameTime();
    m_displayLeft = kDisplayMs;
    m_fadeLeft = kFadeMs;
    m_scrollOffset = 0;
    m_scrollPause = kScrollPauseMs;
    m_scrollDone = false;
    m_visible = true;
}

uint32_t CUITooltip::GetColour() const
{
    uint32_t alpha = 255;
    if (m_displayLeft <= 0)
        alpha = static_cast<uint32_t>(std::clamp(m_fadeLeft, 0, kFadeMs) * 255 / kFadeMs);
    return alpha << 24 | 0xFFFFFFu;
}

bool CUITooltip::DrawFrame(float depth, uint32_t colour) const
{
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    CUIFrameStyle style;
    style.m_firstUV = UV_TOOLTIP;
    style.m_topLeft = TOOLTIP_TL_CORNER;
    style.m_topRight = TOOLTIP_TR_CORNER;
    style.m_bottomLeft = TOOLTIP_BL_CORNER;
    // A speech bubble differs only in its bottom-right corner piece and that corner's size.
    style.m_bottomRight = m_speechBubble ? TOOLTIP_BR_CORNER_SB : TOOLTIP_BR_CORNER;
    style.m_top = TOOLTIP_TOP;
    style.m_left = TOOLTIP_LEFT;
    style.m_right = TOOLTIP_RIGHT;
    style.m_bottom = TOOLTIP_BOTTOM;
    style.m_background = TOOLTIP_BACKGROUND;
    style.m_borderWidth = metrics.tooltipBorderWidth;
    style.m_borderHeight = metrics.tooltipBorderHeight;
    // A centre one pixel high is drawn two high, so that it never falls between the edges.
    const int32_t centreHeight = m_rect.h - 2 * style.m_borderHeight;
    style.m_centreHeight = centreHeight == 1 ? 2 : centreHeight;
    style.m_cornerWidth = m_speechBubble ? metrics.tooltipSpeechBubbleWidth : style.m_borderWidth;
    style.m_cornerHeight = m_speechBubble ? metrics.tooltipSpeechBubbleHeight : style.m_borderHeight;
    return DrawUIFrame(m_rect, style, colour, depth);
}

void CUITooltip::Scroll()
{
    // The text stands still while an alert box has the player's attention.
    if (g_pUIManager->IsAlertBoxShowing())
        return;
    const int32_t avail = m_rect.w - 2 * g_pUIManager->GetMetrics().tooltipBorderWidth;
    if (m_scrollPause > 0)
    {
        const uint32_t since = FrameTime() - m_lastUpdate;
        // A long gap (the game held up) counts as one ordinary frame.
        m_scrollPause -= since < 100 ? static_cast<int32_t>(since) : 40;
    }
    else if (avail + m_scrollOffset > m_textWidth)
    {
        m_scrollDone = true;
    }
    else
    {
        m_scrollOffset += kScrollStep;
    }
}

bool CUITooltip::Draw(float depth)
{
    if (!m_visible)
        return true;
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    const CUIManager& ui = *g_pUIManager;
    const uint32_t colour = GetColour();
    // A refused frame costs the frame: nothing more is drawn and the timers wait.
    if (m_bordered && !DrawFrame(depth, colour))
        return false;
    const int32_t tw = ui.GetMetrics().tooltipBorderWidth;
    const int32_t avail = m_rect.w - 2 * tw;
    const CWideString& text = GetShownText();
    CFont* font = FindControlFont(m_fontId);
    const bool drawable = font != nullptr && font->IsLoaded() && TextUnits(text) > 0;
    const int32_t gh = drawable ? font->GetCharHeight(u'W') : 0;
    if (m_textWidth <= avail)
    {
        // Example: a box at x 100, 108 wide, with border 4 gives avail 100, so a text 60 wide
        // starts at 100 + 4 + 20 = 124.
        const int32_t x = m_rect.x + tw + ((avail - m_textWidth) >> 1);
        const int32_t ty = m_rect.y + ((m_rect.h - gh) >> 1) + (drawable ? font->GetDefaultVerticalFudge() : 0);
        if (drawable)
            font->DrawStringClippedW(x, ty, depth, text.GetBuffer(), colour, m_rect.x + tw, ty, avail, gh + 2,
                                     TextUnits(text));
        // Text that fits needs no scroll, so its display time starts at once.
        m_scrollDone = true;
    }
    else
    {
        // Scrolled text is shifted left by the offset and clipped to the inner width.
        const int32_t ty = m_rect.y + ((m_rect.h - gh) >> 1);
        if (drawable)
            font->DrawStringClippedW(m_rect.x + tw - m_scrollOffset, ty, depth, text.GetBuffer(), colour,
                                     m_rect.x + tw, ty, avail, gh + 2, TextUnits(text));
        // Scroll reads m_lastUpdate before it is reset below, so its pause counts the time since
        // the last drawn frame.
        Scroll();
    }
    if (m_scrollDone)
    {
        // Elapsed time is taken off the display time until that runs out, then off the fade.
        const int32_t elapsed = static_cast<int32_t>(FrameTime() - m_lastUpdate);
        if (m_displayLeft > 0)
            m_displayLeft -= elapsed;
        else
            m_fadeLeft -= elapsed;
    }
    m_lastUpdate = FrameTime();
    // Hidden once the fade is over; the next Show starts every timer again.
    if (m_fadeLeft <= 0)
        Hide();
    return true;
}
