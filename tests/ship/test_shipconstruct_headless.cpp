// The ship construction grid drawn by the program's real renderers headless, from the built
// sheets, and read back from a screenshot: the standard ship's hull with its pods, one more pod
// placed with the mouse, and a part carried over a taken slot in its pulsing refused colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "componentlibrary.h"
#include "drawharness.h"
#include "renderer.h"
#include "shipconfig.h"
#include "shipconstruct.h"
#include "spritefixture.h"
#include "spritemanager.h"
#include "standins.h"
#include "stringtable.h"
#include "testgamecontext.h"
#include "uimanager.h"

namespace
{
const std::string kBuiltData = ORBITFALL_DATA_DIR;
const int32_t kRenderers[] = {RENDERER_OPENGL, RENDERER_DIRECT3D};

// The stores hold two batteries.
class CBatteryStores final : public CStandInGameWorld, public CStandInEconomy
{
  public:
    // The world is its own economy.
    CGameEconomy& GetEconomy() override { return *this; }
    bool TakeFromStores(int32_t type, int32_t) override
    {
        if (type != COMPONENT_BATTERY || m_batteries == 0)
            return false;
        --m_batteries;
        return true;
    }
    int32_t m_batteries = 2;
};

// What a cell of the screenshot shows, counted over the pixels of its picture; the pixels are
// kept with a margin of kMargin around the picture's box, for comparing two cells.
constexpr int32_t kMargin = 2;
struct CCellLook
{
    int32_t m_plate = 0;  // the player's blues
    int32_t m_symbol = 0; // near white
    int32_t m_red = 0;    // tinted red
    int32_t m_lit = 0;    // anything brighter than the black background
    int32_t m_total = 0;
    int32_t m_side = 0;   // of the box, without the margin
    std::vector<uint32_t> m_pixels;
    uint32_t At(int32_t x, int32_t y) const
    {
        return m_pixels[static_cast<size_t>(y + kMargin) * static_cast<size_t>(m_side + 2 * kMargin) +
                        static_cast<size_t>(x + kMargin)];
    }
};

class ShipConstructHeadless : public ::testing::TestWithParam<int32_t>
{
  protected:
    void SetUp() override
    {
        m_headless = std::make_unique<CHeadlessRenderer>(800, GetParam());
        ASSERT_TRUE(m_headless->IsStarted());
        m_renderer = &m_headless->Renderer();
        g_pRenderer = m_renderer;
        ASSERT_TRUE(m_sprites.Initialise(m_renderer));
        m_ui = std::make_unique<CUIManager>();
        ASSERT_TRUE(m_strings.Load((kBuiltData + "/Orbitfall_Strings.tbl").c_str()));
        m_strings.SetLanguage(0);
        m_pOldStrings = g_pStringTable;
        g_pStringTable = &m_strings;
        m_context.m_pZones = &m_stores;
        m_context.m_gameTime = 20000;
    }
    void TearDown() override
    {
        m_construct.reset();
        m_library.reset();
        g_pStringTable = m_pOldStrings;
        m_ui.reset();
        m_sprites.Shutdown();
        g_pRenderer = nullptr;
        m_headless.reset();
    }

    // The model's frame some game milliseconds on, after the mouse's events of the frame: the
    // left button let go, then pressed at a point of the virtual screen.
    void Frame(uint32_t ms, bool release = false, const CVector2* press = nullptr)
    {
        if (release)
            m_renderer->m_mouseEvents.Push(CMouseEvent{0, 0, MOUSEEVENT_RELEASED | MOUSEEVENT_LEFT});
        if (press != nullptr)
            m_renderer->m_mouseEvents.Push(CMouseEvent{static_cast<int32_t>(press->x * g_uiScaleX),
                                                       static_cast<int32_t>(press->y * g_uiScaleY),
                                                       MOUSEEVENT_PRESSED | MOUSEEVENT_LEFT});
        m_ui->ProcessMouseInput();
        m_context.m_gameTime += ms;
        m_construct->Update();
    }

