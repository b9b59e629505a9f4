// The SDL back end of the input devices. SDL_PushEvent does not update SDL's own keyboard
// state, and the game reads keys by scan code, so the devices keep their own key array,
// mouse sums and focus, fed by the window's event pump with everything it handles.
// Joysticks are SDL joysticks: axes 0-5 are X, Y, Z, Rx, Ry and Rz, axes 6 and 7 sliders;
// axis values run 0 to 65535 (SDL's value + 32768); hats are points of view.
#pragma once

#include "inputdevices.h"
#include "window.h"

#include <cstdint>
#include <memory>

// What the window's pump tells the devices: every input event, and the focus of the game window.
void NoteInputEvent(const CInputEvent& event);
// Losing the focus releases every key (the keyboard's foreground devices lose their
// acquisition); a new game window has the focus until told otherwise.
void NoteInputFocus(bool gained);

std::unique_ptr<CInputSystem> CreateSDLInputSystem(InputVersion version);
