// The ship construction model under injected game actions and mouse events: the slot rules, the
// cursor's steps and mouse pointing, placing a carried part (the stores, the weapon groups,
// the refusals), the select and back flags, the pulsing highlight and what is drawn where.
// The sprites are real ones of a sprite manager on a recording renderer, from the built sheets.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "componentdefs.h"
#include "componentlibrary.h"
#include "console.h"
#include "hulldef.h"
#include "playershipfixture.h"
#include "recordingrenderer.h"
#include "rendersprite.h"
#include "shipconstruct.h"
#include "spritemanager.h"
#include "standins.h"
#include "uimanager.h"

namespace
{
const std::string kData = ORBITFALL_DATA_DIR;

// The station's stores as the economy keeps them: 75 slots, a new kind filling the highest free
// one, and the slot of the last item taken released.
class CStoresWorld final : public CStandInGameWorld, public CStandInEconomy
{
  public:
    // The world is its own economy.
    CGameEconomy& GetEconomy() override { return *this; }
    struct CSlot
    {
        int32_t m_type = 0;
        int32_t m_definition = 0;
        int32_t m_count = 0;
        bool m_used = false;
    };
    static constexpr int32_t kSlots = 75;

    int32_t Add(int32_t type, int32_t definition, int32_t count)
    {
        for (int32_t i = kSlots - 1; i >= 0; --i)
        {
            if (!m_slots[i].m_used)
            {
                m_slots[i] = CSlot{type, definition, count, true};
                return i;
            }
        }
        return -1;
    }
    bool TakeFromStores(int32_t type, int32_t definition) override
    {
        for (CSlot& slot : m_slots)
        {
            if (slot.m_used && slot.m_type == type && slot.m_definition == definition)
            {
                if (--slot.m_count <= 0)
                    slot.m_used = false;
                return true;
            }
        }
        return false;
    }

    CSlot m_slots[kSlots];
};

// The parts the designs are built from: the fixture's, a drone bay, a shield two cells high, and
// hulls whose first slot carries the rule a test looks at.
std::string ConstructParts()
{
    return FixtureParts() + MinimalPart("DRONE", "bay") + Part("SHIELD", "wall", "", "TWO_VERT") +
           Hull("insideHull", {{0, 0, true}, {1, 0, true}}) +
           Hull("weaponHull", {{0, 0, false, "NONE", "ANY_WEAPON"}, {1, 0, false}}) +
           Hull("shieldHull", {{0, 0, false, "NONE", "SHIELD"}}) +
           Hull("noBombHull", {{0, 0, false, "BOMB", "NONE"}, {1, 0, true}}) +
           // Slots in rows 2 to 6 and columns 3 to 7, with a gap in the middle row.
           Hull("spanHull", {{3, 2, false}, {4, 2, false}, {5, 2, false}, {7, 2, false}, {4, 4, false},
                             {5, 4, false}, {6, 4, false}, {7, 4, false}, {3, 6, false}, {7, 6, false}}) +
           Hull("cornerHull", {{9, 9, false}, {9, 8, false}, {8, 9, false}});
}

// Storage slots of the designs.
enum DesignSlot : int32_t
{
    INSIDE = 0,
    WEAPON_ONLY = 1,
    SHIELD_ONLY = 2,
    NO_BOMB = 3,
    TINY = 4,
    SPAN = 5,
    HEX = 6,
    FULL_GROUP = 7,
};

std::string ConstructDesigns()
{
    std::vector<CPodSpec> cannons;
    std::vector<int> group;
    for (int i = 0; i < 12; ++i)
    {
        cannons.push_back({"WEAPON_PROJECTILE_GUN", "cannon", i % 10, i / 10});
        group.push_back(i);
    }
    return Design("Inside", INSIDE, "insideHull", {}) + Design("Weapons", WEAPON_ONLY, "weaponHull", {}) +
           Design("Shields", SHIELD_ONLY, "shieldHull", {}) + Design("No bombs", NO_BOMB, "noBombHull", {}) +
           Design("Tiny", TINY, "tinyHull", {}) +
           Design("Span", SPAN, "spanHull", {{"WEAPON_LASER", "laser", 4, 4}, {"GENERATOR", "cell", 3, 2}}) +
           Design("Hex", HEX, "hexHull", {}) + Design("Gunboat", FULL_GROUP, "bigHull", cannons, group);
}

class ShipConstructTest : public CPlayerShipFixture
{
  protected:
    static constexpr int32_t kBack = GAME_ACTION_FIRE2;
    static constexpr int32_t kUp = GAME_ACTION_THRUST;
    static constexpr int32_t kDown = GAME_ACTION_REVERSE;
    static constexpr float kOriginX = 22.0f;
    static constexpr float kOriginY = 37.0f;
    // Press(kNoAction) only lets the cursor's 250 ms pass.
    static constexpr int32_t kNoAction = -1;

