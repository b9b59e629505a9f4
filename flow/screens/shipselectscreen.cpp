/*
 * Shows the three design slots with each design's name and hull condition, and lets the player
 * pick one. An occupied slot enables Modify, Scrap and Dismantle. An empty slot opens a name
 * popup, and an accepted name creates the design and opens the construct screen. That screen is
 * always given its edited slot and new-design flag before the switch, since it reads them when it
 * opens. m_selectedSlot is shared by all the actions, and the two pending flags decide whether the
 * popup's Yes removes a design or accepts a name.
 */
#include "scenetable.h"
#include "shipselectscreen.h"

#include <algorithm>
#include <vector>

#include "componentcategory.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "hulldef.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "recordcard.h"
#include "runningservices.h"
#include "screentexts.h"
#include "shipconfig.h"
#include "shipconstructscreen.h"
#include "stationeconomy.h"
#include "textformat.h"
#include "uicontrol.h"
#include "uieditbox.h"
#include "zonemanager.h"

namespace
{
constexpr StringHandle kHullConditionText = 0xA1000003;
constexpr StringHandle kEmptySlotCaption = 0x24000001;
constexpr StringHandle kNoShipText = 0xB7000002;
// The names proposed for a new design in slots 2, 3 and 4.
constexpr StringHandle kProposedNames[CShipSelectScreen::kDesignSlots] = {0x4A000002, 0xAC000004, 0xAA000005};

// May return null; every caller checks before using the library.
CComponentLibrary* Library()
{
    return GetLevelComponentLibrary();
}

// Null both when there is no library and when the slot holds no design, so callers treat both the
// same way.
CShipConfig* DesignIn(int32_t slot)
{
    CComponentLibrary* library = Library();
    return library != nullptr ? library->GetShipConfig(slot) : nullptr;
}

// "Hull: n%": the slot's hull value against the hull definition's health, cut to a whole percent.
void ShowHullCondition(int32_t controlId, int32_t slot, const CComponentDef* hull)
{
    CStationEconomy* economy = GetRunningStationEconomy();
    const int32_t* value = economy != nullptr ? economy->GetShipSlotHull(slot) : nullptr;
    const float health = hull != nullptr ? static_cast<float>(hull->m_health) : 0.0f;
    int32_t percent = 0;
    // Worked example: a hull value of 75 against a health of 150 gives 75 / 150 * 100 = 50. The
    // cast truncates, so 149 of 150 shows 99. With no value or a zero health the line shows 0%.
    if (value != nullptr && health > 0.0f)
        percent = static_cast<int32_t>(static_cast<float>(*value) / health * 100.0f);
    char16_t line[64] = {};
    FormatTextW(line, sizeof line / sizeof line[0], ScreenString(kHullConditionText), static_cast<int>(percent));
    SetScreenTextW(controlId, line);
}

void StopBackdrop()
{
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}
} // namespace

// The root stays hidden until Activate, and -1 marks that no slot is chosen yet.
void CShipSelectScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_SHIP_SELECT);
    ShowControl(SCREEN_SHIP_SELECT, false);
    m_selectedSlot = -1;
    m_popup = kNoHandle;
}

void CShipSelectScreen::Activate()
{
    ShowControl(SCREEN_SHIP_SELECT, true);
    InstallEvents();
    ShowControl(SELECT_STORES_FULL, false);
    // RefreshSlots enables the actions when any design exists, but the loop below disables them
    // again. So right after Activate the three actions stay off until a slot is chosen.
    RefreshSlots();
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(SCENE_STAR_BAY, true, -1);
    StartInputGuard();
    // The actions wait until a slot is chosen.
    for (int32_t id : {SELECT_MODIFY, SELECT_SCRAP, SELECT_DISMANTLE})
        EnableControl(id, false);
    // Cleared so that a Yes cannot act on a choice left over from an earlier visit.
    m_dismantlePending = false;
    m_scrapPending = false;
}

void CShipSelectScreen::Deactivate()
{
    ClosePopup();
    CScreen::Deactivate();
    StopBackdrop();
}

