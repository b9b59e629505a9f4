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
#include "inputinterface.h"
#include "recordingfont.h"
#include "runningservices.h"
#include "shipinterface.h"
#include "standins.h"
#include "worldinterface.h"

namespace
{
// One seam: how to read it, how to put a test's own in front, and how to make the shell keep a
// running engine behind it. The last two return the object that then answers.
struct CSeam
{
    const char* name;
    std::function<const void*()> get;
    std::function<const void*(bool install)> setOwn;
    std::function<const void*(bool run)> setRunning;
    std::function<bool()> answersWithStandIn;
};

// The running engine is any object of the engine's type in the registry slot, as the shell keeps
// it; the fallback stand-in is a separate object.
template <class Interface, class Engine, class Slot>
CSeam MakeSeam(const char* name, Interface& (*get)(), void (*set)(Interface*), Interface& own,
               std::unique_ptr<Slot>& slot)
{
    return {name, [get] { return static_cast<const void*>(&get()); },
            [set, &own](bool on) {
                set(on ? &own : nullptr);
                return static_cast<const void*>(&own);
            },
            [&slot](bool on) {
                slot.reset(on ? new Engine() : nullptr);
                return static_cast<const void*>(static_cast<Interface*>(slot.get()));
            },
            [get] { return dynamic_cast<CStandIn*>(&get()) != nullptr; }};
}
} // namespace

TEST(Seams, StandInUntilAnEngineRunsAndATestsOwnInFrontOfBoth)
{
    CRecordingServices own;
    CRecordingFont ownFont;
    CRecordingAudio ownAudio;
    CScriptedInput ownInput;
    CRunningServices& running = GetRunningServices();
    const CSeam seams[] = {
        MakeSeam<CEffectsInterface, CStandInEffects>("effects", GetEffectsInterface, SetEffectsInterface, own,
                                                     running.m_effects),
        MakeSeam<CShipInterface, CStandInShip>("ship", GetShipInterface, SetShipInterface, own, running.m_ship),
        MakeSeam<CWorldInterface, CStandInWorld>("world", GetWorldInterface, SetWorldInterface, own, running.m_world),
        MakeSeam<CFlowInterface, CStandInFlow>("flow", GetFlowInterface, SetFlowInterface, own, running.m_flow),
        MakeSeam<CFontInterface, CStandInUIManager>("fonts", GetFontInterface, SetFontInterface, ownFont,
                                                    running.m_uiManager),
        MakeSeam<CAudioInterface, CStandInAudio>("audio", GetAudioInterface, SetAudioInterface, ownAudio,
                                                 running.m_audio),
        MakeSeam<CInputInterface, CStandInInput>("input", GetInputInterface, SetInputInterface, ownInput,
                                                 running.m_input),
    };
    for (const CSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        // Nothing installed, nothing running: the stand-in, the same one every time.
        const void* standIn = seam.get();
        EXPECT_TRUE(seam.answersWithStandIn());
        EXPECT_EQ(seam.get(), standIn);

        const void* mine = seam.setOwn(true);
        EXPECT_EQ(seam.get(), mine);
        EXPECT_FALSE(seam.answersWithStandIn());

        // A running engine answers once the test's own is gone, and never in front of it.
        const void* engine = seam.setRunning(true);
        EXPECT_NE(engine, standIn);
        EXPECT_EQ(seam.get(), mine);
        seam.setOwn(false);
        EXPECT_EQ(seam.get(), engine);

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
    EXPECT_TRUE(missions->GetMissionState().m_permissions.m_worldRunning);
    EXPECT_TRUE(missions->GetMissionState().m_permissions.m_uiInput);
    EXPECT_FALSE(missions->IsScenePlaying());
    EXPECT_EQ(missions->GetMissionState().m_tutorialStep, -1);
    EXPECT_EQ(hud->AddRadarBlip(ship), 0);

    // No numbered font; the system font is there but empty.
    EXPECT_EQ(GetFontInterface().GetFont(0), nullptr);
    int32_t width = -1;
    const char16_t* text = u"abc";
    EXPECT_EQ(GetFontInterface().GetSystemFont().GetStringWidthW(text, width), text + 3);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(GetFontInterface().GetSystemFont().GetCharHeight(u'A'), 0);

    // Like an engine with its sound off: no sample, and no failure for its owner to act on.
    int32_t sample = 5;
    EXPECT_TRUE(GetAudioInterface().LoadSample("beep.wav", sample));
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
