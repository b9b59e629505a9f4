// Windows and their drawing: the quads of the frame, caption bar and close box against golden
// lists at two screen scales, the client rectangle, the close box's click area, children, typed
// characters and closing, the 3-D window, the UI quad builders and the manager's layer drawing.
#include "uitestdoubles.h"

#include "ui3dwindow.h"

#include <algorithm>

namespace
{
// One expected quad: its corners on the back buffer and its texture rectangle in texels of the
// 256 x 256 test skin, before the inset.
struct CGoldenQuad
{
    float x0, y0, x1, y1;
    float tx, ty, tw, th;
};

class UIWindowTest : public CUITest
{
protected:
    static void LogClose(CUIWindow* window, void* userData)
    {
        static_cast<std::vector<std::string>*>(userData)->push_back("close:" + std::to_string(window->GetHandle()));
    }

    // The window of the golden lists: style 1 at (100, 50), 200 by 120, bordered, with a caption,
    // a cleared area and a close box, blended.
    UIHandle AddGoldenWindow(int32_t layer)
    {
        CUIRect rect;
        rect.Set(100, 50, 200, 120);
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddWindow(rect, true, true, true, true, false, true, "Test", 1, handle, &m_log, LogClose,
                                    nullptr));
        EXPECT_TRUE(m_ui->SetWindowLayer(handle, layer));
        return handle;
    }

    CUIWindow* Window(UIHandle handle) { return static_cast<CUIWindow*>(m_ui->GetControl(handle)); }

    static void ExpectQuads(const std::vector<RenderVertex>& vertices, const std::vector<CGoldenQuad>& golden,
                            float insetTexels, float depth, uint32_t colour)
    {
        ASSERT_EQ(vertices.size(), golden.size() * 6);
        for (size_t q = 0; q < golden.size(); ++q)
        {
            const CGoldenQuad& g = golden[q];
            const float u0 = (g.tx + insetTexels) / 256.0f;
            const float v0 = (g.ty + insetTexels) / 256.0f;
            const float u1 = (g.tx + g.tw - insetTexels) / 256.0f;
            const float v1 = (g.ty + g.th - insetTexels) / 256.0f;
            // Top-left, top-right, bottom-left; bottom-left, top-right, bottom-right.
            const float expected[6][4] = {{g.x0, g.y0, u0, v0}, {g.x1, g.y0, u1, v0}, {g.x0, g.y1, u0, v1},
                                          {g.x0, g.y1, u0, v1}, {g.x1, g.y0, u1, v0}, {g.x1, g.y1, u1, v1}};
            for (size_t i = 0; i < 6; ++i)
            {
                const RenderVertex& v = vertices[q * 6 + i];
                EXPECT_FLOAT_EQ(v.x, expected[i][0]) << "quad " << q << " vertex " << i;
                EXPECT_FLOAT_EQ(v.y, expected[i][1]) << "quad " << q << " vertex " << i;
                EXPECT_FLOAT_EQ(v.u, expected[i][2]) << "quad " << q << " vertex " << i;
                EXPECT_FLOAT_EQ(v.v, expected[i][3]) << "quad " << q << " vertex " << i;
                EXPECT_EQ(v.z, depth);
                EXPECT_EQ(v.rhw, 1.0f);
                EXPECT_EQ(v.colour, colour);
            }
        }
    }
};

// Texture rectangles of style 1 of the test skin.
constexpr float kStyle = 32.0f;
} // namespace

TEST_F(UIWindowTest, AWindowDrawsTheGoldenQuadsAtScaleOne)
{
    AddGoldenWindow(0);
    m_ui->DrawLayer(0, 17.0f);
    // The caption's text goes between two batches (the system font draws nothing yet).
    ASSERT_EQ(m_renderer.m_batches.size(), 2u);
    for (const CRecordedBatch& batch : m_renderer.m_batches)
    {
        EXPECT_EQ(batch.m_texture, *m_ui->GetSkinTexture());
        EXPECT_TRUE(batch.m_alphaBlend);
        EXPECT_FALSE(batch.m_alphaTest);
        EXPECT_FALSE(batch.m_additive);
        EXPECT_FALSE(batch.m_strip);
    }
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), 60u);
    const std::vector<CGoldenQuad> golden = {
        {104, 55, 296, 165, kStyle + 4, 5, 8, 6},   // the cleared area
        {100, 50, 104, 55, kStyle + 0, 0, 4, 5},    // top-left corner
        {104, 50, 296, 55, kStyle + 4, 0, 8, 5},    // top edge
        {296, 50, 300, 55, kStyle + 12, 0, 4, 5},   // top-right corner
        {100, 55, 104, 165, kStyle + 0, 5, 4, 6},   // left edge
        {296, 55, 300, 165, kStyle + 12, 5, 4, 6},  // right edge
        {100, 165, 104, 170, kStyle + 0, 11, 4, 5}, // bottom-left corner
        {104, 165, 296, 170, kStyle + 4, 11, 8, 5}, // bottom edge
        {296, 165, 300, 170, kStyle + 12, 11, 4, 5}, // bottom-right corner
        {104, 54, 296, 70, kStyle + 0, 16, 32, 16}, // caption bar, one border width down
        {283, 54, 295, 64, kStyle + 16, 0, 12, 10}, // close box, 4 pixels down
    };
    ExpectQuads(m_renderer.AllVertices(), golden, 0.0f, 17.0f, 0xFFFFFFFFu);
}

