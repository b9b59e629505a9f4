#pragma once
// The nine game actions (two weapon triggers, tractor beam, station call, thrust, reverse,
// turn left, turn right, select) read once per frame from the keyboard and one joystick.
// Besides the plain down state each action reports, in game time, a held state after 250 ms
// and a re-press state, so that the ship and the screens can tell taps, holds and double taps
// apart without keeping timers of their own.
#include <cstdint>

constexpr int32_t kNumActions = 9;

// What each action does in flight and on the screens.
enum GameAction : int32_t
{
    GAME_ACTION_FIRE1 = 0,
    GAME_ACTION_FIRE2 = 1,
    GAME_ACTION_TRACTOR = 2,
    GAME_ACTION_CALL_STATION = 3,
    GAME_ACTION_THRUST = 4,
    GAME_ACTION_REVERSE = 5,
    GAME_ACTION_TURN_LEFT = 6,
    GAME_ACTION_TURN_RIGHT = 7,
    GAME_ACTION_SELECT = 8,
};

// One action's state after the last update, and the key bound to it.
class CActionState
{
public:
    int32_t GetKey() const { return m_key; }
    // Pressed in this frame and not yet held for more than 250 ms.
    bool IsDown() const { return m_down; }
    // Pressed for more than 250 ms of game time; IsDown then reads false.
    bool IsHeld() const { return m_held; }
    // Pressed, more than 250 ms after the end of the previous short press.
    bool IsRepressed() const { return m_repress; }

    // Clears the states and times; the key stays bound.
    void Clear();
    // Unbinds the key and clears.
    void Reset();

private:
    friend class CGameControls;

    int32_t m_key = -1;
    bool m_down = false;
    bool m_previous = false;
    bool m_held = false;
    bool m_repress = false;
    uint32_t m_downSince = 0;
    uint32_t m_releaseTime = 0;
};

class CGameControls
{
public:
    CGameControls();

    // Once per frame while the console is closed and the game window is active.
    void Update();

    // Actions 0 to 8; any other index gives null.
    CActionState* GetAction(int32_t index);

    // Binds a key (scan code 0 to 255) to an action. A code outside that range, as a damaged
    // key map can hold, leaves the action unbound; false then, or for a bad action index.
    bool SetKey(int32_t action, int32_t scanCode);

    // For readers that look at the actions only at times: called every frame by such a
    // reader, it clears every action and ignores input for 250 ms of real time whenever a
    // frame went by without a call, so that the reader never sees a press it missed the
    // start of.
    void Resync();

    void ResetAll();

    // Reads an action as down until the next update, as if its input were pressed: an edit box
    // that moved the focus by a typed arrow key does so, so that the user interface's repeat sees
    // the press as already taken.
    void MarkDown(int32_t action);

    // While keys are disabled (an edit box has the focus) they read as released; the joystick
    // still counts.
    void EnableKeys() { m_keysEnabled = true; }
    void DisableKeys() { m_keysEnabled = false; }
    bool AreKeysEnabled() const { return m_keysEnabled; }

private:
    static constexpr uint32_t kHoldTime = 250;
    // Real time a resynchronised reader waits before input counts again.
    static constexpr uint32_t kResyncHold = 250;

    CActionState m_actions[kNumActions];
    uint32_t m_ignoreUntil = 0;
    // Set by a resync until its hold has ended.
    bool m_holding = false;
    uint32_t m_lastFrame = 0;
    bool m_keysEnabled = true;
    // Set once the missing keyboard has been logged, so that the log shows it once.
    bool m_reportedNoKeyboard = false;
};
