// The sprite manager's bookkeeping: sheets shared by name in 400 slots, the pool of 65,536
// render sprites, the lists that follow showing, hiding and moving, groups, layers, the
// screen scale and the page textures across a video restart.
#include "drawservices.h"
#include "spritefixture.h"

#include <algorithm>

namespace
{
// Whether the list holds the item; used to check which sheet and layer lists a sprite or sheet is
// in.
bool Contains(CPtrList& list, void* item)
{
    return list.Find(item);
}
} // namespace

using SpriteManagerTest = CSpriteTest;

TEST_F(SpriteManagerTest, SheetsAreSharedByNameWhateverTheCase)
{
    // Two pages, 32 x 32 and 16 x 16, each with one 16 x 16 frame at its origin, in blend mode 2.
    const std::string path = WriteSheet("ship.spr", 2, 16, 16, {{32, 32}, {16, 16}}, {{0, 0, 0}, {1, 0, 0}});
    SpriteSheetHandle first = -1;
    SpriteSheetHandle second = -1;
    ASSERT_TRUE(m_manager.LoadDefinition(path.c_str(), true, first));
    std::string upper = path;
    // The same path in upper case, loaded asking for no linear filter, must still find the first
    // slot.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    ASSERT_TRUE(m_manager.LoadDefinition(upper.c_str(), false, second));
    EXPECT_EQ(first, second);
    const CSpriteSheet* sheet = m_manager.GetSheet(first);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_refCount, 2);
    // One texture per page, made once, alpha kind, with the first load's filter.
    ASSERT_EQ(m_renderer.m_textures.size(), 2u);
    EXPECT_EQ(m_renderer.m_textures.begin()->second.m_kind, TEXTUREKIND_ALPHA);
    EXPECT_TRUE(m_renderer.m_textures.begin()->second.m_linear);
    EXPECT_EQ(m_renderer.m_textures.begin()->second.m_width, 32);
    EXPECT_EQ(m_manager.GetFrameCount(first), 2);
    int32_t width = 0;
    int32_t height = 0;
    m_manager.GetFrameSize(first, width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);

    // The first release leaves one reference and releases nothing. The second frees the slot and
    // both page textures.
    m_manager.ReleaseDefinition(first);
    EXPECT_EQ(m_manager.GetFrameCount(first), 2);
    EXPECT_TRUE(m_renderer.m_released.empty());
    m_manager.ReleaseDefinition(first);
    EXPECT_EQ(m_manager.GetFrameCount(first), -1);
    EXPECT_EQ(m_renderer.m_released.size(), 2u);
    EXPECT_TRUE(m_renderer.m_textures.empty());
    // A free slot answers neither size nor count.
    width = height = 7;
    m_manager.GetFrameSize(first, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(m_manager.GetFrameCount(400), -1);
    EXPECT_EQ(m_manager.GetFrameCount(-1), -1);
}

TEST_F(SpriteManagerTest, TextureKindsFollowTheBlendMode)
{
    // Blend 0 and 1 give opaque textures, 2 gives alpha and 3 one-bit alpha. Blend 4 gives alpha
    // only with hiQualityTextures set, otherwise one-bit.
    struct
    {
        uint32_t blend;
        bool hiQuality;
        TextureKind kind;
    } const cases[] = {{0, true, TEXTUREKIND_OPAQUE},       {1, true, TEXTUREKIND_OPAQUE},
                       {2, false, TEXTUREKIND_ALPHA},       {3, true, TEXTUREKIND_ONEBIT_ALPHA},
                       {4, true, TEXTUREKIND_ALPHA},        {4, false, TEXTUREKIND_ONEBIT_ALPHA}};
    int n = 0;
    for (const auto& c : cases)
    {
        m_renderer.m_vars.hiQualityTextures = c.hiQuality;
        // Each case gets a new file name, so no load finds an earlier sheet by name and each makes
        // its own texture.
        const std::string path = WriteSheet("kind" + std::to_string(n++) + ".spr", c.blend, 4, 4, {{4, 4}},
                                            {{0, 0, 0}});
        SpriteSheetHandle handle = -1;
        ASSERT_TRUE(m_manager.LoadDefinition(path.c_str(), false, handle));
        EXPECT_EQ(m_renderer.m_textures.at(m_manager.GetSheet(handle)->m_textures[0]).m_kind, c.kind)
            << "blend " << c.blend << " hi-quality " << c.hiQuality;
    }
}

