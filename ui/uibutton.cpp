/*
 * Creates, sounds and draws the skinned push button, and holds helpers the other skinned controls
 * share: screen placement, default-sound lookup, caption copying, sample playback, hover with the
 * navigate sound, and the nine-piece frame and its focus glow. Create stores the caption, either
 * as its own copy or as the string table's text, and the sound names; ResolveSounds then turns
 * those names into sample ids, falling back to the manager's defaults. Draw updates the pressed
 * state, draws the frame in one batch and any glow in another, and draws the caption last. The
 * destructor gives back only samples the button loaded itself, then hides its tooltip.
 */
#include "uibutton.h"

#include <algorithm>
#include <vector>

#include "audiointerface.h"
#include "uimanager.h"
#include "uiwindow.h"

namespace
{
// A sample by its file name; -1 when it does not load.
int32_t LoadSound(const CWideString& name)
{
    // An empty name loads nothing, so the caller gets the no-sample value -1.
    if (name.GetLength() == 0)
        return -1;
    // One byte per UTF-16 unit plus a zero terminator, all zeroed before ToAscii fills it.
    std::vector<char> ascii(name.GetLength() + 1, '\0');
    name.ToAscii(ascii.data());
    // The name buffer of the sound loader holds 259 characters.
    if (ascii.size() > 259)
        ascii[259] = '\0';
    // Starts at -1, so a load that does not set it still returns the no-sample value.
    int32_t sample = -1;
    GetAudioInterface().LoadSample(ascii.data(), sample);
    return sample;
}

void RaiseEvent(void* userData, int32_t controlId, int32_t event, int32_t param)
{
    if (g_pUIManager != nullptr)
        g_pUIManager->RaiseEvent(userData, controlId, event, param);
}

bool HasText(const CWideString& text)
{
    // The first unit is checked too, so a string with a length but a zero first unit counts as
    // empty and the default sound is used.
    return text.GetLength() > 0 && text.GetBuffer() != nullptr && text.GetBuffer()[0] != 0;
}
} // namespace

CUIRect GetScreenRect(const CUIControl& control, const CUIRect& rect)
{
    CUIRect screen = rect;
    // A control without a window keeps its rectangle as screen coordinates; otherwise the window's
    // client origin is added, so x 10 in a client at x 200 draws at 210.
    if (control.GetParent() != nullptr)
    {
        CUIRect client;
        control.GetParent()->GetClientRect(client);
        screen.x += client.x;
        screen.y += client.y;
    }
    return screen;
}

int32_t GetDefaultUISound(int32_t sound)
{
    // Without a manager every default is -1, which PlayUISound ignores and ReleaseSounds skips.
    return g_pUIManager != nullptr ? g_pUIManager->GetDefaultSound(sound) : -1;
}

bool CopyDrawnText(const CWideString& text, char16_t (&buffer)[kDrawnTextUnits])
{
    // The length counts the terminator.
    if (text.GetLength() <= 1 || text.GetBuffer() == nullptr || text.GetBuffer()[0] == 0)
        return false;
    // The length minus its terminator, capped at 259 units: a length of 6 ("Start" plus
    // terminator) copies 5 units and writes the zero at index 5.
    const size_t count = std::min<size_t>(text.GetLength() - 1, kDrawnTextUnits - 1);
    std::copy_n(text.GetBuffer(), count, buffer);
    buffer[count] = 0;
    return true;
}

void PlayUISound(int32_t sample)
{
    if (sample == -1)
        return;
    int32_t channel = -1;
    // The channel id it hands back is dropped, so the sound is never stopped from here.
    GetAudioInterface().PlaySample(sample, 1, 0, 0.7f, 0.0f, false, false, nullptr, nullptr, channel);
}

bool HoverWithNavigateSound(const CUIControl& control)
{
    if (!control.IsVisible() || !control.IsEnabled())
        return false;
    // Only a control gaining the focus plays the sound, so repeated hover calls over the focused
    // one stay quiet.
    if (!control.IsFocused())
        PlayUISound(GetDefaultUISound(UI_SOUND_NAVIGATE));
    return true;
}

