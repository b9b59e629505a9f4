/*
 * Loads the effect list and the effect files it names into definitions, hands out emitters by
 * effect name, and runs the managed emitters and blast waves each frame. Three stores work
 * together: the owned definitions, a fixed table of managed slots, and a table of every emitter in
 * load order that ids index. An id packs a one-based place in that table into its low 17 bits and
 * the emitter's generation above, so FindEmitter refuses an id whose emitter is no longer
 * allocated or carries a newer generation. Every call taking an id goes through FindEmitter and
 * does nothing, or returns false or a zero vector, when the id names nothing.
 */
#include "effectmanager.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "effectdef.h"
#include "effectlog.h"
#include "file.h"
#include "emitter.h"
#include "gamecontext.h"
#include "linkedlist.h"
#include "particlesystem.h"

namespace
{
// Ids: the emitter's place in the table (plus one) in the low bits, its generation above.
constexpr uint32_t kIndexBits = 17;
// 131071: generation 3 at table index 5 gives (3 << 17) | 6 = 393222.
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Place 0 stays free to mean no emitter, so even the highest place a full table can reach, plus
// one, must stay under the mask.
static_assert(static_cast<uint64_t>(CEffectManager::kMaxDefinitions) * CParticleSystem::kMaxEmitters < kIndexMask,
              "every emitter of a full table has an id");
static_assert(CEmitter::kMaxGeneration < (1u << (32 - kIndexBits)), "generations fit above the index");

// Whether the block at the position is named with the prefix, compared without case.
bool BlockNameStartsWith(const char16_t* start, const char* prefix)
{
    // Only the prefix is compared, so "EFFECT" also accepts blocks whose names go on past it, such
    // as EFFECT_CACHE.
    for (; *prefix != 0; ++start, ++prefix)
    {
        const char16_t unit = *start;
        // A unit past 127 fails at once: cast to one byte, 0x145 would read as 0x45 and could
        // match a letter.
        if (unit == 0 || unit >= 128 ||
            std::tolower(static_cast<unsigned char>(unit)) != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    }
    return true;
}

// A list or effect file that does not read, named with what is wrong and what is lost.
void LogUnreadableFile(const char* path, const char* lost)
{
    if (g_pConsole == nullptr)
        return;
    // A null path is reported as missing; an empty description falls back to the generic text
    // below.
    const std::string unusable = path != nullptr ? DescribeUnusableFile(path, kMaxBlockFileBytes) : "missing";
    g_pConsole->Print("%s: %s; %s", path != nullptr ? path : "(no effect list named)",
                      unusable.empty() ? "cannot be read as a block file" : unusable.c_str(), lost);
}

// The game-flow mode of the station menu, during which nothing in play moves.
constexpr int32_t kStationMenuMode = 2;
} // namespace

CEffectManager::CEffectManager(const char* path)
{
    m_definitions.reserve(kMaxDefinitions);
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    // A list that cannot be read gives no effects: every spawn finds nothing, and the log says
    // why once here.
    if (path == nullptr || !LoadBlockFileChunks(path, text, starts))
    {
        LogUnreadableFile(path, "no effect is shown");
        return;
    }
    // Console lines written while the list is read name the list file.
    CDataFileScope scope(path);
    // The whole list is checked before any file it names is read, so a list with a count past
    // what it can mean adds nothing rather than half of itself.
    std::vector<std::string> files;
    bool listed = false;
    starts.ResetCursor();
    const char16_t* start = nullptr;
    // Files from every EFFECT_CACHE block gather in order; a refused count in any later block
    // returns before any gathered file is loaded.
    for (; starts.GetCurrent(start); starts.Next())
    {
        if (!BlockNameStartsWith(start, "EFFECT_CACHE"))
            continue;
        const char16_t* position = start;
        CBlock* block = nullptr;
        // The parse moves a copy of the position, so the start in the list stays as it was; a
        // block that does not parse is skipped without a line.
        if (!ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel))
            continue;
        listed = true;
        const bool read = ReadListedFiles(path, *block, files);
        // Freed before the possible return, so a refused list leaks no block.
        FreeBlock(block);
        if (!read)
            return;
    }
    if (!listed && g_pConsole != nullptr)
        g_pConsole->Print("%s: no EFFECT_CACHE block that parses; no effect is shown", path);
    // Files load in list order, which decides which definition of a repeated name is kept.
    for (const std::string& file : files)
        LoadEffectFile(file.c_str());
}

