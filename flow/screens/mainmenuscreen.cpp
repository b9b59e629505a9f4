/*
 * Drives the main menu and its four popups, sending each UI event to a handler chosen by which
 * popup is open. The play state's quick-action and survival flags are checked first, then the exit
 * confirmation, then any other open popup (the name popup), and otherwise the menu itself. Opening
 * a popup sets the flag or handle that routes its events, and each cancel clears it again. A
 * campaign start is spread over several frames: the start buttons only set flags, and Update then
 * reads the name, plays the intro and calls StartCampaign once the intro ends. Quick action and
 * survival share StartArcadeGame, which builds a new game at the arcade node and switches the flow
 * to play mode.
 */
#include "mainmenuscreen.h"

#include <cstdio>
#include <string>

#include "appservices.h"
#include "campaignworld.h"
#include "file.h"
#include "game.h"
#include "loadingscreen.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "pagehost.h"
#include "quotesprites.h"
#include "renderer.h"
#include "runningservices.h"
#include "savedgame.h"
#include "savegames.h"
#include "scenetable.h"
#include "spriteinstance.h"
#include "stringtable.h"
#include "textformat.h"
#include "uieditbox.h"
#include "uimanager.h"
#include "uistatictext.h"
#include "uitextbox.h"
#include "userfiles.h"
#include "widestring.h"

extern bool g_quitRequested;

namespace
{
// Slots 0 to 5, each checked by AnySaveExists through its own pair of save files.
constexpr int32_t kSaveSlots = 6;
// The menu's backdrop, shown as its first frame.
constexpr int32_t kMenuBackdropScene = 11;

constexpr StringHandle kEnterNameText = 0xFF000003;
// Indexed directly by the campaign's difficulty, so it needs one name for each of
// CCampaignWorld::kDifficulties.
constexpr StringHandle kDifficultyNames[CCampaignWorld::kDifficulties] = {0x0F000004, 0x26000000, 0xC2000003};
constexpr StringHandle kBestQuickTimeText = 0x1B000003;
constexpr StringHandle kMinutesText = 0xB1000002;
constexpr StringHandle kSecondsText = 0x48000002;
constexpr StringHandle kBestTimedSurvivalText = 0x0B000003;
constexpr StringHandle kBestSurvivalText = 0xD0000003;

// A new campaign without the tutorial starts with these parts in the stores (category,
// definition): a hull, an engine, a generator, two guns, two missile launchers, a gravity beam.
constexpr int32_t kStartingKit[][2] = {{7, 2}, {1, 0}, {2, 0}, {4, 0}, {4, 0}, {5, 0}, {5, 0}, {8, 0}};

// Looks the handle up in the global string table. With no table, or no string for the handle, it
// returns an empty string, so callers can append or format the result without a null check.
const char16_t* StringOf(StringHandle handle)
{
    const CWideString* text = nullptr;
    if (g_pStringTable == nullptr || !g_pStringTable->GetString(handle, text))
        return u"";
    return text->GetBuffer();
}

void HidePortraits()
{
    GetQuoteSpriteLeft().Hide();
    GetQuoteSpriteRight().Hide();
}

// The running game's play state, or null when there is no game object; every flag write below goes
// through this null check.
CPlayState* GetPlay()
{
    CGame* game = GetGame();
    return game != nullptr ? &game->GetPlayState() : nullptr;
}

// The game's clock, or 0 when there is no game.
uint32_t GameTime()
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetGameTime() : 0;
}

void AppendWide(std::u16string& text, const char16_t* part)
{
    if (part != nullptr)
        text += part;
}

// Writes the number followed by a space and widens it byte by byte to UTF-16, which works because
// the digits are ASCII. For example, 42 appends u"42 ", so a unit string can follow directly.
void AppendNumber(std::u16string& text, int32_t value)
{
    char narrow[16];
    std::snprintf(narrow, sizeof narrow, "%i ", static_cast<int>(value));
    for (const char* c = narrow; *c != 0; ++c)
        text += static_cast<char16_t>(*c);
}

