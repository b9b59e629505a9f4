// The ship select screen: the station's fleet-design menu, reached from the hub. It lists the
// three fleet slots the player designs ships in (2, 3 and 4) with each design's hull condition
// and that of the ship in fleet slot 0, starts a new design in an empty slot once it is named,
// opens a design in the ship construct screen, and scraps a design for gems or dismantles it
// into the station's stores.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

class CShipConfig;

class CShipSelectScreen final : public CScreen
{
public:
    // Controls of "data/frontend/shipselect.txt" and its two popups.
    enum : int32_t
    {
        SELECT_SLOT_FIRST = 6001, // 6001-6003: design slots 2-4
        SELECT_BACK = 6004,
        SELECT_MODIFY = 6006,
        SELECT_SCRAP = 6007,
        SELECT_DISMANTLE = 6008,
        // Says that a dismantle was refused: the stores have no room for the parts.
        SELECT_STORES_FULL = 6009,
        SELECT_MAIN_HULL = 6079,
        SELECT_HULL_FIRST = 6080, // 6080-6082: hull of design slots 2-4
        NAME_EDIT = 102,
        POPUP_YES = 103, // also the name entry's accept
        POPUP_NO = 104,  // also the name entry's cancel
        NAME_TAKEN = 105,
    };
    static constexpr const char* kLayout = "data/frontend/shipselect.txt";
    static constexpr const char* kNameLayout = "data/frontend/entershipname.txt";
    static constexpr const char* kConfirmLayout = "data/frontend/areYouSure.txt";
    // The fleet slots the player designs ships in.
    static constexpr int32_t kFirstDesignSlot = 2;
    static constexpr int32_t kDesignSlots = 3;
    // A typed name keeps at most this many characters.
    static constexpr int32_t kMaxNameLength = 47;
    // Names of the record card's first entries are taken too.
    static constexpr int32_t kCardNamesChecked = 5;
    // While the tutorial is at this step the hub is out of reach.
    static constexpr int32_t kTutorialHeldStep = 26;

    explicit CShipSelectScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}
    bool IsBusy() const override { return m_popup != kNoHandle; }

    // The slots' buttons and hull lines, the focus, and the action buttons as the designs stand.
    void RefreshSlots();

    // A typed name as a design keeps it: cut to 47 characters, every blank taken out.
    static std::string TakeDesignName(const std::string& typed);

    int32_t GetSelectedSlot() const { return m_selectedSlot; }
    bool IsScrapPending() const { return m_scrapPending; }
    bool IsDismantlePending() const { return m_dismantlePending; }

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void ChooseSlot(int32_t slot);
    void OpenConfirmation(bool dismantle);
    void AcceptName();
    // Whether a name is taken by a design of slots 2 to 4 or the card's first five entries.
    static bool IsNameTaken(const std::string& name);
    // The design goes: for gems, or into the stores (refused when they have no room for it all).
    void RemoveDesign(bool dismantle);
    void EndPopup();
    void LeaveFor(int32_t screenId);

    // The fleet slot worked on: 2 to 4; 0 when no slot holds a design; -1 after loading.
    int32_t m_selectedSlot = -1;
    bool m_dismantlePending = false;
    bool m_scrapPending = false;
};
