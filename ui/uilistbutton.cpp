/*
 * A left/right option selector control. Create or the Add methods fill two parallel vectors: the
 * option texts, and the string handles those texts came from. m_selection indexes into the texts.
 * Left and right actions step the selection, wrapping only when asked, and play a sound only when
 * it moves; they then report the input through the manager's event callback, as select and back
 * do. Up and down hand the focus to a neighbour named by control id. Clicks map onto the same
 * actions through the arrow rectangles that GetArrows computes, which Draw also uses, so the drawn
 * arrows and the clickable areas come from one calculation.
 */
#include "uilistbutton.h"

#include <cstdio>
#include <utility>

#include "uibutton.h"
#include "uimanager.h"
#include "uiwindow.h"

CUIListButton::CUIListButton(UIHandle handle) : CUIControl(handle) {}

bool CUIListButton::Create(const CUIRect& rect, std::vector<CWideString> options, std::vector<StringHandle> optionIds,
                           bool isNumberRange, int32_t low, int32_t high, bool bordered, bool centered,
                           bool wrapAround, bool alphaTest, bool alphaBlend, int32_t fontId, void* userData)
{
    m_rect = rect;
    m_bordered = bordered;
    m_centered = centered;
    m_wrapAround = wrapAround;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    m_fontId = fontId;
    m_userData = userData;
    // Every Create starts at the first option. With an empty list, index 0 is past the end, and
    // Draw then shows no text.
    m_selection = 0;
    if (!isNumberRange)
    {
        // The texts and ids are kept exactly as given. An id list shorter than the texts still
        // works, because GetOptionId answers kNoStringHandle for any index past its end.
        m_options = std::move(options);
        m_optionIds = std::move(optionIds);
        return true;
    }
    // Counted in 64 bits: the full int range would overflow.
    const int64_t count = static_cast<int64_t>(high) - static_cast<int64_t>(low) + 1;
    // When low is above high, the count is zero or less, so it passes and the list stays empty.
    // Example: low -2 and high 2 give a count of 5 and the texts "-2" to "2". Low INT_MIN and high
    // INT_MAX give 4294967296, which is refused.
    if (count > kMaxRangeOptions)
        return false;
    // n is 64-bit, so ++n past a high of INT_MAX ends the loop instead of overflowing.
    for (int64_t n = low; n <= high; ++n)
    {
        // Sixteen chars hold the longest int text, "-2147483648", with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(n));
        m_options.emplace_back(text);
    }
    return true;
}

void CUIListButton::ClearOptions()
{
    m_options.clear();
    m_optionIds.clear();
    // The selection goes back to 0 so that it never points past the emptied list.
    m_selection = 0;
}

void CUIListButton::AddOption(const char* text)
{
    m_options.emplace_back();
    // A null text becomes an empty option.
    m_options.back().AssignLatin1(text != nullptr ? text : "");
    // The ids are first made exactly one shorter than the options, either padded with
    // kNoStringHandle or cut. After the push, both vectors are the same length, whatever Create
    // left behind.
    m_optionIds.resize(m_options.size() - 1, kNoStringHandle);
    m_optionIds.push_back(kNoStringHandle);
}

void CUIListButton::KillFocus()
{
    m_focused = false;
    // Losing the focus is passed up, so the parent's KillFocus runs as well.
    if (m_parent != nullptr)
        m_parent->KillFocus();
}

void CUIListButton::AddOptionString(const CWideString& text)
{
    m_options.push_back(text);
    m_optionIds.resize(m_options.size() - 1, kNoStringHandle);
    m_optionIds.push_back(kNoStringHandle);
}

void CUIListButton::AddOptionId(StringHandle handle)
{
    const CWideString* text = nullptr;
    // The option gets the table's text only when the table exists and resolves the handle;
    // otherwise it gets an empty text. The handle is recorded either way.
    if (g_pStringTable != nullptr && g_pStringTable->GetString(handle, text) && text != nullptr)
        m_options.push_back(*text);
    else
        m_options.emplace_back();
    m_optionIds.resize(m_options.size() - 1, kNoStringHandle);
    m_optionIds.push_back(handle);
}

StringHandle CUIListButton::GetOptionId(size_t index) const
{
    return index < m_optionIds.size() ? m_optionIds[index] : kNoStringHandle;
}

void CUIListButton::SetSelection(uint32_t index)
{
    if (index < m_options.size())
        m_selection = index;
}

