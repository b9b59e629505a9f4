// Start-up and a frame with the real renderer, sprite manager and user interface: the default
// skin loads, the console's window is made hidden in the top layer, and once the console opens
// the frame shows it drawn in the skin's frame, with the mouse cursor on top. A screenshot taken
// from the front sprite layer is checked by pixels.
#include "appfixture.h"
#include "application.h"
#include "console.h"
#include "flowengine.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "standins.h"
#include "tgaloader.h"
#include "uimanager.h"
#include "uiwindow.h"
#include "window.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_shotPath;

void TakeScreenshot(int32_t, float)
{
    if (!g_shotPath.empty() && g_pRenderer != nullptr)
    {
        g_pRenderer->SaveScreenshot(g_shotPath.c_str());
        g_shotPath.clear();
    }
}

// The services as main() wires them, with a screenshot hook in the front layer.
class CUIFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellUIManager> CreateUIManager() override { return std::make_unique<CUIManager>(); }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        auto sprites = std::make_unique<CSpriteManager>();
        sprites->SetLayerCallback(TakeScreenshot, 0, 20);
        return sprites;
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CFlowEngine>(); }
};

class StartupUITest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        g_shotPath.clear();
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    CUIFactory m_factory;
};

uint32_t Channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}
} // namespace

TEST_F(StartupUITest, TheOpenConsoleShowsInTheDefaultSkin)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_NE(g_pUIManager, nullptr);
    EXPECT_EQ(GetUIManager(), g_pUIManager);
    const int32_t console = g_pConsole->GetWindowHandle();
    ASSERT_NE(g_pUIManager->GetControl(console), nullptr);
    EXPECT_FALSE(g_pUIManager->GetControl(console)->IsVisible());
    EXPECT_EQ(static_cast<CUIWindow*>(g_pUIManager->GetControl(console))->GetLayer(), 3);
    const std::string log = ReadFile("console.log");
    const size_t standIns = log.find("Services running as stand-ins:");
    ASSERT_NE(standIns, std::string::npos);
    EXPECT_EQ(log.substr(standIns, log.find('\n', standIns) - standIns).find("user interface"), std::string::npos);

    g_pConsole->Toggle(*GetUIManager());
    // The pointer at (400, 450) on the 800 x 600 back buffer.
    g_pRenderer->m_mouseEvents.Push(CMouseEvent{400, 450, MOUSEEVENT_MOVE});
    g_shotPath = m_folder + "/console.tga";
    // "/set constrainmouse true" keeps the pointer inside the window until it is cleared.
    g_constrainMouse = true;
    ASSERT_TRUE(AppFrame());
    ASSERT_NE(g_pRenderer->GetWindowHandle(), nullptr);
    EXPECT_TRUE(g_pRenderer->GetWindowHandle()->IsPointerConfined());
    g_constrainMouse = false;
    ASSERT_TRUE(AppFrame());
    EXPECT_FALSE(g_pRenderer->GetWindowHandle()->IsPointerConfined());
    AppShutdown();
    EXPECT_EQ(g_pUIManager, nullptr);

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    ASSERT_TRUE(LoadTGA((m_folder + "/console.tga").c_str(), width, height, pixels));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; };

    // The window covers 800 x 300 pixels: its middle is the skin's deep blue plate, half see-through
    // over the black screen.
    for (const auto& inside : {std::make_pair(400, 150), std::make_pair(60, 280), std::make_pair(760, 60)})
    {
        const uint32_t p = at(inside.first, inside.second);
        EXPECT_GT(Channel(p, 0), 0x40u) << std::hex << p;
        EXPECT_GT(Channel(p, 0), Channel(p, 16) + 0x30) << std::hex << p;
        EXPECT_LT(Channel(p, 0), 0x70u) << std::hex << p;
    }
    // A light rim runs round it: brighter than the plate on each side.
    const uint32_t plate = at(400, 150);
    for (const auto& rim : {std::make_pair(1, 150), std::make_pair(798, 150), std::make_pair(400, 298)})
    {
        const uint32_t p = at(rim.first, rim.second);
        EXPECT_GT(Channel(p, 8), Channel(plate, 8) + 0x30) << rim.first << "," << rim.second << std::hex << " " << p;
    }
    // The caption bar at its top is a bright sky blue.
    const uint32_t caption = at(400, 9);
    EXPECT_GT(Channel(caption, 0), 0xC0u) << std::hex << caption;
    EXPECT_GT(Channel(caption, 8), Channel(plate, 8) + 0x40) << std::hex << caption;
    // Below the window the screen is black but for the white arrow of the cursor.
    EXPECT_EQ(at(400, 350), 0u);
    EXPECT_EQ(at(420, 470), 0u);
    const uint32_t arrow = at(402, 457);
    EXPECT_GT(Channel(arrow, 0), 0xD0u) << std::hex << arrow;
    EXPECT_GT(Channel(arrow, 8), 0xD0u) << std::hex << arrow;
    EXPECT_GT(Channel(arrow, 16), 0xD0u) << std::hex << arrow;
}
