/*
 * Reads the zones file into a table of zone records. ReadZonesFile loads the file's top-level
 * chunks and parses the first one whose text, after a leading comment and whitespace, starts with
 * "ZONES". It then calls ParseZone on each "zone%d" block in turn; ParseZone reads the map, the
 * fixed and infinite resource lists, the optional boss and the attack groups. A failure anywhere
 * returns false and sets problem, with each enclosing block's name put in front of the inner
 * message. The checks that span zones run only after every zone has been parsed, and the caller's
 * table is replaced only at the very end.
 */
#include "zonesfile.h"

#include <cstdio>
#include <memory>

#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "objectfactory.h"
#include "textparse.h"
#include "zonemaplimits.h"
#include "zonerecord.h"

namespace
{
constexpr int32_t kNestLimit = kBlockFileMaxNestLevel;

// Builds a key from a prefix and an index, e.g. ("fixedResource", 2) gives "fixedResource2".
// snprintf truncates a long prefix rather than overrunning the buffer.
std::string Numbered(const char* prefix, int32_t index)
{
    char name[48];
    std::snprintf(name, sizeof name, "%s%d", prefix, static_cast<int>(index));
    return name;
}

// A count key of a block: absent is 0; below 0 is refused.
bool ReadCount(const CBlock& block, const char* key, int32_t& count, std::string& problem)
{
    count = 0;
    block.GetInt(key, count);
    if (count >= 0)
        return true;
    problem = std::string("\"") + key + "\" below 0";
    return false;
}

// A data file names every file it needs; one that is not there is said once, and the resource
// is never spawned.
void ReportMissingDefinition(const char* zone, const std::string& where, const CZoneResource& resource)
{
    // A name outside the game's data was said when it was refused.
    if (g_pConsole == nullptr || resource.HasDefinition() || !DescribeForeignFileName(resource.m_iniFile).empty())
        return;
    if (resource.m_iniFile[0] == 0)
    {
        g_pConsole->Print("%s %s: no definition file named; it is never spawned", zone, where.c_str());
        return;
    }
    char kind[CBlockNode::kNameAsciiSize] = "NONE";
    ObjectKindName(kind, sizeof kind, resource.m_kind);
    g_pConsole->Print("%s %s: no %s block in \"%s\"; it is never spawned", zone, where.c_str(), kind,
                      resource.m_iniFile);
}

// Reads the numbered resource blocks of one list.
bool ReadResources(const CBlock& block, const char* zoneName, const char* countKey, const char* prefix, bool fixed,
                   std::vector<CZoneResource>& resources, std::string& problem)
{
    int32_t count = 0;
    if (!ReadCount(block, countKey, count, problem))
        return false;
    // The blocks must be numbered from 0 without gaps: a count of 3 needs prefix0, prefix1 and
    // prefix2. Blocks past the count are never looked at.
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = Numbered(prefix, i);
        const CBlock* resourceBlock = nullptr;
        if (!block.FindBlock(name.c_str(), resourceBlock))
        {
            problem = "no \"" + name + "\" block";
            return false;
        }
        // The entry is appended before it is read, so a failed read leaves a partial entry at the
        // back. That does no harm, because the whole table being built is dropped on failure.
        resources.emplace_back();
        if (!resources.back().Read(*resourceBlock, fixed, problem))
        {
            problem = name + ": " + problem;
            return false;
        }
        // Only a resource whose block was accepted is reported.
        ReportMissingDefinition(zoneName, name, resources.back());
    }
    return true;
}
} // namespace

