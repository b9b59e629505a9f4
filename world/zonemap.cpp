/*
 * Draws the zone map in two views: the normal view shows one zone's nodes over its tiled
 * background, and the hyperspace view shows every zone's picture with only its transfer nodes, at
 * half scale. The zone manager makes the map once; the map then reads the manager's table for the
 * current zone and node, each zone's map definition and node states, and the group moves of the
 * last node pass. Build places node icons and visited marks and sets the titles, and it stores the
 * view that ShowLinks and ShowGroupMarkers read, so it must run before them. ShowLinks lays the
 * dotted lines and the list of nodes the player may pick, ShowNodeBars adds resource bars, and
 * Hide takes everything down. A choice is either a plain node index in the current zone or a
 * packed reference to a node of another zone.
 */
#include "zonemap.h"

#include <algorithm>
#include <cmath>

#include "gamecontext.h"
#include "hudbar.h"
#include "missionstate.h"
#include "nodegroup.h"
#include "rendersprite.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "zonemanager.h"

namespace
{
// Texts of the titles.
constexpr uint32_t kNormalViewTitle = 0x73000004;
constexpr uint32_t kHyperViewTitle = 0x3b000000;
// A cleared zone is titled with kClearedZoneTitle in place of kZoneTitle, in both views.
constexpr uint32_t kClearedZoneTitle = 0x3a000003;
constexpr uint32_t kZoneTitle = 0xf8000003;
// Lines start this far beyond the node they leave, in each view.
constexpr float kNormalLineSkip = 10.0f;
// The hyperspace skip is the larger one, so lines start clear of a transfer node's icon.
constexpr float kHyperLineSkip = 16.0f;
// Group markers sit this far to the lower right of their node.
const CVector2 kGroupOffset(8.0f, 8.0f);

float Distance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// During this tutorial step the normal view leaves out the icons of danger nodes.
bool IsTravelLesson()
{
    return GetMissionState().m_tutorialStep == CZoneMap::kTravelLessonStep;
}
} // namespace

// Packs zone + 1 above the low 8 bits and the node into them; for example, zone 2 and node 5 give
// 3 << 8 | 5 = 773. Because zone + 1 is at least 1 for any zone from 0 up, a reference is at least
// 256, while a plain node index below 256 has no bits above the low 8.
int32_t MakeNodeRef(int32_t zone, int32_t node)
{
    const uint32_t packed = ((static_cast<uint32_t>(zone) + 1u) & 0xFFFFFFu) << 8;
    return static_cast<int32_t>(packed | (static_cast<uint32_t>(node) & 0xFFu));
}

int32_t NodeRefZone(int32_t reference)
{
    // Reverses the packing: 773 & 0xFFFF = 773, 773 / 256 = 3, and 3 - 1 = 2. Only the 8 bits
    // above the node are read back.
    return (reference & 0xFFFF) / 256 - 1;
}

int32_t NodeRefNode(int32_t reference)
{
    return reference & 0xFF;
}

// The scale is mass / 150 + 0.4, held between 0.5 and 1.5. For example, mass 30 gives 0.6, mass 0
// gives 0.5 after the floor, and any mass from 165 up gives 1.5.
float GroupMarkerScale(int32_t mass)
{
    return std::max(0.5f, std::min(1.5f, static_cast<float>(mass) / 150.0f + 0.4f));
}

