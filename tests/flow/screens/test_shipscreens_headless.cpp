// The ship select and ship construct screens in the real program, headless, from a campaign
// without the tutorial (whose stores hold a hull, an engine, a generator, two guns, two missile
// launchers and a tractor beam): a new design named with blanks in it, fitted by carrying parts
// onto the grid with the keys, a pod looked at and returned to the stores, and the design
// committed, which takes its hull out of the stores; then launched from the station menu. Scrap
// and dismantle, names already taken, and the stores that are full. Checked by pixels too.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "componentlibrary.h"
#include "frontend.h"
#include "hulldef.h"
#include "ingamescreen.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "playfixture.h"
#include "shipconfig.h"
#include "shipconstruct.h"
#include "shipconstructscreen.h"
#include "shipselectscreen.h"
#include "stationeconomy.h"
#include "uicontrol.h"
#include "uieditbox.h"
#include "uilistbutton.h"
#include "uimanager.h"
#include "uistatictext.h"
#include "userfiles.h"
#include "widestring.h"
#include "zonemanager.h"

namespace
{
class ShipScreensHeadlessTest : public CPlayTest
{
protected:
    // A campaign without the tutorial (the records say it was finished), at the hub's place,
    // and then the ship select screen.
    void StartAtShipSelect()
    {
        ASSERT_NO_FATAL_FAILURE(StartAtHub());
        CFrontEnd* frontEnd = FindFrontEnd();
        frontEnd->SetScreen(ScreenIndex(SCREEN_SHIP_SELECT));
        Frames(2);
        ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_SELECT));
    }
    void StartAtHub()
    {
        CreateUserFolders();
        ASSERT_TRUE(RecordTutorialTaken());
        ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(RunFrames(8));
        ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    }
    // A design stored in a slot: the sparrow hull with an engine and a gun.
    static CShipConfig* StoreDesign(int32_t slot, const char* name)
    {
        CComponentLibrary* library = GetLevelComponentLibrary();
        CShipConfig* design = library != nullptr ? library->StoreNewShipConfig(slot) : nullptr;
        if (design == nullptr)
            return nullptr;
        design->SetIdent(name);
        design->m_hull = 1;
        const CHullDef* hull = design->GetHullDef();
        design->m_numPods = hull->GetNumSlots();
        for (int32_t i = 0; i < design->m_numPods; ++i)
            design->m_pods[i].m_topLeft = hull->m_slots[static_cast<size_t>(i)].m_position;
        design->m_pods[0].m_type = COMPONENT_ENGINE;
        design->m_pods[1].m_type = COMPONENT_WEAPON_PROJECTILE_GUN;
        design->AddToWeaponGroup(1, design->m_pods[1].m_topLeft);
        *Economy().GetShipSlotHull(slot) = static_cast<int32_t>(hull->m_health) / 2;
        return design;
    }
    // Every store slot used, none of them by the parts of StoreDesign's designs.
    static void FillStores()
    {
        CStationEconomy& economy = Economy();
        while (economy.TakeFromStores(COMPONENT_ENGINE, 0) || economy.TakeFromStores(COMPONENT_WEAPON_PROJECTILE_GUN, 0))
        {
        }
        for (int32_t type = COMPONENT_GENERATOR; type < 19; ++type)
            for (int32_t definition = 0; definition < 10; ++definition)
                if (type != COMPONENT_WEAPON_PROJECTILE_GUN && type != COMPONENT_HULL &&
                    economy.CountUsedStoreSlots() < CStationEconomy::kStoreSlots &&
                    economy.FindStoreSlot(type, definition) < 0)
                    economy.AddToStores(type, definition);
        ASSERT_EQ(economy.CountUsedStoreSlots(), CStationEconomy::kStoreSlots);
    }
    // The next frame's picture, kept in ORBITFALL_KEEP_SHOTS's folder when it names one.
    std::unique_ptr<uint32_t[]> Picture(const std::string& name, int32_t& width, int32_t& height)
    {
        std::unique_ptr<uint32_t[]> pixels = Shot(name, width, height);
        if (const char* keep = std::getenv("ORBITFALL_KEEP_SHOTS"))
        {
            std::error_code error;
            std::filesystem::copy_file(m_folder + "/" + name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        return pixels;
    }
    static void Send(int32_t screenId, int32_t controlId, int32_t event = UI_EVENT_ACTIVATE, int32_t param = 0)
    {
        CScreen* screen = FindFrontEnd()->GetScreen(ScreenIndex(screenId));
        ASSERT_NE(screen, nullptr);
        screen->SetInputGuard(0);
        CScreen::EventCallback(screen, controlId, event, param);
    }
    // A key held for two frames and let go for two.
    static void Tap(SDL_Scancode key)
    {
        PushKey(key, true);
        Frames(2);
        PushKey(key, false);
        Frames(2);
    }
    static CUIControl* Control(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return g_pUIManager->FindHandle(controlId, handle) ? g_pUIManager->GetControl(handle) : nullptr;
    }
    static bool IsShown(int32_t controlId)
    {
        const CUIControl* control = Control(controlId);
        return control != nullptr && control->IsVisible();
    }
    static bool IsEnabled(int32_t controlId)
    {
        const CUIControl* control = Control(controlId);
        return control != nullptr && control->IsEnabled();
    }
    static std::string Text(int32_t controlId)
    {
        const auto* text = dynamic_cast<CUIStaticText*>(Control(controlId));
        return text != nullptr ? NarrowString(text->GetDrawnText().GetBuffer()) : "";
    }
    static std::string NarrowString(const char16_t* wide)
    {
        std::string narrow;
        for (; wide != nullptr && *wide != 0; ++wide)
            narrow += static_cast<char>(*wide < 128 ? *wide : '?');
        return narrow;
    }
    static CShipSelectScreen* Select()
    {
        return dynamic_cast<CShipSelectScreen*>(FindFrontEnd()->GetScreen(ScreenIndex(SCREEN_SHIP_SELECT)));
    }
    static CShipConstructScreen* Construct()
    {
        return dynamic_cast<CShipConstructScreen*>(FindFrontEnd()->GetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT)));
    }
    static CStationEconomy& Economy() { return GetRunningZoneManager()->GetStationEconomy(); }
    static int32_t StoreCount(int32_t type, int32_t definition)
    {
        const int32_t slot = Economy().FindStoreSlot(type, definition);
        return slot < 0 ? 0 : Economy().GetStoreSlot(slot)->m_count;
    }
    // Names the design of an empty slot through its popup.
    static void NameNewDesign(int32_t button, const char* typed)
    {
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, button));
        auto* edit = dynamic_cast<CUIEditBox*>(Control(CShipSelectScreen::NAME_EDIT));
        ASSERT_NE(edit, nullptr);
        edit->SetText(typed);
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    }
    // In add mode: the category and definition chosen, the part carried, the cursor moved by a
    // key (none for SDL_SCANCODE_UNKNOWN) once its wait is over, and the part placed there with
    // the select key.
    static void FitFromStores(int32_t type, SDL_Scancode move = SDL_SCANCODE_UNKNOWN)
    {
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_ADD));
        CShipConstructScreen* construct = Construct();
        ASSERT_TRUE(construct->IsAdding());
        int32_t option = -1;
        for (int32_t i = 0; i < construct->GetCategoryCount(); ++i)
            if (construct->GetCategoryType(i) == type)
                option = i;
        ASSERT_GE(option, 0) << "type " << type;
        auto* categories = dynamic_cast<CUIListButton*>(Control(CShipConstructScreen::CONSTRUCT_CATEGORIES));
        ASSERT_NE(categories, nullptr);
        categories->SetSelection(static_cast<uint32_t>(option));
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_CATEGORIES, UI_EVENT_INPUT,
                                     UI_ACTION_RIGHT));
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_DEFINITIONS));
        CShipConstruct* model = FindFrontEnd()->GetShipConstruct();
        ASSERT_TRUE(model->IsCarrying());
        Frames(8);
        if (move != SDL_SCANCODE_UNKNOWN)
        {
            Tap(move);
            Frames(8);
        }
        Tap(SDL_SCANCODE_RETURN);
        Frames(2);
        ASSERT_FALSE(model->IsCarrying());
        ASSERT_FALSE(construct->IsAdding());
    }
};

} // namespace

