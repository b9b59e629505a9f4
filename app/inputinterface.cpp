#include "inputinterface.h"

namespace
{
CIdleInput g_idleInput;
CInputInterface* g_pInputInterface = nullptr;
} // namespace

CInputInterface& GetInputInterface()
{
    return g_pInputInterface != nullptr ? *g_pInputInterface : g_idleInput;
}

void SetInputInterface(CInputInterface* input)
{
    g_pInputInterface = input;
}
