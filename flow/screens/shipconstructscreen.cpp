/*
 * Runs the ship construction page, where one design (the library's ship config at m_editedSlot) is
 * edited on the page host's grid model, with parts taken from and put back into the station
 * economy's stores. The page is idle with the Add, Edit and Done buttons, adding (m_adding) while
 * the category and model lists pick a stored part for the model to carry onto the grid, or editing
 * (m_editing) while selecting a fitted pod opens a popup to return, scrap or group it. Update
 * ticks the model every frame, recomputes the design's mass and energy figures, and turns the
 * model's back and select flags into mode changes. A new design (m_newDesign) may still change
 * hull while no pod is fitted, and is committed when the page is left. m_categoryTable and
 * m_definitionTable map list positions to types and definitions, so they are refilled together
 * with their lists.
 */
#include "scenetable.h"
#include "shipconstructscreen.h"

#include <algorithm>
#include <cstdio>

#include "componentcategory.h"
#include "componentdefs.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "console.h"
#include "game.h"
#include "gamecontrols.h"
#include "hulldef.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "podinfopanel.h"
#include "recordcard.h"
#include "rendersprite.h"
#include "runningservices.h"
#include "screentexts.h"
#include "shipconfig.h"
#include "shipconstruct.h"
#include "stationeconomy.h"
#include "uialertbox.h"
#include "uicontrol.h"
#include "uilistbutton.h"
#include "uimanager.h"
#include "zonemanager.h"

namespace
{
// The two answers for the can-mine and can-fly fields; UpdateStats picks one of them for each
// field.
constexpr StringHandle kConstructYesText = 0x56000003;
constexpr StringHandle kConstructNoText = 0xAB000003;
// The hull picture stands this far from its place: its centre at (150, 165) on the screen.
constexpr float kHullX = 50.0f;
constexpr float kHullY = 50.0f;
constexpr float kHullOffsetX = 100.0f;
constexpr float kHullOffsetY = 115.0f;

// Null when no level library is loaded or it has no category for the type.
const CComponentCategory* Category(int32_t type)
{
    const CComponentLibrary* library = GetLevelComponentLibrary();
    return library != nullptr ? library->GetCategory(type) : nullptr;
}

// Parts that go onto the station rather than into a ship, and hulls, are never fitted as pods.
bool IsFittable(int32_t type)
{
    return type != COMPONENT_HULL && type != COMPONENT_STATION_WEAPON && type != COMPONENT_STATION_VAC;
}

CUIListButton* List(int32_t controlId)
{
    return FindScreenControl<CUIListButton>(controlId);
}

// Zero when no game is running.
uint32_t ConstructGameTime()
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetGameTime() : 0;
}

// The back action is GAME_ACTION_FIRE2. It reads false when the game, its controls or the action
// is missing.
bool IsBackActionDown()
{
    CGame* game = GetGame();
    CGameControls* controls = game != nullptr ? game->GetControls() : nullptr;
    const CActionState* back = controls != nullptr ? controls->GetAction(GAME_ACTION_FIRE2) : nullptr;
    return back != nullptr && back->IsDown();
}

bool IsFocused(int32_t controlId)
{
    return g_pUIManager != nullptr && g_pUIManager->GetFocusedControlId() == controlId;
}

// Figures read as whole numbers, cut towards zero.
int32_t Whole(float value)
{
    // NaN fails both tests. 2147483520 is the largest float below 2^31, so any value outside that
    // range becomes 0 instead of overflowing the cast; 12.9 gives 12 and -3.7 gives -3.
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return 0;
    return static_cast<int32_t>(value);
}

// A mass of 120 against a rating of 100 with warn set shows "120/100!".
void ShowRatio(int32_t controlId, int32_t have, int32_t need, bool warn)
{
    char text[48];
    std::snprintf(text, sizeof text, warn ? "%i/%i!" : "%i/%i", static_cast<int>(have), static_cast<int>(need));
    SetScreenText(controlId, text);
}

void ShowCount(int32_t controlId, int32_t count)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(count));
    SetScreenText(controlId, text);
}
} // namespace

CShipConstructScreen::CShipConstructScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

CShipConstructScreen::~CShipConstructScreen()
{
    m_hullSprite.Release();
}

// The design is the library's own ship config, so every change made through this pointer changes
// that config. Null without a library.
CShipConfig* CShipConstructScreen::Design() const
{
    const CComponentLibrary* library = GetLevelComponentLibrary();
    return library != nullptr ? library->GetShipConfig(m_editedSlot) : nullptr;
}

CShipConstruct* CShipConstructScreen::Model() const
{
    return m_frontEnd.GetShipConstruct();
}

// A position outside the filled part of the table gives COMPONENT_NONE, which callers take as
// "nothing chosen".
int32_t CShipConstructScreen::GetCategoryType(int32_t option) const
{
    return option >= 0 && option < m_categoryCount ? m_categoryTable[option] : COMPONENT_NONE;
}

