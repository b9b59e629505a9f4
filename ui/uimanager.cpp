/*
 * Owns every UI control in a fixed table of unique_ptr slots indexed by handle, and keeps
 * top-level windows in per-layer lists whose element 0 is the front window. Each frame,
 * ProcessKeyInput feeds queued characters and repeated game actions to the focused control.
 * ProcessMouseInput turns mouse events into move, press and click walks that run from the highest
 * layer down and from front to back. DrawLayer, called by the sprite manager once per UI layer,
 * draws each layer back to front and puts the cursor over the last one. Controls reach screens
 * only through RaiseEvent and the single event callback. Handlers may delete or reorder windows
 * mid-walk, so walks and draws run over snapshots of handles that are checked for life.
 */
#include "uimanager.h"

#include <algorithm>
#include <new>

#include "application.h"
#include "audiointerface.h"
#include "clock.h"
#include "console.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "mathutil.h"
#include "spritemanager.h"
#include "ui3dwindow.h"
#include "uialertbox.h"
#include "uibutton.h"
#include "uieditbox.h"
#include "uiimagebutton.h"
#include "uilistbutton.h"
#include "uistaticimage.h"
#include "uistatictext.h"
#include "uitextbox.h"
#include "uitooltip.h"
#include "uiwindow.h"
#include "window.h"

// The constructor sets this, and the destructor clears it only while it still points at the
// manager being destroyed.
CUIManager* g_pUIManager = nullptr;

namespace
{
// The sprite layer each UI layer draws in.
constexpr int32_t kSpriteLayers[CUIManager::kNumLayers] = {4, 10, 16, 19};

// The game actions behind each UI action, in the order they are handed out: up, down, left,
// right, select (either select action), back.
struct CActionSource
{
    // The UI action handed to the focused control.
    int32_t m_code;
    // The game action read for it.
    int32_t m_action;
    // A second game action that also triggers it, or -1 for none.
    int32_t m_alternative;
};
// An entry's index is also its index into m_repeatTimes. RestartActionRepeat finds entries by
// m_code, so both select actions share one repeat timer.
constexpr CActionSource kActionSources[] = {
    {UI_ACTION_UP, 4, -1},      {UI_ACTION_DOWN, 5, -1},    {UI_ACTION_LEFT, 6, -1},
    {UI_ACTION_RIGHT, 7, -1},   {UI_ACTION_SELECT, 0, 8},   {UI_ACTION_BACK, 1, -1},
};

// One instantiation per layer fixes the layer at compile time. The int argument from the sprite
// manager is ignored.
template <int32_t Layer> void DrawUILayer(int32_t, float depth)
{
    if (g_pUIManager != nullptr)
        g_pUIManager->DrawLayer(Layer, depth);
}

// The console's window hands its typed characters to the console and draws its lines.
void ConsoleCharCallback(CUIWindow* window, int32_t handled, int32_t character)
{
    // A nonzero handled means a control already took the character, so only unhandled characters
    // reach the console.
    if (handled == 0 && window != nullptr && window->GetUserData() != nullptr)
        static_cast<CConsole*>(window->GetUserData())->OnChar(character);
}

void ConsoleDrawCallback(CUIWindow* window, void* userData, float depth)
{
    if (window == nullptr || userData == nullptr)
        return;
    CUIRect client;
    window->GetClientRect(client);
    // The console draws into the client area, from its top to its bottom.
    static_cast<const CConsole*>(userData)->Draw(client.x, client.y, client.y + client.h, depth);
}

bool IsDown(CGameControls& controls, int32_t action)
{
    const CActionState* state = controls.GetAction(action);
    return state != nullptr && state->IsDown();
}
} // namespace

CUIManager::CUIManager()
{
    // The manager constructed most recently becomes the global one.
    g_pUIManager = this;
}

CUIManager::~CUIManager()
{
    // The global still points here while the controls are deleted.
    DestroyAllControls();
    if (g_pUIManager == this)
        g_pUIManager = nullptr;
}

