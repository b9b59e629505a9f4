#pragma once
// The picture push button: a TGA picture, with or without the skin's button frame, that reports
// clicks and the select and back actions to the active screen with the skin's default sounds and
// moves the focus along its navigation ids like the button.
#include "renderer.h"
#include "uicontrol.h"
#include "uiquads.h"

class CUIImageButton final : public CUIControl
{
public:
    explicit CUIImageButton(UIHandle handle);
    // Gives up the picture if Close has not.
    ~CUIImageButton() override;

    // False when the picture does not load. A width or height of 0 takes the picture's, plus the
    // frame when bordered.
    bool Create(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest, bool alphaBlend,
                bool bordered, bool stick, void* userData);
    void SetUserData(void* userData) { m_userData = userData; }

    void Close() override { ReleaseImage(); }
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return true; }
    bool OnAction(int32_t action) override;
    bool TakeFocus() override;
    bool OnHover() override;
    void KillFocus() override { m_focused = false; }
    bool HitTest(const CUIPoint& point) override;
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_IMAGE_BUTTON; }

    const CUIRect& GetRect() const { return m_rect; }
    TextureHandle GetImage() const { return m_image; }
    bool IsPressed() const { return m_pressed; }
    void* GetUserData() const { return m_userData; }

private:
    void ReleaseImage();

    CUIRect m_rect;
    TextureHandle m_image = -1;
    CUIUVRect m_uvRect;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
    bool m_bordered = false;
    void* m_userData = nullptr;
    bool m_stick = false;
    bool m_pressed = false;
    uint32_t m_pressTime = 0;
};
