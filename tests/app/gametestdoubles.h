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
    struct CPlay
    {
        int32_t m_sample;
        float m_volume;
        bool m_paused;
        bool m_looped;
        int32_t m_channel;
    };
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
        outSample = m_failLoad ? -1 : static_cast<int32_t>(m_loaded.size());
        return !m_failLoad;
    }
    void ReleaseSample(int32_t sample) override { m_released.push_back(sample); }
    bool PlaySample(int32_t sample, int32_t, uint32_t, float volume, float, bool paused, bool looped,
                    ChannelEndCallback callback, void* userData, int32_t& outChannel) override
    {
        if (m_failPlay || sample < 0)
            return false;
        int32_t channel = 0;
        while (m_channels[channel].m_busy)
            ++channel;
        CChannel& c = m_channels[channel];
        c.m_busy = true;
        c.m_volume = volume;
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
    void StopChannel(int32_t channel) override
    {
        m_stopped.push_back(channel);
        m_channels[channel].m_busy = false;
    }
    bool RestartChannel(int32_t channel) override
    {
        m_restarted.push_back(channel);
        return m_channels[channel].m_busy;
    }
    bool SetChannelVolume(int32_t channel, float volume) override
    {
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
        return scanCode >= 0 && scanCode < kNumKeys && m_keys[scanCode];
    }
    bool GetJoystickState(int32_t joystick, CJoystickState& out) override
    {
        if (!m_hasJoystick || joystick != 0)
            return false;
        out = m_joystick;
        return true;
    }
    bool GetJoystickAxisRange(int32_t joystick, int32_t pair, CJoystickAxisRange& out) override
    {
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
    class CPart final : public CZoneManager,
                        public CFrontEnd,
                        public CMissionController,
                        public CHud,
                        public CProcBackground,
                        public CComponentLibrary,
                        public CEffectManager
    {
    public:
        CPart(CRecordingServices& owner, std::string name) : m_owner(owner), m_name(std::move(name))
        {
            m_owner.m_log.push_back("create " + m_name);
        }
        ~CPart() override { m_owner.m_log.push_back("delete " + m_name); }
        void LoadZones(const char* file) override { m_owner.m_log.push_back(std::string("zones ") + file); }
        int32_t GetCurrentLevelNumber() override { return m_owner.m_levelNumber; }
        void Init() override { m_owner.m_log.push_back("init " + m_name); }
        int32_t GetMode() override { return 0; }
        void UnloadAlarmSounds() override { m_owner.m_log.push_back("unload alarms"); }
        void LoadAlarmSounds() override { m_owner.m_log.push_back("load alarms"); }
        CGameOptions& GetOptions() override { return m_owner.m_options; }
        bool IsScenePlaying() override { return m_owner.m_scenePlaying; }
        void Load(const char* file) override { m_owner.m_log.push_back("load " + m_name + " " + file); }
        void Load(const char* file, const char* id) override
        {
            m_owner.m_log.push_back("load " + m_name + " " + file + " " + id);
        }
        void Show(bool show) override { m_owner.m_log.push_back("show " + m_name + (show ? " on" : " off")); }
        void Update() override { m_owner.m_log.push_back("update " + m_name); }
        void LoadComponents(const char* file) override { m_owner.m_log.push_back(std::string("components ") + file); }
        void LoadShipConfigs(const char* file) override { m_owner.m_log.push_back(std::string("ships ") + file); }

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
    std::unique_ptr<CEffectManager> CreateEffectManager(const char* file) override
    {
        if (m_noEffects)
            return nullptr;
        return std::make_unique<CPart>(*this, std::string("effects ") + file);
    }
    std::unique_ptr<CHud> CreateHud() override { return std::make_unique<CPart>(*this, "hud"); }
    std::unique_ptr<CProcBackground> CreateProcBackground() override
    {
        return std::make_unique<CPart>(*this, "background");
    }
    std::unique_ptr<CComponentLibrary> CreateComponentLibrary() override
    {
        return std::make_unique<CPart>(*this, "library");
    }
    void LoadAsteroidDefs(CBlock&) override { m_log.push_back("asteroids"); }
    void FreeAsteroidDefs() override
    {
        CGame* game = GetGame();
        m_log.push_back(game != nullptr && game->GetObjectManager() == nullptr ? "free asteroids after objects"
                                                                              : "free asteroids with objects");
    }
    void LoadBackdrop(CBlock&) override { m_log.push_back("backdrop"); }
    void ShowBackdrop(bool show) override { m_log.push_back(show ? "show backdrop" : "hide backdrop"); }
    void FreeBackdrop() override { m_log.push_back("free backdrop"); }
    void LoadQuoteSprites(CSpriteManager*) override { m_log.push_back("load quotes"); }
    void ReleaseQuoteSprites() override { m_log.push_back("release quotes"); }
    bool IsConversationPlaying() override { return m_conversation; }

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
        for (size_t i = 0; i < m_log.size(); ++i)
            if (m_log[i] == entry)
                return static_cast<int32_t>(i);
        return -1;
    }

    std::vector<std::string> m_log;
    CGameOptions m_options;
    int32_t m_levelNumber = 1;
    bool m_scenePlaying = false;
    bool m_conversation = false;
    bool m_noEffects = false; // the effect manager cannot be made
};

// A game with doubles for every service and a manual clock; frames step the game clock by 40 ms.
class CGameFixtureBase
{
public:
    CGameFixtureBase()
    {
        SetClock(&m_clock);
        SetAudioInterface(&m_audio);
        SetInputInterface(&m_input);
        SetGameServices(&m_services);
        m_pGame = CreateGame();
    }
    ~CGameFixtureBase()
    {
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
        m_pGame->BeginFrame();
        work();
        m_pGame->LimitFrameRate();
    }
    void Frame()
    {
        Frame([] {});
    }

    CManualClock m_clock{100000};
    CRecordingAudio m_audio;
    CScriptedInput m_input;
    CRecordingServices m_services;
    CGame* m_pGame = nullptr;
};
