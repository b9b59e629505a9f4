// Key codes of the game: the PC set-1 scan codes (extended keys 0x80 and up). SDL's
// scancodes are translated once, here, so the rest of the game only sees these codes.
#pragma once

#include <cstdint>

enum : int32_t
{
    SCANCODE_NONE = 0x00,
    SCANCODE_ESCAPE = 0x01,
    SCANCODE_BACKSPACE = 0x0E,
    SCANCODE_TAB = 0x0F,
    SCANCODE_R = 0x13,
    SCANCODE_RETURN = 0x1C,
    SCANCODE_LCONTROL = 0x1D,
    SCANCODE_LSHIFT = 0x2A,
    SCANCODE_RSHIFT = 0x36,
    SCANCODE_LALT = 0x38,
    SCANCODE_SPACE = 0x39,
    SCANCODE_F1 = 0x3B,
    SCANCODE_F10 = 0x44,
    SCANCODE_F11 = 0x57,
    SCANCODE_F12 = 0x58,
    SCANCODE_KP_ENTER = 0x9C,
    SCANCODE_RCONTROL = 0x9D,
    SCANCODE_RALT = 0xB8,
    SCANCODE_HOME = 0xC7,
    SCANCODE_UP = 0xC8,
    SCANCODE_PAGEUP = 0xC9,
    SCANCODE_LEFT = 0xCB,
    SCANCODE_RIGHT = 0xCD,
    SCANCODE_END = 0xCF,
    SCANCODE_DOWN = 0xD0,
    SCANCODE_PAGEDOWN = 0xD1,
    SCANCODE_INSERT = 0xD2,
    SCANCODE_DELETE = 0xD3,
};

// The set-1 code of an SDL scancode (an SDL_Scancode value); SCANCODE_NONE when the key
// has no code in the game.
int32_t ScanCodeFromSDL(int sdlScancode);

// The SDL scancode of a set-1 code, 0 (SDL_SCANCODE_UNKNOWN) when none.
int ScanCodeToSDL(int32_t scanCode);

// A short English name of a set-1 code for menus and the key map; "" when the code has none.
const char* GetScanCodeName(int32_t scanCode);