// Builds every sprite the map reuses: the five fixed-size layers, the marker bars, and one
// hyperspace picture and one tiled normal background for each zone the table holds when the map is
// made, up to kMaxZones.
CZoneMap::CZoneMap(CZoneManager& manager) : m_manager(manager)
{
    m_iconSheet.LoadFile(kIconSheet, true);
    m_groupSheet.LoadFile(kGroupSheet, true);
    const auto makeLayer = [](CLayer& layer, const CSpriteDef& def, int32_t spriteLayer, int32_t frame) {
        for (CSpriteInstance& instance : layer)
        {
            instance.Create(&def, spriteLayer);
            if (CRenderSprite* sprite = instance.GetRenderSprite())
            {
                sprite->SetScreenScaled();
                sprite->m_frame = frame;
            }
            instance.m_forceRotate = true;
        }
    };
    makeLayer(m_icons, m_iconSheet, kIconLayer, 0);
    makeLayer(m_dots, m_iconSheet, kIconLayer, kDotFrame);
    makeLayer(m_groups, m_groupSheet, kMarkLayer, 0);
    makeLayer(m_visited, m_iconSheet, kMarkLayer, kDotFrame);
    makeLayer(m_movers, m_groupSheet, kMarkLayer, 0);
    // One slot of the icon layer keeps the ship's frame, unlike the node icons, which take
    // whatever frame Build gives them.
    if (CRenderSprite* ship = m_icons[kShipMarker].GetRenderSprite())
        ship->m_frame = kShipFrame;
    for (std::unique_ptr<CHudBar>& bar : m_markerBars)
    {
        bar = std::make_unique<CHudBar>();
        bar->InitPlain();
        bar->m_barWidth = 3;
        bar->m_barHeight = 8;
    }
    const int32_t zones = std::min(kMaxZones, m_manager.GetTable().GetZoneCount());
    for (int32_t zone = 0; zone < zones; ++zone)
    {
        const CZoneMapDef& map = GetRecord(zone)->m_mapDef;
        const size_t z = static_cast<size_t>(zone);
        m_hyperDefs[z] = std::make_unique<CSpriteDef>();
        if (!map.m_hyperSheet.empty())
            m_hyperDefs[z]->LoadFile(map.m_hyperSheet.c_str(), true);
        m_hyperPictures[z] = std::make_unique<CSpriteInstance>(m_hyperDefs[z].get(), kBackgroundLayer);
        if (CRenderSprite* picture = m_hyperPictures[z]->GetRenderSprite())
            picture->SetScreenScaled();
        CTiledSpriteDef& tiled = m_normalDefs[z];
        if (!map.m_normalSheet.empty())
            tiled.m_def.LoadFile(map.m_normalSheet.c_str(), true);
        tiled.m_tilesAcross = map.m_normalTilesAcross;
        tiled.m_tilesDown = map.m_normalTilesDown;
        tiled.m_firstFrame = map.m_normalFirstFrame;
        tiled.m_displayLayer = kBackgroundLayer;
        // Each tile is the size of one frame of the zone's normal sheet.
        tiled.m_tileWidth = tiled.m_def.m_width;
        tiled.m_tileHeight = tiled.m_def.m_height;
        m_normalBackgrounds[z].Create(&tiled);
    }
    // Slots past the table's zones get empty instances because Hide calls Hide on every picture
    // with no null check.
    for (int32_t zone = zones; zone < kMaxZones; ++zone)
        m_hyperPictures[static_cast<size_t>(zone)] = std::make_unique<CSpriteInstance>();
}

CZoneMap::~CZoneMap()
{
    // Pictures and instances go before the sheets they draw.
    for (CTiledSprite& background : m_normalBackgrounds)
        background.Free();
    for (std::unique_ptr<CSpriteInstance>& picture : m_hyperPictures)
        picture.reset();
    for (CLayer* layer : {&m_icons, &m_dots, &m_groups, &m_visited, &m_movers})
        for (CSpriteInstance& instance : *layer)
            instance.Release();
}

// Null for an index the table does not hold; most callers below test for that.
const CZoneRecord* CZoneMap::GetRecord(int32_t zone) const
{
    return m_manager.GetTable().GetRecord(zone);
}

int32_t CZoneMap::CurrentZone() const
{
    return m_manager.GetTable().m_currentZone;
}

int32_t CZoneMap::CurrentNode() const
{
    return m_manager.GetTable().m_currentNode;
}

bool CZoneMap::IsZoneCleared(int32_t zone) const
{
    const CZoneRecord* record = GetRecord(zone);
    return record != nullptr && record->m_zoneState.m_progress.m_cleared;
}