TEST_F(UIWindowTest, AWindowDrawsTheGoldenQuadsAtScaleOnePointTwoFive)
{
    m_renderer.m_vars.width = 800;
    m_renderer.m_vars.height = 600;
    g_uiScaleX = g_uiScaleY = 1.25f;
    AddGoldenWindow(0);
    m_ui->DrawLayer(0, 17.0f);
    const std::vector<CGoldenQuad> golden = {
        {130, 68.75f, 370, 206.25f, kStyle + 4, 5, 8, 6},
        {125, 62.5f, 130, 68.75f, kStyle + 0, 0, 4, 5},
        {130, 62.5f, 370, 68.75f, kStyle + 4, 0, 8, 5},
        {370, 62.5f, 375, 68.75f, kStyle + 12, 0, 4, 5},
        {125, 68.75f, 130, 206.25f, kStyle + 0, 5, 4, 6},
        {370, 68.75f, 375, 206.25f, kStyle + 12, 5, 4, 6},
        {125, 206.25f, 130, 212.5f, kStyle + 0, 11, 4, 5},
        {130, 206.25f, 370, 212.5f, kStyle + 4, 11, 8, 5},
        {370, 206.25f, 375, 212.5f, kStyle + 12, 11, 4, 5},
        {130, 67.5f, 370, 87.5f, kStyle + 0, 16, 32, 16},
        {353.75f, 67.5f, 368.75f, 80, kStyle + 16, 0, 12, 10},
    };
    // A quarter texel is kept clear on each side of every piece.
    ExpectQuads(m_renderer.AllVertices(), golden, 0.25f, 17.0f, 0xFFFFFFFFu);
}

TEST_F(UIWindowTest, ADisabledWindowDrawsGreyAndAFarWindowComesBackToTheLeft)
{
    const UIHandle handle = AddGoldenWindow(1);
    m_ui->GetControl(handle)->SetEnabled(false);
    m_ui->DrawLayer(1, 11.0f);
    for (const RenderVertex& v : m_renderer.AllVertices())
    {
        EXPECT_EQ(v.colour, 0xFF808080u);
        EXPECT_EQ(v.z, 11.0f);
    }
    CUIRect far;
    far.Set(641, 481, 50, 50);
    const UIHandle moved = AddShownWindow(1, far);
    m_ui->DrawLayer(1, 11.0f);
    EXPECT_EQ(Window(moved)->GetRect().x, 0);
    EXPECT_EQ(Window(moved)->GetRect().y, 0);
    // At the back buffer's edge it stays.
    far.Set(640, 480, 50, 50);
    const UIHandle edge = AddShownWindow(1, far);
    m_ui->DrawLayer(1, 11.0f);
    EXPECT_EQ(Window(edge)->GetRect().x, 640);
    EXPECT_EQ(Window(edge)->GetRect().y, 480);
}

TEST_F(UIWindowTest, ARefusedBatchFailsTheDraw)
{
    const UIHandle handle = AddGoldenWindow(2);
    bool CBatchRenderer::*const refusals[] = {&CBatchRenderer::m_refuseBegin, &CBatchRenderer::m_refuseReserve,
                                              &CBatchRenderer::m_refuseFlush};
    for (bool CBatchRenderer::*refusal : refusals)
    {
        m_renderer.*refusal = true;
        EXPECT_FALSE(m_ui->GetControl(handle)->Draw(5.0f));
        m_renderer.*refusal = false;
    }
    EXPECT_TRUE(m_ui->GetControl(handle)->Draw(5.0f));
    // A hidden window draws nothing and answers true.
    m_renderer.m_batches.clear();
    m_ui->GetControl(handle)->SetVisible(false);
    EXPECT_TRUE(m_ui->GetControl(handle)->Draw(5.0f));
    EXPECT_TRUE(m_renderer.m_batches.empty());
}