// Resolves a control id through the UI manager and casts the result to the wanted type. A missing
// manager, an unknown id or a control of another type all give null.
template <class Control> Control* Find(int32_t controlId)
{
    UIHandle handle = kNoHandle;
    if (g_pUIManager == nullptr || !g_pUIManager->FindHandle(controlId, handle))
        return nullptr;
    return dynamic_cast<Control*>(g_pUIManager->GetControl(handle));
}

// Sets the text of a static text or a text box, whichever the control is.
void SetControlText(int32_t controlId, const char16_t* text)
{
    if (auto* staticText = Find<CUIStaticText>(controlId))
        staticText->SetTextW(text);
    else if (auto* textBox = Find<CUITextBox>(controlId))
        textBox->SetTextW(text);
}

// Uses the same two-way lookup as SetControlText, but takes a string-table handle instead of text.
void SetControlTextId(int32_t controlId, StringHandle textId)
{
    if (auto* staticText = Find<CUIStaticText>(controlId))
        staticText->SetTextId(textId);
    else if (auto* textBox = Find<CUITextBox>(controlId))
        textBox->SetTextId(textId);
}
} // namespace

void CMainMenuScreen::Load()
{
    // Everything starts from the menu: without its buttons no key leads anywhere.
    LoadRequiredLayout(kLayout, {SCREEN_MAIN_MENU, MENU_NEW_GAME, MENU_CONTINUE, MENU_LOAD, MENU_SAVE, MENU_OPTIONS,
                                 MENU_HALL_OF_FAME, MENU_QUIT, MENU_QUICK_ACTION, MENU_SURVIVAL});
    m_rootWindow = FindControl(SCREEN_MAIN_MENU);
    // The root stays hidden until Activate shows it.
    if (CUIControl* root = GetControl(SCREEN_MAIN_MENU))
        root->SetVisible(false);
    // All popup and start state is cleared, so after a load no popup is routed and no campaign
    // start is pending.
    m_popup = kNoHandle;
    m_nameTaken = false;
    m_startRequested = false;
    m_skipTutorial = false;
    m_introStarted = false;
    m_exitConfirmOpen = false;
    m_savedDifficulty = -1;
}

void CMainMenuScreen::Activate()
{
    m_exitConfirmOpen = false;
    ShowControl(SCREEN_MAIN_MENU, true);
    InstallEvents();
    Focus(MENU_NEW_GAME);
    // Clearing both modes makes OnEvent send events to the menu rather than to a popup handler.
    if (CPlayState* play = GetPlay())
    {
        play->m_quickAction = false;
        play->m_survival = false;
    }
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kMenuBackdropScene, false, 0);
    EnableButtons();
    HidePortraits();
    StartInputGuard();
    // Kept so that Cancel on the name popup, which forces the difficulty to 1, or Escape can
    // restore the earlier difficulty.
    m_savedDifficulty = m_frontEnd.GetCampaignWorld().GetDifficulty();
}

void CMainMenuScreen::EnableButtons()
{
    // A button is enabled only when the front end has the screen it leads to.
    const auto has = [this](int32_t id) { return m_frontEnd.GetScreen(ScreenIndex(id)) != nullptr; };
    const CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    const bool inProgress = m_frontEnd.IsGameInProgress();
    EnableControl(MENU_CONTINUE, inProgress && has(SCREEN_HUB));
    // Load also needs at least one valid save, so the save files are checked on each call.
    EnableControl(MENU_LOAD, has(SCREEN_LOAD) && AnySaveExists());
    // Saving needs a game in progress whose current zone is built.
    EnableControl(MENU_SAVE, inProgress && campaign.IsZoneBuilt(campaign.GetCurrentZone()) && has(SCREEN_SAVE));
    EnableControl(MENU_OPTIONS, has(SCREEN_OPTIONS));
    EnableControl(MENU_HALL_OF_FAME, has(SCREEN_HALL_OF_FAME));
    // Quick action is offered only when no game is in progress. New Game and Survival are not
    // changed here.
    EnableControl(MENU_QUICK_ACTION, !inProgress);
}