bool CEffectManager::ReadListedFiles(const char* path, const CBlock& block, std::vector<std::string>& files)
{
    int32_t count = 0;
    // A missing count lists nothing but returns true, so the other EFFECT_CACHE blocks are still
    // read.
    if (!block.GetInt("numEffects", count))
    {
        if (g_pConsole != nullptr)
            g_pConsole->Print("%s: an EFFECT_CACHE block has no numEffects; it lists no file", path);
        return true;
    }
    // Each listed file is there for the effects it defines, so a list can name no more files than
    // there are definitions.
    if (count < 0 || count > kMaxDefinitions)
    {
        if (g_pConsole != nullptr)
            g_pConsole->Print("%s: numEffects %d is outside 0 to %d; no effect is shown", path, static_cast<int>(count),
                              static_cast<int>(kMaxDefinitions));
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        char key[24];
        // The keys run effect0 up to effect(count - 1).
        std::snprintf(key, sizeof(key), "effect%d", static_cast<int>(i));
        char file[260] = {};
        // Every index up to the count is read: a list that skips one still loads the rest.
        if (!block.GetString(key, file, sizeof(file)))
        {
            if (g_pConsole != nullptr)
                g_pConsole->Print("%s: the effect list has no %s; the files after it are still read", path, key);
            continue;
        }
        // Only names that AcceptDataFileName passes are kept.
        if (AcceptDataFileName(file))
            files.emplace_back(file);
    }
    return true;
}

CEffectManager::~CEffectManager()
{
    // Everything back in its pool first: emitters of one effect may hold emitters of another
    // as children or trails, and the definitions go one by one below.
    StopAll();
    m_definitions.clear();
}

void CEffectManager::LoadEffectFile(const char* path)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(path, text, starts))
    {
        LogUnreadableFile(path, "its effects are not shown");
        return;
    }
    CDataFileScope scope(path);
    bool any = false;
    // Counts EFFECT blocks that fail to parse, for the closing line.
    int32_t unparsed = 0;
    starts.ResetCursor();
    const char16_t* start = nullptr;
    for (; starts.GetCurrent(start); starts.Next())
    {
        if (!BlockNameStartsWith(start, "EFFECT"))
            continue;
        const char16_t* position = start;
        CBlock* block = nullptr;
        if (!ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel))
        {
            ++unparsed;
            continue;
        }
        any = true;
        ReadEffectBlock(*block);
        FreeBlock(block);
    }
    if (g_pConsole == nullptr)
        return;
    if (!any)
        g_pConsole->Print("%s: no EFFECT block that parses; its effects are not shown", path);
    else if (unparsed > 0)
        // A file cut short ends inside its last block; the blocks before it still count.
        g_pConsole->Print("%s: %d EFFECT block(s) do not parse (the file may be cut short); their effects are "
                          "not shown",
                          path, static_cast<int>(unparsed));
}

