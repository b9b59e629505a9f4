/*
 * Test doubles for the game core: a recording audio engine, scripted input, one recording double
 * for the effects, ship, world and flow services, a recording sprite manager and scripted
 * conversations. CGameFixtureBase installs all of these and then creates the game, and its
 * destructor takes them down in the reverse order. Every part the game asks the services for is a
 * CPart that logs its own creation and deletion into the services' log, and the sprites log there
 * too. Tests therefore read a single ordered log of construction, calls and teardown, and can
 * compare entries with IndexOf.
 */
#pragma once
// Doubles for the game core's tests: an audio engine that records what it is asked, input
// whose keys and joystick the test sets, and engines of the game's parts that record the order
// in which the game creates and frees them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appservices.h"
#include "audiointerface.h"
#include "clock.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "game.h"
#include "gameobject.h"
#include "inputinterface.h"
#include "platformdoubles.h"
#include "runningservices.h"
#include "shipinterface.h"
#include "standins.h"
#include "worldinterface.h"

// Keeps channel state in a map keyed by channel number. Indexing an unknown channel inserts a
// default entry that is idle, has volume 0 and has no callback.
class CRecordingAudio final : public CAudioInterface
{
public:
    // One entry per successful PlaySample, including the channel it was given.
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
        // Incremented on every play on this channel, so a reused channel's new sound can be told
        // apart from the one before it.
        uint32_t m_serial = 0;
        ChannelEndCallback m_callback = nullptr;
        void* m_userData = nullptr;
        float m_pan = 0.0f;
    };

    bool LoadSample(const char* name, int32_t& outSample) override
    {
        // Every name is recorded, failures included. The sample id is the count of names recorded
        // so far: loading "a", a missing "b", then "c" gives 1, -1 and 3.
        m_loaded.push_back(name);
        const bool fails = m_failLoad || std::find(m_missing.begin(), m_missing.end(), name) != m_missing.end();
        outSample = fails ? -1 : static_cast<int32_t>(m_loaded.size());
        return !fails;
    }
    void ReleaseSample(int32_t sample) override { m_released.push_back(sample); }
    bool PlaySample(int32_t sample, int32_t, uint32_t, float volume, float pan, bool paused, bool looped,
                    ChannelEndCallback callback, void* userData, int32_t& outChannel) override
    {
        // A forced failure, or a negative sample such as a failed load's -1, takes no channel and
        // logs nothing.
        if (m_failPlay || sample < 0)
            return false;
        // Picks the lowest channel number that is not busy. If channels 0 and 1 are busy and 2 was
        // never used, operator[] inserts 2 as idle and the loop stops there.
        int32_t channel = 0;
        while (m_channels[channel].m_busy)
            ++channel;
        CChannel& c = m_channels[channel];
        c.m_busy = true;
        c.m_volume = volume;
        ++c.m_serial;
        c.m_callback = callback;
        c.m_userData = userData;
        c.m_pan = pan;
        outChannel = channel;
        m_plays.push_back(CPlay{sample, volume, paused, looped, channel});
        // For example, sample 1 on channel 0 at volume 0.5 and pan 0 logs "play 1 on 0 volume 0.50
        // pan 0.00".
        Call("play " + std::to_string(sample) + " on " + std::to_string(channel) + " volume " + Number(volume) +
             " pan " + Number(pan) + (looped ? " looped" : ""));
        return true;
    }
    void SetChannelEndCallback(int32_t channel, ChannelEndCallback callback, void* userData) override
    {
        m_channels[channel].m_callback = callback;
        m_channels[channel].m_userData = userData;
        // Logs "attach" or "detach" depending only on whether the callback is null.
        Call((callback != nullptr ? "attach " : "detach ") + std::to_string(channel));
    }
    void StopChannel(int32_t channel) override
    {
        m_stopped.push_back(channel);
        // Frees the channel without calling its end callback; EndChannel is what calls it.
        m_channels[channel].m_busy = false;
        Call("stop " + std::to_string(channel));
    }
    void StopAllChannels() override
    {
        // Marks every known channel idle, without callbacks and without an entry in m_calls; only
        // the counter records it.
        for (auto& channel : m_channels)
            channel.second.m_busy = false;
        ++m_stopAlls;
    }
    bool RestartChannel(int32_t channel) override
    {
        m_restarted.push_back(channel);
        // The answer is whether the channel is still busy; a never-used channel is inserted as
        // idle and gives false.
        return m_channels[channel].m_busy;
    }
    bool SetChannelVolume(int32_t channel, float volume) override
    {
        // Logged before the check, so a refused volume change still appears in m_calls.
        Call("volume " + std::to_string(channel) + " " + Number(volume));
        if (!m_channels[channel].m_busy || m_failSetVolume)
            return false;
        m_channels[channel].m_volume = volume;
        return true;
    }
    float GetChannelVolume(int32_t channel) override { return m_channels[channel].m_volume; }
    uint32_t GetChannelSerial(int32_t channel) override { return m_channels[channel].m_serial; }
    void SetChannelPan(int32_t channel, float pan) override
    {
        m_channels[channel].m_pan = pan;
        Call("pan " + std::to_string(channel) + " " + Number(pan));
    }
    void PlayVoice(const char* name) override { m_voices.push_back(name); }
    void StopVoice() override { m_voices.push_back("stop"); }
    void EndVoice() override { m_voices.push_back("end"); }
    bool Restart() override
    {
        ++m_restarts;
        return true;
    }

    // Numbers in the call log: two decimals, as the tests write them.
    static std::string Number(float value)
    {
        char text[32];
        // Two decimals: 0.25f becomes "0.25" and 1.0f becomes "1.00".
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
        return text;
    }
    void Call(const std::string& call) { m_calls.push_back(call); }

    // The sound on a channel ends by itself.
    void EndChannel(int32_t channel)
    {
        // The channel is freed before the callback runs, so a callback that plays again can be
        // given the same channel.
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
    std::vector<std::string> m_voices; // every voice played, "stop" for each stop
    // The channel calls in order ("play 1 on 0 volume 0.5 pan 0", "pan 0 0.25", "volume 0 1",
    // "stop 0", "attach 0", "detach 0"), for tests that follow what a sound owner does.
    std::vector<std::string> m_calls;
    int32_t m_stopAlls = 0;
    int32_t m_restarts = 0;
    // Ordered by channel number, which is what lets the lowest-free search in PlaySample work.
    std::map<int32_t, CChannel> m_channels;
    bool m_failLoad = false;
    // Samples of these names do not load.
    std::vector<std::string> m_missing;
    bool m_failPlay = false;
    bool m_failSetVolume = false;
};

