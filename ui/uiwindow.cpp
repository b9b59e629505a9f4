/*
 * Implements the window control: a frame of skin pieces with an optional caption bar, caption text
 * and close box. It holds child controls in m_children and draws them, closes them, and routes the
 * mouse and characters to them. AddChild and RemoveChild keep each child's m_parent in step with
 * the list, and the destructor clears the parent of any child still listed. Handlers that run
 * callbacks or child code hold a CUIControlRef to this window, because that code may close and
 * delete the window mid-call. Close passes the closing down the tree and has the UI manager delete
 * the window last.
 */
#include "uiwindow.h"

#include <algorithm>

#include "uimanager.h"
#include "uiquads.h"

namespace
{
constexpr uint32_t kEnabledColour = 0xFFFFFFFFu;
constexpr uint32_t kDisabledColour = 0xFF808080u;

// Writes one textured quad as six vertices and moves the pointer past them, so consecutive calls
// fill a reserved block in order.
void AddQuad(RenderVertex*& vertices, int32_t x, int32_t y, float depth, int32_t w, int32_t h, const CUIUVRect& uv,
             uint32_t colour)
{
    BuildUIQuad(static_cast<float>(x), static_cast<float>(y), depth, static_cast<float>(w), static_cast<float>(h),
                uv, colour, vertices);
    vertices += 6;
}
} // namespace

CUIWindow::CUIWindow(UIHandle handle) : CUIControl(handle) {}

CUIWindow::~CUIWindow()
{
    // Any child still listed loses its parent pointer, so it never reaches this window after it is
    // gone.
    for (CUIControl* child : m_children)
        child->m_parent = nullptr;
}

bool CUIWindow::Create(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                       const char* caption, bool alphaTest, bool alphaBlend, int32_t windowFrameIdx, void* userData,
                       UIWindowCloseCallback onClose, UIWindowDrawCallback onDraw)
{
    m_rect = rect;
    m_bordered = bordered;
    m_hasCaption = hasCaption;
    m_clearArea = clearArea;
    m_closeBox = closeBox;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    // The skin has four window styles; anything else would read past them.
    m_windowFrameIdx = windowFrameIdx >= 0 && windowFrameIdx < 4 ? windowFrameIdx : 0;
    m_userData = userData;
    m_onClose = onClose;
    m_onDraw = onDraw;
    return SetCaption(caption);
}

bool CUIWindow::SetCaption(const char* caption)
{
    // A null caption turns the caption text off, while an empty one still counts as text.
    m_hasCaptionText = caption != nullptr;
    m_caption = caption != nullptr ? caption : "";
    return true;
}

bool CUIWindow::AddChild(CUIControl* control)
{
    // Appended, so the child draws after the earlier children and is tried for clicks after them.
    m_children.push_back(control);
    control->m_parent = this;
    return true;
}

void CUIWindow::GetClientRect(CUIRect& rect) const
{
    // Example: a bordered, captioned window at 0,0, 200 by 150, with borders of 4 and a caption of
    // 12 gives 4,16, 192 by 130.
    rect = m_rect;
    if (m_bordered && g_pUIManager != nullptr)
    {
        const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
        rect.x += metrics.windowBorderWidth;
        rect.y += metrics.windowBorderHeight;
        rect.w -= 2 * metrics.windowBorderWidth;
        rect.h -= 2 * metrics.windowBorderHeight;
    }
    if (m_hasCaption && g_pUIManager != nullptr)
    {
        rect.y += g_pUIManager->GetMetrics().windowCaptionHeight;
        rect.h -= g_pUIManager->GetMetrics().windowCaptionHeight;
    }
}

CUIRect CUIWindow::GetCloseBoxRect(int32_t top) const
{
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    CUIRect box;
    // Right-aligned one pixel inside the right border; top is the caller's offset below the
    // window's top edge.
    box.Set(m_rect.x + m_rect.w - metrics.windowBorderWidth - metrics.closeBoxWidth - 1, m_rect.y + top,
            metrics.closeBoxWidth, metrics.closeBoxHeight);
    return box;
}

