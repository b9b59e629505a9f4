/*
 * Drives the station page: activation rebuilds the two offer tables of stored turrets, fills each
 * mount's list, shows the hull and plays the backdrop scene. Activating a list either builds the
 * chosen stored part into an empty mount or, on a built mount at its first option, opens the
 * turret popup. The popup has two pages over one set of controls: the action page records return,
 * scrap or leave in m_pendingAction, and the confirm page carries it out in ConfirmTurretAction.
 * Each change re-runs RefreshSlots, whose tables BuildTurret reads back through GetTableEntry.
 */
#include "stationscreen.h"

#include <algorithm>

#include "componentdef.h"
#include "componenttypes.h"
#include "gravdrivescreen.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "screentexts.h"
#include "stationeconomy.h"
#include "stationpages.h"
#include "textformat.h"
#include "turretdef.h"
#include "uicontrol.h"
#include "uilistbutton.h"
#include "widestring.h"
#include "worldinterface.h"

namespace
{
constexpr StringHandle kHullText = 0xC5000003;

int32_t TurretType(const CStationTurretSlot& slot)
{
    return slot.m_weapon ? COMPONENT_STATION_WEAPON : COMPONENT_STATION_VAC;
}

int32_t TurretDefinition(const CStationTurretSlot& slot)
{
    // The stored definition is unsigned; values above INT32_MAX are clamped instead of wrapping
    // negative, e.g. 0x80000000 becomes 2147483647.
    return static_cast<int32_t>(std::min<uint32_t>(slot.m_definition, INT32_MAX));
}

void AddOption(CUIListButton& list, const std::u16string& text)
{
    CWideString option;
    option.Assign(text.c_str());
    list.AddOptionString(option);
}
} // namespace

void CStationScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_STATION);
    ShowControl(SCREEN_STATION, false);
}

int32_t CStationScreen::GetTableEntry(bool centre, int32_t option) const
{
    const int32_t count = centre ? m_centreCount : m_sideCount;
    // Index 0 is the placeholder and never names a store slot, so it and anything at or past the
    // filled count give -1; with a count of 3 only options 1 and 2 are valid.
    if (option < 1 || option >= count)
        return -1;
    return centre ? m_centreTable[option] : m_sideTable[option];
}

void CStationScreen::Activate()
{
    ShowControl(SCREEN_STATION, true);
    InstallEvents();
    // During the turret lesson the way back is disabled and focus starts on the list of mount 1,
    // the first side mount.
    if (GetMissionState().m_tutorialStep == kStepTurret)
    {
        EnableControl(STATION_BACK, false);
        Focus(STATION_CENTRE_SLOT + 1);
    }
    else
    {
        Focus(STATION_BACK);
    }
    RefreshSlots();
    ShowHull();
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBackdropScene, true, -1);
    StartInputGuard();
}

void CStationScreen::Deactivate()
{
    CScreen::Deactivate();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    ClosePopup();
}

void CStationScreen::ShowHull()
{
    CStationEconomy* economy = FindStationEconomy();
    int32_t percent = 0;
    int32_t health = 0;
    int32_t maximum = 0;
    if (economy != nullptr && economy->GetStationHealth(health, maximum) && maximum > 0)
    {
        // Truncated toward zero: 37 of 120 gives 30.83, shown as 30; with no economy or a zero
        // maximum the page shows 0.
        percent = static_cast<int32_t>(static_cast<float>(health) / static_cast<float>(maximum) * 100.0f);
    }
    char16_t text[64] = {};
    FormatTextW(text, sizeof text / sizeof text[0], ScreenString(kHullText), percent);
    SetScreenTextW(STATION_HULL, text);
}