// Input fixed by the test: keys outside 0 to kNumKeys-1 read as up, and only joystick 0 exists,
// and only while m_hasJoystick is set.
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
        // Axis pairs outside 0 to kNumJoystickAxisPairs-1 are refused; every valid pair returns
        // the same m_range.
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

// Records, in order, the game's calls on the engines behind its parts and the destruction of its
// parts: one double for the effects, ship, world and game-flow services, and one for every part.
class CRecordingServices final : public CEffectsInterface,
                                 public CShipInterface,
                                 public CWorldInterface,
                                 public CFlowInterface
{
public:
    // The economy: its gem stock, its stores and its project graph logged.
    class CEconomy final : public CStandInEconomy
    {
    public:
        // Logs into the owning services' log; TakeFromStores always refuses after logging.
        explicit CEconomy(CRecordingServices& owner) : m_owner(owner) {}
        void SetGemStock(int32_t kind, int32_t count) override
        {
            m_owner.Log("gem stock " + std::to_string(kind) + " " + std::to_string(count));
        }
        bool TakeFromStores(int32_t type, int32_t definition) override
        {
            m_owner.Log("take from stores " + std::to_string(type) + " " + std::to_string(definition));
            return false;
        }
        void DrawProjectGraphs() override { m_owner.Log("project graphs"); }

    private:
        CRecordingServices& m_owner;
    };
    // The fleet: its station health and ship slot answers as the test sets them; its record
    // card logged.
    class CFleet final : public CStandInFleet
    {
    public:
        explicit CFleet(CRecordingServices& owner) : m_owner(owner) {}
        // The health is valid only when the owner's maximum is at least 0, so the default maximum
        // of -1 reports no station.
        bool GetStationHealth(int32_t& health, int32_t& maximum) override
        {
            health = m_owner.m_stationHealth;
            maximum = m_owner.m_stationMaxHealth;
            return maximum >= 0;
        }
        bool IsShipSlotDamaged() override { return m_owner.m_shipSlotDamaged; }
        void RetireDesign(const char* ident, bool destroyed) override
        {
            m_owner.Log(std::string(destroyed ? "destroyed " : "retired ") + ident);
        }

    private:
        CRecordingServices& m_owner;
    };
    // The node store: what the object core and the warps hand it, logged.
    class CNodes final : public CStandInNodes
    {
    public:
        explicit CNodes(CRecordingServices& owner) : m_owner(owner) {}
        void OnObjectRemoved(CGameObject&) override { m_owner.Log("object removed"); }
        void StoreWarpedOutMember(CGameObject&) override { m_owner.Log("store warped out"); }
        void FreezeCurrentNode() override { m_owner.Log("freeze node"); }

    private:
        CRecordingServices& m_owner;
    };

    // One class for every part the game creates through the services. Each instance carries the
    // name its creator gave it and logs "create" and "delete" with that name, so the order of
    // creation and destruction can be read from the log.
    class CPart final : public CGameWorld,
                        public CGameFlow,
                        public CGameMissions,
                        public CGameHud,
                        public CGameBackground,
                        public CGameComponents,
                        public CGameEffects
    {
    public:
        CPart(CRecordingServices& owner, std::string name) : m_owner(owner), m_name(std::move(name))
        {
            m_owner.Log("create " + m_name);
        }
        ~CPart() override { m_owner.Log("delete " + m_name); }
        // The world.
        void LoadZones(const char* file) override { m_owner.Log(std::string("zones ") + file); }
        CGameEconomy& GetEconomy() override { return m_owner.m_economy; }
        CGameFleet& GetFleet() override { return m_owner.m_fleet; }
        CGameNodes& GetNodes() override { return m_owner.m_nodes; }
        // Only zone 0 has progress, and it is the owner's single record; every other zone gives
        // null.
        CZoneProgress* GetZoneProgress(int32_t zone) override { return zone == 0 ? &m_owner.m_progress : nullptr; }
        int32_t GetCurrentLevelNumber() override { return m_owner.m_levelNumber; }
        void Update(bool travel) override { m_owner.Log(std::string("update zones") + (travel ? " travel" : "")); }
        void SetUpdatesSuspended(bool suspended) override { m_owner.Log(suspended ? "suspend zones" : "resume zones"); }
        int32_t GetZoneCount() override { return 5; }
        int32_t GetCurrentZone() override { return 0; }
        uint32_t GetZoneTime() override { return 0; }
        void AddSurvivalScore(int32_t points) override { m_owner.Log("survival score " + std::to_string(points)); }
        // The game flow.
        void Init() override { m_owner.Log("init " + m_name); }
        // The mode comes from the owner's field, which SetMode does not change: SetMode only logs.
        int32_t GetMode() override { return m_owner.m_mode; }
        void SetMode(int32_t mode) override { m_owner.Log("mode " + std::to_string(mode)); }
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
        CFlowFlags& GetFlags() override { return m_owner.m_flowFlags; }
        void SummonStation() override { m_owner.Log("front end summons station"); }
        void PlayAlarm(FlowAlarm alarm) override { m_owner.Log(alarm == FLOW_ALARM_SHIP ? "ship alarm" : "station alarm"); }
        // The mission controller: its state is the test's.
        CMissionState& GetMissionState() override { return m_owner.m_missionState; }
        bool IsScenePlaying() override { return m_owner.m_scenePlaying; }
        void PreloadChats() override { m_owner.Log("preload chats"); }
        void PlayScene(int32_t scene, bool offset, int32_t start) override
        {
            // For example, scene 3 with offset from start 2 logs "play scene 3 offset 2", and
            // without offset it logs "play scene 3 2".
            m_owner.Log("play scene " + std::to_string(scene) + (offset ? " offset " : " ") +
                                    std::to_string(start));
        }
        void DrawSceneTexts() override { m_owner.Log("scene texts"); }
        bool IsControlEnabled(ShipControl) override { return true; }
        // The heads-up display with its radar, and the background.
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
        void SetVisible(bool visible) override { m_owner.Log("visible " + m_name + (visible ? " on" : " off")); }
        bool IsVisible() override { return false; }
        void SetBarValue(HudBar, float, float) override {}
        void ShowBar(HudBar, bool) override {}
        bool IsBarFlashing(HudBar) override { return false; }
        void ShowStationIcon(int32_t, bool) override {}
        void SetStationIconBlink(int32_t, bool) override {}
        void Update() override { m_owner.Log("update " + m_name); }
        int32_t AddRadarBlip(CGameObject&) override
        {
            m_owner.Log("add blip");
            // Blip ids count up from 1 across all parts, because the counter belongs to the owner.
            return ++m_owner.m_lastBlip;
        }
        void UpdateRadarBlip(int32_t blip, CGameObject&) override { m_owner.m_updatedBlips.push_back(blip); }
        void RemoveRadarBlip(int32_t blip, CGameObject&) override { m_owner.m_removedBlips.push_back(blip); }
        // The component library.
        void LoadComponents(const char* file) override { m_owner.Log(std::string("components ") + file); }
        uint32_t LoadShipConfigs(const char* file) override
        {
            m_owner.Log(std::string("ships ") + file);
            // The library answers with the owner's bit mask, which by default has every slot set.
            return m_owner.m_buildableDesigns;
        }
        void CheckComponents() override { m_owner.Log("check components"); }
        bool SaveShipConfigs(const char* path) override
        {
            m_owner.Log(std::string("save ships ") + path);
            return true;
        }
        // The effect manager: every spawn gives the next id; the calls on emitters are logged.
        EmitterId SpawnEffect(const char* name, CGameObject*, bool, bool, bool) override
        {
            m_owner.Log(std::string("spawn ") + name);
            // Emitter ids count up from 1 across every effect manager the owner makes.
            return ++m_owner.m_lastEmitter;
        }
        void StopAll() override { m_owner.Log("stop all effects"); }
        bool IsEmitterRunning(EmitterId) override { return false; }
        void StartEmitter(EmitterId emitter) override { m_owner.Log("start emitter " + std::to_string(emitter)); }
        void UpdateEmitter(EmitterId) override {}
        void ResetEmitter(EmitterId emitter) override { m_owner.Log("reset emitter " + std::to_string(emitter)); }
        void PauseEmitter(EmitterId emitter) override { m_owner.Log("pause emitter " + std::to_string(emitter)); }
        void StopEmitter(EmitterId emitter, bool detach) override
        {
            m_owner.Log("stop emitter " + std::to_string(emitter) + (detach ? " detach" : ""));
        }
        void SetEmitterPosition(EmitterId, const CVector2&) override {}
        CVector2 GetEmitterPosition(EmitterId) override { return CVector2(); }
        void SetEmitterAngle(EmitterId, float) override {}
        void SetEmitterVelocity(EmitterId, const CVector2&) override {}
        CVector2 GetEmitterVelocity(EmitterId) override { return CVector2(); }
        void SetEmitterEmissionScale(EmitterId, float) override {}
        void SetEmitterEmitOffset(EmitterId, const CVector2&) override {}

    private:
        CRecordingServices& m_owner;
        std::string m_name;
    };

    // The effects.
    std::unique_ptr<CGameEffects> CreateEffectManager(const char* file) override
    {
        // With m_noEffects set, no effect manager is made and nothing is logged.
        if (m_noEffects)
            return nullptr;
        return std::make_unique<CPart>(*this, std::string("effects ") + file);
    }
    void LoadAsteroidDefs(CBlock&) override { Log("asteroids"); }
    void FreeAsteroidDefs() override
    {
        CGame* game = GetGame();
        // Whether the object manager is already gone at this point tells the test the order in
        // which the game tears down objects and asteroids.
        Log(game != nullptr && game->GetObjectManager() == nullptr ? "free asteroids after objects"
                                                                  : "free asteroids with objects");
    }
    void PopulateAsteroidField() override { Log("populate asteroids"); }
    // The ship.
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override
    {
        return std::make_unique<CPart>(*this, "library");
    }
    // The radius is read straight from the ship's body.
    float GetEffectiveRadius(CGameObject& playerShip) override { return playerShip.GetBody().m_radius; }
    void SetStationEngineHold(CGameObject&, bool hold) override { Log(hold ? "engines held" : "engines free"); }
    void SetStationEnginesOff(CGameObject&, bool off) override { Log(off ? "engines off" : "engines on"); }
    void SetStationPartsFrame(CGameObject&, int32_t frame) override { Log("parts frame " + std::to_string(frame)); }
    void AnimateStationParts(CGameObject&, bool forwards, float) override
    {
        Log(forwards ? "parts open" : "parts close");
    }
    void SummonStation(CGameObject&, const CVector2&) override { Log("summon station"); }
    // The world.
    std::unique_ptr<CGameWorld> CreateZoneManager() override { return std::make_unique<CPart>(*this, "zones"); }
    std::unique_ptr<CGameBackground> CreateBackground() override
    {
        return std::make_unique<CPart>(*this, "background");
    }
    void LoadBackdrop(CBlock&) override { Log("backdrop"); }
    void ShowBackdrop(bool show) override { Log(show ? "show backdrop" : "hide backdrop"); }
    void FreeBackdrop() override { Log("free backdrop"); }
    void UpdateBackdrop() override { Log("backdrop update"); }
    void SetBackdropFrameForNode() override { Log("backdrop frame"); }
    // The game flow.
    std::unique_ptr<CGameFlow> CreateFrontEnd() override { return std::make_unique<CPart>(*this, "frontend"); }
    std::unique_ptr<CGameMissions> CreateMissionController() override
    {
        return std::make_unique<CPart>(*this, "mission");
    }
    std::unique_ptr<CGameHud> CreateHud() override { return std::make_unique<CPart>(*this, "hud"); }
    void ShowLoadingScreen(bool first) override { Log(first ? "loading shown first" : "loading shown"); }
    void HideLoadingScreen() override { Log("loading hidden"); }

    // Installs this double as all four services; Uninstall puts the running engines back.
    void Install()
    {
        // Points all four services at this double; the audio, input and clock are installed
        // separately by the fixture.
        SetEffectsInterface(this);
        SetShipInterface(this);
        SetWorldInterface(this);
        SetFlowInterface(this);
    }
    // Static so a fixture's TearDown can clear the services without having an instance; the order
    // is the reverse of Install.
    static void Uninstall()
    {
        SetFlowInterface(nullptr);
        SetWorldInterface(nullptr);
        SetShipInterface(nullptr);
        SetEffectsInterface(nullptr);
    }

    void Log(const std::string& entry)
    {
        // Each entry is also copied to the echo log when one is set.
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
        // Lets tests check order, for example that IndexOf("delete hud") is less than
        // IndexOf("delete zones").
        for (size_t i = 0; i < m_log.size(); ++i)
            if (m_log[i] == entry)
                return static_cast<int32_t>(i);
        return -1;
    }

    std::vector<std::string> m_log;
    // Another log that receives every entry too, to interleave the game's calls with others.
    std::vector<std::string>* m_pEcho = nullptr;
    CGameOptions m_options;
    CFlowFlags m_flowFlags;
    int32_t m_levelNumber = 1;
    // The storage slots (bit n for slot n) whose designs the library says a ship can be built from.
    uint32_t m_buildableDesigns = ~0u;
    int32_t m_mode = 0; // the front end's game-flow mode
    bool m_scenePlaying = false;
    bool m_noEffects = false; // the effect manager cannot be made
    // The mission controller's state, the first zone's progress and the economy's answers the
    // asteroids read.
    CMissionState m_missionState;
    CZoneProgress m_progress;
    int32_t m_stationHealth = 0;
    // A maximum of -1 makes GetStationHealth report no station until the test sets it.
    int32_t m_stationMaxHealth = -1;
    bool m_shipSlotDamaged = false;
    int32_t m_lastBlip = 0;
    std::vector<int32_t> m_updatedBlips;
    std::vector<int32_t> m_removedBlips;
    EmitterId m_lastEmitter = 0;
    // Declared last; each of these only stores a reference to the owner, so they need nothing else
    // to be built first.
    CEconomy m_economy{*this};
    CFleet m_fleet{*this};
    CNodes m_nodes{*this};
};

