// The game-flow controller, as far as built: once per frame it runs the mission controller,
// which plays the scenes. The screens, the mode changes, the options and the rest of the front
// end come with the game flow; until then it stays in the front end with default options, and
// its other operations do nothing yet. The program asks it for a quick start instead: once the start-up
// scene has played it starts level 1 in play with the standard ship, the way the front end's
// quick action will, and binds the ship's keys that the player's key map has not.
#pragma once

#include "flowinterface.h"

class CFrontEnd : public CGameFlow
{
public:
    explicit CFrontEnd(bool quickStart = false) : m_quickStart(quickStart) {}

    void Init() override {}
    int32_t GetMode() override { return m_mode; }
    // Mode changes come with the screens.
    void SetMode(int32_t) override {}
    void UnloadAlarmSounds() override {}
    void LoadAlarmSounds() override {}
    CGameOptions& GetOptions() override { return m_options; }
    void UpdateFlow() override;
    void UpdatePopupCharacters() override {}
    void DrawScreenExtras() override {}
    void DrawOverlay() override {}
    void UpdateMusic() override {}
    void SetMusicHoldOff(uint32_t) override {}
    CFlowFlags& GetFlags() override { return m_flags; }
    void SummonStation() override {}
    // The alarm sounds come with the screens.
    void PlayAlarm(FlowAlarm) override {}

    // The storage slot of the design the quick start flies, and the room it starts in.
    static constexpr int32_t kQuickStartSlot = 1;
    static constexpr float kSpawnClearance = 100.0f;

private:
    // Level 1 (which enters its start node with the asteroid field) and the ship in an empty
    // stretch of it, followed by the camera. Stays in the front end when the level cannot start.
    void StartQuickLevel();
    CGameOptions m_options;
    CFlowFlags m_flags;
    int32_t m_mode = 1;
    bool m_quickStart = false;
    bool m_started = false;
};
