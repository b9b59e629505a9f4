// The window layer over SDL: event translation into window messages and input events, the
// scan-code table, pixel-format read-back, display modes and the pointer's show count.
#include "glentrypoints.h"
#include "scancodes.h"
#include "sdlwindow.h"
#include "window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Keeps a copy of every message it is handed, in arrival order.
class CRecordingHandler final : public CWindowMessageHandler
{
public:
    void OnWindowMessage(const CWindowMessage& message) override { m_messages.push_back(message); }
    std::vector<CWindowMessage> m_messages;
};

SDL_Event KeyDown(SDL_Scancode scancode, bool repeat)
{
    SDL_Event e;
    // Zeroing the whole event leaves every field the translator might read at zero.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // Copying at most size − 1 bytes into the zeroed array keeps the text terminated.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}
} // namespace

TEST(WindowEvents, Translation)
{
    CRecordingHandler h;
    bool quit = false;

    TranslateWindowEvent(KeyDown(SDL_SCANCODE_LEFT, false), &h, quit);
    TranslateWindowEvent(KeyDown(SDL_SCANCODE_LEFT, true), &h, quit);
    ASSERT_EQ(h.m_messages.size(), 2u);
    EXPECT_EQ(h.m_messages[0].type, WindowMessageType::KeyDown);
    EXPECT_EQ(h.m_messages[0].key, SCANCODE_LEFT);
    EXPECT_FALSE(h.m_messages[0].repeat);
    // The repeat flag of the SDL key event is carried into the message.
    EXPECT_TRUE(h.m_messages[1].repeat);

    // Backspace, Tab, Enter and Escape make their characters from the key down, repeats too.
    struct ControlCase
    {
        SDL_Scancode scancode;
        int32_t character;
    };
    // Each of these keys gives a KeyDown message followed by a Character message with its control
    // code, for repeats as well.
    const ControlCase controls[] = {{SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_RETURN, 13},
                                    {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_ESCAPE, 27}};
    for (const ControlCase& c : controls)
    {
        for (bool repeat : {false, true})
        {
            h.m_messages.clear();
            TranslateWindowEvent(KeyDown(c.scancode, repeat), &h, quit);
            ASSERT_EQ(h.m_messages.size(), 2u);
            EXPECT_EQ(h.m_messages[1].type, WindowMessageType::Character);
            EXPECT_EQ(h.m_messages[1].key, c.character);
        }
    }

    // Text input keeps Latin-1 and drops what lies beyond it.
    h.m_messages.clear();
    TranslateWindowEvent(Text("a%\xC3\xA9\xE2\x82\xAC\xC3\xBF"), &h, quit);
    std::vector<int32_t> chars;
    for (const CWindowMessage& m : h.m_messages)
        chars.push_back(m.key);
    // The input decodes to 'a', '%', 0xE9, a three-byte character above 0xFF, and 0xFF; only the
    // one above 0xFF is dropped.
    EXPECT_EQ(chars, (std::vector<int32_t>{'a', '%', 0xE9, 0xFF}));

    // Mouse moves and the two buttons; the middle button is not the game's.
    h.m_messages.clear();
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = -3;
    TranslateWindowEvent(e, &h, quit);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 4;
    TranslateWindowEvent(e, &h, quit);
    // The same event with the middle button produces no message, which is why only two messages
    // are expected.
    e.button.button = SDL_BUTTON_MIDDLE;
    TranslateWindowEvent(e, &h, quit);
    ASSERT_EQ(h.m_messages.size(), 2u);
    EXPECT_EQ(h.m_messages[0].type, WindowMessageType::MouseMove);
    // Window coordinates pass through unclamped, so a negative y stays negative.
    EXPECT_EQ(h.m_messages[0].y, -3);
    EXPECT_EQ(h.m_messages[1].type, WindowMessageType::ButtonDown);
    EXPECT_EQ(h.m_messages[1].button, MOUSE_BUTTON_RIGHT);

    // Focus changes, close and quit.
    h.m_messages.clear();
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    TranslateWindowEvent(e, &h, quit);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    TranslateWindowEvent(e, &h, quit);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    TranslateWindowEvent(e, &h, quit);
    ASSERT_EQ(h.m_messages.size(), 3u);
    EXPECT_FALSE(h.m_messages[0].active);
    EXPECT_TRUE(h.m_messages[1].active);
    EXPECT_EQ(h.m_messages[2].type, WindowMessageType::Close);
    // Closing the window yields a Close message but does not set the quit flag; only SDL_QUIT
    // does.
    EXPECT_FALSE(quit);
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    TranslateWindowEvent(e, &h, quit);
    EXPECT_TRUE(quit);
}

