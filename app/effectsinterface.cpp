#include "effectsinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInEffects g_standIn;
CEffectsInterface* g_pOverride = nullptr;
} // namespace

CEffectsInterface& GetEffectsInterface()
{
    return PickService<CEffectsInterface>(g_pOverride, GetRunningServices().m_effects.get(), g_standIn);
}

void SetEffectsInterface(CEffectsInterface* effects)
{
    g_pOverride = effects;
}
