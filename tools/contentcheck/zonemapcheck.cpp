#include "zonemapcheck.h"

#include "blocktree.h"
#include "zonemapdef.h"

namespace
{
std::string Describe(const CZoneMapDef& map, int32_t node)
{
    const CMapNode* found = map.GetNode(node);
    return "node " + std::to_string(node) + " at (" + std::to_string(found->m_x) + ", " +
           std::to_string(found->m_y) + ")";
}

// Whether a hidden node, once revealed, lies within reach of a node a player can already reach.
bool WithinReachOfOpen(const CZoneMapDef& map, const std::vector<bool>& open, int32_t node, int32_t reach)
{
    for (int32_t from = 0; from < map.GetNodeCount(); ++from)
        if (open[static_cast<size_t>(from)] && map.IsWithin(from, node, reach))
            return true;
    return false;
}

void CheckMap(const CZoneMapDef& map, int32_t zone, std::vector<std::string>& problems)
{
    const std::string name = "zone" + std::to_string(zone) + " map: ";
    // A new game begins at zone 0's start node; the other zones are laid out around their own
    // gate, node 0.
    const int32_t start = zone == 0 ? CZoneMapDef::kStartNode : 0;
    const int32_t reach = CZoneMapDef::GetNormalReach(zone);
    const std::vector<bool> open = map.FindOpenNodes(start, reach);
    if (open.empty())
    {
        problems.push_back(name + "no start node " + std::to_string(start));
        return;
    }
    const std::string within = " within " + std::to_string(reach) + " units";
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
    {
        const int32_t type = map.GetNodeType(node);
        const bool shown = type == MAP_NODE_NORMAL || type == MAP_NODE_TRANSFER || IsDangerMapNode(type);
        if (shown && !open[static_cast<size_t>(node)])
            problems.push_back(name + Describe(map, node) + " cannot be reached from node " + std::to_string(start) +
                               " over the nodes the map shows" + within);
    }
    if (map.m_bossNode >= 0 && !WithinReachOfOpen(map, open, map.m_bossNode, reach))
        problems.push_back(name + "the boss node, " + Describe(map, map.m_bossNode) +
                           ", lies beyond the reach of every node a player can reach");
    if (map.m_alienNode1 >= 0 && !WithinReachOfOpen(map, open, map.m_alienNode1, reach))
        problems.push_back(name + "the first alien node, " + Describe(map, map.m_alienNode1) +
                           ", lies beyond the reach of every node a player can reach");
    // The second alien node is told of at the first, which is where the player comes from.
    if (map.m_alienNode2 >= 0 && map.m_alienNode1 >= 0 && !map.IsWithin(map.m_alienNode1, map.m_alienNode2, reach))
        problems.push_back(name + "the second alien node, " + Describe(map, map.m_alienNode2) + ", is not" + within +
                           " of the first");
}
} // namespace

std::vector<std::string> CheckZoneMaps(const CBlock& zones)
{
    std::vector<std::string> problems;
    // Zone blocks are read in order while there are any; the map holds at most the node count
    // a map may have, so each check is bounded by the file itself.
    for (int32_t zone = 0;; ++zone)
    {
        const std::string zoneName = "zone" + std::to_string(zone);
        const CBlock* block = nullptr;
        const CBlock* mapBlock = nullptr;
        if (!zones.FindBlock(zoneName.c_str(), block))
            break;
        if (!block->FindBlock("map", mapBlock))
        {
            problems.push_back(zoneName + ": no \"map\" block");
            continue;
        }
        CZoneMapDef map;
        std::string problem;
        if (!map.Parse(*mapBlock, zone, problem))
        {
            problems.push_back(zoneName + " " + problem);
            continue;
        }
        CheckMap(map, zone, problems);
    }
    return problems;
}
