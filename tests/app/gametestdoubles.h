/*
 * Test doubles for the game core. They are: a recording audio engine with switchable failures and
 * channels a test can end; scripted keyboard and joystick input; and game services whose single
 * part class stands in for every subsystem. Every call, creation and destruction of a part goes
 * into one ordered log. CGameFixtureBase installs the manual clock and all doubles as globals
 * before creating the game, and removes them only after destroying it. Tests then use Contains and
 * IndexOf on the log to check what the game called and in what order.
 */
#pragma once
// Doubles for the game core's tests: an audio engine that records what it is asked, input
// whose keys and joystick the test sets, and game services that record the order in which the
// game creates and frees its parts.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audiointerface.h"
#include "clock.h"
#include "game.h"
#include "gameservices.h"
#include "inputinterface.h"

class CRecordingAudio final : public CAudioInterface
{
public:
    // One entry per successful PlaySample, in call order, with the channel it was given.
    struct CPlay
    {
        int32_t m_sample;
        float m_volume;
        bool m_paused;
        bool m_looped;
        int32_t m_channel;
    };
    // State of one channel. Channels are created in the map the first time they are accessed and
    // start free.
    struct CChannel
    {
        bool m_busy = false;
        float m_volume = 0.0f;
        uint32_t m_serial = 0;
        ChannelEndCallback m_callback = nullptr;
        void* m_userData = nullptr;
    };

    bool LoadSample(const char* name, int32_t& outSample) override
    {
        m_loaded.push_back(name);
        // The handle is the number of names loaded so far, so the first sample is 1. A failing
        // load still records the name but hands back -1.
        outSample = m_failLoad ? -1 : static_cast<int32_t>(m_loaded.size());
        return !m_failLoad;
    }
    void ReleaseSample(int32_t sample) override { m_released.push_back(sample); }
    bool PlaySample(int32_t sample, int32_t, uint32_t, float volume, float, bool paused, bool looped,
                    ChannelEndCallback callback, void* userData, int32_t& outChannel) override
    {
        // A refused play touches no channel and records nothing in m_plays.
        if (m_failPlay || sample < 0)
            return false;
        int32_t channel = 0;
        // Picks the lowest channel that is not busy. operator[] default-constructs missing entries
        // as free, so channels are handed out 0, 1, 2 and so on while earlier ones keep playing.
        while (m_channels[channel].m_busy)
            ++channel;
        CChannel& c = m_channels[channel];
        c.m_busy = true;
        c.m_volume = volume;
        // The serial counts plays on this channel, so comparing serials tells a later play on a
        // reused channel number apart from the earlier one.
        ++c.m_serial;
        c.m_callback = callback;
        c.m_userData = userData;
        outChannel = channel;
        m_plays.push_back(CPlay{sample, volume, paused, looped, channel});
        return true;
    }
    void SetChannelEndCallback(int32_t channel, ChannelEndCallback callback, void* userData) override
    {
        m_channels[channel].m_callback = callback;
        m_channels[channel].m_userData = userData;
    }
    // Frees the channel without calling its end callback; only EndChannel does that.
    void StopChannel(int32_t channel) override
    {
        m_stopped.push_back(channel);
        m_channels[channel].m_busy = false;
    }
    bool RestartChannel(int32_t channel) override
    {
        m_restarted.push_back(channel);
        // Restarting succeeds only while the channel is still busy, so it fails after a stop or an
        // end.
        return m_channels[channel].m_busy;
    }
    bool SetChannelVolume(int32_t channel, float volume) override
    {
        // Fails for a free channel, or for any channel while m_failSetVolume is set, and then
        // leaves the stored volume unchanged.
        if (!m_channels[channel].m_busy || m_failSetVolume)
            return false;
        m_channels[channel].m_volume = volume;
        return true;
    }
    float GetChannelVolume(int32_t channel) override { return m_channels[channel].m_volume; }
    uint32_t GetChannelSerial(int32_t channel) override { return m_channels[channel].m_serial; }

    // The sound on a channel ends by itself.
    void EndChannel(int32_t channel)
    {
        CChannel& c = m_channels[channel];
        // The channel is marked free before the callback runs, so a callback that plays again can
        // be given the same channel.
        c.m_busy = false;
        if (c.m_callback != nullptr)
            c.m_callback(c.m_userData, channel);
    }

    std::vector<std::string> m_loaded;
    std::vector<int32_t> m_released;
    std::vector<CPlay> m_plays;
    std::vector<int32_t> m_stopped;
    std::vector<int32_t> m_restarted;
    std::map<int32_t, CChannel> m_channels;
    // These switches make the matching calls fail, so tests can cover the game's failure paths.
    bool m_failLoad = false;
    bool m_failPlay = false;
    bool m_failSetVolume = false;
};

