#pragma once
// The small types every part of the user interface shares: handles, points and rectangles on the
// virtual 640 x 480 screen, the control kinds, the events controls report to the active screen and
// the action codes the UI manager hands to the focused control.
#include <cstdint>

class CUIWindow;

// Slot of a control in the UI manager's table (0 to 1023); -1 is none. Screens keep handles from
// one frame to the next, never control pointers.
using UIHandle = int32_t;
constexpr UIHandle kNoHandle = -1;

// A point on the virtual screen; mouse positions travel as these.
struct CUIPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle on the virtual screen; its right and bottom edges lie outside it.
struct CUIRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    void Set(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        x = left;
        y = top;
        w = width;
        h = height;
    }
    bool Contains(const CUIPoint& point) const
    {
        return x <= point.x && point.x < x + w && y <= point.y && point.y < y + h;
    }
};

// What a control answers to GetType. Both window classes are windows.
enum UIControlType : int32_t
{
    UI_CONTROL_WINDOW = 1,
    UI_CONTROL_BUTTON = 3,
    UI_CONTROL_IMAGE_BUTTON = 4,
    UI_CONTROL_EDIT_BOX = 5,
    UI_CONTROL_STATIC_IMAGE = 11,
    UI_CONTROL_TEXT_BOX = 12,
    UI_CONTROL_LIST_BUTTON = 13,
    UI_CONTROL_STATIC_TEXT = 14,
    UI_CONTROL_TOOLTIP = 15,
    UI_CONTROL_ALERT_BOX = 16,
};

// The event argument of UIEventCallback; the parameter it carries is given with each.
enum UIEvent : int32_t
{
    UI_EVENT_INPUT = 0,        // an action code (1, 4-7) or a typed character
    UI_EVENT_ACTIVATE = 1,     // 0
    UI_EVENT_RELEASE = 2,      // 0
    UI_EVENT_CANCEL = 3,       // 0
    UI_EVENT_FOCUS = 5,        // 0
    UI_EVENT_BLOCKED_UP = 6,   // the list button's up control id
    UI_EVENT_BLOCKED_DOWN = 7, // its down control id
};

// The action codes handed to CUIControl::OnAction.
enum UIAction : int32_t
{
    UI_ACTION_SELECT = 0,
    UI_ACTION_BACK = 1,
    UI_ACTION_UP = 4,
    UI_ACTION_DOWN = 5,
    UI_ACTION_LEFT = 6,
    UI_ACTION_RIGHT = 7,
    UI_ACTION_SELECT2 = 8,
};

// The one function through which controls report to the active screen: the user data the screen
// gave its layout, the reporting control's id, the event and its parameter.
using UIEventCallback = void (*)(void* userData, int32_t controlId, int32_t event, int32_t param);

// A window's own callbacks. The character callback's second value is non-zero when the user
// interface already used the character.
using UIWindowCloseCallback = void (*)(CUIWindow* window, void* userData);
using UIWindowDrawCallback = void (*)(CUIWindow* window, void* userData, float depth);
using UIWindowCharCallback = void (*)(CUIWindow* window, int32_t handled, int32_t character);
