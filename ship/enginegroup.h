#pragma once
// The engine flares of a big object (the home station, motherships, bosses). Every frame the
// owner hands over the force it applied; the flares pointing the way of that force light up and
// the others go dark. An owner drifting without thrust shows, dimmed, the flares that would brake
// it. Owners switch every flare off (docked, hidden, ramming) or hold every flare lit (warps and
// scripted scenes); the hold wins.
#include <cstdint>
#include <memory>

#include "engineflare.h"
#include "spritedef.h"

class CBlock;
class CGameObject;
class CVector2;

class CEngineGroup
{
public:
    // An owner moving faster than this (units a frame) shows its braking flares while it drifts.
    static constexpr float kDriftSpeed = 1.0f;

    CEngineGroup() = default;
    CEngineGroup(const CEngineGroup&) = delete;
    CEngineGroup& operator=(const CEngineGroup&) = delete;

    // Reads "numEngines" and, when there are any, the shared "sprite" definition and each
    // "engine%i" flare. A group of 0 reads nothing else; a missing block is a fatal data error.
    void Load(const CBlock& block, CGameObject& owner);
    // From the owner's move, after its physics step, with the force it had accumulated before it.
    void Update(CGameObject& owner, const CVector2& force);
    // While on no flare lights.
    void SetEnginesOff(bool on) { m_neverLit = on; }
    // While on every flare lights at full strength, whatever the thrust and the off switch.
    void SetHold(bool on);

    int32_t GetFlareCount() const { return m_flareCount; }
    CEngineFlare* GetFlare(int32_t index);
    bool IsOff() const { return m_neverLit; }
    bool IsHeld() const { return m_allLit; }

private:
    // Declared before the flares, whose sprites point at it, so that it goes last.
    std::unique_ptr<CSpriteDef> m_pSprite;
    std::unique_ptr<CEngineFlare[]> m_flares;
    int32_t m_flareCount = 0;
    bool m_neverLit = false;
    bool m_allLit = false;
};