class CScriptedInput final : public CInputInterface
{
public:
    bool HasKeyboard() override { return m_hasKeyboard; }
    bool IsKeyDown(int32_t scanCode) override
    {
        // Scan codes outside 0 to kNumKeys - 1 read as up instead of indexing past m_keys.
        return scanCode >= 0 && scanCode < kNumKeys && m_keys[scanCode];
    }
    bool GetJoystickState(int32_t joystick, CJoystickState& out) override
    {
        // Only joystick 0 exists, and only while m_hasJoystick is set.
        if (!m_hasJoystick || joystick != 0)
            return false;
        out = m_joystick;
        return true;
    }
    bool GetJoystickAxisRange(int32_t joystick, int32_t pair, CJoystickAxisRange& out) override
    {
        // Every valid axis pair reports the same m_range.
        if (!m_hasJoystick || joystick != 0 || pair < 0 || pair >= kNumJoystickAxisPairs)
            return false;
        out = m_range;
        return true;
    }

    bool m_hasKeyboard = true;
    bool m_keys[kNumKeys] = {};
    bool m_hasJoystick = false;
    CJoystickState m_joystick;
    CJoystickAxisRange m_range;
};

// Records, in order, the game's calls on its services and the destruction of its parts.
class CRecordingServices final : public CGameServices
{
public:
    // One class implements all seven part interfaces, so every Create method returns the same kind
    // of object under a different name. That name appears in the create, delete, load, show, draw
    // and update entries.
    class CPart final : public CZoneManager,
                        public CFrontEnd,
                        public CMissionController,
                        public CHud,
                        public CProcBackground,
                        public CGameComponents,
                        public CEffectManager
    {
    public:
        CPart(CRecordingServices& owner, std::string name) : m_owner(owner), m_name(std::move(name))
        {
            m_owner.Log("create " + m_name);
        }
        // Destruction is logged too, so tests can check the order in which the game frees its
        // parts.
        ~CPart() override { m_owner.Log("delete " + m_name); }
        void LoadZones(const char* file) override { m_owner.Log(std::string("zones ") + file); }
        // These getters read the owner's fields, so a test can change the level, mode or flags
        // without reaching into the parts.
        int32_t GetCurrentLevelNumber() override { return m_owner.m_levelNumber; }
        void Update(bool travel) override { m_owner.Log(std::string("update zones") + (travel ? " travel" : "")); }
        void OnObjectRemoved(CGameObject&) override { m_owner.Log("object removed"); }
        void Init() override { m_owner.Log("init " + m_name); }
        int32_t GetMode() override { return m_owner.m_mode; }
        void UnloadAlarmSounds() override { m_owner.Log("unload alarms"); }
        void LoadAlarmSounds() override { m_owner.Log("load alarms"); }
        CGameOptions& GetOptions() override { return m_owner.m_options; }
        void UpdateFlow() override { m_owner.Log("flow"); }
        void UpdatePopupCharacters() override { m_owner.Log("popups"); }
        void DrawScreenExtras() override { m_owner.Log("screen extras"); }
        void DrawOverlay() override { m_owner.Log("overlay"); }
        void UpdateMusic() override { m_owner.Log("music"); }
        void SetMusicHoldOff(uint32_t realTime) override
        {
            m_owner.Log("music hold-off " + std::to_string(realTime));
        }
        bool IsScenePlaying() override { return m_owner.m_scenePlaying; }
        bool IsWorldRunning() override { return m_owner.m_worldRunning; }
        bool IsUIInputEnabled() override { return m_owner.m_uiInput; }
        void PreloadChats() override { m_owner.Log("preload chats"); }
        void PlayScene(int32_t scene, bool offset, int32_t start) override
        {
            m_owner.Log("play scene " + std::to_string(scene) + (offset ? " offset " : " ") +
                                    std::to_string(start));
        }
        void DrawSceneTexts() override { m_owner.Log("scene texts"); }
        void Draw(int32_t x, int32_t y) override
        {
            m_owner.Log("draw " + m_name + " " + std::to_string(x) + " " + std::to_string(y));
        }
        void Load(const char* file) override { m_owner.Log("load " + m_name + " " + file); }
        void Load(const char* file, const char* id) override
        {
            m_owner.Log("load " + m_name + " " + file + " " + id);
        }
        void Show(bool show) override { m_owner.Log("show " + m_name + (show ? " on" : " off")); }
        void Update() override { m_owner.Log("update " + m_name); }
        void LoadComponents(const char* file) override { m_owner.Log(std::string("components ") + file); }
        void LoadShipConfigs(const char* file) override { m_owner.Log(std::string("ships ") + file); }

    private:
        CRecordingServices& m_owner;
        std::string m_name;
    };

