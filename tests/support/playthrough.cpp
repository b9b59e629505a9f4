#include "playthrough.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <sstream>
#include <unordered_map>

#include "application.h"
#include "clock.h"
#include "game.h"
#include "glentrypoints.h"
#include "menuflow.h"
#include "records.h"
#include "renderercore.h"
#include "screenshot.h"
#include "userfiles.h"

namespace
{
// Words that mark a line of the log as a report of something wrong.
const char* const kTroubleWords[] = {"error",   "fail",      "cannot", "can't",     "missing",  "not found",
                                     "no such", "unknown",   "invalid", "could not", "damaged", "bad ",
                                     "refused", "not defined", "undefined", "warning", "leaves out", "skipped"};

// A picture is blank when one colour covers nearly all of it.
bool IsBlank(const uint32_t* pixels, int32_t width, int32_t height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0)
        return true;
    std::unordered_map<uint32_t, size_t> colours;
    size_t most = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const size_t seen = ++colours[pixels[i] & 0xFFFFFFu];
        if (seen > most)
            most = seen;
    }
    return colours.size() < 4 || most * 100 > count * 99;
}

// The frame just finished, read back from the window's buffer as top-down 0xFFRRGGBB words (the
// offscreen driver keeps it until the next frame clears it).
std::vector<uint32_t> ReadFinishedFrame(int32_t width, int32_t height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    g_pGL->glFinish();
    g_pGL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    g_pGL->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> frame(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + x) * 4];
            frame[static_cast<size_t>(y) * static_cast<size_t>(width) + x] =
                0xFF000000u | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
    return frame;
}

// The game's screenshot stamps its badge over the frame's bottom-left corner, where the objective
// line starts, so a reviewer of the kept pictures would miss the line's first words. When the
// finished frame read back matches the screenshot everywhere but under the badge, the kept
// picture becomes that whole frame with the badge in a strip of its own below it; otherwise the
// screenshot stays as the game wrote it. True when the picture was rewritten.
bool MoveBadgeBelowFrame(const std::string& path, const uint32_t* shot, int32_t width, int32_t height)
{
    const auto* renderer = dynamic_cast<const CRendererCore*>(g_pRenderer);
    if (renderer == nullptr || g_pGL == nullptr || width != renderer->m_vars.width ||
        height != renderer->m_vars.height)
        return false;
    const CScreenshotOverlay& badge = renderer->GetScreenshotOverlay();
    if (!badge.IsLoaded())
        return false;
    const int32_t badgeWidth = std::min(badge.GetWidth(), width);
    const int32_t badgeHeight = badge.GetHeight();
    const std::vector<uint32_t> frame = ReadFinishedFrame(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = y < height - badgeHeight ? 0 : badgeWidth; x < width; ++x)
        {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (((shot[i] ^ frame[i]) & 0xFFFFFFu) != 0)
                return false;
        }
    // Bottom row first, as the game's screenshot writer takes it: the strip, then the frame.
    const int32_t total = height + badgeHeight;
    std::vector<uint32_t> picture(static_cast<size_t>(width) * static_cast<size_t>(total), 0xFF000000u);
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    picture.begin() + static_cast<std::ptrdiff_t>(total - 1 - y) * width);
    badge.Stamp(width, badgeHeight, picture.data(), 0, 0, badge.GetWidth(), badge.GetHeight());
    return WriteScreenshotFile(path.c_str(), width, total, picture.data());
}
} // namespace

std::vector<std::string> TroubleLines(const std::string& log)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        std::string lower = line;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* word : kTroubleWords)
            if (lower.find(word) != std::string::npos)
            {
                found.push_back(line);
                break;
            }
    }
    return found;
}

void CPlaythroughTest::TearDown()
{
    m_input.ReleaseAll();
    if (m_running)
        FinishPlaythrough();
    CPlayTest::TearDown();
}

::testing::AssertionResult CPlaythroughTest::StartPlaythrough()
{
    // As the program's entry makes them before it starts.
    CreateUserFolders();
    const ::testing::AssertionResult started = StartProgram();
    m_running = started;
    return started;
}

void CPlaythroughTest::FinishPlaythrough()
{
    if (!m_running)
        return;
    m_running = false;
    AppShutdown();
    for (const std::string& line : TroubleLines(Log()))
        ADD_FAILURE() << "console.log: " << line;
}

void CPlaythroughTest::TakeTutorial()
{
    ASSERT_TRUE(RecordTutorialTaken());
}

::testing::AssertionResult CPlaythroughTest::KeepScreen(const std::string& name, int32_t patienceFrames)
{
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", static_cast<int>(++m_shotCount));
    const std::string file = number + name + ".tga";
    for (int32_t frame = 0;; ++frame)
    {
        int32_t width = 0;
        int32_t height = 0;
        const std::unique_ptr<uint32_t[]> pixels = FullShot(file, width, height);
        if (pixels == nullptr)
            return ::testing::AssertionFailure() << "no picture of " << name;
        m_lastShot = m_folder + "/" + file;
        if (!IsBlank(pixels.get(), width, height))
        {
            if (MoveBadgeBelowFrame(m_lastShot, pixels.get(), width, height))
                KeepShotCopy(m_lastShot);
            return ::testing::AssertionSuccess();
        }
        // A screen still fading in or loading is given the frames allowed, then judged.
        if (frame >= patienceFrames || !CInputScript::Frames(1))
            return ::testing::AssertionFailure() << "the picture of " << name << " is blank (" << m_lastShot << ")";
    }
}

::testing::AssertionResult CPlaythroughTest::PlayUntil(const std::function<bool()>& condition, int32_t maxFrames,
                                                       const std::string& what)
{
    // The condition may run frames of its own (a click takes several): the program's clock
    // bounds the wait as well as the frames counted here.
    CGame* game = GetGame();
    const uint32_t frameMs = game != nullptr && game->GetFrameRate() > 0 ? 1000 / game->GetFrameRate() : 40;
    const uint32_t start = GetClock().GetMilliseconds();
    const uint32_t limitMs = static_cast<uint32_t>(maxFrames) * frameMs;
    for (int32_t frame = 0; frame < maxFrames && GetClock().GetMilliseconds() - start <= limitMs; ++frame)
    {
        if (condition())
            return ::testing::AssertionSuccess();
        if (!CInputScript::Frames(1))
            return ::testing::AssertionFailure() << "the program ended while waiting for " << what;
    }
    if (condition())
        return ::testing::AssertionSuccess();
    // The picture of where it stood; a failure to take it says nothing more.
    const ::testing::AssertionResult shot = KeepScreen("stall");
    return ::testing::AssertionFailure() << "stalled: " << what << " did not happen in " << maxFrames
                                         << " frames; last picture " << m_lastShot
                                         << (shot ? "" : " (could not be taken)") << "\nconsole.log ends:\n"
                                         << LogTail();
}

std::string CPlaythroughTest::LogTail(int32_t lines) const
{
    std::istringstream log(Log());
    std::deque<std::string> tail;
    std::string line;
    while (std::getline(log, line))
    {
        tail.push_back(line);
        if (static_cast<int32_t>(tail.size()) > lines)
            tail.pop_front();
    }
    std::string text;
    for (const std::string& kept : tail)
        text += kept + "\n";
    return text;
}
