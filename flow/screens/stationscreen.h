#pragma once
// The station page: the station's hull and its five turret mounts. A stored station weapon or
// gem vacuum is built into an empty mount by choosing it in the mount's list and activating it;
// a built turret can go back to the stores (when they have room) or be scrapped for gems, each
// after a confirmation. The page also opens the pilot's record card.
#include <cstdint>

#include "screen.h"

class CStationScreen final : public CScreen
{
public:
    // Controls of "data/frontend/station.txt" and of the turret popup.
    enum : int32_t
    {
        STATION_BACK = 12001,
        STATION_CENTRE_SLOT = 12002, // turret slot 0; 12003-12006 slots 1-4
        STATION_RECORD_CARD = 12007,
        STATION_HULL = 12020,
        TURRET_RETURN = 101,
        TURRET_SCRAP = 102,
        TURRET_LEAVE = 103,
        TURRET_CONFIRM = 104,
        TURRET_CANCEL = 105,
    };
    static constexpr const char* kLayout = "data/frontend/station.txt";
    static constexpr const char* kTurretPopup = "data/frontend/station/modifysweapon.txt";
    static constexpr int32_t kTurretSlots = 5;
    // Each table holds the placeholder option and at most this many store slots.
    static constexpr int32_t kTableSize = 20;
    static constexpr int32_t kBackdropScene = 22;
    // The tutorial's turret lesson holds the way out.
    static constexpr int32_t kStepTurret = 22;

    explicit CStationScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}
    bool IsBusy() const override { return m_popup != kNoHandle; }

    // The store slots offered to the centre mount (slot 0) and the side mounts, after the
    // placeholder; -1 past the entries filled.
    int32_t GetTableEntry(bool centre, int32_t option) const;

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void RefreshSlots();
    void ShowHull();
    void BuildTurret(int32_t slot, int32_t option);
    void OpenTurretPopup(int32_t listId);
    void ShowPopupPage(bool confirm);
    void ConfirmTurretAction();

    int32_t m_centreTable[kTableSize] = {};
    int32_t m_sideTable[kTableSize] = {};
    int32_t m_centreCount = 0;
    int32_t m_sideCount = 0;
    int32_t m_pendingAction = 0;
    int32_t m_popupSlot = 0;
};