void CUIListButton::StepLeft()
{
    // An empty list has nothing to step to, and plays nothing.
    if (m_options.empty() || (!m_wrapAround && m_selection == 0))
        return;
    // Wrapping from the first option goes to the last. With 3 options, 0 becomes 2.
    m_selection = m_selection == 0 ? static_cast<uint32_t>(m_options.size() - 1) : m_selection - 1;
    PlayUISound(GetDefaultUISound(UI_SOUND_INCDEC));
}

void CUIListButton::StepRight()
{
    if (m_options.empty())
        return;
    // last is true at index size-1. With 3 options and selection 2, the step wraps to 0, or
    // returns silently without wrap-around.
    const bool last = m_selection + 1 >= m_options.size();
    if (last && !m_wrapAround)
        return;
    m_selection = last ? 0 : m_selection + 1;
    PlayUISound(GetDefaultUISound(UI_SOUND_INCDEC));
}

void CUIListButton::MoveFocus(int32_t action)
{
    // Taken first: an event may reach a screen's handler that deletes this control.
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    const bool up = action == UI_ACTION_UP;
    const int32_t id = up ? m_upControlId : m_downControlId;
    UIHandle next = kNoHandle;
    // An id of -1 means no neighbour is set in that direction. Nothing moves, and only the input
    // event goes out.
    if (id != -1 && g_pUIManager->FindHandle(id, next))
    {
        const CUIControl* control = g_pUIManager->GetControl(next);
        // The neighbour's own navigation target decides where the focus lands. A missing control
        // or a kNoHandle target reports blocked instead, with the neighbour's id as the parameter.
        const UIHandle target =
            control == nullptr ? kNoHandle : (up ? control->GetNavTargetUp() : control->GetNavTargetDown());
        if (target == kNoHandle)
        {
            g_pUIManager->RaiseEvent(userData, controlId, up ? UI_EVENT_BLOCKED_UP : UI_EVENT_BLOCKED_DOWN, id);
        }
        else
        {
            TransferTooltip(target);
            g_pUIManager->SetFocus(target);
            PlayUISound(GetDefaultUISound(UI_SOUND_NAVIGATE));
        }
    }
    // This input event goes out in every case, after any blocked event, and uses the copies taken
    // above.
    g_pUIManager->RaiseEvent(userData, controlId, UI_EVENT_INPUT, action);
}

bool CUIListButton::OnAction(int32_t action)
{
    // Without a manager nothing can be reported, so the action is swallowed.
    if (g_pUIManager == nullptr)
        return true;
    switch (action)
    {
    case UI_ACTION_SELECT:
    case UI_ACTION_SELECT2:
        PlayUISound(GetDefaultUISound(UI_SOUND_SELECT));
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_ACTIVATE, 0);
        break;
    case UI_ACTION_BACK:
        PlayUISound(GetDefaultUISound(UI_SOUND_BACKOUT));
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_INPUT, UI_ACTION_BACK);
        break;
    case UI_ACTION_UP:
    case UI_ACTION_DOWN:
        MoveFocus(action);
        break;
    case UI_ACTION_LEFT:
        StepLeft();
        // The input is reported even when the step did nothing at an end without wrap-around, so
        // the screen hears every press.
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_INPUT, action);
        break;
    case UI_ACTION_RIGHT:
        StepRight();
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_INPUT, action);
        break;
    default:
        break;
    }
    // Every action counts as handled, including the ones ignored above.
    return true;
}

bool CUIListButton::TakeFocus()
{
    // A hidden list refuses the focus, and the manager then leaves its focused control unchanged.
    if (!m_visible)
        return false;
    m_focused = true;
    return true;
}

bool CUIListButton::OnHover()
{
    return HoverWithNavigateSound(*this);
}

bool CUIListButton::HitTest(const CUIPoint& point)
{
    const CUIRect screen = GetScreenRect(*this, m_rect);
    // All four edges are inclusive. With x 10 and w 20, points from 10 to 30 hit.
    return screen.x <= point.x && point.x <= screen.x + screen.w && screen.y <= point.y &&
           point.y <= screen.y + screen.h;
}

void CUIListButton::GetArrows(const CUIRect& screen, CArrow& leftArrow, CArrow& rightArrow) const
{
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    const int32_t aw = metrics.listButtonArrowWidth;
    // A bordered list button insets its arrows by the border width on every side.
    const int32_t inset = m_bordered ? metrics.buttonBorderWidth : 0;
    const int32_t top = screen.y + inset;
    const int32_t bottom = top + (m_bordered ? screen.h - 2 * inset : screen.h);
    leftArrow = CArrow{screen.x + inset, top, screen.x + inset + aw, bottom};
    rightArrow = CArrow{screen.x + screen.w - inset - aw, top, screen.x + screen.w - inset, bottom};
}

