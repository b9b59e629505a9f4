// The render pass against a recording renderer: which draws it makes in which order with which
// states, and the geometry its quad writers produce.
#include "spritefixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Corners of the n-th quad of a sheet draw (two triangles: TL, TR, BL, BL, TR, BR) or of an
// indexed group draw (the same order through its indices).
struct CQuadBox
{
    RenderVertex topLeft;
    RenderVertex topRight;
    RenderVertex bottomLeft;
    RenderVertex bottomRight;
    // The centre is the midpoint of opposite corners, so it is the sprite's position only for an
    // unrotated quad: corners at 84 and 116 give 100.
    float CentreX() const { return (topLeft.x + bottomRight.x) / 2.0f; }
    float CentreY() const { return (topLeft.y + bottomRight.y) / 2.0f; }
};

// Each quad takes six vertices, so quad n starts at vertex 6n; v[3] and v[4] repeat bottom-left
// and top-right, so the four distinct corners are v[0], v[1], v[2] and v[5]. at() throws
// std::out_of_range when the draw has no vertex at 6n.
CQuadBox QuadOf(const CRecordedSpriteDraw& draw, size_t n)
{
    const RenderVertex* v = &draw.m_vertices.at(6 * n);
    return {v[0], v[1], v[2], v[5]};
}

// The depth 5 and colour 0xFF102030 are fixed so that QuadGeometry can check every written
// vertex's z and colour against them.
CSpriteQuad Quad(float x, float y, float halfWidth, float halfHeight, float angle = 0.0f, bool screenScale = false,
                 bool snap = false)
{
    CSpriteQuad q;
    q.m_x = x;
    q.m_y = y;
    q.m_halfWidth = halfWidth;
    q.m_halfHeight = halfHeight;
    q.m_angle = angle;
    q.m_screenScale = screenScale;
    q.m_snap = snap;
    q.m_depth = 5.0f;
    q.m_colour = 0xFF102030u;
    return q;
}

// The last state of a kind set before the entry at the given index.
std::string LastBefore(const std::vector<std::string>& states, size_t end, const std::string& a, const std::string& b)
{
    // Counts down from end - 1 to 0; testing i-- > 0 stops at zero without unsigned wrap-around,
    // and an end of 0 checks nothing. The latest entry that starts with either prefix wins, and an
    // empty string means neither was set before end.
    for (size_t i = end; i-- > 0;)
        if (states[i].compare(0, a.size(), a) == 0 || states[i].compare(0, b.size(), b) == 0)
            return states[i];
    return "";
}

size_t IndexOf(const std::vector<std::string>& states, const std::string& entry)
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == entry)
            return i;
    // Returning size() marks "not found", which callers test with ASSERT_LT or compare with size()
    // directly.
    return states.size();
}

// Where the layer callback notes its calls: the recording renderer's state list, so a test
// sees them among the draws.
std::vector<std::string>* g_callbackLog = nullptr;

// Writes, for example, "callback 77 18" for user 77 at depth 18.x; the cast truncates toward zero.
// g_callbackLog must be set before Render can reach this.
void LayerCallback(int32_t user, float depth)
{
    g_callbackLog->push_back("callback " + std::to_string(user) + " " + std::to_string(static_cast<int>(depth)));
}
} // namespace

class SpriteRenderTest : public CSpriteTest
{
protected:
    // A sheet of two 64 x 64 pages: frame 0 on page 0, frame 1 on page 1.
    SpriteSheetHandle LoadTwoPages(const std::string& name)
    {
        const std::string path = WriteSheet(name, 2, 32, 32, {{64, 64}, {64, 64}}, {{0, 0, 0}, {1, 0, 0}});
        // Starting at -1 leaves an invalid handle if the load fails; EXPECT_TRUE records the
        // failure without ending the test.
        SpriteSheetHandle handle = -1;
        EXPECT_TRUE(m_manager.LoadDefinition(path.c_str(), false, handle));
        return handle;
    }
    TextureHandle PageTexture(SpriteSheetHandle sheet, size_t page) const
    {
        // One texture per page, indexed by page number.
        return m_manager.GetSheet(sheet)->m_textures[page];
    }
};