void CUIManager::Shutdown()
{
    // The cursor is released first, so the pointer is shown and unconfined after shutdown.
    ReleaseCursor();
    for (std::vector<CUIWindow*>& layer : m_layers)
    {
        while (!layer.empty())
        {
            CUIWindow* window = layer.front();
            // A window is taken out of its list before Close runs, so anything Close does to the
            // lists cannot meet it again or invalidate the loop.
            layer.erase(layer.begin());
            window->Close();
        }
    }
    if (m_skinTexture != -1 && g_pRenderer != nullptr)
        g_pRenderer->ReleaseTexture(m_skinTexture);
    m_skinTexture = -1;
    // The pages go back to the renderer while it is still there.
    m_systemFont.Free();
    for (CFont& font : m_fonts)
        font.Free();
}

bool CUIManager::SetSkin(const char* name)
{
    return LoadSkin(name);
}

// The count never drops below zero. DrawLayer draws the cursor while it is above zero.
int32_t CUIManager::ShowMouseCursor(bool show)
{
    if (show)
        ++m_cursorShowCount;
    else if (m_cursorShowCount > 0)
        --m_cursorShowCount;
    return m_cursorShowCount;
}

void CUIManager::RegisterLayerDraws(CShellSpriteManager& sprites)
{
    sprites.SetLayerCallback(DrawUILayer<0>, 0, kSpriteLayers[0]);
    sprites.SetLayerCallback(DrawUILayer<1>, 0, kSpriteLayers[1]);
    sprites.SetLayerCallback(DrawUILayer<2>, 0, kSpriteLayers[2]);
    sprites.SetLayerCallback(DrawUILayer<3>, 0, kSpriteLayers[3]);
}

void CUIManager::UpdateTime()
{
    // The frame time is read once per frame, and key repeat measures against it.
    m_frameTime = GetClock().GetMilliseconds();
}

CGameControls* CUIManager::GetGameControls() const
{
    return GetGameContext().GetControls();
}

void CUIManager::ConfineCursor()
{
    // The pointer is confined on every call, but it is hidden only on the transition;
    // m_cursorClipped keeps each hide paired with one show in ReleaseCursor.
    if (WindowHandle window = g_pRenderer != nullptr ? g_pRenderer->GetWindowHandle() : nullptr)
        window->ConfinePointer(true);
    if (!m_cursorClipped)
    {
        ShowPointer(false);
        m_cursorClipped = true;
    }
}

void CUIManager::ReleaseCursor()
{
    if (WindowHandle window = g_pRenderer != nullptr ? g_pRenderer->GetWindowHandle() : nullptr)
        window->ConfinePointer(false);
    if (m_cursorClipped)
    {
        ShowPointer(true);
        m_cursorClipped = false;
    }
}

void CUIManager::ProcessKeyInput()
{
    // The mouse mode is reapplied each frame from the global setting.
    if (g_constrainMouse)
        ConfineCursor();
    else
        ReleaseCursor();

    if (g_pRenderer != nullptr)
    {
        int32_t character = 0;
        // The focused control is looked up for each character: a character may move the focus.
        while (g_pRenderer->m_keyQueue.Pop(character))
            if (m_focusedControl != nullptr)
                m_focusedControl->OnChar(character);
    }
    // Game actions go only to a focused control; with none, their repeat timers are left as they
    // were.
    if (m_focusedControl == nullptr)
        return;

    CGameControls* controls = GetGameControls();
    for (size_t i = 0; i < sizeof kActionSources / sizeof kActionSources[0]; ++i)
    {
        const CActionSource& source = kActionSources[i];
        bool down = controls != nullptr && IsDown(*controls, source.m_action);
        if (source.m_alternative != -1)
            down = down || (controls != nullptr && IsDown(*controls, source.m_alternative));
        // The right mouse button also counts as back, using the state ProcessMouseInput tracks.
        if (source.m_code == UI_ACTION_BACK)
            down = down || m_rightButtonDown;
        uint32_t& repeatTime = m_repeatTimes[i];
        if (!down)
        {
            // So that the next press fires on the first frame it is seen.
            repeatTime = m_frameTime - kRepeatMs;
            continue;
        }
        // Unsigned subtraction survives clock wrap-around. Example: a release at frame time 1000
        // stores 1000 - kRepeatMs. A press seen at 1016 gives 16 + kRepeatMs, which is above
        // kRepeatMs, so it fires and stores 1016. Held, it fires again only once the frame time
        // passes 1016 + kRepeatMs.
        if (m_frameTime - repeatTime > kRepeatMs)
        {
            // This is checked again for each entry, because an earlier action may have deleted or
            // unfocused the control.
            if (m_focusedControl != nullptr)
                m_focusedControl->OnAction(source.m_code);
            repeatTime = m_frameTime;
        }
    }
}