void CShipSelectScreen::RefreshSlots()
{
    // Ends as the last occupied slot, or 0 if none. For example, designs in slots 2 and 4 leave 4
    // selected, and 0 turns the actions off below.
    m_selectedSlot = 0;
    bool focusable[kDesignSlots] = {true, true, true};
    CStationEconomy* economy = GetRunningStationEconomy();
    const bool hullInStores = economy != nullptr && economy->FindFirstInStores(COMPONENT_HULL) >= 0;
    for (int32_t i = 0; i < kDesignSlots; ++i)
    {
        const int32_t slot = kFirstDesignSlot + i;
        EnableControl(SELECT_SLOT_FIRST + i, true);
        if (const CShipConfig* design = DesignIn(slot))
        {
            m_selectedSlot = slot;
            SetScreenText(SELECT_SLOT_FIRST + i, design->m_ident.c_str());
            ShowHullCondition(SELECT_HULL_FIRST + i, slot, design->GetHullDef());
            continue;
        }
        SetScreenTextId(SELECT_SLOT_FIRST + i, kEmptySlotCaption);
        // A new design needs a hull from the stores.
        if (!hullInStores)
        {
            EnableControl(SELECT_SLOT_FIRST + i, false);
            focusable[i] = false;
        }
        SetScreenTextId(SELECT_HULL_FIRST + i, kNoShipText);
    }
    // Focuses the first enabled slot. With no designs and no hull in the stores, every slot is off
    // and the focus falls to Back.
    const bool* first = std::find(std::begin(focusable), std::end(focusable), true);
    Focus(first != std::end(focusable) ? SELECT_SLOT_FIRST + static_cast<int32_t>(first - focusable) : SELECT_BACK);
    for (int32_t id : {SELECT_MODIFY, SELECT_SCRAP, SELECT_DISMANTLE})
        EnableControl(id, m_selectedSlot != 0);
    // The main ship's line uses slot 0 and hull definition 0.
    ShowHullCondition(SELECT_MAIN_HULL, 0, GetLevelComponentDef(COMPONENT_HULL, 0));
}

std::string CShipSelectScreen::TakeDesignName(const std::string& typed)
{
    // The name is cut to length before the spaces go, so the result can be shorter than the limit.
    // With a limit of 8, "A B C D E F" keeps "A B C D " and becomes "ABCD".
    std::string name = typed.substr(0, static_cast<size_t>(kMaxNameLength));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

bool CShipSelectScreen::IsNameTaken(const std::string& name)
{
    // Checks both the live designs and the first kCardNamesChecked designs on the record card.
    // Without an economy, only the live designs are checked.
    for (int32_t slot = kFirstDesignSlot; slot < kFirstDesignSlot + kDesignSlots; ++slot)
        if (const CShipConfig* design = DesignIn(slot))
            if (design->m_ident == name)
                return true;
    CStationEconomy* economy = GetRunningStationEconomy();
    if (economy == nullptr)
        return false;
    const CRecordCard& card = economy->GetCard();
    for (int32_t i = 0; i < kCardNamesChecked; ++i)
        if (card.GetDesign(i).m_name == name)
            return true;
    return false;
}

void CShipSelectScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    if (event == UI_EVENT_ACTIVATE)
    {
        if (controlId >= SELECT_SLOT_FIRST && controlId < SELECT_SLOT_FIRST + kDesignSlots && m_popup == kNoHandle)
            ChooseSlot(kFirstDesignSlot + controlId - SELECT_SLOT_FIRST);
        else if (controlId == SELECT_BACK && m_popup == kNoHandle)
        {
            // Back does nothing while the tutorial holds the player on this screen.
            if (GetMissionState().m_tutorialStep != kTutorialHeldStep)
                LeaveFor(SCREEN_HUB);
        }
        else if (controlId == SELECT_MODIFY && m_popup == kNoHandle)
        {
            // Modify only proceeds when the construct screen exists and the selected slot still
            // holds a design. The slot and the not-new flag are set before SetScreen.
            auto* construct =
                dynamic_cast<CShipConstructScreen*>(m_frontEnd.GetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT)));
            if (construct != nullptr && DesignIn(m_selectedSlot) != nullptr)
            {
                ShowControl(SCREEN_SHIP_SELECT, false);
                construct->SetEditedSlot(m_selectedSlot);
                construct->SetNewDesign(false);
                m_frontEnd.SetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT));
            }
        }
        else if ((controlId == SELECT_SCRAP || controlId == SELECT_DISMANTLE) && m_popup == kNoHandle)
            OpenConfirmation(controlId == SELECT_DISMANTLE);
        else if (controlId == POPUP_YES && m_popup != kNoHandle)
        {
            // Only one of the flags is set while a removal is being confirmed; with neither set,
            // the popup is the name box.
            if (m_scrapPending || m_dismantlePending)
                RemoveDesign(m_dismantlePending);
            else
                AcceptName();
        }
        else if (controlId == POPUP_NO && m_popup != kNoHandle)
        {
            EndPopup();
            Focus(SELECT_SLOT_FIRST);
        }
    }
    const bool backFrom = controlId == SELECT_SLOT_FIRST || controlId == SELECT_SLOT_FIRST + 1 ||
                          controlId == SELECT_SLOT_FIRST + 2 || controlId == SELECT_MODIFY ||
                          controlId == SELECT_SCRAP || controlId == SELECT_DISMANTLE;
    // Back input from a slot or an action button only moves the focus when Back itself is enabled.
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && backFrom && IsScreenControlEnabled(SELECT_BACK))
        Focus(SELECT_BACK);
}

