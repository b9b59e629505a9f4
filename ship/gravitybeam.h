#pragma once
// The ship's tractor beam, one runtime part per GRAVITY_BEAM pod plus the loadout's built-in
// beam. Its effect leaves the ship along the heading; about once a second, while the tractor is
// on, it looks for asteroid objects in the effect's reach and holds up to ten of them. Gems, crew,
// pods and friendly aliens it holds are pulled in until they touch the ship and go into the cargo
// hold; drifting rocks are slowed until they stand still. The quadtree is searched only in those
// scans; between them the beam touches only the objects it holds.
#include <array>
#include <cstdint>

#include "component.h"
#include "objectid.h"
#include "sfxemitter.h"

class CAsteroid;
class CGravityBeamDef;

class CGravityBeam final : public CComponent
{
  public:
    static constexpr int32_t kNumSlots = 10;
    // Game time between scans, and the warm-up after the beam starts.
    static constexpr uint32_t kScanInterval = 1000;
    static constexpr uint32_t kWarmUp = 1000;
    // A held object closer than this (between the outlines) is taken in.
    static constexpr float kCaptureGap = 20.0f;
    static constexpr float kPull = 250.0f;

    struct CSlot
    {
        EmitterId m_effect = kNoEmitter;
        ObjectId m_object = 0; // 0: empty
        bool m_active = false;
    };

    // Spawns the beam's effect and one hold effect per slot; none of them runs yet.
    CGravityBeam(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex);
    ~CGravityBeam() override;

    // The energy balance lets the beam work this frame: it starts (or resumes) its effect and,
    // when it was not already running, arms the warm-up.
    void StartBeam();
    void Update() override;
    void SetPowered(bool powered) override { m_powered = powered; }

    const CSlot& GetSlot(int32_t slot) const { return m_slots[slot]; }
    EmitterId GetBeamEffect() const { return m_beamEffect; }
    bool IsPowered() const { return m_powered; }

    // Gems, crew, pods and friendly aliens are pulled in; the other asteroid kinds are only
    // braked.
    static bool IsPullable(int32_t asteroidKind);

  private:
    const CGravityBeamDef& GetBeamDef() const;
    void ScanForTargets();
    void ConsiderTarget(CAsteroid& asteroid);
    void Grab(CGameObject& object, CSlot& slot);
    // Holds a pullable object in a slot: its hold effect pauses and, while the hold has room,
    // the object keeps the beam's gem-collision rule and the held health.
    void Hold(CAsteroid& asteroid, CSlot& slot);
    void Release(CSlot& slot);
    void Capture(CAsteroid& asteroid, CSlot& slot);

    EmitterId m_beamEffect = kNoEmitter;
    std::array<CSlot, kNumSlots> m_slots;
    CSfxEmitter m_suckSound;
    uint32_t m_lastScan = 0;
    uint32_t m_warmUpEnd = 0;
    bool m_powered = false;
};
