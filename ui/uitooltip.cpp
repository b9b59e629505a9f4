#include "uitooltip.h"

#include <algorithm>

#include "font.h"
#include "renderer.h"
#include "uibutton.h"
#include "uimanager.h"
#include "uitextwrap.h"

namespace
{
// The tooltip pieces of the skin, in table order.
enum TooltipPiece : int32_t
{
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

// One quad of each piece, the corner last.
constexpr uint32_t kFrameVertices = 9 * 6;

uint32_t FrameTime() { return g_pUIManager != nullptr ? g_pUIManager->GetFrameTime() : 0; }

// Units of a text before its terminator, as the clipped drawing counts them.
uint32_t Characters(const CWideString& text)
{
    return text.GetLength() > 0 && text.GetBuffer() != nullptr ? static_cast<uint32_t>(text.GetLength() - 1) : 0;
}
} // namespace

CUITooltip::CUITooltip(UIHandle handle) : CUIControl(handle), m_lastUpdate(FrameTime())
{
    m_visible = false;
}

bool CUITooltip::Create(const CUIRect& rect, bool bordered, int32_t fontId, bool speechBubble, const char16_t* text,
                        StringHandle textId)
{
    m_rect = rect;
    m_textId = textId;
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
    if (font != nullptr && Characters(shown) > 0)
        font->GetStringExtentW(shown.GetBuffer(), m_textWidth);
    return true;
}

void CUITooltip::Show()
{
    if (m_visible)
        return;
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
    CUIManager& ui = *g_pUIManager;
    RenderVertex* vertices = nullptr;
    if (!g_pRenderer->BeginBatch(ui.GetSkinTexture(), true, false, false) ||
        !g_pRenderer->ReserveBatchVertices(kFrameVertices, vertices))
        return false;
    const CUISkinMetrics& metrics = ui.GetMetrics();
    const int32_t tw = metrics.tooltipBorderWidth;
    const int32_t th = metrics.tooltipBorderHeight;
    const int32_t x = m_rect.x;
    const int32_t y = m_rect.y;
    const int32_t w = m_rect.w;
    const int32_t h = m_rect.h;
    const auto piece = [&ui](int32_t index) -> const CUIUVRect& { return ui.GetUV(UV_TOOLTIP + index); };
    // A centre one pixel high is drawn two high, so that it never falls between the edges.
    const int32_t centreHeight = h - 2 * th == 1 ? 2 : h - 2 * th;
    AddUIQuad(vertices, x + tw, y + th, depth, w - 2 * tw, centreHeight, piece(TOOLTIP_BACKGROUND), colour);
    AddUIQuad(vertices, x, y, depth, tw, th, piece(TOOLTIP_TL_CORNER), colour);
    AddUIQuad(vertices, x + tw, y, depth, w - 2 * tw, th, piece(TOOLTIP_TOP), colour);
    AddUIQuad(vertices, x + w - tw, y, depth, tw, th, piece(TOOLTIP_TR_CORNER), colour);
    AddUIQuad(vertices, x, y + th, depth, tw, h - 2 * th, piece(TOOLTIP_LEFT), colour);
    AddUIQuad(vertices, x + w - tw, y + th, depth, tw, h - 2 * th, piece(TOOLTIP_RIGHT), colour);
    AddUIQuad(vertices, x, y + h - th, depth, tw, th, piece(TOOLTIP_BL_CORNER), colour);
    AddUIQuad(vertices, x + tw, y + h - th, depth, w - 2 * tw, th, piece(TOOLTIP_BOTTOM), colour);
    if (m_speechBubble)
        AddUIQuad(vertices, x + w - tw, y + h - th, depth, metrics.tooltipSpeechBubbleWidth,
                  metrics.tooltipSpeechBubbleHeight, piece(TOOLTIP_BR_CORNER_SB), colour);
    else
        AddUIQuad(vertices, x + w - tw, y + h - th, depth, tw, th, piece(TOOLTIP_BR_CORNER), colour);
    g_pRenderer->FlushBatch(false);
    return true;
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
    const bool drawable = font != nullptr && font->IsLoaded() && Characters(text) > 0;
    const int32_t gh = drawable ? font->GetCharHeight(u'W') : 0;
    if (m_textWidth <= avail)
    {
        const int32_t x = m_rect.x + tw + ((avail - m_textWidth) >> 1);
        const int32_t ty = m_rect.y + ((m_rect.h - gh) >> 1) + (drawable ? font->GetDefaultVerticalFudge() : 0);
        if (drawable)
            font->DrawStringClippedW(x, ty, depth, text.GetBuffer(), colour, m_rect.x + tw, ty, avail, gh + 2,
                                     Characters(text));
        m_scrollDone = true;
    }
    else
    {
        const int32_t ty = m_rect.y + ((m_rect.h - gh) >> 1);
        if (drawable)
            font->DrawStringClippedW(m_rect.x + tw - m_scrollOffset, ty, depth, text.GetBuffer(), colour,
                                     m_rect.x + tw, ty, avail, gh + 2, Characters(text));
        Scroll();
    }
    if (m_scrollDone)
    {
        const int32_t elapsed = static_cast<int32_t>(FrameTime() - m_lastUpdate);
        if (m_displayLeft > 0)
            m_displayLeft -= elapsed;
        else
            m_fadeLeft -= elapsed;
    }
    m_lastUpdate = FrameTime();
    if (m_fadeLeft <= 0)
        Hide();
    return true;
}