bool CUIListButton::OnClick(const CUIPoint& point)
{
    if (!m_visible || !m_enabled || g_pUIManager == nullptr)
        return false;
    CArrow leftArrow;
    CArrow rightArrow;
    GetArrows(GetScreenRect(*this, m_rect), leftArrow, rightArrow);
    if (leftArrow.Contains(point))
        return OnAction(UI_ACTION_LEFT);
    if (rightArrow.Contains(point))
        return OnAction(UI_ACTION_RIGHT);
    // The strip between the arrows, arrow edges excluded and within the arrows' height, acts like
    // select. A click anywhere else in the rect is not handled.
    if (leftArrow.right < point.x && point.x < rightArrow.left && leftArrow.top <= point.y &&
        point.y <= leftArrow.bottom)
    {
        PlayUISound(GetDefaultUISound(UI_SOUND_SELECT));
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_ACTIVATE, 0);
        return true;
    }
    return false;
}

bool CUIListButton::Draw(float depth)
{
    // Returning true when nothing can be drawn lets the draw pass carry on.
    if (!m_visible || g_pUIManager == nullptr || g_pRenderer == nullptr)
        return true;
    CUIManager& ui = *g_pUIManager;
    const CUIRect screen = GetScreenRect(*this, m_rect);
    uint32_t colour = 0xFFF0F0F0u;
    // Disabled takes precedence over focused.
    if (!m_enabled)
        colour = 0xFF808080u;
    else if (m_focused)
        colour = kFocusedColour;

    // An arrow with nowhere to go is drawn fully transparent.
    const size_t count = m_options.size();
    // An arrow with no step left gets colour 0. At selection 0 without wrap-around the left arrow
    // vanishes, and at the last option the right one does. An empty list keeps both arrows
    // visible.
    const uint32_t leftColour = m_selection != 0 || m_wrapAround ? colour : 0;
    const uint32_t rightColour = m_selection + 1 < count || count == 0 || m_wrapAround ? colour : 0;
    CArrow leftArrow;
    CArrow rightArrow;
    GetArrows(screen, leftArrow, rightArrow);
    RenderVertex* vertices = nullptr;
    if (g_pRenderer->BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
    {
        // If the frame cannot be added, the arrows are skipped, but the batch is still flushed.
        if ((!m_bordered || AddButtonFrame(screen, depth, colour, true)) &&
            g_pRenderer->ReserveBatchVertices(12, vertices))
        {
            AddUIQuad(vertices, leftArrow.left, leftArrow.top, depth, leftArrow.right - leftArrow.left,
                      leftArrow.bottom - leftArrow.top, ui.GetUV(UV_LIST_LEFT_ARROW), leftColour);
            AddUIQuad(vertices, rightArrow.left, rightArrow.top, depth, rightArrow.right - rightArrow.left,
                      rightArrow.bottom - rightArrow.top, ui.GetUV(UV_LIST_RIGHT_ARROW), rightColour);
        }
        g_pRenderer->FlushBatch(false);
    }
    if (m_enabled && m_focused && m_bordered)
        DrawFocusGlow(screen, depth, true);

    // This guards the empty list, where the selection 0 is past the end.
    if (m_selection >= count)
        return true;
    const CWideString& text = m_options[m_selection];
    if (text.GetLength() <= 1 || text.GetBuffer() == nullptr || text.GetBuffer()[0] == 0)
        return true;
    CFont& font = ui.GetControlFont(m_fontId);
    const CFontGlyph* glyph = font.GetGlyph(u'a');
    const int32_t glyphHeight = glyph != nullptr ? glyph->m_height : 0;
    const int32_t bw = ui.GetMetrics().buttonBorderWidth;
    const int32_t bh = ui.GetMetrics().buttonBorderHeight;
    // The text is centred vertically on the height of 'a'. Example: h 30, border height 4 and
    // glyph height 10 give y = screen.y + 4 + ((30 - 8 - 10) >> 1) = screen.y + 10.
    const int32_t y = m_bordered ? screen.y + bh + ((screen.h - 2 * bh - glyphHeight) >> 1)
                                 : screen.y + ((screen.h - glyphHeight) >> 1);
    int32_t x = screen.x + bw;
    if (m_centered)
    {
        int32_t width = 0;
        font.GetStringWidthW(text.GetBuffer(), width);
        // The free width after both side borders is halved; a text wider than that gives a
        // negative offset.
        x = screen.x + ((screen.w - 2 * bw - width) >> 1);
    }
    // Drawn as it stands: an option is never a format.
    font.DrawStringW(x, y, depth, text.GetBuffer(), colour, -1);
    return true;
}
