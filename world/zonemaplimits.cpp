#include "zonemaplimits.h"

#include <cmath>

#include "zonemap.h"
#include "zonemapdef.h"

namespace
{
CVector2 NormalPosition(const CZoneMapDef& map, int32_t node)
{
    const CMapNode* found = map.GetNode(node);
    return map.m_normalBgndPos + CVector2(static_cast<float>(found->m_x), static_cast<float>(found->m_y));
}

CVector2 HyperPosition(const CZoneMapDef& map, int32_t node)
{
    const CMapNode* found = map.GetNode(node);
    return map.m_hyperBgndPos + CVector2(static_cast<float>(found->m_x), static_cast<float>(found->m_y)) * 0.5f;
}

// The dots of a line that starts skip units beyond its first point, one every 5 units.
int64_t DotsOnLine(const CVector2& from, const CVector2& to, float skip)
{
    const CVector2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y) - skip;
    if (!(length >= static_cast<float>(CZoneMap::kDotSpacing)))
        return 0;
    return static_cast<int64_t>(length / static_cast<float>(CZoneMap::kDotSpacing));
}

int32_t FindPartner(const CZoneMapDef& map, int32_t towardsZone)
{
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        if (map.GetNode(node)->m_type == MAP_NODE_TRANSFER && map.GetNode(node)->m_link == towardsZone)
            return node;
    return -1;
}

// The dots of a zone link from a node of one zone to its partner in the other; 0 without one.
int64_t ZoneLinkDots(const std::vector<const CZoneMapDef*>& maps, int32_t zone, int32_t node)
{
    const int32_t link = maps[static_cast<size_t>(zone)]->GetNode(node)->m_link;
    if (link < 0 || link >= static_cast<int32_t>(maps.size()))
        return 0;
    const CZoneMapDef& other = *maps[static_cast<size_t>(link)];
    const int32_t partner = FindPartner(other, zone);
    if (partner < 0)
        return 0;
    return DotsOnLine(HyperPosition(*maps[static_cast<size_t>(zone)], node), HyperPosition(other, partner), 16.0f);
}
} // namespace

bool CheckZoneMapLimits(const std::vector<const CZoneMapDef*>& maps, std::string& problem)
{
    const int32_t zones = static_cast<int32_t>(maps.size());
    if (zones > CZoneMap::kMaxZones)
    {
        problem = "ZONES: more than " + std::to_string(CZoneMap::kMaxZones) + " zones for the zone map";
        return false;
    }
    int64_t transferIcons = 0;
    for (int32_t zone = 0; zone < zones; ++zone)
    {
        const CZoneMapDef& map = *maps[static_cast<size_t>(zone)];
        const std::string name = "zone" + std::to_string(zone) + " map: ";
        if (map.GetNodeCount() > CZoneMap::kMaxNodeIcons)
        {
            problem = name + "more than " + std::to_string(CZoneMap::kMaxNodeIcons) + " nodes to draw";
            return false;
        }
        int32_t bars = 0;
        for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        {
            const int32_t type = map.GetNode(node)->m_type;
            bars += type == MAP_NODE_NORMAL || type == MAP_NODE_TRANSFER || type == 3 ? 1 : 0;
            transferIcons += type == MAP_NODE_TRANSFER ? 1 : 0;
        }
        if (bars > CZoneMap::kLayerSize)
        {
            problem = name + "more than " + std::to_string(CZoneMap::kLayerSize) + " resource bars";
            return false;
        }
        // Every node as the current one, with every special node revealed: the lines of the
        // normal view, and of the hyperspace view from each transfer node.
        const int32_t reach = 50 + 5 * zone;
        for (int32_t current = 0; current < map.GetNodeCount(); ++current)
        {
            int64_t dots = 0;
            for (int32_t node = 0; node < map.GetNodeCount(); ++node)
                if (node != current && map.IsWithin(current, node, reach))
                    dots += DotsOnLine(NormalPosition(map, current), NormalPosition(map, node), 10.0f);
            int64_t hyperDots = 0;
            if (map.GetNode(current)->m_type == MAP_NODE_TRANSFER)
            {
                for (int32_t node = 0; node < map.GetNodeCount(); ++node)
                {
                    if (node == current || map.GetNode(node)->m_type != MAP_NODE_TRANSFER)
                        continue;
                    hyperDots += ZoneLinkDots(maps, zone, node);
                    const CVector2 d = HyperPosition(map, node) - HyperPosition(map, current);
                    if (std::sqrt(d.x * d.x + d.y * d.y) <= CZoneMap::kHyperReach)
                        hyperDots += DotsOnLine(HyperPosition(map, current), HyperPosition(map, node), 16.0f);
                }
                hyperDots += ZoneLinkDots(maps, zone, current);
            }
            if (dots > CZoneMap::kLayerSize || hyperDots > CZoneMap::kLayerSize)
            {
                problem = name + "the link lines from node " + std::to_string(current) + " need more than " +
                          std::to_string(CZoneMap::kLayerSize) + " dots";
                return false;
            }
        }
    }
    if (transferIcons > CZoneMap::kMaxNodeIcons)
    {
        problem = "ZONES: more than " + std::to_string(CZoneMap::kMaxNodeIcons) +
                  " transfer nodes for the hyperspace view";
        return false;
    }
    return true;
}
