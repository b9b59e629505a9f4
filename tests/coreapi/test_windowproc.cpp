// The OpenGL window procedure: which messages reach the typed-key and mouse queues, and
// activation changes in fullscreen.
#include "oglrenderer.h"
#include "scancodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A renderer whose video restart only applies the pending settings, so activation can be
// followed without a display that switches modes.
class CRestartCountingRenderer : public COGLRenderer
{
public:
    bool VidRestart() override
    {
        ++m_restarts;
        m_vars = m_pendingVars;
        return true;
    }
    int m_restarts = 0;
};

CWindowMessage Key(int32_t scan, bool repeat = false)
{
    CWindowMessage m;
    m.type = WindowMessageType::KeyDown;
    m.key = scan;
    m.repeat = repeat;
    return m;
}

CWindowMessage Char(int32_t code, bool repeat = false)
{
    CWindowMessage m;
    m.type = WindowMessageType::Character;
    m.key = code;
    m.repeat = repeat;
    return m;
}

CWindowMessage Mouse(WindowMessageType type, int32_t x, int32_t y, int32_t button = 0)
{
    CWindowMessage m;
    m.type = type;
    m.x = x;
    m.y = y;
    m.button = button;
    return m;
}

std::vector<int32_t> DrainKeys(CRenderer& r)
{
    std::vector<int32_t> keys;
    int32_t key;
    while (r.m_keyQueue.Pop(key))
        keys.push_back(key);
    return keys;
}

std::vector<int32_t> DrainMouseFlags(CRenderer& r)
{
    std::vector<int32_t> flags;
    CMouseEvent e;
    while (r.m_mouseEvents.Pop(e))
        flags.push_back(e.flags);
    return flags;
}
} // namespace

TEST(WindowProc, MessageTable)
{
    struct Case
    {
        const char* what;
        CWindowMessage message;
        std::vector<int32_t> keys;
    };
    const Case cases[] = {
        {"typed character", Char('a'), {'a'}},
        {"repeated character is kept", Char('a', true), {'a'}},
        {"percent stays a character", Char('%'), {'%'}},
        {"Latin-1 character", Char(0xE9), {0xE9}},
        {"backspace character", Char(8), {8}},
        {"left arrow", Key(SCANCODE_LEFT), {TYPEDKEY_LEFT}},
        {"up arrow", Key(SCANCODE_UP), {TYPEDKEY_UP}},
        {"right arrow", Key(SCANCODE_RIGHT), {TYPEDKEY_RIGHT}},
        {"down arrow", Key(SCANCODE_DOWN), {TYPEDKEY_DOWN}},
        {"delete", Key(SCANCODE_DELETE), {TYPEDKEY_DELETE}},
        {"repeated arrow is dropped", Key(SCANCODE_LEFT, true), {}},
        {"other key downs queue nothing", Key(SCANCODE_SPACE), {}},
    };
    for (const Case& c : cases)
    {
        COGLRenderer r;
        r.m_keyQueue.Create(128);
        r.m_mouseEvents.Create(128);
        r.OnWindowMessage(c.message);
        EXPECT_EQ(DrainKeys(r), c.keys) << c.what;
    }
    // Keys and characters never share a code.
    for (int32_t key : {TYPEDKEY_LEFT, TYPEDKEY_UP, TYPEDKEY_RIGHT, TYPEDKEY_DOWN, TYPEDKEY_DELETE})
        EXPECT_GT(key, 255);
}

TEST(WindowProc, MouseEventsCarryPositionAndFlags)
{
    COGLRenderer r;
    r.m_mouseEvents.Create(128);
    r.OnWindowMessage(Mouse(WindowMessageType::MouseMove, -5, 700));
    r.OnWindowMessage(Mouse(WindowMessageType::ButtonDown, 1, 2, MOUSE_BUTTON_LEFT));
    r.OnWindowMessage(Mouse(WindowMessageType::ButtonUp, 1, 2, MOUSE_BUTTON_LEFT));
    r.OnWindowMessage(Mouse(WindowMessageType::ButtonDown, 3, 4, MOUSE_BUTTON_RIGHT));
    r.OnWindowMessage(Mouse(WindowMessageType::ButtonUp, 3, 4, MOUSE_BUTTON_RIGHT));
    CMouseEvent first;
    ASSERT_TRUE(r.m_mouseEvents.Pop(first));
    EXPECT_EQ(first.x, -5);
    EXPECT_EQ(first.y, 700);
    EXPECT_EQ(first.flags, 0);
    EXPECT_EQ(DrainMouseFlags(r), (std::vector<int32_t>{5, 6, 9, 10}));

    // A burst of moves fills the queue and stops there instead of emptying it.
    for (int i = 0; i < 200; ++i)
        r.OnWindowMessage(Mouse(WindowMessageType::MouseMove, i, i));
    EXPECT_EQ(DrainMouseFlags(r).size(), 127u);
}

TEST(WindowProc, InactiveWindowQueuesNothingAndCloseIsIgnored)
{
    COGLRenderer r;
    r.m_keyQueue.Create(128);
    r.m_mouseEvents.Create(128);
    CWindowMessage lost;
    lost.type = WindowMessageType::Activate;
    lost.active = false;
    r.OnWindowMessage(lost);  // windowed: no restart, just inactive
    EXPECT_FALSE(r.IsActive());
    r.OnWindowMessage(Char('x'));
    r.OnWindowMessage(Key(SCANCODE_LEFT));
    r.OnWindowMessage(Mouse(WindowMessageType::MouseMove, 1, 1));
    r.OnWindowMessage(Mouse(WindowMessageType::ButtonDown, 1, 1, MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(DrainKeys(r).empty());
    EXPECT_TRUE(DrainMouseFlags(r).empty());

    CWindowMessage close;
    close.type = WindowMessageType::Close;
    r.OnWindowMessage(close);
    CWindowMessage gained;
    gained.type = WindowMessageType::Activate;
    gained.active = true;
    r.OnWindowMessage(gained);
    EXPECT_TRUE(r.IsActive());
    r.OnWindowMessage(Char('x'));
    EXPECT_EQ(DrainKeys(r), (std::vector<int32_t>{'x'}));
}

TEST(WindowProc, FullscreenDeactivationDropsToAWindowAndActivationRestores)
{
    CRestartCountingRenderer r;
    r.SetDefaultSettings();
    r.m_vars.fullscreen = true;
    r.m_pendingVars = r.m_vars;

    r.Deactivate();
    EXPECT_EQ(r.m_restarts, 1);
    EXPECT_FALSE(r.m_vars.fullscreen);
    EXPECT_FALSE(r.IsActive());
    EXPECT_TRUE(r.m_restoreFullscreen);
    EXPECT_TRUE(r.m_takeFocus);

    // Losing the focus again in a window runs no restart.
    r.Deactivate();
    EXPECT_EQ(r.m_restarts, 1);

    r.Activate();
    EXPECT_EQ(r.m_restarts, 2);
    EXPECT_TRUE(r.m_vars.fullscreen);
    EXPECT_TRUE(r.IsActive());
    EXPECT_FALSE(r.m_restoreFullscreen);

    // Activating a window that was never dropped runs no restart.
    r.Activate();
    EXPECT_EQ(r.m_restarts, 2);
}

TEST(WindowProc, ActivationIsIgnoredDuringVideoStartup)
{
    CRestartCountingRenderer r;
    r.SetDefaultSettings();
    r.m_restoreFullscreen = true;
    r.m_inVidStartup = true;
    r.m_active = false;
    r.Activate();
    EXPECT_EQ(r.m_restarts, 0);
    EXPECT_FALSE(r.IsActive());
}
