// The player's options: the key map read when they are made (the defaults without one, and the
// console told of a damaged one), bound to the game's actions and written back when they go; the
// joystick part kept only for a joystick that has what its bindings use; and the options applied
// to the video and the sound, falling back to the old video when the new one does not start and
// ending the program, as a failure, when nothing starts.
#include "audiofixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console.h"
#include "damagedfiles.h"
#include "gamecontrols.h"
#include "gametestdoubles.h"
#include "keymap.h"
#include "nullrenderer.h"
#include "options.h"
#include "testgamecontext.h"

namespace
{
// A renderer whose video restarts answer as scripted, in order (true once they run out), and
// which remembers the settings each restart was asked for.
class CRestartRenderer final : public CNullRenderer
{
public:
    bool VidRestart() override
    {
        m_requested.push_back(m_pendingVars);
        const bool ok = m_results.empty() || m_results.front();
        if (!m_results.empty())
            m_results.erase(m_results.begin());
        m_backupVars = m_vars;
        if (ok)
            m_vars = m_pendingVars;
        return ok;
    }
    std::vector<bool> m_results;
    std::vector<CRenderVars> m_requested;
};

class OptionsTest : public CAudioFixture
{
protected:
    void SetUp() override
    {
        CAudioFixture::SetUp();
        const char* home = std::getenv("XDG_DATA_HOME");
        m_hadHome = home != nullptr;
        if (m_hadHome)
            m_oldHome = home;
        setenv("XDG_DATA_HOME", m_user.Path().c_str(), 1);
        // The user's folders, as start-up makes them.
        std::filesystem::create_directories(m_user.Path() + "/orbitfall/data");
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
        m_previousRenderer = g_pRenderer;
        g_pRenderer = &m_renderer;
        m_renderer.m_vars.width = 640;
        m_renderer.m_vars.height = 480;
        m_renderer.m_vars.colourBits = 32;
        m_renderer.m_pendingVars = m_renderer.m_vars;
        m_context.m_pControls = &m_controls;
        SetInputInterface(&m_input);
    }
    void TearDown() override
    {
        SetInputInterface(nullptr);
        g_pAudio = nullptr;
        g_pRenderer = m_previousRenderer;
        g_pConsole = m_previousConsole;
        if (m_hadHome)
            setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        CAudioFixture::TearDown();
    }

