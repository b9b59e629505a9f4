/*
 * Lays out a node's field: GenerateAsteroidField draws each rock's kind and variant, spends its
 * mass from the node's budget and asks FindFieldPlace for a spot, passing a test that rejects any
 * spot overlapping a rock already written. FindFieldPlace only produces random candidates inside
 * spawn sites and leaves the judgement of what is free to the caller. Every number comes from the
 * shared Random() generator, so the layout depends on that generator's state at the call.
 */
#include "asteroidfield.h"

#include <algorithm>
#include <vector>

#include "asteroiddef.h"
#include "random.h"

namespace
{

// Candidates tried per site, and sites tried when there are several; the worst case calls isFree
// 50 x 100 = 5000 times.
constexpr int32_t kPlacementTries = 100;
constexpr int32_t kPlacementSites = 50;

// Random() mod n, where a range of nothing (a tiny budget or spawn site) draws nothing and gives 0.
int32_t RandomBelow(int32_t n)
{
    return n > 0 ? Random() % n : 0;
}

// Offsets a candidate from its site's centre by up to s on each axis, in either direction.
float RandomOffset(int32_t s)
{
    const int32_t offset = RandomBelow(s);
    return static_cast<float>((Random() % 2 == 0) ? -offset : offset);
}

// Keeps a candidate one unit inside each edge of the square world: with width 4000, 0 becomes 1
// and 4000 becomes 3999.
float ClampToWorld(float value, int32_t worldWidth)
{
    return std::max(1.0f, std::min(value, static_cast<float>(worldWidth - 1)));
}

} // namespace

CVector2 FindFieldPlace(const std::vector<CAsteroidSpawnSite>& sites, int32_t worldWidth, int32_t size,
                        const std::function<bool(const CVector2&)>& isFree)
{
    const float width = static_cast<float>(worldWidth);
    CVector2 candidate(width * 0.5f, width * 0.5f);
    if (sites.empty())
        return candidate;
    const int32_t siteCount = static_cast<int32_t>(sites.size());
    const int32_t outer = siteCount > 1 ? kPlacementSites : 1;
    for (int32_t attempt = 0; attempt < outer; ++attempt)
    {
        const CAsteroidSpawnSite& site = sites[static_cast<size_t>(siteCount > 1 ? Random() % siteCount : 0)];
        // A site no larger than the asteroid leaves no room to move it: it sits on the centre.
        // Held below what a float converts safely; the generator's draws never reach 32768 anyway,
        // so a wider spread would offset no further.
        const float room = width * site.m_radius - static_cast<float>(size) * 0.5f;
        // With width 4000, radius 0.1 and size 200, room is 300 and offsets reach 299 on each
        // axis; a negative room becomes -1 and, like 0, yields only the centre.
        const int32_t spread = room < 32768.0f ? static_cast<int32_t>(std::max(room, -1.0f)) : 32768;
        for (int32_t inner = 0; inner < kPlacementTries; ++inner)
        {
            // Each try restarts from the site's centre, so offsets never add up across tries.
            candidate.x = site.m_centre.x * width;
            candidate.y = site.m_centre.y * width;
            candidate.x += RandomOffset(spread);
            candidate.y += RandomOffset(spread);
            candidate.x = ClampToWorld(candidate.x, worldWidth);
            candidate.y = ClampToWorld(candidate.y, worldWidth);
            if (isFree(candidate))
                return candidate;
        }
    }
    return candidate;
}

bool IsDangerNodeType(int32_t nodeType)
{
    return nodeType == 2 || nodeType == 5 || nodeType == 6;
}

int32_t DrawAsteroidVariant(const CAsteroidDefTable& table, int32_t kind, bool recorded)
{
    // A recorded asteroid's count is capped at kMaxVariant + 1, so the draw below never passes the
    // largest variant a record stores; a count of 4 yields 1 to 3.
    const int32_t count = recorded
                              ? std::min(table.GetNumVariants(kind), CSectorObjectRecord::kMaxVariant + 1)
                              : table.GetNumVariants(kind);
    if (count >= 3)
        return 1 + Random() % (count - 1);
    return IsRockKind(kind) && count >= 2 ? 1 : 0;
}

int32_t GenerateAsteroidField(CSectorObjectRecord* records, int32_t capacity, const CAsteroidFieldNode& node,
                              const CAsteroidFieldLevel& level, const CAsteroidDefTable& table)
{
    capacity = std::min(capacity, kMaxSectorObjects);
    if (records == nullptr || capacity <= 0)
        return 0;
    const bool danger = IsDangerNodeType(node.m_nodeType);
    const int32_t mass = level.m_totalAsteroidMass;
    // Wide enough that a huge rock mass taken from a tiny or negative budget cannot overflow.
    int64_t budget = 0;
    // With a level mass of 10000 the start node gets 3000, a danger node 10000, and any other node
    // 2000 plus a draw below 8000, so 2000 to 9999.
    if (node.m_startNode)
        budget = static_cast<int32_t>(static_cast<float>(mass) * 0.3f);
    else if (danger)
        budget = mass;
    else
        budget = static_cast<int32_t>(static_cast<float>(mass) * 0.2f) +
                 RandomBelow(static_cast<int32_t>(static_cast<float>(mass) * 0.8f));

    int32_t count = 0;
    do
    {
        // x runs from 0.01 to 1.00 and the ratios are cumulative: small 0.5 and medium 0.8 give
        // about 49 small, 30 medium and 21 large (explosive on danger nodes) in 100 draws.
        const float x = static_cast<float>(Random() % 100 + 1) / 100.0f;
        int32_t kind = danger ? ASTEROID_EXPLOSIVE : ASTEROID_LARGE;
        if (x < level.m_ratioSmall)
            kind = ASTEROID_SMALL;
        else if (x < level.m_ratioMedium)
            kind = ASTEROID_MEDIUM;
        const int32_t variant = (!danger && node.m_baseVariant) ? 0 : DrawAsteroidVariant(table, kind);
        const CAsteroidDef* def = table.Find(kind, variant);
        if (def == nullptr || def->m_mass <= 0)
            break;

        CSectorObjectRecord& record = records[count];
        record = CSectorObjectRecord();
        record.SetKind(kind);
        record.SetVariant(variant);
        // The last rock may overspend: a budget of 100 and a rock of mass 300 leave -200 and end
        // the loop after it.
        budget -= def->m_mass;

        // Spacing uses frame height only, with a 10 % margin on this rock's half; only the records
        // already written, below count, are checked.
        const float ownHalf = static_cast<float>(def->GetFrameHeight()) * 0.5f * 1.1f;
        const int32_t size = std::max(def->GetFrameWidth(), def->GetFrameHeight());
        const CVector2 place = FindFieldPlace(
            table.GetSpawnSites(), level.m_worldWidth, size,
            [&](const CVector2& c)
            {
                for (int32_t j = 0; j < count; ++j)
                {
                    const CAsteroidDef* other = table.Find(records[j].GetKind(), records[j].GetVariant());
                    const float reach =
                        ownHalf + (other ? static_cast<float>(other->GetFrameHeight()) * 0.5f : 0.0f);
                    const CVector2 at = records[j].GetPosition();
                    const float dx = c.x - at.x;
                    const float dy = c.y - at.y;
                    if (dx * dx + dy * dy < reach * reach)
                        return false;
                }
                return true;
            });
        record.SetPosition(place);
        record.SetLive(true);
        ++count;
    } while (budget > 0 && count < capacity);
    return count;
}
