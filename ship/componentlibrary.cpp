/*
 * Loads the level's component file into per-type categories of definitions, and reads, writes and
 * manages the player's ship designs, one per storage slot. LoadComponents must run before
 * CheckComponents, which reuses the stored file name; it builds every SHIP_COMPONENT through the
 * type-text table and then names the categories from the first CATEGORIES block. Designs are read
 * from SHIP_CONFIG blocks into slots and rebuilt as blocks for saving. The free functions reach
 * the current level's library through the game context.
 */
#include "componentlibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "blockfile.h"
#include "blocktree.h"
#include "componentdefs.h"
#include "dataerror.h"
#include "definitionreader.h"
#include "filelog.h"
#include "gamecontext.h"
#include "hulldef.h"
#include "leveldef.h"
#include "textparse.h"
#include "turretdef.h"
#include "widestring.h"

namespace
{
// The definition classes by the type text of a SHIP_COMPONENT block. The text is compared
// over the given number of characters in this order, and the first match wins: so any type
// text starting with "WEAPO" that no earlier weapon matched is a laser, and "GRAVITY_BEAM"
// (17 characters, the terminator among them) matches only itself.
struct CDefinitionMaker
{
    // The type text, how many of its characters are compared, and the factory for its definition
    // class.
    const char* m_name;
    size_t m_compared;
    std::unique_ptr<CComponentDef> (*m_make)();
};

template <class Def>
std::unique_ptr<CComponentDef> Make()
{
    return std::make_unique<Def>();
}

// Because only a prefix is compared, the type text ENGINE_MK2 matches ENGINE over its 6 characters
// and makes an engine definition. WEAPON_MISSILE differs from the projectile gun and pin beam
// entries at its eighth character, so it reaches its own entry.
const CDefinitionMaker kDefinitionMakers[] = {
    {"ENGINE", 6, &Make<CEngineDef>},
    {"HULL", 4, &Make<CHullDef>},
    {"GENERATOR", 9, &Make<CGeneratorDef>},
    {"WEAPON_PROJECTILE_GUN", 21, &Make<CProjectileGunDef>},
    {"WEAPON_PINBEAM", 14, &Make<CPinBeamDef>},
    {"BOMB", 4, &Make<CBombDef>},
    {"CARGO", 5, &Make<CCargoDef>},
    {"STATION_VAC", 11, &Make<CStationVacDef>},
    {"WEAPON_MISSILE", 14, &Make<CMissileDef>},
    {"GRAVITY_BEAM", 17, &Make<CGravityBeamDef>},
    {"SHIELD", 6, &Make<CShieldDef>},
    {"STATION_WEAPON", 14, &Make<CStationWeaponDef>},
    {"DRONE", 5, &Make<CDroneDef>},
    {"WEAPON_LASER", 5, &Make<CLaserDef>},
    {"BATTERY", 7, &Make<CBatteryDef>},
    {"AMMO_MISSILE", 12, &Make<CAmmoMissileDef>},
    {"AMMO_BOMB", 9, &Make<CAmmoBombDef>},
};

// Parses each top-level block of a file whose name begins with the given name (any letter
// case) and hands it on; with firstOnly set, only the first such block counts. A block that
// does not parse is skipped with a log line, and the others are still read.
void ForEachTopBlock(const char* path, const char16_t* name, bool firstOnly,
                     const std::function<void(const CBlock&)>& read)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    // A null path or a file that fails to load reads nothing and logs nothing here.
    if (path == nullptr || !LoadBlockFileChunks(path, text, starts))
        return;
    // Compares only the name's length, case-insensitively, so a block beginning ship_componentX
    // also matches SHIP_COMPONENT.
    const int32_t nameLength = WideStrLen(name);
    for (starts.ResetCursor();; starts.Next())
    {
        const char16_t* start = nullptr;
        if (!starts.GetCurrent(start))
            break;
        if (WideStrNICmp(start, name, nameLength) != 0)
            continue;
        CBlock* block = nullptr;
        if (ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel))
        {
            // The block is freed right after the callback, so read must not keep a reference to
            // it.
            read(*block);
            FreeBlock(block);
        }
        else
        {
            LogFileMessage("%s: a block that does not parse is skipped", path);
        }
        // The stop comes after the first matching block even when that block failed to parse, so a
        // broken first CATEGORIES block leaves the categories as they were.
        if (firstOnly)
            break;
    }
}
} // namespace

