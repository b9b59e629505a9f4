// The first level headless, in one process with the real renderer, sprite manager and effects:
// the level's start shows its asteroid field, and rocks broken by scripted damage leave
// fragments and gems on the screen. Pictures come from the screenshot key.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "asteroid.h"
#include "asteroiddef.h"
#include "builtdata.h"
#include "blocktree.h"
#include "camera.h"
#include "configfile.h"
#include "effectsengine.h"
#include "effectsinterface.h"
#include "game.h"
#include "objectfactory.h"
#include "objectkinds.h"
#include "objectkindscope.h"
#include "objectmanager.h"
#include "random.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "screenshotinput.h"
#include "standins.h"
#include "userfiles.h"
#include "window.h"

namespace
{
// A game flow that is in play from the start, so the frame moves the world and the camera.
class CInPlayFlow final : public CStandInGameFlow
{
  public:
    int32_t GetMode() override { return 0; }
};

class CInPlayFlowServices final : public CStandInFlow
{
  public:
    std::unique_ptr<CGameFlow> CreateFrontEnd() override { return std::make_unique<CInPlayFlow>(); }
};

// The renderer, sprite manager and effects of the program; stand-ins for the rest. The object
// kinds are the program's while the factory lives, and no longer.
class CFieldFactory final : public CStandInServiceFactory
{
  public:
    CFieldFactory() { RegisterObjectKinds(); }
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellInput> CreateInput(bool) override
    {
        return std::make_unique<CScreenshotKeyInput>(m_screenshotKeyHeld);
    }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        return std::make_unique<CSpriteManager>();
    }
    std::unique_ptr<CEffectsInterface> CreateEffects() override { return std::make_unique<CEffectsEngine>(); }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CInPlayFlowServices>(); }
    bool m_screenshotKeyHeld = false;

  private:
    // Made before the kinds are registered, so that it keeps the table as it stood.
    CObjectKindsScope m_kinds;
};

// What the screen shows, counted by colour: the rocks' greys and browns, and the gems' gold, ruby
// and diamond.
struct CScreenCount
{
    int32_t m_rock = 0;
    int32_t m_gem = 0;
};

CScreenCount CountColours(const uint32_t* pixels, int32_t count)
{
    CScreenCount result;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t r = static_cast<int32_t>((pixels[i] >> 16) & 0xFF);
        const int32_t g = static_cast<int32_t>((pixels[i] >> 8) & 0xFF);
        const int32_t b = static_cast<int32_t>(pixels[i] & 0xFF);
        const bool gold = r > 200 && g > 150 && b < 110;
        const bool ruby = r > 200 && g < 120 && b > 70 && b < 160;
        const bool diamond = r < 190 && g > 200 && b > 220;
        if (gold || ruby || diamond)
            ++result.m_gem;
        else if (r > 30 && r >= b && r - b < 90 && g - b < 60 && g <= r)
            ++result.m_rock;
    }
    return result;
}

class AsteroidFieldHeadlessTest : public CShellTestWithFactory<CFieldFactory>
{
  protected:
    // One frame with the screenshot key held, one without, and the picture the first wrote.
    CScreenCount Screenshot()
    {
        m_factory.m_screenshotKeyHeld = true;
        EXPECT_TRUE(AppFrame());
        m_factory.m_screenshotKeyHeld = false;
        EXPECT_TRUE(AppFrame());
        const std::vector<std::string> names = ListScreenshots();
        if (names.empty())
            return CScreenCount();
        const int32_t width = GetRenderer()->GetBackBufferWidth();
        const int32_t height = GetRenderer()->GetBackBufferHeight();
        std::unique_ptr<uint32_t[]> pixels = ReadScreenshot(names.back(), width, height);
        return pixels ? CountColours(pixels.get(), width * height) : CScreenCount();
    }