// Zero when the list is missing.
int32_t CShipConstructScreen::ListSelection(int32_t controlId)
{
    const CUIListButton* list = List(controlId);
    return list != nullptr ? static_cast<int32_t>(list->GetSelection()) : 0;
}

// The "..." option stands in a list that has nothing to offer yet.
void CShipConstructScreen::SetListToPlaceholder(int32_t controlId)
{
    if (CUIListButton* list = List(controlId))
    {
        list->ClearOptions();
        list->AddOption("...");
        list->SetSelection(0);
    }
}

void CShipConstructScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_SHIP_CONSTRUCT);
    ShowControl(SCREEN_SHIP_CONSTRUCT, false);
    m_editedSlot = 0;
    // A missing hull sheet is only logged; the sprite is still created, and it stays hidden until
    // Activate shows it.
    if (!m_hullPicture.LoadFile(kHullSheet, true) && g_pConsole != nullptr)
        g_pConsole->Print("Ship construction: %s could not be loaded; the hulls are not drawn", kHullSheet);
    m_hullSprite.Create(&m_hullPicture, kHullLayer);
    m_hullSprite.m_offset = CVector2(kHullOffsetX, kHullOffsetY);
    m_hullSprite.m_relativePosition = true;
    if (CRenderSprite* sprite = m_hullSprite.GetRenderSprite())
        sprite->SetScreenScaled();
    m_hullSprite.Hide();
    m_newDesign = false;
    m_adding = false;
    m_editing = false;
    m_hullChoice = 0;
    m_chatWindow = kNoHandle;
    m_popup = kNoHandle;
}

// Puts a stored hull into the design. Every pod is reset, the first m_numPods take their positions
// from the hull's slots, both weapon groups are emptied, the slot's hull strength is set to the
// hull's health clamped to INT32_MAX, and the sprite frame becomes hull - 1 (hull 3 gives frame 2,
// hull 0 gives frame 0). A bad store slot, such as -1 from an empty search, or a missing design
// changes nothing.
void CShipConstructScreen::FitHull(int32_t storeSlot)
{
    CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    const CStoreSlot* slot = economy != nullptr ? economy->GetStoreSlot(storeSlot) : nullptr;
    const auto* hull = slot != nullptr ? dynamic_cast<const CHullDef*>(GetLevelComponentDef(COMPONENT_HULL, slot->m_definition))
                                       : nullptr;
    if (design == nullptr || hull == nullptr)
        return;
    design->m_hull = slot->m_definition;
    // A hull with more slots than kMaxPods gets only kMaxPods pods.
    design->m_numPods = std::min(hull->GetNumSlots(), CShipConfig::kMaxPods);
    for (int32_t i = 0; i < CShipConfig::kMaxPods; ++i)
    {
        CShipConfigPod& pod = design->m_pods[i];
        pod = CShipConfigPod();
        if (i < design->m_numPods)
            pod.m_topLeft = hull->m_slots[static_cast<size_t>(i)].m_position;
    }
    design->m_weaponGroup1 = CWeaponGroup();
    design->m_weaponGroup2 = CWeaponGroup();
    // The economy cannot be null here, since the hull was found through one of its store slots.
    if (int32_t* value = economy->GetShipSlotHull(m_editedSlot))
        *value = static_cast<int32_t>(std::min<uint32_t>(hull->m_health, INT32_MAX));
    if (CRenderSprite* sprite = m_hullSprite.GetRenderSprite())
        sprite->m_frame = std::max(design->m_hull - 1, 0);
}

