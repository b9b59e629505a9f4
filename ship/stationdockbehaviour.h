#pragma once
// The station takes the player ship in when called: it opens its ports, asks the port the ship
// comes near to draw it in, closes the ports once the ship is inside and unloads the hold into the
// economy at a steady pace; the station launches the ship when all is out. A call the ship leaves
// unanswered far away is dropped.
#include <cstdint>

#include "behaviour.h"

class CPlayerShip;
class CStationAI;

class CStationDockBehaviour final : public CBehaviour
{
  public:
    static constexpr int32_t kTypeId = 1;
    // The ship this near the station docks at once; beyond the far reach it does not.
    static constexpr float kNearReach = 300.0f;
    static constexpr float kFarReach = 500.0f;
    // A call left this long with the ship beyond the far reach is dropped.
    static constexpr uint32_t kCallPatience = 2500;
    // How near an open port's entrance the ship must come.
    static constexpr float kPortReach = 75.0f;
    // The unloading's pace: one item every 80 ms for a small load, the whole of a load of 25 or
    // more in about two seconds.
    static constexpr uint32_t kSmallLoadPeriod = 80;
    static constexpr int32_t kSmallLoad = 25;
    static constexpr uint32_t kLargeLoadTime = 2000;
    // A gem unloaded while its stock is full is worth this much repair, by gem kind.
    static constexpr int32_t kOverflowRepair[3] = {2, 4, 6};

    CStationDockBehaviour() : CBehaviour(kTypeId) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;
    BrainMode Exit(CBrainState&) override { return BRAIN_CHOOSE; }

    // The ports' arrival callback: the ship is inside (the user data is the station AI).
    static void OnShipDocked(void* stationAI);
    // One call of the unloading, every frame while docked with the ports closed: the items due
    // by the pace leave the hold. True only when the call found nothing left to unload.
    static bool UnloadShip(CStationAI& ai, CPlayerShip& ship);

  private:
    // Spends repair points on the station, then on the fleet's stored hulls.
    static void SpendOverflow(CStationAI& ai, CPlayerShip& ship, int32_t points);
};