TEST_F(SpriteRenderTest, BatchesByPageInTheOrderOfTheirFirstSprite)
{
    const SpriteSheetHandle sheet = LoadTwoPages("pages.spr");
    Shown(0, sheet, 100, 100, 0);
    Shown(0, sheet, 200, 100, 1);
    Shown(0, sheet, 300, 100, 0);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    // Pages 0, 1, 0 in list order give two draws, not three: the page 0 draw holds both of its
    // sprites (12 vertices), in list order, and comes first because page 0's first sprite comes
    // first.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_texture, PageTexture(sheet, 0));
    ASSERT_EQ(draws[0].m_vertices.size(), 12u);
    EXPECT_FLOAT_EQ(QuadOf(draws[0], 0).CentreX(), 100.0f);
    EXPECT_FLOAT_EQ(QuadOf(draws[0], 1).CentreX(), 300.0f);
    EXPECT_EQ(draws[1].m_texture, PageTexture(sheet, 1));
    ASSERT_EQ(draws[1].m_vertices.size(), 6u);
    EXPECT_FLOAT_EQ(QuadOf(draws[1], 0).CentreX(), 200.0f);
    // The two buffers take turns.
    EXPECT_EQ(draws[0].m_buffer, 0);
    EXPECT_EQ(draws[1].m_buffer, 1);
    // Depth test and write stay off and the 2-D view is the back buffer.
    EXPECT_EQ(m_renderer.m_states.front(), "2dview 800 600");
    EXPECT_EQ(m_renderer.m_states.back(), "2dview 800 600");
}

TEST_F(SpriteRenderTest, FlashingSpritesAreBatchedApartWithTheAlphaMask)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    Shown(0, sheet, 100, 100);
    Shown(0, sheet, 200, 100)->SetFlash();
    Shown(0, sheet, 300, 100);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[0].m_alphaMask);
    // Twelve vertices: the plain sprites at 100 and 300 share one batch, even though the flashing
    // sprite lies between them in list order.
    EXPECT_EQ(draws[0].m_vertices.size(), 12u);
    EXPECT_TRUE(draws[1].m_alphaMask);
    EXPECT_FLOAT_EQ(QuadOf(draws[1], 0).CentreX(), 200.0f);
    // One page: bound once for both batches.
    EXPECT_EQ(std::count(m_renderer.m_states.begin(), m_renderer.m_states.end(),
                         "texture " + std::to_string(PageTexture(sheet, 0))),
              1);
}

TEST_F(SpriteRenderTest, TwoHundredAndFiftySpritesTakeThreeDraws)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    for (int i = 0; i < 250; ++i)
        Shown(0, sheet, static_cast<float>(i % 25) * 30.0f + 20.0f, static_cast<float>(i / 25) * 30.0f + 20.0f);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    ASSERT_EQ(draws.size(), 3u);
    // 600, 600 and 300 vertices are 100, 100 and 50 quads, so one buffer holds 100 sprites and the
    // third draw goes back to buffer 0.
    EXPECT_EQ(draws[0].m_vertices.size(), 600u);
    EXPECT_EQ(draws[1].m_vertices.size(), 600u);
    EXPECT_EQ(draws[2].m_vertices.size(), 300u);
    EXPECT_EQ(draws[0].m_buffer, 0);
    EXPECT_EQ(draws[1].m_buffer, 1);
    EXPECT_EQ(draws[2].m_buffer, 0);
    // In list order across the draws.
    EXPECT_FLOAT_EQ(QuadOf(draws[1], 0).CentreX(), 20.0f);
    // The second draw starts with sprite 100: x = (100 % 25) * 30 + 20 = 20 and y = (100 / 25) *
    // 30 + 20 = 140.
    EXPECT_FLOAT_EQ(QuadOf(draws[1], 0).CentreY(), 140.0f);
}

