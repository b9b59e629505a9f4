// The game-flow controller: the one object that decides whether the player flies (play), sits
// in the front end's screens, or looks at the station menu while the world stands still. It owns
// the screens (one of each kind, in a table by ScreenIndex), the loading screen's use, the
// station's gem bars shown on the research and stores screens, the three alarm emitters and the
// player's options, and it sets new and loaded games up.
//
// Changes of mode are requested, not made on the spot: SetMode notes a request and UpdateFlow,
// once per frame after input and the user interface, carries it out at the start of the next
// frame, so a screen or an object can ask for a change from inside its own update. Entering play
// closes every window the screens loaded; entering the front end builds the screens again behind
// the loading screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "campaignworld.h"
#include "exitwarning.h"
#include "flowinterface.h"
#include "hudbar.h"
#include "options.h"
#include "pagehost.h"
#include "playrules.h"
#include "screen.h"
#include "screenwindows.h"
#include "sfxdef.h"
#include "sfxemitter.h"

class CGameObject;
class CVector2;
class CMissionController;
class CShipConstruct;

// The pages, the mission scripts and the saves reach it through its face as their host
// (pagehost.h).
class CFrontEnd final : public CGameFlow, public CPageHost
{
public:
    // Makes the screen of an id, or null for a screen the game does not have.
    using CScreenMaker = std::function<std::unique_ptr<CScreen>(CFrontEnd& frontEnd, int32_t id)>;

    static constexpr const char* kStationFile = "data/station.txt";
    static constexpr const char* kGemBarFile = "data/hud.txt";
    // How long the saved-game notice shows (game milliseconds).
    static constexpr uint32_t kSavedMessageMs = 2000;
    // Spawn clearances of the ship and the station when play begins.
    static constexpr float kShipClearance = 128.0f;
    static constexpr float kStationClearance = 400.0f;
    // Quick action's ship waits this far from its station, off the mouth of the first port and
    // facing it.
    static constexpr float kShipOffStation = 340.0f;
    // A game without a station starts its ship at this share of its hull.
    static constexpr float kNoStationHull = 0.3f;
    // Docking raises the hull of the main ship's fleet slot to at least this share.
    static constexpr float kDockedHullFloor = 0.25f;
    // Completing the game adds to the score by difficulty.
    static constexpr int32_t kCompletionBonus[CCampaignWorld::kDifficulties] = {0, 200000, 400000};

    // The screens come from the maker; by default the game's own.
    explicit CFrontEnd(CScreenMaker screenMaker = nullptr);
    ~CFrontEnd() override;
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    // Builds the screens with the main menu's index set (it shows once the logo has gone), loads
    // the alarm sounds and the records.
    void Init() override;
    // Destroys the screens and what the front end loaded; the destructor runs it too.
    void Shutdown();

    int32_t GetMode() override { return m_mode; }
    void SetMode(int32_t mode) override;
    // Makes the screen at the index current (its Activate). The screen that was current is left
    // as its caller left it. A screen that is already current and showing is not activated again.
    void SetScreen(int32_t index) override;
    CScreen* GetScreen(int32_t index) const override;
    int32_t GetCurrentScreenIndex() const override { return m_screenIndex; }
    // Play ends at the next frame, and the front end opens on the main menu.
    void RequestMainMenu();
    // The game in progress ends: its level, its zones, its effects.
    void EndGame() override;
    CExitWarning& GetExitWarning() { return m_exitWarning; }

    void UpdateFlow() override;
    // Nothing pops up in play beside the heads-up display.
    void UpdatePopupCharacters() override {}
    void DrawScreenExtras() override;
    void DrawOverlay() override;

    // The options: the player's key map and joystick, and the music's play lists.
    CGameOptions& GetOptions() override { return m_options; }
    COptions& GetPlayerOptions() override { return m_options; }
    // Per frame: the play list the game's situation wants, with its fades.
    void UpdateMusic() override { m_options.UpdateMusic(); }
    void SetMusicHoldOff(uint32_t realTime) override { m_options.SetMusicSilentUntil(realTime); }
    uint32_t GetMusicHoldOff() const { return m_options.GetMusicSilentUntil(); }
    // What the game below reads of the flow: the kind of play (no front-end choice plays another
    // kind), the station menu's launch port, the popups over play and the bars' switch.
    CFlowFlags& GetFlags() override { return m_flags; }

    void SummonStation() override;
    // The ship's or the station's hull alarm, each on its own emitter.
    void PlayAlarm(FlowAlarm alarm) override;
    CSfxEmitter& GetStationChatter() override { return m_stationChatter; }
    void LoadAlarmSounds() override;
    void UnloadAlarmSounds() override;

    // A new campaign, quick action or survival game: the world set up for zone 0.
    void NewGame() override;
    // The world set up after a saved game was read into it; takeWorld, when given, puts the
    // loaded world in place once the running game has ended and before the level starts.
    void StartLoadedGame(const std::function<void()>& takeWorld = nullptr) override;
    bool IsGameInProgress() const override { return m_gameInProgress; }