// The held action waits a full kRepeatMs from now before firing again.
void CUIManager::RestartActionRepeat(int32_t action)
{
    for (size_t i = 0; i < sizeof kActionSources / sizeof kActionSources[0]; ++i)
        if (kActionSources[i].m_code == action)
            m_repeatTimes[i] = m_frameTime;
}

void CUIManager::ProcessMouseInput()
{
    if (g_pRenderer == nullptr)
        return;
    CRenderer& renderer = *g_pRenderer;
    // The mouse is clamped to the last pixel; a zero or negative size clamps to 0.
    const int32_t maxX = renderer.m_vars.width > 0 ? renderer.m_vars.width - 1 : 0;
    const int32_t maxY = renderer.m_vars.height > 0 ? renderer.m_vars.height - 1 : 0;
    CMouseEvent event;
    while (renderer.m_mouseEvents.Pop(event))
    {
        const int32_t x = std::min(std::max(event.x, 0), maxX);
        const int32_t y = std::min(std::max(event.y, 0), maxY);
        m_prevMousePos = m_mousePos;
        // The clamped pixel is turned into UI coordinates by the UI scale.
        m_mousePos.x = FloatToInt(static_cast<float>(x) / g_uiScaleX);
        m_mousePos.y = FloatToInt(static_cast<float>(y) / g_uiScaleY);
        const int32_t dx = m_mousePos.x - m_prevMousePos.x;
        const int32_t dy = m_mousePos.y - m_prevMousePos.y;
        // A move of 3 or more UI units on either axis counts as motion. Smaller jitter runs no
        // move walk, though the position is still updated.
        if (dx > 2 || dx < -2 || dy > 2 || dy < -2)
            RunMouseWalk(CWalk::Move);
        if ((event.flags & MOUSEEVENT_RIGHT) != 0)
            m_rightButtonDown = (event.flags & MOUSEEVENT_PRESSED) != 0;
        if ((event.flags & MOUSEEVENT_LEFT) == 0)
            continue;
        if ((event.flags & MOUSEEVENT_PRESSED) != 0)
        {
            RunMouseWalk(CWalk::Press);
            // Only the first press of a run records where it began.
            if (!m_leftPressed)
                m_pressPos = m_mousePos;
            m_leftPressed = true;
            continue;
        }
        if (m_leftPressed)
        {
            const int32_t px = m_mousePos.x - m_pressPos.x;
            const int32_t py = m_mousePos.y - m_pressPos.y;
            const uint32_t now = GetClock().GetMilliseconds();
            // A release counts as a click only after a recorded press, within a squared distance
            // under 4 of it, and more than kClickGuardMs after the last click. Example: an offset
            // of (1,1) gives 2 and clicks; (2,0) gives 4 and does not.
            if (px * px + py * py < 4 && now - m_lastClickTime > kClickGuardMs)
            {
                RunMouseWalk(CWalk::Click);
                m_lastClickTime = now;
            }
        }
        // Any left release, click or not, ends the press.
        m_leftPressed = false;
    }
}