TEST_F(SpriteRenderTest, QuadGeometry)
{
    const float pi = 3.14159265f;
    // Worked rows: half size 16 at (100, 100) spans 84 to 116, and Direct3D's half-pixel shifts
    // this to 83.5 to 115.5. Screen scale 1.25 maps (320, 240) to (400, 300) and the half size to
    // 20, giving 380 to 420. Left edge 816 - 16 = 800 is still drawn, but 801 is not. Right edge
    // -16.5 + 16 = -0.5 is culled. Snapping turns 100.4 and 100.6 into 100 and 101. A quarter turn
    // of 16 x 8 moves the top-left corner to (108, 84).
    struct
    {
        const char* what;
        bool halfPixel;
        CSpriteQuad quad;
        bool drawn;
        // A row with drawn false expects WriteQuad to cull the quad. NAN bounds mean the corners
        // are not compared, only the shared vertices and fixed fields.
        float left, top, right, bottom;
    } const cases[] = {
        {"Direct3D 32 x 32 at (100, 100)", true, Quad(100, 100, 16, 16), true, 83.5f, 83.5f, 115.5f, 115.5f},
        {"OpenGL 32 x 32 at (100, 100)", false, Quad(100, 100, 16, 16), true, 84, 84, 116, 116},
        {"screen scale 1.25", false, Quad(320, 240, 16, 16, 0, true), true, 380, 280, 420, 320},
        {"screen scale 1.25 under Direct3D", true, Quad(320, 240, 16, 16, 0, true), true, 379.5f, 279.5f, 419.5f,
         319.5f},
        {"left edge on the back buffer's width", false, Quad(816, 100, 16, 16), true, 800, 84, 832, 116},
        {"left edge a pixel past it", false, Quad(817, 100, 16, 16), false, 0, 0, 0, 0},
        {"top edge on the height", false, Quad(100, 616, 16, 16), true, 84, 600, 116, 632},
        {"top edge a pixel past it", false, Quad(100, 617, 16, 16), false, 0, 0, 0, 0},
        {"right edge on 0", false, Quad(-16, 100, 16, 16), true, -32, 84, 0, 116},
        {"right edge left of 0", false, Quad(-16.5f, 100, 16, 16), false, 0, 0, 0, 0},
        {"bottom edge above 0", false, Quad(100, -17, 16, 16), false, 0, 0, 0, 0},
        {"snapped to whole pixels", false, Quad(100.4f, 100.6f, 16, 16, 0, false, true), true, 84, 85, 116, 117},
        {"quarter turn", false, Quad(100, 100, 16, 8, pi / 2), true, 108, 84, 92, 116},
        {"rotated across the right edge", false, Quad(800, 300, 16, 16, 0.3f), true, NAN, NAN, NAN, NAN},
        {"rotated past the right edge", false, Quad(830, 300, 16, 16, 0.3f), false, 0, 0, 0, 0},
        {"rotated past the bottom", false, Quad(300, 630, 16, 16, 0.3f), false, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The recording renderer's half-pixel switch stands for Direct3D: it shifts the corners by
        // half a pixel and keeps the colour's byte order.
        m_renderer.m_halfPixel = c.halfPixel;
        RenderVertex vertices[6] = {};
        // When WriteQuad returns false, the quad lies wholly outside the 800 x 600 back buffer,
        // and its vertices are not inspected.
        ASSERT_EQ(m_manager.WriteQuad(c.quad, vertices), c.drawn);
        if (!c.drawn)
            continue;
        // Two triangles: top-left, top-right, bottom-left, bottom-left, top-right, bottom-right.
        EXPECT_EQ(std::memcmp(&vertices[2], &vertices[3], sizeof(RenderVertex)), 0);
        EXPECT_EQ(std::memcmp(&vertices[1], &vertices[4], sizeof(RenderVertex)), 0);
        if (!std::isnan(c.left))
        {
            EXPECT_NEAR(vertices[0].x, c.left, 1e-4f);
            EXPECT_NEAR(vertices[0].y, c.top, 1e-4f);
            EXPECT_NEAR(vertices[5].x, c.right, 1e-4f);
            EXPECT_NEAR(vertices[5].y, c.bottom, 1e-4f);
        }
        // z comes from the quad's depth of 5, and rhw is always 1 for these pre-transformed
        // vertices.
        EXPECT_FLOAT_EQ(vertices[0].z, 5.0f);
        EXPECT_FLOAT_EQ(vertices[0].rhw, 1.0f);
        // Direct3D reads the colour as it stands; OpenGL red first, so red and blue change places.
        EXPECT_EQ(vertices[5].colour, c.halfPixel ? 0xFF102030u : 0xFF302010u);
        // Texture coordinates run from 0 at the top-left vertex to 1 at the bottom-right one.
        EXPECT_FLOAT_EQ(vertices[0].u, 0.0f);
        EXPECT_FLOAT_EQ(vertices[5].v, 1.0f);
    }
}

TEST_F(SpriteRenderTest, SpritesBecomeQuadsWithTheirFrameFlipsSizeDepthAndScroll)
{
    // Frames 33 pixels wide are drawn 32 wide: the half size is halved as an integer.
    const std::string odd = WriteSheet("odd.spr", 2, 33, 33, {{64, 64}}, {{0, 0, 0}, {0, 0, 0.5f}});
    SpriteSheetHandle sheet = -1;
    ASSERT_TRUE(m_manager.LoadDefinition(odd.c_str(), false, sheet));
    CRenderSprite* plain = Shown(3, sheet, 100, 100, 1);
    plain->m_z = 300.0f;
    CRenderSprite* flipped = Shown(4, sheet, 100, 200, 1);
    flipped->m_flags |= RENDERSPRITE_FLIP_U | RENDERSPRITE_FLIP_V;
    flipped->m_scaleX = 2.0f;
    // Half of the camera's movement in layer 5, none in layer 6.
    m_manager.SetLayerScrollScale(5, 0.5f);
    m_manager.SetLayerScrollScale(6, 0.0f);
    m_manager.SetLayerScrollScale(21, 0.0f);
    Shown(5, sheet, 300, 200);
    Shown(6, sheet, 300, 200);
    m_manager.SetScroll(100, 40);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    // One draw per layer, lowest layer number first. Layers 5 and 6 each need their own draw even
    // though they use the same frame.
    ASSERT_EQ(draws.size(), 4u);
    const CQuadBox a = QuadOf(draws[0], 0);
    // Layer 3 scrolls fully: 100 minus scroll 100, minus half width 16, gives -16. The width stays
    // 32 while the u span covers all 33 texels.
    EXPECT_FLOAT_EQ(a.topLeft.x, 100.0f - 100.0f - 16.0f);
    EXPECT_FLOAT_EQ(a.bottomRight.x - a.topLeft.x, 32.0f);
    EXPECT_FLOAT_EQ(a.topLeft.u, 0.5f);
    EXPECT_FLOAT_EQ(a.bottomRight.u, 0.5f + 33.0f / 64.0f);
    EXPECT_FLOAT_EQ(a.topLeft.v, 0.0f);
    // Layer 3: depth 21 - 3, nudged by z / 3000.
    EXPECT_FLOAT_EQ(a.topLeft.z, 18.0f + 300.0f * (1.0f / 3000.0f));
    const CQuadBox b = QuadOf(draws[1], 0);
    // A scaleX of 2 doubles the drawn width to 64. The U flip swaps the left and right u values,
    // and the V flip moves the top v to the frame's far edge, 33/64. The z of 17 is 21 - 4 with
    // m_z at 0.
    EXPECT_FLOAT_EQ(b.bottomRight.x - b.topLeft.x, 64.0f);
    EXPECT_FLOAT_EQ(b.topLeft.u, 0.5f + 33.0f / 64.0f);
    EXPECT_FLOAT_EQ(b.bottomRight.u, 0.5f);
    EXPECT_FLOAT_EQ(b.topLeft.v, 33.0f / 64.0f);
    EXPECT_FLOAT_EQ(b.topLeft.z, 17.0f);
    // Layer 5 moves by half the scroll: 300 - 100 * 0.5 = 250 and 200 - 40 * 0.5 = 180. Layer 6,
    // with scale 0, stays at 300.
    EXPECT_FLOAT_EQ(QuadOf(draws[2], 0).CentreX(), 250.0f);
    EXPECT_FLOAT_EQ(QuadOf(draws[2], 0).CentreY(), 180.0f);
    EXPECT_FLOAT_EQ(QuadOf(draws[3], 0).CentreX(), 300.0f);
}

TEST_F(SpriteRenderTest, LayersDrawBackToFrontWithTheirCallbacksBetween)
{
    g_callbackLog = &m_renderer.m_states;
    const SpriteSheetHandle front = LoadSheet("front.spr");
    const SpriteSheetHandle back = LoadSheet("back.spr");
    const SpriteSheetHandle other = LoadSheet("other.spr");
    // Made front layer first; z does not change the order.
    Shown(4, front, 100, 100)->m_z = -1000.0f;
    Shown(3, back, 100, 100)->m_z = 1000.0f;
    Shown(3, other, 100, 100);
    m_manager.SetLayerCallback(LayerCallback, 77, 3);
    m_manager.SetLayerCallback(LayerCallback, 1, 25);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    ASSERT_EQ(draws.size(), 3u);
    // Within layer 3 the sheets keep the order in which they joined the layer.
    EXPECT_EQ(draws[0].m_texture, m_manager.GetSheet(back)->m_textures[0]);
    EXPECT_EQ(draws[1].m_texture, m_manager.GetSheet(other)->m_textures[0]);
    EXPECT_EQ(draws[2].m_texture, m_manager.GetSheet(front)->m_textures[0]);
    const auto& states = m_renderer.m_states;
    const size_t callback = IndexOf(states, "callback 77 18");
    ASSERT_LT(callback, states.size());
    size_t drawsBefore = 0;
    for (size_t i = 0; i < callback; ++i)
        drawsBefore += states[i] == "draw" ? 1 : 0;
    // Depth 18 is 21 - 3. Two draws before the callback means it runs after both of layer 3's
    // sheets and before layer 4's.
    EXPECT_EQ(drawsBefore, 2u);

    // A null callback stops it.
    m_manager.SetLayerCallback(nullptr, 0, 3);
    m_renderer.m_states.clear();
    m_manager.Render();
    // Not found: IndexOf returned the list's size.
    EXPECT_EQ(IndexOf(m_renderer.m_states, "callback 77 18"), m_renderer.m_states.size());
    // The pointer aims into this fixture's renderer, which does not outlive the test.
    g_callbackLog = nullptr;
}

TEST_F(SpriteRenderTest, BlendStatesByMode)
{
    struct
    {
        uint32_t blend;
        bool hiQuality;
        const char* sheetBlend;
        const char* sheetAlphaTest;
        const char* groupAlphaTest;
    } const cases[] = {
        {0, true, "noblend", "noalphatest", "noalphatest"},
        {1, true, "blend 1 1", "noalphatest", "noalphatest"},
        {2, true, "blend 2 3", "alphatest 3 0", "noalphatest"},
        {3, true, "noblend", "alphatest 4 0.9", "alphatest 4 0.9"},
        {4, true, "blend 2 3", "noalphatest", "noalphatest"},
        {4, false, "noblend", "alphatest 4 0.9", "alphatest 4 0.9"},
    };
    // n gives each case its own sheet file, mode0.spr to mode5.spr.
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " hi-quality " << c.hiQuality);
        // In this table the hi-quality setting matters only for mode 4: with it the sheet blends,
        // and without it mode 4 alpha-tests at 0.9 like mode 3.
        m_renderer.m_vars.hiQualityTextures = c.hiQuality;
        const SpriteSheetHandle sheet = LoadSheet("mode" + std::to_string(n++) + ".spr", c.blend);
        CRenderSprite* single = Shown(0, sheet, 100, 100);
        CSpriteGroup* group = nullptr;
        ASSERT_TRUE(m_manager.CreateGroup(0, group));
        ASSERT_NE(AddShownGroupSprite(m_manager, group, sheet, 200, 200), nullptr);
        m_renderer.m_states.clear();
        m_manager.Render();
        const auto& states = m_renderer.m_states;
        // The first "draw" is the single sprite's sheet batch and "drawindexed" is the group.
        // LastBefore finds the state in force when each one ran.
        const size_t draw = IndexOf(states, "draw");
        const size_t indexed = IndexOf(states, "drawindexed");
        ASSERT_LT(draw, states.size());
        ASSERT_LT(indexed, states.size());
        EXPECT_EQ(LastBefore(states, draw, "blend", "noblend"), c.sheetBlend);
        EXPECT_EQ(LastBefore(states, draw, "alphatest", "noalphatest"), c.sheetAlphaTest);
        EXPECT_EQ(LastBefore(states, indexed, "blend", "noblend"), c.sheetBlend);
        // Groups take the sheet's blend state, but mode 2 runs them with alpha test off where the
        // sheet batch has it on.
        EXPECT_EQ(LastBefore(states, indexed, "alphatest", "noalphatest"), c.groupAlphaTest);
        // Deleting both keeps the next case's Render to its own sheet's sprites.
        m_manager.DeleteSprite(single);
        m_manager.DeleteGroup(group);
    }
}