    void SetUp() override
    {
        CPlayerShipFixture::SetUp();
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
        // The virtual screen's size: sprites and the mouse in 640 x 480 pixels.
        m_renderer.m_vars.width = 640;
        m_renderer.m_vars.height = 480;
        g_pRenderer = &m_renderer;
        ASSERT_TRUE(m_renderer.m_mouseEvents.Create(64));
        ASSERT_TRUE(m_spriteManager.Initialise(&m_renderer));
        m_ui = std::make_unique<CUIManager>();
        m_context.m_pZones = &m_world;

        m_library = LoadParts(ConstructParts());
        m_library->LoadShipConfigs(WriteFile("ships.txt", ConstructDesigns()).c_str());
        ASSERT_EQ(m_library->GetNumShipConfigs(), 8) << (Log().empty() ? "" : Log().back());
        m_construct = std::make_unique<CShipConstruct>();
        m_construct->SetLibrary(m_library.get());
        ASSERT_TRUE(m_construct->Init());
    }
    void TearDown() override
    {
        m_construct.reset();
        m_ui.reset();
        m_spriteManager.Shutdown();
        g_pRenderer = nullptr;
        g_pConsole = m_previousConsole;
        CPlayerShipFixture::TearDown();
    }

    void Edit(int32_t slot)
    {
        m_construct->BeginEdit(slot, CVector2(kOriginX, kOriginY));
        Step({});
    }

    // One frame with the given actions held: the controls, the clock, the mouse, then the model.
    void Step(std::initializer_list<int32_t> held)
    {
        StepWith(held, [&] {
            m_ui->ProcessMouseInput();
            m_construct->Update();
        });
    }
    // A press of one frame, then frames until the cursor may act again (280 ms on).
    void Press(int32_t action)
    {
        if (action == kNoAction)
            Step({});
        else
            Step({action});
        for (int i = 0; i < 6; ++i)
            Step({});
    }

    void QueueMouse(const CVector2& at, int32_t flags)
    {
        m_renderer.m_mouseEvents.Push(
            CMouseEvent{static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), flags});
    }

    CVector2 Cursor() const { return m_construct->GetCursor(); }
    CShipConfig& Config() const { return *m_library->GetShipConfig(m_construct->GetEditedSlot()); }
    int32_t DefIndex(ComponentType type, const char* ident) const
    {
        return m_library->GetCategory(type)->FindDef(ident);
    }
    void PickUp(ComponentType type, const char* ident) { m_construct->PickUpComponent(type, DefIndex(type, ident)); }
    // The colour (0xRRGGBB) of the one sprite drawn this frame in the cursor's layer, or -1.
    int64_t HighlightColour(CShipConstruct::Sheet* sheet = nullptr) const
    {
        const CRenderSprite* found = nullptr;
        for (int32_t s = 0; s < CShipConstruct::SHEET_COUNT; ++s)
        {
            const auto which = static_cast<CShipConstruct::Sheet>(s);
            for (int32_t i = 0; i < m_construct->GetSpritesUsed(which); ++i)
            {
                const CRenderSprite* sprite = m_construct->GetDrawnSprite(which, i);
                if (sprite != nullptr && sprite->m_layer == CShipConstruct::kCursorLayer)
                {
                    EXPECT_EQ(found, nullptr) << "two highlights";
                    found = sprite;
                    if (sheet != nullptr)
                        *sheet = which;
                }
            }
        }
        return found != nullptr ? static_cast<int64_t>(found->m_colour & 0xFFFFFFu) : -1;
    }

    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CRecordingRenderer m_renderer;
    CSpriteManager m_spriteManager;
    std::unique_ptr<CUIManager> m_ui;
    CStoresWorld m_world;
    std::unique_ptr<CComponentLibrary> m_library;
    std::unique_ptr<CShipConstruct> m_construct;
};

