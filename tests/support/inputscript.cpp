/*
 * Turns scripted key, text and mouse actions into SDL events aimed at the game window, and runs
 * whole program frames after them. The script keeps its own held-key flags and the pointer's last
 * pixel position, so HoldKey, ReleaseAll and relative mouse motion stay consistent across calls.
 * Controls are found by walking the user interface's layers from front to back. The control's
 * window is sampled at every other point, and only points where the control is the first visible
 * child answering the hit test are kept. A click then goes to the point nearest their middle or to
 * one arrow side, once the click guard has passed on the program clock.
 */
#include "inputscript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "clock.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "menuflow.h"
#include "renderer.h"
#include "scancodes.h"
#include "spritemanager.h"
#include "uimanager.h"
#include "uiwindow.h"
#include "window.h"

namespace
{
// The user interface takes a click only this long after the one before it; a little over.
constexpr uint32_t kClickGuardWaitMs = CUIManager::kClickGuardMs + 20;

// The id that pushed events carry; 0 when there is no renderer or window.
uint32_t GameWindowId()
{
    return g_pRenderer != nullptr && g_pRenderer->GetWindowHandle() != nullptr ? g_pRenderer->GetWindowHandle()->GetId()
                                                                                : 0;
}

// Rounds to the nearest pixel: 101 at scale 1.5 gives 151.5, which becomes 152.
int32_t ToPixel(int32_t ui, float scale)
{
    return static_cast<int32_t>(std::lround(static_cast<float>(ui) * scale));
}

// Whether the control is the one a click at the point reaches in its window: the window offers the
// click to its children in order, and the first that answers the point takes it.
bool IsFirstAt(const CUIWindow& window, const CUIControl* target, const CUIPoint& point)
{
    // Children are tried in stored order, with null or hidden ones skipped; the first hit ends the
    // search, so a target lying under an earlier child gives false.
    for (CUIControl* child : window.GetChildren())
    {
        if (child == nullptr || !child->IsVisible())
            continue;
        if (child->HitTest(point))
            return child == target;
    }
    return false;
}
} // namespace

bool CInputScript::Push(SDL_Event& event)
{
    return SDL_PushEvent(&event) == 1;
}

bool CInputScript::PushKey(SDL_Scancode code, bool down)
{
    // ActionKey returns this code for an unbound action, so tapping an unbound action fails here.
    if (code == SDL_SCANCODE_UNKNOWN)
        return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = GameWindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return Push(e);
}

bool CInputScript::TapKey(SDL_Scancode code, int32_t heldFrames)
{
    if (!PushKey(code, true))
        return false;
    // The key is held for at least one frame, even when heldFrames is zero or negative.
    if (!Frames(heldFrames > 0 ? heldFrames : 1))
        return false;
    if (!PushKey(code, false))
        return false;
    // Clears the flag in case HoldKey had the key down, so ReleaseAll does not send a second
    // key-up.
    m_held[code] = false;
    return Frames(1);
}

void CInputScript::HoldKey(SDL_Scancode code, bool down)
{
    // An unchanged state sends nothing, so repeated HoldKey(code, true) calls push only one
    // key-down.
    if (code == SDL_SCANCODE_UNKNOWN || m_held[code] == down)
        return;
    // The flag changes only when the event was queued.
    if (PushKey(code, down))
        m_held[code] = down;
}

void CInputScript::ReleaseAll()
{
    for (int32_t code = 0; code < SDL_NUM_SCANCODES; ++code)
        if (m_held[code])
            HoldKey(static_cast<SDL_Scancode>(code), false);
}

bool CInputScript::TypeText(const std::string& utf8)
{
    size_t i = 0;
    while (i < utf8.size())
    {
        // One character at a time, as keys make them (a UTF-8 sequence is kept whole).
        size_t length = 1;
        // The lead byte sets the length: 0xF0 and above is 4, 0xE0 and above is 3, 0xC0 and above
        // is 2, and anything else is 1; for example, the two-byte "é" goes out as one event.
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence cut short at the end returns false, after the earlier characters have already
        // been sent.
        if (i + length > utf8.size())
            return false;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = GameWindowId();
        std::memcpy(e.text.text, utf8.data() + i, length);
        // At most four bytes plus the terminator, which fits SDL's text buffer.
        e.text.text[length] = '\0';
        if (!Push(e) || !Frames(1))
            return false;
        i += length;
    }
    return true;
}

SDL_Scancode CInputScript::ActionKey(int32_t action)
{
    CGameControls* controls = GetGameContext().GetControls();
    CActionState* state = controls != nullptr ? controls->GetAction(action) : nullptr;
    // A key of zero or less is treated as no binding.
    if (state == nullptr || state->GetKey() <= 0)
        return SDL_SCANCODE_UNKNOWN;
    // Scan codes are searched from 1 upward, and the first one whose game key matches wins.
    for (int32_t code = 1; code < SDL_NUM_SCANCODES; ++code)
        if (ScanCodeFromSDL(code) == state->GetKey())
            return static_cast<SDL_Scancode>(code);
    return SDL_SCANCODE_UNKNOWN;
}

bool CInputScript::MoveMouseTo(int32_t uiX, int32_t uiY)
{
    const int32_t x = ToPixel(uiX, g_uiScaleX);
    const int32_t y = ToPixel(uiY, g_uiScaleY);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = GameWindowId();
    e.motion.x = x;
    e.motion.y = y;
    // Relative motion is measured from the last position this script pushed, starting at (0, 0).
    e.motion.xrel = x - m_pixelX;
    e.motion.yrel = y - m_pixelY;
    if (!Push(e))
        return false;
    // The position advances only once the event is queued.
    m_pixelX = x;
    m_pixelY = y;
    return Frames(1);
}