TEST(ShipConstructLimits, PartsOfAKindStopAtTheirLimit)
{
    CShipConfig design(nullptr);
    design.m_numPods = 8;
    const auto fit = [&design](std::initializer_list<ComponentType> types) {
        int32_t i = 0;
        for (CShipConfigPod& pod : design.m_pods)
            pod.m_type = COMPONENT_NONE;
        for (ComponentType type : types)
            design.m_pods[i++].m_type = type;
    };
    const struct
    {
        std::initializer_list<ComponentType> m_fitted;
        int32_t m_type;
        bool m_atLimit;
    } cases[] = {
        {{}, COMPONENT_ENGINE, false},
        {{COMPONENT_ENGINE}, COMPONENT_ENGINE, true},
        {{COMPONENT_ENGINE}, COMPONENT_GENERATOR, false},
        {{COMPONENT_GENERATOR}, COMPONENT_GENERATOR, true},
        {{COMPONENT_GRAVITY_BEAM}, COMPONENT_GRAVITY_BEAM, true},
        {{COMPONENT_SHIELD}, COMPONENT_SHIELD, true},
        {{COMPONENT_BOMB, COMPONENT_BOMB, COMPONENT_BOMB}, COMPONENT_BOMB, false},
        {{COMPONENT_BOMB, COMPONENT_BOMB, COMPONENT_BOMB, COMPONENT_BOMB}, COMPONENT_BOMB, true},
        {{COMPONENT_DRONE}, COMPONENT_DRONE, false},
        {{COMPONENT_DRONE, COMPONENT_DRONE}, COMPONENT_DRONE, true},
        {{COMPONENT_WEAPON_PROJECTILE_GUN, COMPONENT_WEAPON_PROJECTILE_GUN, COMPONENT_WEAPON_PROJECTILE_GUN},
         COMPONENT_WEAPON_PROJECTILE_GUN, false},
    };
    for (const auto& c : cases)
    {
        fit(c.m_fitted);
        EXPECT_EQ(CShipConstructScreen::IsTypeAtLimit(design, c.m_type), c.m_atLimit)
            << "type " << c.m_type << " with " << c.m_fitted.size() << " fitted";
    }
    // Records past the design's pod count are not fitted parts.
    fit({COMPONENT_ENGINE});
    design.m_numPods = 0;
    EXPECT_FALSE(CShipConstructScreen::IsTypeAtLimit(design, COMPONENT_ENGINE));
}