void CUIManager::RunMouseWalk(CWalk walk)
{
    bool handled = false;
    bool blocked = false;
    // The walk stops at the first window that handles the event or at the first opaque window,
    // whichever comes first.
    for (int32_t layer = kNumLayers - 1; layer >= 0 && !handled && !blocked; --layer)
    {
        // A click may close windows, bring one forward or open new ones.
        const std::vector<CUIControlRef> windows = LayerRefs(layer);
        for (size_t i = 0; i < windows.size() && !handled && !blocked; ++i)
        {
            if (!windows[i].IsLive())
                continue;
            CUIWindow* window = static_cast<CUIWindow*>(windows[i].m_control);
            const UIHandle handle = windows[i].m_handle;
            const bool front = i == 0;
            // A dummy window behind the front one gets only move events.
            if (window->IsDummy() && !front && walk != CWalk::Move)
                continue;
            // An opaque window is the last one offered anything, whether or not it takes it.
            if (window->IsVisible() && window->IsEnabled() && !window->IsDummy())
                blocked = true;
            switch (walk)
            {
            case CWalk::Move:
                handled = window->OnMouseMove(m_mousePos);
                break;
            case CWalk::Press:
                // A press taken by a dummy window never counts as handled, so the walk goes on
                // behind it.
                handled = window->OnMouseDown(m_mousePos) && !window->IsDummy();
                break;
            case CWalk::Click:
                // A window the point misses passes the click on; a window it hits comes to the
                // front and ends the walk whatever OnClick returns.
                if (!window->HitTest(m_mousePos))
                    break;
                if (!front)
                    BringToFront(handle);
                window->OnClick(m_mousePos);
                handled = true;
                break;
            }
        }
    }
}

void CUIManager::DrawLayer(int32_t layer, float depth)
{
    if (layer < 0 || layer >= kNumLayers)
        return;
    // The insets are refreshed once per frame, at the first layer drawn.
    if (layer == 0)
        UpdateUIInsets();
    // The highlight is an opaque grey whose three channels equal the pulse. The pulse swings
    // between 128 and 255 in steps of 10 on every DrawLayer call, for example 248, then 255 held
    // as the top, then falling.
    m_highlightColour = 0xFF000000u | m_pulse << 16 | m_pulse << 8 | m_pulse;
    if (m_pulseRising)
    {
        m_pulse += 10;
        if (m_pulse >= 255)
        {
            m_pulse = 255;
            m_pulseRising = false;
        }
    }
    else
    {
        m_pulse -= 10;
        if (m_pulse <= 128)
        {
            m_pulse = 128;
            m_pulseRising = true;
        }
    }
    if (g_pRenderer == nullptr)
        return;
    CRenderer& renderer = *g_pRenderer;
    renderer.SetFullViewport();
    renderer.Set2DView(0, 0, renderer.m_vars.width, renderer.m_vars.height);
    // Back to front, so the front window ends on top.
    const std::vector<CUIControlRef> windows = LayerRefs(layer);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (it->IsLive())
            it->m_control->Draw(depth);

    // The cursor goes only on the topmost layer, after its windows, so it is never covered.
    if (layer != kNumLayers - 1 || m_cursorShowCount == 0)
        return;
    RenderVertex* vertices = nullptr;
    if (!renderer.BeginBatch(&m_skinTexture, true, false, false) || !renderer.ReserveBatchVertices(6, vertices))
        return;
    BuildUIQuadPixel(static_cast<float>(m_mousePos.x), static_cast<float>(m_mousePos.y), depth,
                     static_cast<float>(kCursorSize), static_cast<float>(kCursorSize), m_uvTable[UV_MOUSE_NORMAL],
                     0xFFFFFFFFu, vertices);
    renderer.FlushBatch(false);
}

void CUIManager::DiscardControl(UIHandle handle)
{
    // Moving the pointer into a local empties the slot, and the control is deleted when the local
    // goes out of scope. Here it is used when Create fails.
    std::unique_ptr<CUIControl> control = std::move(m_controls[handle]);
}

