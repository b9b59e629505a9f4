// Start-up with the real renderer, the real sprite manager and the game flow's loading screen:
// the loading picture is on the screen while the game object is made, a screenshot taken then
// shows it, start-up keeps it up for two seconds, and the first frame after start-up no
// longer shows it. The game makes the front end's portraits as it starts.
#include "appfixture.h"
#include "application.h"
#include "flowengine.h"
#include "quotesprites.h"
#include "rendersprite.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "standins.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Screenshots asked for from the front sprite layer, so each shows the frame being drawn.
std::vector<std::string> g_shotPaths;
size_t g_shotsTaken = 0;

void TakeScreenshot(int32_t, float)
{
    if (g_shotsTaken < g_shotPaths.size() && g_pRenderer != nullptr)
        g_pRenderer->SaveScreenshot(g_shotPaths[g_shotsTaken++].c_str());
}

// The program's services as main() wires them, with a screenshot hook in the front layer.
class CLoadingFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        auto sprites = std::make_unique<CSpriteManager>();
        sprites->SetLayerCallback(TakeScreenshot, 0, 20);
        return sprites;
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CFlowEngine>(); }
};

class StartupLoadingTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
        g_shotPaths = {m_folder + "/during.tga", m_folder + "/after.tga"};
        g_shotsTaken = 0;
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    CLoadingFactory m_factory;
};

struct CLoadingShot
{
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; }
};

bool Load(const std::string& path, CLoadingShot& shot)
{
    return LoadTGA(path.c_str(), shot.width, shot.height, shot.pixels);
}

uint32_t LoadingChannel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}
} // namespace

TEST_F(StartupLoadingTest, TheLoadingPictureShowsWhileTheGameStarts)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    // Start-up waited for the picture's two seconds on the game's clock.
    EXPECT_NE(std::find(m_clock.GetSleeps().begin(), m_clock.GetSleeps().end(), 2000u), m_clock.GetSleeps().end());
    // The cursor came back once the loading screen went.
    EXPECT_EQ(GetUIManager()->ShowMouseCursor(false), 0);
    GetUIManager()->ShowMouseCursor(true);
    // The game made the front end's two portraits from the built sheet, in layer 0, hidden.
    for (CSpriteInstance* portrait : {&GetQuoteSpriteLeft(), &GetQuoteSpriteRight()})
    {
        ASSERT_NE(portrait->GetRenderSprite(), nullptr);
        EXPECT_EQ(portrait->GetRenderSprite()->m_layer, 0);
        EXPECT_FALSE(portrait->GetRenderSprite()->IsVisible());
    }
    ASSERT_TRUE(AppFrame());
    AppShutdown();
    // The game's shutdown let them go.
    EXPECT_EQ(GetQuoteSpriteLeft().GetRenderSprite(), nullptr);

    CLoadingShot during;
    ASSERT_TRUE(Load(g_shotPaths[0], during));
    ASSERT_EQ(during.width, 800);
    ASSERT_EQ(during.height, 600);
    // The picture covers 215-535 across and 200-400 down on 800 x 600; the rest is black.
    for (const auto& outside : {std::make_pair(150, 300), std::make_pair(600, 300), std::make_pair(375, 150),
                                std::make_pair(375, 450), std::make_pair(790, 10)})
        EXPECT_EQ(during.At(outside.first, outside.second), 0u) << outside.first << ", " << outside.second;
    // Its plate is deep blue, darker than the sky blue of its rule, everywhere inside the rim.
    for (const auto& inside : {std::make_pair(230, 220), std::make_pair(520, 390), std::make_pair(260, 380)})
    {
        const uint32_t p = during.At(inside.first, inside.second);
        EXPECT_GT(LoadingChannel(p, 0), LoadingChannel(p, 16) + 20) << std::hex << p;
        EXPECT_GT(LoadingChannel(p, 0), 0x18u) << std::hex << p;
    }
    // The name is written in near-white letters beside the mark.
    int lettering = 0;
    for (int y = 250; y < 300; ++y)
        for (int x = 380; x < 520; ++x)
        {
            const uint32_t p = during.At(x, y);
            lettering += LoadingChannel(p, 16) > 0xC0 && LoadingChannel(p, 8) > 0xC0 && LoadingChannel(p, 0) > 0xC0 ? 1 : 0;
        }
    EXPECT_GT(lettering, 300);

    // The first frame after start-up draws the front layer without the picture.
    CLoadingShot after;
    ASSERT_TRUE(Load(g_shotPaths[1], after));
    EXPECT_EQ(after.At(375, 300), 0u);
    EXPECT_EQ(after.At(230, 220), 0u);
}