TEST_F(ShipConstructTest, SlotRulesDecideWhereAPartMayGo)
{
    const struct
    {
        const char* why;
        int32_t design;
        ComponentType type;
        const char* ident;
        int32_t dx;
        bool fits;
    } cases[] = {
        {"a plain external slot takes anything", TINY, COMPONENT_GENERATOR, "cell", 0, true},
        {"no slot right of the cursor", TINY, COMPONENT_GENERATOR, "cell", 1, false},
        {"an engine's left column needs the outside", INSIDE, COMPONENT_ENGINE, "drive", 0, false},
        {"an engine's right column may be inside", INSIDE, COMPONENT_ENGINE, "drive", 1, true},
        {"a one-cell weapon stays outside", INSIDE, COMPONENT_WEAPON_PROJECTILE_GUN, "cannon", 0, false},
        {"a two-cell weapon's left cell may be inside", INSIDE, COMPONENT_WEAPON_LASER, "laser", 0, true},
        {"but not its right cell", INSIDE, COMPONENT_WEAPON_LASER, "laser", 1, false},
        {"a drone bay is no weapon to a slot", INSIDE, COMPONENT_DRONE, "bay", 0, true},
        {"nor is a mine layer", INSIDE, COMPONENT_BOMB, "mine", 0, true},
        {"other parts go inside", INSIDE, COMPONENT_GENERATOR, "cell", 0, true},
        {"a weapon slot takes a laser", WEAPON_ONLY, COMPONENT_WEAPON_LASER, "laser", 0, true},
        {"and a gun", WEAPON_ONLY, COMPONENT_WEAPON_PROJECTILE_GUN, "cannon", 0, true},
        {"but no drone bay", WEAPON_ONLY, COMPONENT_DRONE, "bay", 0, false},
        {"nor a mine layer", WEAPON_ONLY, COMPONENT_BOMB, "mine", 0, false},
        {"nor a shield", WEAPON_ONLY, COMPONENT_SHIELD, "wall", 0, false},
        {"a shield slot takes a shield", SHIELD_ONLY, COMPONENT_SHIELD, "wall", 0, true},
        {"but no laser", SHIELD_ONLY, COMPONENT_WEAPON_LASER, "laser", 0, false},
        {"nor an engine", SHIELD_ONLY, COMPONENT_ENGINE, "drive", 0, false},
        {"a slot refuses its excluded type", NO_BOMB, COMPONENT_BOMB, "mine", 0, false},
        {"and takes the rest", NO_BOMB, COMPONENT_WEAPON_MISSILE, "rack", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Edit(c.design);
        EXPECT_EQ(Cursor(), CVector2(0.0f, 0.0f));
        EXPECT_EQ(m_construct->CanPlace(c.type, DefIndex(c.type, c.ident), c.dx, 0), c.fits);
    }
    Edit(TINY);
    EXPECT_FALSE(m_construct->CanPlace(COMPONENT_GENERATOR, 7, 0, 0)) << "a definition the category lacks";
}

TEST_F(ShipConstructTest, TheCursorStepsWithinTheHullAndOverBigPods)
{
    Edit(SPAN);
    ASSERT_EQ(Cursor(), CVector2(3.0f, 2.0f)) << "the cursor starts on the hull's first slot";
    const struct
    {
        const char* why;
        int32_t action;
        float x;
        float y;
    } steps[] = {
        {"up from the first hull row stays", kUp, 3.0f, 2.0f},
        {"left from the first hull column stays", kLeft, 3.0f, 2.0f},
        {"right", kRight, 4.0f, 2.0f},
        {"down into the gap between slots", kDown, 4.0f, 3.0f},
        {"down onto the laser", kDown, 4.0f, 4.0f},
        {"right skips the laser's right cell", kRight, 6.0f, 4.0f},
        {"left comes back to the laser's left cell", kLeft, 4.0f, 4.0f},
        {"right again", kRight, 6.0f, 4.0f},
        {"right to the last hull column", kRight, 7.0f, 4.0f},
        {"right from the last hull column stays", kRight, 7.0f, 4.0f},
        {"down", kDown, 7.0f, 5.0f},
        {"down to the last hull row", kDown, 7.0f, 6.0f},
        {"down from the last hull row stays", kDown, 7.0f, 6.0f},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.why);
        Press(s.action);
        EXPECT_EQ(Cursor(), CVector2(s.x, s.y));
    }

    // One step per 250 ms: a second press 80 ms after a step does nothing.
    Step({kUp});
    Step({});
    Step({kUp});
    EXPECT_EQ(Cursor(), CVector2(7.0f, 5.0f));
    for (int i = 0; i < 5; ++i)
        Step({});
    Step({kUp});
    EXPECT_EQ(Cursor(), CVector2(7.0f, 4.0f));
}

