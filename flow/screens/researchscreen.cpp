/*
 * Runs the station's research screen, which has two modes sharing one set of list controls:
 * upgrade, which raises a category's research level, and manufacture, which builds a count of one
 * model. The state of both projects lives in the station economy, and m_upgradeMode decides which
 * project the lists, cost, panel and status read and write. Focusing a mode button previews that
 * mode. Activating it enters the lists, and start, pause and cancel lead back to the mode buttons
 * through ReturnToModeButtons. Update refreshes the stocks, free crew, rate, graph and back key
 * every frame. While a tutorial chat window is open, OnEvent ignores everything except the chat's
 * alert.
 */
#include "researchscreen.h"

#include "podinfopanel.h"

#include <algorithm>
#include <string>

#include "componentcategory.h"
#include "componentdef.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "flowinterface.h"
#include "game.h"
#include "gamecontrols.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "screentexts.h"
#include "stationeconomy.h"
#include "stationpages.h"
#include "uialertbox.h"
#include "uicontrol.h"
#include "uilistbutton.h"
#include "uimanager.h"
#include "uistatictext.h"
#include "vector2.h"
#include "widestring.h"
#include "zonemanager.h"

namespace
{
// The status texts, by project state.
constexpr StringHandle kNotStarted = 0x25000003;
constexpr StringHandle kPaused = 0x83000001;
constexpr StringHandle kStalled = 0xD6000004;
constexpr StringHandle kRunning = 0x8C000003;

// The gem bars' places, by kind, and their width.
constexpr float kGemBarX[3] = {420.0f, 360.0f, 300.0f};
constexpr float kGemBarY = 168.0f;
constexpr int32_t kGemBarWidth = 20;
// Where the project's cost graph is drawn.
constexpr float kGraphX = 64.0f;
constexpr float kGraphY = 164.0f;
constexpr float kGraphWidth = 142.0f;
constexpr float kGraphHeight = 70.0f;
// The status text switches between shown and hidden once per this many milliseconds of game time
// (see the end of Update).
constexpr uint32_t kBlinkMs = 250;
// The action the back key raises.
constexpr int32_t kBackAction = 1;
// The categories whose availability the story's research chats wait for, in their order.
constexpr int32_t kResearchEventCategories[] = {COMPONENT_SHIELD, COMPONENT_DRONE, COMPONENT_WEAPON_PINBEAM,
                                                COMPONENT_BOMB, COMPONENT_WEAPON_LASER};
// The tutorial's lessons: the crew they need, and the hull model of the second.
constexpr int32_t kTutorialRate = 5;
constexpr int32_t kTutorialHullDefinition = 2;

// The economy is looked up afresh on every call. A null result means there is no station, and each
// caller checks for it.
CStationEconomy* Economy()
{
    return FindStationEconomy();
}

bool HasRemaining(const CVector3& remaining)
{
    // A cost counts as owed while any of its three parts is positive; zero or negative parts count
    // as paid.
    return remaining.x > 0.0f || remaining.y > 0.0f || remaining.z > 0.0f;
}

// The first model a category's manufacture may build: hulls start at 1 (0 is the escape pod's).
int32_t FirstBuildable(int32_t type)
{
    return type == COMPONENT_HULL ? 1 : 0;
}

// The models of a category the library holds: the research level cannot reach past them.
int32_t DefinitionCount(int32_t type)
{
    // The count is capped at CComponentCategory::kMaxDefs and is 0 when the library or the
    // category is missing.
    const CComponentLibrary* library = FindStationLibrary();
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    return category != nullptr ? std::min(category->GetCount(), CComponentCategory::kMaxDefs) : 0;
}

uint32_t ResearchGameTime()
{
    // Without a game this reads 0, which only holds the status blink in place.
    CGame* game = GetGame();
    return game != nullptr ? game->GetGameTime() : 0;
}
} // namespace

CResearchScreen::~CResearchScreen()
{
    CloseWindow(m_chatWindow);
}

// m_start being nonzero marks a project as started. The running flags are seeded from it here and
// again in Activate, and Update clears them once a project ends.
void CResearchScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_RESEARCH);
    ShowControl(SCREEN_RESEARCH, false);
    m_upgradeMode = true;
    CStationEconomy* economy = Economy();
    m_upgradeRunning = economy != nullptr && economy->GetUpgradeProject().m_start != 0;
    m_manufactureRunning = economy != nullptr && economy->GetManufactureProject().m_start != 0;
    m_chatWindow = kNoHandle;
    m_blinkState = false;
    m_blinkTime = 0;
}