CComponentLibrary::CComponentLibrary() = default;

CComponentLibrary::~CComponentLibrary() = default;

void CComponentLibrary::LoadComponents(const char* path)
{
    // Kept for CheckComponents, which runs later under its own data-file scope; a null path stores
    // an empty name.
    m_componentFile = path != nullptr ? path : "";
    const CDataFileScope scope(path);
    // All definitions are built before CATEGORIES is read, and only its first block counts.
    ForEachTopBlock(path, u"SHIP_COMPONENT", false, [this](const CBlock& block) { CreateComponentDef(block); });
    ForEachTopBlock(path, u"CATEGORIES", true, [this](const CBlock& block) { LoadCategories(block); });
}

void CComponentLibrary::CheckComponents()
{
    const CDataFileScope scope(m_componentFile.c_str());
    // A level needs at least one hull and one gravity beam definition; either category empty ends
    // the program.
    for (ComponentType type : {COMPONENT_HULL, COMPONENT_GRAVITY_BEAM})
    {
        if (m_categories[type].GetCount() == 0)
            EndWithDataError(type == COMPONENT_HULL ? "no SHIP_COMPONENT of type HULL"
                                                    : "no SHIP_COMPONENT of type GRAVITY_BEAM");
    }
}

void CComponentLibrary::CreateComponentDef(const CBlock& block)
{
    CDefinitionReader reader(block);
    std::string type;
    // A block without a type ends the program, since the text is required.
    reader.RequireText("type", type, CBlockValue::kMaxValue);

    for (const CDefinitionMaker& maker : kDefinitionMakers)
    {
        if (std::strncmp(type.c_str(), maker.m_name, maker.m_compared) != 0)
            continue;
        std::unique_ptr<CComponentDef> def = maker.m_make();
        // The category comes from the type the created class reports, so the table entry decides
        // it, not the text.
        CComponentCategory& category = m_categories[def->GetType()];
        // The definition is in its category before it reads its keys.
        CComponentDef* stored = category.AddDef(std::move(def));
        // An eleventh definition of a type is freed by AddDef, logged and never parsed: ten
        // engines load and the eleventh is dropped.
        if (stored == nullptr)
        {
            LogFileMessage("%s: a %s definition past the %d a category holds is ignored", GetCurrentDataFile(),
                           type.c_str(),
                           CComponentCategory::kMaxDefs);
            return;
        }
        stored->Parse(reader);
        return;
    }
    // A type the game does not know is skipped, so data can carry parts of later versions.
}

void CComponentLibrary::LoadCategories(const CBlock& block)
{
    const char* fileName = GetCurrentDataFile();
    // Pair n names category n, so the block lists them in type order; the first pair with
    // a value missing ends the list.
    for (int32_t n = 0; n < kMaxCategoryPairs; ++n)
    {
        char typeKey[32];
        char displayKey[32];
        // Pair n uses the keys type<n> and displaystringid<n>, such as type2 with
        // displaystringid2.
        std::snprintf(typeKey, sizeof typeKey, "type%d", static_cast<int>(n));
        std::snprintf(displayKey, sizeof displayKey, "displaystringid%d", static_cast<int>(n));
        char name[CBlockValue::kMaxValue + 1] = {};
        CWideString displayId;
        // If type0 to type3 are present but displaystringid2 is missing, only categories 0 and 1
        // are named.
        if (!block.GetString(typeKey, name, sizeof name) || !block.GetString(displayKey, displayId))
            return;
        // The count check follows the lookup, so a pair past the last type is logged only when
        // both its values exist.
        if (n >= kNumComponentTypes)
        {
            LogFileMessage("%s: CATEGORIES names more than %d categories; the rest are ignored", fileName,
                           kNumComponentTypes);
            return;
        }
        // A name that is too long skips only this pair; later pairs are still read, and this
        // category keeps its earlier name.
        if (std::strlen(name) > static_cast<size_t>(CComponentCategory::kMaxName))
        {
            LogFileMessage("%s: category name %s is longer than %d characters and is ignored", fileName, typeKey,
                           CComponentCategory::kMaxName);
            continue;
        }
        CComponentCategory& category = m_categories[n];
        category.SetName(name);
        // An id the string table lacks keeps the display text as it was.
        StringHandle handle = 0;
        // Without a string table the display text also stays unchanged.
        if (g_pStringTable != nullptr && g_pStringTable->FindString(displayId, handle))
            category.SetDisplayText(handle);
    }
}