TEST_F(SpriteManagerTest, FourHundredSheetsFillTheTable)
{
    SpriteSheetHandle handle = -1;
    // Slots fill in order, so the i-th new sheet gets handle i.
    for (int i = 0; i < CSpriteManager::kNumSheets; ++i)
    {
        const std::string path = WriteSheet("s" + std::to_string(i) + ".spr", 0, 1, 1, {{1, 1}}, {{0, 0, 0}});
        ASSERT_TRUE(m_manager.LoadDefinition(path.c_str(), false, handle)) << i;
        ASSERT_EQ(handle, i);
    }
    EXPECT_EQ(m_manager.FindFreeDefinition(), -1);
    const std::string extra = WriteSheet("extra.spr", 0, 1, 1, {{1, 1}}, {{0, 0, 0}});
    handle = 1234;
    // A full table refuses a new name and leaves the handle as it was.
    EXPECT_FALSE(m_manager.LoadDefinition(extra.c_str(), false, handle));
    EXPECT_EQ(handle, 1234);
    // A loaded path is still shared.
    EXPECT_TRUE(m_manager.LoadDefinition(m_folder.File("s7.spr").c_str(), false, handle));
    EXPECT_EQ(handle, 7);
}

TEST_F(SpriteManagerTest, FailedLoadsLeaveTheirSlotFree)
{
    const std::string bad = m_folder.File("bad.spr");
    // A file of three bytes and a missing file both fail without touching the handle.
    std::ofstream(bad) << "SPR";
    SpriteSheetHandle handle = 99;
    EXPECT_FALSE(m_manager.LoadDefinition(bad.c_str(), false, handle));
    EXPECT_FALSE(m_manager.LoadDefinition(m_folder.File("missing.spr").c_str(), false, handle));
    EXPECT_EQ(handle, 99);

    // The second page's texture fails: the first one goes again and the slot stays free.
    const std::string twoPages = WriteSheet("two.spr", 2, 4, 4, {{4, 4}, {8, 8}}, {{0, 0, 0}, {1, 0, 0}});
    // The recording renderer refuses textures 8 wide, so the first page's texture is made and the
    // second's is refused.
    m_renderer.m_refusedTextureWidth = 8;
    EXPECT_FALSE(m_manager.LoadDefinition(twoPages.c_str(), false, handle));
    EXPECT_EQ(handle, 99);
    EXPECT_TRUE(m_renderer.m_textures.empty());
    // One texture is released: the first page's, which was already made.
    EXPECT_EQ(m_renderer.m_released.size(), 1u);
    m_renderer.m_refusedTextureWidth = 0;

    // The next sheet still gets slot 0, so neither failure kept a slot.
    EXPECT_EQ(LoadSheet("good.spr"), 0);
}

TEST_F(SpriteManagerTest, PoolOfRenderSpritesAndTheCountCommand)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    // Takes every sprite in the pool; the console line shows there are 65536.
    std::vector<CRenderSprite*> sprites(CSpriteManager::kNumRenderSprites);
    for (CRenderSprite*& sprite : sprites)
        ASSERT_TRUE(m_manager.CreateSprite(0, sheet, sprite));
    CRenderSprite* extra = nullptr;
    EXPECT_FALSE(m_manager.CreateSprite(0, sheet, extra));
    EXPECT_EQ(extra, nullptr);
    m_console.RunLine("/shownumsprites");
    EXPECT_EQ(LastConsoleLine(), "NumSpriteInstances = 65536");

    // A deleted sprite goes back to the pool, and the next CreateSprite hands out that same
    // object.
    m_manager.DeleteSprite(sprites[100]);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 65535);
    EXPECT_TRUE(m_manager.CreateSprite(3, sheet, extra));
    EXPECT_EQ(extra, sprites[100]);
    // A taken sprite starts hidden, unturned, at depth 0.
    EXPECT_FALSE(extra->IsVisible());
    EXPECT_EQ(extra->m_angle, 0.0f);
    EXPECT_EQ(extra->m_layer, 3);
}

