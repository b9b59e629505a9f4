/*
 * Lets the player rebind the captured flight actions and choose a joystick and its dead zone.
 * Activating an action row's button starts a capture. Update then waits out the input guard and a
 * short frame delay, offers the keyboard state to CaptureKey and, if no key was taken, offers the
 * chosen joystick's state to CaptureJoystick. A successful capture swaps the new input with
 * whichever action held it, refreshes the texts through ShowBindings, ends the capture and
 * restarts the input guard. Every setting lives in the front end's player options, which OnEvent
 * also writes from the joystick and dead-zone lists.
 */
#include "controlsscreen.h"

#include <string>

#include "coreinput.h"
#include "game.h"
#include "inputinterface.h"
#include "options.h"
#include "pagehost.h"
#include "screentexts.h"
#include "textformat.h"
#include "uilistbutton.h"
#include "uimanager.h"

namespace
{
constexpr StringHandle kNoJoystickText = 0x9E000002;
constexpr StringHandle kUnknownJoystickText = 0xBE000002;
constexpr StringHandle kAxisText = 0xEB000004;
constexpr StringHandle kXPositiveText = 0xD7000004;
constexpr StringHandle kXNegativeText = 0x57000002;
constexpr StringHandle kYPositiveText = 0xD8000001;
constexpr StringHandle kYNegativeText = 0x01000003;

// Scan code that CaptureKey treats as a cancel rather than a key to bind.
constexpr int32_t kEscapeKey = 1;
// The action whose key no capture takes (the second select key), and the one whose key and
// inputs the other actions may not take (the first weapon group: it also selects).
constexpr int32_t kReservedAction = 8;
// Action 0. When any higher action is captured, its key and joystick input are skipped, so later
// actions cannot take them.
constexpr int32_t kSelectAction = 0;
// A deflection must pass this share of the half range for each step of the dead zone.
constexpr int32_t kDeadZoneSteps = 20;

uint32_t GameTime()
{
    CGame* game = GetGame();
    // Without a game this reads 0, which the detect timer then works from.
    return game != nullptr ? game->GetGameTime() : 0;
}

// Picks one of four direction strings, first by axis (X or Y) and then by the binding's sign.
std::u16string DirectionText(const CJoystickBinding& binding)
{
    if (binding.m_xAxis)
        return ScreenString(binding.m_positive ? kXPositiveText : kXNegativeText);
    return ScreenString(binding.m_positive ? kYPositiveText : kYNegativeText);
}
} // namespace

COptions& CControlsScreen::Options()
{
    return m_frontEnd.GetPlayerOptions();
}

void CControlsScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_CONTROLS);
    ShowControl(SCREEN_CONTROLS, false);
    // Capture and detect timers start cleared, so nothing from before the layout was loaded
    // carries over.
    m_inputGuardTime = 0;
    m_captureControl = 0;
    m_captureDelay = 0;
    m_detectReenableTime = 0;
}

void CControlsScreen::Activate()
{
    ShowControl(SCREEN_CONTROLS, true);
    InstallEvents();
    Focus(CONTROLS_BACK);
    // A capture cut short by Deactivate leaves the action buttons disabled; this turns them back
    // on.
    EnableActionButtons(true);
    ShowBindings();
    // Update returns at once while this guard holds.
    StartInputGuard();
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(true);
}

void CControlsScreen::Deactivate()
{
    CScreen::Deactivate();
    m_inputGuardTime = 0;
    // Clearing the capture control makes IsCapturingKeys false and stops Update from scanning
    // input.
    m_captureControl = 0;
    m_captureDelay = 0;
    m_detectReenableTime = 0;
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(false);
}

void CControlsScreen::EnableActionButtons(bool enable)
{
    // Each action row spans three control ids with the button first, and only the buttons are
    // touched. For example, action 2's button is 15008.
    for (int32_t action = 0; action < kCapturedActions; ++action)
        EnableControl(CONTROLS_ACTION_FIRST + 3 * action, enable);
}

