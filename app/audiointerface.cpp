#include "audiointerface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInAudio g_silentAudio;
CAudioInterface* g_pAudioInterface = nullptr;
} // namespace

CAudioInterface& GetAudioInterface()
{
    return PickService<CAudioInterface>(g_pAudioInterface, GetAudio(), g_silentAudio);
}

void SetAudioInterface(CAudioInterface* audio)
{
    g_pAudioInterface = audio;
}