TEST_F(ShipConstructTest, APressOnAPodMovesTheCursorThere)
{
    Edit(SPAN);
    // Within 13 pixels of the laser's top-left cell's centre; its right cell is no stop.
    const CVector2 laser = m_construct->GetCellCentre(4, 4);
    QueueMouse(laser + CVector2(8.0f, 9.0f), MOUSEEVENT_PRESSED | MOUSEEVENT_LEFT);
    Step({});
    EXPECT_EQ(Cursor(), CVector2(4.0f, 4.0f));
    QueueMouse(laser, MOUSEEVENT_RELEASED | MOUSEEVENT_LEFT);
    Press(kNoAction);
    // Too far from any pod's cell: the cursor stays.
    QueueMouse(m_construct->GetCellCentre(6, 4) + CVector2(0.0f, 14.0f), MOUSEEVENT_PRESSED | MOUSEEVENT_LEFT);
    Step({});
    EXPECT_EQ(Cursor(), CVector2(4.0f, 4.0f));
    QueueMouse(laser, MOUSEEVENT_RELEASED | MOUSEEVENT_LEFT);
    Press(kNoAction);
    // An empty slot's record is a pod record too.
    QueueMouse(m_construct->GetCellCentre(7, 6), MOUSEEVENT_PRESSED | MOUSEEVENT_LEFT);
    Step({});
    EXPECT_EQ(Cursor(), CVector2(7.0f, 6.0f));
}

