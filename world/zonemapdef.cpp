#include "zonemapdef.h"

#include <cmath>
#include <cstdio>

#include "blocktree.h"
#include "dataerror.h"
#include "vector3.h"

namespace
{
// Node positions are stored truncated toward zero; a value too large for the map (or for an
// int) is held at this edge, so that distances stay within 64-bit arithmetic.
constexpr float kFarthestPosition = 1000000.0f;

int32_t TruncatePosition(float value)
{
    if (!(value > -kFarthestPosition))
        return value != value ? 0 : -static_cast<int32_t>(kFarthestPosition);
    if (!(value < kFarthestPosition))
        return static_cast<int32_t>(kFarthestPosition);
    return static_cast<int32_t>(value);
}

// A transfer node's target zone, truncated; held inside the int range for a wild value (the
// zone manager refuses a link to a zone it does not have).
int32_t TruncateLink(float value)
{
    if (value != value)
        return -1;
    if (value <= -2147483648.0f || value >= 2147483648.0f)
        return value < 0.0f ? -2 : 1 << 30;
    return static_cast<int32_t>(value);
}

CMapNode MakeNode(float x, float y, int32_t type)
{
    CMapNode node;
    node.m_x = TruncatePosition(x);
    node.m_y = TruncatePosition(y);
    node.m_type = type;
    return node;
}

// A node list block of the map ("danger", "normal", "transfer"); null when it is missing.
const CBlock* FindList(const CBlock& map, const char* name)
{
    const CBlock* list = nullptr;
    return map.FindBlock(name, list) ? list : nullptr;
}

// The values of a node list's "n%i" key: x, y and, in a list of three, the third; zeros for a list
// or a key that is missing.
CVector3 ReadNodeValues(const CBlock* list, int32_t index, bool three)
{
    CVector3 values(0.0f);
    if (list == nullptr)
        return values;
    char key[16];
    std::snprintf(key, sizeof key, "n%d", static_cast<int>(index));
    CVector2 position;
    if (three)
        list->GetVector3(key, values);
    else if (list->GetVector2(key, position))
        values = CVector3(position.x, position.y, 0.0f);
    return values;
}

// A node count of the map block: absent is 0, below 0 is refused.
bool ReadCount(const CBlock& map, const char* key, int32_t& count, std::string& problem)
{
    count = 0;
    map.GetInt(key, count);
    if (count < 0)
    {
        problem = std::string("map: \"") + key + "\" below 0";
        return false;
    }
    return true;
}
} // namespace

bool CZoneMapDef::ReadBackgrounds(const CBlock& map, std::string& problem)
{
    constexpr uint32_t kPathLength = 260;
    char sheet[kPathLength] = {};
    const CBlock* block = nullptr;
    if (map.FindBlock("hyperBackground", block) && block->GetString("spriteFile", sheet, kPathLength) &&
        AcceptDataFileName(sheet))
        m_hyperSheet = sheet;
    if (!map.FindBlock("normalBackground", block))
        return true;
    block->GetInt("width", m_normalTilesAcross);
    block->GetInt("height", m_normalTilesDown);
    block->GetInt("firstFrame", m_normalFirstFrame);
    // The background is at most a screenful of tiles.
    constexpr int32_t kMaxTiles = 64;
    if (m_normalTilesAcross < 0 || m_normalTilesDown < 0 || m_normalTilesAcross > kMaxTiles ||
        m_normalTilesDown > kMaxTiles || m_normalFirstFrame < 0 || m_normalFirstFrame > 0xFFFF)
    {
        problem = "map normalBackground: a grid of " + std::to_string(m_normalTilesAcross) + " x " +
                  std::to_string(m_normalTilesDown) + " tiles from frame " + std::to_string(m_normalFirstFrame);
        return false;
    }
    const CBlock* sprite = nullptr;
    sheet[0] = 0;
    if (block->FindBlock("sprite", sprite) && sprite->GetString("spriteFile", sheet, kPathLength) &&
        AcceptDataFileName(sheet))
        m_normalSheet = sheet;
    return true;
}

bool IsDangerMapNode(int32_t type)
{
    return type == MAP_NODE_DANGER || type == MAP_NODE_DANGER_B || type == MAP_NODE_GRAVITY_WELL;
}