void CEffectManager::ReadEffectBlock(const CBlock& block)
{
    // The buffer takes names well past the kept length so a long one can be reported before it is
    // cut.
    char name[256] = {};
    if (!block.GetString("name", name, sizeof(name)) || name[0] == 0)
    {
        LogEffectProblem("", "an EFFECT block has no name and is skipped");
        return;
    }
    if (std::strlen(name) > static_cast<size_t>(CEffectDef::kMaxNameLength))
    {
        LogEffectProblem(name, "the name is longer than %d characters and is cut",
                         static_cast<int>(CEffectDef::kMaxNameLength));
        // A 60-character name keeps its first 47, and the line names it uncut.
        name[CEffectDef::kMaxNameLength] = 0;
    }
    // Stored lowered, so a lookup in any case, lowered the same way in FindDefinition, can match.
    for (char* c = name; *c != 0; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // The first definition of a name wins, across the files in list order.
    if (FindDefinition(name) != nullptr)
        return;
    // The cap keeps the definitions inside the room reserved in the constructor and the id bits
    // checked by the static_assert above.
    if (GetDefinitionCount() >= kMaxDefinitions)
    {
        LogEffectProblem(name, "the table of %d effects is full; the effect is ignored",
                         static_cast<int>(kMaxDefinitions));
        return;
    }
    auto definition = std::make_unique<CEffectDef>(*this);
    // A failed definition is deleted when it leaves scope; its emitters were never registered, so
    // no table place points at them.
    if (!definition->Read(block, name))
    {
        LogEffectProblem(name, "the effect cannot be built and is skipped");
        return;
    }
    // Places continue from the table's current size: a first definition with 4 emitters takes 0 to
    // 3, and the next starts at 4.
    RegisterEmitters(*definition);
    m_definitions.push_back(std::move(definition));
}

void CEffectManager::RegisterEmitters(CEffectDef& definition)
{
    for (const std::unique_ptr<CEmitter>& emitter : definition.GetSystem().GetEmitters())
    {
        emitter->SetTableIndex(static_cast<uint32_t>(m_emitterTable.size()));
        m_emitterTable.push_back(emitter.get());
    }
}

CEffectDef* CEffectManager::GetDefinition(int32_t index) const
{
    if (index < 0 || index >= GetDefinitionCount())
        return nullptr;
    return m_definitions[static_cast<size_t>(index)].get();
}

CEffectDef* CEffectManager::FindDefinition(const char* name) const
{
    char lowered[CEffectDef::kNameCompareLength] = {};
    // At most 47 lowered characters are copied, and the buffer's last zero takes part in the
    // 48-character compare, so a query matches only a stored name equal to its lowered first 47
    // characters.
    for (int32_t i = 0; i < CEffectDef::kMaxNameLength && name[i] != 0; ++i)
        lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
        if (std::strncmp(definition->GetName(), lowered, CEffectDef::kNameCompareLength) == 0)
            return definition.get();
    return nullptr;
}

void CEffectManager::ReportMissingName(const char* name)
{
    // No name at all is how the data says "no effect here".
    if (name[0] == 0)
        return;
    std::string lowered;
    for (int32_t i = 0; i < CEffectDef::kMaxNameLength && name[i] != 0; ++i)
        lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    // insert reports false for a name already logged, so each name gets one line.
    if (!m_reportedMissing.insert(lowered).second)
        return;
    if (g_pConsole != nullptr)
        g_pConsole->Print("Effect \"%s\" is defined by no effect file: nothing is shown for it", name);
}

CEmitter* CEffectManager::SpawnEmitter(const char* name, CGameObject* owner, bool recyclable, bool ownedRecyclable,
                                       bool owned)
{
    // A null name returns null without a console line.
    if (name == nullptr)
        return nullptr;
    CEffectDef* definition = FindDefinition(name);
    if (definition == nullptr)
    {
        // An empty name matches no definition, since unnamed blocks are never stored, and
        // ReportMissingName stays silent for it.
        ReportMissingName(name);
        return nullptr;
    }
    CParticleSystem& system = definition->GetSystem();
    CEmitter* emitter = system.AllocEmitter(owner);
    // An exhausted pool gives null without a console line.
    if (emitter == nullptr)
        return nullptr;
    // ownedRecyclable wins over owned; neither kind enters a managed slot, so the manager never
    // updates or frees it.
    if (ownedRecyclable)
    {
        emitter->SetRecyclable(true);
        return emitter;
    }
    if (owned)
        return emitter;
    for (CEmitter*& slot : m_managed)
    {
        if (slot != nullptr)
            continue;
        slot = emitter;
        emitter->SetRecyclable(recyclable);
        return emitter;
    }
    // The table is full: the emitter goes back unused.
    system.FreeEmitter(*emitter);
    return nullptr;
}

void CEffectManager::ReleaseEmitter(CEmitter& emitter)
{
    // Only an emitter found in a managed slot is freed; any other is left untouched.
    for (CEmitter*& slot : m_managed)
    {
        if (slot != &emitter)
            continue;
        slot = nullptr;
        emitter.GetSystem().FreeEmitter(emitter);
        return;
    }
}

CBlastWave& CEffectManager::AllocBlastWave()
{
    // Takes the first wave not running; when all run, the one with the smallest start time, ties
    // keeping the earlier slot. Either way its source kind is reset to 0.
    CBlastWave* oldest = &m_blastWaves[0];
    for (CBlastWave& wave : m_blastWaves)
    {
        if (!wave.IsRunning())
        {
            wave.m_sourceKind = 0;
            return wave;
        }
        if (wave.m_startTime < oldest->m_startTime)
            oldest = &wave;
    }
    oldest->m_sourceKind = 0;
    return *oldest;
}

EmitterId CEffectManager::GetEmitterId(const CEmitter& emitter) const
{
    // The place is stored plus one so that place 0 never names an emitter.
    return emitter.GetGeneration() << kIndexBits | (emitter.GetTableIndex() + 1);
}

CEmitter* CEffectManager::FindEmitter(EmitterId id) const
{
    const uint32_t place = id & kIndexMask;
    // A place of 0, or one past the table, names nothing.
    if (place == 0 || place > m_emitterTable.size())
        return nullptr;
    CEmitter* emitter = m_emitterTable[place - 1];
    // A matching place is not enough: the emitter must still be allocated and still carry the
    // generation packed above the 17 place bits.
    if (!emitter->IsAllocated() || emitter->GetGeneration() != id >> kIndexBits)
        return nullptr;
    return emitter;
}

int32_t CEffectManager::CountManagedEmitters() const
{
    int32_t count = 0;
    for (const CEmitter* emitter : m_managed)
        if (emitter != nullptr)
            ++count;
    return count;
}

void CEffectManager::Update()
{
    CGameContext& game = GetGameContext();
    // Nothing advances during a conversation or the station menu, so effects resume where they
    // stood.
    if (game.IsConversationPlaying() || game.GetGameFlowMode() == kStationMenuMode)
        return;
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
        definition->Update();
    for (CEmitter* emitter : m_managed)
        if (emitter != nullptr)
            emitter->Update();
    for (CBlastWave& wave : m_blastWaves)
        if (wave.IsRunning())
            wave.Update();
}

EmitterId CEffectManager::SpawnEffect(const char* name, CGameObject* owner, bool recyclable,
                                      bool callerOwnedRecyclable, bool callerOwned)
{
    const CEmitter* emitter = SpawnEmitter(name, owner, recyclable, callerOwnedRecyclable, callerOwned);
    return emitter != nullptr ? GetEmitterId(*emitter) : kNoEmitter;
}

void CEffectManager::StopAll()
{
    // The first pass ends trails, children and attached effects in every system before the second
    // pass stops any emitter.
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
    {
        CParticleSystem& system = definition->GetSystem();
        system.ReleaseAllTrails();
        system.StopAllChildren();
        system.StopAttachedEffects();
    }
    for (const std::unique_ptr<CEffectDef>& definition : m_definitions)
    {
        CParticleSystem& system = definition->GetSystem();
        system.StopAllEmitters();
        // What was still to fire belonged to effects that are gone now.
        system.ClearPendingEvents();
    }
    for (CBlastWave& wave : m_blastWaves)
        wave.m_startTime = 0;
}

bool CEffectManager::IsEmitterRunning(EmitterId id)
{
    const CEmitter* emitter = FindEmitter(id);
    return emitter != nullptr && emitter->IsRunning();
}

void CEffectManager::StartEmitter(EmitterId id)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->Start();
}