// The sprite manager as the game object and the warps use it: the front end's quote sprites and
// the station's screen fade, recorded into the services' log; the fade's sprites keep their last
// colour, place and visibility for the test to read.
class CRecordingSprites final : public CStandInSpriteManager
{
public:
    struct CFadeSprite
    {
        uint32_t m_colour = 0;
        float m_x = 0.0f;
        float m_y = 0.0f;
        bool m_shown = false;
    };

    explicit CRecordingSprites(CRecordingServices& log) : m_log(log) {}
    void LoadQuoteSprites() override { m_log.Log("load quotes"); }
    void ReleaseQuoteSprites() override { m_log.Log("release quotes"); }
    // The request is logged even when m_noFade makes it return null.
    std::unique_ptr<CShellScreenFade> CreateScreenFade(int32_t topLayer, int32_t lowerLayer) override
    {
        m_log.Log("fade " + std::to_string(topLayer) + " " + std::to_string(lowerLayer));
        if (m_noFade)
            return nullptr;
        // At most one live fade is tracked: m_fadeLive and m_fade belong to the sprite manager,
        // not to the fade.
        return std::make_unique<CFade>(*this);
    }

    bool m_noFade = false; // the fade's sheet cannot be loaded
    bool m_fadeLive = false;
    CFadeSprite m_fade[2];

private:
    class CFade final : public CShellScreenFade
    {
    public:
        explicit CFade(CRecordingSprites& owner) : m_owner(owner)
        {
            // Making a fade marks it live and resets both sprites to colour 0 at the origin,
            // shown.
            m_owner.m_fadeLive = true;
            for (CFadeSprite& sprite : m_owner.m_fade)
                sprite = CFadeSprite{0, 0.0f, 0.0f, true};
        }
        ~CFade() override
        {
            // Destroying the fade clears the live flag and logs "fade released"; the sprites keep
            // their last values for the test to read.
            m_owner.m_fadeLive = false;
            m_owner.m_log.Log("fade released");
        }
        void SetColour(int32_t sprite, uint32_t colour) override { m_owner.m_fade[sprite].m_colour = colour; }
        void SetCentre(int32_t sprite, float x, float y) override
        {
            m_owner.m_fade[sprite].m_x = x;
            m_owner.m_fade[sprite].m_y = y;
        }
        // Hides both sprites but leaves their colour and position as they were.
        void Hide() override
        {
            for (CFadeSprite& sprite : m_owner.m_fade)
                sprite.m_shown = false;
        }