TEST_F(ShipConstructTest, PlacingTakesFromTheStoresAndJoinsTheRightGroup)
{
    Edit(HEX);
    const int32_t rackSlot = m_world.Add(COMPONENT_WEAPON_MISSILE, DefIndex(COMPONENT_WEAPON_MISSILE, "rack"), 1);
    const int32_t baySlot = m_world.Add(COMPONENT_DRONE, DefIndex(COMPONENT_DRONE, "bay"), 2);

    // A one-cell weapon over the internal slot at (0, 0) does not fit: select places nothing.
    PickUp(COMPONENT_WEAPON_MISSILE, "rack");
    Press(kNoAction);
    EXPECT_FALSE(m_construct->IsPlacementValid());
    Press(kSelect);
    EXPECT_TRUE(m_construct->IsCarrying());
    EXPECT_EQ(Config().m_pods[0].m_type, COMPONENT_NONE);

    Press(kRight);
    ASSERT_EQ(Cursor(), CVector2(1.0f, 0.0f));
    EXPECT_TRUE(m_construct->IsPlacementValid());
    Step({kSelect});
    const int32_t rackPod = Config().GetPodIndexAtCell(CVector2(1.0f, 0.0f));
    ASSERT_GE(rackPod, 0);
    EXPECT_EQ(Config().m_pods[rackPod].m_type, COMPONENT_WEAPON_MISSILE);
    EXPECT_EQ(Config().m_pods[rackPod].m_definition, DefIndex(COMPONENT_WEAPON_MISSILE, "rack"));
    EXPECT_TRUE(Config().IsInWeaponGroup(2, rackPod)) << "missiles fire on the second trigger";
    EXPECT_FALSE(Config().IsInWeaponGroup(1, rackPod));
    EXPECT_FALSE(m_world.m_slots[rackSlot].m_used) << "the last one left the stores";
    EXPECT_EQ(m_world.m_slots[rackSlot].m_count, 0);
    EXPECT_TRUE(m_construct->IsSelectSet());
    EXPECT_TRUE(m_construct->IsPaused());
    EXPECT_FALSE(m_construct->IsCarrying());

    // Paused: the grid is drawn, and no input moves the cursor.
    Press(kDown);
    EXPECT_EQ(Cursor(), CVector2(1.0f, 0.0f));
    EXPECT_EQ(HighlightColour(), -1) << "no cursor while paused";

    // The screen hands the grid back; a drone bay joins the first group.
    m_construct->ClearSelect();
    PickUp(COMPONENT_DRONE, "bay");
    EXPECT_FALSE(m_construct->IsPaused());
    Press(kNoAction);
    Press(kDown);
    ASSERT_EQ(Cursor(), CVector2(1.0f, 1.0f));
    Step({kSelect});
    const int32_t bayPod = Config().GetPodIndexAtCell(CVector2(1.0f, 1.0f));
    EXPECT_EQ(Config().m_pods[bayPod].m_type, COMPONENT_DRONE);
    EXPECT_TRUE(Config().IsInWeaponGroup(1, bayPod));
    EXPECT_TRUE(m_world.m_slots[baySlot].m_used) << "one is left";
    EXPECT_EQ(m_world.m_slots[baySlot].m_count, 1);

    // A part no store slot holds is not placed, and the player keeps it in hand.
    m_construct->SetPaused(false);
    PickUp(COMPONENT_WEAPON_PROJECTILE_GUN, "cannon");
    Press(kNoAction);
    Press(kRight);
    ASSERT_EQ(Cursor(), CVector2(2.0f, 1.0f));
    EXPECT_TRUE(m_construct->IsPlacementValid());
    Step({kSelect});
    EXPECT_EQ(Config().m_pods[Config().GetPodIndexAtCell(CVector2(2.0f, 1.0f))].m_type, COMPONENT_NONE);
    EXPECT_TRUE(m_construct->IsCarrying());
    EXPECT_FALSE(m_construct->IsPaused());
    EXPECT_TRUE(Logged("no store slot holds"));

    // Dropped by the screen: nothing carried, nothing placed.
    m_construct->DropCarried();
    Press(kSelect);
    EXPECT_FALSE(m_construct->IsCarrying());
    EXPECT_EQ(Config().m_pods[Config().GetPodIndexAtCell(CVector2(2.0f, 1.0f))].m_type, COMPONENT_NONE);
}

TEST_F(ShipConstructTest, APressHeldOnTheCursorPlacesWithTheMouse)
{
    Edit(HEX);
    m_world.Add(COMPONENT_BATTERY, DefIndex(COMPONENT_BATTERY, "battery"), 1);
    PickUp(COMPONENT_BATTERY, "battery");
    Press(kNoAction);
    const CVector2 target = m_construct->GetCellCentre(2, 0);
    QueueMouse(target, MOUSEEVENT_PRESSED | MOUSEEVENT_LEFT);
    Step({});
    EXPECT_EQ(Cursor(), CVector2(2.0f, 0.0f)) << "the first press points";
    EXPECT_TRUE(m_construct->IsCarrying());
    Press(kNoAction);
    EXPECT_FALSE(m_construct->IsCarrying()) << "held on the cursor's cell it places";
    EXPECT_EQ(Config().m_pods[Config().GetPodIndexAtCell(CVector2(2.0f, 0.0f))].m_type,
              COMPONENT_BATTERY);
    EXPECT_TRUE(m_construct->IsSelectSet());
}

TEST_F(ShipConstructTest, AFullWeaponGroupRefusesAThirteenthWeapon)
{
    Edit(FULL_GROUP);
    ASSERT_EQ(Config().m_weaponGroup1.m_count, 12);
    m_world.Add(COMPONENT_WEAPON_PROJECTILE_GUN, DefIndex(COMPONENT_WEAPON_PROJECTILE_GUN, "cannon"), 1);
    m_world.Add(COMPONENT_WEAPON_MISSILE, DefIndex(COMPONENT_WEAPON_MISSILE, "rack"), 1);
    // (2, 1) is the first free slot.
    PickUp(COMPONENT_WEAPON_PROJECTILE_GUN, "cannon");
    Press(kNoAction);
    Press(kDown);
    Press(kRight);
    Press(kRight);
    ASSERT_EQ(Cursor(), CVector2(2.0f, 1.0f));
    EXPECT_FALSE(m_construct->IsPlacementValid());
    Press(kSelect);
    EXPECT_TRUE(m_construct->IsCarrying());
    EXPECT_EQ(Config().m_weaponGroup1.m_count, 12);
    EXPECT_EQ(Config().m_pods[Config().GetPodIndexAtCell(Cursor())].m_type, COMPONENT_NONE);

    // The second group has room for a missile rack.
    m_construct->DropCarried();
    PickUp(COMPONENT_WEAPON_MISSILE, "rack");
    Press(kNoAction);
    EXPECT_TRUE(m_construct->IsPlacementValid());
    Step({kSelect});
    EXPECT_EQ(Config().m_weaponGroup2.m_count, 1);
}

