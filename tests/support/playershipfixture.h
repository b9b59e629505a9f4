#pragma once
// What the player ship's tests share: the game's controls with a key bound to each of the
// ship's actions, a scripted game for the object core, and a frame that holds chosen actions
// down while the controls and the game clock advance.
#include <cstdint>
#include <initializer_list>

#include "gamecontrols.h"
#include "gametestdoubles.h"
#include "shipfixture.h"
#include "testgamecontext.h"

class CPlayerShipFixture : public CShipTest, public CGameFixtureBase
{
  protected:
    // Short names for the game actions the ship reads.
    static constexpr int32_t kFire1 = GAME_ACTION_FIRE1;
    static constexpr int32_t kFire2 = GAME_ACTION_FIRE2;
    static constexpr int32_t kTractor = GAME_ACTION_TRACTOR;
    static constexpr int32_t kCallStation = GAME_ACTION_CALL_STATION;
    static constexpr int32_t kThrust = GAME_ACTION_THRUST;
    static constexpr int32_t kLeft = GAME_ACTION_TURN_LEFT;
    static constexpr int32_t kRight = GAME_ACTION_TURN_RIGHT;
    static constexpr int32_t kSelect = GAME_ACTION_SELECT;
    // The keys of actions 0 to 8.
    static constexpr int32_t kKeys[kNumActions] = {30, 31, 32, 33, 34, 35, 36, 37, 38};

    void SetUp() override
    {
        CShipTest::SetUp();
        // The game's clock runs the actions' hold timers; the test context answers the ship.
        m_pGame->InitGame(&m_sprites);
        m_context.m_pControls = m_pGame->GetControls();
        m_context.m_gameTime = 10000;
        for (int32_t action = 0; action < kNumActions; ++action)
            m_pGame->GetControls()->SetKey(action, kKeys[action]);
        Frame();
        Frame();
    }

    // One frame with the given actions held: the controls and the clock, then the work.
    template <class Work> void StepWith(std::initializer_list<int32_t> held, Work work)
    {
        for (int32_t key : kKeys)
            m_input.m_keys[key] = 0;
        for (int32_t action : held)
            m_input.m_keys[kKeys[action]] = 0x80;
        Frame([&] {
            m_pGame->GetControls()->Update();
            m_context.m_gameTime += 40;
            ++m_context.m_frameCount;
            work();
        });
    }

    CTestGameContext m_context;
};
