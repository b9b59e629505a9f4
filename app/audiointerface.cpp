#include "audiointerface.h"

#include "application.h"
#include "standins.h"

namespace
{
CStandInAudio g_silentAudio;
CAudioInterface* g_pAudioInterface = nullptr;
} // namespace

CAudioInterface& GetAudioInterface()
{
    if (g_pAudioInterface != nullptr)
        return *g_pAudioInterface;
    if (CShellAudio* audio = GetAudio())
        return *audio;
    return g_silentAudio;
}

void SetAudioInterface(CAudioInterface* audio)
{
    g_pAudioInterface = audio;
}