void CEffectManager::UpdateEmitter(EmitterId id)
{
    CEmitter* emitter = FindEmitter(id);
    // The manager drives its own emitters, and parents drive theirs.
    if (emitter == nullptr || IsManaged(*emitter) || emitter->IsTrail() || emitter->IsAttachedChild())
        return;
    emitter->Update();
}

void CEffectManager::ResetEmitter(EmitterId id)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->Reset();
}

void CEffectManager::PauseEmitter(EmitterId id)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->Pause();
}

void CEffectManager::StopEmitter(EmitterId id, bool detach)
{
    CEmitter* emitter = FindEmitter(id);
    if (emitter == nullptr)
        return;
    // Only an emitter still allocated after the stop is freed, so one that is no longer allocated
    // is not freed again.
    emitter->Stop(detach);
    // A caller's own emitter stays with it after a stop; letting go of it frees it.
    if (detach && emitter->IsAllocated() && !emitter->IsTrail() && !emitter->IsAttachedChild())
        emitter->GetSystem().FreeEmitter(*emitter);
}

void CEffectManager::SetEmitterPosition(EmitterId id, const CVector2& position)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->SetPosition(position);
}

CVector2 CEffectManager::GetEmitterPosition(EmitterId id)
{
    const CEmitter* emitter = FindEmitter(id);
    return emitter != nullptr ? emitter->GetPosition() : CVector2();
}

void CEffectManager::SetEmitterAngle(EmitterId id, float degrees)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->SetAngle(degrees);
}

void CEffectManager::SetEmitterEmissionScale(EmitterId id, float scale)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->SetEmissionScale(scale);
}

void CEffectManager::SetEmitterVelocity(EmitterId id, const CVector2& velocity)
{
    // GetVelocity gives the emitter's own vector, which is written in place.
    if (CEmitter* emitter = FindEmitter(id))
        emitter->GetVelocity() = velocity;
}

CVector2 CEffectManager::GetEmitterVelocity(EmitterId id)
{
    const CEmitter* emitter = FindEmitter(id);
    return emitter != nullptr ? emitter->GetVelocity() : CVector2();
}

void CEffectManager::SetEmitterEmitOffset(EmitterId id, const CVector2& offset)
{
    if (CEmitter* emitter = FindEmitter(id))
        emitter->SetEmitOffset(offset);
}

bool CEffectManager::IsManaged(const CEmitter& emitter) const
{
    // A linear scan over all 300 slots.
    for (const CEmitter* slot : m_managed)
        if (slot == &emitter)
            return true;
    return false;
}
