/*
 * Shows an alert box of wrapped pages. Create wraps each page to the box's inner width, either
 * from string table text or from lines given ready, and works out how many finished lines stay in
 * view. Show resets to the first line of the current page, plays the alert sound and takes the
 * focus. Each Draw calls RevealStep once while the page is incomplete, then draws the frame, the
 * kept lines, the partly typed line and, once complete, a continue marker. PageStep, reached by
 * click or action, first completes a typing page; the next call closes the box and hands the focus
 * back.
 */
#include "uialertbox.h"

#include <algorithm>
#include <limits>

#include "appservices.h"
#include "audiointerface.h"
#include "font.h"
#include "renderer.h"
#include "runningservices.h"
#include "textparse.h"
#include "uibutton.h"
#include "uiframe.h"
#include "uimanager.h"
#include "uitextwrap.h"
#include "uiwindow.h"

namespace
{
// The alert box pieces of the skin, in table order; the continue marker is the conversation
// block's last piece.
enum AlertPiece : int32_t
{
    ALERT_TL_CORNER = 0,
    ALERT_TR_CORNER,
    ALERT_BL_CORNER,
    ALERT_BR_CORNER,
    ALERT_TOP,
    ALERT_LEFT,
    ALERT_RIGHT,
    ALERT_BOTTOM,
    ALERT_BACKGROUND,
};
// An index within the conversation pieces, added to UV_CONVERSATION.
constexpr int32_t kConversationFlashyThing = 9;
constexpr uint32_t kNoLimit = std::numeric_limits<uint32_t>::max();
// The spoken line's file name is handed on as at most 259 characters.
constexpr int32_t kVoiceNameBytes = 260;

const char16_t* PilotName()
{
    CShellConversations* conversations = GetConversations();
    const char16_t* name = conversations != nullptr ? conversations->GetPilotName() : nullptr;
    // Falls back to an empty name, so tagged lines always get a valid string.
    return name != nullptr ? name : u"";
}
} // namespace

CUIAlertBox::CUIAlertBox(UIHandle handle) : CUIControl(handle)
{
    // The box starts hidden; Show makes it visible and PageStep hides it again.
    m_visible = false;
}

bool CUIAlertBox::Create(const CUIRect& rect, int32_t fontId, int32_t speechBubbleId, int32_t speechBubbleX,
                         int32_t speechBubbleY, std::vector<CUIAlertPage> pages)
{
    m_fontId = fontId;
    m_speechBubbleId = speechBubbleId;
    m_speechBubbleX = speechBubbleX;
    m_speechBubbleY = speechBubbleY;
    m_rect = rect;
    for (CUIAlertPage& page : pages)
    {
        // m_pageIds, m_pages and m_speechFiles grow together by one entry per page, so one index
        // serves all three.
        m_pageIds.push_back(page.m_handle);
        // Pages without a string handle bring their lines ready-made and no voice, and they are
        // not rewrapped.
        if (page.m_handle == kNoStringHandle)
        {
            m_pages.push_back(std::move(page.m_lines));
            m_speechFiles.push_back(nullptr);
            continue;
        }
        const CWideString* text = nullptr;
        const CWideString* speech = nullptr;
        // A failed lookup clears both pointers, so nothing the call left in them is used, and the
        // page becomes empty text with no voice.
        if (g_pStringTable == nullptr || !g_pStringTable->GetStringAndSpeech(page.m_handle, text, speech))
        {
            text = nullptr;
            speech = nullptr;
        }
        m_pages.push_back(WrapPage(text != nullptr ? text->GetBuffer() : u""));
        m_speechFiles.push_back(speech);
    }
    // A font whose glyphs have no height, or a box lower than its borders, keeps no completed
    // lines in view rather than dividing by 0 or wrapping round to a huge count.
    CFont* font = FindControlFont(m_fontId);
    m_linesPerBox = 0;
    if (font != nullptr && g_pUIManager != nullptr)
    {
        const int32_t lineHeight = font->GetCharHeight(u'W') + font->GetVerticalSpaceFixup();
        const int32_t inner = m_rect.h - 2 * g_pUIManager->GetMetrics().alertBoxBorderHeight;
        // With an inner height of 100 and lines of 20, 5 lines fit and 4 finished lines are kept,
        // leaving a row for the line being typed.
        if (lineHeight > 0 && inner / lineHeight > 1)
            m_linesPerBox = static_cast<uint32_t>(inner / lineHeight - 1);
    }
    return true;
}

