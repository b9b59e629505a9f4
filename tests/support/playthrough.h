// The fixture of the playthrough tests: the real program headless, played through an input script
// (CInputScript) from fresh user folders, with what a player would notice checked on the way. A
// picture is kept of each screen (in the test's folder and, when ORBITFALL_KEEP_SHOTS names a
// folder, there), each checked not to be blank; a wait for something that never comes fails
// naming it, with the last picture and the tail of the console log; and the log must end without
// a line that reports trouble (a missing file, a name nothing defines, a failure).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "inputscript.h"
#include "playfixture.h"

// The lines of a console log that report trouble.
std::vector<std::string> TroubleLines(const std::string& log);

class CPlaythroughTest : public CPlayTest
{
protected:
    void TearDown() override;

    // Starts the program as a player does, with fresh user folders.
    ::testing::AssertionResult StartPlaythrough();
    // Ends the program (once) and fails the test for every trouble line of its log.
    void FinishPlaythrough();
    // The records a player has once the tutorial is done: the main menu then offers the campaign
    // without it. Written by the game's own records code, as the tutorial's end writes them; call
    // it after CreateUserFolders and before the program starts.
    static void TakeTutorial();

    // A picture of the screen as it is, kept as "<number>-<name>.tga"; fails when it could not be
    // taken or is blank (one colour nearly everywhere). A blank screen (a fade, a loading node)
    // may be given up to the number of frames more, one at a time, to show something.
    ::testing::AssertionResult KeepScreen(const std::string& name, int32_t patienceFrames = 0);
    // Frames until the condition holds (it is asked before each frame, and may give input);
    // fails after the given number of frames (or as long on the program's clock), naming what
    // did not happen, with a picture of where the game stood and the log's tail.
    ::testing::AssertionResult PlayUntil(const std::function<bool()>& condition, int32_t maxFrames,
                                         const std::string& what);

    std::string Log() const { return ReadFile(m_folder + "/console.log"); }
    // The last lines of the console log.
    std::string LogTail(int32_t lines = 30) const;

    CInputScript m_input;
    std::string m_lastShot;

private:
    int32_t m_shotCount = 0;
    bool m_running = false;
};