// Zone 0 is always shown. Zones 1 and 2 appear once zone 0 is cleared, zone 3 once either of them
// is cleared, and zone 4 only when 1, 2 and 3 are all cleared. Any other zone shows whenever its
// record exists.
bool CZoneMap::IsZoneRevealed(int32_t zone) const
{
    switch (zone)
    {
    case 0: return true;
    case 1:
    case 2: return IsZoneCleared(0);
    case 3: return IsZoneCleared(1) || IsZoneCleared(2);
    case 4: return IsZoneCleared(1) && IsZoneCleared(2) && IsZoneCleared(3);
    default: return GetRecord(zone) != nullptr;
    }
}

// A zone without a record hides all of its nodes. Otherwise the boss node and the two alien nodes
// stay hidden until the zone's progress marks each one as revealed.
bool CZoneMap::IsNodeHidden(int32_t zone, int32_t node) const
{
    const CZoneRecord* record = GetRecord(zone);
    if (record == nullptr)
        return true;
    const CZoneMapDef& map = record->m_mapDef;
    const CZoneProgress& progress = record->m_zoneState.m_progress;
    return (node == map.m_bossNode && !progress.m_bossNodeRevealed) ||
           (node == map.m_alienNode1 && !progress.m_alienNode1Revealed) ||
           (node == map.m_alienNode2 && !progress.m_alienNode2Revealed);
}

int32_t CZoneMap::GetNormalReach() const
{
    return CZoneMapDef::GetNormalReach(CurrentZone());
}

// The normal view offsets the node's map coordinates by the zone's normal background position. The
// hyperspace view halves them and offsets by the hyperspace background; for example, a node at
// (100, 40) over (300, 200) lands at (350, 220). An unknown zone or node gives the origin.
CVector2 CZoneMap::GetNodePosition(int32_t zone, int32_t node, int32_t view) const
{
    const CZoneRecord* record = GetRecord(zone);
    const CMapNode* found = record != nullptr ? record->m_mapDef.GetNode(node) : nullptr;
    if (found == nullptr)
        return CVector2();
    const CVector2 at(static_cast<float>(found->m_x), static_cast<float>(found->m_y));
    if (view == kNormalView)
        return record->m_mapDef.m_normalBgndPos + at;
    return record->m_mapDef.m_hyperBgndPos + at * 0.5f;
}

// A packed reference is always placed in the hyperspace view of its own zone. A plain index is
// placed in the current zone, in the view Build last stored.
CVector2 CZoneMap::GetChoicePosition(int32_t choice) const
{
    if (IsNodeRef(choice))
        return GetNodePosition(NodeRefZone(choice), NodeRefNode(choice), kHyperspaceView);
    return GetNodePosition(CurrentZone(), choice, m_view);
}

// Returns the first transfer node of the zone whose link points towards the given zone, or -1 when
// there is none or the zone has no record.
int32_t CZoneMap::FindPartner(int32_t zone, int32_t towardsZone) const
{
    const CZoneRecord* record = GetRecord(zone);
    if (record == nullptr)
        return -1;
    const CZoneMapDef& map = record->m_mapDef;
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        if (map.GetNode(node)->m_type == MAP_NODE_TRANSFER && map.GetNode(node)->m_link == towardsZone)
            return node;
    return -1;
}

// Frame, scale and angle are all set each time because the same instances are reused and
// ShowGroupMarkers rescales the markers.
void CZoneMap::PlaceIcon(CSpriteInstance& icon, const CVector2& at, int32_t frame)
{
    icon.SetPosition(at, 1.0f, 1.0f);
    if (CRenderSprite* sprite = icon.GetRenderSprite())
    {
        sprite->m_frame = frame;
        sprite->m_scaleX = 1.0f;
        sprite->m_scaleY = 1.0f;
        sprite->m_angle = 0.0f;
    }
    icon.Show();
}

void CZoneMap::HideLayer(CLayer& layer)
{
    for (CSpriteInstance& instance : layer)
        instance.Hide();
}