bool CUIManager::AddWindow(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                           bool alphaTest, bool alphaBlend, const char* caption, int32_t windowStyle,
                           UIHandle& handle, void* userData, UIWindowCloseCallback onClose,
                           UIWindowDrawCallback onDraw)
{
    // MakeControl fills handle. On failure below, the slot is freed again, so handle then names an
    // empty slot.
    CUIWindow* window = MakeControl<CUIWindow>(handle);
    if (window == nullptr)
        return false;
    if (!window->Create(rect, bordered, hasCaption, clearArea, closeBox, caption, alphaTest, alphaBlend, windowStyle,
                        userData, onClose, onDraw))
    {
        DiscardControl(handle);
        return false;
    }
    return true;
}

bool CUIManager::AddWindow3D(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                             const char* caption, UIHandle& handle, void* userData, UIWindowCloseCallback onClose,
                             UI3DRenderCallback renderCallback)
{
    CUI3DWindow* window = MakeControl<CUI3DWindow>(handle);
    if (window == nullptr)
        return false;
    if (!window->Create(rect, bordered, hasCaption, clearArea, closeBox, caption, userData, onClose,
                        renderCallback))
    {
        DiscardControl(handle);
        return false;
    }
    return true;
}

bool CUIManager::AddButton(const CUIRect& rect, const char16_t* caption, StringHandle captionId, bool centered,
                           bool alphaTest, bool alphaBlend, bool sticky, int32_t fontId, const char* selectSound,
                           const char* backoutSound, void* userData, UIHandle& handle)
{
    return AddControl<CUIButton>(handle, rect, caption, captionId, centered, alphaTest, alphaBlend, sticky, fontId,
                                 selectSound, backoutSound, userData);
}

bool CUIManager::AddImageButton(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                                bool alphaBlend, bool bordered, bool stick, void* userData, UIHandle& handle)
{
    return AddControl<CUIImageButton>(handle, rect, imagePath, uvRect, alphaTest, alphaBlend, bordered, stick,
                                      userData);
}

bool CUIManager::AddStaticImage(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                                bool alphaBlend, UIHandle& handle)
{
    return AddControl<CUIStaticImage>(handle, rect, imagePath, uvRect, alphaTest, alphaBlend);
}

bool CUIManager::AddStaticText(const CUIPoint& position, int32_t fontId, const char16_t* text, StringHandle textId,
                               UIHandle& handle)
{
    return AddControl<CUIStaticText>(handle, position, fontId, text, textId);
}

bool CUIManager::AddTextBox(const CUIRect& rect, bool bordered, bool singleChar, bool singleWord, bool scroll,
                            int32_t scrollDelay, const char16_t* text, StringHandle textId, int32_t fontId,
                            bool alphaTest, bool alphaBlend, UIHandle& handle)
{
    return AddControl<CUITextBox>(handle, rect, bordered, singleChar, singleWord, scroll, scrollDelay, fontId,
                                  alphaTest, alphaBlend, text, textId);
}

bool CUIManager::AddTooltip(const CUIRect& rect, bool bordered, int32_t fontId, const char16_t* text,
                            StringHandle textId, bool speechBubble, UIHandle& handle)
{
    return AddControl<CUITooltip>(handle, rect, bordered, fontId, speechBubble, text, textId);
}

bool CUIManager::AddAlertBox(const CUIRect& rect, int32_t fontId, std::vector<CUIAlertPage> pages,
                             int32_t speechBubbleId, int32_t speechBubbleX, int32_t speechBubbleY, UIHandle& handle)
{
    return AddControl<CUIAlertBox>(handle, rect, fontId, speechBubbleId, speechBubbleX, speechBubbleY,
                                   std::move(pages));
}

bool CUIManager::AddEditBox(const CUIRect& rect, bool bordered, bool alphaTest, bool alphaBlend,
                            uint32_t maxStringLength, int32_t completedFocusControl, int32_t cancelledFocusControl,
                            int32_t fontId, void* userData, UIHandle& handle)
{
    return AddControl<CUIEditBox>(handle, rect, maxStringLength, completedFocusControl, cancelledFocusControl, fontId,
                                  bordered, alphaTest, alphaBlend, userData);
}

