#pragma once
// The skinned push button: a caption framed with the skin's window-style-0 pieces. It reports
// clicks and the select and back actions to the active screen, plays its own or the skin's sounds,
// and moves the focus to its neighbours along its navigation ids. The frame, the state colours and
// the sound player here are shared with the image button.
#include <cstdint>

#include "stringtable.h"
#include "uipushbutton.h"
#include "widestring.h"

// A control text that came from no string handle.
constexpr StringHandle kNoStringHandle = static_cast<StringHandle>(-1);

// A rectangle relative to the control's window client area, moved onto the screen.
CUIRect GetScreenRect(const CUIControl& control, const CUIRect& rect);
// One of the skin's default sounds held by the manager; -1 when none.
int32_t GetDefaultUISound(int32_t sound);

// The working buffer captions and static texts are drawn from: 259 units and a terminator.
constexpr int32_t kDrawnTextUnits = 260;
// Copies as much of the text as the buffer holds; false when there is nothing to draw.
bool CopyDrawnText(const CWideString& text, char16_t (&buffer)[kDrawnTextUnits]);

// Plays a UI sample at the UI's volume; nothing for -1.
void PlayUISound(int32_t sample);
// The hover answer of the controls the mouse focuses: a visible, enabled control takes the focus
// from its window, with the skin's navigate sound when it did not have it already.
bool HoverWithNavigateSound(const CUIControl& control);

// The skin frame of a button around a screen rectangle, in the batch the caller began, with the
// skin's button border sizes; the centre piece only when asked for (the button's background).
// A side 10 pixels or less across goes without its edges (and the centre) unless every piece is
// asked for, as the edit box draws its frame. False when the renderer refused the vertices.
bool AddButtonFrame(const CUIRect& rect, float depth, uint32_t colour, bool withCentre, bool everySize = false);

// The focus look of the controls the skin frames (buttons, list buttons, bordered image buttons):
// drawn in full colour, then their frame once more, added over itself in the manager's pulsing
// highlight colour. The pulse thus brightens a focused control in every frame, at its dimmest
// still well above an unfocused one, and never dims it to the grey of a disabled one, which a
// player moving with the arrow keys would take it for. In a batch of its own, after the frame.
void DrawFocusGlow(const CUIRect& rect, float depth, bool withCentre);
// The colour of a focused control's frame, caption and picture under its glow.
constexpr uint32_t kFocusedColour = 0xFFFFFFFFu;

class CUIButton final : public CUIPushButton
{
public:
    static constexpr uint32_t kPressedMs = 350;
    explicit CUIButton(UIHandle handle);
    // Releases its own sounds and hides its tooltip.
    ~CUIButton() override;

    // A caption handle of -1 keeps a copy of the text; otherwise the string table's text is
    // drawn. Null or empty sound names use the skin's default sounds.
    bool Create(const CUIRect& rect, const char16_t* caption, StringHandle captionId, bool centered, bool alphaTest,
                bool alphaBlend, bool sticky, int32_t fontId, const char* selectSound, const char* backoutSound,
                void* userData);
    // Loads both sounds again by name, after the audio engine restarted.
    void ResolveSounds();
    void SetCaption(const char* caption);
    void SetCaptionW(const char16_t* caption);
    // The string table's text of the handle; unchanged when the handle has none.
    void SetCaptionId(StringHandle captionId);

    void Close() override {}
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    void OnFocusGained() override;
    UIControlType GetType() const override { return UI_CONTROL_BUTTON; }

    // The text drawn: the string table's when set, else the own caption.
    const CWideString& GetDrawnCaption() const { return m_captionText != nullptr ? *m_captionText : m_caption; }
    StringHandle GetCaptionId() const { return m_captionId; }
    int32_t GetSelectSound() const { return m_selectSound; }
    int32_t GetBackoutSound() const { return m_backoutSound; }
    int32_t GetFontId() const { return m_fontId; }
    bool IsCentered() const { return m_centered; }
    bool IsSticky() const { return m_sticky; }

private:
    int32_t GetSelectActionSound() const override { return m_selectSound; }
    int32_t GetBackActionSound() const override { return m_backoutSound; }
    void ReleaseSounds();

    CWideString m_caption;
    const CWideString* m_captionText = nullptr;
    StringHandle m_captionId = -1;
    CWideString m_selectSoundName;
    CWideString m_backoutSoundName;
    int32_t m_fontId = 1;
    int32_t m_selectSound = -1;
    int32_t m_backoutSound = -1;
    bool m_centered = false;
    bool m_sticky = false;
    bool m_alphaTest = false;
    bool m_alphaBlend = true;
};