void CControlsScreen::ShowBindings()
{
    const COptions& options = Options();
    for (int32_t action = 0; action < kCapturedActions; ++action)
    {
        const int32_t row = CONTROLS_ACTION_FIRST + 3 * action;
        // The stored key is masked to its low byte before it indexes g_keyNames.
        SetScreenText(row + 1, g_keyNames[options.m_keys[action] & 0xFF]);
        const CJoystickBinding& binding = options.m_joystickBindings[action];
        // With no joystick chosen, every joystick column reads "?".
        if (options.m_joystickIndex < 0)
        {
            SetScreenText(row + 2, "?");
        }
        else if (binding.m_isButton)
        {
            // A button input reads as "B" and its number, for example "B3".
            SetScreenText(row + 2, ("B" + std::to_string(binding.m_index)).c_str());
        }
        else
        {
            char16_t line[64] = {};
            const std::u16string direction = DirectionText(binding);
            // The axis template is filled with the pair number and the direction string, within a
            // 64-character buffer.
            FormatTextW(line, sizeof line / sizeof line[0], ScreenString(kAxisText), static_cast<int>(binding.m_index),
                        direction.c_str());
            SetScreenTextW(row + 2, line);
        }
    }
    auto* list = FindScreenControl<CUIListButton>(CONTROLS_JOYSTICK);
    const int32_t count = g_pInput != nullptr ? g_pInput->GetNumJoysticks() : 0;
    if (list != nullptr)
    {
        list->ClearOptions();
        // Entry 0 always means no joystick, so joystick i sits at entry i + 1.
        list->AddOptionId(kNoJoystickText);
        for (int32_t joystick = 0; joystick < count; ++joystick)
        {
            char16_t wide[kJoystickNameLength] = {};
            // One failed name replaces the whole list with a single unknown entry and returns. The
            // list's selection and the dead-zone list are then left untouched.
            if (!g_pInput->GetJoystickName(joystick, wide))
            {
                list->ClearOptions();
                list->AddOptionId(kUnknownJoystickText);
                return;
            }
            std::string name;
            // Names are cut to kJoystickNameChars characters and narrowed to single bytes; any
            // character above 0xFF becomes '?'.
            for (size_t i = 0; i < kJoystickNameChars && wide[i] != 0; ++i)
                name += wide[i] < 0x100 ? static_cast<char>(wide[i]) : '?';
            list->AddOption(name.c_str());
        }
        // An index of -1, or one at or past the joystick count, selects entry 0.
        list->SetSelection(options.m_joystickIndex < count ? static_cast<uint32_t>(options.m_joystickIndex + 1) : 0);
    }
    if (auto* deadZone = FindScreenControl<CUIListButton>(CONTROLS_DEAD_ZONE))
        deadZone->SetSelection(static_cast<uint32_t>(options.m_deadZone < 0 ? 0 : options.m_deadZone));
}

void CControlsScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    COptions& options = Options();
    // Left and right on the two lists change their choice; every other input event stops here.
    if (event == UI_EVENT_INPUT && (param == UI_ACTION_LEFT || param == UI_ACTION_RIGHT))
    {
        if (controlId == CONTROLS_JOYSTICK)
        {
            const auto* list = FindScreenControl<CUIListButton>(CONTROLS_JOYSTICK);
            const int32_t selection = list != nullptr ? static_cast<int32_t>(list->GetSelection()) : 0;
            // Entry 0 clears the joystick, and entry n picks joystick n - 1 only if it is still
            // present.
            if (selection == 0)
            {
                options.m_joystickIndex = -1;
            }
            else if (g_pInput != nullptr && g_pInput->IsJoystickPresent(selection - 1))
            {
                options.SetDefaultJoystick();
                // The defaults are restored before the index is written, so the chosen index is
                // what remains.
                options.m_joystickIndex = selection - 1;
            }
            else
            {
                // It went away: look again, and fall back to no joystick.
                if (g_pInput != nullptr)
                {
                    g_pInput->EnumerateJoysticks();
                    g_pInput->Poll();
                }
                options.SetDefaultJoystick();
            }
            ShowBindings();
        }
        else if (controlId == CONTROLS_DEAD_ZONE)
        {
            if (const auto* list = FindScreenControl<CUIListButton>(CONTROLS_DEAD_ZONE))
                options.m_deadZone = static_cast<int32_t>(list->GetSelection());
        }
        return;
    }
    if (event != UI_EVENT_ACTIVATE)
        return;
    if (controlId == CONTROLS_JOYSTICK)
    {
        Focus(CONTROLS_DEAD_ZONE);
    }
    else if (controlId == CONTROLS_DEAD_ZONE)
    {
        Focus(CONTROLS_BACK);
    }
    else if (controlId == CONTROLS_BACK)
    {
        ShowControl(SCREEN_CONTROLS, false);
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_OPTIONS));
    }
    else if (controlId == CONTROLS_DETECT)
    {
        if (g_pInput != nullptr)
        {
            g_pInput->EnumerateJoysticks();
            g_pInput->Poll();
        }
        // After the new search, a joystick choice that no longer validates falls back to the
        // defaults.
        if (!options.ValidateJoystick())
            options.SetDefaultJoystick();
        if (g_pUIManager != nullptr)
            g_pUIManager->SetFocus(kNoHandle);
        EnableControl(CONTROLS_DETECT, false);
        m_detectReenableTime = GameTime() + kDetectRestMs;
        // Zero means no rest is pending, so a deadline that wraps to exactly zero is moved to 1.
        if (m_detectReenableTime == 0)
            m_detectReenableTime = 1;
        ShowBindings();
    }
    else if (controlId >= CONTROLS_ACTION_FIRST && controlId < CONTROLS_ACTION_FIRST + 3 * kCapturedActions &&
             (controlId - CONTROLS_ACTION_FIRST) % 3 == 0)
    {
        // Only the first id of each three-id row is an action button. The key and joystick texts
        // at offsets 1 and 2 start nothing.
        StartCapture(controlId);
    }
}