std::vector<CWideString> CUIAlertBox::WrapPage(const char16_t* text) const
{
    int32_t max = m_rect.w;
    // The border comes off both sides. Without a manager, the full width is used.
    if (g_pUIManager != nullptr)
        max -= 2 * g_pUIManager->GetMetrics().alertBoxBorderWidth;
    std::vector<CWideString> lines;
    WrapTextLines(text, m_fontId, max, lines);
    return lines;
}

const std::vector<CWideString>* CUIAlertBox::CurrentPage() const
{
    return m_pageIndex < m_pages.size() ? &m_pages[m_pageIndex] : nullptr;
}

void CUIAlertBox::Show()
{
    if (g_pUIManager == nullptr)
        return;
    CUIManager& ui = *g_pUIManager;
    ui.SetAlertBoxShowing(true);
    m_pageIndex = 0;
    m_lineIndex = 0;
    m_charCount = 0;
    m_typingName = false;
    const std::vector<CWideString>* page = CurrentPage();
    // A page without lines is complete at once.
    m_pageComplete = page == nullptr || page->empty();
    PlayUISound(ui.GetDefaultSound(UI_SOUND_ALERT));
    // Shown again while showing, it keeps the control it is to hand the focus back to.
    const UIHandle focused = ui.GetFocusedHandle();
    if (focused != m_handle)
        m_previousFocus = focused;
    m_visible = true;
    ui.SetFocus(m_handle);
}

void CUIAlertBox::RevealStep()
{
    const std::vector<CWideString>* page = CurrentPage();
    if (page == nullptr || m_lineIndex >= page->size())
    {
        m_pageComplete = true;
        return;
    }
    if (m_lineIndex == 0 && m_charCount == 0 && m_pageIndex < m_speechFiles.size())
    {
        const CWideString* speech = m_speechFiles[m_pageIndex];
        if (speech != nullptr && TextUnits(*speech) > 0)
        {
            char name[kVoiceNameBytes] = {};
            // At most 259 characters are converted, so the zero-filled buffer keeps its last byte
            // as the terminator.
            WideToAscii(speech->GetBuffer(), name, kVoiceNameBytes - 1);
            GetAudioInterface().PlayVoice(name);
        }
    }
    const CWideString& line = (*page)[m_lineIndex];
    const char16_t* text = line.GetBuffer();
    const uint32_t characters = TextUnits(line);
    if (m_charCount < characters && text[m_charCount] == u'[')
    {
        if (IsPilotNameTag(text + m_charCount, characters - m_charCount))
        {
            m_typingName = true;
            m_nameTyped = 0;
        }
        // Any tag is skipped whole; one without its "]" ends the line.
        uint32_t end = m_charCount;
        while (end < characters && text[end] != u']')
            ++end;
        // For "[x]abc" at count 0, the scan stops at 2 and the count jumps to 3, past the tag.
        m_charCount = end < characters ? end + 1 : characters;
    }
    if (m_typingName)
    {
        // The name's characters and its terminator, one frame each.
        if (m_nameTyped < static_cast<uint32_t>(WideStrLen(PilotName())) + 1)
            ++m_nameTyped;
        else
            m_typingName = false;
        return;
    }
    ++m_charCount;
    // The count runs one past the last character before the line ends, so a 3-character line takes
    // 4 steps plus any skipped tag.
    if (m_charCount >= characters + 1)
    {
        ++m_lineIndex;
        m_charCount = 0;
        if (m_lineIndex >= page->size())
            m_pageComplete = true;
    }
}

bool CUIAlertBox::DrawFrame(float depth) const
{
    // This relies on the manager being present, which Draw checks before calling it.
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    CUIFrameStyle style;
    style.m_firstUV = UV_ALERT_BOX;
    style.m_topLeft = ALERT_TL_CORNER;
    style.m_topRight = ALERT_TR_CORNER;
    style.m_bottomLeft = ALERT_BL_CORNER;
    style.m_bottomRight = ALERT_BR_CORNER;
    style.m_top = ALERT_TOP;
    style.m_left = ALERT_LEFT;
    style.m_right = ALERT_RIGHT;
    style.m_bottom = ALERT_BOTTOM;
    style.m_background = ALERT_BACKGROUND;
    style.m_borderWidth = metrics.alertBoxBorderWidth;
    style.m_borderHeight = metrics.alertBoxBorderHeight;
    // The centre height is the box height less both borders.
    style.m_centreHeight = m_rect.h - 2 * style.m_borderHeight;
    style.m_cornerWidth = style.m_borderWidth;
    style.m_cornerHeight = style.m_borderHeight;
    return DrawUIFrame(m_rect, style, 0xFFFFFFFFu, depth);
}