void CShipSelectScreen::ChooseSlot(int32_t slot)
{
    m_selectedSlot = slot;
    ShowControl(SELECT_STORES_FULL, false);
    if (DesignIn(slot) != nullptr)
    {
        for (int32_t id : {SELECT_SCRAP, SELECT_DISMANTLE, SELECT_MODIFY})
            EnableControl(id, true);
        Focus(SELECT_MODIFY);
        return;
    }
    OpenPopup(kNameLayout, NAME_EDIT);
    if (auto* edit = FindScreenControl<CUIEditBox>(NAME_EDIT))
        edit->SetTextW(ScreenString(kProposedNames[slot - kFirstDesignSlot]));
    for (int32_t id : {SELECT_MODIFY, SELECT_SCRAP, SELECT_DISMANTLE})
        EnableControl(id, false);
    ShowControl(NAME_TAKEN, false);
}

void CShipSelectScreen::OpenConfirmation(bool dismantle)
{
    if (DesignIn(m_selectedSlot) == nullptr)
        return;
    ShowControl(SELECT_STORES_FULL, false);
    OpenPopup(kConfirmLayout, POPUP_YES);
    // Exactly one of the flags ends up true, and EndPopup clears both.
    m_scrapPending = !dismantle;
    m_dismantlePending = dismantle;
}

void CShipSelectScreen::AcceptName()
{
    auto* edit = FindScreenControl<CUIEditBox>(NAME_EDIT);
    if (edit == nullptr)
        return;
    const std::string name = TakeDesignName(edit->GetText());
    // A name that is empty after trimming is ignored, and the popup stays open.
    if (name.empty())
        return;
    // A name the ships file could not give back as typed is refused like a taken one.
    if (IsNameTaken(name) || !CShipConfig::IsStorableIdent(name))
    {
        edit->SetText("");
        ShowControl(NAME_TAKEN, true);
        return;
    }
    CComponentLibrary* library = Library();
    auto* construct = dynamic_cast<CShipConstructScreen*>(m_frontEnd.GetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT)));
    // The design is created only when the construct screen exists too, so no design is made that
    // could not be edited.
    CShipConfig* design = library != nullptr && construct != nullptr ? library->StoreNewShipConfig(m_selectedSlot)
                                                                      : nullptr;
    if (design == nullptr)
        return;
    design->SetIdent(name);
    construct->SetEditedSlot(m_selectedSlot);
    construct->SetNewDesign(true);
    if (CStationEconomy* economy = GetRunningStationEconomy())
        if (int32_t* hull = economy->GetShipSlotHull(m_selectedSlot))
        {
            // The slot's hull value starts at the full health of the design's hull definition, so
            // the select screen later shows 100%. Without a definition it starts at 0.
            const CHullDef* hullDef = design->GetHullDef();
            *hull = hullDef != nullptr ? static_cast<int32_t>(hullDef->m_health) : 0;
        }
    EndPopup();
    LeaveFor(SCREEN_SHIP_CONSTRUCT);
}