TEST_F(SpriteManagerTest, ListsFollowShowingHidingAndMoving)
{
    const SpriteSheetHandle handle = LoadSheet("a.spr");
    CSpriteSheet& sheet = *const_cast<CSpriteSheet*>(m_manager.GetSheet(handle));
    CRenderSprite* sprite = nullptr;
    ASSERT_TRUE(m_manager.CreateSprite(2, handle, sprite));
    // A new sprite starts in the sheet's hidden list for its layer, and the sheet joins that
    // layer's sheet list.
    EXPECT_TRUE(Contains(sheet.m_hidden[2], sprite));
    EXPECT_TRUE(Contains(m_manager.GetLayerSheets(2), &sheet));

    // Showing moves the sprite from the hidden list to the shown list of the same layer.
    sprite->SetVisible(true);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_TRUE(Contains(sheet.m_shown[2], sprite));
    EXPECT_TRUE(sheet.m_hidden[2].IsEmpty());
    // Showing twice changes nothing.
    sprite->SetVisible(true);
    EXPECT_EQ(sheet.m_shown[2].GetCount(), 1);

    // Moving layers carries the sprite into the new layer's list of the same visibility.
    m_manager.MoveSpriteToLayer(sprite, 7);
    EXPECT_EQ(sprite->m_layer, 7);
    EXPECT_TRUE(Contains(sheet.m_shown[7], sprite));
    EXPECT_TRUE(sheet.m_shown[2].IsEmpty());
    sprite->SetVisible(false);
    EXPECT_TRUE(Contains(sheet.m_hidden[7], sprite));
    EXPECT_TRUE(sheet.m_shown[7].IsEmpty());

    // The old layer keeps the sheet until the next pass finds it without sprites there; the
    // new layer keeps it while it has hidden sprites.
    EXPECT_TRUE(Contains(m_manager.GetLayerSheets(2), &sheet));
    // Render drops the sheet from layer 2's list and clears its node for that layer.
    m_manager.Render();
    EXPECT_FALSE(Contains(m_manager.GetLayerSheets(2), &sheet));
    EXPECT_EQ(sheet.m_layerNodes[2], nullptr);
    EXPECT_TRUE(Contains(m_manager.GetLayerSheets(7), &sheet));

    m_manager.DeleteSprite(sprite);
    EXPECT_TRUE(sheet.m_hidden[7].IsEmpty());
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    // After the last sprite is deleted, the next Render empties layer 7's sheet list as well.
    m_manager.Render();
    EXPECT_TRUE(m_manager.GetLayerSheets(7).IsEmpty());
}

TEST_F(SpriteManagerTest, DeletingAGroupReturnsAllItsSprites)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    CSpriteGroup* group = nullptr;
    // CreateGroup takes layer 5, and the user value starts at 0.
    ASSERT_TRUE(m_manager.CreateGroup(5, group));
    EXPECT_EQ(group->m_userValue, 0);
    for (int i = 0; i < 30; ++i)
    {
        CRenderSprite* sprite = nullptr;
        ASSERT_TRUE(m_manager.CreateGroupSprite(group, sheet, sprite));
        // Every other sprite is shown, so the group holds both shown and hidden sprites.
        if (i % 2 == 0)
            sprite->SetVisible(true);
    }
    CRenderSprite* single = nullptr;
    // A sprite outside the group, which DeleteGroup leaves alone.
    ASSERT_TRUE(m_manager.CreateSprite(5, sheet, single));
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 31);
    // A group sprite can be deleted alone too.
    CPtrList& members = group->GetSprites();
    members.First();
    m_manager.DeleteSprite(static_cast<CRenderSprite*>(members.GetCurrent()));
    EXPECT_EQ(group->GetSprites().GetCount(), 29);
    // The 29 remaining members go back to the pool; only single stays live.
    m_manager.DeleteGroup(group);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 1);
}