TEST_F(SpriteRenderTest, GroupCornersWeldWithinOneAndAHalfPixels)
{
    const SpriteSheetHandle sheet = LoadSheet("tiles.spr");
    struct
    {
        float offset;
        bool welded;
    } const cases[] = {{1.2f, true}, {-1.2f, true}, {1.5f, false}, {1.6f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.offset);
        CSpriteGroup* group = nullptr;
        ASSERT_TRUE(m_manager.CreateGroup(2, group));
        // The second tile's left corners lie off the first's right corners by the offset on both axes.
        CRenderSprite* first = AddShownGroupSprite(m_manager, group, sheet, 100, 100);
        ASSERT_NE(first, nullptr);
        // The first tile spans 84 to 116. The second, centred at 132 + offset, has its left edge
        // at 116 + offset: 1.2 either way welds, while 1.5 and above is left alone.
        ASSERT_NE(AddShownGroupSprite(m_manager, group, sheet, 132 + c.offset, 100 + c.offset), nullptr);
        m_renderer.m_draws.clear();
        m_manager.Render();
        // Each tile comes out as its own draw.
        ASSERT_EQ(m_renderer.m_draws.size(), 2u);
        const CQuadBox a = QuadOf(m_renderer.m_draws[0], 0);
        const CQuadBox b = QuadOf(m_renderer.m_draws[1], 0);
        EXPECT_TRUE(m_renderer.m_draws[1].m_indexed);
        if (c.welded)
        {
            EXPECT_FLOAT_EQ(b.topLeft.x, a.topRight.x);
            EXPECT_FLOAT_EQ(b.topLeft.y, a.topRight.y);
            EXPECT_FLOAT_EQ(b.bottomLeft.x, a.bottomRight.x);
            EXPECT_FLOAT_EQ(b.bottomLeft.y, a.bottomRight.y);
        }
        else
        {
            EXPECT_FLOAT_EQ(b.topLeft.x, 116.0f + c.offset);
            EXPECT_FLOAT_EQ(b.topLeft.y, 84.0f + c.offset);
        }
        // Corners far from any other stay where they are.
        EXPECT_FLOAT_EQ(b.bottomRight.x, 148.0f + c.offset);
        // Rendering marks a drawn sprite with RENDERSPRITE_DRAWN.
        EXPECT_TRUE((first->m_flags & RENDERSPRITE_DRAWN) != 0);
        m_manager.DeleteGroup(group);
    }
}

