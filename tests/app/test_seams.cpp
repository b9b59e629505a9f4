// The upward interfaces: each answers with its do-nothing stand-in while nothing is installed,
// with the running engine once the shell keeps one, and with a test's own in front of both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audiointerface.h"
#include "dumbobject.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "fontinterface.h"
#include "gametestdoubles.h"
#include "recordingfont.h"
#include "inputinterface.h"
#include "runningservices.h"
#include "shipinterface.h"
#include "standins.h"
#include "worldinterface.h"

namespace
{
// A user interface that is no stand-in, as the running service the fonts come from.
class CRunningUI final : public CShellUIManager
{
public:
    void Shutdown() override {}
    bool SetSkin(const char*) override { return true; }
    int32_t ShowMouseCursor(bool) override { return 0; }
    void UpdateTime() override {}
    void ProcessKeyInput() override {}
    void ProcessMouseInput() override {}
    bool IsLeftMouseHeld() override { return false; }
    void RegisterLayerDraws(CShellSpriteManager&) override {}
    bool AddConsoleWindow(CConsole&, int32_t&) override { return true; }
    void RemoveWindow(int32_t) override {}
    void ShowControl(int32_t, bool) override {}
    void BringToFront(int32_t) override {}
    void SendToBack(int32_t) override {}
    void SetFocus(int32_t) override {}
    int32_t GetFocusedHandle() override { return -1; }
    CTextFont& GetSystemFont() override { return m_font; }
    CTextFont* GetFont(int32_t) override { return &m_font; }

