#include "inputinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInInput g_idleInput;
CInputInterface* g_pInputInterface = nullptr;
} // namespace

CInputInterface& GetInputInterface()
{
    // The input the shell polls each frame; it is replaced on a video restart, so it is
    // looked up on every call.
    return PickService<CInputInterface>(g_pInputInterface, GetInput(), g_idleInput);
}

void SetInputInterface(CInputInterface* input)
{
    g_pInputInterface = input;
}