bool AddButtonFrame(const CUIRect& rect, float depth, uint32_t colour, bool withCentre, bool everySize)
{
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    const CUIManager& ui = *g_pUIManager;
    const int32_t bw = ui.GetMetrics().buttonBorderWidth;
    const int32_t bh = ui.GetMetrics().buttonBorderHeight;
    const int32_t x = rect.x;
    const int32_t y = rect.y;
    const int32_t w = rect.w;
    const int32_t h = rect.h;
    // An edge is drawn only along a side over 10 pixels; with w 8 and h 40, wide is false and high
    // is true, giving 4 corners and 2 side edges, 6 quads and no centre.
    const bool wide = everySize || w > 10;
    const bool high = everySize || h > 10;
    const bool centre = withCentre && wide && high;
    // Must match the quads added below, since exactly six vertices per quad are reserved; a full
    // frame is 4+2+2+1 = 9 quads, 54 vertices.
    const uint32_t quads = 4 + (wide ? 2 : 0) + (high ? 2 : 0) + (centre ? 1 : 0);
    RenderVertex* vertices = nullptr;
    // Nothing is added when the reservation fails; the caller still flushes its batch.
    if (!g_pRenderer->ReserveBatchVertices(quads * 6, vertices))
        return false;
    const auto piece = [&ui](int32_t index) -> const CUIUVRect& { return ui.GetUV(UV_WINDOW + index); };
    AddUIQuad(vertices, x, y, depth, bw, bh, piece(WINDOW_PIECE_TL_CORNER), colour);
    AddUIQuad(vertices, x + w - bw, y, depth, bw, bh, piece(WINDOW_PIECE_TR_CORNER), colour);
    if (high)
    {
        // The side edges fill the height between the corners: h 40 with bh 8 gives 24.
        AddUIQuad(vertices, x, y + bh, depth, bw, h - 2 * bh, piece(WINDOW_PIECE_LEFT), colour);
        AddUIQuad(vertices, x + w - bw, y + bh, depth, bw, h - 2 * bh, piece(WINDOW_PIECE_RIGHT), colour);
    }
    AddUIQuad(vertices, x, y + h - bh, depth, bw, bh, piece(WINDOW_PIECE_BL_CORNER), colour);
    if (wide)
    {
        AddUIQuad(vertices, x + bw, y, depth, w - 2 * bw, bh, piece(WINDOW_PIECE_TOP), colour);
        AddUIQuad(vertices, x + bw, y + h - bh, depth, w - 2 * bw, bh, piece(WINDOW_PIECE_BOTTOM), colour);
    }
    AddUIQuad(vertices, x + w - bw, y + h - bh, depth, bw, bh, piece(WINDOW_PIECE_BR_CORNER), colour);
    if (centre)
        AddUIQuad(vertices, x + bw, y + bh, depth, w - 2 * bw, h - 2 * bh, piece(WINDOW_PIECE_BACKGROUND), colour);
    return true;
}

void DrawFocusGlow(const CUIRect& rect, float depth, bool withCentre)
{
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return;
    CUIManager& ui = *g_pUIManager;
    // The glow is a batch of its own over the frame already flushed, in the manager's highlight
    // colour.
    if (g_pRenderer->BeginBatch(ui.GetSkinTexture(), false, false, true))
    {
        AddButtonFrame(rect, depth, ui.GetHighlightColour(), withCentre);
        g_pRenderer->FlushBatch(false);
    }
}

CUIButton::CUIButton(UIHandle handle) : CUIPushButton(handle) {}

CUIButton::~CUIButton()
{
    ReleaseSounds();
    // Handing the tooltip to kNoHandle hides the button's own tooltip as the button goes.
    TransferTooltip(kNoHandle);
}

void CUIButton::ReleaseSounds()
{
    // The defaults belong to the manager; only samples this button loaded are given back.
    if (m_selectSound != -1 && m_selectSound != GetDefaultUISound(UI_SOUND_SELECT))
        GetAudioInterface().ReleaseSample(m_selectSound);
    if (m_backoutSound != -1 && m_backoutSound != GetDefaultUISound(UI_SOUND_BACKOUT))
        GetAudioInterface().ReleaseSample(m_backoutSound);
    // Reset so that a second call releases nothing twice.
    m_selectSound = -1;
    m_backoutSound = -1;
}