void CUIAlertBox::DrawContinueMarker(float depth) const
{
    const CUIManager& ui = *g_pUIManager;
    RenderVertex* vertices = nullptr;
    // Six vertices make the one quad. If either call fails, no marker is drawn.
    if (!g_pRenderer->BeginBatch(ui.GetSkinTexture(), true, false, false) ||
        !g_pRenderer->ReserveBatchVertices(6, vertices))
        return;
    const int32_t fw = ui.GetMetrics().conversationFlashyThingWidth;
    const int32_t fh = ui.GetMetrics().conversationFlashyThingHeight;
    // The marker is centred horizontally and sits on the box's bottom edge; each >> 1 halves a
    // width.
    AddUIQuad(vertices, m_rect.x + (m_rect.w >> 1) - (fw >> 1), m_rect.y + m_rect.h - fh, depth, fw, fh,
              ui.GetUV(UV_CONVERSATION + kConversationFlashyThing), ui.GetHighlightColour());
    g_pRenderer->FlushBatch(false);
}

bool CUIAlertBox::Draw(float depth)
{
    if (!m_visible)
        return true;
    if (g_pUIManager == nullptr || g_pRenderer == nullptr || !DrawFrame(depth))
        return false;
    CFont* font = FindControlFont(m_fontId);
    // Revealing happens in Draw, so typing advances one step per drawn frame.
    if (!m_pageComplete)
        RevealStep();
    const std::vector<CWideString>* page = CurrentPage();
    if (font != nullptr && font->IsLoaded() && page != nullptr)
    {
        const CUIManager& ui = *g_pUIManager;
        const int32_t x = m_rect.x + ui.GetMetrics().alertBoxBorderWidth;
        // The top inset uses the conversation border height, while the left inset uses the alert
        // border width.
        int32_t y = m_rect.y + ui.GetMetrics().conversationBorderHeight;
        const int32_t step = font->GetCharHeight(u'W') + font->GetVerticalSpaceFixup();
        const uint32_t first = m_lineIndex > m_linesPerBox ? m_lineIndex - m_linesPerBox : 0;
        for (uint32_t i = first; i < m_lineIndex && i < page->size(); ++i)
        {
            DrawTaggedLine(*font, x, y, depth, (*page)[i], kNoLimit, PilotName(), m_typingName, m_nameTyped);
            y += step;
        }
        // Once the page is complete, m_lineIndex equals the line count, so no partial line is
        // drawn.
        if (m_lineIndex < page->size())
            DrawTaggedLine(*font, x, y, depth, (*page)[m_lineIndex], m_charCount, PilotName(), m_typingName,
                           m_nameTyped);
    }
    if (m_pageComplete)
        DrawContinueMarker(depth);
    return true;
}

void CUIAlertBox::PageStep()
{
    // The first step finishes a typing page: every line counts as done and name typing stops, but
    // the box stays open.
    if (!m_pageComplete)
    {
        const std::vector<CWideString>* page = CurrentPage();
        m_charCount = 0;
        m_lineIndex = page != nullptr ? static_cast<uint32_t>(page->size()) : 0;
        m_pageComplete = true;
        m_typingName = false;
        return;
    }
    if (g_pUIManager == nullptr)
        return;
    CUIManager& ui = *g_pUIManager;
    ui.SetAlertBoxShowing(false);
    m_pageComplete = false;
    m_visible = false;
    // The spoken line is ended rather than cut off: what the stream has written plays out.
    GetAudioInterface().EndVoice();
    PlayUISound(ui.GetDefaultSound(UI_SOUND_SELECT));
    // The screen's handler may close this box: what follows the event uses nothing of it.
    const UIHandle previous = m_previousFocus;
    ui.RaiseEvent(m_userData, m_controlId, UI_EVENT_ACTIVATE, 0);
    // A control closed while the box showed leaves the focus to the manager's default.
    ui.SetFocus(ui.GetControl(previous) != nullptr ? previous : kNoHandle);
}

bool CUIAlertBox::OnClick(const CUIPoint&)
{
    // A hidden or disabled box reports the click unhandled.
    if (!m_visible || !m_enabled)
        return false;
    PageStep();
    return true;
}

bool CUIAlertBox::OnAction(int32_t action)
{
    if (action == UI_ACTION_SELECT || action == UI_ACTION_BACK || action == UI_ACTION_SELECT2)
        PageStep();
    // Every action is reported handled, including ones that do not page.
    return true;
}

bool CUIAlertBox::HitTest(const CUIPoint& point)
{
    // Where the box is drawn: on the virtual screen, whatever window holds it.
    return m_visible && m_rect.Contains(point);
}
