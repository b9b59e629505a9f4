/*
 * Forwards the shell's audio calls to one CCoreAudio that it owns and makes in the constructor.
 * The constructor also points g_pAudio at that engine, so the game's sound code and the shell
 * drive the same channels and streams. Most methods pass their arguments straight through;
 * PlaySample first narrows the frequency to the engine's signed type. The destructor shuts the
 * engine down before clearing g_pAudio, and clears it only if it still names this engine.
 */
#include "audioservice.h"

#include <algorithm>
#include <new>

#include "coreaudio.h"

CAudioService::CAudioService() : m_engine(std::make_unique<CCoreAudio>())
{
    // A second CAudioService made later would repoint g_pAudio at its own engine.
    g_pAudio = m_engine.get();
}

CAudioService::~CAudioService()
{
    // Shutdown runs while the engine is still reachable through g_pAudio; the reset below then
    // runs CCoreAudio's own destructor.
    m_engine->Shutdown();
    // Only cleared when no newer service has taken g_pAudio over, so destroying an older service
    // leaves a newer one reachable.
    if (g_pAudio == m_engine.get())
        g_pAudio = nullptr;
    m_engine.reset();
}

void CAudioService::SetDefaults() { m_engine->SetDefaults(); }
void CAudioService::LoadSettings(CBlock& config) { m_engine->LoadSettings(config); }
void CAudioService::SaveSettings(CBlock& config) { m_engine->SaveSettings(config); }
bool CAudioService::Startup() { return m_engine->Startup(); }
void CAudioService::Shutdown() { m_engine->Shutdown(); }
void CAudioService::Update() { m_engine->Update(); }
void CAudioService::ApplyVolumes() { m_engine->ApplyVolumes(); }

bool CAudioService::LoadSample(const char* name, int32_t& outSample)
{
    return m_engine->LoadSample(name, outSample);
}

void CAudioService::ReleaseSample(int32_t sample)
{
    m_engine->ReleaseSample(sample);
}

bool CAudioService::PlaySample(int32_t sample, int32_t priority, uint32_t frequency, float volume, float pan,
                               bool startPaused, bool looped, ChannelEndCallback callback, void* userData,
                               int32_t& outChannel)
{
    // Values above INT32_MAX are clamped instead of turning negative: 3000000000 becomes
    // 2147483647. A frequency of 0 passes through as 0, which the engine reads as the sample's own
    // rate.
    const int32_t hertz = static_cast<int32_t>(std::min<uint32_t>(frequency, INT32_MAX));
    return m_engine->PlaySample(sample, priority, hertz, volume, pan, startPaused, looped, callback, userData,
                                outChannel);
}

void CAudioService::SetChannelEndCallback(int32_t channel, ChannelEndCallback callback, void* userData)
{
    // The engine's SetChannelCallback sets the callback only on an in-range channel while the
    // engine is started; otherwise the call does nothing.
    m_engine->SetChannelCallback(channel, callback, userData);
}

void CAudioService::StopChannel(int32_t channel) { m_engine->StopChannel(channel); }
void CAudioService::StopAllChannels() { m_engine->StopAllChannels(); }
bool CAudioService::RestartChannel(int32_t channel) { return m_engine->RestartChannel(channel); }

bool CAudioService::SetChannelVolume(int32_t channel, float volume)
{
    return m_engine->SetChannelVolume(channel, volume);
}

float CAudioService::GetChannelVolume(int32_t channel) { return m_engine->GetChannelVolume(channel); }
void CAudioService::SetChannelPan(int32_t channel, float pan) { m_engine->SetChannelPan(channel, pan); }
uint32_t CAudioService::GetChannelSerial(int32_t channel) { return m_engine->GetChannelSerial(channel); }
void CAudioService::PlayVoice(const char* fileName) { m_engine->PlayVoice(fileName); }
void CAudioService::StopVoice() { m_engine->StopVoice(); }
void CAudioService::EndVoice() { m_engine->EndVoice(); }
bool CAudioService::Restart() { return m_engine->Restart(); }

std::unique_ptr<CShellAudio> MakeAudioService()
{
    // nothrow new gives null when the allocation fails instead of throwing, and that null is what
    // callers test.
    return std::unique_ptr<CShellAudio>(new (std::nothrow) CAudioService());
}