// Starts by hiding the visited marks and moving them to the origin. Node icons are numbered up
// from kFirstNodeIcon, and the zone titles are cleared before this view's are set.
void CZoneMap::Build(int32_t view)
{
    m_view = view;
    int32_t icon = kFirstNodeIcon;
    int32_t visited = 0;
    for (CSpriteInstance& mark : m_visited)
    {
        mark.Hide();
        mark.SetPosition(CVector2(), 1.0f, 1.0f);
    }
    const int32_t zone = CurrentZone();
    const CZoneRecord* current = GetRecord(zone);
    if (current == nullptr)
        return;
    const auto titleOf = [this](int32_t z) { return IsZoneCleared(z) ? kClearedZoneTitle : kZoneTitle; };
    // Icons and visited marks beyond kLayerSize are dropped without notice.
    const auto addIcon = [this, &icon](const CVector2& at, int32_t frame) {
        if (icon < kLayerSize)
            PlaceIcon(m_icons[static_cast<size_t>(icon++)], at, frame);
    };
    const auto addVisited = [this, &visited](const CVector2& at) {
        if (visited < kLayerSize)
            PlaceIcon(m_visited[static_cast<size_t>(visited++)], at, kDotFrame);
    };
    // Node types this switch does not list give -1, and such an icon keeps the frame its slot
    // already had.
    const auto frameOf = [](int32_t type) {
        switch (type)
        {
        case MAP_NODE_NORMAL: return 1;
        case MAP_NODE_TRANSFER: return kTransferFrame;
        case MAP_NODE_BOSS: return 5;
        case MAP_NODE_DANGER:
        case MAP_NODE_DANGER_B:
        case MAP_NODE_GRAVITY_WELL: return 6;
        case MAP_NODE_ALIEN_1:
        case MAP_NODE_ALIEN_2: return 7;
        default: return -1;
        }
    };
    for (int32_t z = 0; z < CZoneMapTitles::kZones; ++z)
        m_titles.m_zoneTitleShown[z] = false;

    if (view == kNormalView)
    {
        const CZoneMapDef& map = current->m_mapDef;
        if (zone < kMaxZones)
        {
            m_normalBackgrounds[static_cast<size_t>(zone)].SetCentre(map.m_normalBgndPos);
            m_normalBackgrounds[static_cast<size_t>(zone)].Show();
        }
        m_titles.m_viewTitle = kNormalViewTitle;
        m_titles.m_zoneTitle[0] = titleOf(zone);
        m_titles.m_zoneTitlePos[0] = map.m_normalBgndTitlePos;
        m_titles.m_zoneTitleShown[0] = true;
        const bool lesson = IsTravelLesson();
        for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        {
            const CVector2 at = GetNodePosition(zone, node, kNormalView);
            const CNodeState* state = current->m_zoneState.GetNodeState(node);
            if (state != nullptr && state->m_visited)
                addVisited(at);
            const int32_t type = map.GetNode(node)->m_type;
            if (!IsNodeHidden(zone, node) && !(lesson && IsDangerMapNode(type)))
            {
                const int32_t frame = frameOf(type);
                // This repeats addIcon's bound so that reading the slot's old frame stays in
                // range.
                if (icon < kLayerSize)
                {
                    CSpriteInstance& placed = m_icons[static_cast<size_t>(icon)];
                    const int32_t keep = placed.GetRenderSprite() != nullptr ? placed.GetRenderSprite()->m_frame : 0;
                    addIcon(at, frame >= 0 ? frame : keep);
                }
            }
            // The current marker goes on the player's node even when that node's own icon is
            // hidden.
            if (node == CurrentNode())
                PlaceIcon(m_icons[kCurrentMarker], at, 0);
        }
    }
    else
    {
        // Entering the hyperspace view drops any selected node.
        m_selectedNode = -1;
        m_titles.m_viewTitle = kHyperViewTitle;
        const int32_t zones = std::min(kMaxZones, m_manager.GetTable().GetZoneCount());
        for (int32_t z = 0; z < zones; ++z)
        {
            const CZoneRecord* record = GetRecord(z);
            const CZoneMapDef& map = record->m_mapDef;
            CSpriteInstance& picture = *m_hyperPictures[static_cast<size_t>(z)];
            // Every zone's picture and title is shown even while the zone is unrevealed; only its
            // transfer nodes wait for IsZoneRevealed.
            picture.SetPosition(map.m_hyperBgndPos, 1.0f, 1.0f);
            picture.Show();
            m_titles.m_zoneTitle[z] = titleOf(z);
            m_titles.m_zoneTitlePos[z] = map.m_hyperBgndTitlePos;
            m_titles.m_zoneTitleShown[z] = true;
            if (!IsZoneRevealed(z))
                continue;
            for (int32_t node = 0; node < map.GetNodeCount(); ++node)
            {
                if (map.GetNode(node)->m_type != MAP_NODE_TRANSFER)
                    continue;
                const CVector2 at = GetNodePosition(z, node, kHyperspaceView);
                addIcon(at, kTransferFrame);
                const CNodeState* state = record->m_zoneState.GetNodeState(node);
                if (state != nullptr && state->m_visited)
                    addVisited(at);
                if (z == zone && node == CurrentNode())
                    PlaceIcon(m_icons[kCurrentMarker], at, 0);
            }
        }
    }
}

