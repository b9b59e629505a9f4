#include "uieditbox.h"

#include <algorithm>
#include <cstring>

#include "gamecontext.h"
#include "gamecontrols.h"
#include "renderer.h"
#include "spritemanager.h"
#include "uibutton.h"
#include "uimanager.h"

namespace
{
constexpr int32_t kBackspace = 8;
constexpr int32_t kEnter = 13;
constexpr int32_t kEscape = 27;

CGameControls* GetControls()
{
    return GetGameContext().GetControls();
}

void EnableGameKeys()
{
    if (CGameControls* controls = GetControls())
        controls->EnableKeys();
}

// Only these reach the field: what saves and records files can hold as a name.
bool IsPrintableAscii(int32_t character)
{
    return character >= 0x20 && character <= 0x7E;
}

void RaiseEvent(void* userData, int32_t controlId, int32_t event)
{
    if (g_pUIManager != nullptr)
        g_pUIManager->RaiseEvent(userData, controlId, event, 0);
}
} // namespace

CUIEditBox::CUIEditBox(UIHandle handle) : CUIControl(handle) {}

// The manager has moved the focus off the box, and given the keys back, before it deletes it.
CUIEditBox::~CUIEditBox() = default;

bool CUIEditBox::Create(const CUIRect& rect, uint32_t maxLength, int32_t completedFocusControl,
                        int32_t cancelledFocusControl, int32_t fontId, bool bordered, bool alphaTest,
                        bool alphaBlend, void* userData)
{
    m_rect = rect;
    // The field is 256 characters; a longer length would write past it.
    m_maxLength = std::min(maxLength, kMaxLength);
    m_completedFocusControl = completedFocusControl;
    m_cancelledFocusControl = cancelledFocusControl;
    m_fontId = fontId;
    m_bordered = bordered;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    m_userData = userData;
    return true;
}

void CUIEditBox::SetText(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    for (uint32_t i = 0; i < m_maxLength; ++i)
        m_text[i] = i < length && IsPrintableAscii(static_cast<unsigned char>(text[i])) ? text[i] : ' ';
}

void CUIEditBox::SetTextW(const char16_t* text)
{
    // Narrowed into a buffer of 256 bytes, as the field's own size allows.
    char narrow[kMaxLength] = {};
    for (size_t i = 0; text != nullptr && text[i] != 0 && i + 1 < sizeof narrow; ++i)
        narrow[i] = text[i] < 128 ? static_cast<char>(text[i]) : ' ';
    SetText(narrow);
}

std::string CUIEditBox::GetText() const
{
    return std::string(m_text, strnlen(m_text, m_maxLength));
}

void CUIEditBox::DeleteAt(uint32_t position)
{
    for (uint32_t i = position; i + 1 < m_maxLength; ++i)
        m_text[i] = m_text[i + 1];
    m_text[m_maxLength - 1] = ' ';
}

bool CUIEditBox::FocusControl(int32_t controlId)
{
    UIHandle handle = kNoHandle;
    if (controlId == -1 || g_pUIManager == nullptr || !g_pUIManager->FindHandle(controlId, handle))
        return false;
    TransferTooltip(handle);
    g_pUIManager->SetFocus(handle);
    return true;
}

void CUIEditBox::Accept(bool fromKey)
{
    // Taken first: moving the focus runs a screen's code, which may delete this box.
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    if (fromKey && g_pUIManager != nullptr)
    {
        // Enter is also the select action's key: the same press must not select again once the
        // keys are back on.
        g_pUIManager->RestartActionRepeat(UI_ACTION_SELECT);
        if (CGameControls* controls = GetControls())
            controls->MarkDown(0);
    }
    if (!fromKey)
        PlayUISound(GetDefaultUISound(UI_SOUND_SELECT));
    FocusControl(m_completedFocusControl);
    EnableGameKeys();
    if (fromKey)
        PlayUISound(GetDefaultUISound(UI_SOUND_SELECT));
    RaiseEvent(userData, controlId, UI_EVENT_ACTIVATE);
}

