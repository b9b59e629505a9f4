// The program's start-up shared by the tests that run the whole game headless: a shell test's
// private folders and clock, the game's services as the program wires them (the play services,
// with the screenshot hook in the top sprite layer, unless a test hands in its own), start-up
// checked with its error text, and the next frame's picture read back (kept in the folder
// ORBITFALL_KEEP_SHOTS names, when set).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "appfixture.h"
#include "application.h"
#include "appservices.h"
#include "menuflow.h"
#include "playservices.h"
#include "screenshothook.h"

class CHeadlessProgramTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(GetServiceFactory());
    }
    void TearDown() override
    {
        CancelScreenshot();
        // A test that stopped half-way leaves the program running: it shuts down here, while the
        // clock and folders it uses are still the test's, not in the exit's static teardown
        // after the tables its level holds are gone. After a test's own shut-down it does nothing.
        AppShutdown();
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }
    // The services the program starts with; a test with services of its own answers them.
    virtual CShellServiceFactory* GetServiceFactory() { return &m_factory; }

    // Starts the program: success, or the start-up's error.
    static ::testing::AssertionResult StartProgram()
    {
        if (AppStartup())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    }
    // The next frame's picture, in the test's folder under the name; null when it could not be
    // taken.
    std::unique_ptr<uint32_t[]> Shot(const std::string& name, int32_t& width, int32_t& height)
    {
        return ShootFrame(m_folder + "/" + name, width, height);
    }
    // Frames until the condition holds; false when it has not after the given number.
    template <class Condition> static bool RunUntil(Condition condition, int32_t frames)
    {
        return RunFramesUntil(condition, frames);
    }

    CPlayServiceFactory m_factory{TakeRequestedScreenshot, 20};
};