TEST_F(SpriteManagerTest, LayersOutsideTheTwentyOneAreRefused)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    CRenderSprite* sprite = nullptr;
    // Layers run 0 to 20. Sprites asking for -1, 21 or 1000 are refused with a console line naming
    // the layer, and groups are refused too.
    for (int32_t layer : {-1, 21, 1000})
    {
        EXPECT_FALSE(m_manager.CreateSprite(layer, sheet, sprite)) << layer;
        EXPECT_NE(LastConsoleLine().find("sprite layer " + std::to_string(layer) + " does not exist"),
                  std::string::npos)
            << LastConsoleLine();
        CSpriteGroup* group = nullptr;
        EXPECT_FALSE(m_manager.CreateGroup(layer, group));
    }
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    // A sheet that is not loaded makes no sprite either.
    EXPECT_FALSE(m_manager.CreateSprite(0, -1, sprite));
    // -1 and the slot after the only loaded sheet are both unloaded.
    EXPECT_FALSE(m_manager.CreateSprite(0, sheet + 1, sprite));

    ASSERT_TRUE(m_manager.CreateSprite(20, sheet, sprite));
    // A move to 21 is ignored and the sprite stays in 20. Only the flag set on layer 20 is checked
    // to read back.
    m_manager.MoveSpriteToLayer(sprite, 21);
    EXPECT_EQ(sprite->m_layer, 20);
    m_manager.SetLayerFlag(21, 1);
    m_manager.SetLayerFlag(20, 1);
    EXPECT_EQ(m_manager.GetLayerFlag(20), 1);
}

TEST_F(SpriteManagerTest, ScreenScaleFollowsTheBackBufferAcrossARestart)
{
    const SpriteSheetHandle first = LoadSheet("a.spr");
    const std::string twoPages = WriteSheet("b.spr", 0, 4, 4, {{4, 4}, {8, 8}}, {{0, 0, 0}, {1, 0, 0}});
    SpriteSheetHandle second = -1;
    ASSERT_TRUE(m_manager.LoadDefinition(twoPages.c_str(), false, second));
    // The fixture's back buffer gives 1.25 on every scale, the same ratio GetScreenScale gives
    // against 640 x 480: 640 x 1.25 = 800.
    EXPECT_FLOAT_EQ(g_screenScaleX, 1.25f);
    EXPECT_FLOAT_EQ(g_screenScaleY, 1.25f);
    EXPECT_FLOAT_EQ(g_uiScaleX, 1.25f);
    EXPECT_FLOAT_EQ(g_uiScaleY, 1.25f);
    // The renderer's outline shapes ask the manager.
    float x = 0.0f;
    float y = 0.0f;
    GetScreenScale(640, 480, x, y);
    EXPECT_FLOAT_EQ(x, 1.25f);

    m_renderer.m_vars.width = 640;
    m_renderer.m_vars.height = 480;
    // Restarting at 640 x 480 sets every scale to 1 and makes the three page textures again: one
    // for a.spr and two for b.spr.
    m_renderer.RestartTextures();
    EXPECT_FLOAT_EQ(g_screenScaleX, 1.0f);
    EXPECT_FLOAT_EQ(g_uiScaleY, 1.0f);
    EXPECT_FLOAT_EQ(m_manager.GetScaleX(), 1.0f);
    ASSERT_EQ(m_renderer.m_textures.size(), 3u);
    for (SpriteSheetHandle handle : {first, second})
        for (TextureHandle texture : m_manager.GetSheet(handle)->m_textures)
            EXPECT_EQ(m_renderer.m_textures.count(texture), 1u) << texture;
    // Every new handle is in the renderer's table, and the second page keeps its width of 8.
    EXPECT_EQ(m_renderer.m_textures.at(m_manager.GetSheet(second)->m_textures[1]).m_width, 8);
}