void CUIEditBox::Cancel(bool fromKey)
{
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    // The text is back before anything hears of the cancel.
    std::memcpy(m_text, m_savedText, sizeof m_text);
    if (!fromKey)
        PlayUISound(GetDefaultUISound(UI_SOUND_BACKOUT));
    if (FocusControl(m_cancelledFocusControl) && fromKey)
        PlayUISound(GetDefaultUISound(UI_SOUND_BACKOUT));
    EnableGameKeys();
    RaiseEvent(userData, controlId, UI_EVENT_CANCEL);
}

void CUIEditBox::LeaveBy(int32_t action)
{
    const bool up = action == UI_ACTION_UP;
    const int32_t id = up ? m_upControlId : m_downControlId;
    if (id == -1 || g_pUIManager == nullptr)
        return;
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    UIHandle next = kNoHandle;
    if (g_pUIManager->FindHandle(id, next))
    {
        const CUIControl* control = g_pUIManager->GetControl(next);
        const UIHandle target =
            control == nullptr ? kNoHandle : (up ? control->GetNavTargetUp() : control->GetNavTargetDown());
        if (target != kNoHandle)
        {
            TransferTooltip(target);
            g_pUIManager->SetFocus(target);
            // The arrow is also the action's key: its repeat starts now, and the action reads as
            // already down, so that the same press does not move the focus on again.
            g_pUIManager->RestartActionRepeat(action);
            EnableGameKeys();
            if (CGameControls* controls = GetControls())
                controls->MarkDown(up ? 4 : 5);
        }
        PlayUISound(GetDefaultUISound(UI_SOUND_NAVIGATE));
    }
    RaiseEvent(userData, controlId, UI_EVENT_ACTIVATE);
}

bool CUIEditBox::OnChar(int32_t character)
{
    const int32_t incDec = GetDefaultUISound(UI_SOUND_INCDEC);
    switch (character)
    {
    case kBackspace:
        if (m_cursor > 0)
        {
            --m_cursor;
            DeleteAt(m_cursor);
            PlayUISound(incDec);
        }
        return true;
    case TYPEDKEY_DELETE:
        if (m_cursor < m_maxLength)
        {
            DeleteAt(m_cursor);
            PlayUISound(incDec);
        }
        return true;
    case kEscape: Cancel(true); return true;
    case kEnter: Accept(true); return true;
    case TYPEDKEY_LEFT:
        if (m_cursor > 0)
        {
            --m_cursor;
            PlayUISound(incDec);
        }
        return true;
    case TYPEDKEY_RIGHT:
        if (m_cursor < m_maxLength)
        {
            ++m_cursor;
            PlayUISound(incDec);
        }
        return true;
    case TYPEDKEY_UP: LeaveBy(UI_ACTION_UP); return true;
    case TYPEDKEY_DOWN: LeaveBy(UI_ACTION_DOWN); return true;
    default: break;
    }
    // Control characters and codes past ASCII would end up in save and records files.
    if (!IsPrintableAscii(character))
        return false;
    if (m_cursor < m_maxLength)
    {
        // A field typed into from empty ends at a zero; the cursor may stand past it, and what is
        // typed there must not be cut off by it.
        for (uint32_t i = 0; i < m_cursor; ++i)
            if (m_text[i] == 0)
                m_text[i] = ' ';
        const char typed = static_cast<char>(character);
        m_text[m_cursor] = typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
        ++m_cursor;
    }
    PlayUISound(incDec);
    return true;
}