    private:
        CRecordingSprites& m_owner;
    };

    CRecordingServices& m_log;
};

// Conversations that play while the test says so.
class CScriptedConversations final : public CStandInConversations
{
public:
    // Holds references to the fixture's flag and name, so changes the test makes are seen at once.
    // Both must outlive this object.
    CScriptedConversations(const bool& playing, const std::u16string& pilotName)
        : m_playing(playing), m_pilotName(pilotName)
    {
    }
    bool IsAnyPlaying() override { return m_playing; }
    const char16_t* GetPilotName() override { return m_pilotName.c_str(); }
    // The name a new game gives the pilot.
    void SetPilotName(const char* name) override { m_namedPilot = name; }
    std::string m_namedPilot;

private:
    const bool& m_playing;
    const std::u16string& m_pilotName;
};

// A game with doubles for every service and a manual clock; frames step the game clock by 40 ms.
// The game's conversations are the running service's, which the fixture puts in place as the
// shell would.
class CGameFixtureBase
{
public:
    // The clock, audio and input are installed and the services are set up before CreateGame, so
    // the game can reach all of them while it is being built.
    CGameFixtureBase()
    {
        SetClock(&m_clock);
        SetAudioInterface(&m_audio);
        SetInputInterface(&m_input);
        m_services.Install();
        // Conversations are set through the running services, as the shell would, reading the
        // fixture's flag and pilot name.
        GetRunningServices().m_conversations = std::make_unique<CScriptedConversations>(m_conversation, m_pilotName);
        m_pGame = CreateGame();
    }
    ~CGameFixtureBase()
    {
        // The game is destroyed first, while every service is still in place; the conversations
        // and the other services are then removed in the reverse order of setup.
        DestroyGame();
        GetRunningServices().m_conversations.reset();
        CRecordingServices::Uninstall();
        SetInputInterface(nullptr);
        SetAudioInterface(nullptr);
        SetClock(nullptr);
    }

    // One frame as the application runs it: begin, the given work, then the limiter, which
    // sleeps out the frame on the manual clock.
    template <class Work> void Frame(Work work)
    {
        // BeginFrame, then the work, then LimitFrameRate, which sleeps out the rest of the frame
        // on the manual clock.
        m_pGame->BeginFrame();
        work();
        m_pGame->LimitFrameRate();
    }
    void Frame()
    {
        Frame([] {});
    }

    // The manual clock starts at 100000.
    CManualClock m_clock{100000};
    CRecordingAudio m_audio;
    CScriptedInput m_input;
    CRecordingServices m_services;
    CRecordingSprites m_sprites{m_services};
    bool m_conversation = false; // a conversation plays
    std::u16string m_pilotName;  // shown for "[p_name]"
    CGame* m_pGame = nullptr;
};