TEST_F(UIWindowTest, TheClientAreaLiesInsideTheBorderAndBelowTheCaption)
{
    const struct
    {
        bool bordered, caption;
        int32_t x, y, w, h;
    } kCases[] = {
        {true, true, 104, 71, 192, 94},
        {true, false, 104, 55, 192, 110},
        {false, true, 100, 66, 200, 104},
        {false, false, 100, 50, 200, 120},
    };
    for (const auto& c : kCases)
    {
        CUIRect rect;
        rect.Set(100, 50, 200, 120);
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->AddWindow(rect, c.bordered, c.caption, false, false, false, false, nullptr, 0, handle,
                                    nullptr, nullptr, nullptr));
        CUIRect client;
        Window(handle)->GetClientRect(client);
        EXPECT_EQ(client.x, c.x);
        EXPECT_EQ(client.y, c.y);
        EXPECT_EQ(client.w, c.w);
        EXPECT_EQ(client.h, c.h);
        m_ui->CloseControl(handle);
    }
}

// The close box answers clicks from 3 pixels below the window's top (it is drawn from 4), also on
// a window that draws no close box for want of a caption.
TEST_F(UIWindowTest, TheCloseBoxTakesClicksFromThreePixelsDown)
{
    const struct
    {
        bool caption;
        int32_t x, y;
        bool closes;
    } kCases[] = {
        {true, 283, 53, true},  {true, 283, 52, false}, {true, 294, 62, true},
        {true, 295, 53, false}, {true, 282, 60, false}, {false, 290, 55, true},
    };
    for (const auto& c : kCases)
    {
        CUIRect rect;
        rect.Set(100, 50, 200, 120);
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->AddWindow(rect, true, c.caption, false, true, false, false, nullptr, 0, handle, &m_log,
                                    LogClose, nullptr));
        ASSERT_TRUE(m_ui->SetWindowLayer(handle, 2));
        m_log.clear();
        const bool taken = m_ui->GetControl(handle)->OnClick(CUIPoint{c.x, c.y});
        EXPECT_EQ(taken, c.closes) << c.x << "," << c.y;
        EXPECT_EQ(m_ui->GetControl(handle) == nullptr, c.closes) << c.x << "," << c.y;
        if (c.closes)
        {
            EXPECT_EQ(m_log, (std::vector<std::string>{"close:" + std::to_string(handle)}));
            EXPECT_TRUE(m_ui->GetLayer(2).empty());
        }
        else
        {
            m_ui->CloseControl(handle);
        }
    }
    // Without a caption no close box is drawn.
    CUIRect rect;
    rect.Set(100, 50, 200, 120);
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow(rect, true, false, false, true, false, false, nullptr, 0, handle, nullptr, nullptr,
                                nullptr));
    m_renderer.m_batches.clear();
    m_ui->GetControl(handle)->Draw(2.0f);
    EXPECT_EQ(m_renderer.AllVertices().size(), 48u);
}

TEST_F(UIWindowTest, PressesAndClicksGoToTheChildUnderThePoint)
{
    CUIRect rect;
    rect.Set(100, 50, 200, 120);
    const UIHandle handle = AddShownWindow(2, rect);
    CUIWindow& window = *Window(handle);
    CLoggingControl* child = AddLoggingControl("child", handle);
    child->m_rect.Set(10, 10, 20, 20); // (114, 65) to (134, 85)

    // A press inside answers true whether or not a child takes it; outside, false.
    EXPECT_TRUE(window.OnMouseDown(CUIPoint{250, 150}));
    EXPECT_FALSE(window.OnMouseDown(CUIPoint{50, 150}));
    // A click no child takes, away from the close box, answers false.
    EXPECT_FALSE(window.OnClick(CUIPoint{250, 150}));
    EXPECT_TRUE(window.OnClick(CUIPoint{120, 70}));
    child->m_takesClick = false;
    EXPECT_FALSE(window.OnClick(CUIPoint{120, 70}));
    EXPECT_EQ(m_log, (std::vector<std::string>{"child:down:250,150", "child:click:120,70", "child:click:120,70"}));
    window.SetVisible(false);
    EXPECT_FALSE(window.OnClick(CUIPoint{120, 70}));
    EXPECT_FALSE(window.OnMouseDown(CUIPoint{120, 70}));
}