TEST_F(SpriteRenderTest, LargeGroupsDrawInSeveralFills)
{
    // 160 shown tiles, hidden ones between them: more than one buffer of group quads.
    const SpriteSheetHandle sheet = LoadSheet("tiles.spr");
    CSpriteGroup* group = nullptr;
    ASSERT_TRUE(m_manager.CreateGroup(0, group));
    std::vector<CRenderSprite*> shown;
    for (int i = 0; i < 200; ++i)
    {
        CRenderSprite* sprite = nullptr;
        ASSERT_TRUE(m_manager.CreateGroupSprite(group, sheet, sprite));
        PlaceSprite(*sprite, static_cast<float>(i % 20) * 40.0f + 20.0f, static_cast<float>(i / 20) * 40.0f + 20.0f);
        // Every fifth sprite (i % 5 == 4) stays hidden: 200 - 40 = 160 shown, in a grid 20 across
        // and 40 apart.
        if (i % 5 != 4)
        {
            sprite->SetVisible(true);
            shown.push_back(sprite);
        }
    }
    ASSERT_EQ(shown.size(), 160u);
    m_manager.Render();
    const auto& draws = m_renderer.m_draws;
    // One draw per shown tile, in creation order, with hidden tiles skipped. shown[i] lines up
    // with draws[i].
    ASSERT_EQ(draws.size(), 160u);
    for (size_t i = 0; i < draws.size(); ++i)
    {
        EXPECT_FLOAT_EQ(QuadOf(draws[i], 0).CentreX(), shown[i]->m_x) << i;
        EXPECT_FLOAT_EQ(QuadOf(draws[i], 0).CentreY(), shown[i]->m_y) << i;
    }

    // A tile hidden after it was drawn is not drawn again.
    shown[0]->SetVisible(false);
    m_renderer.m_draws.clear();
    m_manager.Render();
    // draws refers to m_renderer.m_draws, so after the clear it holds only the second Render's
    // draws.
    EXPECT_EQ(draws.size(), 159u);
    // Hiding the tile clears its RENDERSPRITE_DRAWN flag on the next Render.
    EXPECT_EQ(shown[0]->m_flags & RENDERSPRITE_DRAWN, 0u);
    EXPECT_FLOAT_EQ(QuadOf(draws[0], 0).CentreX(), shown[1]->m_x);
}