    bool DrawFrame()
    {
        return CaptureSpriteFrame(*m_renderer, m_sprites, m_folder.File("frame.tga"), m_width, m_height, m_pixels);
    }

    // The pixels of a one-cell picture at a cell, on the 800 x 600 back buffer.
    CCellLook LookAt(int32_t x, int32_t y) const
    {
        CCellLook look;
        const CVector2 centre = m_construct->GetCellCentre(x, y);
        const int32_t half = static_cast<int32_t>(11.0f * g_screenScaleX);
        const int32_t left = static_cast<int32_t>(centre.x * g_screenScaleX) - half;
        const int32_t top = static_cast<int32_t>(centre.y * g_screenScaleY) - half;
        look.m_side = 2 * half;
        for (int32_t py = top - kMargin; py < top + look.m_side + kMargin; ++py)
        {
            for (int32_t px = left - kMargin; px < left + look.m_side + kMargin; ++px)
            {
                const uint32_t pixel = m_pixels[static_cast<size_t>(py) * m_width + px] & 0xFFFFFFu;
                look.m_pixels.push_back(pixel);
                if (py < top || px < left || py >= top + look.m_side || px >= left + look.m_side)
                    continue;
                const int32_t r = static_cast<int32_t>(pixel >> 16);
                const int32_t g = static_cast<int32_t>((pixel >> 8) & 0xFF);
                const int32_t b = static_cast<int32_t>(pixel & 0xFF);
                ++look.m_total;
                look.m_lit += r + g + b > 48 ? 1 : 0;
                look.m_plate += b > r + 20 && b > 40 && r < 160 ? 1 : 0;
                look.m_symbol += r > 190 && g > 190 && b > 190 ? 1 : 0;
                look.m_red += r > b + 40 && r > g + 20 ? 1 : 0;
            }
        }
        return look;
    }

    // The share of pixels two cells show differently (by more than 40 in a channel), with the
    // second shifted by up to the margin where it matches best: pictures of cells at other
    // fractions of a pixel land on the pixel grid a pixel apart.
    static float Difference(const CCellLook& a, const CCellLook& b)
    {
        float best = 1.0f;
        for (int32_t dy = -kMargin; dy <= kMargin; ++dy)
        {
            for (int32_t dx = -kMargin; dx <= kMargin; ++dx)
            {
                int32_t differing = 0;
                for (int32_t y = 0; y < a.m_side; ++y)
                {
                    for (int32_t x = 0; x < a.m_side; ++x)
                    {
                        const uint32_t p = a.At(x, y);
                        const uint32_t q = b.At(x + dx, y + dy);
                        for (int shift : {0, 8, 16})
                        {
                            const int32_t d = static_cast<int32_t>((p >> shift) & 0xFF) -
                                              static_cast<int32_t>((q >> shift) & 0xFF);
                            if (std::abs(d) > 40)
                            {
                                ++differing;
                                break;
                            }
                        }
                    }
                }
                best = std::min(best, static_cast<float>(differing) / static_cast<float>(a.m_side * a.m_side));
            }
        }
        return best;
    }