void CMainMenuScreen::Deactivate()
{
    // Leaving the menu also ends quick-action and survival routing and stops whichever scene is
    // playing. Update calls this before the intro, so the backdrop stops first.
    HidePortraits();
    ClosePopup();
    CScreen::Deactivate();
    if (CPlayState* play = GetPlay())
    {
        play->m_quickAction = false;
        play->m_survival = false;
    }
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CMainMenuScreen::GoTo(int32_t screenId)
{
    // The menu's root is hidden before the switch; Activate shows it again on return.
    ShowControl(SCREEN_MAIN_MENU, false);
    m_frontEnd.SetScreen(ScreenIndex(screenId));
}

void CMainMenuScreen::ShowDifficultyName()
{
    // There is no range check here, so the difficulty must already be a valid index into
    // kDifficultyNames.
    SetControlTextId(NAME_DIFFICULTY_TEXT, kDifficultyNames[m_frontEnd.GetCampaignWorld().GetDifficulty()]);
}

void CMainMenuScreen::OpenNamePopup()
{
    // The only start of a campaign.
    OpenRequiredPopup(kNamePopup, NAME_EDIT,
                      {NAME_EDIT, NAME_DIFFICULTY, NAME_START_TUTORIAL, NAME_START, POPUP_CANCEL});
    SetControlTextId(NAME_PROMPT, kEnterNameText);
    // A fresh popup has no start pending, so Update ignores it until a start button is pressed.
    m_nameTaken = false;
    m_startRequested = false;
    if (auto* edit = Find<CUIEditBox>(NAME_EDIT))
        edit->SetText(kDefaultPilotName);
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    // Without the tutorial only once it has been finished.
    EnableControl(NAME_START, !campaign.IsTutorialPending());
    // Every new campaign begins at difficulty 1. The earlier difficulty is held in
    // m_savedDifficulty so Cancel can restore it.
    campaign.SetDifficulty(1);
    ShowDifficultyName();
}

void CMainMenuScreen::OpenQuickPopup()
{
    // Set before the popup opens, so OnEvent sends the popup's events to OnQuickPopupEvent.
    if (CPlayState* play = GetPlay())
        play->m_quickAction = true;
    m_quick.ResetQuickAction();
    OpenRequiredPopup(kQuickPopup, QUICK_START, {QUICK_START, POPUP_CANCEL});
    const uint32_t best = m_frontEnd.GetCampaignWorld().GetBestQuickTime();
    // The best time is in milliseconds. For example, 125000 gives 2 minutes and 125000 % 60000 =
    // 5000, which is 5 seconds. That is shown as the best-time text, "2 ", the minutes text, "5 "
    // and the seconds text. Under a minute, the minutes part is left out.
    const int32_t minutes = static_cast<int32_t>(best / 60000);
    const int32_t seconds = static_cast<int32_t>(best % 60000 / 1000);
    std::u16string text;
    AppendWide(text, StringOf(kBestQuickTimeText));
    if (minutes != 0)
    {
        AppendNumber(text, minutes);
        AppendWide(text, StringOf(kMinutesText));
    }
    AppendNumber(text, seconds);
    AppendWide(text, StringOf(kSecondsText));
    SetControlText(QUICK_BEST_TIME, text.c_str());
}

void CMainMenuScreen::OpenSurvivalPopup()
{
    // The play state is reset before the survival flag is set. This way the flag is kept and
    // routes the popup's events to OnSurvivalPopupEvent.
    if (CGame* game = GetGame())
        game->ResetPlayState();
    if (CPlayState* play = GetPlay())
        play->m_survival = true;
    OpenRequiredPopup(kSurvivalPopup, SURVIVAL_TIMED, {SURVIVAL_TIMED, SURVIVAL_PLAIN, POPUP_CANCEL});
    EnableControl(SURVIVAL_PLAIN, true);
    const CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    char16_t line[128] = {};
    // Each best score is formatted through its format string into the 128-character buffer, whose
    // size FormatTextW is given in characters.
    FormatTextW(line, sizeof line / sizeof line[0], StringOf(kBestTimedSurvivalText),
                static_cast<int>(campaign.GetBestTimedSurvivalScore()), u"");
    SetControlText(SURVIVAL_BEST_TIMED, line);
    FormatTextW(line, sizeof line / sizeof line[0], StringOf(kBestSurvivalText),
                static_cast<int>(campaign.GetBestSurvivalScore()), u"");
    SetControlText(SURVIVAL_BEST_PLAIN, line);
}

void CMainMenuScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    // The routing order matters. While quick action or survival is flagged, every event goes to
    // that popup even if m_popup or the exit flag is also set. The name popup is whatever remains
    // when m_popup is open.
    const CPlayState* play = GetPlay();
    if (play != nullptr && play->m_quickAction)
        OnQuickPopupEvent(controlId, event);
    else if (play != nullptr && play->m_survival)
        OnSurvivalPopupEvent(controlId, event);
    else if (m_exitConfirmOpen)
        OnExitPopupEvent(controlId, event);
    else if (m_popup != kNoHandle)
        OnNamePopupEvent(controlId, event);
    else
        OnMenuEvent(controlId, event, param);
}