TEST_F(SpriteRenderTest, FramesTheSheetLacksAreNotDrawn)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    // Frames 4 and -1 and the group's frame 99 fall outside the sheet's frames, so they are
    // skipped without a draw. Frame 3 is inside and is the only quad drawn.
    Shown(0, sheet, 100, 100, 4);
    Shown(0, sheet, 200, 100, -1);
    Shown(0, sheet, 300, 100, 3);
    CSpriteGroup* group = nullptr;
    ASSERT_TRUE(m_manager.CreateGroup(0, group));
    ASSERT_NE(AddShownGroupSprite(m_manager, group, sheet, 100, 100, 99), nullptr);
    m_manager.Render();
    ASSERT_EQ(m_renderer.m_draws.size(), 1u);
    EXPECT_EQ(m_renderer.m_draws[0].m_vertices.size(), 6u);
    EXPECT_FLOAT_EQ(QuadOf(m_renderer.m_draws[0], 0).CentreX(), 300.0f);
}

TEST_F(SpriteRenderTest, NothingIsDrawnForAFullscreenGameInTheBackground)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    Shown(0, sheet, 100, 100);
    // Both conditions together suppress the whole frame: an inactive renderer and fullscreen.
    m_renderer.m_active = false;
    m_renderer.m_vars.fullscreen = true;
    m_manager.Render();
    EXPECT_TRUE(m_renderer.m_draws.empty());
    // A window in the background still draws.
    m_renderer.m_vars.fullscreen = false;
    // m_active is still false here, so only the fullscreen flag changed.
    m_manager.Render();
    EXPECT_EQ(m_renderer.m_draws.size(), 1u);
}

TEST_F(SpriteRenderTest, ABufferThatCannotBeLockedSkipsThisFrameOnly)
{
    const SpriteSheetHandle sheet = LoadSheet("a.spr");
    Shown(0, sheet, 100, 100);
    CSpriteGroup* group = nullptr;
    ASSERT_TRUE(m_manager.CreateGroup(0, group));
    ASSERT_NE(AddShownGroupSprite(m_manager, group, sheet, 200, 200), nullptr);
    // Buffer 0 refuses locks during the first Render, and that whole frame draws nothing, group
    // included.
    m_renderer.m_buffers[0]->m_refuseLocks = 2;
    m_manager.Render();
    EXPECT_TRUE(m_renderer.m_draws.empty());
    // After a refused lock, neither buffer is left locked, so the next Render can lock both again.
    EXPECT_FALSE(m_renderer.m_buffers[0]->IsLocked());
    EXPECT_FALSE(m_renderer.m_buffers[1]->IsLocked());
    m_manager.Render();
    // The frame after recovers fully: the sheet sprite and the group tile each draw once.
    EXPECT_EQ(m_renderer.m_draws.size(), 2u);
}
