// The debug console commands, run as typed lines through the console: each reaches the part it
// acts on through that part's interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application.h"
#include "console.h"
#include "debugcommands.h"
#include "game.h"
#include "gametestdoubles.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "random.h"
#include "recordingobject.h"
#include "runningservices.h"
#include "standins.h"

namespace
{
// The renderer's overlay switches, recorded into the game's services log.
class COverlayRenderer final : public CStandInRenderer
{
public:
    // Holds a reference to the fixture's services log, so the renderer must not outlive it;
    // TearDown resets the renderer before the fixture's members are destroyed.
    explicit COverlayRenderer(CRecordingServices& log) : m_log(log) {}
    void SetShowTiming(bool show) override { Record("timing", show); }
    void SetShowPolyCount(bool show) override { Record("polycount", show); }
    void SetShowTextureUsage(bool show) override { Record("textureusage", show); }
    void SetShowPerFrameTextureUsage(bool show) override { Record("perframe", show); }

private:
    // Each switch becomes one string such as "timing on", so a test can compare a command's whole
    // effect with an expected vector of calls.
    void Record(const std::string& overlay, bool show) { m_log.Log(overlay + (show ? " on" : " off")); }
    CRecordingServices& m_log;
};

class DebugCommandTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override
    {
        m_pGame->InitGame(&m_sprites);
        ASSERT_TRUE(m_pGame->StartLevel());
        GetRunningServices().m_renderer = std::make_unique<COverlayRenderer>(m_services);
        GetRunningServices().m_uiManager = std::make_unique<CStandInUIManager>();
        // The "constrain" setting is bound to m_constrainMouse by address; the registration test
        // reads it after "/set constrain true".
        RegisterDebugCommands(m_console, &m_constrainMouse);
        // g_quitRequested is global, so it is cleared here and in TearDown to keep "/quit" from
        // leaking into other tests; the log is cleared so the level start's own calls are not
        // counted.
        g_quitRequested = false;
        m_services.m_log.clear();
    }
    void TearDown() override
    {
        g_quitRequested = false;
        GetRunningServices().m_uiManager.reset();
        GetRunningServices().m_renderer.reset();
    }

    CConsole m_console;
    bool m_constrainMouse = false;
};
} // namespace