TEST_F(SpriteManagerTest, ASheetThatLosesItsTexturesInARestartIsSkippedAndTheRestDrawn)
{
    const SpriteSheetHandle a = LoadSheet("a.spr");
    const std::string path = WriteSheet("b.spr", 2, 8, 8, {{16, 16}}, {{0, 0, 0}});
    SpriteSheetHandle b = -1;
    ASSERT_TRUE(m_manager.LoadDefinition(path.c_str(), false, b));
    const SpriteSheetHandle c = LoadSheet("c.spr");
    Shown(0, a, 100, 100);
    Shown(0, b, 200, 100);
    Shown(0, c, 300, 100);

    // The second sheet's page cannot be made again; the third still gets its own.
    m_renderer.m_refusedTextureWidth = 16;
    m_renderer.RestartTextures();
    EXPECT_FALSE(m_manager.GetSheet(a)->m_texturesMissing);
    EXPECT_TRUE(m_manager.GetSheet(b)->m_texturesMissing);
    EXPECT_FALSE(m_manager.GetSheet(c)->m_texturesMissing);
    EXPECT_EQ(m_renderer.m_textures.size(), 2u);
    EXPECT_NE(LastConsoleLine().find("b.spr"), std::string::npos) << LastConsoleLine();
    m_manager.Render();
    // Render skips the marked sheet and draws the other two in order.
    ASSERT_EQ(m_renderer.m_draws.size(), 2u);
    EXPECT_EQ(m_renderer.m_draws[0].m_texture, m_manager.GetSheet(a)->m_textures[0]);
    EXPECT_EQ(m_renderer.m_draws[1].m_texture, m_manager.GetSheet(c)->m_textures[0]);

    // The next restart brings it back.
    m_renderer.m_refusedTextureWidth = 0;
    // RecreateTextures retries the missing pages and clears the mark, so all three draw again.
    EXPECT_TRUE(m_manager.RecreateTextures());
    EXPECT_FALSE(m_manager.GetSheet(b)->m_texturesMissing);
    m_renderer.m_draws.clear();
    m_manager.Render();
    EXPECT_EQ(m_renderer.m_draws.size(), 3u);
}

TEST_F(SpriteManagerTest, ShutdownGivesEverythingBack)
{
    LoadSheet("a.spr");
    LoadSheet("b.spr");
    CSpriteGroup* group = nullptr;
    ASSERT_TRUE(m_manager.CreateGroup(1, group));
    EXPECT_EQ(g_pSpriteManager, &m_manager);
    EXPECT_EQ(m_renderer.m_textureCallbacks.size(), 1u);
    // Shutdown clears the global manager pointer and gives back the textures and the two buffers.
    // It also removes the texture callback and the console command.
    m_manager.Shutdown();
    EXPECT_EQ(g_pSpriteManager, nullptr);
    EXPECT_TRUE(m_renderer.m_textures.empty());
    EXPECT_EQ(m_renderer.m_buffersReleased, 2);
    EXPECT_TRUE(m_renderer.m_textureCallbacks.empty());
    m_console.RunLine("/shownumsprites");
    EXPECT_EQ(LastConsoleLine().find("NumSpriteInstances"), std::string::npos);
    // Twice is harmless, and so is a manager that never started.
    m_manager.Shutdown();
    CSpriteManager idle;
    idle.Shutdown();
}

TEST(SpriteManagerStart, RefusesNoRendererAndNoBuffers)
{
    CSpriteManager manager;
    // Initialise fails without a renderer, and also with the do-nothing renderer, which makes no
    // buffers. A Shutdown after a failed start leaves no global manager.
    EXPECT_FALSE(manager.Initialise(nullptr));
    // The do-nothing renderer makes no vertex buffers.
    CNullRenderer renderer;
    EXPECT_FALSE(manager.Initialise(&renderer));
    manager.Shutdown();
    EXPECT_EQ(g_pSpriteManager, nullptr);
}