bool CUIButton::Create(const CUIRect& rect, const char16_t* caption, StringHandle captionId, bool centered,
                       bool alphaTest, bool alphaBlend, bool sticky, int32_t fontId, const char* selectSound,
                       const char* backoutSound, void* userData)
{
    m_rect = rect;
    // With no handle the caption is copied; a null caption leaves it empty.
    if (captionId == kNoStringHandle)
    {
        if (caption != nullptr)
            m_caption.Assign(caption);
    }
    else
    {
        m_captionId = captionId;
        // When the table has no text for the handle, m_captionText stays null and the own caption
        // is drawn.
        SetCaptionId(captionId);
    }
    m_centered = centered;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    m_sticky = sticky;
    m_fontId = fontId;
    m_userData = userData;
    // The names are kept so that ResolveSounds can load the samples again after an audio restart.
    if (selectSound != nullptr && selectSound[0] != '\0')
        m_selectSoundName.Assign(selectSound);
    if (backoutSound != nullptr && backoutSound[0] != '\0')
        m_backoutSoundName.Assign(backoutSound);
    ResolveSounds();
    return true;
}

void CUIButton::ResolveSounds()
{
    // At creation there are none yet; after a restart the old ids died with the audio engine, so
    // nothing is released.
    m_selectSound = HasText(m_selectSoundName) ? LoadSound(m_selectSoundName) : GetDefaultUISound(UI_SOUND_SELECT);
    m_backoutSound = HasText(m_backoutSoundName) ? LoadSound(m_backoutSoundName) : GetDefaultUISound(UI_SOUND_BACKOUT);
}

void CUIButton::SetCaption(const char* caption)
{
    m_caption.AssignLatin1(caption != nullptr ? caption : "");
    // Clearing the table text makes GetDrawnCaption return the new own caption; m_captionId is
    // left as it was.
    m_captionText = nullptr;
}

void CUIButton::SetCaptionW(const char16_t* caption)
{
    m_caption.Assign(caption != nullptr ? caption : u"");
    m_captionText = nullptr;
}

void CUIButton::SetCaptionId(StringHandle captionId)
{
    const CWideString* text = nullptr;
    if (g_pStringTable != nullptr && g_pStringTable->GetString(captionId, text))
        m_captionText = text;
}

bool CUIButton::OnClick(const CUIPoint&)
{
    // The push-button base handles the press, with the sticky flag and this button's select sound.
    return Press(m_sticky, m_selectSound);
}

void CUIButton::OnFocusGained()
{
    RaiseEvent(m_userData, m_controlId, UI_EVENT_FOCUS, 0);
}

bool CUIButton::Draw(float depth)
{
    if (!m_visible)
        return true;
    // Runs on every drawn frame of a visible button, before the manager and renderer are checked.
    UpdatePressed(m_sticky);
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    CUIManager& ui = *g_pUIManager;
    const CUIRect screen = GetScreenRect(*this, m_rect);
    const uint32_t colour = GetColour();
    // A batch the renderer refuses costs the frame, not the caption.
    if (g_pRenderer->BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
    {
        AddButtonFrame(screen, depth, colour, true);
        g_pRenderer->FlushBatch(false);
    }
    // The glow shows only on a focused button that is also enabled.
    if (m_enabled && m_focused)
        DrawFocusGlow(screen, depth, true);
    CFont& font = ui.GetControlFont(m_fontId);
    char16_t buffer[kDrawnTextUnits];
    if (!CopyDrawnText(GetDrawnCaption(), buffer))
        return true;
    const int32_t bw = ui.GetMetrics().buttonBorderWidth;
    const int32_t bh = ui.GetMetrics().buttonBorderHeight;
    // Centres the text vertically inside the borders: h 40, bh 8 and char height 12 give y = top +
    // 8 + (40 - 16 - 12) / 2 = top + 14.
    const int32_t y = screen.y + bh + ((screen.h - 2 * bh - font.GetCharHeight(u'a')) >> 1);
    int32_t x = screen.x + bw;
    if (m_centered)
    {
        int32_t width = 0;
        font.GetStringWidthW(buffer, width);
        // Centred within the width less both borders: w 200, bw 8 and text width 100 give x = left
        // + 46.
        x = screen.x + ((screen.w - 2 * bw - width) >> 1);
    }
    // Drawn as it stands: a caption is never a format.
    font.DrawStringW(x, y, depth, buffer, colour, -1);
    return true;
}
