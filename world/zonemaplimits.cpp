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

// The dots of a line that starts skip units beyond its first point, one every 5 units.
int64_t DotsOnLine(const CVector2& from, const CVector2& to, float skip)
{
    const CVector2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y) - skip;
    if (!(length >= static_cast<float>(CZoneMap::kDotSpacing)))
        return 0;
    return static_cast<int64_t>(length / static_cast<float>(CZoneMap::kDotSpacing));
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
        // normal view. (The hyperspace view's lines run between the zones' pictures, as long as
        // the layout makes them; they are drawn until the dots run out.)
        const int32_t reach = 50 + 5 * zone;
        for (int32_t current = 0; current < map.GetNodeCount(); ++current)
        {
            int64_t dots = 0;
            for (int32_t node = 0; node < map.GetNodeCount(); ++node)
                if (node != current && map.IsWithin(current, node, reach))
                    dots += DotsOnLine(NormalPosition(map, current), NormalPosition(map, node), 10.0f);
            if (dots > CZoneMap::kLayerSize)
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