void CZoneMap::Hide()
{
    for (CTiledSprite& background : m_normalBackgrounds)
        background.SetVisible(false);
    for (std::unique_ptr<CSpriteInstance>& picture : m_hyperPictures)
        picture->Hide();
    // The titles are cleared too, so nothing of the map stays drawn.
    for (CLayer* layer : {&m_icons, &m_visited, &m_dots, &m_movers, &m_groups})
        HideLayer(*layer);
    HideMarkerBars();
    m_titles.m_viewTitle = 0;
    for (bool& shown : m_titles.m_zoneTitleShown)
        shown = false;
}

// True when the group is one of the moves of the last node pass.
bool CZoneMap::IsMoving(const CNodeGroup& group) const
{
    const CGroupMoves& moves = m_manager.GetMoves();
    for (int32_t i = 0; i < moves.GetCount(); ++i)
        if (moves.Get(i).m_pGroup == &group)
            return true;
    return false;
}

// The summed mass of the group's used members; 1 (a barge's marker) when one of them mines.
int32_t CZoneMap::GroupMarkerFrame(const CNodeGroup& group, int32_t& mass) const
{
    const CZoneRecord* record = GetRecord(CurrentZone());
    int32_t frame = 0;
    for (const CNodeGroupMember& member : group.m_members)
    {
        // Unused slots count for nothing. So does every member when the current zone has no
        // record.
        if (!member.m_used || record == nullptr)
            continue;
        const CZoneResource* resource = record->GetResource(member.m_fromInfinite, member.m_resIdx);
        if (resource == nullptr)
            continue;
        // The mass is added to the caller's total rather than reset here, so ShowGroupMarkers sums
        // over all of a node's groups.
        mass += resource->m_mass;
        if (resource->m_isMining)
            frame = 1;
    }
    return frame;
}