// The input layer hears of keys by set-1 code, both ways, and of the mouse's movement, buttons
// and wheel; never of SDL's own types.
TEST(WindowEvents, InputTranslation)
{
    // Builds a zeroed event of the given type, so each case sets only the fields it tests.
    const auto event = [](uint32_t type) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        return e;
    };
    struct Case
    {
        const char* name;
        SDL_Event event;
        bool heard;
        InputEventType type;
        int32_t key;
        int32_t dx;
        int32_t dy;
        int32_t button;
        int32_t wheel;
    };
    SDL_Event up = event(SDL_KEYUP);
    up.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_Event unknownKey = event(SDL_KEYDOWN);
    unknownKey.key.keysym.scancode = SDL_SCANCODE_AUDIOPLAY;
    SDL_Event motion = event(SDL_MOUSEMOTION);
    motion.motion.xrel = -3;
    motion.motion.yrel = 5;
    SDL_Event middle = event(SDL_MOUSEBUTTONDOWN);
    middle.button.button = SDL_BUTTON_MIDDLE;
    SDL_Event right = event(SDL_MOUSEBUTTONUP);
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event extra = event(SDL_MOUSEBUTTONDOWN);
    extra.button.button = SDL_BUTTON_X1;
    SDL_Event wheel = event(SDL_MOUSEWHEEL);
    wheel.wheel.y = 2;
    SDL_Event flipped = event(SDL_MOUSEWHEEL);
    flipped.wheel.y = 2;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // 0xCB and 0x39 are the table's codes for Left and Space. Motion uses SDL's relative xrel and
    // yrel, unlike the window messages' absolute position. A flipped wheel reports the opposite
    // sign. Side buttons, keys without a code and typed text are not heard.
    const Case cases[] = {
        {"key down, repeated", KeyDown(SDL_SCANCODE_LEFT, true), true, InputEventType::KeyDown, 0xCB, 0, 0, 0, 0},
        {"key up", up, true, InputEventType::KeyUp, 0x39, 0, 0, 0, 0},
        {"key without a code", unknownKey, false, InputEventType::KeyDown, 0, 0, 0, 0, 0},
        {"motion", motion, true, InputEventType::MouseMotion, 0, -3, 5, 0, 0},
        {"middle button", middle, true, InputEventType::ButtonDown, 0, 0, 0, MOUSE_BUTTON_MIDDLE, 0},
        {"right button up", right, true, InputEventType::ButtonUp, 0, 0, 0, MOUSE_BUTTON_RIGHT, 0},
        {"side button", extra, false, InputEventType::ButtonDown, 0, 0, 0, 0, 0},
        {"wheel", wheel, true, InputEventType::Wheel, 0, 0, 0, 0, 2},
        {"flipped wheel", flipped, true, InputEventType::Wheel, 0, 0, 0, 0, -2},
        {"typed text", Text("a"), false, InputEventType::KeyDown, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CInputEvent out;
        ASSERT_EQ(TranslateInputEvent(c.event, out), c.heard);
        if (!c.heard)
            continue;
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.key, c.key);
        // The only heard key down is the repeated one, so repeat must be set there and clear for
        // every other event.
        EXPECT_EQ(out.repeat, c.event.type == SDL_KEYDOWN);
        EXPECT_EQ(out.dx, c.dx);
        EXPECT_EQ(out.dy, c.dy);
        EXPECT_EQ(out.button, c.button);
        EXPECT_EQ(out.wheel, c.wheel);
    }
}

TEST(WindowEvents, ScanCodeTable)
{
    struct Case
    {
        SDL_Scancode sdl;
        int32_t code;
        const char* name;
    };
    // Keys off the main block have 0x80 added to a base code: Num Enter is Enter's 0x1C plus 0x80,
    // which gives 0x9C.
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, 1, "Escape"}, {SDL_SCANCODE_RETURN, 28, "Enter"},
                          {SDL_SCANCODE_SPACE, 57, "Space"},  {SDL_SCANCODE_F11, 0x57, "F11"},
                          {SDL_SCANCODE_UP, 0xC8, "Up"},       {SDL_SCANCODE_DOWN, 0xD0, "Down"},
                          {SDL_SCANCODE_LEFT, 0xCB, "Left"},   {SDL_SCANCODE_RIGHT, 0xCD, "Right"},
                          {SDL_SCANCODE_A, 0x1E, "A"},         {SDL_SCANCODE_KP_ENTER, 0x9C, "Num Enter"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ScanCodeFromSDL(c.sdl), c.code) << c.name;
        EXPECT_EQ(ScanCodeToSDL(c.code), c.sdl) << c.name;
        EXPECT_STREQ(GetScanCodeName(c.code), c.name);
    }
    EXPECT_EQ(ScanCodeFromSDL(SDL_SCANCODE_AUDIOPLAY), SCANCODE_NONE);
    // A code with no key gives an empty name, not a null pointer.
    EXPECT_STREQ(GetScanCodeName(0xFF), "");
    // No two SDL keys share a code.
    std::vector<int> seen(256, 0);
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
    {
        const int32_t code = ScanCodeFromSDL(s);
        if (code != 0)
        {
            // The vector of 256 counters expects every code to fit in 0..255; any count above one
            // means two SDL keys share a code.
            EXPECT_EQ(seen[static_cast<size_t>(code)]++, 0) << code;
        }
    }
}

