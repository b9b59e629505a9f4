#pragma once
// The audio engine as the application shell runs it. The shell makes, configures, starts,
// frames and stops its audio through a narrow interface, and the game's sound effects play
// through the audio interface; this puts the one CCoreAudio behind both, and keeps g_pAudio
// pointing at it while it lives.
#include <memory>

#include "appservices.h"

class CCoreAudio;

class CAudioService final : public CShellAudio
{
public:
    CAudioService();
    // Shuts the engine down and deletes it; g_pAudio is cleared.
    ~CAudioService() override;
    CAudioService(const CAudioService&) = delete;
    CAudioService& operator=(const CAudioService&) = delete;

    void SetDefaults() override;
    void LoadSettings(CBlock& config) override;
    void SaveSettings(CBlock& config) override;
    bool Startup() override;
    void Shutdown() override;
    void Update() override;
    void ApplyVolumes() override;

    bool LoadSample(const char* name, int32_t& outSample) override;
    void ReleaseSample(int32_t sample) override;
    bool PlaySample(int32_t sample, int32_t priority, uint32_t frequency, float volume, float pan, bool startPaused,
                    bool looped, ChannelEndCallback callback, void* userData, int32_t& outChannel) override;
    void SetChannelEndCallback(int32_t channel, ChannelEndCallback callback, void* userData) override;
    void StopChannel(int32_t channel) override;
    void StopAllChannels() override;
    bool RestartChannel(int32_t channel) override;
    bool SetChannelVolume(int32_t channel, float volume) override;
    float GetChannelVolume(int32_t channel) override;
    void SetChannelPan(int32_t channel, float pan) override;
    uint32_t GetChannelSerial(int32_t channel) override;
    void PlayVoice(const char* fileName) override;
    void StopVoice() override;
    void EndVoice() override;
    // The engine's restart: the device down and up, the restart callbacks, the volumes again.
    bool Restart() override;

    CCoreAudio& GetEngine() const { return *m_engine; }

private:
    std::unique_ptr<CCoreAudio> m_engine;
};

// The shell's audio service; null when the engine cannot be made.
std::unique_ptr<CShellAudio> MakeAudioService();