void CMainMenuScreen::OnMenuEvent(int32_t controlId, int32_t event, int32_t param)
{
    // Back input on New Game through Options (ids 2001 to 2005) moves the focus to Quit. The range
    // leaves out Hall of Fame, Quit, Quick Action and Survival.
    if (controlId >= MENU_NEW_GAME && controlId <= MENU_OPTIONS && event == UI_EVENT_INPUT && param == UI_ACTION_BACK)
    {
        // Back from the top of the menu goes to its quit button.
        const CUIControl* quit = GetControl(MENU_QUIT);
        if (quit != nullptr && quit->IsEnabled())
            Focus(MENU_QUIT);
        return;
    }
    if (event != UI_EVENT_ACTIVATE)
        return;
    switch (controlId)
    {
    case MENU_NEW_GAME: OpenNamePopup(); break;
    case MENU_CONTINUE: GoTo(SCREEN_HUB); break;
    case MENU_LOAD:
        GoTo(SCREEN_LOAD);
        HidePortraits();
        break;
    case MENU_SAVE:
        GoTo(SCREEN_SAVE);
        HidePortraits();
        break;
    case MENU_OPTIONS:
        GoTo(SCREEN_OPTIONS);
        HidePortraits();
        break;
    case MENU_HALL_OF_FAME:
        GoTo(SCREEN_HALL_OF_FAME);
        HidePortraits();
        break;
    case MENU_QUIT:
        // The menu's only way to end the program.
        OpenRequiredPopup(kExitPopup, EXIT_QUIT, {EXIT_QUIT, POPUP_CANCEL});
        m_exitConfirmOpen = true;
        break;
    case MENU_QUICK_ACTION: OpenQuickPopup(); break;
    case MENU_SURVIVAL: OpenSurvivalPopup(); break;
    // Unknown controls return here, so ForgetPendingInput runs only after a handled activation.
    default: return;
    }
    ForgetPendingInput();
}

void CMainMenuScreen::OnNamePopupEvent(int32_t controlId, int32_t event)
{
    if (event != UI_EVENT_ACTIVATE)
        return;
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    switch (controlId)
    {
    case NAME_DIFFICULTY:
        // Cycles through the difficulties and wraps around: the last one plus 1 goes back to 0.
        campaign.SetDifficulty((campaign.GetDifficulty() + 1) % CCampaignWorld::kDifficulties);
        ShowDifficultyName();
        break;
    case NAME_START_TUTORIAL:
    case NAME_START:
        // The start itself waits for Update. m_skipTutorial is true only for the plain start
        // button, which OpenNamePopup enables only when the tutorial is not pending.
        m_startRequested = true;
        m_skipTutorial = controlId == NAME_START;
        HidePortraits();
        break;
    case POPUP_CANCEL:
        ClosePopup();
        Focus(MENU_NEW_GAME);
        m_nameTaken = false;
        m_startRequested = false;
        // A value of -1 means Activate has not run, so there is nothing to restore.
        if (m_savedDifficulty != -1)
            campaign.SetDifficulty(m_savedDifficulty);
        break;
    default: return;
    }
    ForgetPendingInput();
}

void CMainMenuScreen::OnQuickPopupEvent(int32_t controlId, int32_t event)
{
    if (event != UI_EVENT_ACTIVATE)
        return;
    if (controlId == POPUP_CANCEL)
    {
        ClosePopup();
        if (CPlayState* play = GetPlay())
            play->m_quickAction = false;
        Focus(MENU_QUICK_ACTION);
    }
    else if (controlId == QUICK_START)
    {
        // Starts at once; StartArcadeGame closes the popup.
        StartQuickAction();
    }
    else
    {
        return;
    }
    ForgetPendingInput();
}