    std::unique_ptr<CZoneManager> CreateZoneManager() override { return std::make_unique<CPart>(*this, "zones"); }
    std::unique_ptr<CFrontEnd> CreateFrontEnd() override { return std::make_unique<CPart>(*this, "frontend"); }
    std::unique_ptr<CMissionController> CreateMissionController() override
    {
        return std::make_unique<CPart>(*this, "mission");
    }
    // With m_noEffects set this returns null, so tests can cover a game without an effect manager.
    std::unique_ptr<CEffectManager> CreateEffectManager(const char* file) override
    {
        if (m_noEffects)
            return nullptr;
        // The file name becomes part of the part's name, so the log shows which file the effects
        // were made from.
        return std::make_unique<CPart>(*this, std::string("effects ") + file);
    }
    std::unique_ptr<CHud> CreateHud() override { return std::make_unique<CPart>(*this, "hud"); }
    std::unique_ptr<CProcBackground> CreateProcBackground() override
    {
        return std::make_unique<CPart>(*this, "background");
    }
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override
    {
        return std::make_unique<CPart>(*this, "library");
    }
    void LoadAsteroidDefs(CBlock&) override { Log("asteroids"); }
    void FreeAsteroidDefs() override
    {
        CGame* game = GetGame();
        // Records whether the game had already dropped its object manager when asteroid
        // definitions were freed. A missing game also logs "with objects".
        Log(game != nullptr && game->GetObjectManager() == nullptr ? "free asteroids after objects"
                                                                              : "free asteroids with objects");
    }
    void LoadBackdrop(CBlock&) override { Log("backdrop"); }
    void ShowBackdrop(bool show) override { Log(show ? "show backdrop" : "hide backdrop"); }
    void FreeBackdrop() override { Log("free backdrop"); }
    void LoadQuoteSprites(CShellSpriteManager*) override { Log("load quotes"); }
    void ReleaseQuoteSprites() override { Log("release quotes"); }
    // The conversation manager the application runs may hold the clock too.
    bool IsConversationPlaying() override { return m_conversation || CGameServices::IsConversationPlaying(); }
    void UpdateBackdrop() override { Log("backdrop update"); }
    void DrawProjectGraph(bool upgrade) override { Log(upgrade ? "graph upgrade" : "graph project"); }
    void ShowProjectGraph(bool show) override { Log(show ? "graph shown" : "graph cleared"); }
    void ShowLoadingScreen(bool first) override { Log(first ? "loading shown first" : "loading shown"); }
    void HideLoadingScreen() override { Log("loading hidden"); }

    // Every entry goes to m_log and, when set, to the echo log as well.
    void Log(const std::string& entry)
    {
        m_log.push_back(entry);
        if (m_pEcho != nullptr)
            m_pEcho->push_back(entry);
    }

    bool Contains(const std::string& entry) const
    {
        for (const std::string& line : m_log)
            if (line == entry)
                return true;
        return false;
    }
    // Position of the first entry, or -1.
    int32_t IndexOf(const std::string& entry) const
    {
        // The index of the first match, so comparing two indices checks order. A missing entry
        // gives -1, which sorts before every real one, so a test should check that the entry is
        // present as well.
        for (size_t i = 0; i < m_log.size(); ++i)
            if (m_log[i] == entry)
                return static_cast<int32_t>(i);
        return -1;
    }

    std::vector<std::string> m_log;
    // Another log that receives every entry too, to interleave the game's calls with others.
    std::vector<std::string>* m_pEcho = nullptr;
    CGameOptions m_options;
    int32_t m_levelNumber = 1;
    int32_t m_mode = 0; // the front end's game-flow mode
    bool m_scenePlaying = false;
    bool m_worldRunning = true;
    bool m_uiInput = true;
    bool m_conversation = false;
    bool m_noEffects = false; // the effect manager cannot be made
};

// A game with doubles for every service and a manual clock; frames step the game clock by 40 ms.
class CGameFixtureBase
{
public:
    CGameFixtureBase()
    {
        // The doubles are installed before CreateGame and removed in reverse order after
        // DestroyGame, so the game has every service for its whole life.
        SetClock(&m_clock);
        SetAudioInterface(&m_audio);
        SetInputInterface(&m_input);
        SetGameServices(&m_services);
        m_pGame = CreateGame();
    }
    ~CGameFixtureBase()
    {
        // The game is destroyed first, while m_services still exists, because its parts log into
        // it from their destructors.
        DestroyGame();
        SetGameServices(nullptr);
        SetInputInterface(nullptr);
        SetAudioInterface(nullptr);
        SetClock(nullptr);
    }

    // One frame as the application runs it: begin, the given work, then the limiter, which
    // sleeps out the frame on the manual clock.
    template <class Work> void Frame(Work work)
    {
        // Clock advances made inside work count as that frame's work time before the limiter runs.
        m_pGame->BeginFrame();
        work();
        m_pGame->LimitFrameRate();
    }
    void Frame()
    {
        Frame([] {});
    }

    // The clock starts well above 0, so frame arithmetic never begins at the timer's origin.
    CManualClock m_clock{100000};
    CRecordingAudio m_audio;
    CScriptedInput m_input;
    CRecordingServices m_services;
    // Set by CreateGame in the constructor; the destructor calls DestroyGame for it.
    CGame* m_pGame = nullptr;
};
