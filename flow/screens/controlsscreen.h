// The controls screen: the keys and joystick inputs of the eight flight actions, rebound by
// capture (the player picks an action, then presses the key, joystick button or stick direction
// to use; a key or input another action had changes places with the old one), and the choice of
// joystick and its dead zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "screen.h"

class COptions;
struct CJoystickAxisRange;
struct CJoystickBinding;
struct CJoystickState;

class CControlsScreen final : public CScreen
{
public:
    // Controls of "data/frontend/controls.txt": for action k, 15002 + 3k its button, 15003 + 3k
    // its key's name, 15004 + 3k its joystick input.
    enum : int32_t
    {
        CONTROLS_BACK = 15001,
        CONTROLS_ACTION_FIRST = 15002,
        CONTROLS_DETECT = 15026,
        CONTROLS_JOYSTICK = 15027,
        CONTROLS_DEAD_ZONE = 15028,
    };
    static constexpr int32_t kCapturedActions = 8;
    static constexpr const char* kLayout = "data/frontend/controls.txt";
    // A capture ignores the frames in which the press that started it may still be down.
    static constexpr int32_t kCaptureDelayFrames = 2;
    // After a new search for joysticks the button rests this long (game time).
    static constexpr uint32_t kDetectRestMs = 1000;
    // Joystick names are cut to this length.
    static constexpr size_t kJoystickNameChars = 22;

    explicit CControlsScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    // The capture, once a frame.
    void Update() override;
    // Escape during a capture ends the capture, not the screen.
    bool IsCapturingKeys() const override { return m_captureControl != 0; }

    // The keys' names, the joystick inputs and the joystick choices shown.
    void ShowBindings();
    // The action whose capture runs, or -1.
    int32_t GetCapturingAction() const
    {
        return m_captureControl != 0 ? (m_captureControl - CONTROLS_ACTION_FIRST) / 3 : -1;
    }

    // A key taken for an action: the action that had it before takes the old key instead.
    static void SwapKey(COptions& options, int32_t action, uint32_t key);
    // A joystick input taken for an action, swapped the same way.
    static void SwapBinding(COptions& options, int32_t action, const CJoystickBinding& binding);

    // The running capture offered the keyboard (256 keys, down while the high bit is set) and
    // then the chosen joystick, with the reach of its axis pairs; true when one was taken or
    // Escape ended the capture.
    using CAxisRangeReader = std::function<bool(int32_t pair, CJoystickAxisRange& range)>;
    bool CaptureKey(int32_t action, const uint8_t* keys);
    bool CaptureJoystick(int32_t action, const CJoystickState& state, const CAxisRangeReader& readRange);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    COptions& Options();
    void StartCapture(int32_t controlId);
    // The capture over: the action buttons usable again and the row's button focused.
    void EndCapture(int32_t action);
    void EnableActionButtons(bool enable);

    int32_t m_captureControl = 0;
    int32_t m_captureDelay = 0;
    uint32_t m_detectReenableTime = 0;
};
