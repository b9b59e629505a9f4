#include <gtest/gtest.h>

#include "appfixture.h"
#include "application.h"
#include "audiointerface.h"
#include "game.h"
#include "gamecontrols.h"
#include "inputinterface.h"
#include "standins.h"

namespace
{
// An input object on which one key is held, and an audio object that counts its loads.
class CHeldKeyInput final : public CStandInInput
{
public:
    bool IsKeyDown(int32_t scanCode) override { return scanCode == 16; }
};

class CCountingAudio final : public CStandInAudio
{
public:
    bool LoadSample(const char* name, int32_t& outSample) override
    {
        ++m_loads;
        return CStandInAudio::LoadSample(name, outSample);
    }
    int m_loads = 0;
};

class COwnedServicesFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellInput> CreateInput(bool) override { return std::make_unique<CHeldKeyInput>(); }
    std::unique_ptr<CShellAudio> CreateAudio() override { return std::make_unique<CCountingAudio>(); }
};

class ServiceOwnerTest : public CShellTestWithFactory<COwnedServicesFactory>
{
protected:
};

// The action bindings and the sound effects reach the input and audio objects the shell runs,
// not stand-ins of their own.
TEST_F(ServiceOwnerTest, TheGameReadsAndPlaysThroughTheShellsServices)
{
    CInputInterface* idleInput = &GetInputInterface();
    CAudioInterface* silentAudio = &GetAudioInterface();
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_NE(GetInput(), nullptr);
    ASSERT_NE(GetAudio(), nullptr);
    EXPECT_EQ(&GetInputInterface(), static_cast<CInputInterface*>(GetInput()));
    EXPECT_EQ(&GetAudioInterface(), static_cast<CAudioInterface*>(GetAudio()));
    // The game hands out the same objects.
    EXPECT_EQ(GetGame()->GetInput(), GetInput());
    EXPECT_EQ(GetGame()->GetAudio(), GetAudio());
    EXPECT_EQ(GetGame()->GetRenderer(), GetRenderer());
    EXPECT_EQ(GetGame()->GetConversationManager(), GetConversations());
    EXPECT_NE(GetGame()->GetConversationManager(), nullptr);

    CGameControls& controls = *GetGame()->GetControls();
    ASSERT_TRUE(controls.SetKey(0, 16));
    controls.Update();
    EXPECT_TRUE(controls.GetAction(0)->IsDown());

    int32_t sample = 0;
    GetAudioInterface().LoadSample("beep.wav", sample);
    EXPECT_EQ(static_cast<CCountingAudio*>(GetAudio())->m_loads, 1);

    AppShutdown();
    EXPECT_EQ(&GetInputInterface(), idleInput);
    EXPECT_EQ(&GetAudioInterface(), silentAudio);
}
} // namespace