void CUIWindow::Close()
{
    // The flag stops a second Close, from the callback or from a child, from running the teardown
    // again.
    if (m_closing)
        return;
    m_closing = true;
    const CUIControlRef self{this, m_handle};
    if (m_onClose != nullptr)
    {
        m_onClose(this, m_userData);
        // The callback may have deleted the window outright.
        if (!self.IsLive())
            return;
    }
    // Always works on the front child, since closing and deleting may change the list under the
    // loop.
    while (!m_children.empty())
    {
        CUIControl* child = m_children.front();
        const bool isWindow = child->GetType() == UI_CONTROL_WINDOW;
        child->Close();
        // A window child deletes itself; any other child is deleted here.
        if (!isWindow && g_pUIManager != nullptr)
            g_pUIManager->DeleteControl(child);
        // A child still first (a window already in its own Close) is only let go, so that the
        // loop ends and the child's Close finishes it.
        if (!m_children.empty() && m_children.front() == child)
            RemoveChild(child);
    }
    // The window goes last, after every child has left its list.
    if (g_pUIManager != nullptr)
        g_pUIManager->DeleteControl(this);
}

bool CUIWindow::OnMouseDown(const CUIPoint& point)
{
    if (!m_visible || !HitTest(point))
        return false;
    // Children are tried in list order until one takes the press. A hit window takes the press
    // even when no child does.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->OnMouseDown(point))
            break;
    return true;
}

bool CUIWindow::OnClick(const CUIPoint& point)
{
    if (!m_visible)
        return false;
    const CUIControlRef self{this, m_handle};
    for (const CUIControlRef& child : RefsOf(m_children))
    {
        // Each child is checked live before use, since an earlier child's click may have deleted
        // it.
        if (!child.IsLive())
            continue;
        // A child's click may close this window; nothing of it is touched after a taken click.
        if (child.m_control->HitTest(point) && child.m_control->OnClick(point))
            return true;
        if (!self.IsLive())
            return false;
    }
    // Tested only after every child declined, and only with a manager, since GetCloseBoxRect reads
    // its metrics.
    if (m_closeBox && g_pUIManager != nullptr && GetCloseBoxRect(3).Contains(point))
    {
        Close();
        return true;
    }
    return false;
}