// A missing control or an option outside the list is ignored, so callers may pass values like rate
// - 1 without checking bounds.
void CResearchScreen::SelectList(int32_t controlId, int32_t option)
{
    if (auto* list = FindScreenControl<CUIListButton>(controlId))
        if (option >= 0 && static_cast<size_t>(option) < list->GetOptionCount())
            list->SetSelection(static_cast<uint32_t>(option));
}

int32_t CResearchScreen::GetListSelection(int32_t controlId) const
{
    const auto* list = FindScreenControl<CUIListButton>(controlId);
    // A missing list reads as selection 0.
    return list != nullptr ? static_cast<int32_t>(list->GetSelection()) : 0;
}

// The station's crew minus the crew on both projects. Example: 20 crew with 5 on manufacture and 8
// on upgrade leaves 7.
int32_t CResearchScreen::GetFreeCrew() const
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return 0;
    return economy->GetStationCrew() - economy->GetManufactureProject().m_rate - economy->GetUpgradeProject().m_rate;
}

// Manufacture is always offered; upgrade is enabled only while the economy reports research as
// available.
void CResearchScreen::ShowModeButtons()
{
    CStationEconomy* economy = Economy();
    ShowControl(RND_MANUFACTURE, true);
    EnableControl(RND_MANUFACTURE, true);
    ShowControl(RND_UPGRADE, true);
    EnableControl(RND_UPGRADE, economy != nullptr && economy->IsResearchAvailable());
}

// Activate always opens in manufacture mode with the lists disabled, so focus starts on the mode
// buttons.
void CResearchScreen::Activate()
{
    ShowControl(SCREEN_RESEARCH, true);
    InstallEvents();
    CStationEconomy* economy = Economy();
    m_upgradeRunning = economy != nullptr && economy->GetUpgradeProject().m_start != 0;
    m_manufactureRunning = economy != nullptr && economy->GetManufactureProject().m_start != 0;
    SetPageHudShown(true);
    ShowStationGemBars(m_frontEnd, kGemBarWidth);
    m_blinkTime = 0;
    StartInputGuard();
    m_upgradeMode = false;
    ShowControl(RND_MANUFACTURE, true);
    EnableControl(RND_MANUFACTURE, true);
    Focus(RND_MANUFACTURE);
    EnableControl(RND_BACK, true);
    SetListsEnabled(false, false);
    // The categories must be filled first, because ShowManufactureDetails reads the selected
    // category from m_listed.
    FillManufactureCategories();
    ShowManufactureDetails();
    ShowModeButtons();
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBackdropScene, true, -1);
}