void CShipConstructScreen::Activate()
{
    ShowControl(SCREEN_SHIP_CONSTRUCT, true);
    InstallEvents();
    ShowControl(CONSTRUCT_STORES_FULL, false);
    m_adding = false;
    m_editing = false;
    CUIListButton* hulls = List(CONSTRUCT_HULLS);
    if (hulls != nullptr)
        hulls->ClearOptions();
    m_hullSprite.SetPosition(CVector2(kHullX, kHullY), 1.0f, 1.0f);
    m_hullSprite.Show();

    CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    bool singleHull = false;
    // A new design starts on the first stored hull and lists every stored hull in store search
    // order, the same order ChangeHull walks again to turn a list position back into a store slot.
    if (design != nullptr && m_newDesign && economy != nullptr)
    {
        FitHull(economy->FindFirstInStores(COMPONENT_HULL));
        int32_t options = 0;
        // FindNextInStores continues the search that FindFirstInStores began, so no other store
        // search may run inside this loop.
        for (int32_t slot = economy->FindFirstInStores(COMPONENT_HULL); slot >= 0; slot = economy->FindNextInStores())
        {
            const CComponentDef* hull = GetLevelComponentDef(COMPONENT_HULL, economy->GetStoreSlot(slot)->m_definition);
            if (hulls != nullptr && hull != nullptr)
                hulls->AddOptionId(hull->m_displayName);
            ++options;
        }
        Focus(CONSTRUCT_HULLS);
        if (hulls != nullptr)
            hulls->SetSelection(0);
        m_hullChoice = 0;
        // With one hull or none the list is disabled and focus goes to Add, Edit or Done below;
        // with several, focus stays on the hull list.
        singleHull = options <= 1;
        EnableControl(CONSTRUCT_HULLS, !singleHull);
    }
    else
    {
        const CComponentDef* hull = design != nullptr ? GetLevelComponentDef(COMPONENT_HULL, design->m_hull) : nullptr;
        if (hulls != nullptr && hull != nullptr)
        {
            hulls->AddOptionId(hull->m_displayName);
            hulls->SetSelection(0);
        }
        EnableControl(CONSTRUCT_HULLS, false);
        Focus(CONSTRUCT_EDIT);
        if (CRenderSprite* sprite = m_hullSprite.GetRenderSprite())
            sprite->m_frame = design != nullptr ? std::max(design->m_hull - 1, 0) : 0;
    }
    SetScreenText(CONSTRUCT_NAME, design != nullptr ? design->m_ident.c_str() : "");
    // The part lists hold a placeholder and stay disabled until Add fills them.
    for (int32_t id : {CONSTRUCT_CATEGORIES, CONSTRUCT_DEFINITIONS})
    {
        SetListToPlaceholder(id);
        EnableControl(id, false);
    }
    if (CShipConstruct* model = Model())
    {
        // The grid model is set up for this design and paused until Edit unpauses it.
        model->BeginEdit(m_editedSlot, CVector2(kGridX, kGridY));
        model->SetPaused(true);
    }
    EnableControl(CONSTRUCT_DONE, true);
    const bool canAdd = UpdateAddButton();
    const bool canEdit = UpdateEditButton();
    if (!m_newDesign || singleHull)
        Focus(canAdd ? CONSTRUCT_ADD : canEdit ? CONSTRUCT_EDIT : CONSTRUCT_DONE);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(SCENE_STAR_BAY, true, -1);
    StartInputGuard();
}