    std::string KeyMapPath() const { return m_user.Path() + "/orbitfall/data/keymap.dat"; }
    void WriteKeyMapBytes(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream file(KeyMapPath(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadKeyMapBytes() const
    {
        std::ifstream file(KeyMapPath(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static std::vector<uint8_t> Bytes(const CKeyMap& map)
    {
        uint8_t bytes[CKeyMap::kFileSize] = {};
        map.Serialise(bytes);
        return std::vector<uint8_t>(std::begin(bytes), std::end(bytes));
    }
    bool ConsoleSays(const std::string& text) const
    {
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            if (std::string(m_console.GetLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }
    // A key map with joystick 0 chosen: buttons 0 to 3 and the first two sticks.
    static CKeyMap JoystickKeyMap()
    {
        CKeyMap map;
        map.m_joystick = 0;
        map.m_deadZone = 5;
        map.m_bindings[4] = CJoystickBinding{1, false, false, false};
        return map;
    }
    // Joystick 0 attached with that many buttons and axis pairs.
    void AttachJoystick(int32_t buttons, int32_t axisPairs)
    {
        m_input.m_hasJoystick = true;
        m_input.m_joystick.m_numButtons = buttons;
        m_input.m_joystick.m_numAxisPairs = axisPairs;
    }

    CTempFolder m_user;
    std::string m_oldHome;
    bool m_hadHome = false;
    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CRestartRenderer m_renderer;
    CRenderer* m_previousRenderer = nullptr;
    CTestGameContext m_context;
    CGameControls m_controls;
    CScriptedInput m_input;
};
} // namespace

TEST_F(OptionsTest, WithoutAKeyMapTheDefaultKeysAreBoundAndWrittenAtTheEnd)
{
    {
        COptions options;
        const uint32_t expected[kNumActions] = {16, 17, 18, 19, 200, 208, 203, 205, 28};
        for (int32_t i = 0; i < kNumActions; ++i)
        {
            EXPECT_EQ(expected[i], options.m_keys[i]);
            EXPECT_EQ(static_cast<int32_t>(expected[i]), m_controls.GetAction(i)->GetKey()) << "action " << i;
        }
        EXPECT_EQ(-1, options.m_joystickIndex);
        EXPECT_EQ(2, options.m_deadZone);
        EXPECT_FALSE(ConsoleSays("keymap.dat"));
        // The working copy of the renderer's settings.
        EXPECT_FALSE(options.m_largeScreen);
        EXPECT_EQ(32, options.m_colourBits);
    }
    EXPECT_EQ(ReadKeyMapBytes(), Bytes(CKeyMap()));
}

TEST_F(OptionsTest, TheKeyMapsKeysAndJoystickAreTakenAndWrittenBack)
{
    CKeyMap map = JoystickKeyMap();
    map.m_keys[0] = 57; // space fires
    WriteKeyMapBytes(Bytes(map));
    AttachJoystick(4, 2);
    {
        COptions options;
        EXPECT_EQ(57, m_controls.GetAction(0)->GetKey());
        EXPECT_EQ(0, options.m_joystickIndex);
        EXPECT_EQ(5, options.m_deadZone);
        EXPECT_EQ(1, options.m_joystickBindings[4].m_index);
        EXPECT_TRUE(options.ValidateJoystick());
        // The controls screen binds another key; the key group is applied.
        options.m_keys[1] = 29;
        options.m_keysDirty = true;
        options.ApplyOptions();
        EXPECT_EQ(29, m_controls.GetAction(1)->GetKey());
    }
    CKeyMap expected = JoystickKeyMap();
    expected.m_keys[0] = 57;
    expected.m_keys[1] = 29;
    EXPECT_EQ(ReadKeyMapBytes(), Bytes(expected));
}

TEST_F(OptionsTest, AJoystickThatLacksWhatItsBindingsUseGivesTheDefaults)
{
    struct CCase
    {
        const char* what;
        bool attached;
        int32_t buttons;
        int32_t axisPairs;
        bool kept;
    };
    const CCase cases[] = {
        {"enough buttons and sticks", true, 4, 2, true},
        {"three buttons", true, 3, 2, false},
        {"one stick", true, 4, 1, false},
        {"not attached", false, 16, 4, false},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteKeyMapBytes(Bytes(JoystickKeyMap()));
        m_input.m_hasJoystick = false;
        if (c.attached)
            AttachJoystick(c.buttons, c.axisPairs);
        COptions options;
        EXPECT_EQ(c.kept ? 0 : -1, options.m_joystickIndex);
        EXPECT_EQ(c.kept ? 5 : 2, options.m_deadZone);
        EXPECT_EQ(c.kept ? 1 : 0, options.m_joystickBindings[4].m_index);
        // The joystick comes or goes later: the controls screen asks again.
        m_input.m_hasJoystick = false;
        options.m_joystickIndex = 0;
        EXPECT_FALSE(options.ValidateJoystick());
        EXPECT_EQ(-1, options.m_joystickIndex);
        EXPECT_TRUE(options.ValidateJoystick()) << "no joystick chosen is always valid";
    }
}

TEST_F(OptionsTest, ADamagedKeyMapGivesTheDefaultsAndTheConsoleSaysSo)
{
    std::vector<uint8_t> bytes = Bytes(JoystickKeyMap());
    bytes.resize(60);
    WriteKeyMapBytes(bytes);
    COptions options;
    EXPECT_TRUE(ConsoleSays("keymap.dat is damaged"));
    EXPECT_EQ(16u, options.m_keys[0]);
    EXPECT_EQ(-1, options.m_joystickIndex);
}

TEST_F(OptionsTest, SomethingElseThanAFileInTheKeyMapsPlaceIsNamedWithWhatItIs)
{
    // Not waited for, not taken as missing in silence: the console names the file and what
    // stands there, and the defaults are bound.
    for (const SpecialFile kind : kSpecialFiles)
    {
        SCOPED_TRACE(SpecialFileWords(kind));
        ASSERT_TRUE(MakeSpecialFile(KeyMapPath(), kind));
        {
            COptions options;
            EXPECT_TRUE(ConsoleSays(KeyMapPath() + ": " + SpecialFileWords(kind) + ", not a file"));
            EXPECT_EQ(16u, options.m_keys[0]);
            EXPECT_EQ(-1, options.m_joystickIndex);
        }
    }
}

TEST_F(OptionsTest, AKeyMapKeptElsewhereThroughALinkStaysLinked)
{
    // The player keeps the key map in a folder of their own and links it in, by a relative name.
    const std::string own = m_user.Path() + "/mine";
    std::filesystem::create_directories(own);
    CKeyMap map;
    map.m_keys[0] = 57;
    {
        std::ofstream file(own + "/keymap.dat", std::ios::binary);
        const std::vector<uint8_t> bytes = Bytes(map);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::create_symlink("../../mine/keymap.dat", KeyMapPath());
    {
        COptions options;
        EXPECT_EQ(57, m_controls.GetAction(0)->GetKey());
        options.m_keys[1] = 29;
        options.m_keysDirty = true;
        options.ApplyOptions();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(KeyMapPath()));
    map.m_keys[1] = 29;
    EXPECT_EQ(ReadKeyMapBytes(), Bytes(map));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(own), std::filesystem::directory_iterator()),
              1);
}

TEST_F(OptionsTest, TheVideoRestartsWithTheNewChoicesOrFallsBackToTheOldOnes)
{
    COptions options;
    options.m_largeScreen = true;
    options.m_fullscreen = true;
    options.m_colourBits = 16;
    options.m_videoDirty = true;
    options.ApplyOptions();
    ASSERT_EQ(1u, m_renderer.m_requested.size());
    EXPECT_EQ(800, m_renderer.m_requested[0].width);
    EXPECT_EQ(600, m_renderer.m_requested[0].height);
    EXPECT_TRUE(m_renderer.m_requested[0].fullscreen);
    EXPECT_EQ(16, m_renderer.m_requested[0].colourBits);
    EXPECT_FALSE(options.m_videoDirty);
    EXPECT_TRUE(options.m_largeScreen) << "read back from the running video";

    // A mode that does not start: the video goes back to what ran before.
    m_renderer.m_requested.clear();
    m_renderer.m_results = {false, true};
    options.m_largeScreen = false;
    options.m_videoDirty = true;
    options.ApplyOptions();
    ASSERT_EQ(2u, m_renderer.m_requested.size());
    EXPECT_EQ(640, m_renderer.m_requested[0].width);
    EXPECT_EQ(800, m_renderer.m_requested[1].width);
    EXPECT_EQ(800, m_renderer.m_vars.width);
    EXPECT_TRUE(options.m_largeScreen);
    EXPECT_FALSE(options.m_videoDirty);
    EXPECT_TRUE(ConsoleSays("back to the ones before"));
}

TEST_F(OptionsTest, AVideoThatStartsNeitherWayEndsTheProgramAsAFailure)
{
    const auto applyFailing = [this] {
        CRecordingNotifier notifier;
        SetNotifier(&notifier);
        COptions options;
        m_renderer.m_results = {false, false};
        options.m_videoDirty = true;
        options.ApplyOptions();
    };
    EXPECT_EXIT(applyFailing(), ::testing::ExitedWithCode(kFatalOptionsExitCode), kFatalOptionsError);
    // The program ends without the exit's handlers and static teardown, which would delete the
    // running game after the tables its level releases: a handler that ran would change the code.
    const auto applyFailingWithTeardownSeen = [&applyFailing] {
        std::atexit([] { std::_Exit(kFatalOptionsExitCode + 1); });
        applyFailing();
    };
    EXPECT_EXIT(applyFailingWithTeardownSeen(), ::testing::ExitedWithCode(kFatalOptionsExitCode), kFatalOptionsError);
}

TEST_F(OptionsTest, TurningTheSoundOffAppliesOnlyThatUntilTheNextApply)
{
    CCoreAudio& audio = StartEngine();
    g_pAudio = &audio;
    COptions options;
    EXPECT_FALSE(options.m_audioDisabled);
    options.m_audioDisabled = true;
    options.m_audioDirty = true;
    options.m_keys[2] = 42;
    options.m_keysDirty = true;
    options.ApplyOptions();
    EXPECT_TRUE(audio.IsAudioDisabled());
    EXPECT_FALSE(audio.IsStarted());
    EXPECT_TRUE(options.m_audioDirty) << "the rest of the apply waits";
    EXPECT_EQ(18, m_controls.GetAction(2)->GetKey());

    // The next apply finds the sound off already and goes on to the keys.
    options.ApplyOptions();
    EXPECT_FALSE(options.m_audioDirty);
    EXPECT_EQ(42, m_controls.GetAction(2)->GetKey());
    EXPECT_FALSE(audio.IsStarted());

    // And on again: the engine starts with the new output frequency.
    options.m_audioDisabled = false;
    options.m_outputFrequencyId = 2;
    options.m_audioDirty = true;
    options.ApplyOptions();
    EXPECT_TRUE(audio.IsStarted());
    EXPECT_EQ(2, audio.GetOutputFrequencyId());
    EXPECT_FALSE(options.m_audioDirty);
}