// The chat is closed first so that the bars flag it cleared is restored before the screen goes.
void CResearchScreen::Deactivate()
{
    CloseChat();
    CScreen::Deactivate();
    HideStationGemBars(m_frontEnd);
    SetPageHudShown(false);
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

// The count list is disabled and reset to 0, since an upgrade has no count.
void CResearchScreen::FillUpgradeCategories()
{
    EnableControl(RND_COUNT, false);
    SelectList(RND_COUNT, 0);
    m_listed.clear();
    CStationEconomy* economy = Economy();
    auto* list = FindScreenControl<CUIListButton>(RND_CATEGORY);
    if (economy == nullptr || list == nullptr)
        return;
    list->ClearOptions();
    const CUpgradeProject& project = economy->GetUpgradeProject();
    // A project that is started or still owes cost pins the list to its own category and locks it.
    if (HasRemaining(project.m_remaining) || project.m_start != 0)
    {
        m_listed.push_back(project.m_category);
        EnableControl(RND_CATEGORY, false);
        m_shownCategory = project.m_category;
    }
    else
    {
        for (int32_t type = 0; type < kCategories; ++type)
        {
            const CResearchCategory* category = economy->GetCategory(type);
            // Only categories that pass the zone gate, are available, and have a level from 0 to
            // their limit are offered. A level equal to the limit is still listed.
            if (category != nullptr && economy->PassesZoneGate(type) && category->m_available &&
                category->m_level >= 0 && category->m_level <= category->m_limit)
                m_listed.push_back(type);
        }
    }
    ListCategories(*list);
}

// Clears m_listed and refills it; a started project, or one still owing cost, shows only its own
// type.
void CResearchScreen::FillManufactureCategories()
{
    EnableControl(RND_COUNT, false);
    m_listed.clear();
    CStationEconomy* economy = Economy();
    auto* list = FindScreenControl<CUIListButton>(RND_CATEGORY);
    if (economy == nullptr || list == nullptr)
        return;
    list->ClearOptions();
    const CManufactureProject& project = economy->GetManufactureProject();
    if (!HasRemaining(project.m_remaining) && project.m_start == 0)
    {
        // A category offers what research has unlocked of it: nothing below its first model.
        for (int32_t type = 0; type < kCategories; ++type)
        {
            const CResearchCategory* category = economy->GetCategory(type);
            // A category is listed only once it has a model beyond its first buildable one.
            // Example: hulls at level 1 give min(1, count) = 1, which is not above 1, so they are
            // not offered until level 2 unlocks model 1.
            if (category != nullptr && category->m_available &&
                std::min(category->m_level, DefinitionCount(type)) > FirstBuildable(type))
                m_listed.push_back(type);
        }
        m_shownCategory = m_listed.empty() ? 0 : m_listed.front();
        // Resets the model choice to the first model of the new listing.
        SelectList(RND_DEFINITION, 0);
    }
    else
    {
        m_listed.push_back(project.m_type);
        EnableControl(RND_CATEGORY, false);
        m_shownCategory = project.m_type;
    }
    ListCategories(*list);
}

// The order of m_listed matches the option indexes, which GetSelectedCategory relies on. Ending
// with selection 0 and a status update with the buttons off keeps the preview consistent.
void CResearchScreen::ListCategories(CUIListButton& list)
{
    const CComponentLibrary* library = FindStationLibrary();
    for (int32_t type : m_listed)
    {
        const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
        if (category != nullptr && category->GetDisplayText() != 0)
            list.AddOptionId(category->GetDisplayText());
        else
            list.AddOption(ComponentTypeName(type));
    }
    list.SetSelection(0);
    UpdateProjectStatus(true);
}

int32_t CResearchScreen::GetSelectedCategory() const
{
    const int32_t at = GetListSelection(RND_CATEGORY);
    // -1 is returned when the selection falls outside m_listed, for example when nothing is
    // listed.
    return at >= 0 && static_cast<size_t>(at) < m_listed.size() ? m_listed[static_cast<size_t>(at)] : -1;
}

// In upgrade mode the shown model is the one at the category's current level, for the started
// project's category or else the selected one. In manufacture mode it is the started project's
// model, or else the list selection offset by FirstBuildable. Example: hull option 0 means model
// 1.
bool CResearchScreen::GetShownDefinition(int32_t& type, int32_t& definition) const
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return false;
    if (m_upgradeMode)
    {
        const CUpgradeProject& project = economy->GetUpgradeProject();
        // Before an upgrade starts, the category follows the list selection; after it starts, it
        // stays pinned to the project.
        type = project.m_start != 0 ? project.m_category : GetSelectedCategory();
        const CResearchCategory* category = economy->GetCategory(type);
        if (category == nullptr)
            return false;
        definition = category->m_level;
        return true;
    }
    const CManufactureProject& project = economy->GetManufactureProject();
    if (project.m_start != 0)
    {
        type = project.m_type;
        definition = project.m_definition;
        return true;
    }
    type = GetSelectedCategory();
    if (type < 0)
        return false;
    definition = GetListSelection(RND_DEFINITION) + FirstBuildable(type);
    return true;
}

// In upgrade mode the model list holds a single option, the name of the shown model.
void CResearchScreen::ShowUpgradeDetails()
{
    CStationEconomy* economy = Economy();
    auto* list = FindScreenControl<CUIListButton>(RND_DEFINITION);
    if (economy == nullptr || list == nullptr)
        return;
    list->ClearOptions();
    int32_t type = 0;
    int32_t definition = 0;
    if (GetShownDefinition(type, definition))
    {
        CWideString name;
        name.Assign(DefinitionName(type, definition).c_str());
        list->AddOptionString(name);
    }
    list->SetSelection(0);
    ShowDefinition();
    // The rate list is synced from the project only while cost is still owed.
    if (HasRemaining(economy->GetUpgradeProject().m_remaining))
        SelectList(RND_RATE, economy->GetUpgradeProject().m_rate);
    ShowCost();
}

