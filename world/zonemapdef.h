#pragma once
// A zone's map as the zones file describes it in the zone's "map" block: its nodes (where each
// lies, what it is, where a transfer node leads) and the nodes the world keeps track of (the
// boss, the crew, the start and the alien nodes). The world reads it to build and run the node
// store; the zone map draws it.
#include <cstdint>
#include <string>
#include <vector>

#include "vector2.h"
#include "worldinterface.h"

class CBlock;

// One node of a zone's map: its position in map units (relative to the zone's backgrounds), its
// MapNodeType and, for a transfer node, the zone it leads to (-1 for none).
struct CMapNode
{
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_type = MAP_NODE_NORMAL;
    int32_t m_link = -1;
};

// Danger nodes (map types 2, 5 and 6) keep their own asteroid rules and no alien groups.
bool IsDangerMapNode(int32_t type);

class CZoneMapDef
{
public:
    // Zone 0's node where a new game begins.
    static constexpr int32_t kStartNode = 13;
    // A node is named by one byte where it is packed with its zone, so a map holds at most 256.
    static constexpr int32_t kMaxNodes = 256;

    // Fills the definition from a zone's "map" block. Nodes are laid out as node 0 (a transfer
    // node at (0, 0)), the boss node, the first alien node, the second alien node (zone 0 always
    // has room for one; another zone only when its block names one), then the danger, normal and
    // transfer nodes in key order. Missing keys leave zeros. False, with the problem described,
    // for counts the map cannot hold or a danger node of no known kind.
    bool Parse(const CBlock& map, int32_t zone, std::string& problem);

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_nodes.size()); }
    // The node of that index; null outside the map.
    const CMapNode* GetNode(int32_t node) const;
    // A node's type; -1 outside the map.
    int32_t GetNodeType(int32_t node) const;
    // Whether two nodes lie at most a distance apart, in map units.
    bool IsWithin(int32_t from, int32_t to, int32_t distance) const;

    // How far the normal view of a zone's map reaches from the node the player is at.
    static int32_t GetNormalReach(int32_t zone) { return 50 + 5 * zone; }
    // The nodes a player can fly to before the map reveals anything, from the start node over
    // the nodes it shows from the first (all but the boss and the alien nodes), one reach at a
    // time: true at each index so reached. A node outside them can be reached only through a
    // node the map still hides, so neither the player nor anything that flees there can be
    // followed. Empty for a start outside the map.
    std::vector<bool> FindOpenNodes(int32_t start, int32_t reach) const;

    // The zone's picture in the hyperspace view (a sheet) and its background in the normal view
    // (a sheet's frames laid out as tiles across and down from a first frame).
    std::string m_hyperSheet;
    std::string m_normalSheet;
    int32_t m_normalTilesAcross = 0;
    int32_t m_normalTilesDown = 0;
    int32_t m_normalFirstFrame = 0;

    std::vector<CMapNode> m_nodes;
    int32_t m_zoneIndex = 0;
    // Where the zone's picture and title stand in the hyperspace view and its background and
    // title in the normal view; node positions are halved for the first and added to them.
    CVector2 m_hyperBgndPos;
    CVector2 m_hyperBgndTitlePos;
    CVector2 m_normalBgndPos;
    CVector2 m_normalBgndTitlePos;
    // Node indexes; -1 while the map has none.
    int32_t m_bossNode = -1;
    int32_t m_crewNode = -1;
    int32_t m_startNode = -1;
    int32_t m_alienNode1 = -1;
    int32_t m_alienNode2 = -1;

private:
    // The "hyperBackground" and "normalBackground" blocks.
    bool ReadBackgrounds(const CBlock& map, std::string& problem);
};