TEST_F(ShipConstructTest, SelectAndBackFlagsFollowTheActionsAndTheMouse)
{
    Edit(SPAN);
    // The generator at (3, 2) is a filled pod under the cursor.
    Step({kSelect});
    EXPECT_TRUE(m_construct->IsSelectSet());
    Step({});
    EXPECT_FALSE(m_construct->IsSelectSet());
    Step({kFire1});
    EXPECT_TRUE(m_construct->IsSelectSet()) << "the first trigger selects too";
    Step({});
    Press(kRight);
    Step({kSelect});
    EXPECT_FALSE(m_construct->IsSelectSet()) << "an empty slot is nothing to select";
    Step({});

    Step({kBack});
    EXPECT_TRUE(m_construct->IsBackSet());
    Step({});
    EXPECT_FALSE(m_construct->IsBackSet());
    QueueMouse(CVector2(300.0f, 300.0f), MOUSEEVENT_PRESSED | MOUSEEVENT_RIGHT);
    Step({});
    EXPECT_TRUE(m_construct->IsBackSet());
    QueueMouse(CVector2(300.0f, 300.0f), MOUSEEVENT_RELEASED | MOUSEEVENT_RIGHT);
    Step({});
    EXPECT_FALSE(m_construct->IsBackSet());
}

TEST_F(ShipConstructTest, TheHighlightPulsesInItsColour)
{
    // The first frame after an edit begins starts a pulse rising from dark; it is full 250 ms
    // later and fades out over the next 250 ms.
    Edit(TINY);
    const struct
    {
        int32_t frame;
        uint32_t green;
    } pulse[] = {{0, 0}, {3, 122}, {6, 244}, {7, 255}, {10, 132}, {13, 10}, {14, 0}};
    std::vector<int64_t> seen;
    for (int i = 0; i <= 14; ++i)
    {
        seen.push_back(HighlightColour());
        Step({});
    }
    for (const auto& p : pulse)
        EXPECT_EQ(seen[p.frame], static_cast<int64_t>(p.green << 8)) << "frame " << p.frame;

    // The colour by what is under the cursor: the brightest frame of a whole pulse shows it.
    const struct
    {
        const char* what;
        int32_t design;
        int32_t moves;
        bool carry;
        uint32_t colour;
        CShipConstruct::Sheet sheet;
    } colours[] = {
        {"an empty slot is green", TINY, 0, false, 0x00FF00u, CShipConstruct::SHEET_FRAME_16X16},
        {"off the hull is red", SPAN, 2, false, 0xFF0000u, CShipConstruct::SHEET_FRAME_16X16},
        {"a laser gets a white frame of its shape", SPAN, 3, false, 0xFFFFFFu, CShipConstruct::SHEET_FRAME_32X16},
        {"a laser that fits is light green", WEAPON_ONLY, 0, true, 0x80FF80u, CShipConstruct::SHEET_ICONS_32X16},
        {"a laser that does not is light red", TINY, 0, true, 0xFF8080u, CShipConstruct::SHEET_ICONS_32X16},
    };
    // The moves from the span hull's first slot: right, down to the gap (off the hull), down to
    // the laser.
    const int32_t path[] = {kRight, kDown, kDown};
    for (const auto& c : colours)
    {
        SCOPED_TRACE(c.what);
        Edit(c.design);
        for (int32_t i = 0; i < c.moves; ++i)
            Press(path[i]);
        if (c.carry)
            PickUp(COMPONENT_WEAPON_LASER, "laser");
        int64_t brightest = -1;
        CShipConstruct::Sheet sheet = CShipConstruct::SHEET_COUNT;
        for (int i = 0; i < 14; ++i)
        {
            Step({});
            CShipConstruct::Sheet drawn = CShipConstruct::SHEET_COUNT;
            const int64_t colour = HighlightColour(&drawn);
            const auto sum = [](int64_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); };
            if (brightest < 0 || sum(colour) > sum(brightest))
                brightest = colour;
            sheet = drawn;
        }
        EXPECT_EQ(brightest, static_cast<int64_t>(c.colour));
        EXPECT_EQ(sheet, c.sheet);
        m_construct->DropCarried();
    }
}

