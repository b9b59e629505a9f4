// One named effect, read from an EFFECT block of an effect file. It owns the three parts of the
// effect: the particle appearance (how each particle looks), the particle controller (how
// particles move and end) and the particle system (the pools of emitters and particles, the
// emitter's own keys and events).
#pragma once

#include <cstdint>
#include <memory>

class CBlock;
class CEffectManager;
class CParticleAppearance;
class CParticleController;
class CParticleSystem;

class CEffectDef
{
public:
    // Names are kept lower-cased and compared on their first 48 characters; the longest name
    // kept is 47.
    static constexpr int32_t kMaxNameLength = 47;
    static constexpr int32_t kNameCompareLength = 48;

    explicit CEffectDef(CEffectManager& manager);
    // Deletes the controller, then the particle system, then the appearance.
    ~CEffectDef();
    CEffectDef(const CEffectDef&) = delete;
    CEffectDef& operator=(const CEffectDef&) = delete;

    // Reads the EFFECT block under the (already lower-cased) name: the "particle" block's
    // "appearance", the "controller" and the "emitter" with "maxParticles" and "maxEmitters".
    // False, with a console line, when a part is missing or of a type no class has; the
    // definition cannot be used then. Pool sizes beyond the limits are cut down and logged.
    bool Read(const CBlock& block, const char* name);
    // Once per frame: the controller's start of frame, then the system's due delayed events.
    void Update();

    const char* GetName() const { return m_name; }
    CEffectManager& GetManager() const { return m_manager; }
    CParticleAppearance& GetAppearance() const { return *m_pAppearance; }
    CParticleController& GetController() const { return *m_pController; }
    CParticleSystem& GetSystem() const { return *m_pSystem; }

private:
    CEffectManager& m_manager;
    char m_name[64] = {};
    std::unique_ptr<CParticleAppearance> m_pAppearance;
    std::unique_ptr<CParticleController> m_pController;
    std::unique_ptr<CParticleSystem> m_pSystem;
};