    CTempFolder m_folder;
    std::unique_ptr<CHeadlessRenderer> m_headless;
    CRenderer* m_renderer = nullptr;
    CSpriteManager m_sprites;
    std::unique_ptr<CUIManager> m_ui;
    CStringTableSet m_strings;
    CStringTableSet* m_pOldStrings = nullptr;
    CTestGameContext m_context;
    CBatteryStores m_stores;
    std::unique_ptr<CComponentLibrary> m_library;
    std::unique_ptr<CShipConstruct> m_construct;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};

TEST_P(ShipConstructHeadless, TheStandardShipsGridShowsItsPodsAndTheCarriedPart)
{
    // The standard ship of a new campaign on its six-slot hull: engine (0, 0), generator (1, 0),
    // tractor beam (1, 1), guns (2, 0) and (2, 1); the slot at (0, 1) is empty.
    m_library = std::make_unique<CComponentLibrary>();
    m_library->LoadComponents((kBuiltData + "/components.txt").c_str());
    m_library->LoadShipConfigs((kBuiltData + "/playerShips.txt").c_str());
    ASSERT_NE(m_library->GetShipConfig(1), nullptr);
    m_construct = std::make_unique<CShipConstruct>();
    m_construct->SetLibrary(m_library.get());
    ASSERT_TRUE(m_construct->Init());
    m_construct->BeginEdit(1, CVector2(22.0f, 37.0f));
    const int32_t battery = m_library->GetCategory(COMPONENT_BATTERY)->FindDef("powerCell");

    // A battery taken from the stores and placed on (0, 1) with the mouse: a press points, the
    // press held past the cursor's 250 ms places.
    Frame(280);
    m_construct->PickUpComponent(COMPONENT_BATTERY, battery);
    const CVector2 emptySlot = m_construct->GetCellCentre(0, 1);
    Frame(280, false, &emptySlot);
    EXPECT_EQ(m_construct->GetCursor(), CVector2(0.0f, 1.0f));
    Frame(280);
    const CShipConfig& design = *m_library->GetShipConfig(1);
    EXPECT_EQ(design.m_pods[design.GetPodIndexAtCell(CVector2(0.0f, 1.0f))].m_type, COMPONENT_BATTERY);
    EXPECT_EQ(m_stores.m_batteries, 1);

    // The screen hands the grid back and the player carries a second battery over the
    // generator: it cannot go there, so it pulses in light red, drawn just after the top of its
    // pulse.
    m_construct->SetPaused(false);
    m_construct->PickUpComponent(COMPONENT_BATTERY, battery);
    const CVector2 generator = m_construct->GetCellCentre(1, 0);
    Frame(280, true, &generator);
    EXPECT_EQ(m_construct->GetCursor(), CVector2(1.0f, 0.0f));
    Frame(10);
    EXPECT_FALSE(m_construct->IsPlacementValid());
    EXPECT_TRUE(m_construct->IsCarrying());
    ASSERT_TRUE(DrawFrame());

    // Every other slot shows a plate of the player's blues with a white symbol.
    struct CCellRef
    {
        const char* what;
        int32_t x;
        int32_t y;
    };
    const CCellRef pods[] = {{"engine", 0, 0}, {"battery", 0, 1}, {"tractor beam", 1, 1}, {"gun", 2, 0}, {"gun", 2, 1}};
    std::vector<CCellLook> looks;
    for (const CCellRef& pod : pods)
    {
        SCOPED_TRACE(pod.what);
        const CCellLook look = LookAt(pod.x, pod.y);
        EXPECT_GT(look.m_plate, look.m_total / 4);
        EXPECT_GT(look.m_symbol, look.m_total / 30);
        EXPECT_LT(look.m_red, look.m_total / 20);
        looks.push_back(look);
    }
    // One picture per kind: the two guns look alike, every other pair apart.
    EXPECT_LT(Difference(looks[3], looks[4]), 0.06f);
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            EXPECT_GT(Difference(looks[a], looks[b]), 0.15f) << pods[a].what << " and " << pods[b].what;

    // The carried battery over the generator, tinted red near the top of its pulse: no white is
    // left in its symbol.
    const CCellLook carried = LookAt(1, 0);
    EXPECT_GT(carried.m_red, carried.m_total / 6);
    EXPECT_EQ(carried.m_symbol, 0);
    // Off the hull the screen stays black.
    for (const CCellRef& off : {CCellRef{"right of the hull", 4, 0}, CCellRef{"below the hull", 1, 3}})
    {
        SCOPED_TRACE(off.what);
        EXPECT_EQ(LookAt(off.x, off.y).m_lit, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, ShipConstructHeadless, ::testing::ValuesIn(kRenderers),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::string(info.param == RENDERER_OPENGL ? "OpenGL" : "Direct3D");
                         });
} // namespace