uint32_t CComponentLibrary::LoadShipConfigs(const char* path)
{
    // Each SHIP_CONFIG block becomes a design; one that fails to parse is dropped without being
    // counted.
    ForEachTopBlock(path, u"SHIP_CONFIG", false, [this, path](const CBlock& block) {
        auto config = std::make_unique<CShipConfig>(this);
        if (!config->Parse(block, path))
            return;
        ++m_numShipConfigs;
        std::unique_ptr<CShipConfig>& slot = m_shipConfigs[config->m_storageSlot];
        // A later design with the same storage slot replaces the earlier one, which is freed, and
        // the replacement is logged.
        if (slot)
            LogFileMessage("%s: ship design \"%s\" replaces \"%s\" in slot %d", path, config->m_ident.c_str(),
                           slot->m_ident.c_str(), static_cast<int>(config->m_storageSlot));
        slot = std::move(config);
    });
    uint32_t slots = 0;
    // Bit n is set for each slot n holding a design that can build a ship: buildable designs in
    // slots 0 and 3 give 9.
    for (size_t slot = 0; slot < m_shipConfigs.size(); ++slot)
        if (m_shipConfigs[slot] && m_shipConfigs[slot]->CanBuildShip())
            slots |= 1u << slot;
    return slots;
}

std::unique_ptr<CBlock> CComponentLibrary::BuildShipConfigBlock(const CShipConfig& config) const
{
    // Builds a SHIP_CONFIG block with ident, hull, pod count and slot, one pod child per pod and
    // two weapon group children.
    auto block = std::make_unique<CBlock>();
    block->SetName("SHIP_CONFIG");
    block->AddString("ident", config.m_ident.c_str());
    const CHullDef* hull = config.GetHullDef();
    // A design without a hull writes an empty hull ident, and a pod without a definition writes an
    // empty ident.
    block->AddString("hull", hull != nullptr ? hull->m_ident.c_str() : "");
    block->AddInt("numPods", config.m_numPods);
    block->AddInt("storageSlot", config.m_storageSlot);
    for (int32_t i = 0; i < config.m_numPods; ++i)
    {
        const CShipConfigPod& pod = config.m_pods[i];
        char name[16];
        std::snprintf(name, sizeof name, "pod%d", static_cast<int>(i));
        auto podBlock = std::make_unique<CBlock>();
        podBlock->SetName(name);
        podBlock->AddVector2("topLeftPos", pod.m_topLeft);
        const char* typeName = ComponentTypeName(pod.m_type);
        podBlock->AddString("type", typeName != nullptr ? typeName : "NONE");
        const CComponentDef* def = config.GetPodDef(i);
        podBlock->AddString("ident", def != nullptr ? def->m_ident.c_str() : "");
        block->AddChild(std::move(podBlock));
    }
    // Groups 1 and 2 are always written, each with numItems and item0 onward, even when empty.
    for (int32_t group = 1; group <= 2; ++group)
    {
        const CWeaponGroup& items = config.GetWeaponGroup(group);
        auto groupBlock = std::make_unique<CBlock>();
        groupBlock->SetName(group == 1 ? "weaponGroup1" : "weaponGroup2");
        groupBlock->AddInt("numItems", items.m_count);
        for (int32_t i = 0; i < items.m_count; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof name, "item%d", static_cast<int>(i));
            groupBlock->AddInt(name, items.m_items[i]);
        }
        block->AddChild(std::move(groupBlock));
    }
    return block;
}

bool CComponentLibrary::SaveShipConfigs(const char* path)
{
    // Both save paths share the block building below and differ only in where the list is written.
    return WriteShipConfigs([path](CLinkedList<CBlock*>& blocks) { return SaveBlockFile(path, blocks, true); });
}

