/*
 * Lists the used slots of the station stores a page of kRows at a time, each row showing category,
 * definition and count beside a scrap button that trades one part for gems. m_scrollOffset counts
 * used slots skipped before the first row, and m_rowSlots maps each shown row back to its store
 * slot for Scrap. RefreshRows rebuilds the rows and UpdateScrollButtons re-enables the arrows
 * after each change; the gem bars are shown on activation, placed each frame in Update and hidden
 * on leaving.
 */
#include "storesscreen.h"

#include <algorithm>
#include <string>

#include "componentdef.h"
#include "pagehost.h"
#include "screentexts.h"
#include "stationeconomy.h"
#include "stationpages.h"
#include "uicontrol.h"
#include "uimanager.h"

namespace
{
// The gem bars' places, by kind, and the bars' width.
constexpr float kGemBarX[3] = {530.0f, 500.0f, 470.0f};
constexpr float kGemBarY = 80.0f;
constexpr int32_t kGemBarWidth = 10;
} // namespace

void CStoresScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_STORES);
    ShowControl(SCREEN_STORES, false);
    m_rowsShown = 0;
}

int32_t CStoresScreen::GetRowSlot(int32_t row) const
{
    // Rows past those filled by the last refresh give -1, e.g. row 4 when only 3 rows hold parts.
    return row >= 0 && row < m_rowsShown ? m_rowSlots[row] : -1;
}

int32_t CStoresScreen::CountUsed() const
{
    const CStationEconomy* economy = FindStationEconomy();
    return economy != nullptr ? economy->CountUsedStoreSlots() : 0;
}

void CStoresScreen::Activate()
{
    ShowControl(SCREEN_STORES, true);
    InstallEvents();
    m_scrollOffset = 0;
    m_focusedRow = 0;
    RefreshRows(true);
    Focus(STORES_ANCHOR);
    StartInputGuard();
    UpdateScrollButtons(false);
    SetPageHudShown(true);
    ShowStationGemBars(m_frontEnd, kGemBarWidth);
}

void CStoresScreen::Deactivate()
{
    CScreen::Deactivate();
    HideStationGemBars(m_frontEnd);
    SetPageHudShown(false);
}

void CStoresScreen::Update()
{
    UpdateStationGemBars(m_frontEnd, kGemBarX, kGemBarY);
}

void CStoresScreen::RefreshRows(bool keepFocus)
{
    if (keepFocus)
    {
        // The focused row is read back from the scrap button's control id: rows are kRowStride ids
        // apart, so an id that is no scrap button, or lies beyond the last row, gives -1.
        const int32_t focused = g_pUIManager != nullptr ? g_pUIManager->GetFocusedControlId() : -1;
        const int32_t offset = focused - STORES_ROW_SCRAP;
        m_focusedRow = focused > 0 && offset >= 0 && offset % kRowStride == 0 && offset / kRowStride < kRows
                           ? offset / kRowStride
                           : -1;
        // Focus parks on the anchor while the rows are disabled, so it never sits on a control
        // being turned off.
        Focus(STORES_ANCHOR);
    }
    for (int32_t row = 0; row < kRows; ++row)
    {
        const int32_t base = row * kRowStride;
        ShowControl(STORES_ROW_FRAME + base, false);
        EnableControl(STORES_ROW_SCRAP + base, false);
        ShowControl(STORES_ROW_SCRAP + base, false);
        SetScreenText(STORES_ROW_CATEGORY + base, "");
        SetScreenText(STORES_ROW_DEFINITION + base, "");
        SetScreenText(STORES_ROW_COUNT + base, "");
    }
    m_rowsShown = 0;
    const CStationEconomy* economy = FindStationEconomy();
    int32_t skipped = 0;
    for (int32_t slot = 0; economy != nullptr && slot < CStationEconomy::kStoreSlots && m_rowsShown < kRows; ++slot)
    {
        const CStoreSlot* held = economy->GetStoreSlot(slot);
        if (held == nullptr || !held->m_used)
            continue;
        // Used slots are counted, not store indexes: with offset 2 and parts in slots 0, 3, 5 and
        // 7, the rows show slots 5 and 7.
        if (skipped++ < m_scrollOffset)
            continue;
        const int32_t base = m_rowsShown * kRowStride;
        ShowControl(STORES_ROW_FRAME + base, true);
        EnableControl(STORES_ROW_SCRAP + base, true);
        ShowControl(STORES_ROW_SCRAP + base, true);
        SetScreenTextW(STORES_ROW_CATEGORY + base, CategoryName(held->m_type).c_str());
        SetScreenTextW(STORES_ROW_DEFINITION + base, DefinitionName(held->m_type, held->m_definition).c_str());
        SetScreenText(STORES_ROW_COUNT + base, std::to_string(held->m_count).c_str());
        m_rowSlots[m_rowsShown++] = slot;
    }
    if (!keepFocus)
        return;
    if (m_rowsShown > 0 && m_focusedRow != -1)
    {
        // If the list shrank, focus moves to the last row left, e.g. row 5 with 3 rows shown
        // becomes row 2.
        m_focusedRow = std::min(m_focusedRow, m_rowsShown - 1);
        Focus(STORES_ROW_SCRAP + m_focusedRow * kRowStride);
    }
    else
    {
        Focus(STORES_ANCHOR);
    }
}

