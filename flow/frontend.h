// The game-flow controller, as far as built: once per frame it runs the mission controller,
// which plays the scenes, and the music of the player's options, which it owns (the key map and
// the music's play lists). The screens, the mode changes and the rest of the front end come
// with the game flow; until then it answers as the stand-in does, staying in the front end. The
// program asks it for a quick start instead: once the start-up scene has played it starts
// level 1 in play with the standard ship and its heads-up display, the way the front end's
// quick action will; the ship flies on the keys of the player's key map.
#pragma once

#include <memory>

#include "options.h"
#include "standins.h"

class CFrontEnd : public CStandInGameFlow
{
public:
    explicit CFrontEnd(bool quickStart = false);
    ~CFrontEnd() override;
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    int32_t GetMode() override { return m_mode; }
    void UpdateFlow() override;
    CGameOptions& GetOptions() override { return *m_pOptions; }
    COptions& GetPlayerOptions() { return *m_pOptions; }
    void UpdateMusic() override { m_pOptions->UpdateMusic(); }
    void SetMusicHoldOff(uint32_t realTime) override { m_pOptions->SetMusicSilentUntil(realTime); }

    // The storage slot of the design the quick start flies, and the room it starts in.
    static constexpr int32_t kQuickStartSlot = 1;
    static constexpr float kSpawnClearance = 100.0f;

private:
    // Level 1 (which enters its start node with the asteroid field) and the ship in an empty
    // stretch of it, followed by the camera. Stays in the front end when the level cannot start.
    void StartQuickLevel();
    // Made with the controller: the key map is read when the game starts and written when it ends.
    std::unique_ptr<COptions> m_pOptions;
    int32_t m_mode = 1;
    bool m_quickStart = false;
    bool m_started = false;
};
