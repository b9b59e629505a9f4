// The input service as the application shell runs it: one input object of either interface
// version behind the shell's narrow interface, which the shell makes, starts, polls and
// deletes (a video restart deletes it and makes a new one). While it lives, g_pInput points at
// it for the rest of the game.
#pragma once

#include "appservices.h"
#include "coreinput.h"

#include <memory>

class CInputService final : public CShellInput
{
public:
    explicit CInputService(std::unique_ptr<CCoreInput> input);
    ~CInputService() override;
    CInputService(const CInputService&) = delete;
    CInputService& operator=(const CInputService&) = delete;

    bool Initialise() override { return m_input->Initialise(); }
    void LoadSettings(CBlock& config) override { m_input->LoadSettings(config); }
    void SaveSettings(CBlock& config) override { m_input->SaveSettings(config); }
    void Poll() override { m_input->Poll(); }
    bool HasKeyboard() override { return m_input->HasKeyboard(); }
    bool IsKeyDown(int32_t scanCode) override { return m_input->IsKeyDown(scanCode); }
    bool GetJoystickState(int32_t joystick, CJoystickState& out) override
    {
        return m_input->GetJoystickState(joystick, out);
    }
    bool GetJoystickAxisRange(int32_t joystick, int32_t axisPair, CJoystickAxisRange& out) override
    {
        return m_input->GetJoystickAxisRange(joystick, axisPair, out.m_minX, out.m_maxX, out.m_minY, out.m_maxY);
    }

    CCoreInput& GetInput() const { return *m_input; }

private:
    std::unique_ptr<CCoreInput> m_input;
};

// The shell's input object of a version: null when it cannot be made.
std::unique_ptr<CShellInput> MakeInputService(bool directInput5);