    // The loading picture drawn at once, and taken away once it has been up for two seconds.
    void ShowLoadingScreen(bool firstTime);
    void HideLoadingScreen();

    // The screen table: every screen of the front end made and loaded, in the game's order; and
    // every one destroyed with the windows they loaded, the station menu made again.
    void BuildScreens();
    void DestroyScreens();

    // The notice of a game saved after a loss: shown for two seconds with the save's name.
    void ShowSavedMessage(const char* saveName) override;

    // Quick action's goal: kills, the special mothership, and the time it was reached in.
    void ResetQuickAction() { m_playRules.ResetQuickAction(); }
    bool IsQuickGoalReached() const { return m_playRules.IsQuickGoalReached(); }
    int32_t GetQuickKillCount() const { return m_playRules.GetQuickKillCount(); }
    uint32_t GetQuickResultTime() const { return m_playRules.GetQuickResultTime(); }
    void SetQuickResultTime(uint32_t time) { m_playRules.SetQuickResultTime(time); }
    // The losses, relaunches, worm waves and the arcade modes' rules of play.
    CPlayRules& GetPlayRules() { return m_playRules; }
    // Play ends on the dead screen: the level's objects and effects cleared, the screens built
    // behind the loading picture; shipLost tells the ship's loss (also quick action's and
    // survival's ends) from the station's.
    void EnterDeadScreen(bool shipLost);

    CHudBar& GetStationGemBar(int32_t kind) override { return m_stationGemBars[kind]; }
    CScreenWindows& GetScreenWindows() override { return m_screenWindows; }
    CCampaignWorld& GetCampaignWorld() override { return m_campaign; }
    // The ship construction model the ship screens share; made by Init, gone after Shutdown.
    CShipConstruct* GetShipConstruct() const override { return m_shipConstruct.get(); }
    // The fleet slot the ship construct screen edits; 0 without that screen.
    int32_t GetConstructEditedSlot() const;

    // The game's own screens; null for those still to come.
    static std::unique_ptr<CScreen> MakeGameScreen(CFrontEnd& frontEnd, int32_t id);

private:
    void CreateScreen(int32_t id);
    void DeleteScreen(int32_t id);
    void EnterFrontEnd();
    void EnterPlay();
    // Play without a station: the ship in an empty stretch of the node, warping in.
    void EnterPlayWithoutStation(bool noStation);
    // Quick action: the home station in an empty stretch of the node with its ports shut, and the
    // ship warping in off the mouth of its first port, facing the hangar, so that R calls it in.
    void EnterQuickAction();
    // The ship of the main fleet slot made into the game's player-ship id; null when it cannot be.
    CGameObject* CreateMainShip();
    // The ship placed, the camera on it, and warping in.
    void WarpShipIn(CGameObject& ship, const CVector2& at);
    // The home station made into the game's station id, loaded and placed in an empty stretch of
    // the node (else the world's middle), where `at` says; null, said once in the console, when it
    // cannot be made.
    CGameObject* PlaceNewStation(CVector2& at);
    // The campaign: the station warps in with the player docked inside.
    void EnterPlayAtStation();
    // Leaving the station menu: the ship of the current fleet slot is launched.
    void LaunchFromStation();
    void DockAtStation();
    void LoadGemBars();
    void DrawBlankFrame();
    // Empties the typed keys and stops the playing scene, as every change of screen or mode.
    void ForgetScreenInput();

    CScreenMaker m_screenMaker;
    bool m_gameInProgress = false;
    CFlowFlags m_flags;
    CHudBar m_stationGemBars[3];
    CSfxDef m_shipAlarmDef;
    CSfxDef m_stationAlarmDef;
    CSfxDef m_stationChatterDef;
    // After their definitions: an emitter lets its sound go as it is destroyed.
    CSfxEmitter m_shipAlarm;
    CSfxEmitter m_stationAlarm;
    CSfxEmitter m_stationChatter;
    uint32_t m_savedMessageUntil = 0;
    char m_savedMessageName[16] = {};
    int32_t m_mode = FLOW_MODE_PLAY;
    int32_t m_screenIndex = 0;
    // Before the screens, which close their windows through it as they go.
    CScreenWindows m_screenWindows;
    CCampaignWorld m_campaign;
    std::unique_ptr<CScreen> m_screens[kScreenTableSize];
    // Made with the controller: the key map is read when the game starts and written when it
    // ends.
    COptions m_options;
    bool m_requestFrontEnd = false;
    bool m_requestPlay = false;
    bool m_thenMainMenu = false;
    bool m_firstFrame = true;
    CExitWarning m_exitWarning{*this};
    CPlayRules m_playRules{*this};
    std::unique_ptr<CShipConstruct> m_shipConstruct;
};

// The game's front end when the game flow made it; null otherwise.
CFrontEnd* FindFrontEnd();
