#pragma once
// The picture push button: a TGA picture, with or without the skin's button frame, that reports
// clicks and the select and back actions to the active screen with the skin's default sounds and
// moves the focus along its navigation ids like the button.
#include "renderer.h"
#include "uipushbutton.h"
#include "uiquads.h"

class CUIImageButton final : public CUIPushButton
{
public:
    explicit CUIImageButton(UIHandle handle);
    // Gives up the picture if Close has not.
    ~CUIImageButton() override;

    // False when the picture does not load. A width or height of 0 takes the picture's, plus the
    // frame when bordered.
    bool Create(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest, bool alphaBlend,
                bool bordered, bool stick, void* userData);

    void Close() override { ReleaseImage(); }
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_IMAGE_BUTTON; }

    TextureHandle GetImage() const { return m_image; }

private:
    // An image button plays the skin's sounds.
    int32_t GetSelectActionSound() const override;
    int32_t GetBackActionSound() const override;
    void ReleaseImage();

    TextureHandle m_image = -1;
    CUIUVRect m_uvRect;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
    bool m_bordered = false;
    bool m_stick = false;
};