bool CUIWindow::Draw(float depth)
{
    if (!m_visible)
        return true;
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    CUIManager& ui = *g_pUIManager;
    CRenderer& renderer = *g_pRenderer;
    if (m_parent == nullptr)
    {
        // A top-level window whose left or top lies past the renderer's width or height is moved
        // back to 0 on that axis. Windows with a parent are left where they are.
        if (m_rect.x > renderer.m_vars.width)
            m_rect.x = 0;
        if (m_rect.y > renderer.m_vars.height)
            m_rect.y = 0;
    }
    const uint32_t colour = m_enabled ? kEnabledColour : kDisabledColour;
    const CUISkinMetrics& metrics = ui.GetMetrics();
    const int32_t bw = metrics.windowBorderWidth;
    const int32_t bh = metrics.windowBorderHeight;
    const int32_t x = m_rect.x;
    const int32_t y = m_rect.y;
    const int32_t w = m_rect.w;
    const int32_t h = m_rect.h;
    // Each of the four styles is a block of UV_WINDOW_PIECES entries; for example, style 2 starts
    // at UV_WINDOW + 2 * UV_WINDOW_PIECES.
    const int32_t style = UV_WINDOW + m_windowFrameIdx * UV_WINDOW_PIECES;
    const auto piece = [&](int32_t index) -> const CUIUVRect& { return ui.GetUV(style + index); };

    if (!renderer.BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
        return false;
    RenderVertex* vertices = nullptr;
    if (m_clearArea)
    {
        // Six vertices make one quad. A refused reservation ends the draw with false before any
        // child is drawn.
        if (!renderer.ReserveBatchVertices(6, vertices))
            return false;
        if (m_bordered)
            AddQuad(vertices, x + bw, y + bh, depth, w - 2 * bw, h - 2 * bh, piece(WINDOW_PIECE_BACKGROUND), colour);
        else
            AddQuad(vertices, x, y, depth, w, h, piece(WINDOW_PIECE_BACKGROUND), colour);
    }
    if (m_bordered)
    {
        // Eight border quads of six vertices each: four corners, plus four edges stretched between
        // them.
        if (!renderer.ReserveBatchVertices(48, vertices))
            return false;
        AddQuad(vertices, x, y, depth, bw, bh, piece(WINDOW_PIECE_TL_CORNER), colour);
        AddQuad(vertices, x + bw, y, depth, w - 2 * bw, bh, piece(WINDOW_PIECE_TOP), colour);
        AddQuad(vertices, x + w - bw, y, depth, bw, bh, piece(WINDOW_PIECE_TR_CORNER), colour);
        AddQuad(vertices, x, y + bh, depth, bw, h - 2 * bh, piece(WINDOW_PIECE_LEFT), colour);
        AddQuad(vertices, x + w - bw, y + bh, depth, bw, h - 2 * bh, piece(WINDOW_PIECE_RIGHT), colour);
        AddQuad(vertices, x, y + h - bh, depth, bw, bh, piece(WINDOW_PIECE_BL_CORNER), colour);
        AddQuad(vertices, x + bw, y + h - bh, depth, w - 2 * bw, bh, piece(WINDOW_PIECE_BOTTOM), colour);
        AddQuad(vertices, x + w - bw, y + h - bh, depth, bw, bh, piece(WINDOW_PIECE_BR_CORNER), colour);
        if (m_hasCaption)
        {
            // The bar starts one border width down, as the skins are drawn for.
            if (renderer.ReserveBatchVertices(6, vertices))
                AddQuad(vertices, x + bw, y + bw, depth, w - 2 * bw, metrics.windowCaptionHeight,
                        piece(WINDOW_PIECE_CAPTION), colour);
            if (m_hasCaptionText)
            {
                // The text is drawn by the font itself, so the skin batch is flushed first and
                // begun again afterwards.
                if (!renderer.FlushBatch(false))
                    return false;
                // Drawn as it stands: a caption is never a format.
                ui.GetSystemFont().DrawString(x + bw + 1, y + bw + 1, depth, m_caption.c_str(), colour, -1);
                if (!renderer.BeginBatch(ui.GetSkinTexture(), m_alphaBlend, m_alphaTest, false))
                    return false;
            }
            if (m_closeBox && renderer.ReserveBatchVertices(6, vertices))
            {
                const CUIRect box = GetCloseBoxRect(4);
                AddQuad(vertices, box.x, box.y, depth, box.w, box.h, piece(WINDOW_PIECE_CLOSE_BOX), colour);
            }
        }
    }
    // The frame is flushed before the children, so they draw on top of it.
    if (!renderer.FlushBatch(false))
        return false;

    bool result = true;
    // Every child is drawn even after one fails, and the window reports false if any did. The draw
    // callback runs last, over the children.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i]->Draw(depth))
            result = false;
    if (m_onDraw != nullptr)
        m_onDraw(this, m_userData, depth);
    return result;
}

bool CUIWindow::OnChar(int32_t character)
{
    if (!m_visible)
        return false;
    // Read before the callbacks run: they may close the window.
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    const CUIControlRef self{this, m_handle};
    if (m_onChar != nullptr)
        m_onChar(this, 0, character);
    // The input event uses the copied user data and id, and is raised only if the window survived
    // the callback and does not keep characters to itself.
    if (self.IsLive() && !m_keepsCharacters)
        g_pUIManager->RaiseEvent(userData, controlId, UI_EVENT_INPUT, character);
    // Any character reaching a visible window counts as taken.
    return true;
}

bool CUIWindow::OnAction(int32_t)
{
    // Every action is reported as taken, though the window does nothing with it.
    return true;
}

bool CUIWindow::TakeFocus()
{
    if (!m_visible)
        return false;
    m_focused = true;
    return true;
}

bool CUIWindow::OnHover()
{
    return false;
}

void CUIWindow::KillFocus()
{
    m_focused = false;
    // Losing the focus climbs the parents, so every window above loses it too.
    if (m_parent != nullptr)
        m_parent->KillFocus();
}

bool CUIWindow::HitTest(const CUIPoint& point)
{
    if (!m_visible)
        return false;
    if (m_rect.Contains(point))
        return true;
    // An alert box stands on the screen, not inside its window, and a click reaches a control only
    // through the window that holds it: the window answers for its box wherever the box stands.
    for (CUIControl* child : m_children)
        if (child->GetType() == UI_CONTROL_ALERT_BOX && child->HitTest(point))
            return true;
    return false;
}

void CUIWindow::OnFocusGained() {}

UIControlType CUIWindow::GetType() const
{
    return UI_CONTROL_WINDOW;
}

void CUIWindow::RemoveChild(CUIControl* child)
{
    // A control that is not in the list is ignored and keeps its parent pointer.
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    child->m_parent = nullptr;
}

bool CUIWindow::OnMouseMove(const CUIPoint& point)
{
    // Tests the window's own rectangle, so unlike HitTest it gives no hover to an alert box
    // standing outside it.
    if (!m_visible || !m_rect.Contains(point))
        return false;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        CUIControl* child = m_children[i];
        // The first child in list order that is under the point and accepts hovering gets the
        // manager's focus; later children are not tried.
        if (child->HitTest(point) && child->OnHover())
        {
            if (g_pUIManager != nullptr)
                g_pUIManager->SetFocus(child->GetHandle());
            return true;
        }
    }
    return false;
}
