#pragma once
// Counters and flags of the current game that the game object keeps for everyone: what kind of
// game runs, the survival game's stages, shop and clocks, the drive pod and boss flags of the
// node in play, and the console's switches. The game flow, the world, the ship, the station and
// the enemies read and write it through the game context (CGameContext::GetPlayState).
//
// Entering a node (and opening the survival popup) resets it; the kind of game and its start
// time outlive the reset.
#include <cstdint>
#include <type_traits>

#include "effectsinterface.h"
#include "vector2.h"

struct CPlayState
{
    // An effect a story step started; the level's end stops it.
    EmitterId m_storyEmitter = kNoEmitter;

    // The console's "/nosucking" (arriving at a node with strong alien groups does not pull
    // the player in) and "/nodeath" (the player ship takes no damage).
    bool m_noSucking = false;
    bool m_noDeath = false;

    // Fighters that wandered or attacked this frame; cleared at the start of every frame.
    int32_t m_attackerCount = 0;

    // The kind of game: set by the main menu when such a game starts, kept by the reset. The
    // timed survival game ends after ten minutes.
    bool m_quickAction = false;
    bool m_survival = false;
    bool m_timedSurvival = false;
    // Game time at which the run began, for the clocks; kept by the reset.
    uint32_t m_gameStartTime = 0;

    // The survival game: its stage (0 to 4; stage s fights in zone s's resources), the points to
    // spend in the shop, the storage slot of the survival ship design in use (1 to 7), the
    // shop's prices and selection (0 upgrade, 1 rearm, 2 repair).
    int32_t m_survivalStage = 0;
    int32_t m_survivalCredits = 0;
    int32_t m_survivalShipLevel = 1;
    int32_t m_repairCost = 0;
    int32_t m_rearmCost = 0;
    int32_t m_shopSelection = 0;
    // Game times: the survival run's and the current stage's starts, the shop marker's blink
    // and the earliest next change of selection.
    uint32_t m_survivalStartTime = 0;
    uint32_t m_stageStartTime = 0;
    // How long the survival run lasted, fixed when it ends (the dead screen shows it).
    uint32_t m_survivalElapsed = 0;
    uint32_t m_shopBlinkTime = 0;
    uint32_t m_shopRepeatTime = 0;
    // The stage's time is over and its last enemies are being removed.
    bool m_stageEnding = false;
    // The stage flags the mothership logic raises and the survival attack groups read: a mining
    // barge went down; a barge is in play. Cleared at every stage change.
    bool m_bargeDown = false;
    bool m_bargePresent = false;
    // The shop key is held: its release buys.
    bool m_shopArmed = false;

    // The node in play is its zone's boss node and the zone is cleared: no boss comes.
    bool m_bossDefeated = false;
    // The station unloaded a drive pod in this node: the station menu's jump is armed.
    bool m_bossArmed = false;
    // The node in play is the final zone's boss node.
    bool m_finalBossNode = false;
    // The player ship asks for a boost.
    bool m_boostUsed = false;

    // Copied from the flying ship every frame of a survival game, so a relaunched ship comes
    // back where the last one was.
    CVector2 m_savedShipPosition;
    CVector2 m_savedShipHeading;
    CVector2 m_savedShipVelocity;
};

static_assert(std::is_trivially_copyable<CPlayState>::value && std::is_standard_layout<CPlayState>::value,
              "the play state is plain data");

// Clears the record for a new node: everything but the kind of game and its start time, with
// the survival ship level at 1 and the stage and survival clocks starting now (game time).
void ResetPlayState(CPlayState& state, uint32_t now);
