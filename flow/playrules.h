// The rules of play the game-flow controller keeps while the player flies: the home station and
// the player's ship are watched every frame. Losing the station ends the game after six seconds;
// losing a fleet ship puts the pilot in the escape pod where the ship was (a fleet design of
// slot 2 or higher is lost with its ship); losing the pod, or any ship of quick action or
// survival that survival cannot replace, ends the game after three seconds. Both ends lead to
// the dead screen. The same step sends the worm waves of the nodes that have them, and the
// rules count quick action's kills from the game's events and draw its clock. Survival's own
// director, clocks and shop are CSurvivalMode's.
#pragma once

#include <cstdint>

#include "gameevents.h"
#include "quickactiontally.h"
#include "survivalmode.h"
#include "vector2.h"

class CFrontEnd;
class CGameObject;

class CPlayRules final : public CQuickActionTally, private CGameEventListener
{
public:
    // Game milliseconds from a loss to the dead screen.
    static constexpr uint32_t kStationLossDelay = 6000;
    static constexpr uint32_t kShipLossDelay = 3000;
    // The escape pod's storage and fleet slot, and the main ship's.
    static constexpr int32_t kPodSlot = 0;
    static constexpr int32_t kMainShipSlot = 1;
    // A relaunched pod takes no hits for this long (zone milliseconds).
    static constexpr uint32_t kPodGrace = 3000;
    // Worm waves: the interval outside survival, survival's spread and least interval, the
    // most worms a wave brings and the room a worm needs to appear.
    static constexpr uint32_t kWormInterval = 60000;
    static constexpr int32_t kSurvivalWormSpread = 60000;
    static constexpr uint32_t kSurvivalWormMinimum = 30000;
    static constexpr int32_t kMaxWormWave = 6;
    static constexpr float kWormClearance = 64.0f;
    // Quick action's goal: more kills than this, and the special mothership destroyed.
    static constexpr int32_t kQuickKillsNeeded = 9;

    explicit CPlayRules(CFrontEnd& frontEnd);
    CPlayRules(const CPlayRules&) = delete;
    CPlayRules& operator=(const CPlayRules&) = delete;

    // Starts hearing the game's events (the game's queue exists by the time the front end
    // starts).
    void Start();

    // Once per frame from the flow's update, in every mode: in play the station and ship
    // watches and the worm waves run; out of play the watch forgets the ship it saw.
    void Update(int32_t mode);
    // Once per frame after the scene is drawn, in play: quick action's clock and survival.
    void DrawOverlay();

    // Quick action's goal and result.
    void ResetQuickAction() override;
    bool IsQuickGoalReached() const override { return m_quickGoalReached; }
    bool IsQuickSpecialKilled() const { return m_quickSpecialKilled; }
    int32_t GetQuickKillCount() const { return m_quickKillCount; }
    uint32_t GetQuickResultTime() const override { return m_quickResultTime; }
    void SetQuickResultTime(uint32_t time) override { m_quickResultTime = time; }

    // The pending ends of the game (game ms; 0 none).
    uint32_t GetStationLossTime() const { return m_stationLossTime; }
    uint32_t GetShipLossTime() const { return m_shipLossTime; }
    const CVector2& GetLastShipPosition() const { return m_lastShipPosition; }
    // The worm waves: the interval to the next wave and the worms of this wave still to come.
    uint32_t GetWormInterval() const { return m_wormInterval; }
    int32_t GetWormsDue() const { return m_wormsDue; }

    CSurvivalMode& GetSurvival() { return m_survival; }

    // The run ends with the ship: survival's best score recorded, then the dead screen.
    void EndWithShipLost();
    // The run is over by the clock, found while the frame is drawn: the dead screen follows at
    // the start of the next frame, before anything else of it runs.
    void RequestRunEnd() { m_runOver = true; }
    bool IsRunEndRequested() const { return m_runOver; }
    // The dead screen took over: no loss is pending any more.
    void ClearLossTimes();

    // A player ship of the storage slot's design made into the game's player-ship id; null
    // when none can be made.
    static CGameObject* CreatePlayerShip(int32_t slot);

private:
    void OnGameEvent(const CGameEvent& event) override;
    // The station watch; false when the ship watch is to be skipped this frame.
    bool WatchStation(bool& stationFound);
    void WatchShip();
    // The scored run ends with the ship: the quick time taken, survival's elapsed time kept.
    void EndScoredRun(CGameObject* ship);
    // The escape pod launched where the lost ship was; a lost fleet design of slot 2 or higher
    // goes first.
    void RelaunchPod(int32_t lostSlot);
    void LoseDesign(int32_t slot);
    void UpdateWormWaves();
    void DrawQuickClock();
    void RecordSurvivalBest();

    CFrontEnd& m_frontEnd;
    CGameEventSubscription m_events;
    CSurvivalMode m_survival;
    uint32_t m_stationLossTime = 0;
    uint32_t m_shipLossTime = 0;
    CVector2 m_lastShipPosition;
    // A player ship has flown since play began: the station's warp in with the pilot aboard and
    // its jump out are no losses.
    bool m_shipSeen = false;
    bool m_runOver = false;
    bool m_quickGoalReached = false;
    bool m_quickSpecialKilled = false;
    int32_t m_quickKillCount = 0;
    uint32_t m_quickResultTime = 0;
    uint32_t m_wormInterval = kWormInterval;
    int32_t m_wormsDue = 0;
};
