#include "shipemitters.h"

#include "effectmanager.h"
#include "gamecontext.h"

CEmitter* FindShipEmitter(EmitterId id)
{
    auto* manager = dynamic_cast<CEffectManager*>(GetGameContext().GetEffectManager());
    return manager != nullptr && id != kNoEmitter ? manager->FindEmitter(id) : nullptr;
}