bool CInputScript::ClickAt(int32_t uiX, int32_t uiY)
{
    if (m_clicked)
    {
        // Unsigned subtraction keeps the elapsed time right across clock wrap; if 30 ms have
        // passed, the script waits the remaining kClickGuardWaitMs minus 30.
        const uint32_t since = GetClock().GetMilliseconds() - m_lastClickTime;
        if (since < kClickGuardWaitMs && !WaitMs(kClickGuardWaitMs - since))
            return false;
    }
    if (!MoveMouseTo(uiX, uiY))
        return false;
    // Press, then release, with a frame after each.
    for (const bool down : {true, false})
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = GameWindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = m_pixelX;
        e.button.y = m_pixelY;
        if (!Push(e))
            return false;
        if (!down)
        {
            // The time is taken when the release is queued, before its frame runs.
            m_lastClickTime = GetClock().GetMilliseconds();
            m_clicked = true;
        }
        if (!Frames(1))
            return false;
    }
    return true;
}

bool CInputScript::FindControlPoints(int32_t controlId, std::vector<CUIPoint>& points)
{
    points.clear();
    if (g_pUIManager == nullptr)
        return false;
    // Front layer first, and in a layer the front window first, as the mouse walk offers them.
    for (int32_t layer = CUIManager::kNumLayers - 1; layer >= 0; --layer)
        for (CUIWindow* window : g_pUIManager->GetLayer(layer))
        {
            // Hidden or disabled windows cannot take the click.
            if (window == nullptr || !window->IsVisible() || !window->IsEnabled())
                continue;
            const CUIControl* target = nullptr;
            // Only the first visible, enabled child with the id counts; later ones with the same
            // id are ignored.
            for (CUIControl* child : window->GetChildren())
                if (child != nullptr && child->GetControlId() == controlId && child->IsVisible() &&
                    child->IsEnabled())
                {
                    target = child;
                    break;
                }
            if (target == nullptr)
                continue;
            // Every other point of the window the control takes.
            const CUIRect& rect = window->GetRect();
            // Steps of two on both axes sample a quarter of the window's points, starting at its
            // top-left corner.
            for (int32_t y = rect.y; y < rect.y + rect.h; y += 2)
                for (int32_t x = rect.x; x < rect.x + rect.w; x += 2)
                {
                    const CUIPoint point{x, y};
                    if (IsFirstAt(*window, target, point))
                        points.push_back(point);
                }
            // A window where the control is entirely covered yields no points, so the search moves
            // on to the next window.
            if (!points.empty())
                return true;
        }
    return false;
}

bool CInputScript::FindControlPoint(int32_t controlId, int32_t& uiX, int32_t& uiY)
{
    std::vector<CUIPoint> points;
    if (!FindControlPoints(controlId, points))
        return false;
    // The point nearest the middle of them all.
    double sumX = 0.0;
    double sumY = 0.0;
    for (const CUIPoint& point : points)
    {
        sumX += point.x;
        sumY += point.y;
    }
    const double midX = sumX / static_cast<double>(points.size());
    const double midY = sumY / static_cast<double>(points.size());
    double best = std::numeric_limits<double>::max();
    for (const CUIPoint& point : points)
    {
        const double distance = (point.x - midX) * (point.x - midX) + (point.y - midY) * (point.y - midY);
        if (distance < best)
        {
            best = distance;
            uiX = point.x;
            uiY = point.y;
        }
    }
    return true;
}

bool CInputScript::ClickControlSide(int32_t controlId, bool right)
{
    std::vector<CUIPoint> points;
    if (!FindControlPoints(controlId, points))
        return false;
    // The control's middle row, and on it the point furthest to that side, a little inside.
    int32_t top = points.front().y;
    int32_t bottom = top;
    for (const CUIPoint& point : points)
    {
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    // Halfway between the highest and lowest rows: top 10 and bottom 21 give 15.
    const int32_t middle = top + (bottom - top) / 2;
    int32_t edge = right ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    int32_t row = middle;
    // Rows within one of the middle are accepted, because sampling every other row can skip the
    // exact middle; on ties, the first row found is kept.
    for (const CUIPoint& point : points)
        if (std::abs(point.y - middle) <= 1 && (right ? point.x > edge : point.x < edge))
        {
            edge = point.x;
            row = point.y;
        }
    // The middle of the arrow, past the border a bordered button keeps round it.
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    // The border plus half the arrow, never less than one: a border of 2 and an arrow of 12 move
    // the click 8 inward.
    const int32_t inward = metrics.buttonBorderWidth + std::max(1, metrics.listButtonArrowWidth / 2);
    return ClickAt(right ? edge - inward : edge + inward, row);
}

bool CInputScript::ClickControl(int32_t controlId)
{
    int32_t x = 0;
    int32_t y = 0;
    return FindControlPoint(controlId, x, y) && ClickAt(x, y);
}

bool CInputScript::Frames(int32_t count)
{
    return RunFrames(count);
}

bool CInputScript::WaitMs(uint32_t ms)
{
    const uint32_t start = GetClock().GetMilliseconds();
    // Capped at 500 frames; after the cap, the result still reports whether enough time has
    // passed.
    for (int32_t frame = 0; frame < 500; ++frame)
    {
        if (GetClock().GetMilliseconds() - start >= ms)
            return true;
        if (!RunFrames(1))
            return false;
    }
    return GetClock().GetMilliseconds() - start >= ms;
}