bool CUIManager::AddListButton(const CUIRect& rect, std::vector<CWideString> options,
                               std::vector<StringHandle> optionIds, bool useNumberRange, int32_t numberLow,
                               int32_t numberHigh, bool bordered, bool centered, bool wrapAround, bool alphaTest,
                               bool alphaBlend, int32_t fontId, void* userData, UIHandle& handle)
{
    // The option vectors are moved on into the control's Create, not copied.
    return AddControl<CUIListButton>(handle, rect, std::move(options), std::move(optionIds), useNumberRange,
                                     numberLow, numberHigh, bordered, centered, wrapAround, alphaTest, alphaBlend,
                                     fontId, userData);
}

UIHandle CUIManager::FindFreeHandle() const
{
    // The lowest empty slot is returned; kNoHandle means the table is full.
    for (UIHandle handle = 0; handle < kNumHandles; ++handle)
        if (!m_controls[handle])
            return handle;
    return kNoHandle;
}

CUIControl* CUIManager::GetControl(UIHandle handle) const
{
    // Any handle outside the table, kNoHandle included, gives null, as an empty slot does.
    if (handle < 0 || handle >= kNumHandles)
        return nullptr;
    return m_controls[handle].get();
}

bool CUIManager::FindHandle(int32_t controlId, UIHandle& handle) const
{
    // This is a linear search, so with duplicate ids the lowest handle wins.
    for (UIHandle h = 0; h < kNumHandles; ++h)
    {
        if (m_controls[h] && m_controls[h]->GetControlId() == controlId)
        {
            handle = h;
            return true;
        }
    }
    return false;
}

void CUIManager::CloseControl(UIHandle handle)
{
    if (CUIControl* control = GetControl(handle))
        control->Close();
}

void CUIManager::DismissControl(UIHandle handle)
{
    // Dismissing only closes; the control stays in the table.
    CloseControl(handle);
}

void CUIManager::DeleteControl(CUIControl* control)
{
    if (control == nullptr)
        return;
    // The handle is read before the control is unlinked and possibly freed.
    const UIHandle handle = control->GetHandle();
    if (control->m_parent != nullptr)
        control->m_parent->RemoveChild(control);
    else if (control->GetType() == UI_CONTROL_WINDOW)
        RemoveWindowFromLayer(handle);
    // Only a control of the table is deleted here; its slot is emptied before it goes.
    if (GetControl(handle) != control)
        return;
    // The focus moves on while the control is still whole: from its destructor the manager could
    // only reach a half-destroyed control (whose virtual calls are gone by then). Unlinked above,
    // it is not offered the focus again.
    if (control->m_focused)
        SetFocus(kNoHandle);
    // A control that held the focus without its flag (one that refused to give it up) has already
    // let the keys go; it must not stay the focused control once deleted.
    else if (m_focusedControl == control)
        m_focusedControl = nullptr;
    // The slot is emptied before the destructor runs, so during destruction GetControl(handle)
    // already answers null.
    std::unique_ptr<CUIControl> owned = std::move(m_controls[handle]);
    owned.reset();
}

void CUIManager::DestroyAllControls()
{
    // Non-window controls go first, so each child is removed from a parent window that still
    // exists; the windows follow in the second pass.
    for (UIHandle handle = 0; handle < kNumHandles; ++handle)
        if (m_controls[handle] && m_controls[handle]->GetType() != UI_CONTROL_WINDOW)
            DeleteControl(m_controls[handle].get());
    for (UIHandle handle = 0; handle < kNumHandles; ++handle)
        if (m_controls[handle])
            DeleteControl(m_controls[handle].get());
}

std::vector<CUIControlRef> CUIManager::LayerRefs(int32_t layer) const
{
    std::vector<CUIControlRef> refs;
    refs.reserve(m_layers[layer].size());
    for (CUIWindow* window : m_layers[layer])
        refs.push_back(CUIControlRef{window, window->GetHandle()});
    return refs;
}

CUIWindow* CUIManager::GetWindow(UIHandle handle) const
{
    CUIControl* control = GetControl(handle);
    if (control == nullptr || control->GetType() != UI_CONTROL_WINDOW)
        return nullptr;
    return static_cast<CUIWindow*>(control);
}

