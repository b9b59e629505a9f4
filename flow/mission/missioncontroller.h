// The director of the campaign, owned by the game object: it runs the tutorial and the story
// chats, plays the cinematics of the scene table, keeps the event flags the rest of the game
// raises for those scripts and holds the play permissions that the world, the ship, the station,
// the heads-up display and the user interface obey. All of that is its mission state
// (missionstate.h), which everyone else reaches through GetMissionState; the part of it a
// saved game keeps is its record (missionrecord.h), the last section of the zone file.
//
// Scenes: at most one plays at a time, from its start or as one still frame. While a scene that
// stops the world plays, the world is not updated and the user interface gets no keys; the
// player can skip a scene that neither loops nor is a still once half a second has passed, and
// it ends by itself after its last frame.
//
// Chat windows: a front-end script opens a layout whose alert box the player reads and dismisses;
// until then the screen below hears nothing, and the window's end is taken at the earliest 250 ms
// of game time after the previous one's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flowinterface.h"
#include "gameevents.h"
#include "missionplay.h"
#include "savesection.h"
#include "uitypes.h"
#include "vector2.h"

class CAnimationManager;
struct CSceneDef;

// Whether a mission's timer has come, read across the wrap of the millisecond clock.
inline bool HasPassed(uint32_t now, uint32_t time)
{
    return static_cast<int32_t>(now - time) >= 0;
}

class CMissionController final : public CGameMissions, public CGameEventListener, public CSaveSection
{
public:
    // Skipping is refused for this long after a scene starts, so a key still held from the menu
    // does not end it at once.
    static constexpr uint32_t kSkipGuardMs = 500;
    // The end of a chat window is taken no sooner than this after the previous one's.
    static constexpr uint32_t kChatAcceptMs = 250;
    // A screen ignores presses this long after a chat that stood over it has ended.
    static constexpr uint32_t kScreenGuardMs = 250;
    // The conversation slots: tutorial chat n in slot n, story chat n in slot n - 9.
    static constexpr int32_t kTutorialChats = 12;
    static constexpr int32_t kFirstStoryChat = 21;
    static constexpr int32_t kLastStoryChat = 64;
    static constexpr int32_t kStoryChatSlotShift = 9;
    // The chat layouts' window and alert box.
    static constexpr int32_t kChatWindowId = 50000;
    static constexpr int32_t kChatAlertId = 50001;

    // Listens to the running game's events from here on.
    CMissionController();
    // Frees the preloaded conversations, then the cinematic player.
    ~CMissionController() override;
    CMissionController(const CMissionController&) = delete;
    CMissionController& operator=(const CMissionController&) = delete;

    CMissionState& GetMissionState() override { return m_state; }
    bool IsScenePlaying() override { return m_sceneSlot != -1; }
    // Loads the tutorial's and the story's conversations, each into its own slot; a file that
    // cannot be read leaves its slot empty and moves no other.
    void PreloadChats() override;
    // Starts a scene of the table: start frame -1 plays it from its start, 9999 shows its last
    // frame as a still and any other frame shows that frame as a still. Dropped while another
    // scene plays.
    void PlayScene(int32_t index, bool offsetLayers, int32_t startFrame) override;
    void DrawSceneTexts() override;
    // The tutorial steps lock and free the ship's controls through the permissions; all are
    // free outside a tutorial.
    bool IsControlEnabled(ShipControl control) override;

    // What the game tells the scripts: pods the hold took in, asteroids and worms that came
    // into play, the drive pod delivered, motherships present, barges destroyed.
    void OnGameEvent(const CGameEvent& event) override;

    // A new game: the campaign's mode and step, the flags and the permissions back to their
    // defaults.
    void Reset();
    // Per frame, from the game-flow controller: the scene, then (outside quick action and
    // survival) the zone change and the running tutorial step or chat events.
    void Update();

    // The saved game's record.
    bool WriteSection(CFileBase& file) override;
    bool ReadSection(CFileBase& file) override;

    // What the scripts ask of play: the running game's unless a test gives its own.
    void SetPlay(std::unique_ptr<CMissionPlay> play) { m_pPlay = std::move(play); }
    CMissionPlay& GetPlay() { return *m_pPlay; }
    // The game time before which no story chat starts (3 s after the last one ended).
    uint32_t GetNextChatTime() const { return m_nextChatTime; }

    // The front end's chat window: opened on a layout, ended by dismissing its alert box (the
    // script polls the mission state's chatWindowDone), closed by the script.
    void OpenChatWindow(const char* layoutPath);
    void CloseChatWindow();
    // Per frame after the scene: the objective of the tutorial step in progress.
    void DrawObjectiveText();
    bool IsObjectiveShown() const { return m_objectiveShown; }
    void SetObjectiveShown(bool shown) { m_objectiveShown = shown; }