TEST(ShipSelectName, BlanksGoAndFortySevenCharactersAreKept)
{
    EXPECT_EQ(CShipSelectScreen::TakeDesignName("MY SHIP"), "MYSHIP");
    EXPECT_EQ(CShipSelectScreen::TakeDesignName("   "), "");
    const std::string longName(60, 'A');
    EXPECT_EQ(CShipSelectScreen::TakeDesignName(longName), std::string(47, 'A'));
    // Blanks count towards the 47 typed characters before they are taken out.
    EXPECT_EQ(CShipSelectScreen::TakeDesignName(std::string(46, ' ') + "AB"), "A");
}

TEST_F(ShipScreensHeadlessTest, ANewDesignIsNamedFittedCommittedAndLaunched)
{
    ASSERT_NO_FATAL_FAILURE(StartAtShipSelect());
    CFrontEnd* frontEnd = FindFrontEnd();
    CComponentLibrary* library = GetLevelComponentLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->GetShipConfig(2), nullptr);
    ASSERT_EQ(StoreCount(COMPONENT_HULL, 2), 1);
    const int32_t built = Economy().GetCard().m_shipsBuilt;

    // Three empty slots, all open (a hull waits in the stores); the actions wait for a choice.
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipSelectScreen::SELECT_SLOT_FIRST);
    for (int32_t id : {6001, 6002, 6003})
        EXPECT_TRUE(IsEnabled(id)) << id;
    for (int32_t id : {6006, 6007, 6008})
        EXPECT_FALSE(IsEnabled(id)) << id;
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> select = Picture("shipselect.tga", width, height);
    ASSERT_NE(select, nullptr);
    const float scale = static_cast<float>(width) / 640.0f;
    const auto box = [scale](float v) { return static_cast<int32_t>(v * scale); };
    // The designs' panel on the right, with the slots' light captions.
    EXPECT_GT(CountPixels(select.get(), width, box(340), box(90), box(610), box(380), IsPanelBlue),
              box(200) * box(200) / 2);
    EXPECT_GT(CountPixels(select.get(), width, box(342), box(94), box(492), box(130), IsLight), 40);

    // The name popup proposes the slot's name; blanks go from the name typed.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_SLOT_FIRST));
    auto* edit = dynamic_cast<CUIEditBox*>(Control(CShipSelectScreen::NAME_EDIT));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText().substr(0, 6), "Merlin");
    EXPECT_FALSE(IsShown(CShipSelectScreen::NAME_TAKEN));
    EXPECT_TRUE(Select()->IsBusy());
    edit->SetText("MY SHIP");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_CONSTRUCT));
    CShipConfig* design = library->GetShipConfig(2);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->m_ident, "MYSHIP");
    EXPECT_EQ(design->m_storageSlot, 2);
    EXPECT_EQ(frontEnd->GetConstructEditedSlot(), 2);

    // The stores' one hull is the design's: the hull list stays shut, the focus on adding.
    CShipConstructScreen* construct = Construct();
    EXPECT_TRUE(construct->IsNewDesign());
    EXPECT_EQ(design->m_hull, 2);
    EXPECT_EQ(design->m_numPods, 8);
    EXPECT_FALSE(IsEnabled(CShipConstructScreen::CONSTRUCT_HULLS));
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipConstructScreen::CONSTRUCT_ADD);
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_NAME), "MYSHIP");
    Frames(2);
    // No engine: the mass against nothing, and it cannot fly.
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_MASS), "160/0!");
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_CAN_FLY), "No");

    // An engine at the first slot; a generator is carried, and dropped with the back key.
    ASSERT_NO_FATAL_FAILURE(FitFromStores(COMPONENT_ENGINE));
    EXPECT_EQ(design->m_pods[0].m_type, COMPONENT_ENGINE);
    EXPECT_EQ(StoreCount(COMPONENT_ENGINE, 0), 0);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_ADD));
    // The engine is at its limit: the category list leaves it out.
    for (int32_t i = 0; i < construct->GetCategoryCount(); ++i)
        EXPECT_NE(construct->GetCategoryType(i), COMPONENT_ENGINE);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_DEFINITIONS));
    CShipConstruct* model = frontEnd->GetShipConstruct();
    ASSERT_TRUE(model->IsCarrying());
    Frames(2);
    Tap(SDL_SCANCODE_W);
    EXPECT_FALSE(model->IsCarrying());
    EXPECT_FALSE(construct->IsAdding());
    EXPECT_EQ(StoreCount(COMPONENT_GENERATOR, 0), 1);

    // The generator right of the engine, the tractor beam below it, a gun left of that.
    ASSERT_NO_FATAL_FAILURE(FitFromStores(COMPONENT_GENERATOR, SDL_SCANCODE_RIGHT));
    ASSERT_NO_FATAL_FAILURE(FitFromStores(COMPONENT_GRAVITY_BEAM, SDL_SCANCODE_DOWN));
    ASSERT_NO_FATAL_FAILURE(FitFromStores(COMPONENT_WEAPON_PROJECTILE_GUN, SDL_SCANCODE_LEFT));
    const int32_t gunPod = design->GetPodIndexAtCell(CVector2(0.0f, 1.0f));
    ASSERT_GE(gunPod, 0);
    EXPECT_EQ(design->m_pods[gunPod].m_type, COMPONENT_WEAPON_PROJECTILE_GUN);
    EXPECT_EQ(design->m_pods[design->GetPodIndexAtCell(CVector2(1.0f, 0.0f))].m_type, COMPONENT_GENERATOR);
    EXPECT_EQ(design->m_pods[design->GetPodIndexAtCell(CVector2(1.0f, 1.0f))].m_type, COMPONENT_GRAVITY_BEAM);
    EXPECT_TRUE(design->IsInWeaponGroup(1, gunPod));
    Frames(2);
    // Engine 40 of the generator's 100; the rated 300 moves the hull and the parts; the gun in
    // group 1 and the tractor beam make it a miner.
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_CAN_FLY), "Yes");
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_CAN_MINE), "Yes");
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_SYSTEMS_ENERGY), "40/100");
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_GROUP1), "1");

    // Edit mode: the cursor's pod opens its popup; returned to the stores, its record empties.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_EDIT));
    EXPECT_TRUE(construct->IsEditing());
    Frames(8);
    const std::unique_ptr<uint32_t[]> grid = Picture("shipconstruct.tga", width, height);
    ASSERT_NE(grid, nullptr);
    const CVector2 cursor = model->GetCursor();
    CShipConfigPod* pod = model->GetPodAtCell(static_cast<int32_t>(cursor.x), static_cast<int32_t>(cursor.y));
    ASSERT_NE(pod, nullptr);
    const ComponentType podType = pod->m_type;
    ASSERT_EQ(podType, COMPONENT_WEAPON_PROJECTILE_GUN);
    // The pod information panel describes the pod under the cursor: its mass label and value.
    EXPECT_EQ(Text(CShipConstructScreen::CONSTRUCT_PANEL + 1), "Mass");
    EXPECT_NE(Text(CShipConstructScreen::CONSTRUCT_PANEL + 2), ".");
    // The hull's dark blue plate behind the grid, the pods' light icons on it, and the panel.
    EXPECT_GT(CountPixels(grid.get(), width, box(45), box(45), box(135), box(85), IsPanelBlue), box(40) * box(20));
    EXPECT_GT(CountPixels(grid.get(), width, box(40), box(40), box(115), box(90), IsLight), 30);
    EXPECT_GT(CountPixels(grid.get(), width, box(322), box(200), box(622), box(290), IsLight), 60);
    EXPECT_GT(CountPixels(grid.get(), width, box(322), box(40), box(622), box(460), IsPanelBlue),
              box(280) * box(380) / 2);

    Tap(SDL_SCANCODE_RETURN);
    ASSERT_NE(construct->GetPopup(), kNoHandle);
    EXPECT_TRUE(construct->IsBusy());
    const int32_t held = StoreCount(podType, pod->m_definition);
    const std::unique_ptr<uint32_t[]> popup = Picture("modifypod.tga", width, height);
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(CountPixels(popup.get(), width, box(62), box(318), box(298), box(468), IsPanelBlue),
              box(200) * box(120) / 2);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::POD_RETURN));
    EXPECT_TRUE(IsEnabled(CShipConstructScreen::POD_CONFIRM));
    EXPECT_FALSE(IsEnabled(CShipConstructScreen::POD_RETURN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::POD_CONFIRM));
    EXPECT_EQ(construct->GetPopup(), kNoHandle);
    EXPECT_EQ(pod->m_type, COMPONENT_NONE);
    EXPECT_EQ(StoreCount(podType, 0), held + 1);
    EXPECT_FALSE(design->IsInWeaponGroup(1, gunPod));
    EXPECT_FALSE(construct->IsEditing());

    // Done: the design is committed, its hull gone from the stores, and ship select lists it.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_DONE));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_SELECT));
    EXPECT_FALSE(construct->IsNewDesign());
    EXPECT_EQ(StoreCount(COMPONENT_HULL, 2), 0);
    EXPECT_EQ(Economy().GetCard().m_shipsBuilt, built + 1);
    EXPECT_EQ(*Economy().GetShipSlotHull(2), 320);
    EXPECT_EQ(Text(CShipSelectScreen::SELECT_HULL_FIRST), "Hull: 100%");
    // Without a hull in the stores the other empty slots cannot start a design.
    EXPECT_FALSE(IsEnabled(6002));
    EXPECT_FALSE(IsEnabled(6003));

    // The design flies from the station menu.
    frontEnd->SetMode(FLOW_MODE_PLAY);
    ASSERT_TRUE(RunFramesUntil([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_STATION_MENU; }, 400));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_IN_GAME, CInGameScreen::MENU_LAUNCH_FIRST + 1));
    ASSERT_TRUE(RunFramesUntil([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_PLAY; }, 20));
    EXPECT_EQ(Economy().GetCurrentShipSlot(), 2);
    AppShutdown();
}