void CResearchScreen::ShowManufactureDetails()
{
    CStationEconomy* economy = Economy();
    auto* list = FindScreenControl<CUIListButton>(RND_DEFINITION);
    if (economy == nullptr || list == nullptr)
        return;
    const CManufactureProject& project = economy->GetManufactureProject();
    // A project that is started or still owes cost fixes the model, count and rate lists to its
    // own values and locks the first two.
    const bool fixed = HasRemaining(project.m_remaining) || project.m_start != 0;
    list->ClearOptions();
    if (fixed)
    {
        CWideString name;
        name.Assign(DefinitionName(project.m_type, project.m_definition).c_str());
        list->AddOptionString(name);
        list->SetSelection(0);
        EnableControl(RND_DEFINITION, false);
        SelectList(RND_COUNT, project.m_count);
        EnableControl(RND_COUNT, false);
        SelectList(RND_RATE, project.m_rate);
    }
    else
    {
        const int32_t type = GetSelectedCategory();
        const CResearchCategory* category = economy->GetCategory(type);
        // Models 0 to level - 1 are known; the library holds at most ten of a category.
        const int32_t known = category != nullptr ? std::min(category->m_level, DefinitionCount(type)) : 0;
        // Example: a drone category at level 3 offers models 0, 1 and 2, while hulls at level 3
        // offer only 1 and 2.
        for (int32_t definition = FirstBuildable(type); definition < known; ++definition)
        {
            CWideString name;
            name.Assign(DefinitionName(type, definition).c_str());
            list->AddOptionString(name);
        }
        list->SetSelection(0);
        // A new choice starts with a count of 1.
        SelectList(RND_COUNT, 1);
    }
    ShowCost();
    ShowDefinition();
}

// With no shown model the panel is drawn blank. The stock figure is refreshed either way.
void CResearchScreen::ShowDefinition()
{
    int32_t type = 0;
    int32_t definition = 0;
    if (GetShownDefinition(type, definition))
        ShowPanel(type, definition);
    else
        ShowPanel(COMPONENT_NONE, 0);
    ShowStock();
}

// Group 0 makes the panel show the per-ship limit rather than a fire group. An upgrade level past
// the library's models finds no definition and gives a blank panel.
void CResearchScreen::ShowPanel(int32_t type, int32_t definition)
{
    // The same panel ship construct shows, for the model the project builds; blank without one.
    const bool blank = FindComponentDef(type, definition) == nullptr;
    FillPodInfoPanel(RND_PANEL, type, definition, blank, 0);
}

// The figure stays 0 unless the economy returns a store slot for the shown model.
void CResearchScreen::ShowStock()
{
    CStationEconomy* economy = Economy();
    int32_t type = 0;
    int32_t definition = 0;
    int32_t count = 0;
    if (economy != nullptr && GetShownDefinition(type, definition))
        if (const CStoreSlot* slot = economy->GetStoreSlot(economy->FindStoreSlot(type, definition)))
            count = slot->m_count;
    SetScreenText(RND_IN_STORES, std::to_string(count).c_str());
}

// A started project shows what it still owes. Otherwise the screen shows the full price of the
// next level (upgrade) or of the model (manufacture). Without an economy the cost texts are left
// as they were.
void CResearchScreen::ShowCost()
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return;
    CVector3 cost(0.0f);
    if (m_upgradeMode)
    {
        const CUpgradeProject& project = economy->GetUpgradeProject();
        if (project.m_start != 0)
            cost = project.m_remaining;
        else if (const CResearchCategory* category = economy->GetCategory(GetSelectedCategory()))
            cost = category->GetCost(category->m_level);
    }
    else
    {
        const CManufactureProject& project = economy->GetManufactureProject();
        int32_t type = 0;
        int32_t definition = 0;
        if (project.m_start != 0)
            cost = project.m_remaining;
        else if (GetShownDefinition(type, definition))
            if (const CComponentDef* def = FindComponentDef(type, definition))
                cost = def->m_cost;
    }
    // Each part is cut to a whole number for display, so 12.7 shows as "12".
    const float parts[3] = {cost.x, cost.y, cost.z};
    for (int32_t k = 0; k < 3; ++k)
        SetScreenText(RND_COST_FIRST + k, std::to_string(static_cast<int32_t>(parts[k])).c_str());
}

// Before a project starts, the state is READY only with crew on it, gems for its full cost and,
// for manufacture, a count and a model. Otherwise it is IDLE. Once started, a held project is
// PAUSED, and one lacking crew, count or gems for what remains is STALLED.
CResearchScreen::ProjectState CResearchScreen::GetProjectState() const
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return PROJECT_IDLE;
    if (m_upgradeMode)
    {
        const CUpgradeProject& project = economy->GetUpgradeProject();
        if (project.m_start == 0)
        {
            const CResearchCategory* category = economy->GetCategory(GetSelectedCategory());
            return project.m_rate >= 1 && category != nullptr &&
                           economy->HasGemsFor(category->GetCost(category->m_level))
                       ? PROJECT_READY
                       : PROJECT_IDLE;
        }
        if (project.m_hold)
            return PROJECT_PAUSED;
        return project.m_rate == 0 || !economy->HasGemsFor(project.m_remaining) ? PROJECT_STALLED : PROJECT_RUNNING;
    }
    const CManufactureProject& project = economy->GetManufactureProject();
    if (project.m_start == 0)
    {
        int32_t type = 0;
        int32_t definition = 0;
        const CComponentDef* def = GetShownDefinition(type, definition) ? FindComponentDef(type, definition) : nullptr;
        return project.m_rate >= 1 && project.m_count >= 1 && def != nullptr && economy->HasGemsFor(def->m_cost)
                   ? PROJECT_READY
                   : PROJECT_IDLE;
    }
    if (project.m_hold)
        return PROJECT_PAUSED;
    return project.m_rate == 0 || project.m_count == 0 || !economy->HasGemsFor(project.m_remaining)
               ? PROJECT_STALLED
               : PROJECT_RUNNING;
}

