// The start-up logo as the program plays it: the real renderer and sprite manager, the game
// flow's mission controller and the built logo cinematic. Screenshots taken while frames are
// drawn show the studio's ember and name, then the game's planet and name, and, once the logo has
// ended and given the world and the keys back, the main menu's backdrop.
#include "appfixture.h"
#include "application.h"
#include "audioservice.h"
#include "flowengine.h"
#include "game.h"
#include "missioncontroller.h"
#include "renderer.h"
#include "rendererservice.h"
#include "sounddevice.h"
#include "spritemanager.h"
#include "standins.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
// Drawn frames counted from the loading screen's (0); drawn frame n shows cinematic frame n - 1.
int32_t g_drawnFrames = 0;
std::map<int32_t, std::string> g_shots;

void CountFrame(int32_t, float)
{
    const auto shot = g_shots.find(g_drawnFrames++);
    if (shot != g_shots.end() && g_pRenderer != nullptr)
        g_pRenderer->SaveScreenshot(shot->second.c_str());
}

class CLogoFactory : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override
    {
        return MakeRendererService(choice);
    }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        auto sprites = std::make_unique<CSpriteManager>();
        sprites->SetLayerCallback(CountFrame, 0, 20);
        return sprites;
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CFlowEngine>(); }
};

// The same with the real audio engine, on a device the test mixes itself.
CSoundDevice* g_pManualDevice = nullptr;

std::unique_ptr<CSoundDevice> MakeManualDevice()
{
    auto device = std::make_unique<CSoundDevice>();
    g_pManualDevice = device.get();
    return device;
}

class CLogoSoundFactory final : public CLogoFactory
{
public:
    std::unique_ptr<CShellAudio> CreateAudio() override { return MakeAudioService(); }
};

struct CShot
{
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; }
    int32_t R(int32_t x, int32_t y) const { return static_cast<int32_t>(At(x, y) >> 16); }
    int32_t G(int32_t x, int32_t y) const { return static_cast<int32_t>((At(x, y) >> 8) & 0xFF); }
    int32_t B(int32_t x, int32_t y) const { return static_cast<int32_t>(At(x, y) & 0xFF); }
    // Pixels of a box (on 800 x 600) that pass the test.
    template <class Test>
    int32_t Count(int32_t left, int32_t top, int32_t right, int32_t bottom, Test test) const
    {
        int32_t count = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                count += test(R(x, y), G(x, y), B(x, y)) ? 1 : 0;
        return count;
    }
};

class StartupLogoTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
        g_drawnFrames = 0;
        g_shots = {
            {31, m_folder + "/studio.tga"}, {106, m_folder + "/game.tga"}, {140, m_folder + "/after.tga"}};
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }
    void Load(const std::string& path, CShot& shot)
    {
        ASSERT_TRUE(LoadTGA(path.c_str(), shot.width, shot.height, shot.pixels)) << path;
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 600);
    }

    CLogoFactory m_factory;
};
} // namespace