// Places one marker per node of the current zone that holds groups, in the hyperspace view only on
// transfer nodes. Moving groups are left out of their node's total. The frame is the highest any
// group gives, so a node with one mining group shows the barge's marker. For example, groups of
// mass 100 and 80 sum to 180, which scales the marker to 1.5. A node whose groups sum to no mass
// gets no marker.
void CZoneMap::ShowGroupMarkers()
{
    HideLayer(m_groups);
    m_groupCount = 0;
    const int32_t zone = CurrentZone();
    CZoneRecord* record = m_manager.GetTable().GetRecord(zone);
    if (record == nullptr)
        return;
    const CZoneMapDef& map = record->m_mapDef;
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
    {
        CNodeState* state = record->m_zoneState.GetNodeState(node);
        if (state == nullptr || state->CountGroups() == 0)
            continue;
        if (m_view == kHyperspaceView && map.GetNode(node)->m_type != MAP_NODE_TRANSFER)
            continue;
        int32_t mass = 0;
        int32_t frame = 0;
        for (int32_t slot = 0; slot < CNodeState::kMaxGroups; ++slot)
        {
            const CNodeGroup* group = state->GetGroup(slot);
            if (group == nullptr || IsMoving(*group))
                continue;
            frame = std::max(frame, GroupMarkerFrame(*group, mass));
        }
        if (mass <= 0 || m_groupCount >= kLayerSize)
            continue;
        CSpriteInstance& marker = m_groups[static_cast<size_t>(m_groupCount++)];
        PlaceIcon(marker, GetNodePosition(zone, node, m_view) + kGroupOffset, frame);
        const float scale = GroupMarkerScale(mass);
        if (CRenderSprite* sprite = marker.GetRenderSprite())
        {
            sprite->m_scaleX = scale;
            sprite->m_scaleY = scale;
        }
        // During the arrival pause, markers are placed without raising the flag.
        if (m_state != kArrivalPause)
            m_raised.m_groupShown = true;
    }
}

// Gives a bar to each node of type normal, transfer or 3, in node order, until kLayerSize bars are
// used. A bar's maximum is the node's resource value. Its fill counts each live record, 1 for kind
// 1 and 5 for kind 2, capped at that maximum. For example, three kind-1 and two kind-2 rocks make
// 13, which shows as 10 of 10 when the value is 10.
void CZoneMap::ShowNodeBars()
{
    const int32_t zone = CurrentZone();
    const CZoneRecord* record = GetRecord(zone);
    m_barCount = 0;
    if (record == nullptr)
        return;
    const CZoneMapDef& map = record->m_mapDef;
    for (int32_t node = 0; node < map.GetNodeCount() && m_barCount < kLayerSize; ++node)
    {
        const int32_t type = map.GetNode(node)->m_type;
        if (type != MAP_NODE_NORMAL && type != MAP_NODE_TRANSFER && type != 3)
            continue;
        const CNodeState* state = record->m_zoneState.GetNodeState(node);
        const size_t index = static_cast<size_t>(m_barCount++);
        CHudBar& bar = *m_markerBars[index];
        bar.Show();
        // Bars sit 5 units up and left of the node, while group markers sit 8 units down and
        // right.
        CVector2 at = GetNodePosition(zone, node, kNormalView) - CVector2(5.0f, 5.0f);
        bar.SetPosition(at);
        int32_t stored = 0;
        int32_t maximum = 0;
        if (state != nullptr)
        {
            maximum = state->m_resourceValue;
            for (const CSectorObjectRecord& rock : state->m_records)
                if (rock.IsLive())
                    stored += rock.GetKind() == 1 ? 1 : rock.GetKind() == 2 ? 5 : 0;
        }
        bar.SetValue(static_cast<float>(maximum), static_cast<float>(std::min(maximum, stored)));
        // A node being mined by a barge blinks its bar. Outside the arrival pause, that also
        // raises the barge flag.
        m_barBlinks[index] = state != nullptr && state->m_bargeMining;
        if (m_barBlinks[index])
        {
            bar.UpdateBlink();
            if (m_state != kArrivalPause)
                m_raised.m_bargeShown = true;
        }
    }
    // Bars left over from an earlier call with more nodes are hidden.
    for (int32_t i = m_barCount; i < kLayerSize; ++i)
        m_markerBars[static_cast<size_t>(i)]->Hide();
}

void CZoneMap::DrawMarkerBars()
{
    for (std::unique_ptr<CHudBar>& bar : m_markerBars)
        if (bar->IsShown())
            bar->Draw(0, 0, true);
}

void CZoneMap::HideMarkerBars()
{
    for (std::unique_ptr<CHudBar>& bar : m_markerBars)
        bar->Hide();
    m_barCount = 0;
}

