/*
 * Tests how messages reach the user. SetNotifier installs a replacement notifier and GetNotifier
 * returns whichever one is active. CanShowSystemMessageBox decides whether a system box can
 * appear, both before and after SDL video starts. When no box can appear, the message is written
 * to stderr. Debug text goes to stderr or to a sink that can be replaced. The recording doubles
 * let a test read back what would have been shown or written. Each test that installs one puts
 * nullptr back before it ends, so later code sees the system notifier and stderr again.
 */
#include "debugoutput.h"
#include "notifier.h"
#include "platformdoubles.h"
#include "scopedenv.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Notifier, RecorderKeepsEveryBoxInOrder)
{
    CRecordingNotifier recorder;
    SetNotifier(&recorder);
    GetNotifier().ShowMessageBox("Orbitfall Initialisation Failure", "Error during startup - code 0x8000000a");
    // A null text is recorded as an empty string, as the check on the second message shows.
    GetNotifier().ShowMessageBox("Error", nullptr);
    SetNotifier(nullptr);

    ASSERT_EQ(recorder.GetMessages().size(), 2u);
    EXPECT_EQ(recorder.GetMessages()[0].m_title, "Orbitfall Initialisation Failure");
    EXPECT_EQ(recorder.GetMessages()[0].m_text, "Error during startup - code 0x8000000a");
    EXPECT_EQ(recorder.GetMessages()[1].m_title, "Error");
    EXPECT_EQ(recorder.GetMessages()[1].m_text, "");
    // Passing nullptr to SetNotifier puts the system notifier back rather than leaving no
    // notifier.
    EXPECT_NE(dynamic_cast<CSystemNotifier*>(&GetNotifier()), nullptr);
}

// Before video starts, the choice follows the driver the run asked for, then the displays in
// the environment, so a headless run never reaches for a display that happens to exist.
TEST(Notifier, BoxIsOnlyTriedWhereADriverCanShowIt)
{
    // A GL test run earlier in the same process keeps the video up for the process's life.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "video already started in this process";
    struct SCase
    {
        const char* m_driver;
        const char* m_display;
        const char* m_wayland;
        bool m_canShow;
    };
    // A named driver decides regardless of DISPLAY: "x11" matches without regard to case, and
    // "offscreen,x11" cannot show a box while "wayland,x11" can. With the driver unset or empty,
    // DISPLAY or WAYLAND_DISPLAY decides, and empty values count as unset.
    const SCase cases[] = {
        {"offscreen", ":0", nullptr, false},
        {"dummy", ":0", "wayland-0", false},
        {"offscreen,x11", ":0", nullptr, false},
        {"x11", ":0", nullptr, true},
        {"X11", nullptr, nullptr, true},
        {"wayland,x11", nullptr, "wayland-0", true},
        {nullptr, ":0", nullptr, true},
        {"", nullptr, "wayland-0", true},
        {nullptr, nullptr, nullptr, false},
        {nullptr, "", "", false},
    };
    for (const SCase& c : cases)
    {
        // The three scoped variables restore their old values at the end of each pass, so one case
        // never leaks into the next.
        CScopedEnv driver("SDL_VIDEODRIVER", c.m_driver);
        CScopedEnv display("DISPLAY", c.m_display);
        CScopedEnv wayland("WAYLAND_DISPLAY", c.m_wayland);
        EXPECT_EQ(CanShowSystemMessageBox(), c.m_canShow)
            << "driver " << (c.m_driver ? c.m_driver : "(unset)") << ", DISPLAY "
            << (c.m_display ? c.m_display : "(unset)") << ", WAYLAND_DISPLAY "
            << (c.m_wayland ? c.m_wayland : "(unset)");
    }
}

TEST(Notifier, HeadlessBoxGoesToStderr)
{
    // With the offscreen driver requested before video starts, the box is replaced by a line on
    // stderr.
    CScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    CSystemNotifier notifier;

    testing::internal::CaptureStderr();
    notifier.ShowMessageBox("Error", "Orbitfall hit a fatal error during startup\nApplication will now quit");
    // The fallback writes the title, a colon and a space, then the text unchanged (inner newline
    // included), then one newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: Orbitfall hit a fatal error during startup\nApplication will now quit\n");

    // Once the offscreen driver is running, the driver in use decides, with the same result.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "offscreen video driver unavailable: " << SDL_GetError();
    // With video running, the active driver is offscreen, so the answer stays false.
    EXPECT_FALSE(CanShowSystemMessageBox());
    testing::internal::CaptureStderr();
    notifier.ShowMessageBox("Orbitfall Version", "Orbitfall\nV1.5c");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orbitfall Version: Orbitfall\nV1.5c\n");
    // Video was started only for this check, so it is stopped again before the test ends.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DebugOutput, GoesToStderrOrToTheSink)
{
    testing::internal::CaptureStderr();
    OutputDebugText("Couldn't LoadLibrary DDraw\r\n");
    OutputDebugText(nullptr);
    // The text goes out exactly as given, with "\r\n" kept and no newline added, and a null
    // pointer writes nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't LoadLibrary DDraw\r\n");

    CRecordingDebugOutput recorder;
    SetDebugOutputSink(&recorder);
    testing::internal::CaptureStderr();
    OutputDebugText("first ");
    OutputDebugText("second\n");
    SetDebugOutputSink(nullptr);
    // While a sink is set, nothing reaches stderr; the sink gets each piece in order, joined
    // without separators.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(recorder.GetText(), "first second\n");
}