bool CComponentLibrary::WriteShipConfigs(CFileBase& file) const
{
    return WriteShipConfigs([&file](CLinkedList<CBlock*>& blocks) { return WriteBlockFile(file, blocks, true); });
}

bool CComponentLibrary::WriteShipConfigs(const std::function<bool(CLinkedList<CBlock*>&)>& write) const
{
    CLinkedList<CBlock*> blocks;
    for (const std::unique_ptr<CShipConfig>& config : m_shipConfigs)
    {
        if (!config)
            continue;
        // Ownership moves to the raw list, which FreeBlockList releases on every exit path.
        CBlock* block = BuildShipConfigBlock(*config).release();
        // A block the list refused is not in it, so it is deleted by itself before the list is
        // freed.
        if (!blocks.AddTail(block))
        {
            // Never write a file that silently lacks a design.
            delete block;
            FreeBlockList(blocks);
            return false;
        }
    }
    const bool saved = write(blocks);
    // The blocks are freed whether or not the write succeeded.
    FreeBlockList(blocks);
    return saved;
}

CShipConfig* CComponentLibrary::StoreNewShipConfig(int32_t slot)
{
    // Fails for a slot out of range or one already holding a design; the new design is empty apart
    // from its slot.
    if (slot < 0 || slot >= kNumSlots || m_shipConfigs[slot])
        return nullptr;
    auto config = std::make_unique<CShipConfig>(this);
    config->m_storageSlot = slot;
    m_shipConfigs[slot] = std::move(config);
    ++m_numShipConfigs;
    return m_shipConfigs[slot].get();
}

bool CComponentLibrary::DeleteShipConfig(int32_t slot)
{
    if (slot < 0 || slot >= kNumSlots || !m_shipConfigs[slot])
        return false;
    m_shipConfigs[slot].reset();
    // The guard keeps the count from dropping below zero.
    if (m_numShipConfigs > 0)
        --m_numShipConfigs;
    return true;
}

CShipConfig* CComponentLibrary::GetShipConfig(int32_t slot) const
{
    // Null for a slot out of range and for an empty slot.
    if (slot < 0 || slot >= kNumSlots)
        return nullptr;
    return m_shipConfigs[slot].get();
}

CShipConfig* CComponentLibrary::FindShipConfig(const char* ident) const
{
    // Slots are searched in order, so the lowest slot with the ident wins; a null ident finds
    // nothing.
    for (const std::unique_ptr<CShipConfig>& config : m_shipConfigs)
    {
        if (config && ident != nullptr && config->m_ident == ident)
            return config.get();
    }
    return nullptr;
}

const CComponentCategory* CComponentLibrary::GetCategory(int32_t type) const
{
    if (type < 0 || type >= kNumComponentTypes)
        return nullptr;
    return &m_categories[type];
}

void CheckShipConfig(const CComponentLibrary& library, int32_t slot, bool& armed, bool& mobile)
{
    // Both flags start false, so an empty slot reports a design that is neither armed nor mobile.
    armed = false;
    mobile = false;
    if (const CShipConfig* config = library.GetShipConfig(slot))
        CheckShipConfig(*config, armed, mobile);
}

void CheckShipConfig(int32_t slot, bool& armed, bool& mobile)
{
    armed = false;
    mobile = false;
    // No level or no real library leaves both flags false.
    if (const CComponentLibrary* library = GetLevelComponentLibrary())
        CheckShipConfig(*library, slot, armed, mobile);
}

CComponentLibrary* GetLevelComponentLibrary()
{
    const CLevelDef* level = GetGameContext().GetLevelDef();
    // The level's library is the real one whenever the ship services run; a test's stand-in
    // library is none.
    return level != nullptr ? dynamic_cast<CComponentLibrary*>(level->GetComponentLibrary()) : nullptr;
}

const CComponentDef* GetLevelComponentDef(int32_t type, int32_t index)
{
    const CComponentLibrary* library = GetLevelComponentLibrary();
    // Null when the library, the category or the index is missing, so callers need only one check.
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    return category != nullptr ? category->GetItem(index) : nullptr;
}