void CResearchScreen::UpdateProjectStatus(bool buttonsOff)
{
    struct CStatusRow
    {
        StringHandle m_text;
        bool m_pause;
        bool m_cancel;
        bool m_start;
    };
    // The rows are indexed by GetProjectState's value, in the order named by the trailing
    // comments. A paused project enables Start, so Start resumes it.
    static constexpr CStatusRow kRows[] = {
        {kNotStarted, false, false, true}, // ready
        {kNotStarted, false, false, false}, // idle
        {kPaused, false, true, true},       // paused
        {kStalled, false, true, false},     // stalled
        {kRunning, true, true, false},      // running
    };
    const CStatusRow& row = kRows[GetProjectState()];
    SetScreenTextId(RND_STATUS, row.m_text);
    if (CStationEconomy* economy = Economy())
        (m_upgradeMode ? economy->GetUpgradeProject().m_status : economy->GetManufactureProject().m_status) =
            ScreenString(row.m_text);
    // With buttonsOff, all three buttons are disabled whatever the state, which is used while
    // focus is on the mode buttons.
    EnableControl(RND_PAUSE, row.m_pause && !buttonsOff);
    EnableControl(RND_CANCEL, row.m_cancel && !buttonsOff);
    EnableControl(RND_START, row.m_start && !buttonsOff);
}

void CResearchScreen::SetListsEnabled(bool enabled, bool countOff)
{
    // This relies on the ids from RND_CATEGORY to RND_RATE being consecutive with the
    // pause-to-start buttons among them. Those buttons are skipped here and are left to
    // UpdateProjectStatus.
    for (int32_t id = RND_CATEGORY; id <= RND_RATE; ++id)
        if (id < RND_PAUSE || id > RND_START)
            EnableControl(id, enabled);
    if (countOff)
        EnableControl(RND_COUNT, false);
}

// The flags name which project is running. The first two branches refocus and refill the current
// mode when its project runs, and the third handles a current mode with no running project. Every
// path ends with back enabled, the lists disabled and the buttons off.
void CResearchScreen::ReturnToModeButtons(bool upgradeRunning, bool manufactureRunning)
{
    CStationEconomy* economy = Economy();
    if (upgradeRunning && m_upgradeMode)
    {
        EnableControl(RND_UPGRADE, true);
        Focus(RND_UPGRADE);
        ShowControl(RND_MANUFACTURE, true);
        EnableControl(RND_MANUFACTURE, true);
        FillUpgradeCategories();
        ShowUpgradeDetails();
    }
    else if (manufactureRunning && !m_upgradeMode)
    {
        EnableControl(RND_MANUFACTURE, true);
        Focus(RND_MANUFACTURE);
        ShowControl(RND_UPGRADE, true);
        EnableControl(RND_UPGRADE, economy != nullptr && economy->IsResearchAvailable());
        FillManufactureCategories();
        ShowManufactureDetails();
    }
    else
    {
        // The project was cancelled: back to the mode buttons all the same.
        ShowModeButtons();
        Focus(m_upgradeMode ? RND_UPGRADE : RND_MANUFACTURE);
        if (m_upgradeMode)
        {
            FillUpgradeCategories();
            ShowUpgradeDetails();
        }
        else
        {
            FillManufactureCategories();
            ShowManufactureDetails();
        }
    }
    EnableControl(RND_BACK, true);
    SetListsEnabled(false, false);
    UpdateProjectStatus(true);
}