// The dots start skip units along the line, so they do not cover the node they leave. For example,
// from (0, 0) to (30, 40) the length is 50, and a skip of 10 starts the dots at (6, 8). A line no
// longer than the skip gets no dots, which also rules out dividing by a zero length.
void CZoneMap::PlaceDots(const CVector2& from, const CVector2& to, float skip)
{
    const CVector2 line = to - from;
    const float length = Distance(to, from);
    if (!(length > skip) || m_dotCount >= kLayerSize)
        return;
    const CVector2 start = from + line * (skip / length);
    // Only the room left in the dot layer is offered, and the count grows by what
    // PlaceSpritesAlongLine returns.
    m_dotCount += PlaceSpritesAlongLine(&m_dots[static_cast<size_t>(m_dotCount)], kLayerSize - m_dotCount, start, to,
                                        kDotSpacing);
}

// Draws the line only when the target zone is revealed and holds a transfer node linking back to
// the current zone.
void CZoneMap::DrawZoneLink(int32_t fromNode, int32_t towardsZone)
{
    if (!IsZoneRevealed(towardsZone))
        return;
    const int32_t zone = CurrentZone();
    const int32_t partner = FindPartner(towardsZone, zone);
    if (partner < 0)
        return;
    PlaceDots(GetNodePosition(zone, fromNode, kHyperspaceView),
              GetNodePosition(towardsZone, partner, kHyperspaceView), kHyperLineSkip);
    if (m_state != kArrivalPause)
        m_raised.m_zoneLinkShown = true;
}

// Rebuilds m_navNodes, the choices open to the player. In the normal view these are the current
// node plus every shown node within the zone's normal reach. In the hyperspace view they are the
// transfer nodes within kHyperReach, plus the partner node across the current transfer node's
// link, given as a packed reference.
void CZoneMap::ShowLinks()
{
    HideLayer(m_dots);
    m_dotCount = 0;
    m_navNodes.clear();
    const int32_t zone = CurrentZone();
    const int32_t current = CurrentNode();
    const CZoneRecord* record = GetRecord(zone);
    if (record == nullptr)
        return;
    const CZoneMapDef& map = record->m_mapDef;
    if (m_view == kNormalView)
    {
        const CVector2 from = GetNodePosition(zone, current, kNormalView);
        for (int32_t node = 0; node < map.GetNodeCount(); ++node)
        {
            if (IsNodeHidden(zone, node))
                continue;
            if (node == current)
            {
                m_navNodes.push_back(node);
                continue;
            }
            if (!map.IsWithin(current, node, GetNormalReach()))
                continue;
            PlaceDots(from, GetNodePosition(zone, node, kNormalView), kNormalLineSkip);
            m_navNodes.push_back(node);
        }
        return;
    }
    const CVector2 from = GetNodePosition(zone, current, kHyperspaceView);
    for (int32_t node = 0; node < map.GetNodeCount(); ++node)
    {
        const CMapNode* p = map.GetNode(node);
        if (p->m_type != MAP_NODE_TRANSFER)
            continue;
        // Links from other transfer nodes are drawn for show; only the current node's own link
        // becomes a choice, below.
        if (node != current && p->m_link != -1)
            DrawZoneLink(node, p->m_link);
        if (node == current)
        {
            m_navNodes.push_back(node);
            continue;
        }
        const CVector2 at = GetNodePosition(zone, node, kHyperspaceView);
        if (Distance(at, from) <= kHyperReach)
        {
            PlaceDots(from, at, kHyperLineSkip);
            m_navNodes.push_back(node);
        }
    }
    const CMapNode* here = map.GetNode(current);
    if (here != nullptr && here->m_type == MAP_NODE_TRANSFER && here->m_link != -1)
    {
        DrawZoneLink(current, here->m_link);
        const int32_t partner = FindPartner(here->m_link, zone);
        if (partner >= 0 && IsZoneRevealed(here->m_link))
            m_navNodes.push_back(MakeNodeRef(here->m_link, partner));
    }
}

CZoneMap& CZoneManager::GetZoneMap()
{
    // Made on first use: its pictures come from the zones the manager has read.
    if (m_pZoneMap == nullptr)
        m_pZoneMap = std::make_unique<CZoneMap>(*this);
    return *m_pZoneMap;
}