void CStationScreen::RefreshSlots()
{
    CStationEconomy* economy = FindStationEconomy();
    // Entry 0 of each table stands for the list's placeholder option, so real entries start at 1
    // and list option n maps to table entry n.
    m_centreTable[0] = -1;
    m_sideTable[0] = -1;
    m_centreCount = 1;
    m_sideCount = 1;
    // Weapons first, then vacuums, in store order; a table that is full takes no more.
    for (int32_t type : {static_cast<int32_t>(COMPONENT_STATION_WEAPON), static_cast<int32_t>(COMPONENT_STATION_VAC)})
        for (int32_t slot = 0; economy != nullptr && slot < CStationEconomy::kStoreSlots; ++slot)
        {
            const CStoreSlot* held = economy->GetStoreSlot(slot);
            if (held == nullptr || !held->m_used || held->m_type != type)
                continue;
            const auto* def = dynamic_cast<const CTurretDef*>(FindComponentDef(held->m_type, held->m_definition));
            // A missing definition, or one that is not a turret definition, goes to the side
            // table.
            const bool centre = def != nullptr && def->m_centreMount;
            int32_t& count = centre ? m_centreCount : m_sideCount;
            // With kTableSize 20 a table holds at most 19 store slots; further parts for that
            // mount kind are not offered.
            if (count < kTableSize)
                (centre ? m_centreTable : m_sideTable)[count++] = slot;
        }
    for (int32_t k = 0; k < kTurretSlots; ++k)
    {
        auto* list = FindScreenControl<CUIListButton>(STATION_CENTRE_SLOT + k);
        if (list == nullptr)
            continue;
        list->ClearOptions();
        const CStationTurretSlot* turret = economy != nullptr ? economy->GetTurretSlot(k) : nullptr;
        // A built mount offers only its own part's name, so its list has the single option 0,
        // which is what opens the popup.
        if (turret != nullptr && turret->m_built)
        {
            AddOption(*list, DefinitionName(TurretType(*turret), TurretDefinition(*turret)));
        }
        else
        {
            list->AddOption("...");
            const bool centre = k == 0;
            const int32_t* table = centre ? m_centreTable : m_sideTable;
            const int32_t count = centre ? m_centreCount : m_sideCount;
            for (int32_t option = 1; option < count; ++option)
            {
                // A count above 1 only arises when economy was found above, so economy is non-null
                // inside this loop.
                const CStoreSlot* held = economy->GetStoreSlot(table[option]);
                AddOption(*list, DefinitionName(held->m_type, held->m_definition));
            }
        }
        // Each refresh resets the choice to the placeholder, so a build needs a fresh selection.
        list->SetSelection(0);
    }
}

void CStationScreen::BuildTurret(int32_t slot, int32_t option)
{
    CStationEconomy* economy = FindStationEconomy();
    CStationTurretSlot* turret = economy != nullptr ? economy->GetTurretSlot(slot) : nullptr;
    // Mount 0 reads the centre table and the others the side table, matching how RefreshSlots
    // filled their lists.
    const int32_t storeSlot = GetTableEntry(slot == 0, option);
    const CStoreSlot* held = economy != nullptr ? economy->GetStoreSlot(storeSlot) : nullptr;
    if (turret == nullptr || turret->m_built || held == nullptr || !held->m_used)
        return;
    const int32_t type = held->m_type;
    const int32_t definition = held->m_definition;
    // The part is taken before the mount is marked built; if the stores refuse, the mount stays
    // empty.
    if (!economy->TakeFromStores(type, definition))
        return;
    turret->m_built = true;
    turret->m_definition = static_cast<uint32_t>(definition);
    turret->m_weapon = type != COMPONENT_STATION_VAC;
    RefreshSlots();
}

void CStationScreen::OpenTurretPopup(int32_t listId)
{
    m_popupSlot = listId;
    OpenPopup(kTurretPopup, 0);
    ShowPopupPage(false);
    Focus(TURRET_RETURN);
}

void CStationScreen::ShowPopupPage(bool confirm)
{
    // Return, scrap and leave are enabled only on the action page, confirm and cancel only on the
    // confirm page, since both pages share one popup.
    for (int32_t id = TURRET_RETURN; id <= TURRET_LEAVE; ++id)
        EnableControl(id, !confirm);
    EnableControl(TURRET_CONFIRM, confirm);
    EnableControl(TURRET_CANCEL, confirm);
}