TEST_F(ShipScreensHeadlessTest, DesignsAreScrappedOrDismantledAndTakenNamesRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartAtHub());
    CFrontEnd* frontEnd = FindFrontEnd();
    CComponentLibrary* library = GetLevelComponentLibrary();
    ASSERT_NE(StoreDesign(3, "HAULER"), nullptr);
    ASSERT_NE(StoreDesign(4, "LANCER"), nullptr);
    // The lancer has kills, so the record card enters it.
    Economy().GetShipSlotRecord(4)->m_kills = 5;
    Economy().RankDesigns();
    ASSERT_EQ(Economy().GetCard().GetDesign(0).m_name, "LANCER");
    ASSERT_EQ(Economy().GetCard().GetDesign(0).m_state, CDesignEntry::kActive);
    frontEnd->SetScreen(ScreenIndex(SCREEN_SHIP_SELECT));
    Frames(2);
    CShipSelectScreen* select = Select();
    // The highest slot with a design is selected, but the actions wait for a choice; slot 2 is
    // empty and open, so the focus starts there.
    EXPECT_EQ(select->GetSelectedSlot(), 4);
    EXPECT_FALSE(IsEnabled(CShipSelectScreen::SELECT_MODIFY));
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipSelectScreen::SELECT_SLOT_FIRST);
    EXPECT_EQ(Text(CShipSelectScreen::SELECT_HULL_FIRST + 1), "Hull: 50%");
    EXPECT_EQ(Text(CShipSelectScreen::SELECT_HULL_FIRST), "No ship");

    // A name in use by a design is refused; an empty one does nothing.
    ASSERT_NO_FATAL_FAILURE(NameNewDesign(CShipSelectScreen::SELECT_SLOT_FIRST, "HAU LER"));
    EXPECT_NE(select->GetPopup(), kNoHandle);
    EXPECT_TRUE(IsShown(CShipSelectScreen::NAME_TAKEN));
    auto* edit = dynamic_cast<CUIEditBox*>(Control(CShipSelectScreen::NAME_EDIT));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText().find_first_not_of(' '), std::string::npos);
    edit->SetText("   ");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    EXPECT_NE(select->GetPopup(), kNoHandle);
    EXPECT_EQ(library->GetShipConfig(2), nullptr);
    // Escape leaves the popup alone; cancel closes it.
    EXPECT_TRUE(select->IsBusy());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_NO));
    EXPECT_EQ(select->GetPopup(), kNoHandle);
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipSelectScreen::SELECT_SLOT_FIRST);

    // Full stores: the design cannot be dismantled, and says so; it stays as it was.
    ASSERT_NO_FATAL_FAILURE(FillStores());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_SLOT_FIRST + 1));
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipSelectScreen::SELECT_MODIFY);
    EXPECT_TRUE(IsEnabled(CShipSelectScreen::SELECT_DISMANTLE));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_DISMANTLE));
    EXPECT_TRUE(select->IsDismantlePending());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    EXPECT_NE(library->GetShipConfig(3), nullptr);
    EXPECT_TRUE(IsShown(CShipSelectScreen::SELECT_STORES_FULL));
    EXPECT_EQ(select->GetPopup(), kNoHandle);
    EXPECT_FALSE(select->IsDismantlePending());

    // Nor can a pod go back to full stores in the construct screen: it stays fitted.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_MODIFY));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_CONSTRUCT));
    CShipConstructScreen* construct = Construct();
    EXPECT_FALSE(construct->IsNewDesign());
    EXPECT_FALSE(IsEnabled(CShipConstructScreen::CONSTRUCT_HULLS));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_EDIT));
    Frames(8);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_NE(construct->GetPopup(), kNoHandle);
    // The engine is no weapon: the fire groups are not offered.
    EXPECT_FALSE(IsEnabled(CShipConstructScreen::POD_GROUP1));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::POD_RETURN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::POD_CONFIRM));
    const CShipConfig* hauler = library->GetShipConfig(3);
    ASSERT_NE(hauler, nullptr);
    EXPECT_EQ(hauler->m_pods[0].m_type, COMPONENT_ENGINE);
    EXPECT_TRUE(IsShown(CShipConstructScreen::CONSTRUCT_STORES_FULL));
    EXPECT_EQ(Economy().CountUsedStoreSlots(), CStationEconomy::kStoreSlots);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_CONSTRUCT, CShipConstructScreen::CONSTRUCT_DONE));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_SELECT));

    // With room, the dismantled design's parts and hull go into the stores.
    Economy().TakeFromStores(COMPONENT_GENERATOR, 0);
    Economy().TakeFromStores(COMPONENT_GENERATOR, 1);
    Economy().TakeFromStores(COMPONENT_GENERATOR, 2);
    Economy().SetCurrentShipSlot(3);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_SLOT_FIRST + 1));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_DISMANTLE));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    EXPECT_EQ(library->GetShipConfig(3), nullptr);
    EXPECT_EQ(StoreCount(COMPONENT_ENGINE, 0), 1);
    EXPECT_EQ(StoreCount(COMPONENT_WEAPON_PROJECTILE_GUN, 0), 1);
    EXPECT_EQ(StoreCount(COMPONENT_HULL, 1), 1);
    EXPECT_EQ(Economy().GetCurrentShipSlot(), 1);
    EXPECT_EQ(g_pUIManager->GetFocusedControlId(), CShipSelectScreen::SELECT_BACK);
    for (int32_t id : {6006, 6007, 6008})
        EXPECT_FALSE(IsEnabled(id)) << id;

    // Scrapped, a design gives half its parts' and hull's gems back.
    for (int32_t kind = 0; kind < 3; ++kind)
        Economy().SetGemStock(kind, 0);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_SLOT_FIRST + 2));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_SCRAP));
    EXPECT_TRUE(select->IsScrapPending());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_YES));
    EXPECT_EQ(library->GetShipConfig(4), nullptr);
    // Engine 8, 2, 0; gun 6, 0, 0; sparrow hull: each refunded at half.
    const CComponentDef* sparrow = library->GetCategory(COMPONENT_HULL)->GetItem(1);
    EXPECT_EQ(Economy().GetGemStock(0), 4 + 3 + static_cast<int32_t>(sparrow->m_cost.x * 0.5f));
    EXPECT_EQ(Economy().GetGemStock(1), 1 + static_cast<int32_t>(sparrow->m_cost.y * 0.5f));
    // Its card entry is retired, and its name stays taken.
    EXPECT_EQ(Economy().GetCard().GetDesign(0).m_state, CDesignEntry::kRetired);
    ASSERT_NO_FATAL_FAILURE(NameNewDesign(CShipSelectScreen::SELECT_SLOT_FIRST + 2, "LANCER"));
    EXPECT_TRUE(IsShown(CShipSelectScreen::NAME_TAKEN));
    EXPECT_EQ(library->GetShipConfig(4), nullptr);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::POPUP_NO));

    // Back waits while the tutorial holds the player here, then goes to the hub.
    GetMissionState().m_tutorialStep = CShipSelectScreen::kTutorialHeldStep;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_BACK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SHIP_SELECT));
    GetMissionState().m_tutorialStep = kNoTutorialStep;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_BACK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    AppShutdown();
}
