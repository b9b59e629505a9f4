#include "flowinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInFlow g_standIn;
CFlowInterface* g_pOverride = nullptr;
} // namespace

CFlowInterface& GetFlowInterface()
{
    return PickService<CFlowInterface>(g_pOverride, GetRunningServices().m_flow.get(), g_standIn);
}

void SetFlowInterface(CFlowInterface* flow)
{
    g_pOverride = flow;
}
