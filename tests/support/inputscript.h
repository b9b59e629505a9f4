// An input script into the real game window, as a player's hands make it: SDL key, text and mouse
// events pushed into the window's queue with whole program frames run between them, so that every
// press goes the long way round (the event pump, the renderer's queues, the input devices' key
// array, the key map, the user interface's mouse walk) that a real one takes. Nothing here calls
// into a screen or the game to push it on; a script reads the game only to choose its next input.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "uitypes.h"

class CInputScript
{
public:
    // Key down, the given number of frames, key up and one frame more. False when the program
    // ended or the event could not be queued.
    bool TapKey(SDL_Scancode code, int32_t heldFrames = 2);
    // A key pressed or let go, without running a frame; a held key stays down until let go.
    void HoldKey(SDL_Scancode code, bool down);
    // The text as typing makes it: one text-input event per character, a frame after each.
    bool TypeText(const std::string& utf8);

    // The key the running game's key map binds to a game action (GAME_ACTION_*), as an SDL scan
    // code; SDL_SCANCODE_UNKNOWN when the action has no key.
    static SDL_Scancode ActionKey(int32_t action);
    // The same for actions: their keys tapped, or held down and let go.
    bool TapAction(int32_t action, int32_t heldFrames = 2) { return TapKey(ActionKey(action), heldFrames); }
    void HoldAction(int32_t action, bool down) { HoldKey(ActionKey(action), down); }
    // Lets go of every key the script holds.
    void ReleaseAll();

    // The pointer moved to a user-interface point (scaled to the window's pixels), a frame run.
    bool MoveMouseTo(int32_t uiX, int32_t uiY);
    // A left click at a user-interface point: motion, press and release with a frame after each,
    // once the user interface's guard against double clicks has passed since the script's last.
    bool ClickAt(int32_t uiX, int32_t uiY);
    // A point on the visible, enabled control with the id, in the frontmost window that holds
    // one, where no control before it in that window answers the point; false when none shows.
    static bool FindControlPoint(int32_t controlId, int32_t& uiX, int32_t& uiY);
    // ClickAt the control's point; false when it does not show or the program ended.
    bool ClickControl(int32_t controlId);
    // A click on the middle of a list button's left or right arrow (inside its border, on the
    // control's middle row); false when it does not show or the program ended.
    bool ClickControlSide(int32_t controlId, bool right);

    // Whole frames; false when the program ended.
    static bool Frames(int32_t count);
    // Frames until at least the milliseconds have passed on the program's clock (at most 500
    // frames); false when the program ended.
    static bool WaitMs(uint32_t ms);

private:
    // Every other point of the frontmost window holding the control where a click reaches it.
    static bool FindControlPoints(int32_t controlId, std::vector<CUIPoint>& points);
    // Pushes an event for the game window; false when SDL refused it.
    static bool Push(SDL_Event& event);
    static bool PushKey(SDL_Scancode code, bool down);

    bool m_held[SDL_NUM_SCANCODES] = {};
    int32_t m_pixelX = 0;
    int32_t m_pixelY = 0;
    uint32_t m_lastClickTime = 0;
    bool m_clicked = false;
};