TEST(WindowHeadless, PixelFormatsModesAndThePump)
{
    // The GL library and its core entry points are loaded before any window is made, and released
    // at the end of the test.
    ASSERT_TRUE(LoadGLLibrary());
    ASSERT_TRUE(LoadGLCoreEntryPoints());
    EXPECT_EQ(GetGLCoreEntryPointCount(), 73);

    // No 800 x 600 mode on the offscreen display: the switch reports false.
    EXPECT_FALSE(ChangeDisplayMode(800, 600, 32));

    struct Case
    {
        int32_t colour;
        int32_t reported;
    };
    for (const Case& c : {Case{32, 32}, Case{24, 32}})
    {
        CPixelFormat request;
        request.colourBits = c.colour;
        request.depthBits = 24;
        SetPixelFormatAttributes(request);
        CPlatformWindow window;
        ASSERT_TRUE(window.Create("Orbitfall", 0, 0, 640, 480, false));
        ASSERT_TRUE(window.CreateGLContext());
        ASSERT_TRUE(window.MakeGLContextCurrent());
        CPixelFormat received;
        ASSERT_TRUE(ReadCurrentPixelFormat(received));
        // A 24-bit colour request is reported back as 32 bits, as the second case expects.
        EXPECT_EQ(received.colourBits, c.reported);
        EXPECT_GE(received.depthBits, 24);
        EXPECT_TRUE(received.accelerated);
        SetRefuseUnacceleratedFormats(true);
        ASSERT_TRUE(ReadCurrentPixelFormat(received));
        EXPECT_FALSE(received.accelerated);
        // The switch is turned off again so the next pass starts from the default.
        SetRefuseUnacceleratedFormats(false);

        // The context draws: a blue clear reads back blue.
        g_pGL->glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        g_pGL->glClear(GL_COLOR_BUFFER_BIT);
        uint8_t pixel[4] = {};
        g_pGL->glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // Byte 2 of an RGBA pixel is blue, and a clear to full blue reads back 255.
        EXPECT_EQ(pixel[2], 255);
        window.SwapBuffers();

        // Events pushed without a window go to the game window's handler; the input layer hears
        // of the keys first.
        CRecordingHandler handler;
        window.SetMessageHandler(&handler);
        // Drains the events left over from creating the window, so only the events pushed below
        // are recorded.
        while (true)
        {
            bool quit = false;
            if (!PumpWindowEvent(quit))
                break;
        }
        handler.m_messages.clear();
        std::vector<CInputEvent> heard;
        // A lambda without captures converts to a plain function pointer, and the vector reaches
        // it through the user pointer.
        SetInputEventObserver(
            [](const CInputEvent& input, void* user) { static_cast<std::vector<CInputEvent>*>(user)->push_back(input); },
            &heard);
        SDL_Event key = KeyDown(SDL_SCANCODE_Q, false);
        SDL_PushEvent(&key);
        SDL_Event e = Text("q");
        SDL_PushEvent(&e);
        bool quit = false;
        while (PumpWindowEvent(quit))
        {
        }
        // The observer is removed before heard goes out of scope, so it never points at a dead
        // vector.
        SetInputEventObserver(nullptr, nullptr);
        ASSERT_FALSE(handler.m_messages.empty());
        EXPECT_EQ(handler.m_messages.back().key, 'q');
        ASSERT_EQ(heard.size(), 1u);
        // The input layer hears the key down only; the text event produces a character for the
        // window handler but no input event.
        EXPECT_EQ(heard[0].key, ScanCodeFromSDL(SDL_SCANCODE_Q));
        window.Destroy();
        EXPECT_FALSE(window.IsCreated());
    }

    // A focus change of a window that a video restart destroyed reaches nobody; the same
    // message of the live window reaches its handler.
    {
        CPlatformWindow old;
        ASSERT_TRUE(old.Create("Orbitfall", 0, 0, 640, 480, false));
        // The id is kept so an event can name this window after it is destroyed.
        const uint32_t oldId = old.GetId();
        old.Destroy();
        CPlatformWindow live;
        ASSERT_TRUE(live.Create("Orbitfall", 0, 0, 640, 480, false));
        CRecordingHandler handler;
        live.SetMessageHandler(&handler);
        bool quit = false;
        while (PumpWindowEvent(quit))
        {
        }
        handler.m_messages.clear();
        for (const uint32_t id : {oldId, live.GetId()})
        {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            e.window.windowID = id;
            SDL_PushEvent(&e);
        }
        while (PumpWindowEvent(quit))
        {
        }
        // Two focus events were pushed, but only the one naming the live window reaches the
        // handler.
        ASSERT_EQ(handler.m_messages.size(), 1u);
        EXPECT_EQ(handler.m_messages[0].type, WindowMessageType::Activate);
        EXPECT_FALSE(handler.m_messages[0].active);
    }

    // The pointer's show count behaves like a counter.
    const int32_t start = ShowPointer(false);
    // ShowPointer returns the count after its change, so showing once raises it by exactly one
    // from the earlier result.
    EXPECT_EQ(ShowPointer(true), start + 1);

    // Entry points are cleared before the library they came from is unloaded.
    ClearGLEntryPoints();
    UnloadGLLibrary();
}
