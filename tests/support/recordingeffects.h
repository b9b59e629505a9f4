/*
 * Every emitter handed out stays in m_emitters for the fixture's lifetime, and its id is its
 * position there plus one. Find turns an id back into that record, and each emitter call only
 * changes that record's fields and counters. A call with an id that was never handed out,
 * including the one returned for an unknown name, finds nothing and does nothing. The getters then
 * return a default vector.
 */
#pragma once
// An effect manager for tests: it knows the effect names a test gives it and records every
// emitter it hands out, with the owner, where the emitter was put, how fast it was sent and
// whether it was started, paused or reset. Unknown names spawn nothing.
#include <set>
#include <string>
#include <vector>

#include "effectsinterface.h"

class CRecordingEffects final : public CGameEffects
{
public:
    // One record per emitter handed out: how it was spawned, the last values set on it, and counts
    // of the calls made on it.
    struct CEmitter
    {
        std::string m_name;
        CGameObject* m_pOwner = nullptr;
        bool m_recyclable = false;
        bool m_callerOwnedRecyclable = false;
        bool m_callerOwned = false;
        CVector2 m_position;
        CVector2 m_velocity;
        float m_angle = 0.0f;
        float m_emissionScale = 1.0f;
        CVector2 m_emitOffset;
        bool m_started = false;
        bool m_paused = false;
        int32_t m_starts = 0;
        int32_t m_resets = 0;
        int32_t m_updates = 0;
    };

    void Update() override {}
    EmitterId SpawnEffect(const char* name, CGameObject* owner, bool recyclable, bool callerOwnedRecyclable,
                          bool callerOwned) override
    {
        // A null name or a name the test did not put in m_known spawns nothing and adds no record.
        if (name == nullptr || m_known.count(name) == 0)
            return kNoEmitter;
        CEmitter emitter;
        emitter.m_name = name;
        emitter.m_pOwner = owner;
        emitter.m_recyclable = recyclable;
        emitter.m_callerOwnedRecyclable = callerOwnedRecyclable;
        emitter.m_callerOwned = callerOwned;
        m_emitters.push_back(emitter);
        // The id is the count after the push, so the first emitter is 1 and the third is 3.
        // Records are never removed, so an id stays valid for the fixture's lifetime.
        return static_cast<EmitterId>(m_emitters.size());
    }
    void StopAll() override {}
    // Running means started; a pause leaves m_started set, so a paused emitter still reports
    // running until it is stopped or reset.
    bool IsEmitterRunning(EmitterId id) override { return Find(id) != nullptr && Find(id)->m_started; }
    // Starting also lifts a pause and counts each start, so a test can tell a restart from a
    // single start.
    void StartEmitter(EmitterId id) override
    {
        if (CEmitter* emitter = Find(id))
        {
            emitter->m_started = true;
            emitter->m_paused = false;
            ++emitter->m_starts;
        }
    }
    void UpdateEmitter(EmitterId id) override
    {
        if (CEmitter* emitter = Find(id))
            ++emitter->m_updates;
    }
    // A reset leaves the emitter neither started nor paused and is counted separately from starts.
    void ResetEmitter(EmitterId id) override
    {
        if (CEmitter* emitter = Find(id))
        {
            emitter->m_started = false;
            emitter->m_paused = false;
            ++emitter->m_resets;
        }
    }
    void PauseEmitter(EmitterId id) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_paused = true;
    }
    // Stopping clears only m_started: a pause flag stays as it was and nothing is counted. The
    // flag argument is ignored.
    void StopEmitter(EmitterId id, bool) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_started = false;
    }
    void SetEmitterPosition(EmitterId id, const CVector2& position) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_position = position;
    }
    // An unknown id reads as a default-constructed vector, the same as GetEmitterVelocity below.
    CVector2 GetEmitterPosition(EmitterId id) override { return Find(id) ? Find(id)->m_position : CVector2(); }
    void SetEmitterAngle(EmitterId id, float degrees) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_angle = degrees;
    }
    void SetEmitterVelocity(EmitterId id, const CVector2& velocity) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_velocity = velocity;
    }
    CVector2 GetEmitterVelocity(EmitterId id) override { return Find(id) ? Find(id)->m_velocity : CVector2(); }
    void SetEmitterEmissionScale(EmitterId id, float scale) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_emissionScale = scale;
    }

    void SetEmitterEmitOffset(EmitterId id, const CVector2& offset) override
    {
        if (CEmitter* emitter = Find(id))
            emitter->m_emitOffset = offset;
    }

    // Filled by the test before the code under test runs; both containers are public so the test
    // can read what was recorded.
    std::set<std::string> m_known;
    std::vector<CEmitter> m_emitters;

private:
    // Ids 0 and above the count give nullptr. The pointer is used only within one call, because a
    // later spawn can move the vector's elements.
    CEmitter* Find(EmitterId id)
    {
        return id >= 1 && id <= m_emitters.size() ? &m_emitters[id - 1] : nullptr;
    }
};
