// The one owner of every visual effect of the game. At start it reads the list of effect files
// in "data\effect.txt" and turns every EFFECT block of those files into a named effect
// definition. Game code never makes emitters itself: it asks for a running instance of an
// effect by name and gets an emitter back, which it places, starts and later stops. The
// manager also updates up to 300 "managed" emitters every frame for callers that fire and
// forget, and runs up to 20 blast waves started by the effects' events.
//
// Callers outside the effects hold emitters by id: an id carries the emitter's generation, so
// one kept after its emitter went back to the pool (stopped, recycled, or stopped with every
// other effect) names nothing instead of whatever effect took the emitter next.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blastwave.h"
#include "effectsinterface.h"

class CEffectDef;
class CEmitter;
class CBlock;
class CGameObject;

class CEffectManager final : public CGameEffects
{
public:
    static constexpr int32_t kMaxDefinitions = 232;
    static constexpr int32_t kMaxManaged = 300;
    static constexpr int32_t kNumBlastWaves = 20;

    // Reads the effect list file and every effect file it names.
    explicit CEffectManager(const char* path);
    // Ends every trail and child, stops what the systems attach, then deletes the definitions.
    ~CEffectManager() override;
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // Adds the EFFECT blocks of one file. A name already defined keeps its first definition;
    // a block without a name, one whose effect cannot be built, and every block once 232
    // definitions exist are skipped with a console line.
    void LoadEffectFile(const char* path);

    // An emitter of the named effect (compared without case on 48 characters; a longer name is
    // cut to 47 first), stopped and unplaced, or null. With ownedRecyclable it is marked
    // recyclable and handed over; with owned it is handed over as it is; otherwise it goes into
    // the first free managed slot, marked recyclable as asked, and null comes back (the
    // emitter going back to its pool) when all 300 are taken.
    CEmitter* SpawnEmitter(const char* name, CGameObject* owner, bool recyclable, bool ownedRecyclable, bool owned);
    // A stopped emitter that is neither a trail nor a child: a managed one leaves its slot and
    // goes back to its pool; any other stays as it is.
    void ReleaseEmitter(CEmitter& emitter);
    // A slot for a new blast wave: a free one, else the oldest running one, which ends at once.
    CBlastWave& AllocBlastWave();

    // The id of an emitter as it is handed out now, and the emitter an id names: null when the
    // emitter has gone back to its pool or been handed out again since.
    EmitterId GetEmitterId(const CEmitter& emitter) const;
    CEmitter* FindEmitter(EmitterId id) const;

    int32_t GetDefinitionCount() const { return static_cast<int32_t>(m_definitions.size()); }
    CEffectDef* GetDefinition(int32_t index) const;
    // The definition of a name, compared as spawns compare it; null when none has it.
    CEffectDef* FindDefinition(const char* name) const;
    CEmitter* GetManagedEmitter(int32_t slot) const { return m_managed[slot]; }
    int32_t CountManagedEmitters() const;
    const CBlastWave& GetBlastWave(int32_t slot) const { return m_blastWaves[slot]; }

    // CGameEffects.
    // Once per frame, unless a conversation plays, the station menu is up or the exit warning
    // is open: each definition's frame step, then every managed emitter, then the blast waves.
    void Update() override;
    EmitterId SpawnEffect(const char* name, CGameObject* owner, bool recyclable, bool callerOwnedRecyclable,
                          bool callerOwned) override;
    // Ends every trail and child, stops every emitter (freeing the managed ones), drops every
    // delayed event and ends the blast waves.
    void StopAll() override;
    bool IsEmitterRunning(EmitterId emitter) override;
    void StartEmitter(EmitterId emitter) override;
    void UpdateEmitter(EmitterId emitter) override;
    void ResetEmitter(EmitterId emitter) override;
    void PauseEmitter(EmitterId emitter) override;
    void StopEmitter(EmitterId emitter, bool detach) override;
    void SetEmitterPosition(EmitterId emitter, const CVector2& position) override;
    CVector2 GetEmitterPosition(EmitterId emitter) override;
    void SetEmitterAngle(EmitterId emitter, float degrees) override;
    void SetEmitterEmissionScale(EmitterId emitter, float scale) override;
    void SetEmitterVelocity(EmitterId emitter, const CVector2& velocity) override;
    CVector2 GetEmitterVelocity(EmitterId emitter) override;
    void SetEmitterEmitOffset(EmitterId emitter, const CVector2& offset) override;

private:
    // Adds the files one EFFECT_CACHE block lists (those named inside the game's data) to the
    // list; false, with a console line naming the list and its count, when the count is past
    // what a list can mean, and then nothing of the list is read.
    static bool ReadListedFiles(const char* path, const CBlock& block, std::vector<std::string>& files);
    // Turns one parsed EFFECT block into a definition, or skips it (see LoadEffectFile).
    void ReadEffectBlock(const CBlock& block);
    bool IsManaged(const CEmitter& emitter) const;
    // Gives every emitter of a new definition its place in the table of ids.
    void RegisterEmitters(CEffectDef& definition);
    // Logs a name asked for that no effect file defines, once per name: a weapon whose effect
    // is missing shows nothing, and the line says why without filling the log every frame.
    void ReportMissingName(const char* name);

    std::vector<std::unique_ptr<CEffectDef>> m_definitions;
    CEmitter* m_managed[kMaxManaged] = {};
    CBlastWave m_blastWaves[kNumBlastWaves];
    // Every emitter of every definition, in load order; an id names its place here.
    std::vector<CEmitter*> m_emitterTable;
    // The missing names already logged, lowered.
    std::set<std::string> m_reportedMissing;
};
