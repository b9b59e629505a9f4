// A scripted input back end for tests: a keyboard, a mouse and joysticks whose values, presence
// and refusals a test sets, so that every answer an engine must handle can be produced: a
// missing interface version, devices not attached, reads that fail as not acquired or lost, a
// device that cannot be acquired again, formats refused by size, enumeration failures.
// While it lives it is what CreateInputSystem makes.
#pragma once

#include "inputdevices.h"

#include <cstdint>
#include <string>
#include <vector>

class CScriptedInputDevices
{
public:
    struct CJoystick
    {
        std::string m_name;
        int32_t m_subtype = JOYSTICK_SUBTYPE_GAMEPAD;
        std::vector<CInputObjectInfo> m_objects;
        std::vector<int32_t> m_values;  // one per object
        int32_t m_rangeMin = 0;
        int32_t m_rangeMax = kJoystickAxisMax;
        bool m_attached = true;
        bool m_failCreate = false;
        bool m_failEnumObjects = false;
        bool m_failCapabilities = false;
        bool m_failInfo = false;
        // Reads must be preceded by a poll that can fail like a read.
        bool m_needsPolling = false;
        // Acquiring fails (as another program holding it exclusively would make it).
        bool m_refuseAcquire = false;
        // Data formats of these sizes are refused, with this answer.
        std::vector<uint32_t> m_refusedSizes;
        InputResult m_refusal = InputResult::InvalidParam;
    };

    CScriptedInputDevices();
    ~CScriptedInputDevices();
    CScriptedInputDevices(const CScriptedInputDevices&) = delete;
    CScriptedInputDevices& operator=(const CScriptedInputDevices&) = delete;

    // A joystick with the given axes (in this order), buttons and hats; its index.
    int32_t AddJoystick(const char* name, int32_t subtype, const std::vector<InputAxis>& axes, int32_t buttons,
                        int32_t hats);
    CJoystick& GetJoystick(int32_t index) { return m_joysticks[static_cast<size_t>(index)]; }
    int32_t GetNumJoysticks() const { return static_cast<int32_t>(m_joysticks.size()); }
    void SetAxis(int32_t joystick, InputAxis axis, int32_t value);
    void SetButton(int32_t joystick, int32_t button, bool down);
    void SetPov(int32_t joystick, int32_t hat, uint32_t value);

    // Losing the focus loses foreground devices; they can be acquired again once it is back.
    void SetFocus(bool focus);

    // What the systems answer.
    bool m_version8Available = true;
    bool m_version5Available = true;
    InputResult m_keyboardStatus = InputResult::Ok;
    InputResult m_mouseStatus = InputResult::Ok;
    bool m_failKeyboardCreate = false;
    bool m_failKeyboardFormat = false;
    bool m_failMouseCreate = false;
    bool m_failMouseFormat = false;
    bool m_failEnumJoysticks = false;

    // The keyboard and mouse (0x80 while down); mouse movement since the last read.
    uint8_t m_keys[256] = {};
    int32_t m_mouseDx = 0;
    int32_t m_mouseDy = 0;
    uint8_t m_mouseButtons[4] = {};

    // Systems made so far, by version.
    int32_t m_systemsMade8 = 0;
    int32_t m_systemsMade5 = 0;
    // The cooperative-level flags the keyboard was last given.
    uint32_t m_keyboardCoopFlags = 0;

    bool m_focus = true;
    uint32_t m_focusLosses = 0;

private:
    std::vector<CJoystick> m_joysticks;
};
