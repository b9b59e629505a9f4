/*
 * Sets up and drives a game-flow test around the real front end and mission controller. SetUp
 * copies the built data, loads its string table and installs the fixture as the world and flow
 * services, with its own ship services. InitGame then makes the game, and the game asks the
 * fixture for its parts through the Create methods below. The front end's screen factory logs
 * every screen it is asked for and decides which kind to build, so tests can read the order of
 * screen work from TakeScreenLog. TearDown destroys the game before it uninstalls the services the
 * game used.
 */
#include "flowfixture.h"

#include "builtdata.h"
#include "game.h"
#include "factobject.h"
#include "mainmenuscreen.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "shipinterface.h"

void CFlowTest::SetUp()
{
    CUIControlTest::SetUp();
    // The data must be copied before the string table can load from it; a failed ASSERT_TRUE
    // returns from SetUp at once, so the later steps do not run.
    ASSERT_TRUE(CopyBuiltData(m_folder.Path()));
    ASSERT_TRUE(m_builtStrings.Load("data/Orbitfall_Strings.tbl"));
    m_builtStrings.SetLanguage(0);
    g_pStringTable = &m_builtStrings;
    // Only the world, flow and ship services are replaced here; the effects service stays as it
    // was installed before SetUp.
    SetWorldInterface(this);
    SetFlowInterface(this);
    SetShipInterface(&m_ship);
}

void CFlowTest::TearDown()
{
    // The game is destroyed while the fixture's services are still installed, and only then are
    // all four service pointers cleared.
    DestroyGame();
    m_pGame = nullptr;
    CRecordingServices::Uninstall();
    CUIControlTest::TearDown();
}

void CFlowTest::InitGame(bool realMenu)
{
    // The flag is set before the game is made, because the screen factory reads it when the front
    // end builds its screens.
    m_realMenu = realMenu;
    m_pGame = CreateGame();
    m_pGame->InitGame(&m_sprites);
}

void CFlowTest::FlowFrame()
{
    // The UI clock is advanced before UpdateFlow, so the screens see the new time within the same
    // frame.
    CGameFixtureBase::Frame([this] {
        m_ui->UpdateTime();
        m_pGame->GetFrontEnd()->UpdateFlow();
    });
}

std::vector<std::string> CFlowTest::TakeScreenLog()
{
    // Copies the log and then empties it, so each call returns only what happened since the
    // previous call.
    std::vector<std::string> log = m_screenLog;
    m_screenLog.clear();
    return log;
}

void CFlowTest::PlaceHomeStation()
{
    // The station's own class needs its data and sprites; the watch only asks whether it is there.
    const ObjectConstructor previous = SetObjectConstructor(
        OBJECT_KIND_STATION, [](int32_t kind) -> std::unique_ptr<CGameObject> { return std::make_unique<CFactObject>(kind); });
    // The station constructor is swapped only around this one CreateObject call and is then put
    // back, so later stations are built by the previous constructor.
    ObjectId id = 0;
    ASSERT_TRUE(m_pGame->GetObjectManager()->CreateObject(OBJECT_KIND_STATION, id));
    SetObjectConstructor(OBJECT_KIND_STATION, previous);
    *m_pGame->GetStationId() = id;
}

std::unique_ptr<CGameWorld> CFlowTest::CreateZoneManager()
{
    auto world = std::make_unique<CTestWorld>();
    // The game owns the world; the fixture keeps a plain pointer to it so tests can set its zone
    // and economy.
    m_pWorld = world.get();
    return world;
}

std::unique_ptr<CGameFlow> CFlowTest::CreateFrontEnd()
{
    return std::make_unique<CFrontEnd>([this](CFrontEnd& frontEnd, int32_t id) -> std::unique_ptr<CScreen> {
        // Every request is logged before the choice is made. Game screens take precedence, then
        // the real main menu, and otherwise a recording screen.
        m_screenLog.push_back("make " + std::to_string(id));
        if (m_gameScreens)
            return CFrontEnd::MakeGameScreen(frontEnd, id);
        if (m_realMenu && id == SCREEN_MAIN_MENU)
            return std::make_unique<CMainMenuScreen>(frontEnd, frontEnd.GetPlayRules());
        return std::make_unique<CTestScreen>(frontEnd, id, m_screenLog);
    });
}

std::unique_ptr<CGameMissions> CFlowTest::CreateMissionController()
{
    return std::make_unique<CMissionController>();
}
