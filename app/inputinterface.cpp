#include "inputinterface.h"

#include "application.h"
#include "standins.h"

namespace
{
CStandInInput g_idleInput;
CInputInterface* g_pInputInterface = nullptr;
} // namespace

CInputInterface& GetInputInterface()
{
    if (g_pInputInterface != nullptr)
        return *g_pInputInterface;
    // The input the shell polls each frame; it is replaced on a video restart, so it is
    // looked up on every call.
    if (CShellInput* input = GetInput())
        return *input;
    return g_idleInput;
}

void SetInputInterface(CInputInterface* input)
{
    g_pInputInterface = input;
}
