/*
 * Turns keyboard and joystick input into per-action states once per frame. Update reads each bound
 * action, merges its key with its joystick binding, and derives down, held and re-press from
 * game-time stamps kept in each CActionState. Resync and the ignore window let an occasional
 * reader drop presses it missed the start of. Update and Resync both do nothing without a game.
 */
#include "gamecontrols.h"

#include "console.h"
#include "debugoutput.h"
#include "game.h"
#include "flowinterface.h"
#include "inputinterface.h"

void CActionState::Clear()
{
    m_down = false;
    m_previous = false;
    m_held = false;
    m_repress = false;
    m_downSince = 0;
    m_releaseTime = 0;
}

void CActionState::Reset()
{
    m_key = -1;
    Clear();
}

CGameControls::CGameControls()
{
    ResetAll();
}

CActionState* CGameControls::GetAction(int32_t index)
{
    if (index < 0 || index >= kNumActions)
        return nullptr;
    return &m_actions[index];
}

bool CGameControls::SetKey(int32_t action, int32_t scanCode)
{
    if (action < 0 || action >= kNumActions)
        return false;
    // Scan code 300 gives false and leaves the action at key -1, which Update then skips.
    const bool valid = scanCode >= 0 && scanCode < kNumKeys;
    m_actions[action].m_key = valid ? scanCode : -1;
    return valid;
}

void CGameControls::MarkDown(int32_t action)
{
    if (action >= 0 && action < kNumActions)
        m_actions[action].m_down = true;
}

void CGameControls::ResetAll()
{
    for (CActionState& action : m_actions)
        action.Reset();
    m_ignoreUntil = 0;
    m_lastFrame = 0;
}

void CGameControls::Resync()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    const uint32_t frame = game->GetFrameCount();
    // A gap of at least one frame: last 10, now 12 clears; now 11 does not. The frame counter
    // stops while paused, so a pause alone does not resync.
    if (m_lastFrame + 1 < frame)
    {
        // Real time, so the window runs out even while game time stands still.
        m_ignoreUntil = game->GetRealTime() + 250;
        for (CActionState& action : m_actions)
            action.Clear();
    }
    m_lastFrame = frame;
}

namespace
{
// Whether the joystick binding of an action is pressed. Bindings come from the player's key
// map file: a button or axis pair out of range is treated as unbound.
bool IsJoystickBindingDown(const CJoystickBinding& binding, const CJoystickState& state,
                           int32_t joystick, int32_t deadZone, CInputInterface& input)
{
    if (binding.m_isButton)
        return state.IsButtonDown(binding.m_index);
    if (binding.m_index < 0 || binding.m_index >= kNumJoystickAxisPairs)
        return false;
    CJoystickAxisRange range;
    if (!input.GetJoystickAxisRange(joystick, binding.m_index, range))
        return false;
    // Centre and dead band are whole numbers; the band's share is truncated before it is
    // scaled by the dead-zone factor. 64-bit so that no device range can overflow.
    const auto centre = [](int32_t lo, int32_t hi) {
        // Range 0 to 65535 with dead zone 2: centre 32767, band 1638 times 2 is 3276, so the
        // positive direction reads pressed above 36043 and the negative below 29491.
        return static_cast<int64_t>(lo + (static_cast<double>(hi) - lo) * 0.5);
    };
    const auto band = [deadZone](int32_t lo, int32_t hi) {
        return static_cast<int64_t>((static_cast<double>(hi) - lo) * 0.5 / 20.0) * deadZone;
    };
    int64_t value;
    int64_t mid;
    int64_t width;
    if (binding.m_xAxis)
    {
        value = state.m_axes[binding.m_index].m_x;
        mid = centre(range.m_minX, range.m_maxX);
        width = band(range.m_minX, range.m_maxX);
    }
    else
    {
        value = state.m_axes[binding.m_index].m_y;
        mid = centre(range.m_minY, range.m_maxY);
        width = band(range.m_minY, range.m_maxY);
    }
    return binding.m_positive ? value > mid + width : value < mid - width;
}
} // namespace

void CGameControls::Update()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    // Wrap-safe "real time is below ignore until".
    if (static_cast<int32_t>(game->GetRealTime() - m_ignoreUntil) < 0)
        return;

    CInputInterface& input = GetInputInterface();
    // Without a keyboard the keys read as released; the joystick still plays.
    const bool hasKeyboard = input.HasKeyboard();
    if (!hasKeyboard && !m_reportedNoKeyboard)
    {
        // Into the console log when the console runs, and for a developer watching always.
        if (g_pConsole != nullptr)
            g_pConsole->PrintText("No keyboard found: keys read as released");
        OutputDebugText("No keyboard found: keys read as released\n");
        m_reportedNoKeyboard = true;
    }
    else if (hasKeyboard)
    {
        m_reportedNoKeyboard = false;
    }

    const CGameOptions* options = game->GetOptions();
    CJoystickState joystick;
    const bool haveJoystick = options != nullptr && options->m_joystickIndex != -1 &&
                              input.GetJoystickState(options->m_joystickIndex, joystick);

    const uint32_t now = game->GetGameTime();
    for (int32_t i = 0; i < kNumActions; ++i)
    {
        CActionState& action = m_actions[i];
        // An action without a valid key is skipped, joystick included, and keeps its previous
        // state.
        if (action.m_key < 0 || action.m_key >= kNumKeys)
            continue;

        bool down = m_keysEnabled && hasKeyboard && input.IsKeyDown(action.m_key);
        // Only the first kNumJoystickActions actions have joystick bindings; either source being
        // pressed makes the action down.
        if (haveJoystick && i < kNumJoystickActions)
            down = IsJoystickBindingDown(options->m_joystickBindings[i], joystick,
                                         options->m_joystickIndex, options->m_deadZone, input) ||
                   down;

        // Held is worked out again every frame; re-press lasts one frame, because the release time
        // is cleared when it fires.
        action.m_held = false;
        action.m_repress = false;
        if (down)
        {
            if (action.m_downSince == 0)
            {
                action.m_downSince = now;
            }
            else if (now - action.m_downSince > kHoldTime)
            {
                action.m_held = true;
                // Past 250 ms the down state is false, so m_previous is false as well and the
                // release that ends a hold records no release time: only a short press can lead to
                // a re-press.
                down = false;
            }
            if (action.m_releaseTime != 0 && now - action.m_releaseTime > kHoldTime)
            {
                action.m_releaseTime = 0;
                action.m_repress = true;
            }
        }
        else
        {
            action.m_downSince = 0;
            if (action.m_previous)
                action.m_releaseTime = now;
        }
        action.m_down = down;
        action.m_previous = down;
    }
}