// Hides the other mode button and disables this mode's button and back, so only the lists are live
// until the screen returns to the mode buttons.
void CResearchScreen::EnterLists(bool upgrade)
{
    CStationEconomy* economy = Economy();
    const int32_t other = upgrade ? RND_MANUFACTURE : RND_UPGRADE;
    ShowControl(other, false);
    EnableControl(other, false);
    EnableControl(upgrade ? RND_UPGRADE : RND_MANUFACTURE, false);
    EnableControl(RND_BACK, false);
    SetListsEnabled(true, upgrade);
    // Whether the project has started is read before the refill.
    const bool started = economy != nullptr && (upgrade ? economy->GetUpgradeProject().m_start
                                                        : economy->GetManufactureProject().m_start) != 0;
    // The mode is set before the refill, because the fill and detail methods read m_upgradeMode
    // through GetShownDefinition.
    m_upgradeMode = upgrade;
    if (upgrade)
    {
        FillUpgradeCategories();
        ShowUpgradeDetails();
    }
    else
    {
        FillManufactureCategories();
        ShowManufactureDetails();
    }
    // A running project's subject stays as it is: only its crew can change.
    if (started)
    {
        EnableControl(RND_CATEGORY, false);
        EnableControl(RND_DEFINITION, false);
        EnableControl(RND_COUNT, false);
    }
    // A started project lands on the rate list, the only one still enabled; otherwise focus goes
    // to the category list.
    Focus(started ? RND_RATE : RND_CATEGORY);
    UpdateProjectStatus(false);
}

// Outside the station-weapon and hull lessons every start is allowed. During them only manufacture
// passes, with a count of at most 1 and at least kTutorialRate crew, and only for a station weapon
// or for hull model 2 respectively.
bool CResearchScreen::IsTutorialStartAllowed() const
{
    const int32_t step = GetMissionState().m_tutorialStep;
    if (step != kStepStationWeapon && step != kStepHull)
        return true;
    CStationEconomy* economy = Economy();
    if (economy == nullptr || m_upgradeMode)
        return false;
    const CManufactureProject& project = economy->GetManufactureProject();
    int32_t type = 0;
    int32_t definition = 0;
    if (!GetShownDefinition(type, definition) || project.m_count > 1 || project.m_rate < kTutorialRate)
        return false;
    if (step == kStepStationWeapon)
        return type == COMPONENT_STATION_WEAPON;
    return type == COMPONENT_HULL && definition == kTutorialHullDefinition;
}

// A start refused by the lesson opens the lesson's chat instead.
void CResearchScreen::StartProject()
{
    if (!IsTutorialStartAllowed())
    {
        OpenChat();
        return;
    }
    CStationEconomy* economy = Economy();
    CZoneManager* zones = GetRunningZoneManager();
    // Only READY and PAUSED get past this check.
    if (economy == nullptr || zones == nullptr || GetProjectState() == PROJECT_IDLE ||
        GetProjectState() == PROJECT_STALLED || GetProjectState() == PROJECT_RUNNING)
        return;
    const uint32_t now = zones->GetZoneTime();
    if (m_upgradeMode)
    {
        CUpgradeProject& project = economy->GetUpgradeProject();
        // A paused project only loses its hold. A new one starts at the zone's current time, and
        // the running flag is set only when the economy accepts it.
        if (project.m_start != 0)
            project.m_hold = false;
        else if (economy->StartUpgrade(GetSelectedCategory(), now))
            m_upgradeRunning = true;
    }
    else
    {
        CManufactureProject& project = economy->GetManufactureProject();
        int32_t type = 0;
        int32_t definition = 0;
        if (project.m_start != 0)
            project.m_hold = false;
        else if (GetShownDefinition(type, definition) &&
                 economy->StartManufacture(type, definition, GetListSelection(RND_COUNT), now))
            m_manufactureRunning = true;
    }
    UpdateProjectStatus(false);
    ReturnToModeButtons(m_upgradeRunning, m_manufactureRunning);
}

// Stops the project of the current mode and resets its running flag.
void CResearchScreen::CancelProject()
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return;
    // What the project has paid stays paid.
    economy->StopProject(m_upgradeMode);
    if (m_upgradeMode)
    {
        m_upgradeRunning = false;
        // Passing true for the current mode makes ReturnToModeButtons take its first or second
        // branch, which refocuses that mode's button and refills its lists from the stopped
        // project.
        ReturnToModeButtons(true, false);
    }
    else
    {
        m_manufactureRunning = false;
        ReturnToModeButtons(false, true);
    }
}