bool CZoneMapDef::Parse(const CBlock& map, int32_t zone, std::string& problem)
{
    *this = CZoneMapDef();
    m_zoneIndex = zone;
    map.GetVector2("hyperBgndPos", m_hyperBgndPos);
    map.GetVector2("hyperBgndTitlePos", m_hyperBgndTitlePos);
    map.GetVector2("normalBgndPos", m_normalBgndPos);
    map.GetVector2("normalBgndTitlePos", m_normalBgndTitlePos);
    if (!ReadBackgrounds(map, problem))
        return false;

    int32_t normal = 0;
    int32_t transfer = 0;
    int32_t danger = 0;
    if (!ReadCount(map, "numNormalNodes", normal, problem) || !ReadCount(map, "numTransferNodes", transfer, problem) ||
        !ReadCount(map, "numDangerNodes", danger, problem))
        return false;

    CVector2 alien2;
    const bool hasAlien2 = map.GetVector2("alienNode2", alien2);
    // Zone 0 always keeps a place for its second alien node. Another zone gets one only when it
    // names one, where a fixed place of three would have let it run past the end.
    const int64_t fixed = (zone == 0 || hasAlien2) ? 4 : 3;
    const int64_t count = fixed + normal + transfer + danger;
    if (count > kMaxNodes)
    {
        problem = "map: more than 256 nodes";
        return false;
    }
    m_nodes.reserve(static_cast<size_t>(count));

    m_nodes.push_back(MakeNode(0.0f, 0.0f, MAP_NODE_TRANSFER));
    CVector2 position;
    const CBlock* boss = nullptr;
    if (map.FindBlock("boss", boss))
        boss->GetVector2("node", position);
    m_bossNode = GetNodeCount();
    m_nodes.push_back(MakeNode(position.x, position.y, MAP_NODE_BOSS));
    position = CVector2();
    map.GetVector2("alienNode1", position);
    m_alienNode1 = GetNodeCount();
    m_nodes.push_back(MakeNode(position.x, position.y, MAP_NODE_ALIEN_1));
    if (hasAlien2)
    {
        m_alienNode2 = GetNodeCount();
        m_nodes.push_back(MakeNode(alien2.x, alien2.y, MAP_NODE_ALIEN_2));
    }

    const CBlock* list = FindList(map, "danger");
    for (int32_t i = 0; i < danger; ++i)
    {
        const CVector3 values = ReadNodeValues(list, i, true);
        // The third value names the danger node's kind exactly.
        int32_t type = -1;
        if (values.z == 0.0f)
            type = MAP_NODE_DANGER;
        else if (values.z == 1.0f)
            type = MAP_NODE_DANGER_B;
        else if (values.z == 2.0f)
            type = MAP_NODE_GRAVITY_WELL;
        if (type < 0)
        {
            problem = "map danger: \"n" + std::to_string(i) + "\" names no danger kind (0, 1 or 2)";
            return false;
        }
        m_nodes.push_back(MakeNode(values.x, values.y, type));
    }

    // The crew node is counted among the normal nodes; one named outside them matches no node.
    const int32_t firstNormal = GetNodeCount();
    int32_t crew = 0;
    map.GetInt("crewNode", crew);
    const int64_t crewNode = static_cast<int64_t>(crew) + firstNormal;
    m_crewNode = crewNode >= 0 && crewNode < kMaxNodes ? static_cast<int32_t>(crewNode) : -1;
    list = FindList(map, "normal");
    for (int32_t i = 0; i < normal; ++i)
    {
        const CVector3 values = ReadNodeValues(list, i, false);
        m_nodes.push_back(MakeNode(values.x, values.y, MAP_NODE_NORMAL));
    }

    m_startNode = kStartNode;
    list = FindList(map, "transfer");
    for (int32_t i = 0; i < transfer; ++i)
    {
        const CVector3 values = ReadNodeValues(list, i, true);
        CMapNode node = MakeNode(values.x, values.y, MAP_NODE_TRANSFER);
        node.m_link = TruncateLink(values.z);
        m_nodes.push_back(node);
    }
    // Zone 0 without a second alien node leaves its place as a plain node at the end.
    while (static_cast<int64_t>(m_nodes.size()) < count)
        m_nodes.push_back(CMapNode());
    return true;
}

const CMapNode* CZoneMapDef::GetNode(int32_t node) const
{
    if (node < 0 || node >= GetNodeCount())
        return nullptr;
    return &m_nodes[static_cast<size_t>(node)];
}

int32_t CZoneMapDef::GetNodeType(int32_t node) const
{
    const CMapNode* found = GetNode(node);
    return found != nullptr ? found->m_type : -1;
}

bool CZoneMapDef::IsWithin(int32_t from, int32_t to, int32_t distance) const
{
    const CMapNode* a = GetNode(from);
    const CMapNode* b = GetNode(to);
    if (a == nullptr || b == nullptr)
        return false;
    const int64_t dx = static_cast<int64_t>(a->m_x) - b->m_x;
    const int64_t dy = static_cast<int64_t>(a->m_y) - b->m_y;
    return dx * dx + dy * dy <= static_cast<int64_t>(distance) * distance;
}

std::vector<bool> CZoneMapDef::FindOpenNodes(int32_t start, int32_t reach) const
{
    std::vector<bool> open;
    if (GetNode(start) == nullptr)
        return open;
    open.assign(m_nodes.size(), false);
    const auto hidden = [this](int32_t node) {
        return node == m_bossNode || node == m_alienNode1 || node == m_alienNode2;
    };
    // A breadth-first walk; each node joins the list once, so the walk ends after at most the
    // map's 256 nodes.
    std::vector<int32_t> waiting = {start};
    open[static_cast<size_t>(start)] = true;
    for (size_t next = 0; next < waiting.size(); ++next)
        for (int32_t node = 0; node < GetNodeCount(); ++node)
            if (!open[static_cast<size_t>(node)] && !hidden(node) && IsWithin(waiting[next], node, reach))
            {
                open[static_cast<size_t>(node)] = true;
                waiting.push_back(node);
            }
    return open;
}