void CStoresScreen::UpdateScrollButtons(bool refocus)
{
    const int32_t used = CountUsed();
    const bool up = m_scrollOffset >= 1;
    // Down stays enabled while parts remain below the page: 12 used at offset 3 leaves 9, enabled
    // only if that exceeds kRows.
    const bool down = used - m_scrollOffset > kRows;
    // With refocus, focus leaves an arrow before that arrow is disabled.
    if (refocus && !up)
        Focus(STORES_ANCHOR);
    EnableControl(STORES_SCROLL_UP, up);
    if (refocus && !down)
        Focus(STORES_ANCHOR);
    EnableControl(STORES_SCROLL_DOWN, down);
}

void CStoresScreen::Scrap(int32_t row)
{
    CStationEconomy* economy = FindStationEconomy();
    const int32_t slotIndex = GetRowSlot(row);
    const CStoreSlot* slot = economy != nullptr ? economy->GetStoreSlot(slotIndex) : nullptr;
    if (slot == nullptr || !slot->m_used)
        return;
    const CComponentDef* def = FindComponentDef(slot->m_type, slot->m_definition);
    // A full stock takes nothing, and the part stays.
    if (def == nullptr || !economy->AddGems(def->m_cost))
        return;
    // Read before taking, since TakeFromStores may empty the slot this points at.
    const bool last = slot->m_count <= 1;
    economy->TakeFromStores(slot->m_type, slot->m_definition);
    // With one used slot fewer, a scrolled view moves up one so the bottom row does not go blank.
    if (last && m_scrollOffset > 0)
        --m_scrollOffset;
    RefreshRows(true);
    UpdateScrollButtons(false);
}

void CStoresScreen::Scroll(int32_t step, bool keepFocus)
{
    const int32_t used = CountUsed();
    // Only the step's sign counts; at either end nothing changes and the rows are not rebuilt.
    if (step < 0 && m_scrollOffset > 0)
        --m_scrollOffset;
    else if (step > 0 && used - m_scrollOffset > kRows)
        ++m_scrollOffset;
    else
        return;
    RefreshRows(keepFocus);
}

void CStoresScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    const int32_t rowOffset = controlId - STORES_ROW_SCRAP;
    const bool rowButton = rowOffset >= 0 && rowOffset % kRowStride == 0 && rowOffset / kRowStride < kRows;
    if (event == UI_EVENT_ACTIVATE)
    {
        if (controlId == STORES_ANCHOR)
        {
            // The anchor hands focus to the first row only when a part is shown.
            if (m_rowsShown >= 1)
                Focus(STORES_ROW_SCRAP);
        }
        else if (controlId == STORES_BACK)
        {
            ShowControl(SCREEN_STORES, false);
            m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
            HideStationGemBars(m_frontEnd);
            SetPageHudShown(false);
        }
        else if (rowButton)
        {
            Scrap(rowOffset / kRowStride);
        }
        else if (controlId == STORES_SCROLL_UP || controlId == STORES_SCROLL_DOWN)
        {
            Scroll(controlId == STORES_SCROLL_UP ? -1 : 1, false);
            UpdateScrollButtons(true);
        }
        return;
    }
    if (event != UI_EVENT_INPUT)
        return;
    // Up from the first row and down from the last row scroll by one, keeping focus on the same
    // row index.
    if (controlId == STORES_ROW_SCRAP && param == UI_ACTION_UP)
    {
        Scroll(-1, true);
        UpdateScrollButtons(false);
    }
    else if (controlId == kLastRowScrap && param == UI_ACTION_DOWN)
    {
        Scroll(1, true);
        UpdateScrollButtons(false);
    }
    if (param == UI_ACTION_BACK && (rowButton || controlId == STORES_ANCHOR))
    {
        if (rowButton)
        {
            if (const CUIControl* anchor = GetControl(STORES_ANCHOR); anchor != nullptr && anchor->IsEnabled())
                Focus(STORES_ANCHOR);
            UpdateScrollButtons(false);
        }
        // Back from a row or the anchor ends on the Back button when it is enabled.
        if (const CUIControl* back = GetControl(STORES_BACK); back != nullptr && back->IsEnabled())
            Focus(STORES_BACK);
    }
}
