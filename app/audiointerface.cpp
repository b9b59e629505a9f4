#include "audiointerface.h"

namespace
{
CSilentAudio g_silentAudio;
CAudioInterface* g_pAudioInterface = nullptr;
} // namespace

CAudioInterface& GetAudioInterface()
{
    return g_pAudioInterface != nullptr ? *g_pAudioInterface : g_silentAudio;
}

void SetAudioInterface(CAudioInterface* audio)
{
    g_pAudioInterface = audio;
}
