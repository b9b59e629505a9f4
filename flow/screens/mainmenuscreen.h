// The main menu: the hub of the program outside a game. It starts a new campaign after asking
// for the pilot's name and the difficulty (the intro plays, then the tutorial or the hub takes
// over), starts quick action or survival, continues a game in progress, opens the save, load,
// options and hall-of-fame screens, and quits after a confirmation. Each of its four popups is a
// small layout loaded on top of the menu while it is open. A button whose screen the game does
// not have yet stays disabled.
#pragma once

#include <cstdint>

#include "quickactiontally.h"
#include "screen.h"

class CMainMenuScreen final : public CScreen
{
public:
    // Controls of "data/frontend/main.txt".
    enum : int32_t
    {
        MENU_NEW_GAME = 2001,
        MENU_CONTINUE = 2002,
        MENU_LOAD = 2003,
        MENU_SAVE = 2004,
        MENU_OPTIONS = 2005,
        MENU_HALL_OF_FAME = 2006,
        MENU_QUIT = 2008,
        MENU_QUICK_ACTION = 2009,
        MENU_SURVIVAL = 2010,
    };
    // Controls of the popups; 100 is each popup's window.
    enum : int32_t
    {
        POPUP_WINDOW = 100,
        NAME_PROMPT = 101,
        NAME_EDIT = 102,
        NAME_DIFFICULTY = 103,
        NAME_DIFFICULTY_TEXT = 104,
        NAME_START_TUTORIAL = 105,
        NAME_START = 106,
        POPUP_CANCEL = 107,
        QUICK_START = 101,
        QUICK_BEST_TIME = 104,
        SURVIVAL_TIMED = 110,
        SURVIVAL_PLAIN = 111,
        SURVIVAL_BEST_TIMED = 112,
        SURVIVAL_BEST_PLAIN = 113,
        EXIT_QUIT = 105,
    };
    static constexpr const char* kLayout = "data/frontend/main.txt";
    static constexpr const char* kNamePopup = "data/frontend/enterplayername.txt";
    static constexpr const char* kQuickPopup = "data/frontend/quickaction.txt";
    static constexpr const char* kSurvivalPopup = "data/frontend/survival.txt";
    static constexpr const char* kExitPopup = "data/frontend/mainexitconfirm.txt";
    // The name a pilot who types none flies under.
    static constexpr const char* kDefaultPilotName = "KESTREL";
    // Quick action and survival start at this node of zone 0, with this stock and clock.
    static constexpr int32_t kArcadeNode = 12;
    static constexpr int32_t kArcadeGems[3] = {25, 12, 6};
    static constexpr uint32_t kArcadeZoneTime = 360000;

    // Quick action's start resets its tally.
    CMainMenuScreen(CPageHost& frontEnd, CQuickActionTally& quick) : CScreen(frontEnd), m_quick(quick) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    // The campaign's start: the pilot's name read, the intro, then the new game.
    void Update() override;
    bool IsBusy() const override { return m_popup != kNoHandle; }
    // Escape: any popup closes, the difficulty is put back and the quit button takes the focus.
    void OnEscape();

    // True when one of the six save slots holds a game whose ships file matches it.
    static bool AnySaveExists();
    // A survival game, timed or plain, from the survival popup.
    void StartSurvival();

    bool IsNameTaken() const { return m_nameTaken; }
    bool IsStartRequested() const { return m_startRequested; }
    bool IsTutorialSkipped() const { return m_skipTutorial; }
    bool IsIntroStarted() const { return m_introStarted; }
    bool IsExitConfirmOpen() const { return m_exitConfirmOpen; }

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void OnMenuEvent(int32_t controlId, int32_t event, int32_t param);
    void OnNamePopupEvent(int32_t controlId, int32_t event);
    void OnQuickPopupEvent(int32_t controlId, int32_t event);
    void OnSurvivalPopupEvent(int32_t controlId, int32_t event);
    void OnExitPopupEvent(int32_t controlId, int32_t event);
    void OpenNamePopup();
    void OpenQuickPopup();
    void OpenSurvivalPopup();
    // Goes to another screen of the front end.
    void GoTo(int32_t screenId);
    void ShowDifficultyName();
    void EnableButtons();
    // Quick action's and survival's common start: a new game at the arcade node.
    void StartArcadeGame();
    void StartQuickAction();
    // Reads the name popup's text into the pilot's name.
    void TakePilotName();
    void StartCampaign();

    int32_t m_savedDifficulty = -1;
    CQuickActionTally& m_quick;
    bool m_nameTaken = false;
    bool m_startRequested = false;
    bool m_skipTutorial = false;
    bool m_introStarted = false;
    bool m_exitConfirmOpen = false;
};
