#include "attackgroup.h"

#include <cstdio>

#include "blocktree.h"
#include "random.h"

namespace
{
// Reads one list of entries ("inf%i" or "fixed%i" blocks, counted by countKey) into entries;
// resources is the length of the list of the zone's resources they index.
bool ReadEntries(const CBlock& block, const char* countKey, const char* prefix, int32_t resources,
                 std::array<CAttackGroupEntry, CAttackGroup::kMaxEntries>& entries, int32_t& count,
                 int64_t& members, std::string& problem)
{
    count = 0;
    block.GetInt(countKey, count);
    if (count < 0 || count > CAttackGroup::kMaxEntries)
    {
        problem = std::string("\"") + countKey + "\" outside 0 to 10";
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", prefix, static_cast<int>(i));
        const CBlock* entryBlock = nullptr;
        if (!block.FindBlock(name, entryBlock))
        {
            problem = std::string("no \"") + name + "\" block";
            return false;
        }
        CAttackGroupEntry& entry = entries[static_cast<size_t>(i)];
        entryBlock->GetUInt("idx", entry.m_idx);
        entryBlock->GetInt("num", entry.m_num);
        if (entry.m_idx >= static_cast<uint32_t>(resources))
        {
            problem = std::string(name) + ": \"idx\" names no resource of the zone";
            return false;
        }
        if (entry.m_num < 0)
        {
            problem = std::string(name) + ": \"num\" below 0";
            return false;
        }
        members += entry.m_num;
    }
    return true;
}
} // namespace

bool CAttackGroup::Read(const CBlock& block, int32_t infiniteResources, int32_t fixedResources, std::string& problem)
{
    block.GetFloat("probAtStart", m_probAtStart);
    block.GetBool("containsMiningBarge", m_containsMiningBarge);
    block.GetFloat("deployRadius", m_deployRadius);
    block.GetInt("spawnDelayS", m_spawnDelayS);
    block.GetInt("spawnDelayMaxS", m_spawnDelayMaxS);
    int64_t members = 0;
    if (!ReadEntries(block, "numInfGroups", "inf", infiniteResources, m_inf, m_numInfGroups, members, problem) ||
        !ReadEntries(block, "numFixedGroups", "fixed", fixedResources, m_fixed, m_numFixedGroups, members, problem))
        return false;
    if (members > kMaxMembers)
    {
        problem = "more than 20 members in all";
        return false;
    }
    m_totalMembers = static_cast<int32_t>(members);
    if (m_spawnDelayMaxS <= 0)
    {
        problem = "\"spawnDelayMaxS\" of 0 or less";
        return false;
    }
    DrawDelay();
    return true;
}

void CAttackGroup::DrawDelay()
{
    // Reading refuses a maximum of 0 or less; the guard keeps a group made in code from dividing
    // by it. Worked in 64 bits and kept modulo 2^32, as the unsigned field always held it.
    const int32_t spread = m_spawnDelayMaxS > 0 ? Random() % m_spawnDelayMaxS : 0;
    const int64_t seconds = static_cast<int64_t>(spread) + m_spawnDelayS;
    m_delay = static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000));
}