TEST_F(StartupLogoTest, TheLogoPlaysAtStartUpAndGivesTheGameBackWhenItEnds)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    CGameMissions* missions = GetGame()->GetMissionController();
    ASSERT_NE(missions, nullptr);
    EXPECT_TRUE(missions->IsScenePlaying());
    EXPECT_FALSE(missions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_FALSE(missions->GetMissionState().m_permissions.m_worldRunning);
    while (g_drawnFrames <= 140)
        ASSERT_TRUE(AppFrame());
    // The main menu's backdrop shows in its place, holding nothing up.
    auto* missionController = dynamic_cast<CMissionController*>(missions);
    ASSERT_NE(missionController, nullptr);
    EXPECT_FALSE(missionController->IsBlockingScene());
    EXPECT_EQ(missionController->GetSceneIndex(), 11);
    EXPECT_TRUE(missions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_TRUE(missions->GetMissionState().m_permissions.m_worldRunning);
    AppShutdown();

    // On 800 x 600 the virtual screen is scaled by 1.25; nothing is drawn in the top corners.
    CShot studio;
    ASSERT_NO_FATAL_FAILURE(Load(m_folder + "/studio.tga", studio));
    EXPECT_EQ(studio.At(5, 5), 0u);
    EXPECT_EQ(studio.At(790, 5), 0u);
    // The ember's yellow heart glows on (320, 196), amid its orange flame and warm light.
    EXPECT_GT(studio.R(400, 245), 200);
    EXPECT_GT(studio.R(400, 245), studio.B(400, 245) + 100);
    EXPECT_GT(
        studio.Count(360, 180, 440, 320, [](int r, int g, int b) { return r > 200 && g < 170 && b < 90; }),
        400);
    // The studio's name in warm letters under it, around (320, 292).
    EXPECT_GT(studio.Count(220, 345, 580, 385,
                           [](int r, int g, int b) { return r > 200 && g > 150 && b < r - 40; }),
              800);
    // No blue planet yet.
    EXPECT_EQ(studio.Count(340, 180, 460, 300, [](int r, int, int b) { return b > r + 60; }), 0);

    CShot game;
    ASSERT_NO_FATAL_FAILURE(Load(m_folder + "/game.tga", game));
    EXPECT_EQ(game.At(5, 5), 0u);
    // The planet: a blue ball on (320, 190), lit within a cool glow.
    EXPECT_GT(game.Count(360, 200, 440, 280, [](int r, int, int b) { return b > r + 60; }), 4000);
    // The game's name in near-white letters around (320, 300).
    EXPECT_GT(
        game.Count(220, 355, 580, 395, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }),
        800);
    // The studio has gone.
    EXPECT_EQ(
        game.Count(220, 330, 580, 400, [](int r, int g, int b) { return r > 200 && g > 150 && b < r - 60; }),
        0);

    // Once the logo has faded out and ended, the main menu's backdrop shows: the home planet's
    // blue in the lower left, and the game's name in near-white letters across the top.
    CShot after;
    ASSERT_NO_FATAL_FAILURE(Load(m_folder + "/after.tga", after));
    EXPECT_GT(after.Count(20, 380, 220, 540, [](int r, int, int b) { return b > r + 60; }), 20000);
    EXPECT_GT(
        after.Count(240, 50, 620, 110, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }), 1500);
    // The logo's planet in the middle has gone: a pale star or two at most.
    EXPECT_LT(after.Count(360, 200, 440, 280, [](int r, int, int b) { return b > r + 60; }), 40);
}

// The logo's sounds through the real audio engine, mixed by hand 40 ms per frame as the game
// paces its frames: first the studio's ember in the middle, then the title's chime following
// the moon across the speakers.
TEST_F(StartupLogoTest, TheLogoIsHeardWithItsSoundsPannedAsTheyAreAuthored)
{
    SetSoundDeviceMaker(MakeManualDevice);
    CLogoSoundFactory factory;
    SetServiceFactory(&factory);
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_NE(g_pManualDevice, nullptr);
    const uint32_t framesPerStep = static_cast<uint32_t>(g_pManualDevice->GetOutputRate()) / 25;
    std::vector<int16_t> played;
    while (g_drawnFrames <= 80)
    {
        ASSERT_TRUE(AppFrame());
        const size_t at = played.size();
        played.resize(at + 2 * framesPerStep);
        g_pManualDevice->Mix(played.data() + at, framesPerStep);
    }
    AppShutdown();
    SetSoundDeviceMaker(nullptr);
    g_pManualDevice = nullptr;

    // Stereo frames; what played is sorted into frames where both sides sound alike (the ember,
    // panned to the middle) and frames where one side is clearly louder (the chime).
    ASSERT_GT(played.size(), 2u * 22050u) << "at least a second was mixed";
    int32_t middle = 0;
    int32_t leftLouder = 0;
    int32_t rightLouder = 0;
    for (size_t i = 0; i + 1 < played.size(); i += 2)
    {
        const int left = std::abs(static_cast<int>(played[i]));
        const int right = std::abs(static_cast<int>(played[i + 1]));
        if (left < 1000 && right < 1000)
            continue;
        if (left == right)
            ++middle;
        else if (left > right * 3 / 2)
            ++leftLouder;
        else if (right > left * 3 / 2)
            ++rightLouder;
    }
    EXPECT_GT(middle, 5000);
    EXPECT_GT(leftLouder, 2000);
    EXPECT_GT(rightLouder, 2000);
}