    // Scenes.
    void UpdateScene();
    // Ends the playing scene at once and restores what it took; the cursor is shown again even
    // when no scene plays.
    void StopScene();
    // The playing scene's frame, or -1.
    int32_t GetSceneFrame() const;
    // A scene plays and it holds the game up: anything but the backdrops, the bridge and the
    // menu's still.
    bool IsBlockingScene() const;
    // The last scene started.
    int32_t GetSceneIndex() const { return m_sceneIndex; }
    CAnimationManager& GetScenePlayer() { return *m_pScenePlayer; }
    // The intro's fade of the music: its level now.
    float GetIntroMusicLevel() const { return m_introMusicLevel; }

private:
    // The tutorial (missiontutorial.cpp): the handler of the current step, once a frame.
    void UpdateTutorial();
    // Tutorial step 0: a ship of its own in the start node, learning to fly.
    void StartFirstLesson();
    // Tutorial step 0 after its start: once the ship has flown in, the world waits while the
    // first conversation plays, then the flying lesson (step 1) shows its objective.
    void UpdateFirstLesson();
    void UpdateFlyingLesson();
    void UpdateDockingLesson();
    void UpdateGemLesson();
    void UpdateMoreGemsLesson();
    void UpdateFirstAttackLesson();
    void UpdateDefendLesson();
    void UpdateStationMenuLesson();
    void UpdateHullGemsLesson();
    void UpdateBackToStationLesson();
    void UpdateHubLesson();
    void UpdateResearchLesson();
    void UpdateStationScreenLesson();
    void UpdateZoneMapLesson();
    void UpdateResearchAgainLesson();
    void UpdateHullLesson();
    void UpdateFleetLesson();
    void UpdateDesignLesson();
    // The step after this one, its sub-state at 0 and its objective shown as asked.
    void GoToStep(int32_t step, bool showObjective);
    // The tutorial is over: the story begins, and the main menu's start without it is offered.
    void FinishTutorial();

    // The story (missionstory.cpp): at most one chat at a time, each group starting its own.
    void UpdateChatEvents();
    void UpdateFrontEndChats(int32_t screenId);
    void UpdateDrivePodChat(int32_t zone);
    void UpdateAlienStationChats(int32_t zone, int32_t node);
    void UpdateBossChats(int32_t zone, int32_t node);
    void UpdateEncounterChats(int32_t zone);
    void UpdateMothershipChats(int32_t zone);
    // The finale in the last zone (missionfinale.cpp).
    void UpdateFinaleChats();
    void UpdateQueenChat();
    void UpdateArrivalChat();
    void UpdateFinalChat();
    // Chooses a chat: its id in progress from its first sub-state.
    void ChooseChat(int32_t chat);
    // The play patterns of a chosen chat, run each frame until the chat ends.
    void RunPlainChat(uint32_t realDelay = 0);
    void RunShowChat();
    void RunWindowChat();
    // The show pattern's start: the camera goes to the object; none, and the chat is over.
    void ChooseShowChat(int32_t chat, ObjectId object);
    // The end of a plain or show chat: the world runs and the next chat waits 3 s.
    void FinishChat();

    // Waits: conversation slot n played to its end (started on the first call); the chat
    // window of a layout read and closed. True once it is over.
    bool RunConversation(int32_t slot);
    bool RunChatWindow(const char* layoutPath);
    // Starts a conversation without waiting for it.
    void StartConversation(int32_t slot);
    bool IsConversationPlaying(int32_t slot) const;
    void ResyncControls();
    // The station menu's guard, so a key that ended a chat does not press its buttons.
    void GuardStationMenu();
    uint32_t GameTime() const;
    uint32_t RealTime() const;
    int32_t FlowMode() const;
    void FinishScene();
    bool IsSkipRequested() const;
    // Puts the camera back where the scene found it, and gives the current screen its guard.
    void RestoreAfterScene();
    // A scene that stops the world holds it and the keys of the user interface, and lets go.
    void HoldForScene(bool hold);
    void GuardCurrentScreen();
    // The chat window's alert box was dismissed: the window is done when its time has come.
    void AcceptChatEnd();
    void CompleteChatWindow();
    static void ChatCallback(void* userData, int32_t controlId, int32_t event, int32_t param);
    void OnMothershipPresent(const CGameEvent& event);

    CMissionState m_state;
    CGameEventSubscription m_events;
    std::unique_ptr<CMissionPlay> m_pPlay;
    // The conversation slot a wait started, and the chat layout a wait opened (-1 / none).
    int32_t m_waitedConversation = -1;
    std::string m_waitedChatWindow;
    // The story: the game time before which no chat starts, the object a show chat is about.
    uint32_t m_nextChatTime = 0;
    ObjectId m_chatObject = kNoObjectId;
    float m_introMusicLevel = 0.0f;
    std::unique_ptr<CAnimationManager> m_pScenePlayer;
    int32_t m_sceneSlot = -1;
    int32_t m_sceneIndex = 0;
    int32_t m_lastZone = -1;
    // Real time in milliseconds; 0 when no scene guards its start.
    uint32_t m_skipGuardTime = 0;
    CVector2 m_savedCamera;
    bool m_stillFrame = false;
    bool m_objectiveShown = false;
    // The chat window: the events' function it covers, its window, the game time its end may
    // be taken at, and a dismissal that came before then.
    UIEventCallback m_savedEventCallback = nullptr;
    UIHandle m_chatWindow = kNoHandle;
    uint32_t m_chatAcceptTime = 0;
    bool m_chatEndPending = false;
};

// The game's mission controller when the game flow made it; null otherwise (the stand-in's, or
// no game).
CMissionController* FindMissionController();