bool ParseZone(const CBlock& block, int32_t zone, CZoneRecord& record, std::string& problem)
{
    const std::string zoneName = Numbered("zone", zone);
    const CBlock* map = nullptr;
    if (!block.FindBlock("map", map))
    {
        problem = "no \"map\" block";
        return false;
    }
    if (!record.m_mapDef.Parse(*map, zone, problem))
        return false;
    block.GetInt("iniFileIdx", record.m_iniFileIdx);
    // Both resource lists are read before the attack groups, because each group's Read is given
    // their sizes to check its members against.
    if (!ReadResources(block, zoneName.c_str(), "numFixedResources", "fixedResource", true, record.m_fixedResources,
                       problem) ||
        !ReadResources(block, zoneName.c_str(), "numInfiniteResources", "infResource", false,
                       record.m_infiniteResources, problem))
        return false;

    const CBlock* boss = nullptr;
    // The boss is looked for inside the map block, not the zone block, and a zone may have none.
    if (map->FindBlock("boss", boss))
    {
        if (!record.m_boss.ReadBoss(*boss, problem))
        {
            problem = "map boss: " + problem;
            return false;
        }
        ReportMissingDefinition(zoneName.c_str(), "boss", record.m_boss);
    }

    int32_t groups = 0;
    if (!ReadCount(block, "numAttckGroups", groups, problem))
        return false;
    // The groups are stored by index i in record.m_attackGroups, and this cap keeps i within
    // kMaxAttackGroups.
    if (groups > CZoneRecord::kMaxAttackGroups)
    {
        problem = "more than 10 attack groups in \"numAttckGroups\"";
        return false;
    }
    for (int32_t i = 0; i < groups; ++i)
    {
        const std::string name = Numbered("attckGroup", i);
        const CBlock* groupBlock = nullptr;
        if (!block.FindBlock(name.c_str(), groupBlock))
        {
            problem = "no \"" + name + "\" block";
            return false;
        }
        if (!record.m_attackGroups[static_cast<size_t>(i)].Read(*groupBlock, record.GetNumInfiniteResources(),
                                                                 record.GetNumFixedResources(), problem))
        {
            problem = name + ": " + problem;
            return false;
        }
    }
    // The group count is set only after every group has been read.
    record.m_numAttckGroups = groups;
    return true;
}

bool ReadZonesFile(const char* path, CZoneTable& table, std::string& problem)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (path == nullptr || !LoadBlockFileChunks(path, text, starts))
    {
        problem = "the zones file is missing or cannot be read";
        return false;
    }
    const char16_t* found = nullptr;
    starts.ForEach(
        [&found](const char16_t* start)
        {
            // The lambda keeps the first matching chunk and returns false once it has one. Only
            // five characters are compared, so any longer name that begins with "ZONES" matches
            // too.
            if (WideStrNICmp(SkipWhitespaceW(SkipBlockComment(start)), u"ZONES", 5) != 0)
                return true;
            found = start;
            return false;
        });
    CBlock* parsed = nullptr;
    if (found == nullptr || !ParseBlock(found, parsed, "", 0, kNestLimit) || parsed == nullptr)
    {
        problem = "no ZONES block";
        return false;
    }
    // Owning the parsed tree here frees it on every return below, the failures included.
    const std::unique_ptr<CBlock> zones(parsed);

    int32_t count = 0;
    zones->GetInt("numZones", count);
    // count starts at 0, so a file without "numZones" also fails here.
    if (count < 1)
    {
        problem = "ZONES: \"numZones\" below 1";
        return false;
    }
    CZoneTable read;
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string name = Numbered("zone", i);
        const CBlock* zone = nullptr;
        if (!zones->FindBlock(name.c_str(), zone))
        {
            problem = "ZONES: no \"" + name + "\" block";
            return false;
        }
        // A zone block is made only when it is there, so the count never reaches past the file.
        read.m_records.emplace_back();
        CZoneRecord& record = read.m_records.back();
        if (!ParseZone(*zone, i, record, problem))
        {
            problem = name + " " + problem;
            return false;
        }
        // The zone's index is stored only once its block has parsed.
        record.m_zoneState.m_zoneIndex = i;
    }
    // Checks that need every zone: where the transfer nodes lead, and zone 0's start node.
    for (int32_t i = 0; i < count; ++i)
    {
        const CZoneMapDef& map = read.m_records[static_cast<size_t>(i)].m_mapDef;
        for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        {
            const int32_t link = map.GetNode(node)->m_link;
            // -1 means the node leads nowhere, so the valid range is -1 to count-1. With 5 zones,
            // a link of 5 is refused.
            if (link < -1 || link >= count)
            {
                problem = Numbered("zone", i) + " map transfer: node " + std::to_string(node) +
                          " leads to a zone that does not exist";
                return false;
            }
        }
    }
    // The start node must exist: with kStartNode 13, a map of 13 nodes is refused and one of 14
    // passes.
    if (read.m_records[0].m_mapDef.GetNodeCount() <= CZoneMapDef::kStartNode)
    {
        problem = "zone0 map: fewer nodes than the start node 13 needs";
        return false;
    }
    // These pointers into read.m_records stay valid because no record is added between here and
    // the move below.
    std::vector<const CZoneMapDef*> maps;
    for (const CZoneRecord& record : read.m_records)
        maps.push_back(&record.m_mapDef);
    if (!CheckZoneMapLimits(maps, problem))
        return false;
    // The caller's table changes only here, after every check has passed.
    table = std::move(read);
    return true;
}