bool CUIEditBox::OnAction(int32_t action)
{
    switch (action)
    {
    case UI_ACTION_SELECT: Accept(false); break;
    case UI_ACTION_BACK: Cancel(false); break;
    case UI_ACTION_LEFT:
        if (m_cursor > 0)
            --m_cursor;
        PlayUISound(GetDefaultUISound(UI_SOUND_INCDEC));
        break;
    case UI_ACTION_RIGHT:
        if (m_cursor < m_maxLength)
            ++m_cursor;
        PlayUISound(GetDefaultUISound(UI_SOUND_INCDEC));
        break;
    default: break;
    }
    return true;
}

bool CUIEditBox::TakeFocus()
{
    if (!m_visible)
        return false;
    m_focused = true;
    if (CGameControls* controls = GetControls())
        controls->DisableKeys();
    std::memcpy(m_savedText, m_text, sizeof m_savedText);
    return true;
}

bool CUIEditBox::OnHover()
{
    return HoverWithNavigateSound(*this);
}

void CUIEditBox::KillFocus()
{
    m_focused = false;
    EnableGameKeys();
}

CUIRect CUIEditBox::GetScreenBox() const
{
    CUIRect box = GetScreenRect(*this, CUIRect{m_rect.x, m_rect.y, 0, 0});
    if (g_pUIManager == nullptr)
        return box;
    const CFontGlyph* glyph = g_pUIManager->GetControlFont(m_fontId).GetGlyph(u'W');
    if (glyph != nullptr)
    {
        box.w = static_cast<int32_t>(m_maxLength) * glyph->m_advance;
        box.h = glyph->m_height;
    }
    if (m_bordered)
    {
        box.w += 2 * g_pUIManager->GetMetrics().buttonBorderWidth;
        box.h += 2 * g_pUIManager->GetMetrics().buttonBorderHeight;
    }
    return box;
}

bool CUIEditBox::HitTest(const CUIPoint& point)
{
    return m_visible && GetScreenBox().Contains(point);
}

bool CUIEditBox::Draw(float depth)
{
    if (!m_visible || g_pUIManager == nullptr || g_pRenderer == nullptr)
        return true;
    CUIManager& ui = *g_pUIManager;
    CFont& font = ui.GetControlFont(m_fontId);
    const CUIRect box = GetScreenBox();
    int32_t sx = box.x;
    int32_t sy = box.y;
    const uint32_t colour = m_enabled ? 0xFFFFFFFFu : 0xFF808080u;
    if (m_bordered)
    {
        const int32_t bw = ui.GetMetrics().buttonBorderWidth;
        const int32_t bh = ui.GetMetrics().buttonBorderHeight;
        if (g_pRenderer->BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
        {
            AddButtonFrame(box, depth, colour, true, true);
            g_pRenderer->FlushBatch(false);
        }
        sx += bw;
        sy += bh;
    }
    font.DrawString(sx, sy, depth, m_text, colour, static_cast<int32_t>(m_maxLength));
    if (!m_enabled || !m_focused)
        return true;
    // The caret: a bar 2 pixels high under the character at the cursor, as wide as its advance
    // (a blank's past the text).
    int32_t x = sx;
    for (uint32_t i = 0; i < m_cursor; ++i)
        x += font.GetCharAdvance(m_text[i] != 0 ? static_cast<unsigned char>(m_text[i]) : u' ');
    const char16_t under =
        m_cursor < m_maxLength && m_text[m_cursor] != 0 ? static_cast<unsigned char>(m_text[m_cursor]) : u' ';
    const CFontGlyph* glyph = font.GetGlyph(u'W');
    const int32_t glyphHeight = glyph != nullptr ? glyph->m_height : 0;
    g_pRenderer->DrawRect(static_cast<int32_t>(static_cast<float>(x) * g_uiScaleX),
                          static_cast<int32_t>(static_cast<float>(sy + glyphHeight) * g_uiScaleY),
                          static_cast<uint32_t>(static_cast<float>(std::max(font.GetCharAdvance(under), 0)) * g_uiScaleX), 2,
                          ui.GetHighlightColour(), false);
    return true;
}