// Typed characters go to the window's own callback, then to the screen's event callback.
TEST_F(UIWindowTest, TypedCharactersReachTheCharacterCallbackThenTheScreen)
{
    static std::vector<std::string>* s_log = nullptr;
    s_log = &m_log;
    const UIHandle handle = AddShownWindow(2, CUIRect());
    CUIWindow& window = *Window(handle);
    window.SetControlId(31);
    int32_t userData = 0;
    window.SetUserData(&userData);
    window.SetCharCallback([](CUIWindow*, int32_t handled, int32_t character) {
        s_log->push_back("char:" + std::to_string(handled) + ":" + std::to_string(character));
    });
    m_ui->SetEventCallback([](void* data, int32_t id, int32_t event, int32_t param) {
        s_log->push_back("event:" + std::to_string(data != nullptr) + ":" + std::to_string(id) + ":" +
                         std::to_string(event) + ":" + std::to_string(param));
    });
    EXPECT_TRUE(window.OnChar('%'));
    EXPECT_EQ(m_log, (std::vector<std::string>{"char:0:37", "event:1:31:0:37"}));
    window.SetVisible(false);
    EXPECT_FALSE(window.OnChar('a'));
    EXPECT_EQ(m_log.size(), 2u);
}

// Closing a window runs its callback, then closes its children: a child window runs its own
// callback after the outer one, and every control of both is deleted.
TEST_F(UIWindowTest, ClosingAWindowClosesAndDeletesItsChildren)
{
    const UIHandle outer = AddGoldenWindow(2);
    UIHandle inner = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow(CUIRect(), true, false, false, false, false, false, nullptr, 0, inner, &m_log,
                                LogClose, nullptr));
    Window(outer)->AddChild(Window(inner));
    AddLoggingControl("a", outer);
    AddLoggingControl("b", inner);
    m_ui->CloseControl(outer);
    EXPECT_EQ(m_log, (std::vector<std::string>{"close:" + std::to_string(outer), "close:" + std::to_string(inner),
                                                "b:close", "b:deleted", "a:close", "a:deleted"}));
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);
    for (UIHandle h = 0; h < 8; ++h)
        EXPECT_EQ(m_ui->GetControl(h), nullptr);
    EXPECT_TRUE(m_ui->GetLayer(2).empty());
}

// A close callback that closes its window again does not close it twice.
TEST_F(UIWindowTest, ACloseCallbackClosingItsWindowAgainIsHarmless)
{
    static int s_closes = 0;
    s_closes = 0;
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow(CUIRect(), true, false, false, false, false, false, nullptr, 0, handle, m_ui.get(),
                                [](CUIWindow* window, void* ui) {
                                    ++s_closes;
                                    static_cast<CUIManager*>(ui)->CloseControl(window->GetHandle());
                                },
                                nullptr));
    ASSERT_TRUE(m_ui->SetWindowLayer(handle, 2));
    m_ui->CloseControl(handle);
    EXPECT_EQ(s_closes, 1);
    EXPECT_EQ(m_ui->GetControl(handle), nullptr);
}

// The 3-D window clears its client area (scaled to the back buffer) to black over its children,
// hands it to its callback in a viewport of its own, then restores the whole screen's 2-D view.
TEST_F(UIWindowTest, TheThreeDWindowClearsItsClientAreaAndRendersIntoIt)
{
    m_renderer.m_vars.width = 800;
    m_renderer.m_vars.height = 600;
    g_uiScaleX = g_uiScaleY = 1.25f;
    static std::vector<std::string>* s_log = nullptr;
    s_log = &m_log;
    CUIRect rect;
    rect.Set(100, 50, 200, 120);
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow3D(rect, true, true, false, false, "3D", handle, &m_log, nullptr,
                                  [](CUI3DWindow*, void*) { s_log->push_back("render"); }));
    EXPECT_EQ(m_ui->GetControl(handle)->GetType(), UI_CONTROL_WINDOW);
    AddLoggingControl("child", handle);
    EXPECT_TRUE(m_ui->GetControl(handle)->Draw(5.0f));
    EXPECT_EQ(m_log, (std::vector<std::string>{"child:draw", "render"}));
    EXPECT_EQ(m_renderer.m_calls,
              (std::vector<std::string>{"notexture", "rect 130 89 240 117 black", "viewport 130 89 240 117",
                                        "perspective 240 117", "fullviewport", "2dview 0 0 800 600"}));
    // Neither alpha test nor blending, whatever the window was asked for.
    ASSERT_FALSE(m_renderer.m_batches.empty());
    EXPECT_FALSE(m_renderer.m_batches[0].m_alphaBlend);
    EXPECT_FALSE(m_renderer.m_batches[0].m_alphaTest);
}

