#pragma once
// The player ship's cargo hold, part of its loadout: what the tractor beam brings in stays
// here until the station unloads it. Gems and equipment pods take room; crewmen, friendly
// aliens and the wreck and drive-pod flags do not.
#include <cstdint>

class CAsteroid;

class CCargoHold
{
  public:
    static constexpr int32_t kBaseCapacity = 25;

    // Base room by hull (30, 40, 50 for hulls 2, 3, 4, else 25), and a quarter of the base
    // (rounded down) more for each cargo pod.
    void SetCapacity(int32_t hullIndex, int32_t cargoPods);
    bool IsFull() const { return m_itemCount >= m_capacity; }
    // Takes in what the tractor beam delivered: nothing while full; in a survival game the
    // object scores points instead; otherwise gems fill the hold (a large gem up to 5 at once,
    // never past its capacity), and crewmen, aliens, wrecks and pods are counted or flagged.
    void TakeIn(const CAsteroid& asteroid);

    // Normal, rare and very rare gems (the station's gem kinds 1 to 3).
    int32_t m_gems[3] = {0, 0, 0};
    int32_t m_capacity = kBaseCapacity;
    // Gems plus found and salvaged equipment pods.
    int32_t m_itemCount = 0;
    int32_t m_crewmen = 0;
    int32_t m_friendlyAliens = 0;
    int32_t m_foundPods = 0;
    // Pods dropped by a destroyed player ship.
    int32_t m_salvagedPods = 0;
    // The station's item-by-item unloading.
    uint32_t m_unloadPeriod = 0;
    uint32_t m_unloadClock = 0;
    bool m_unloading = false;
    bool m_miningBargeWreck = false;
    bool m_mothershipWreck = false;
    bool m_drivePod = false;

  private:
    int32_t CountItems() const { return m_gems[0] + m_gems[1] + m_gems[2] + m_foundPods + m_salvagedPods; }
};
