// What both input implementations share: the keyboard and mouse with their re-acquisition and
// re-detection, the joystick list and its answers, the per-frame poll and the one setting.
// They differ in the input system they open and in how they find joysticks.
#pragma once

#include "coreinput.h"
#include "inputdevices.h"
#include "inputjoystick.h"

#include <memory>
#include <vector>

class CCoreInputCommon : public CCoreInput
{
public:
    ~CCoreInputCommon() override;
    CCoreInputCommon(const CCoreInputCommon&) = delete;
    CCoreInputCommon& operator=(const CCoreInputCommon&) = delete;

    void LoadSettings(const CBlock& config) override;
    void SaveSettings(CBlock& config) override;
    bool Poll() override;
    bool HasKeyboard() override { return m_keyboardPresent; }
    bool HasMouse() override { return m_mousePresent; }
    bool IsJoystickPresent(int32_t joystick) override;
    int32_t GetNumJoysticks() override { return static_cast<int32_t>(m_joysticks.size()); }
    bool IsKeyDown(int32_t scanCode) override;
    const uint8_t* GetKeyboardState() override { return m_keys; }
    void GetMouseDelta(int32_t& dx, int32_t& dy) override;
    void GetMouseButtons(int32_t& first, int32_t& second, int32_t& third) override;
    bool GetJoystickState(int32_t joystick, CJoystickState& out) override;
    bool GetJoystickName(int32_t joystick, char16_t (&out)[kJoystickNameLength]) override;
    bool GetJoystickAxisRange(int32_t joystick, int32_t pair, int32_t& minX, int32_t& maxX, int32_t& minY,
                              int32_t& maxY) override;
    void EnumerateJoysticks() override;

protected:
    CCoreInputCommon() = default;

    // Opens the input system of a version, the keyboard and mouse that are attached, and the
    // joysticks. False when the system cannot be had.
    bool StartDevices(InputVersion version);
    void CreateKeyboard();
    void CreateMouse();
    // Reads the mouse for the frame; a missing mouse is not looked for again.
    virtual void PollMouse();
    virtual void FindJoysticks() = 0;
    // Lists the attached joysticks and opens each through AddJoystickDevice; none, with the
    // line logged, when they cannot be listed.
    std::vector<CInputJoystick> OpenJoysticks(const char* failureLine);
    // Makes the record of one listed joystick, or skips it.
    virtual void AddJoystickDevice(const CInputDeviceInstance& instance, std::vector<CInputJoystick>& found) = 0;
    // Releases every joystick; the list becomes empty.
    void ReleaseJoysticks();

    // The mouse state as the device reports it.
    struct CMouseState
    {
        int32_t m_dx = 0;
        int32_t m_dy = 0;
        int32_t m_wheel = 0;
        uint8_t m_buttons[4] = {};
    };
    static_assert(sizeof(CMouseState) == 16, "the mouse is read straight into this layout");

    std::unique_ptr<CInputSystem> m_system;
    std::unique_ptr<CInputDevice> m_mouse;
    std::unique_ptr<CInputDevice> m_keyboard;
    bool m_keyboardPresent = false;
    bool m_mousePresent = false;
    CMouseState m_mouseState;
    uint8_t m_keys[kNumKeys] = {};
    std::vector<CInputJoystick> m_joysticks;
    // i_fudgezrelative: a joystick's Z pair reads its rest position as the middle.
    bool m_fudgeZRelative = true;

private:
    void PollKeyboard();
};

// Reads a keyboard or mouse state, acquiring the device again when it was not acquired or was
// lost. A state that could not be read reads as nothing pressed and nothing moved.
void ReadInputDevice(CInputDevice& device, void* state, uint32_t size);

// One line on the console, when there is one.
void LogInputLine(const char* text);