// The hull lesson gets its own chat layout; any other step gets the station-weapon one.
void CResearchScreen::OpenChat()
{
    const int32_t step = GetMissionState().m_tutorialStep;
    CloseChat();
    LoadLayout(step == kStepHull ? kHullChat : kStationWeaponChat);
    m_chatWindow = FindControl(CHAT_WINDOW);
    // If the layout has no chat window, m_chatWindow stays kNoHandle and input carries on as
    // normal.
    if (m_chatWindow == kNoHandle)
        return;
    ShowControl(CHAT_WINDOW, true);
    InstallEvents();
    // The bars stay disabled until CloseChat re-enables them.
    m_frontEnd.GetFlags().m_barsEnabled = false;
    if (auto* alert = FindScreenControl<CUIAlertBox>(CHAT_ALERT))
        alert->Show();
}

void CResearchScreen::CloseChat()
{
    if (m_chatWindow == kNoHandle)
        return;
    CloseWindow(m_chatWindow);
    m_frontEnd.GetFlags().m_barsEnabled = true;
}

// Focus moves from category to model, then to count in manufacture or straight to rate in upgrade
// (which has no count), and from rate to the first enabled of start, pause and cancel.
void CResearchScreen::MoveFocusAfter(int32_t controlId)
{
    switch (controlId)
    {
    case RND_CATEGORY: Focus(RND_DEFINITION); break;
    case RND_DEFINITION: Focus(m_upgradeMode ? RND_RATE : RND_COUNT); break;
    case RND_COUNT: Focus(RND_RATE); break;
    case RND_RATE:
        for (int32_t id : {static_cast<int32_t>(RND_START), static_cast<int32_t>(RND_PAUSE),
                           static_cast<int32_t>(RND_CANCEL)})
            if (const CUIControl* button = GetControl(id); button != nullptr && button->IsEnabled())
            {
                Focus(id);
                break;
            }
        break;
    default: break;
    }
}

void CResearchScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    if (controlId == CHAT_ALERT)
    {
        CloseChat();
        return;
    }
    // While a chat is open, every event except its alert is dropped.
    if (m_chatWindow != kNoHandle)
        return;
    if (event == UI_EVENT_ACTIVATE || (controlId == RND_RATE && event == UI_EVENT_BLOCKED_DOWN))
        MoveFocusAfter(controlId);
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return;
    const int32_t step = GetMissionState().m_tutorialStep;
    const bool lesson = step == kStepStationWeapon || step == kStepHull;
    // The lists react only to left and right input, which is how their selection changes.
    const bool horizontal = event == UI_EVENT_INPUT && (param == UI_ACTION_LEFT || param == UI_ACTION_RIGHT);
    switch (controlId)
    {
    case RND_BACK:
        if (event != UI_EVENT_ACTIVATE)
            break;
        // During a lesson, back opens the lesson's chat instead of leaving.
        if (lesson)
        {
            OpenChat();
            break;
        }
        if (CMissionController* missions = FindMissionController())
            missions->StopScene();
        HideStationGemBars(m_frontEnd);
        ShowControl(SCREEN_RESEARCH, false);
        SetPageHudShown(false);
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
        break;
    case RND_UPGRADE:
        if (event == UI_EVENT_ACTIVATE)
        {
            if (lesson)
                OpenChat();
            else
                EnterLists(true);
        }
        else if (event == UI_EVENT_FOCUS)
        {
            m_upgradeMode = true;
            FillUpgradeCategories();
            ShowUpgradeDetails();
        }
        break;
    case RND_MANUFACTURE:
        if (event == UI_EVENT_ACTIVATE)
        {
            EnterLists(false);
        }
        else if (event == UI_EVENT_FOCUS)
        {
            m_upgradeMode = false;
            FillManufactureCategories();
            ShowManufactureDetails();
        }
        break;
    case RND_CATEGORY:
        if (horizontal)
        {
            if (m_upgradeMode)
                ShowUpgradeDetails();
            else
                ShowManufactureDetails();
            UpdateProjectStatus(false);
        }
        break;
    case RND_DEFINITION:
        if (horizontal)
        {
            ShowDefinition();
            ShowCost();
            UpdateProjectStatus(false);
        }
        break;
    case RND_COUNT:
        if (horizontal)
        {
            // A count of 0 is bumped to 1 before it is stored in the manufacture project.
            if (GetListSelection(RND_COUNT) == 0)
                SelectList(RND_COUNT, 1);
            economy->GetManufactureProject().m_count = GetListSelection(RND_COUNT);
            UpdateProjectStatus(false);
        }
        break;
    case RND_RATE:
        if (horizontal)
        {
            // The crew assigned cannot pass the station's crew.
            if (param == UI_ACTION_RIGHT && GetFreeCrew() <= 0)
                SelectList(RND_RATE, GetListSelection(RND_RATE) - 1);
            if (m_upgradeMode)
            {
                economy->GetUpgradeProject().m_rate = GetListSelection(RND_RATE);
            }
            else
            {
                economy->GetManufactureProject().m_rate = GetListSelection(RND_RATE);
                // Until manufacture starts, the count is also copied from its list.
                if (economy->GetManufactureProject().m_start == 0)
                    economy->GetManufactureProject().m_count = GetListSelection(RND_COUNT);
            }
            UpdateProjectStatus(false);
        }
        break;
    case RND_START:
        if (event == UI_EVENT_ACTIVATE)
            StartProject();
        break;
    case RND_PAUSE:
        if (event == UI_EVENT_ACTIVATE)
        {
            (m_upgradeMode ? economy->GetUpgradeProject().m_hold : economy->GetManufactureProject().m_hold) = true;
            // Pausing only sets the hold; the project keeps its crew and what it has paid.
            ReturnToModeButtons(m_upgradeRunning, m_manufactureRunning);
        }
        break;
    case RND_CANCEL:
        if (event == UI_EVENT_ACTIVATE)
            CancelProject();
        break;
    default: break;
    }
}