void CStationScreen::ConfirmTurretAction()
{
    CStationEconomy* economy = FindStationEconomy();
    // m_popupSlot holds the list's control id, so subtracting the centre slot's id gives the mount
    // index 0 to 4.
    const int32_t slot = m_popupSlot - STATION_CENTRE_SLOT;
    CStationTurretSlot* turret = economy != nullptr ? economy->GetTurretSlot(slot) : nullptr;
    if (turret != nullptr && turret->m_built)
    {
        if (m_pendingAction == TURRET_RETURN)
        {
            // Stores without room keep the turret where it is: no part vanishes.
            economy->ReturnTurretToStores(slot);
        }
        else if (m_pendingAction == TURRET_SCRAP)
        {
            // Scrapped whatever the stock takes of its price.
            if (const CComponentDef* def = FindComponentDef(TurretType(*turret), TurretDefinition(*turret)))
                economy->AddGems(def->m_cost);
            turret->m_built = false;
        }
    }
    ClosePopup();
    Focus(m_popupSlot);
    RefreshSlots();
}

void CStationScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    const bool slotList = controlId >= STATION_CENTRE_SLOT && controlId < STATION_CENTRE_SLOT + kTurretSlots;
    if (event == UI_EVENT_ACTIVATE)
    {
        if (controlId == STATION_BACK)
        {
            ShowControl(SCREEN_STATION, false);
            if (CMissionController* missions = FindMissionController())
                missions->StopScene();
            m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
        }
        else if (slotList)
        {
            const int32_t slot = controlId - STATION_CENTRE_SLOT;
            const auto* list = FindScreenControl<CUIListButton>(controlId);
            const int32_t option = list != nullptr ? static_cast<int32_t>(list->GetSelection()) : 0;
            CStationEconomy* economy = FindStationEconomy();
            const CStationTurretSlot* turret = economy != nullptr ? economy->GetTurretSlot(slot) : nullptr;
            if (turret != nullptr && !turret->m_built && option > 0)
                BuildTurret(slot, option);
            else if (turret != nullptr && turret->m_built && option == 0)
                OpenTurretPopup(controlId);
        }
        else if (controlId >= TURRET_RETURN && controlId <= TURRET_LEAVE && m_popup != kNoHandle)
        {
            // Choosing any action, leave included, only records it and flips to the confirm page;
            // nothing changes until confirm.
            m_pendingAction = controlId;
            ShowPopupPage(true);
            Focus(TURRET_CONFIRM);
        }
        else if (controlId == TURRET_CONFIRM && m_popup != kNoHandle)
        {
            ConfirmTurretAction();
        }
        else if (controlId == TURRET_CANCEL && m_popup != kNoHandle)
        {
            ShowPopupPage(false);
            Focus(TURRET_RETURN);
        }
        else if (controlId == STATION_RECORD_CARD)
        {
            ShowControl(SCREEN_STATION, false);
            // The record card screen is told it came from the station and given the station's
            // card, or null when no economy exists.
            auto* card = dynamic_cast<CGravDriveScreen*>(m_frontEnd.GetScreen(ScreenIndex(SCREEN_GRAV_DRIVE)));
            CStationEconomy* economy = FindStationEconomy();
            if (card != nullptr)
            {
                card->SetFromStation(true);
                card->SetCard(economy != nullptr ? &economy->GetCard() : nullptr);
            }
            if (CMissionController* missions = FindMissionController())
                missions->StopScene();
            m_frontEnd.SetScreen(ScreenIndex(SCREEN_GRAV_DRIVE));
        }
        return;
    }
    if (event != UI_EVENT_INPUT)
        return;
    // Moving up or down off a list resets it to the placeholder, so a part chosen but not
    // activated is not built later.
    if (slotList && (param == UI_ACTION_UP || param == UI_ACTION_DOWN))
        if (auto* list = FindScreenControl<CUIListButton>(controlId))
            list->SetSelection(0);
    // Back from any control from the first mount list to the record card jumps to the Back button,
    // unless the tutorial has disabled it.
    if (param == UI_ACTION_BACK && controlId >= STATION_CENTRE_SLOT && controlId <= STATION_RECORD_CARD)
        if (const CUIControl* back = GetControl(STATION_BACK); back != nullptr && back->IsEnabled())
            Focus(STATION_BACK);
}
