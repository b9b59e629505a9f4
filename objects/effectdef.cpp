/*
 * Builds one effect definition from its EFFECT block in a fixed order: the appearance, then the
 * controller, then the particle system, which is sized by the block's pool keys and reads its
 * emitter block with the appearance. Each part comes from a factory given the "type" text of its
 * own block. A missing block, an unknown type or a failed part read ends Read with false, leaving
 * any parts already built in place. Update drives the controller and then the system once per
 * frame.
 */
#include "effectdef.h"

#include <algorithm>
#include <cstring>

#include "blocktree.h"
#include "effectlog.h"
#include "effectmanager.h"
#include "particleappearance.h"
#include "particlecontroller.h"
#include "particlesystem.h"

namespace
{
// The "type" text of a part block; empty when it has none.
void ReadType(const CBlock& block, char (&type)[64])
{
    // Emptied first, so a block without the key hands the factory an empty type rather than
    // whatever an earlier part left in the shared buffer.
    type[0] = 0;
    block.GetString("type", type, sizeof(type));
}

// A pool size of the block, brought within 0 and the limit; a missing one is logged as 0.
int32_t ReadPoolSize(const CBlock& block, const char* key, int32_t limit, const char* effectName)
{
    int32_t size = 0;
    if (!block.GetInt(key, size))
    {
        LogEffectProblem(effectName, "%s is missing; the pool is empty", key);
        return 0;
    }
    // With a limit of 500, a size of 900 becomes 500 and -3 becomes 0, each with a console line;
    // 120 passes unchanged and unlogged.
    const int32_t inside = std::clamp(size, 0, limit);
    if (inside != size)
        LogEffectProblem(effectName, "%s %d is brought within 0 to %d", key, static_cast<int>(size),
                         static_cast<int>(limit));
    return inside;
}
} // namespace

CEffectDef::CEffectDef(CEffectManager& manager) : m_manager(manager)
{
}

CEffectDef::~CEffectDef()
{
    // The system last of the three users of the appearance: its emitters hand their particles
    // back through the appearance and the controller.
    m_pSystem.reset();
    m_pController.reset();
    m_pAppearance.reset();
}

bool CEffectDef::Read(const CBlock& block, const char* name)
{
    std::strncpy(m_name, name, kMaxNameLength);
    // strncpy leaves no terminator when the name has 47 or more characters, so the 48th byte is
    // zeroed by hand; shorter names are zero-padded, which the 48-character compare of
    // FindDefinition relies on.
    m_name[kMaxNameLength] = 0;

    char type[64];
    const CBlock* particle = nullptr;
    const CBlock* appearance = nullptr;
    // The second lookup runs only when the first found a block, so particle is never dereferenced
    // while null.
    if (!block.FindBlock("particle", particle) || !particle->FindBlock("appearance", appearance))
    {
        LogEffectProblem(m_name, "there is no \"particle\" block with an \"appearance\" block");
        return false;
    }
    ReadType(*appearance, type);
    m_pAppearance = CreateParticleAppearance(type);
    if (m_pAppearance == nullptr)
    {
        LogEffectProblem(m_name, "the appearance type \"%s\" is unknown", type);
        return false;
    }
    // A failed appearance read returns false with no further line here.
    if (!m_pAppearance->Read(*appearance, m_name))
        return false;

    const CBlock* controller = nullptr;
    if (!block.FindBlock("controller", controller))
    {
        LogEffectProblem(m_name, "there is no \"controller\" block");
        return false;
    }
    ReadType(*controller, type);
    m_pController = CreateParticleController(type);
    if (m_pController == nullptr)
    {
        LogEffectProblem(m_name, "the controller type \"%s\" is unknown", type);
        return false;
    }
    if (!m_pController->Read(*controller, m_name))
        return false;

    const CBlock* emitter = nullptr;
    if (!block.FindBlock("emitter", emitter))
    {
        LogEffectProblem(m_name, "there is no \"emitter\" block");
        return false;
    }
    ReadType(*emitter, type);
    // Both pool sizes are keys of the EFFECT block itself, not of its emitter block.
    const int32_t maxParticles = ReadPoolSize(block, "maxParticles", CParticleSystem::kMaxParticles, m_name);
    const int32_t maxEmitters = ReadPoolSize(block, "maxEmitters", CParticleSystem::kMaxEmitters, m_name);
    // The emitter count goes before the particle count, the reverse of the order they are read in.
    m_pSystem = CreateParticleSystem(type, *this, maxEmitters, maxParticles);
    if (m_pSystem == nullptr)
    {
        LogEffectProblem(m_name, "the emitter type \"%s\" has no particle system here", type);
        return false;
    }
    // The emitter block is read against the appearance built above, so the appearance must exist
    // before the system reads.
    return m_pSystem->Read(*emitter, *m_pAppearance);
}

void CEffectDef::Update()
{
    // The controller's start of frame comes before the system fires its due delayed events.
    m_pController->BeginFrame();
    m_pSystem->UpdateEvents();
}