void CShipConstructScreen::Deactivate()
{
    ClosePopup();
    CloseChat();
    // The popup and chat close first; a design that is still new is committed on any way off the
    // page.
    if (m_newDesign)
        CommitNewDesign();
    m_adding = false;
    m_editing = false;
    if (CShipConstruct* model = Model())
    {
        model->DropCarried();
        model->ClearBack();
        model->HideAll();
    }
    CScreen::Deactivate();
    m_hullSprite.Hide();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

// Clearing the flag first makes a later call, from Leave and then Deactivate, do nothing. A hull
// missing from the stores is only logged: the ship is still counted, and the slot's kills and
// flight time still start at zero.
void CShipConstructScreen::CommitNewDesign()
{
    m_newDesign = false;
    CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    if (design == nullptr || economy == nullptr)
        return;
    const CComponentDef* hull = GetLevelComponentDef(COMPONENT_HULL, design->m_hull);
    // The slot's hull strength is 0 when the hull has no definition.
    if (int32_t* value = economy->GetShipSlotHull(m_editedSlot))
        *value = hull != nullptr ? static_cast<int32_t>(std::min<uint32_t>(hull->m_health, INT32_MAX)) : 0;
    if (!economy->TakeFromStores(COMPONENT_HULL, design->m_hull) && g_pConsole != nullptr)
        g_pConsole->Print("Ship construction: no store slot holds hull %i for the new design",
                          static_cast<int>(design->m_hull));
    ++economy->GetCard().m_shipsBuilt;
    if (CShipSlotRecord* record = economy->GetShipSlotRecord(m_editedSlot))
    {
        record->m_kills = 0;
        record->m_flightTime = 0;
    }
}

// Engine, generator, gravity beam and shield allow one each, bombs four, drones two, and other
// types have no limit. Only the first m_numPods pods are counted, and the answer is whether one
// more would exceed the limit: two drones fitted give 3 > 2, at the limit; one bomb gives 2 > 4,
// not at the limit.
bool CShipConstructScreen::IsTypeAtLimit(const CShipConfig& design, int32_t type)
{
    int32_t limit = 0;
    switch (type)
    {
    case COMPONENT_ENGINE:
    case COMPONENT_GENERATOR:
    case COMPONENT_GRAVITY_BEAM:
    case COMPONENT_SHIELD: limit = 1; break;
    case COMPONENT_BOMB: limit = 4; break;
    case COMPONENT_DRONE: limit = 2; break;
    default: return false;
    }
    int32_t fitted = 0;
    for (int32_t i = 0; i < design.m_numPods && i < CShipConfig::kMaxPods; ++i)
        fitted += design.m_pods[i].m_type == type ? 1 : 0;
    return fitted + 1 > limit;
}

// Add is usable when any store slot holds a part that is fittable and not at its limit; the scan
// stops at the first one. If none is found, focus moves off Add or the lists to Done and adding
// ends.
bool CShipConstructScreen::UpdateAddButton()
{
    bool canAdd = false;
    const CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    for (int32_t i = 0; design != nullptr && economy != nullptr && i < CStationEconomy::kStoreSlots && !canAdd; ++i)
    {
        const CStoreSlot* slot = economy->GetStoreSlot(i);
        canAdd = slot->m_used && IsFittable(slot->m_type) && !IsTypeAtLimit(*design, slot->m_type);
    }
    EnableControl(CONSTRUCT_ADD, canAdd);
    if (!canAdd)
    {
        if (IsFocused(CONSTRUCT_ADD) ||
            (m_adding && (IsFocused(CONSTRUCT_CATEGORIES) || IsFocused(CONSTRUCT_DEFINITIONS))))
            Focus(CONSTRUCT_DONE);
        m_adding = false;
    }
    return canAdd;
}

// Edit is usable when any of the first m_numPods pods holds a part; if none does, focus moves off
// Edit or the lists to Done and editing ends.
bool CShipConstructScreen::UpdateEditButton()
{
    bool canEdit = false;
    if (const CShipConfig* design = Design())
        for (int32_t i = 0; i < design->m_numPods && i < CShipConfig::kMaxPods && !canEdit; ++i)
            canEdit = design->m_pods[i].m_type != COMPONENT_NONE;
    EnableControl(CONSTRUCT_EDIT, canEdit);
    if (!canEdit)
    {
        if (IsFocused(CONSTRUCT_EDIT) ||
            (m_editing && (IsFocused(CONSTRUCT_CATEGORIES) || IsFocused(CONSTRUCT_DEFINITIONS))))
            Focus(CONSTRUCT_DONE);
        m_editing = false;
    }
    return canEdit;
}

void CShipConstructScreen::UpdateModeButtons()
{
    const bool canAdd = UpdateAddButton();
    const bool canEdit = UpdateEditButton();
    // When both buttons are usable Edit ends up focused, because it is focused second.
    if (canAdd)
        Focus(CONSTRUCT_ADD);
    if (canEdit)
        Focus(CONSTRUCT_EDIT);
    if (!canAdd && !canEdit)
        Focus(CONSTRUCT_DONE);
}

// Offers types in ascending order that are fittable, below their limit and present in the stores,
// up to kMaxCategories. An option is added even when the category is missing (text 0), so a list
// position always matches its table entry.
void CShipConstructScreen::FillCategoryList()
{
    m_categoryCount = 0;
    CUIListButton* list = List(CONSTRUCT_CATEGORIES);
    if (list != nullptr)
        list->ClearOptions();
    const CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    if (design == nullptr || economy == nullptr)
        return;
    for (int32_t type = 0; type < kNumComponentTypes && m_categoryCount < kMaxCategories; ++type)
    {
        if (!IsFittable(type) || IsTypeAtLimit(*design, type) || economy->FindFirstInStores(type) < 0)
            continue;
        const CComponentCategory* category = Category(type);
        if (list != nullptr)
            list->AddOptionId(category != nullptr ? category->GetDisplayText() : 0);
        m_categoryTable[m_categoryCount++] = type;
    }
    if (list != nullptr)
        list->SetSelection(0);
}

// One option per store slot that holds the chosen category, so a model kept in two slots is listed
// twice. With no category chosen, or no economy, the list is left empty.
void CShipConstructScreen::FillDefinitionList()
{
    m_definitionCount = 0;
    CUIListButton* list = List(CONSTRUCT_DEFINITIONS);
    if (list != nullptr)
        list->ClearOptions();
    CStationEconomy* economy = GetRunningStationEconomy();
    const int32_t type = GetCategoryType(ListSelection(CONSTRUCT_CATEGORIES));
    if (economy == nullptr || type == COMPONENT_NONE)
        return;
    for (int32_t slot = economy->FindFirstInStores(type); slot >= 0 && m_definitionCount < kMaxDefinitions;
         slot = economy->FindNextInStores())
    {
        const int32_t definition = economy->GetStoreSlot(slot)->m_definition;
        const CComponentDef* def = GetLevelComponentDef(type, definition);
        if (list != nullptr)
            list->AddOptionId(def != nullptr ? def->m_displayName : 0);
        m_definitionTable[m_definitionCount++] = definition;
    }
    if (list != nullptr)
        list->SetSelection(0);
}

// With hidden set, or an empty or unknown cell under the cursor, both lists show the placeholder.
// Otherwise each list holds a single option naming the pod under the cursor, whose coordinates are
// cut to whole cells.
void CShipConstructScreen::ShowCursorPodInLists(bool hidden)
{
    const CShipConstruct* model = Model();
    const CShipConfigPod* pod =
        model != nullptr ? model->GetPodAtCell(static_cast<int32_t>(model->GetCursor().x),
                                               static_cast<int32_t>(model->GetCursor().y))
                         : nullptr;
    const CComponentCategory* category = pod != nullptr ? Category(pod->m_type) : nullptr;
    const CComponentDef* def = category != nullptr ? category->GetItem(pod->m_definition) : nullptr;
    if (hidden || pod == nullptr || pod->m_type == COMPONENT_NONE || def == nullptr)
    {
        SetListToPlaceholder(CONSTRUCT_CATEGORIES);
        SetListToPlaceholder(CONSTRUCT_DEFINITIONS);
        return;
    }
    if (CUIListButton* list = List(CONSTRUCT_CATEGORIES))
    {
        list->ClearOptions();
        list->AddOptionId(category->GetDisplayText());
        list->SetSelection(0);
    }
    if (CUIListButton* list = List(CONSTRUCT_DEFINITIONS))
    {
        list->ClearOptions();
        list->AddOptionId(def->m_displayName);
        list->SetSelection(0);
    }
}

// Editing shows the pod under the cursor, with its weapon group (1 is checked before 2, and 0
// means none); adding shows the models list's current choice; anything else shows an empty panel,
// marked by COMPONENT_NONE.
void CShipConstructScreen::UpdatePodPanel(bool hidden)
{
    int32_t type = COMPONENT_NONE;
    int32_t definition = 0;
    int32_t group = 0;
    const CShipConstruct* model = Model();
    const CShipConfig* design = Design();
    if (!hidden && m_editing && model != nullptr && design != nullptr)
    {
        const CVector2& cursor = model->GetCursor();
        if (const CShipConfigPod* pod =
                model->GetPodAtCell(static_cast<int32_t>(cursor.x), static_cast<int32_t>(cursor.y)))
        {
            type = pod->m_type;
            definition = pod->m_definition;
            const int32_t index = design->GetPodIndexAtCell(cursor);
            if (IsWeaponType(type))
                group = design->IsInWeaponGroup(1, index) ? 1 : design->IsInWeaponGroup(2, index) ? 2 : 0;
        }
    }
    else if (!hidden && m_adding)
    {
        type = GetCategoryType(ListSelection(CONSTRUCT_CATEGORIES));
        const int32_t option = ListSelection(CONSTRUCT_DEFINITIONS);
        if (option >= 0 && option < m_definitionCount)
            definition = m_definitionTable[option];
        else
            type = COMPONENT_NONE;
    }
    FillPodInfoPanel(CONSTRUCT_PANEL, type, definition, type == COMPONENT_NONE, group);
}

// Recomputed every frame from the fitted pods. The generator's output is assigned rather than
// added, which the limit of one generator allows. A shield's charge rate counts as weapon drain.
// The first engine gives the rated mass and the engine draw, and its energy need also falls into
// system drain through the default case.
void CShipConstructScreen::UpdateStats()
{
    const CShipConfig* design = Design();
    if (design == nullptr)
        return;
    int32_t rated = 0;
    int32_t engineDraw = 0;
    bool engineFound = false;
    int32_t systemDrain = 0;
    int32_t weaponDrain = 0;
    int32_t output = 0;
    int32_t batteries = 0;
    bool tractor = false;
    for (int32_t i = 0; i < design->m_numPods && i < CShipConfig::kMaxPods; ++i)
    {
        const CShipConfigPod& pod = design->m_pods[i];
        const CComponentDef* def = GetLevelComponentDef(pod.m_type, pod.m_definition);
        if (pod.m_type == COMPONENT_NONE || def == nullptr)
            continue;
        switch (pod.m_type)
        {
        case COMPONENT_GENERATOR: output = static_cast<const CGeneratorDef*>(def)->m_outputPerSec; break;
        case COMPONENT_BATTERY: batteries += Whole(static_cast<const CBatteryDef*>(def)->m_maxEnergy); break;
        case COMPONENT_GRAVITY_BEAM: tractor = true; break;
        case COMPONENT_SHIELD: weaponDrain += Whole(static_cast<const CShieldDef*>(def)->m_maxChargeRateSec); break;
        default:
            if (IsWeaponType(pod.m_type))
                weaponDrain += def->m_energyRequirement;
            else
                systemDrain += def->m_energyRequirement;
            break;
        }
        if (pod.m_type == COMPONENT_ENGINE && !engineFound)
        {
            engineFound = true;
            rated = static_cast<const CEngineDef*>(def)->m_massDampingRated;
            engineDraw = def->m_energyRequirement;
        }
    }
    const int32_t mass = design->GetTotalMass();
    // Mass 120 against a rating of 100 shows "120/100!"; system drain 30 against an output of 40
    // shows "30/40".
    ShowRatio(CONSTRUCT_MASS, mass, rated, rated < mass);
    ShowRatio(CONSTRUCT_SYSTEMS_ENERGY, systemDrain, output, output < systemDrain);
    const int32_t totalDrain = systemDrain + weaponDrain;
    const int32_t supply = output + batteries;
    ShowRatio(CONSTRUCT_TOTAL_ENERGY, totalDrain, supply, supply < totalDrain);
    // Only group entries that point inside the fitted pods and still hold a weapon are counted.
    int32_t grouped[2] = {};
    for (int32_t group = 1; group <= 2; ++group)
    {
        const CWeaponGroup& items = design->GetWeaponGroup(group);
        for (int32_t i = 0; i < items.m_count && i < CWeaponGroup::kMaxItems; ++i)
        {
            const int32_t index = items.m_items[i];
            if (index >= 0 && index < design->m_numPods && index < CShipConfig::kMaxPods &&
                IsWeaponType(design->m_pods[index].m_type))
                ++grouped[group - 1];
        }
    }
    ShowCount(CONSTRUCT_GROUP1, grouped[0]);
    ShowCount(CONSTRUCT_GROUP2, grouped[1]);
    // Can mine needs at least one grouped weapon, a gravity beam and some output; can fly needs
    // output, an engine rating and enough output for the engine's draw.
    SetScreenTextId(CONSTRUCT_CAN_MINE,
                    grouped[0] + grouped[1] > 0 && tractor && output > 0 ? kConstructYesText : kConstructNoText);
    SetScreenTextId(CONSTRUCT_CAN_FLY,
                    output > 0 && rated > 0 && output >= engineDraw ? kConstructYesText : kConstructNoText);
}

void CShipConstructScreen::Update()
{
    CShipConstruct* model = Model();
    if (model == nullptr)
        return;
    model->Update();
    UpdateStats();
    const bool overlaid = m_popup != kNoHandle || m_chatWindow != kNoHandle;
    const bool rightMouse = g_pUIManager != nullptr && g_pUIManager->IsRightMouseDown();
    // A back comes from the model's flag, the back action or the right mouse button, and is
    // ignored while a popup or chat is open. It pauses the model, ends the mode and focuses that
    // mode's button.
    if ((model->IsBackSet() || IsBackActionDown() || rightMouse) && !overlaid)
    {
        EnableControl(CONSTRUCT_DONE, true);
        UpdateAddButton();
        UpdateEditButton();
        EnableControl(CONSTRUCT_CATEGORIES, false);
        EnableControl(CONSTRUCT_DEFINITIONS, false);
        if (m_editing)
        {
            m_editing = false;
            model->SetPaused(true);
            Focus(CONSTRUCT_EDIT);
        }
        else if (m_adding)
        {
            m_adding = false;
            model->SetPaused(true);
            Focus(CONSTRUCT_ADD);
        }
        // What was carried goes back untouched: the stores give it up only when it is placed.
        model->DropCarried();
        model->ClearBack();
    }
    else if (model->IsSelectSet())
    {
        model->ClearSelect();
        const CVector2& cursor = model->GetCursor();
        const CShipConfigPod* pod =
            model->GetPodAtCell(static_cast<int32_t>(cursor.x), static_cast<int32_t>(cursor.y));
        // Selecting a filled cell while editing opens the pod popup on its action page. While
        // adding, a select ends the add: the lists refill from the stores as they now stand and
        // the buttons are recomputed.
        if (m_editing && pod != nullptr && !overlaid)
        {
            model->SetPaused(true);
            OpenPopup(kPodLayout, POD_RETURN);
            ShowPodPage(false);
            StartInputGuard();
        }
        else if (m_adding)
        {
            EnableControl(CONSTRUCT_DONE, true);
            FillCategoryList();
            FillDefinitionList();
            UpdateModeButtons();
            m_adding = false;
        }
    }
    // Each frame the lists and the panel follow the mode, so they never show a stale pod.
    if (m_editing)
    {
        ShowCursorPodInLists(false);
        UpdatePodPanel(false);
    }
    else if (m_adding)
    {
        UpdatePodPanel(false);
    }
    else
    {
        ShowCursorPodInLists(true);
        UpdatePodPanel(true);
    }
}

// The confirmation page enables only Confirm and Back; the action page enables the rest, with the
// group buttons only for a weapon pod.
void CShipConstructScreen::ShowPodPage(bool confirmation)
{
    EnableControl(POD_CONFIRM, confirmation);
    EnableControl(POD_BACK, confirmation);
    for (int32_t id : {POD_RETURN, POD_SCRAP, POD_LEAVE})
        EnableControl(id, !confirmation);
    bool weapon = false;
    if (const CShipConstruct* model = Model())
        if (const CShipConfigPod* pod = model->GetPodAtCell(static_cast<int32_t>(model->GetCursor().x),
                                                             static_cast<int32_t>(model->GetCursor().y)))
            weapon = IsWeaponType(pod->m_type);
    EnableControl(POD_GROUP1, !confirmation && weapon);
    EnableControl(POD_GROUP2, !confirmation && weapon);
}

// Applies m_pendingPodAction to the pod under the cursor. POD_LEAVE, or an empty cell, changes
// nothing and the popup just closes. In every case editing ends and the buttons are recomputed.
void CShipConstructScreen::ConfirmPodAction()
{
    EnableControl(CONSTRUCT_DONE, true);
    CShipConstruct* model = Model();
    CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    if (model != nullptr && design != nullptr && economy != nullptr)
    {
        const CVector2 cursor = model->GetCursor();
        const int32_t x = static_cast<int32_t>(cursor.x);
        const int32_t y = static_cast<int32_t>(cursor.y);
        CShipConfigPod* pod = model->GetPodAtCell(x, y);
        const bool filled = pod != nullptr && pod->m_type != COMPONENT_NONE;
        bool remove = false;
        if (filled && m_pendingPodAction == POD_RETURN)
        {
            // A part the stores cannot take stays fitted rather than vanish.
            remove = economy->AddToStores(pod->m_type, pod->m_definition);
            ShowControl(CONSTRUCT_STORES_FULL, !remove);
        }
        else if (filled && m_pendingPodAction == POD_SCRAP)
        {
            if (const CComponentDef* def = GetLevelComponentDef(pod->m_type, pod->m_definition))
                economy->AddGems(def->m_cost);
            remove = true;
        }
        else if (filled && m_pendingPodAction == POD_GROUP1)
            design->AddToWeaponGroup(1, cursor);
        else if (filled && m_pendingPodAction == POD_GROUP2)
            design->AddToWeaponGroup(2, cursor);
        if (remove)
        {
            // A removed pod is taken out of both weapon groups before it is cleared.
            design->RemoveFromWeaponGroups(x, y);
            pod->m_type = COMPONENT_NONE;
            pod->m_definition = 0;
        }
    }
    ClosePopup();
    UpdateModeButtons();
    m_editing = false;
}

// The hull cannot change while any pod is fitted, or when the chosen position finds no store slot;
// either way the list goes back to m_hullChoice. Choice 2 walks to the third store slot holding a
// hull.
void CShipConstructScreen::ChangeHull()
{
    CShipConfig* design = Design();
    CStationEconomy* economy = GetRunningStationEconomy();
    CUIListButton* hulls = List(CONSTRUCT_HULLS);
    if (design == nullptr || economy == nullptr || hulls == nullptr)
        return;
    bool fitted = false;
    for (int32_t i = 0; i < design->m_numPods && i < CShipConfig::kMaxPods; ++i)
        fitted = fitted || design->m_pods[i].m_type != COMPONENT_NONE;
    if (fitted)
    {
        // Parts stand on the hull's slots: the hull stays until they are taken off.
        hulls->SetSelection(static_cast<uint32_t>(m_hullChoice));
        return;
    }
    const int32_t choice = static_cast<int32_t>(hulls->GetSelection());
    int32_t slot = economy->FindFirstInStores(COMPONENT_HULL);
    for (int32_t n = 0; n < choice && slot >= 0; ++n)
        slot = economy->FindNextInStores();
    if (slot < 0)
    {
        hulls->SetSelection(static_cast<uint32_t>(m_hullChoice));
        return;
    }
    m_hullChoice = choice;
    FitHull(slot);
    // The model is set up again for the new hull's slots, keeping its paused state.
    if (CShipConstruct* model = Model())
    {
        const bool paused = model->IsPaused();
        model->BeginEdit(m_editedSlot, CVector2(kGridX, kGridY));
        model->SetPaused(paused);
    }
}

void CShipConstructScreen::OpenChat()
{
    LoadLayout(kChatLayout);
    m_chatWindow = FindControl(CHAT_WINDOW);
    auto* alert = FindScreenControl<CUIAlertBox>(CHAT_ALERT);
    // The chat layout must hold both the window and the alert box; otherwise the problem is logged
    // and no chat opens.
    if (m_chatWindow == kNoHandle || alert == nullptr)
    {
        if (g_pConsole != nullptr)
            g_pConsole->Print("Chat layout %s has no window %i with an alert box %i", kChatLayout,
                              static_cast<int>(CHAT_WINDOW), static_cast<int>(CHAT_ALERT));
        CloseWindow(m_chatWindow);
        return;
    }
    ShowControl(CHAT_WINDOW, true);
    InstallEvents();
    alert->Show();
}

void CShipConstructScreen::CloseChat()
{
    // Does nothing when no chat is open; events are installed again after the window closes.
    if (m_chatWindow == kNoHandle)
        return;
    CloseWindow(m_chatWindow);
    InstallEvents();
}

// Commits a new design, hides the page and its hull, and moves to the ship select screen.
void CShipConstructScreen::Leave()
{
    if (m_newDesign)
        CommitNewDesign();
    ShowControl(SCREEN_SHIP_CONSTRUCT, false);
    m_hullSprite.Hide();
    if (CShipConstruct* model = Model())
        model->HideAll();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    m_frontEnd.SetScreen(ScreenIndex(SCREEN_SHIP_SELECT));
}

void CShipConstructScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    // While the chat is open every event is swallowed, and only the chat window or its alert
    // closes it.
    if (m_chatWindow != kNoHandle)
    {
        if (controlId == CHAT_WINDOW || controlId == CHAT_ALERT)
            CloseChat();
        return;
    }
    CShipConstruct* model = Model();
    const bool sideways = event == UI_EVENT_INPUT && (param == UI_ACTION_LEFT || param == UI_ACTION_RIGHT);
    if (event == UI_EVENT_ACTIVATE)
    {
        switch (controlId)
        {
        case CONSTRUCT_HULLS:
            Focus(UpdateAddButton() ? CONSTRUCT_ADD : UpdateEditButton() ? CONSTRUCT_EDIT : CONSTRUCT_DONE);
            break;
        case CONSTRUCT_CATEGORIES: Focus(CONSTRUCT_DEFINITIONS); break;
        // Editing hands input to the grid: no control keeps focus, the model is unpaused with its
        // step time set to the current game time, and Done stays disabled until a back.
        case CONSTRUCT_EDIT:
            if (m_popup != kNoHandle || model == nullptr)
                break;
            EnableControl(CONSTRUCT_ADD, false);
            EnableControl(CONSTRUCT_EDIT, false);
            ShowControl(CONSTRUCT_STORES_FULL, false);
            m_editing = true;
            g_pUIManager->SetFocus(kNoHandle);
            model->SetPaused(false);
            model->SetLastStepTime(ConstructGameTime());
            EnableControl(CONSTRUCT_DONE, false);
            break;
        case CONSTRUCT_ADD:
            if (m_popup != kNoHandle)
                break;
            for (int32_t id : {CONSTRUCT_ADD, CONSTRUCT_EDIT, CONSTRUCT_HULLS})
                EnableControl(id, false);
            ShowControl(CONSTRUCT_STORES_FULL, false);
            EnableControl(CONSTRUCT_CATEGORIES, true);
            FillCategoryList();
            Focus(CONSTRUCT_CATEGORIES);
            EnableControl(CONSTRUCT_DEFINITIONS, true);
            FillDefinitionList();
            m_adding = true;
            EnableControl(CONSTRUCT_DONE, false);
            break;
        case CONSTRUCT_DEFINITIONS:
        {
            const int32_t type = GetCategoryType(ListSelection(CONSTRUCT_CATEGORIES));
            const int32_t option = ListSelection(CONSTRUCT_DEFINITIONS);
            // Picks up the highlighted model for the grid to carry; a stale position or a missing
            // category does nothing.
            if (!m_adding || model == nullptr || type == COMPONENT_NONE || option < 0 || option >= m_definitionCount)
                break;
            for (int32_t id : {CONSTRUCT_CATEGORIES, CONSTRUCT_DEFINITIONS, CONSTRUCT_ADD, CONSTRUCT_EDIT})
                EnableControl(id, false);
            g_pUIManager->SetFocus(kNoHandle);
            model->PickUpComponent(static_cast<ComponentType>(type), m_definitionTable[option]);
            break;
        }
        case POD_RETURN:
        case POD_SCRAP:
        case POD_GROUP1:
        case POD_GROUP2:
        case POD_LEAVE:
            // Pod actions count only while the pod popup is open; the chosen action waits on the
            // confirmation page.
            if (m_popup == kNoHandle)
                break;
            m_pendingPodAction = controlId;
            ShowPodPage(true);
            Focus(POD_CONFIRM);
            break;
        case POD_CONFIRM:
            if (m_popup != kNoHandle)
                ConfirmPodAction();
            break;
        case POD_BACK:
            if (m_popup == kNoHandle)
                break;
            EnableControl(CONSTRUCT_DONE, true);
            ShowPodPage(false);
            Focus(POD_RETURN);
            break;
        case CONSTRUCT_DONE:
            if (m_popup != kNoHandle)
                break;
            if (GetMissionState().m_tutorialStep == kTutorialStep)
                OpenChat();
            else
                Leave();
            break;
        default: break;
        }
    }
    else if (controlId == CONSTRUCT_CATEGORIES && sideways)
        FillDefinitionList();
    else if (controlId == CONSTRUCT_HULLS && sideways && m_newDesign)
        ChangeHull();
    // Back on Edit or Add moves focus to Done while Done is enabled and no popup or chat is open.
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK &&
        (controlId == CONSTRUCT_EDIT || controlId == CONSTRUCT_ADD) && IsScreenControlEnabled(CONSTRUCT_DONE) &&
        m_popup == kNoHandle && m_chatWindow == kNoHandle)
        Focus(CONSTRUCT_DONE);
}
