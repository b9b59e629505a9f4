#pragma once
// A window whose client area is a small 3-D view: after the frame it clears the client area to
// opaque black (over any children) and hands it, with a perspective viewport of its own, to a
// render callback; then the 2-D view of the whole screen comes back.
#include "uiwindow.h"

class CUI3DWindow;

using UI3DRenderCallback = void (*)(CUI3DWindow* window, void* userData);

class CUI3DWindow final : public CUIWindow
{
public:
    explicit CUI3DWindow(UIHandle handle);

    // A window without alpha test or blending, of style 0 and without a draw callback.
    bool Create(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                const char* caption, void* userData, UIWindowCloseCallback onClose,
                UI3DRenderCallback renderCallback);

    bool Draw(float depth) override;

private:
    UI3DRenderCallback m_renderCallback = nullptr;
};
