// The emitter of beam effects: a start fires the system's kind of beam from the emitter, each
// update moves, tests and draws the beams. A straight beam reaches ahead until the first
// object in its way; lightning bolts grow in jagged steps towards targets near the emitter,
// branches running along the first bolt until they split off; homing beams crawl outwards in a
// fan and turn towards one target; bounce beams fly forward and glance off what they hit.
//
// Every beam needs its owner: the owner's team decides what it may hit and its kind is the
// source of the damage. While the owner is gone the emitter draws and hurts nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "effectsinterface.h"
#include "emitter.h"
#include "objectid.h"

class CGameObject;
class CStraightLaserSystem;
class CVector3;

// One beam of an emitter.
struct CLaserBeam
{
    float m_turnRate = 0.0f;  // homing: grows from 0.01 as the beam flies
    float m_intensity = 1.0f; // scales the colour; bounce beams fade by it
    int32_t m_buffer = -1;    // the system's point buffer, -1 none
    int32_t m_pointCount = 0;
    EmitterId m_attachedEffect = kNoEmitter; // an effect riding the beam's head
    CVector2 m_direction;                    // a lightning branch's direction where it split off
    ObjectId m_target = 0;                   // lightning: the bolt's target; bounce: the object hit last
    uint32_t m_deadline = 0;                 // bounce: full intensity until then
    bool m_waitingBranch = true;
    bool m_done = false;
    bool m_ending = false;
    bool m_active = false;
};

class CStraightLaserEmitter final : public CEmitter
{
public:
    static constexpr int32_t kNumBeams = 40;
    // No bolt or beam grows past this many points, whatever its segments.
    static constexpr int32_t kMaxBeamPoints = 99;

    explicit CStraightLaserEmitter(CStraightLaserSystem& system);
    ~CStraightLaserEmitter() override;

    // Fires the system's kind of beam and plays its sound; a start of a special kind that makes
    // no beam stays silent. No start event is raised and no children start.
    void Start() override;
    // Moves, tests and draws the beams; must run inside the frame's open scene.
    void Update() override;
    bool CreateParticle() override { return false; }
    // While the on time lasts.
    bool IsActive() const override;

    // Stops the launch effect and forgets it.
    void StopLaunchEffect();

    const CLaserBeam& GetBeam(int32_t index) const { return m_beams[index]; }
    int32_t GetLiveBeams() const { return m_liveBeams; }
    float GetStraightLength() const { return m_straightLength; }
    ObjectId GetHomingTarget() const { return m_homingTarget; }
    const std::vector<ObjectId>& GetLightningTargets() const { return m_lightningTargets; }
    const CVector2& GetLightningEnd() const { return m_lightningEnd; }
    EmitterId GetLaunchEffect() const { return m_launchEffect; }

private:
    CStraightLaserSystem& GetLaserSystem() const;
    CGameObject* ResolveOwner() const;

    // Frees a beam's buffer and its riding effect; with countLive the live beams go down by one.
    void RemoveBeam(CLaserBeam& beam, bool countLive);
    void StopAttachedEffect(CLaserBeam& beam);
    // A new beam of two points from the emitter's position, in the first free buffer; false
    // when none is free.
    bool MakeBeam(CLaserBeam& beam, const CVector2& firstStep);
    // Appends a head point, or past the point limit drops the tail point and replaces the head.
    void PushHead(CLaserBeam& beam, const CVector2& head, int32_t limit);

    void StartBounce(CGameObject* owner, uint32_t now);
    bool StartLightning(CGameObject* owner);
    bool StartHoming(CGameObject* owner, uint32_t now);

    // Searches that answer whether anything was found.
    bool FindLightningTargets(CGameObject* owner);
    CGameObject* FindHomingTarget(CGameObject* owner);

    // The first living object of another team than the owner's within 5 units of the point whose
    // shapes meet a circle there (not the one to skip); it takes the hit.
    CGameObject* HitTest(CGameObject& owner, const CVector2& at, ObjectId skip);
    // The collision effect at the point and the damage.
    void Hit(CGameObject& owner, CGameObject& victim, const CVector2& at);

    void UpdateStraight(CGameObject& owner);
    void UpdateLightning(CGameObject& owner);
    void UpdateHoming(CGameObject& owner, uint32_t now);
    void UpdateBounce(CGameObject& owner, uint32_t now);
    void DrawBeams();
    // One polyline through the renderer's trail drawing.
    void DrawPolyline(const CVector2* points, int32_t count, const CVector3& startColour, const CVector3& endColour,
                      float startAlpha, float endAlpha) const;

    CVector2 m_startOffset;
    CVector2 m_lightningEnd;
    float m_straightLength = 0.0f;
    uint32_t m_endTime = 0;
    ObjectId m_homingTarget = 0;
    std::vector<ObjectId> m_lightningTargets;
    uint32_t m_lastHomingStep = 0;
    int32_t m_liveBeams = 0;
    int32_t m_homingStepTime = 1;
    CLaserBeam m_beams[kNumBeams];
    EmitterId m_launchEffect = kNoEmitter;
    bool m_fresh = false;
};