    CRecordingFont m_font;
};

class CRunningAudio final : public CShellAudio
{
public:
    void SetDefaults() override {}
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    bool Startup() override { return true; }
    void Shutdown() override {}
    void Update() override {}
    void ApplyVolumes() override {}
    bool LoadSample(const char*, int32_t&) override { return true; }
    void ReleaseSample(int32_t) override {}
    bool PlaySample(int32_t, int32_t, uint32_t, float, float, bool, bool, ChannelEndCallback, void*,
                    int32_t&) override
    {
        return true;
    }
    void SetChannelEndCallback(int32_t, ChannelEndCallback, void*) override {}
    void StopChannel(int32_t) override {}
    void StopAllChannels() override {}
    bool RestartChannel(int32_t) override { return true; }
    bool SetChannelVolume(int32_t, float) override { return true; }
    float GetChannelVolume(int32_t) override { return 1.0f; }
    void SetChannelPan(int32_t, float) override {}
    uint32_t GetChannelSerial(int32_t) override { return 1; }
    void PlayVoice(const char*) override {}
    void StopVoice() override {}
    bool Restart() override { return true; }
};

class CRunningInput final : public CShellInput
{
public:
    bool Initialise() override { return true; }
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    void Poll() override {}
    bool HasKeyboard() override { return true; }
    bool IsKeyDown(int32_t) override { return true; }
    bool GetJoystickState(int32_t, CJoystickState&) override { return true; }
    bool GetJoystickAxisRange(int32_t, int32_t, CJoystickAxisRange&) override { return true; }
};

// One seam: how to read it, how to put a test's own in front, and how to make the shell keep a
// running engine behind it. Each returns the object that now answers, or puts it in place.
struct CSeam
{
    const char* name;
    std::function<const void*()> get;
    std::function<const void*(bool install)> setOverride;
    std::function<const void*(bool run)> setRunning;
    // Whether what answers is a stand-in.
    std::function<bool()> isStandIn;
};

template <class Interface>
bool AnswersWithStandIn(Interface& service)
{
    return dynamic_cast<CStandIn*>(&service) != nullptr;
}

// The running engines go into the registry as the shell keeps them; a recording double serves as
// each game engine.
std::vector<CSeam> AllSeams(CRecordingServices& own, CRecordingFont& ownFont, CRecordingAudio& ownAudio,
                            CScriptedInput& ownInput)
{
    CRunningServices& services = GetRunningServices();
    return {
        {"effects", [] { return static_cast<const void*>(&GetEffectsInterface()); },
         [&own](bool on) {
             SetEffectsInterface(on ? &own : nullptr);
             return static_cast<const void*>(static_cast<CEffectsInterface*>(&own));
         },
         [&services](bool on) {
             services.m_effects.reset(on ? new CRecordingServices() : nullptr);
             return static_cast<const void*>(services.m_effects.get());
         },
         [] { return AnswersWithStandIn(GetEffectsInterface()); }},
        {"ship", [] { return static_cast<const void*>(&GetShipInterface()); },
         [&own](bool on) {
             SetShipInterface(on ? &own : nullptr);
             return static_cast<const void*>(static_cast<CShipInterface*>(&own));
         },
         [&services](bool on) {
             services.m_ship.reset(on ? new CRecordingServices() : nullptr);
             return static_cast<const void*>(services.m_ship.get());
         },
         [] { return AnswersWithStandIn(GetShipInterface()); }},
        {"world", [] { return static_cast<const void*>(&GetWorldInterface()); },
         [&own](bool on) {
             SetWorldInterface(on ? &own : nullptr);
             return static_cast<const void*>(static_cast<CWorldInterface*>(&own));
         },
         [&services](bool on) {
             services.m_world.reset(on ? new CRecordingServices() : nullptr);
             return static_cast<const void*>(services.m_world.get());
         },
         [] { return AnswersWithStandIn(GetWorldInterface()); }},
        {"flow", [] { return static_cast<const void*>(&GetFlowInterface()); },
         [&own](bool on) {
             SetFlowInterface(on ? &own : nullptr);
             return static_cast<const void*>(static_cast<CFlowInterface*>(&own));
         },
         [&services](bool on) {
             services.m_flow.reset(on ? new CRecordingServices() : nullptr);
             return static_cast<const void*>(services.m_flow.get());
         },
         [] { return AnswersWithStandIn(GetFlowInterface()); }},
        {"fonts", [] { return static_cast<const void*>(&GetFontInterface()); },
         [&ownFont](bool on) {
             SetFontInterface(on ? &ownFont : nullptr);
             return static_cast<const void*>(static_cast<CFontInterface*>(&ownFont));
         },
         [&services](bool on) {
             services.m_uiManager.reset(on ? new CRunningUI() : nullptr);
             return static_cast<const void*>(static_cast<CFontInterface*>(services.m_uiManager.get()));
         },
         [] { return AnswersWithStandIn(GetFontInterface()); }},
        {"audio", [] { return static_cast<const void*>(&GetAudioInterface()); },
         [&ownAudio](bool on) {
             SetAudioInterface(on ? &ownAudio : nullptr);
             return static_cast<const void*>(static_cast<CAudioInterface*>(&ownAudio));
         },
         [&services](bool on) {
             services.m_audio.reset(on ? new CRunningAudio() : nullptr);
             return static_cast<const void*>(static_cast<CAudioInterface*>(services.m_audio.get()));
         },
         [] { return AnswersWithStandIn(GetAudioInterface()); }},
        {"input", [] { return static_cast<const void*>(&GetInputInterface()); },
         [&ownInput](bool on) {
             SetInputInterface(on ? &ownInput : nullptr);
             return static_cast<const void*>(static_cast<CInputInterface*>(&ownInput));
         },
         [&services](bool on) {
             services.m_input.reset(on ? new CRunningInput() : nullptr);
             return static_cast<const void*>(static_cast<CInputInterface*>(services.m_input.get()));
         },
         [] { return AnswersWithStandIn(GetInputInterface()); }},
    };
}
} // namespace

TEST(Seams, StandInUntilAnEngineRunsAndATestsOwnInFrontOfBoth)
{
    CRecordingServices own;
    CRecordingFont ownFont;
    CRecordingAudio ownAudio;
    CScriptedInput ownInput;
    for (const CSeam& seam : AllSeams(own, ownFont, ownAudio, ownInput))
    {
        SCOPED_TRACE(seam.name);
        // Nothing installed, nothing running: the stand-in, the same one every time.
        const void* standIn = seam.get();
        EXPECT_TRUE(seam.isStandIn());
        EXPECT_EQ(seam.get(), standIn);

        const void* mine = seam.setOverride(true);
        EXPECT_EQ(seam.get(), mine);
        EXPECT_FALSE(seam.isStandIn());

        // A running engine answers once the test's own is gone, and never in front of it.
        const void* engine = seam.setRunning(true);
        EXPECT_EQ(seam.get(), mine);
        seam.setOverride(false);
        EXPECT_EQ(seam.get(), engine);
        EXPECT_FALSE(seam.isStandIn());

        seam.setRunning(false);
        EXPECT_EQ(seam.get(), standIn);
    }
}