void CControlsScreen::StartCapture(int32_t controlId)
{
    m_captureControl = controlId;
    // The delay skips the next kCaptureDelayFrames updates, while the press that activated the
    // button may still be down.
    m_captureDelay = kCaptureDelayFrames;
    if (g_pUIManager != nullptr)
        g_pUIManager->SetFocus(kNoHandle);
    // Focus stays cleared and the action buttons stay disabled for the whole capture. EndCapture
    // re-enables them and focuses the row's button.
    EnableActionButtons(false);
}

void CControlsScreen::EndCapture(int32_t action)
{
    EnableActionButtons(true);
    Focus(CONTROLS_ACTION_FIRST + 3 * action);
    m_captureControl = 0;
}

void CControlsScreen::SwapKey(COptions& options, int32_t action, uint32_t key)
{
    const uint32_t old = options.m_keys[action];
    // For example, if action 2 has key A and action 5 has B, taking B for action 2 gives it B and
    // gives action 5 A. The loop covers all kNumActions actions, not only the captured ones.
    options.m_keys[action] = key;
    for (int32_t other = 0; other < kNumActions; ++other)
        if (other != action && options.m_keys[other] == key)
            options.m_keys[other] = old;
}

void CControlsScreen::SwapBinding(COptions& options, int32_t action, const CJoystickBinding& binding)
{
    const CJoystickBinding old = options.m_joystickBindings[action];
    options.m_joystickBindings[action] = binding;
    // Any other joystick action whose binding compares equal gets the old binding.
    for (int32_t other = 0; other < kNumJoystickActions; ++other)
        if (other != action && options.m_joystickBindings[other] == binding)
            options.m_joystickBindings[other] = old;
}

bool CControlsScreen::CaptureKey(int32_t action, const uint8_t* keys)
{
    if (keys == nullptr)
        return false;
    COptions& options = Options();
    // Codes are scanned from 0 up, so when several keys are down the lowest code that qualifies
    // wins.
    for (uint32_t code = 0; code < 256; ++code)
    {
        // The reserved action's key is never taken. If that key happens to be Escape, even the
        // cancel is not noticed.
        if (code == options.m_keys[kReservedAction] || (keys[code] & 0x80) == 0)
            continue;
        if (code == kEscapeKey)
        {
            // Escape leaves every key as it was.
            options.m_keysDirty = false;
            EndCapture(action);
            return true;
        }
        // Actions after the select action cannot take its key, but the select action itself may
        // rebind it.
        if (action > kSelectAction && code == options.m_keys[kSelectAction])
            continue;
        // The key is marked dirty, swapped and applied. Then the texts are refreshed and the guard
        // restarted, so Update pauses again after the capture.
        options.m_keysDirty = true;
        SwapKey(options, action, code);
        options.ApplyOptions();
        ShowBindings();
        EndCapture(action);
        StartInputGuard();
        return true;
    }
    return false;
}

