#pragma once
// The SDL side of the game window, for the platform layer's own sources and its tests only: SDL
// links privately to the platform library, so nothing above it can include this.
#include <SDL.h>

#include "window.h"

// The SDL window behind a game window; null while it is not created.
SDL_Window* GetSDLWindow(const CPlatformWindow& window);

// Translates one event into window messages for the handler (what the pump does for each event);
// sets quit on a quit event.
void TranslateWindowEvent(const SDL_Event& event, CWindowMessageHandler* handler, bool& quit);

// The input layer's view of an event; false for an event the input layer does not hear of.
bool TranslateInputEvent(const SDL_Event& event, CInputEvent& out);