TEST_F(DebugCommandTest, EachCommandReachesItsPartWithTheArgumentsItTakes)
{
    struct Case
    {
        const char* m_line;
        std::vector<std::string> m_calls;
    };
    // An empty list means the line was refused and no switch was called. "/showobject" resumes the
    // zones first; once a kind is given, they are suspended again, even for an unknown kind or a
    // missing file.
    const Case cases[] = {
        // Booleans: yes/true and no/false in any case; 1 or nothing is no boolean.
        {"/showtiming yes", {"timing on"}},
        {"/showtiming NO", {"timing off"}},
        {"/showtiming 1", {}},
        {"/showtiming", {}},
        {"/showpolycount true", {"polycount on"}},
        {"/showtextureusage false", {"textureusage off"}},
        {"/showperframetextureusage yes", {"perframe on"}},
        {"/showobject", {"resume zones"}},
        {"/showobject DUMB", {"resume zones", "suspend zones"}},
        {"/showobject NOSUCHKIND ship.txt", {"resume zones", "suspend zones"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_line);
        // Cleared for each case so that only this line's calls are compared.
        m_services.m_log.clear();
        m_console.RunLine(c.m_line);
        EXPECT_EQ(m_services.m_log, c.m_calls);
    }
}

TEST_F(DebugCommandTest, QuitVidRestartAndThePlayFlags)
{
    m_console.RunLine("/quit");
    EXPECT_TRUE(g_quitRequested);

    // "/vid_restart" restarts the audio engine, not the video.
    m_console.RunLine("/vid_restart");
    EXPECT_EQ(m_audio.m_restarts, 1);
    EXPECT_TRUE(m_services.m_log.empty());

    // "/nosucking" toggles and ignores its argument: the second run turns it off. "/nodeath" sets
    // its own flag and leaves the other as it was.
    CPlayState& state = m_pGame->GetPlayState();
    m_console.RunLine("/nosucking");
    EXPECT_TRUE(state.m_noSucking);
    m_console.RunLine("/nosucking whatever");
    EXPECT_FALSE(state.m_noSucking);
    m_console.RunLine("/nodeath");
    EXPECT_TRUE(state.m_noDeath);
    EXPECT_FALSE(state.m_noSucking);
}

TEST_F(DebugCommandTest, ShowMouseRaisesAndLowersTheCursorCountNeverBelowZero)
{
    CShellUIManager& ui = *GetRunningServices().m_uiManager;
    ui.ShowMouseCursor(true); // start-up leaves the count at 1
    m_console.RunLine("/showmouse false");
    m_console.RunLine("/showmouse no");
    // From 2, the two commands lower the count to 1 and then 0, and this call stays at 0 rather
    // than going below.
    EXPECT_EQ(ui.ShowMouseCursor(false), 0);
    m_console.RunLine("/showmouse 1");
    m_console.RunLine("/showmouse true");
    // "1" is not a boolean and leaves the count at 0; "true" raises it to 1 and this call to 2.
    EXPECT_EQ(ui.ShowMouseCursor(true), 2);
}

TEST_F(DebugCommandTest, ShowObjectLoadsAnObjectNearTheMiddleAndFollowsIt)
{
    // While kinds lives, the object the command creates is a CRecordingObject, which the cast
    // below relies on.
    CRecordingKinds kinds;
    CScriptedRandom random({7, 30});
    // The scripted draws are 7 and then 30. The source is reset right after the command so that
    // later code does not draw from the script. The extra spaces in the line show that arguments
    // are split on runs of spaces.
    SetRandomSource(&random);
    m_console.RunLine("/showobject   DUMB   data\\enemies\\thing.txt");
    SetRandomSource(nullptr);
    EXPECT_EQ(m_services.m_log, (std::vector<std::string>{"resume zones", "suspend zones", "add blip"}));

    // The camera follows the new object, so its id leads to the object the command made.
    const ObjectId id = m_pGame->GetCamera()->GetFollowedId();
    CGameObject* object = nullptr;
    ASSERT_TRUE(m_pGame->GetObjectManager()->FindObject(id, object));
    EXPECT_EQ(object->GetKind(), OBJECT_KIND_DUMB);
    EXPECT_EQ(static_cast<CRecordingObject*>(object)->m_loaded, "data\\enemies\\thing.txt");
    // The y offset is drawn first.
    EXPECT_FLOAT_EQ(object->GetPosition().x, kShowObjectX + 30.0f);
    EXPECT_FLOAT_EQ(object->GetPosition().y, kShowObjectY + 7.0f);
    EXPECT_TRUE(object->GetHeader().m_active);
}

TEST_F(DebugCommandTest, CommandsAreRegisteredInTheirOrderSoThatBeginningsPickTheFirst)
{
    m_console.RunLine("/listfuncs");
    const char* names[] = {"/quit", "/showtiming", "/showpolycount", "/showtextureusage",
                           "/showperframetextureusage", "/vid_restart", "/showmouse", "/showobject",
                           "/nosucking", "/nodeath"};
    const int32_t count = static_cast<int32_t>(sizeof(names) / sizeof(names[0]));
    // "/listfuncs" writes one line per registered command, in registration order; there are
    // exactly ten.
    ASSERT_EQ(m_console.GetNumLines(), count);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(std::string(m_console.GetLine(i)), std::string("Function - ") + names[i]);

    // "/showp" begins two commands: the polygon count, registered first, runs.
    m_services.m_log.clear();
    // A prefix runs the first registered command it matches, so the order in the list above
    // decides it.
    m_console.RunLine("/showp yes");
    EXPECT_EQ(m_services.m_log, (std::vector<std::string>{"polycount on"}));
    m_console.RunLine("/set constrain true");
    EXPECT_TRUE(m_constrainMouse);
}