bool CControlsScreen::CaptureJoystick(int32_t action, const CJoystickState& state, const CAxisRangeReader& readRange)
{
    COptions& options = Options();
    const CJoystickBinding& select = options.m_joystickBindings[kSelectAction];
    CJoystickBinding taken;
    bool found = false;
    const int32_t buttons = std::min(state.m_numButtons, kNumJoystickButtons);
    // Buttons are checked before axes, up to kNumJoystickButtons of them. The first one down wins,
    // except that later actions skip the select action's button.
    for (int32_t button = 0; button < buttons && !found; ++button)
    {
        if (!state.IsButtonDown(button))
            continue;
        if (action > kSelectAction && select.m_isButton && select.m_index == button)
            continue;
        taken.m_index = button;
        taken.m_isButton = true;
        found = true;
    }
    const int32_t pairs = std::min(state.m_numAxisPairs, kNumJoystickAxisPairs);
    for (int32_t pair = 0; pair < pairs && !found; ++pair)
    {
        CJoystickAxisRange range;
        // A pair whose range cannot be read stops the axis scan; earlier pairs were already
        // checked.
        if (!readRange(pair, range))
            break;
        const int32_t minX = range.m_minX;
        const int32_t maxX = range.m_maxX;
        const int32_t minY = range.m_minY;
        const int32_t maxY = range.m_maxY;
        const auto centre = [](int32_t low, int32_t high) {
            // The centre is the truncated midpoint of the range; for example, 0 to 65535 gives
            // 32767.
            return static_cast<int32_t>(static_cast<float>(low) + static_cast<float>(high - low) * 0.5f);
        };
        const auto band = [&options](int32_t low, int32_t high) {
            // The band is one twentieth of the half range per dead-zone step. For 0 to 65535 at
            // step 3 that is 1638 × 3 = 4914, so X must fall below 27853 or above 37681. At step 0
            // any move off the centre counts.
            const int32_t step = static_cast<int32_t>(static_cast<float>(high - low) * 0.5f / kDeadZoneSteps);
            return step * options.m_deadZone;
        };
        const int32_t x = state.m_axes[pair].m_x;
        const int32_t y = state.m_axes[pair].m_y;
        const int32_t centreX = centre(minX, maxX);
        const int32_t centreY = centre(minY, maxY);
        const int32_t bandX = band(minX, maxX);
        const int32_t bandY = band(minY, maxY);
        CJoystickBinding axis;
        axis.m_index = pair;
        // X is tested before Y, so a diagonal press binds the X direction. A pair inside the band
        // on both axes is skipped.
        if (x < centreX - bandX)
            axis.m_xAxis = true;
        else if (x > centreX + bandX)
            axis.m_xAxis = axis.m_positive = true;
        else if (y < centreY - bandY)
            axis.m_positive = false;
        else if (y > centreY + bandY)
            axis.m_positive = true;
        else
            continue;
        if (action > kSelectAction && axis == select)
            continue;
        taken = axis;
        found = true;
    }
    if (!found)
        return false;
    // Joystick captures change only the options: the bindings are read from them as they are.
    SwapBinding(options, action, taken);
    ShowBindings();
    EndCapture(action);
    StartInputGuard();
    return true;
}

void CControlsScreen::Update()
{
    // While the guard holds, neither the capture delay nor the detect timer advances.
    if (IsInputGuarded())
        return;
    if (m_captureDelay > 0)
    {
        --m_captureDelay;
        return;
    }
    // The signed difference keeps the test right when game time wraps past the deadline.
    if (m_detectReenableTime != 0 && static_cast<int32_t>(GameTime() - m_detectReenableTime) > 0)
    {
        EnableControl(CONTROLS_DETECT, true);
        Focus(CONTROLS_DETECT);
        m_detectReenableTime = 0;
    }
    if (m_captureControl == 0)
        return;
    const int32_t action = GetCapturingAction();
    // A key taken, or Escape, ends the frame before the joystick is read.
    if (g_pInput == nullptr || CaptureKey(action, g_pInput->GetKeyboardState()))
        return;
    const int32_t joystick = Options().m_joystickIndex;
    CJoystickState state;
    // With no joystick chosen or no state read, the capture waits for a later frame.
    if (joystick < 0 || !g_pInput->GetJoystickState(joystick, state))
        return;
    CaptureJoystick(action, state, [joystick](int32_t pair, CJoystickAxisRange& range) {
        return g_pInput->GetJoystickAxisRange(joystick, pair, range.m_minX, range.m_maxX, range.m_minY, range.m_maxY);
    });
}
