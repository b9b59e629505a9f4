// The load screen: the six slots with their save names and dates. A chosen slot loads behind a
// notice; a load that succeeds leads to the hub, one that fails leaves the running game as it was
// and says so, staying on the screen.
#pragma once

#include <cstdint>

#include "screen.h"

class CLoadScreen final : public CScreen
{
public:
    // Controls of "data/frontend/load.txt" and its popups.
    enum : int32_t
    {
        LOAD_BACK = 9001,
        LOAD_SLOT_FIRST = 9003,  // 9003-9008: slots 0-5
        LOAD_NAME_FIRST = 9009,  // 9009-9014
        LOAD_DATE_FIRST = 9020,  // 9020-9025
        POPUP_WINDOW = 100,
        POPUP_TEXT = 101,
        POPUP_OK = 102,
    };
    static constexpr const char* kLayout = "data/frontend/load.txt";
    static constexpr const char* kNoticePopup = "data/frontend/warning.txt";
    static constexpr const char* kCompletePopup = "data/frontend/loadcomplete.txt";
    static constexpr uint32_t kNoticeMs = 2000;
    static constexpr int32_t kBackdropScene = 21;

    explicit CLoadScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    // The load, a frame after its notice showed.
    void Update() override;

    int32_t GetChosenSlot() const { return m_chosenSlot; }
    // Whether the last load took (false: the game is as it was and the popup says so).
    bool IsLastLoadDone() const { return m_lastLoadDone; }

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:

    int32_t m_chosenSlot = -1;
    bool m_loadArmed = false;
    bool m_lastLoadDone = false;
};
