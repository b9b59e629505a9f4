#include "flowinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInFlow g_standInFlow;
CFlowInterface* g_pFlowOverride = nullptr;
} // namespace

CFlowInterface& GetFlowInterface()
{
    // The running engine is looked up on every call, so one that starts or stops later is picked
    // up.
    return PickService<CFlowInterface>(g_pFlowOverride, GetRunningServices().m_flow.get(), g_standInFlow);
}

void SetFlowInterface(CFlowInterface* flow)
{
    g_pFlowOverride = flow;
}