TEST(Seams, StandInsAnswerAsAnIdleGame)
{
    CDumbObject ship;
    ship.GetBody().m_radius = 17.0f;
    EXPECT_EQ(GetShipInterface().GetEffectiveRadius(ship), 17.0f);
    EXPECT_NE(GetShipInterface().CreateComponentLibrary(), nullptr);
    EXPECT_EQ(GetEffectsInterface().GetMothershipConfig(ship), 0);
    EXPECT_EQ(GetEffectsInterface().GetAsteroidKind(ship), 0);

    std::unique_ptr<CGameEffects> effects = GetEffectsInterface().CreateEffectManager("data\\effect.txt");
    ASSERT_NE(effects, nullptr);
    const EmitterId emitter = effects->SpawnEffect("smallSparks", &ship, false, false, true);
    EXPECT_EQ(emitter, kNoEmitter);
    EXPECT_FALSE(effects->IsEmitterRunning(emitter));

    std::unique_ptr<CGameWorld> world = GetWorldInterface().CreateZoneManager();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetCurrentLevelNumber(), 1);
    EXPECT_NE(GetWorldInterface().CreateBackground(), nullptr);

    std::unique_ptr<CGameFlow> frontEnd = GetFlowInterface().CreateFrontEnd();
    std::unique_ptr<CGameMissions> missions = GetFlowInterface().CreateMissionController();
    std::unique_ptr<CGameHud> hud = GetFlowInterface().CreateHud();
    ASSERT_TRUE(frontEnd != nullptr && missions != nullptr && hud != nullptr);
    EXPECT_EQ(frontEnd->GetMode(), 1);
    EXPECT_EQ(frontEnd->GetOptions().m_joystickIndex, -1);
    EXPECT_TRUE(missions->IsWorldRunning());
    EXPECT_TRUE(missions->IsUIInputEnabled());
    EXPECT_FALSE(missions->IsScenePlaying());
    EXPECT_EQ(missions->GetMissionStep(), -1);
    EXPECT_EQ(hud->AddRadarBlip(ship), 0);

    // No numbered font; the system font is there but empty.
    EXPECT_EQ(GetFontInterface().GetFont(0), nullptr);
    int32_t width = -1;
    const char16_t* text = u"abc";
    EXPECT_EQ(GetFontInterface().GetSystemFont().GetStringWidthW(text, width), text + 3);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(GetFontInterface().GetSystemFont().GetCharHeight(u'A'), 0);

    int32_t sample = 5;
    EXPECT_FALSE(GetAudioInterface().LoadSample("beep.wav", sample));
    EXPECT_EQ(sample, -1);
    EXPECT_TRUE(GetAudioInterface().Restart());
}

// Formatted text is cut at 511 characters and drawn as it stands: a percent sign in the result is
// never read as a format again.
TEST(Seams, FontPrintfFormatsOnceAndDrawsPlainText)
{
    CRecordingFont font;
    font.Printf(10, 30, 0.5f, 0xFFFFFFFFu, "%s = %d%%", "count", 7);
    const std::string longText(600, 'x');
    font.Printf(0, 0, 0.0f, 1u, "%s", longText.c_str());
    font.Printf(0, 0, 0.0f, 1u, nullptr);
    ASSERT_EQ(font.m_lines.size(), 2u);
    EXPECT_EQ(font.m_lines[0], "10,30,0.500000,4294967295,-1:count = 7%");
    EXPECT_EQ(font.m_lines[1], "0,0,0.000000,1,-1:" + std::string(511, 'x'));
}
