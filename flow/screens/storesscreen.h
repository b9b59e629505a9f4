#pragma once
// The stores: the components the station holds and no ship carries, seven rows at a time with
// scrolling, each with its count and a button that scraps one of them for half its price in
// gems.
#include <cstdint>

#include "screen.h"

class CStoresScreen final : public CScreen
{
public:
    // Controls of "data/frontend/stores.txt"; row r's are the first row's + 5 r.
    enum : int32_t
    {
        STORES_ANCHOR = 11002,
        STORES_BACK = 11003,
        STORES_ROW_FRAME = 11004,
        STORES_ROW_SCRAP = 11005,
        STORES_ROW_CATEGORY = 11006,
        STORES_ROW_DEFINITION = 11007,
        STORES_ROW_COUNT = 11008,
        STORES_SCROLL_UP = 11050,
        STORES_SCROLL_DOWN = 11051,
    };
    static constexpr const char* kLayout = "data/frontend/stores.txt";
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kRowStride = 5;
    static constexpr int32_t kLastRowScrap = STORES_ROW_SCRAP + (kRows - 1) * kRowStride;

    explicit CStoresScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    // The gem bars follow the stock.
    void Update() override;

    int32_t GetRowsShown() const { return m_rowsShown; }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    // The store slot shown in a row; -1 for a row outside the ones shown.
    int32_t GetRowSlot(int32_t row) const;

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    // Fills the rows from the scroll offset; keepFocus puts the focus back on the row that had
    // it (or the last one shown), else on the anchor.
    void RefreshRows(bool keepFocus);
    void UpdateScrollButtons(bool refocus);
    void Scrap(int32_t row);
    void Scroll(int32_t step, bool keepFocus);
    int32_t CountUsed() const;

    int32_t m_rowsShown = 0;
    int32_t m_scrollOffset = 0;
    int32_t m_rowSlots[kRows] = {};
    int32_t m_focusedRow = -1;
};