TEST_F(ShipConstructTest, DrawsSlotsPodsAndCursorWhereTheGridSays)
{
    Edit(SPAN);
    const CHullDef* hull = m_construct->GetHullDef();
    ASSERT_NE(hull, nullptr);
    // A frame per hull slot at its cell's centre, in the slots' layer.
    ASSERT_EQ(m_construct->GetSpritesUsed(CShipConstruct::SHEET_FRAME_16X16), hull->GetNumSlots() + 1);
    for (int32_t i = 0; i < hull->GetNumSlots(); ++i)
    {
        const CRenderSprite* frame = m_construct->GetDrawnSprite(CShipConstruct::SHEET_FRAME_16X16, i);
        ASSERT_NE(frame, nullptr);
        const CVector2& cell = hull->m_slots[i].m_position;
        EXPECT_FLOAT_EQ(frame->m_x, kOriginX + 18.0f + 25.0f * cell.x + 12.5f);
        EXPECT_FLOAT_EQ(frame->m_y, kOriginY + 3.0f + 25.0f * cell.y + 12.5f);
        EXPECT_EQ(frame->m_layer, CShipConstruct::kSlotLayer);
        EXPECT_TRUE(frame->IsVisible());
        EXPECT_EQ(frame->m_flags & (RENDERSPRITE_PIXEL_SNAP | RENDERSPRITE_SCREEN_SCALE),
                  static_cast<uint32_t>(RENDERSPRITE_PIXEL_SNAP | RENDERSPRITE_SCREEN_SCALE));
    }
    // The laser's icon spans its two cells; the generator's sits on its one.
    const struct
    {
        CShipConstruct::Sheet sheet;
        int32_t x;
        int32_t y;
        float offset;
        const char* ident;
        ComponentType type;
    } pods[] = {
        {CShipConstruct::SHEET_ICONS_32X16, 4, 4, 12.5f, "laser", COMPONENT_WEAPON_LASER},
        {CShipConstruct::SHEET_ICONS_16X16, 3, 2, 0.0f, "cell", COMPONENT_GENERATOR},
    };
    for (const auto& p : pods)
    {
        SCOPED_TRACE(p.ident);
        ASSERT_EQ(m_construct->GetSpritesUsed(p.sheet), 1);
        const CRenderSprite* icon = m_construct->GetDrawnSprite(p.sheet, 0);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->m_x, m_construct->GetCellCentre(p.x, p.y).x + p.offset);
        EXPECT_FLOAT_EQ(icon->m_y, m_construct->GetCellCentre(p.x, p.y).y);
        EXPECT_EQ(icon->m_frame, m_library->GetCategory(p.type)->GetItem(DefIndex(p.type, p.ident))->m_iconFrame);
        EXPECT_EQ(icon->m_layer, CShipConstruct::kPodLayer);
        EXPECT_FLOAT_EQ(icon->m_scaleX, 1.0f);
    }
    // The cursor, a little larger, over the generator.
    const CRenderSprite* cursor =
        m_construct->GetDrawnSprite(CShipConstruct::SHEET_FRAME_16X16, hull->GetNumSlots());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->m_layer, CShipConstruct::kCursorLayer);
    EXPECT_FLOAT_EQ(cursor->m_scaleX, 1.05f);
    EXPECT_FLOAT_EQ(cursor->m_x, m_construct->GetCellCentre(3, 2).x);

    // Leaving, the screen hides everything and makes it white again.
    m_construct->HideAll();
    for (int32_t i = 0; i <= hull->GetNumSlots(); ++i)
    {
        const CRenderSprite* sprite = m_construct->GetDrawnSprite(CShipConstruct::SHEET_FRAME_16X16, i);
        EXPECT_FALSE(sprite->IsVisible());
        EXPECT_EQ(sprite->m_colour, 0xFFFFFFFFu);
    }
}