void CShipSelectScreen::RemoveDesign(bool dismantle)
{
    CShipConfig* design = DesignIn(m_selectedSlot);
    CStationEconomy* economy = GetRunningStationEconomy();
    CComponentLibrary* library = Library();
    if (design == nullptr || economy == nullptr || library == nullptr)
    {
        EndPopup();
        return;
    }
    std::vector<CStoreItem> parts;
    // Bounded by both the design's pod count and the array size.
    for (int32_t i = 0; i < design->m_numPods && i < CShipConfig::kMaxPods; ++i)
        if (design->m_pods[i].m_type != COMPONENT_NONE)
            parts.push_back({design->m_pods[i].m_type, design->m_pods[i].m_definition});
    // The hull goes last, and the scrap loop depends on that to leave it out of its pod refunds.
    parts.push_back({COMPONENT_HULL, design->m_hull});
    // Every part must find a store slot before the design goes, else none would be lost.
    if (dismantle && !economy->HasRoomInStores(parts.data(), static_cast<int32_t>(parts.size())))
    {
        EndPopup();
        ShowControl(SELECT_STORES_FULL, true);
        Focus(SELECT_DISMANTLE);
        return;
    }
    // Retired while the design still holds its ident; the configuration itself is deleted only
    // after the refunds.
    economy->RetireDesign(design->m_ident.c_str(), false);
    if (dismantle)
    {
        for (const CStoreItem& part : parts)
            economy->AddToStores(part.m_type, part.m_definition);
    }
    else
    {
        // The pods' refunds stop once the gem stock takes no more; the hull's is tried anyway.
        for (size_t i = 0; i + 1 < parts.size(); ++i)
        {
            const CComponentDef* def = GetLevelComponentDef(parts[i].m_type, parts[i].m_definition);
            if (def != nullptr && !economy->AddGems(def->m_cost))
                break;
        }
        if (const CComponentDef* hull = GetLevelComponentDef(COMPONENT_HULL, design->m_hull))
            economy->AddGems(hull->m_cost);
    }
    library->DeleteShipConfig(m_selectedSlot);
    // The current ship goes back to the main ship, whichever slot was removed.
    economy->SetCurrentShipSlot(CPageHost::kMainShipSlot);
    RefreshSlots();
    // RefreshSlots may have re-enabled the actions by selecting a remaining design. They are
    // turned off again so that nothing acts before the player chooses.
    for (int32_t id : {SELECT_MODIFY, SELECT_SCRAP, SELECT_DISMANTLE})
        EnableControl(id, false);
    EndPopup();
    if (IsScreenControlEnabled(SELECT_BACK))
        Focus(SELECT_BACK);
}

void CShipSelectScreen::EndPopup()
{
    // Closed before the focus goes: a name box that still has the focus gives the game its keys
    // back as it goes, which taking the focus away to no control would not.
    ClosePopup();
    if (g_pUIManager != nullptr)
        g_pUIManager->SetFocus(kNoHandle);
    // Clearing the flags here means the next Yes is read as a name unless a confirmation sets them
    // again.
    m_scrapPending = false;
    m_dismantlePending = false;
}

void CShipSelectScreen::LeaveFor(int32_t screenId)
{
    ShowControl(SCREEN_SHIP_SELECT, false);
    // The scene started in Activate is stopped on every way out through this method.
    StopBackdrop();
    m_frontEnd.SetScreen(ScreenIndex(screenId));
}