void CMainMenuScreen::OnSurvivalPopupEvent(int32_t controlId, int32_t event)
{
    if (event != UI_EVENT_ACTIVATE)
        return;
    CPlayState* play = GetPlay();
    if (controlId == POPUP_CANCEL)
    {
        ClosePopup();
        if (play != nullptr)
            play->m_survival = false;
        Focus(MENU_SURVIVAL);
    }
    else if (controlId == SURVIVAL_TIMED || controlId == SURVIVAL_PLAIN)
    {
        if (play != nullptr)
            play->m_timedSurvival = controlId == SURVIVAL_TIMED;
        StartSurvival();
    }
    else
    {
        return;
    }
    ForgetPendingInput();
}

void CMainMenuScreen::OnExitPopupEvent(int32_t controlId, int32_t event)
{
    if (event != UI_EVENT_ACTIVATE)
        return;
    if (controlId == EXIT_QUIT)
    {
        // Only the global quit flag is set here; the popup is left open.
        g_quitRequested = true;
    }
    else if (controlId == POPUP_CANCEL)
    {
        ClosePopup();
        m_exitConfirmOpen = false;
        Focus(MENU_NEW_GAME);
    }
    else
    {
        return;
    }
    ForgetPendingInput();
}

void CMainMenuScreen::StartArcadeGame()
{
    ClosePopup();
    // The name-start flags are cleared, so Update's campaign start cannot follow an arcade start.
    m_nameTaken = false;
    m_startRequested = false;
    // NewGame runs behind the loading screen, and the arcade setup below is applied to the fresh
    // world it leaves behind.
    ShowLoadingScreen(false);
    m_frontEnd.NewGame();
    HideLoadingScreen();
    ShowControl(SCREEN_MAIN_MENU, false);
    m_introStarted = false;
    if (CPlayState* play = GetPlay())
        play->m_gameStartTime = GameTime();
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    // Each of the three gem kinds is stocked from kArcadeGems, and then zone 0's clock is added.
    for (int32_t kind = 0; kind < 3; ++kind)
        campaign.SetGemStock(kind, kArcadeGems[kind]);
    campaign.AddZoneTime(0, kArcadeZoneTime);
    // Both the pod's and the main ship's slots fly the main ship's hull.
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(CPageHost::kMainShipSlot);
    campaign.SetShipSlotHull(1, hull);
    campaign.SetShipSlotHull(0, hull);
    campaign.SetCurrentNode(kArcadeNode);
    m_quick.SetQuickResultTime(0);
    // Both arcade starts set story mode and switch the flow to play.
    GetMissionState().m_mode = MISSION_MODE_STORY;
    m_frontEnd.SetMode(FLOW_MODE_PLAY);
}

void CMainMenuScreen::StartQuickAction()
{
    StartArcadeGame();
    HidePortraits();
}

void CMainMenuScreen::StartSurvival()
{
    if (CPlayState* play = GetPlay())
        play->m_survival = true;
    StartArcadeGame();
    if (CPlayState* play = GetPlay())
    {
        // Both survival clocks are read after StartArcadeGame returns, so the time spent building
        // the new game is not counted.
        play->m_stageStartTime = GameTime();
        play->m_survivalStartTime = GameTime();
    }
}

void CMainMenuScreen::TakePilotName()
{
    std::string typed;
    if (const auto* edit = Find<CUIEditBox>(NAME_EDIT))
        typed = edit->GetText();
    // Spaces go; what is left keeps the name's 8 characters.
    char name[kPilotNameLength + 1] = {};
    // Writes at most sizeof name bytes, including the terminator. An empty entry, or one of only
    // spaces, falls back to the default name.
    StripSpaces(name, sizeof name, typed.c_str());
    m_frontEnd.GetCampaignWorld().SetPilotName(name[0] != 0 ? name : kDefaultPilotName);
}

