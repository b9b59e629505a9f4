// The dead screen: how every game ends (the station or the last ship lost, quick action won,
// survival over). It plays the closing scene of the ending, reveals the run's time or scores
// over it as the scene reaches its marks, keeps the scene's last stretch looping, and leads
// back to the main menu, ending the game on the way.
#pragma once

#include <cstdint>

#include "quickactiontally.h"
#include "screen.h"

class CDeadScreen final : public CScreen
{
public:
    // Controls of "data/frontend/dead.txt".
    enum : int32_t
    {
        DEAD_RESULT = 3001,      // quick action: the run's time; survival: the score
        DEAD_CONTINUE = 3002,
        DEAD_SECOND = 3003,      // quick action: the best time; survival: the run's duration
        DEAD_BEST_SCORE = 3010,  // survival: the best score of the variant played
        DEAD_PANEL = 3011,
    };
    // The closing scenes of the scene table.
    enum : int32_t
    {
        SCENE_QUICK_VICTORY = 23,
        SCENE_SHIP_LOST = 24,
        SCENE_SURVIVAL_OVER = 25,
        SCENE_STATION_LOST = 26,
    };
    static constexpr const char* kLayout = "data/frontend/dead.txt";

    // Quick action's results come from its tally.
    CDeadScreen(CPageHost& frontEnd, const CQuickActionTally& quick) : CScreen(frontEnd), m_quick(quick) {}

    void Load() override;
    void Activate() override;
    // Leaving by Escape ends the game too.
    void Deactivate() override;
    // The results appear as the scene passes its marks; the scene loops over its end.
    void Update() override;

    // The game ended with the ship lost (also quick action and survival), not the station.
    void SetShipLost(bool lost) { m_shipLost = lost; }
    bool IsShipLost() const { return m_shipLost; }
    // The scene the screen plays for the ending.
    int32_t GetClosingScene() const;
    // Ends the game and shows the main menu.
    void ReturnToMainMenu();

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    // A result text placed and shown; centred on the screen when asked.
    static void Reveal(int32_t controlId, int32_t x, int32_t y, bool centred);
    void RevealQuickResults(int32_t frame);
    void RevealSurvivalResults(int32_t frame);

    const CQuickActionTally& m_quick;
    bool m_shipLost = false;
    // Guards the way out: continue and Escape both end the game, once.
    bool m_leaving = false;
};