    // The asteroids of these kinds whose centres lie in the view.
    std::vector<CAsteroid*> InView(bool (*wanted)(int32_t kind))
    {
        std::vector<CAsteroid*> found;
        CGame* game = GetGame();
        CObjectManager* objects = game->GetObjectManager();
        const CVector2 view = game->GetCamera()->GetView();
        const float width = static_cast<float>(GetRenderer()->GetBackBufferWidth());
        const float height = static_cast<float>(GetRenderer()->GetBackBufferHeight());
        bool wrapped = false;
        for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = objects->GetNextObject(wrapped))
        {
            CAsteroid* asteroid = dynamic_cast<CAsteroid*>(object);
            const CVector2& at = object->GetBody().m_position;
            if (asteroid != nullptr && asteroid->GetAsteroidDef() != nullptr &&
                wanted(asteroid->GetAsteroidDef()->m_kind) && at.x > view.x + 16.0f && at.y > view.y + 16.0f &&
                at.x < view.x + width - 16.0f && at.y < view.y + height - 16.0f)
                found.push_back(asteroid);
        }
        return found;
    }
};

} // namespace

TEST_F(AsteroidFieldHeadlessTest, TheFirstLevelShowsItsFieldAndBrokenRocksLeaveGems)
{
    ASSERT_TRUE(CopyBuiltData(m_folder));
    // The OpenGL renderer captures the frame it has just drawn.
    CreateUserFolders();
    CBlock config;
    config.AddString("r_renderer", "ogl");
    std::string configPath;
    ASSERT_TRUE(GetConfigPath(configPath));
    ASSERT_TRUE(SaveConfig(configPath, config));
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    bool quit = false;
    while (PumpWindowEvent(quit))
    {
    }
    CGame* game = GetGame();
    ASSERT_NE(game, nullptr);
    SeedRandom(5);
    ASSERT_TRUE(game->StartLevel());
    // Play enters the level's node with its field, as the game flow does.
    GetEffectsInterface().PopulateAsteroidField();

    // The start node's field: rocks laid out in the spawn sites, the first one in the middle.
    const auto isRock = [](int32_t kind) { return IsRockKind(kind); };
    CAsteroid* centre = nullptr;
    float best = 0.0f;
    const float middle = static_cast<float>(game->GetWorldWidth()) * 0.5f;
    {
        CObjectManager* objects = game->GetObjectManager();
        bool wrapped = false;
        for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = objects->GetNextObject(wrapped))
        {
            const CVector2 d = object->GetBody().m_position - CVector2(middle, middle);
            if (dynamic_cast<CAsteroid*>(object) != nullptr && (centre == nullptr || d.LengthSquared() < best))
            {
                centre = static_cast<CAsteroid*>(object);
                best = d.LengthSquared();
            }
        }
    }
    ASSERT_NE(centre, nullptr) << "the level start made no asteroids";
    game->GetCamera()->SetLag(1.0f);
    game->GetCamera()->Follow(centre->GetId(), false);
    const CScreenCount field = Screenshot();
    EXPECT_GT(field.m_rock, 400) << "no rocks on the screen";
    EXPECT_FALSE(InView(isRock).empty());

    // A second on, the rocks in view are shot to pieces, and again the pieces, until gems show.
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(AppFrame());
    game->GetCamera()->Follow(0, false);
    size_t broken = 0;
    CScreenCount after;
    for (int round = 0; round < 3 && after.m_gem == 0; ++round)
    {
        for (CAsteroid* rock : InView(isRock))
            broken += rock->Damage(OBJECT_KIND_PLAYER_SHIP, nullptr, 1, 1000) ? 1 : 0;
        // The broken rocks stand half a second, then break; their pieces are safe for a second.
        for (int frame = 0; frame < 30; ++frame)
            ASSERT_TRUE(AppFrame());
        after = Screenshot();
    }
    EXPECT_GT(broken, 0u);
    const auto isGem = [](int32_t kind) { return IsGemKind(kind); };
    EXPECT_FALSE(InView(isGem).empty());
    EXPECT_GT(after.m_gem, 20) << "no gems on the screen";
    EXPECT_GT(after.m_rock, 100) << "no fragments on the screen";
    AppShutdown();
}