void CMainMenuScreen::Update()
{
    CMissionController* missions = FindMissionController();
    // The name popup is open and a start was chosen: the name is read in a frame of its own.
    if (m_popup != kNoHandle && !m_exitConfirmOpen && !m_nameTaken && m_startRequested)
    {
        // Focus is taken off the popup and its controls are disabled, so nothing in it can be used
        // while the start runs over the next frames.
        if (g_pUIManager != nullptr)
            g_pUIManager->SetFocus(kNoHandle);
        m_nameTaken = true;
        TakePilotName();
        for (int32_t id : {static_cast<int32_t>(NAME_EDIT), static_cast<int32_t>(NAME_START_TUTORIAL),
                           static_cast<int32_t>(NAME_START), static_cast<int32_t>(POPUP_CANCEL)})
            EnableControl(id, false);
        return;
    }
    // Past this point a start is in progress and the name has already been read.
    if (!m_nameTaken || !m_startRequested)
        return;
    if (!m_introStarted)
    {
        // Second frame: Deactivate stops the backdrop scene and closes the popup, then the intro
        // plays behind the loading screen. m_nameTaken is not cleared by Deactivate, so the
        // following frames still reach this code.
        m_introStarted = true;
        Deactivate();
        ShowLoadingScreen(false);
        if (missions != nullptr)
            missions->PlayScene(SCENE_INTRO, true, -1);
        HideLoadingScreen();
        return;
    }
    // Later frames wait until the intro is no longer playing. With no mission controller, the
    // campaign starts on the next frame.
    if (missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_INTRO)
        return;
    StartCampaign();
}

void CMainMenuScreen::StartCampaign()
{
    // The flags are cleared first, so Update does not start the campaign a second time.
    m_nameTaken = false;
    m_startRequested = false;
    ShowLoadingScreen(false);
    m_frontEnd.NewGame();
    HideLoadingScreen();
    ClosePopup();
    ShowControl(SCREEN_MAIN_MENU, false);
    m_introStarted = false;
    if (CPlayState* play = GetPlay())
        play->m_gameStartTime = GameTime();
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    if (CShellConversations* conversations = GetConversations())
        conversations->SetPilotName(campaign.GetPilotName());
    CMissionState& mission = GetMissionState();
    // The script and permissions go back to their defaults for the new campaign.
    mission.m_script = CMissionScript();
    mission.m_permissions = CMissionPermissions();
    if (!m_skipTutorial)
    {
        // The tutorial takes over from here.
        if (CGame* game = GetGame())
            game->GetControls()->Resync();
        mission.m_mode = MISSION_MODE_TUTORIAL;
        mission.m_tutorialStep = 0;
        return;
    }
    // Without the tutorial, the stores get the starting kit plus the same gems and zone-0 clock as
    // an arcade game, and then the hub opens.
    for (const auto& part : kStartingKit)
        campaign.AddToStores(part[0], part[1]);
    for (int32_t kind = 0; kind < 3; ++kind)
        campaign.SetGemStock(kind, kArcadeGems[kind]);
    campaign.AddZoneTime(0, kArcadeZoneTime);
    mission.m_mode = MISSION_MODE_STORY;
    m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
}

void CMainMenuScreen::OnEscape()
{
    // A value of -1 means no difficulty has been saved yet.
    if (m_savedDifficulty != -1)
        m_frontEnd.GetCampaignWorld().SetDifficulty(m_savedDifficulty);
    ClosePopup();
    if (CPlayState* play = GetPlay())
    {
        play->m_quickAction = false;
        play->m_survival = false;
    }
    m_nameTaken = false;
    m_startRequested = false;
    m_introStarted = false;
    m_exitConfirmOpen = false;
    Focus(MENU_QUIT);
}

bool CMainMenuScreen::AnySaveExists()
{
    // An empty folder leaves nowhere to look, so no save can exist.
    const std::string folder = CSavedGames::GetUserSaveFolder();
    if (folder.empty())
        return false;
    for (int32_t slot = 0; slot < kSaveSlots; ++slot)
    {
        const std::string number = std::to_string(slot);
        // A slot counts when its two files pass the check. For example, slot 3 checks
        // <folder>save3zone.bin together with <folder>save3ships.txt. The first such slot ends the
        // search.
        if (CSavedGameFile::CheckSaveCrc((folder + "save" + number + "zone.bin").c_str(),
                                         (folder + "save" + number + "ships.txt").c_str()))
            return true;
    }
    return false;
}