bool CUIManager::UnlinkFromLayers(CUIWindow* window)
{
    bool found = false;
    for (std::vector<CUIWindow*>& layer : m_layers)
    {
        // Only one occurrence is erased from each layer.
        const auto it = std::find(layer.begin(), layer.end(), window);
        if (it != layer.end())
        {
            layer.erase(it);
            found = true;
        }
    }
    return found;
}

bool CUIManager::SetWindowLayer(UIHandle handle, int32_t layer)
{
    CUIWindow* window = GetWindow(handle);
    if (window == nullptr || layer < 0 || layer >= kNumLayers)
        return false;
    // A window sits in one list only: were it left in another (or twice in this one), it would be
    // drawn twice and closed twice. A child window leaves its parent for the layer.
    UnlinkFromLayers(window);
    if (window->m_parent != nullptr)
        window->m_parent->RemoveChild(window);
    // A window placed on a layer comes in at the front.
    m_layers[layer].insert(m_layers[layer].begin(), window);
    window->m_layer = layer;
    return true;
}

bool CUIManager::RemoveWindowFromLayer(UIHandle handle)
{
    CUIWindow* window = GetWindow(handle);
    // Child windows are not in any layer list.
    if (window == nullptr || window->m_parent != nullptr)
        return false;
    if (window->m_layer >= 0 && window->m_layer < kNumLayers)
    {
        std::vector<CUIWindow*>& layer = m_layers[window->m_layer];
        const auto it = std::find(layer.begin(), layer.end(), window);
        if (it != layer.end())
        {
            layer.erase(it);
            return true;
        }
    }
    // m_layer is cleared only when the window was not found. On success it keeps its layer, and
    // BringToFront and SendToBack rely on that to reinsert it into the same list.
    window->m_layer = -1;
    return false;
}

void CUIManager::BringToFront(int32_t handle)
{
    CUIWindow* window = GetWindow(handle);
    if (window == nullptr || window->m_parent != nullptr || !RemoveWindowFromLayer(handle))
        return;
    std::vector<CUIWindow*>& layer = m_layers[window->m_layer];
    // Element 0 is the front, which is drawn last and offered input first.
    layer.insert(layer.begin(), window);
}

void CUIManager::SendToBack(int32_t handle)
{
    CUIWindow* window = GetWindow(handle);
    if (window == nullptr || window->m_parent != nullptr || !RemoveWindowFromLayer(handle))
        return;
    // The end of the list is the back, which is drawn first.
    m_layers[window->m_layer].push_back(window);
}

void CUIManager::GiveKeysBackFromEditBox()
{
    // An edit box holding the focus has the game keys turned off, so leaving it turns them back
    // on.
    if (m_focusedControl != nullptr && m_focusedControl->GetType() == UI_CONTROL_EDIT_BOX)
        if (CGameControls* controls = GetGameControls())
            controls->EnableKeys();
}

bool CUIManager::SetFocus(int32_t handle)
{
    // Every flag is cleared first, so at most the new target ends up flagged.
    for (std::unique_ptr<CUIControl>& control : m_controls)
        if (control)
            control->m_focused = false;
    if (handle == kNoHandle)
    {
        // An edit box losing the focus to no control in particular (closed, hidden, disabled, or
        // a screen clearing the focus) gives the keys back as it does to another control: else
        // play's keys stay dead until something else takes the focus.
        GiveKeysBackFromEditBox();
        // Only layers 2, 1 and 0 are tried, in that order, never the topmost layer. The first
        // window there that accepts gets the focus without OnFocusGained.
        if (!FocusFirstInLayer(2) && !FocusFirstInLayer(1) && !FocusFirstInLayer(0))
            m_focusedControl = nullptr;
        return true;
    }
    CUIControl* target = GetControl(handle);
    if (target == nullptr)
        return false;
    if (m_focusedControl != nullptr)
    {
        GiveKeysBackFromEditBox();
        m_focusedControl->TransferTooltip(handle);
    }
    else
    {
        // No control had the focus, so none hands its tooltip on: the target's shows directly.
        CUIControl::PassTooltip(-1, handle);
    }
    // A target that refuses leaves m_focusedControl unchanged, with its flag already cleared, and
    // the call still returns true.
    if (target->TakeFocus())
    {
        m_focusedControl = target;
        target->OnFocusGained();
    }
    return true;
}

