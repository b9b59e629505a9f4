#pragma once
// A passive picture from a TGA file inside a window: it takes no focus and answers no mouse.
// Screens change the picture at run time (record cards, the zone map, ship and station screens).
#include "renderer.h"
#include "uicontrol.h"
#include "uiquads.h"

class CUIStaticImage final : public CUIControl
{
public:
    explicit CUIStaticImage(UIHandle handle);
    // Gives up the picture if Close has not.
    ~CUIStaticImage() override;

    // False when the picture does not load. A width or height of 0 takes the picture's.
    bool Create(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest, bool alphaBlend);
    // Loads another picture (its kind from the two flags; the drawing keeps the flags of Create).
    // A failure leaves no picture, and the old one is given back either way.
    bool SetImage(const char* imagePath, bool alphaTest, bool alphaBlend);

    void Close() override { ReleaseImage(); }
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint&) override { return false; }
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return false; }
    bool OnAction(int32_t) override { return true; }
    bool TakeFocus() override { return false; }
    bool OnHover() override { return false; }
    void KillFocus() override { m_focused = false; }
    bool HitTest(const CUIPoint&) override { return false; }
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_STATIC_IMAGE; }

    const CUIRect& GetRect() const { return m_rect; }
    // Screens place and size a panel where their scene leaves room for it.
    void SetRect(const CUIRect& rect) { m_rect = rect; }
    TextureHandle GetImage() const { return m_image; }

private:
    void ReleaseImage();

    uint32_t m_colour = 0xFFFFFFFFu;
    TextureHandle m_image = -1;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
    CUIUVRect m_uvRect;
    CUIRect m_rect;
};