// Runs every frame: it clears the running flags once projects end, refreshes the gem bars, stock
// and free-crew texts, resyncs the rate list from the project, and draws the project graph.
void CResearchScreen::Update()
{
    CStationEconomy* economy = Economy();
    if (economy == nullptr)
        return;
    if (economy->GetUpgradeProject().m_start == 0)
        m_upgradeRunning = false;
    if (economy->GetManufactureProject().m_start == 0)
        m_manufactureRunning = false;
    UpdateStationGemBars(m_frontEnd, kGemBarX, kGemBarY);
    for (int32_t k = 0; k < 3; ++k)
        SetScreenText(RND_STOCK_FIRST + k, std::to_string(economy->GetGemStock(k)).c_str());
    SetScreenText(RND_FREE_CREW, std::to_string(GetFreeCrew()).c_str());
    SelectList(RND_RATE, m_upgradeMode ? economy->GetUpgradeProject().m_rate : economy->GetManufactureProject().m_rate);
    economy->ShowProjectGraph(CVector2(kGraphX, kGraphY), CVector2(kGraphWidth, kGraphHeight));

    CMissionState& mission = GetMissionState();
    // Each research chat event is raised once its category becomes available; nothing here clears
    // it again.
    for (size_t i = 0; i < std::size(kResearchEventCategories); ++i)
        if (const CResearchCategory* category = economy->GetCategory(kResearchEventCategories[i]))
            if (category->m_available)
                mission.m_frontEndChat.m_researchEvent[i] = true;

    // Back (the key or the right mouse button) leaves the lists for the mode buttons.
    CGame* game = GetGame();
    const CActionState* back = game != nullptr ? game->GetControls()->GetAction(kBackAction) : nullptr;
    const bool backDown = (back != nullptr && back->IsDown()) || (g_pUIManager != nullptr && g_pUIManager->IsRightMouseDown());
    // Back works only with no chat open and the mission's chat done. It takes the crew off
    // projects that have not started and returns to manufacture mode on the mode buttons.
    if (backDown && m_chatWindow == kNoHandle && mission.m_chatWindowDone)
    {
        if (economy->GetUpgradeProject().m_start == 0)
            economy->GetUpgradeProject().m_rate = 0;
        if (economy->GetManufactureProject().m_start == 0)
            economy->GetManufactureProject().m_rate = 0;
        EnableControl(RND_BACK, true);
        Focus(RND_BACK);
        SetListsEnabled(false, false);
        m_upgradeMode = false;
        FillManufactureCategories();
        ShowManufactureDetails();
        ShowModeButtons();
    }

    // The signed difference keeps the timer working across wraparound of the game time. Example:
    // at time 1000 with m_blinkTime 1200 the difference is -200, so nothing happens until 1200.
    if (static_cast<int32_t>(ResearchGameTime() - m_blinkTime) > 0)
    {
        m_blinkTime = ResearchGameTime() + kBlinkMs;
        const auto* status = FindScreenControl<CUIStaticText>(RND_STATUS);
        const char16_t* drawn = status != nullptr ? status->GetDrawnText().GetBuffer() : nullptr;
        const std::u16string shown = drawn != nullptr ? drawn : u"";
        // A status starting with "none" is never hidden; each tick of the timer leaves it shown.
        const bool none = shown.compare(0, 4, u"none") == 0;
        if (m_blinkState && !none)
        {
            ShowControl(RND_STATUS, false);
            m_blinkState = false;
        }
        else
        {
            ShowControl(RND_STATUS, true);
            m_blinkState = true;
        }
    }
}