TEST_F(UIWindowTest, UIQuadsFollowTheRenderersColourOrderAndPixelOffset)
{
    const CUIUVRect uv{0.25f, 0.5f, 0.75f, 1.0f};
    RenderVertex quad[6];
    BuildUIQuad(10, 20, 3.0f, 30, 40, uv, 0xFF102030u, quad);
    EXPECT_EQ(quad[0].colour, 0xFF302010u); // OpenGL reads red first
    EXPECT_EQ(quad[5].x, 40.0f);
    EXPECT_EQ(quad[5].y, 60.0f);
    m_renderer.m_halfPixel = true;
    BuildUIQuad(10, 20, 3.0f, 30, 40, uv, 0xFF102030u, quad);
    EXPECT_EQ(quad[0].colour, 0xFF102030u);
    EXPECT_EQ(quad[0].x, 9.5f);
    EXPECT_EQ(quad[0].y, 19.5f);
    EXPECT_EQ(quad[5].x, 39.5f);
    m_renderer.m_halfPixel = false;

    // The cursor's builder sizes in back-buffer pixels, rounds its corners and keeps the whole
    // texture rectangle.
    g_uiScaleX = g_uiScaleY = 1.25f;
    g_uiInsetU = g_uiInsetV = 0.01f;
    BuildUIQuadPixel(11, 11, 2.0f, 16, 16, uv, 0xFFFFFFFFu, quad);
    EXPECT_EQ(quad[0].x, 14.0f);
    EXPECT_EQ(quad[0].y, 14.0f);
    EXPECT_EQ(quad[5].x, 30.0f);
    EXPECT_EQ(quad[5].y, 30.0f);
    EXPECT_EQ(quad[0].u, 0.25f);
    EXPECT_EQ(quad[5].v, 1.0f);
    g_uiInsetU = g_uiInsetV = 0.0f;
}

// Each layer draws its windows back to front; layer 3 ends with the cursor while its count is
// above 0; every drawn layer steps the highlight's pulse.
TEST_F(UIWindowTest, LayersDrawBackToFrontWithTheCursorOnTop)
{
    CUIRect rect;
    rect.Set(10, 10, 50, 50);
    const UIHandle back = AddShownWindow(3, rect, false);
    const UIHandle front = AddShownWindow(3, rect, false);
    AddLoggingControl("back", back);
    AddLoggingControl("front", front);
    m_renderer.m_vars.width = 800;
    m_renderer.m_vars.height = 600;
    g_uiScaleX = g_uiScaleY = 1.25f;
    QueueMouse(100, 50, MOUSEEVENT_MOVE);
    Frame();
    m_renderer.m_batches.clear();
    m_ui->DrawLayer(3, 2.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"back:draw", "front:draw"}));
    ASSERT_FALSE(m_renderer.m_batches.empty());
    const CRecordedBatch& cursor = m_renderer.m_batches.back();
    EXPECT_TRUE(cursor.m_alphaBlend);
    EXPECT_FALSE(cursor.m_alphaTest);
    ASSERT_EQ(cursor.m_vertices.size(), 6u);
    // 16 by 16 pixels from the pointer at (80, 40) on the virtual screen.
    EXPECT_EQ(cursor.m_vertices[0].x, 100.0f);
    EXPECT_EQ(cursor.m_vertices[0].y, 50.0f);
    EXPECT_EQ(cursor.m_vertices[5].x, 116.0f);
    EXPECT_EQ(cursor.m_vertices[5].y, 66.0f);
    EXPECT_FLOAT_EQ(cursor.m_vertices[0].v, 240.0f / 256.0f);

    m_ui->ShowMouseCursor(false);
    m_renderer.m_batches.clear();
    m_ui->DrawLayer(3, 2.0f);
    EXPECT_TRUE(m_renderer.m_batches.empty());
}

TEST_F(UIWindowTest, TheHighlightPulsesBetween128And255)
{
    std::vector<uint32_t> pulses;
    std::vector<uint32_t> highlights;
    for (int i = 0; i < 28; ++i)
    {
        m_ui->DrawLayer(i % 4, 1.0f);
        highlights.push_back(m_ui->GetHighlightColour());
        pulses.push_back(m_ui->GetPulse());
    }
    const std::vector<uint32_t> expected = {245, 235, 225, 215, 205, 195, 185, 175, 165, 155,
                                            145, 135, 128, 138, 148, 158, 168, 178, 188, 198,
                                            208, 218, 228, 238, 248, 255, 245, 235};
    EXPECT_EQ(pulses, expected);
    EXPECT_EQ(highlights[0], 0xFFFFFFFFu);
    EXPECT_EQ(highlights[1], 0xFFF5F5F5u);
    EXPECT_EQ(highlights[13], 0xFF808080u);
}
