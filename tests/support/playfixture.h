// The real program's services headless in a level: quick action started from the main menu,
// keys pushed into the game window, frames run as the program runs them, and the screen's picture
// taken (by the shared start-up's hook in the top sprite layer, or once the frame is finished) and
// read back. The sound variant runs the real audio engine on SDL's disk driver, whose output a
// test reads back, in real time.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "headlessprogram.h"
#include "capturedaudio.h"
#include "game.h"
#include "menuflow.h"
#include "objectmanager.h"
#include "playership.h"
#include "playservices.h"
#include "renderer.h"
#include "tgaloader.h"
#include "window.h"

class CPlayTest : public CHeadlessProgramTest
{
protected:
    static void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            bool quit = false;
            while (PumpWindowEvent(quit))
            {
            }
            ASSERT_TRUE(AppFrame());
        }
    }
    // Frames until the test holds, at most the limit; how many ran.
    template <class Test> static int32_t FramesUntil(Test test, int32_t limit)
    {
        int32_t frames = 0;
        while (!test() && frames < limit)
        {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    static void PushKey(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = g_pRenderer->GetWindowHandle()->GetId();
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // The whole picture of a finished frame, with what is drawn after the sprites (the heads-up
    // display's bars); empty when it could not be taken. The renderer reads it at once, or
    // writes it at the end of the next frame. Kept as the shared start-up's pictures are.
    std::unique_ptr<uint32_t[]> FullShot(const std::string& name, int32_t& width, int32_t& height)
    {
        const std::string path = m_folder + "/" + name;
        Frames(1);
        if (g_pRenderer == nullptr || !g_pRenderer->SaveScreenshot(path.c_str()))
            return nullptr;
        std::unique_ptr<uint32_t[]> pixels;
        if (!LoadTGA(path.c_str(), width, height, pixels))
        {
            Frames(1);
            if (!LoadTGA(path.c_str(), width, height, pixels))
                return nullptr;
        }
        KeepShotCopy(path);
        return pixels;
    }
    static CPlayerShip* Ship() { return dynamic_cast<CPlayerShip*>(FindGameObject(*GetGame()->GetPlayerShipId())); }

    // Starts the program, skips the start-up scene and starts quick action from the main menu:
    // level 1 is in play, the ship warped in beside the home station.
    static void StartPlaying()
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(StartQuickActionFromMenu());
        ASSERT_EQ(GetGame()->GetGameFlowMode(), 0);
        EXPECT_TRUE(GetGame()->GetPlayState().m_quickAction);
    }
};

// The same with the real audio engine writing what it plays to a file.
class CPlaySoundTest : public CPlayTest
{
protected:
    void SetUp() override
    {
        CPlayTest::SetUp();
        m_pCapture = std::make_unique<CDiskAudioCapture>(m_folder + "/played.raw");
        SetServiceFactory(&m_soundFactory);
    }
    void TearDown() override
    {
        CPlayTest::TearDown();
        m_pCapture.reset();
    }
    // The output plays in real time, so each frame lasts as long as a frame of play.
    static void RealFrames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    CPlayServiceFactory m_soundFactory{nullptr, 0, true};
    std::unique_ptr<CDiskAudioCapture> m_pCapture;
};
