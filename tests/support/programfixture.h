// Runs the built program headless, the way a player starts it: a copy of its own in a
// temporary folder (it writes its log beside itself), started from another working folder with
// the data folder and the lock folder in the temporary folder too.
#pragma once

#include <gtest/gtest.h>

#include "builtdata.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class CProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path built = fs::path(ORBITFALL_BIN_DIR) / "orbitfall";
        // The test program builds the game before itself: a game missing here is a broken
        // build, not a test to skip.
        ASSERT_TRUE(fs::exists(built)) << built << " is not built";
        char pattern[] = "/tmp/orbitfall_program_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // A copy of its own: the program writes its log beside itself.
        fs::create_directories(m_folder / "bin");
        fs::copy_file(built, m_folder / "bin" / "orbitfall");
        // The data it reads, as the build made it.
        ASSERT_TRUE(CopyBuiltData(m_folder / "bin"));
        fs::create_directories(m_folder / "home");
        m_dataHome = m_folder / "home";
    }

    void TearDown() override
    {
        std::error_code error;
        if (!m_folder.empty())
            fs::remove_all(m_folder, error);
    }

    // Starts the program (from another working folder) with its stderr going to a file.
    pid_t Start(const std::vector<std::string>& args, const std::string& errName)
    {
        const std::string program = (m_folder / "bin" / "orbitfall").string();
        const std::string errPath = (m_folder / errName).string();
        const std::string home = m_dataHome.string();
        const std::string runtime = m_folder.string();
        const pid_t pid = fork();
        if (pid == 0)
        {
            if (chdir("/") != 0)
                _exit(126);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            if (!m_display.empty())
            {
                // On the X display a test started: message boxes show there.
                setenv("DISPLAY", m_display.c_str(), 1);
                unsetenv("WAYLAND_DISPLAY");
                setenv("SDL_VIDEODRIVER", "x11", 1);
            }
            else if (m_noDisplay)
            {
                // As on a machine without a display, and nobody asking for the offscreen driver.
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            }
            else
            {
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
            }
            setenv("SDL_AUDIODRIVER", m_audioDriver.c_str(), 1);
            if (!m_diskAudioFile.empty())
                setenv("SDL_DISKAUDIOFILE", m_diskAudioFile.c_str(), 1);
            if (!freopen(errPath.c_str(), "w", stderr))
                _exit(126);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }

    // Waits for the program's end, at most the given seconds; -1 when it did not end by itself.
    static int Wait(pid_t pid, int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    int Run(const std::vector<std::string>& args, const std::string& errName = "stderr.txt")
    {
        return Wait(Start(args, errName), 60);
    }

    std::string Read(const fs::path& path) const
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Waits until the running program has logged its start and run its loop.
    bool WaitForLog(const std::string& text, int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i)
        {
            if (Read(m_folder / "bin" / "console.log").find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    fs::path m_folder;
    // SDL's audio driver for the program: "dummy" plays nowhere, "disk" writes what was
    // played to m_diskAudioFile.
    std::string m_audioDriver = "dummy";
    std::string m_diskAudioFile;
    // What XDG_DATA_HOME names for the program.
    fs::path m_dataHome;
    // Runs the program with no display in its environment and no video driver named.
    bool m_noDisplay = false;
    // Runs the program on this X display (":<n>") with SDL's X11 driver instead of offscreen.
    std::string m_display;
};