TEST_F(ShipConstructTest, BigPodsAtTheGridsEdgeStayInsideTheCellMap)
{
    // A cargo bay at (9, 9), a shield at (8, 9) and a laser at (9, 8) reach past the grid.
    m_library->LoadShipConfigs(WriteFile("corner.txt", Design("Corner", HEX, "cornerHull",
                                                               {{"CARGO", "hold", 9, 9},
                                                                {"SHIELD", "wall", 8, 9},
                                                                {"WEAPON_LASER", "laser", 9, 8}}))
                                   .c_str());
    Edit(HEX);
    EXPECT_EQ(m_construct->GetEditedSlot(), HEX);
    for (int32_t x = 0; x < CShipConstruct::kGridCells; ++x)
    {
        for (int32_t y = 0; y < CShipConstruct::kGridCells; ++y)
        {
            const CShipConstruct::CCell& cell = m_construct->GetMappedCellEntry(x, y);
            EXPECT_TRUE(cell.x >= 8 && cell.x <= 9 && cell.y >= 8 && cell.y <= 9) << x << ", " << y;
        }
    }
    for (const auto& own : {CShipConstruct::CCell{9, 9}, CShipConstruct::CCell{8, 9}, CShipConstruct::CCell{9, 8}})
    {
        const CShipConstruct::CCell& cell = m_construct->GetMappedCellEntry(own.x, own.y);
        EXPECT_EQ(cell.x, own.x);
        EXPECT_EQ(cell.y, own.y);
    }
    // Steps at the edge stay on the grid.
    Press(kRight);
    Press(kDown);
    EXPECT_EQ(Cursor(), CVector2(9.0f, 9.0f));
}

// The game's own parts all have icons: every pod part's icon frame lies in the sheet of its shape,
// and the four icon sheets hold the same kinds.
TEST(ShipConstructContent, EveryPodPartHasAnIconOfItsShape)
{
    CConsole console;
    CConsole* previousConsole = g_pConsole;
    g_pConsole = &console;
    CStringTableSet strings;
    ASSERT_TRUE(strings.Load((kData + "/Orbitfall_Strings.tbl").c_str()));
    strings.SetLanguage(0);
    CStringTableSet* previousStrings = g_pStringTable;
    g_pStringTable = &strings;
    CRecordingRenderer renderer;
    renderer.m_vars.width = 640;
    renderer.m_vars.height = 480;
    {
        CSpriteManager sprites;
        ASSERT_TRUE(sprites.Initialise(&renderer));
        {
            CShipConstruct construct;
            EXPECT_TRUE(construct.Init());
            const uint16_t kinds = construct.GetSheetDef(CShipConstruct::SHEET_ICONS_16X16).m_frameCount;
            EXPECT_GE(kinds, 14);
            for (int32_t sheet = 0; sheet < CShipConstruct::SHEET_COUNT; ++sheet)
            {
                const CSpriteDef& def = construct.GetSheetDef(static_cast<CShipConstruct::Sheet>(sheet));
                EXPECT_TRUE(def.HasSheet()) << sheet;
                EXPECT_EQ(def.m_frameCount, sheet >= CShipConstruct::SHEET_ICONS_16X16 ? kinds : 1) << sheet;
            }
            CComponentLibrary library;
            library.LoadComponents((kData + "/components.txt").c_str());
            for (int32_t type = 0; type < kNumComponentTypes; ++type)
            {
                const CComponentCategory* category = library.GetCategory(type);
                for (int32_t i = 0; i < category->GetCount(); ++i)
                {
                    const CComponentDef* def = category->GetItem(i);
                    if (def->m_podShape == POD_SHAPE_NONE)
                        continue;
                    SCOPED_TRACE(def->m_ident);
                    EXPECT_GE(def->m_iconFrame, 0);
                    EXPECT_LT(def->m_iconFrame, kinds);
                }
            }
        }
        sprites.Shutdown();
    }
    g_pStringTable = previousStrings;
    g_pConsole = previousConsole;
}
} // namespace