bool CUIManager::FocusFirstInLayer(int32_t layer)
{
    if (layer < 0 || layer >= kNumLayers)
        return false;
    for (CUIWindow* window : m_layers[layer])
    {
        // Windows are offered the focus front to back.
        if (window->TakeFocus())
        {
            m_focusedControl = window;
            return true;
        }
    }
    return false;
}

int32_t CUIManager::GetFocusedControlId() const
{
    return m_focusedControl != nullptr ? m_focusedControl->GetControlId() : -1;
}

int32_t CUIManager::GetFocusedHandle()
{
    return m_focusedControl != nullptr ? m_focusedControl->GetHandle() : kNoHandle;
}

void CUIManager::RaiseEvent(void* userData, int32_t controlId, int32_t event, int32_t param) const
{
    // With no callback set, events are dropped.
    if (m_eventCallback != nullptr)
        m_eventCallback(userData, controlId, event, param);
}

void CUIManager::GetMousePosition(int32_t& x, int32_t& y) const
{
    x = m_mousePos.x;
    y = m_mousePos.y;
}

void CUIManager::ReloadSounds()
{
    for (int32_t sound = 0; sound < UI_SOUND_COUNT; ++sound)
    {
        // Every id is reset first, so an empty name or a failed load leaves -1.
        m_defaultSoundIds[sound] = -1;
        // A sample that does not load leaves the id at -1.
        if (!m_defaultSoundNames[sound].empty())
            GetAudioInterface().LoadSample(m_defaultSoundNames[sound].c_str(), m_defaultSoundIds[sound]);
    }
    // Then the buttons, which may use the defaults just loaded.
    for (std::unique_ptr<CUIControl>& control : m_controls)
        if (control && control->GetType() == UI_CONTROL_BUTTON)
            if (CUIButton* button = dynamic_cast<CUIButton*>(control.get()))
                button->ResolveSounds();
}

CFont* CUIManager::GetFont(int32_t index)
{
    // An unloaded font counts as absent, as an out-of-range index does.
    if (index < 0 || index >= kNumFonts || !m_fonts[index].IsLoaded())
        return nullptr;
    return &m_fonts[index];
}

CFont& CUIManager::GetControlFont(int32_t fontId)
{
    // -1, an out-of-range id or an unloaded font falls back to the system font.
    CFont* font = fontId == -1 ? nullptr : GetFont(fontId);
    return font != nullptr ? *font : m_systemFont;
}

bool CUIManager::AddConsoleWindow(CConsole& console, int32_t& handle)
{
    CUIRect rect;
    // The console gets a fixed 640 by 240 window at the origin, with the console as its user data.
    rect.Set(0, 0, 640, 240);
    if (!AddWindow(rect, true, true, true, false, true, true, "Console", 0, handle, &console, nullptr,
                   ConsoleDrawCallback))
        return false;
    CUIWindow* window = static_cast<CUIWindow*>(GetControl(handle));
    window->SetVisible(false);
    // The topmost layer puts the console over every screen. It starts hidden until shown.
    SetWindowLayer(handle, kNumLayers - 1);
    window->SetCharCallback(ConsoleCharCallback);
    // What is typed into the console is the console's: the screen below must not hear it with
    // the console as its user data.
    window->SetKeepsCharacters(true);
    return true;
}

void CUIManager::RemoveWindow(int32_t handle)
{
    // The window is unlinked before Close, so a closed window is no longer drawn or walked.
    RemoveWindowFromLayer(handle);
    DismissControl(handle);
}

void CUIManager::ShowControl(int32_t handle, bool show)
{
    // An unknown handle is ignored.
    if (CUIControl* control = GetControl(handle))
        control->SetVisible(show);
}
