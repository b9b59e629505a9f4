#include "effectsinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInEffects g_standInEffects;
CEffectsInterface* g_pEffectsOverride = nullptr;
} // namespace

CEffectsInterface& GetEffectsInterface()
{
    return PickService<CEffectsInterface>(g_pEffectsOverride, GetRunningServices().m_effects.get(), g_standInEffects);
}

void SetEffectsInterface(CEffectsInterface* effects)
{
    g_pEffectsOverride = effects;
}
