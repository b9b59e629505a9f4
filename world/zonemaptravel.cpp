// The zone map's frame: choosing a node with the mouse or the direction keys, travelling there,
// the arrival pause at a node whose aliens pull the player in, and the select and back inputs.
#include <algorithm>
#include <cmath>

#include "clock.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "hudbar.h"
#include "mathutil.h"
#include "missionstate.h"
#include "nodegroup.h"
#include "playstate.h"
#include "rendersprite.h"
#include "renderer.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "uimanager.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
constexpr int32_t kSelectAction = 0;
constexpr int32_t kBackAction = 1;
constexpr int32_t kUpAction = 4;
constexpr int32_t kDownAction = 5;
constexpr int32_t kLeftAction = 6;
constexpr int32_t kRightAction = 7;
constexpr int32_t kSelectAction2 = 8;
// Starting the best angle at 90 degrees means StepSelection only takes a node whose angle to the
// pressed direction is strictly under 90, so it must lie ahead of that direction.
constexpr float kNoAngle = 90.0f;
constexpr float kNoDistance = 9999999.0f;
// The tolerance, per axis, within which Glide and AnimateTravel treat two points as the same
// place.
constexpr float kArrived = 0.0001f;
// A transfer gate's icon turns this many degrees every frame.
constexpr float kTransferTurn = -5.0f;

float Length(const CVector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// False when the game has no controls or no state for that action.
bool IsActionDown(int32_t action)
{
    CGameControls* controls = GetGameContext().GetControls();
    CActionState* state = controls != nullptr ? controls->GetAction(action) : nullptr;
    return state != nullptr && state->IsDown();
}

void EmptyKeyQueue()
{
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
}

// A marker moved from one point towards another at the travel speed; true once it is there.
bool Glide(const CVector2& start, const CVector2& end, uint32_t elapsed, CVector2& at)
{
    // A start and end closer than kArrived on both axes count as arrived at once. Otherwise the
    // marker covers elapsed / 40 units, capped at the line's length. For a 100-unit line, 2000 ms
    // puts it halfway and 4000 ms or more puts it on the end.
    const CVector2 line = end - start;
    at = end;
    if (std::fabs(line.x) < kArrived && std::fabs(line.y) < kArrived)
        return true;
    const float length = Length(line);
    const float travelled =
        std::min(length, static_cast<float>(elapsed) / static_cast<float>(CZoneMap::kTravelMsPerUnit));
    at = start + line * (travelled / length);
    return std::fabs(at.x - end.x) < kArrived && std::fabs(at.y - end.y) < kArrived;
}
} // namespace

// An input set with SetInput is returned as a copy. Without a UI manager the mouse fields keep
// their defaults: position (0, 0) and no buttons.
CZoneMapInput CZoneMap::ReadInput() const
{
    if (m_pInput != nullptr)
        return *m_pInput;
    CZoneMapInput input;
    input.m_select = IsActionDown(kSelectAction) || IsActionDown(kSelectAction2);
    input.m_back = IsActionDown(kBackAction);
    input.m_up = IsActionDown(kUpAction);
    input.m_down = IsActionDown(kDownAction);
    input.m_left = IsActionDown(kLeftAction);
    input.m_right = IsActionDown(kRightAction);
    if (g_pUIManager != nullptr)
    {
        int32_t x = 0;
        int32_t y = 0;
        g_pUIManager->GetMousePosition(x, y);
        input.m_mouse = CVector2(static_cast<float>(x), static_cast<float>(y));
        input.m_leftHeld = g_pUIManager->IsLeftMouseHeld();
        input.m_rightDown = g_pUIManager->IsRightMouseDown();
    }
    return input;
}

// The selection follows the cursor without a click; nothing under the cursor leaves the selection
// as it was. In the normal view the first visible node within 8 units of the mouse wins, either
// the current node or one within reach. In the hyperspace view the return gates of the zone the
// current node leads to are tried first, then this zone's transfer nodes within 90 units of the
// current one.
void CZoneMap::PickNodeAtCursor()
{
    const CVector2 mouse = ReadInput().m_mouse;
    const int32_t zone = CurrentZone();
    const int32_t current = CurrentNode();
    const CZoneRecord* record = GetRecord(zone);
    if (record == nullptr)
        return;
    const CZoneMapDef& map = record->m_mapDef;
    const auto under = [&mouse](const CVector2& at) { return Length(at - mouse) < kHitRadius; };
    int32_t picked = -1;
    if (m_view == kNormalView)
    {
        for (int32_t node = 0; node < map.GetNodeCount() && picked < 0; ++node)
        {
            if (IsNodeHidden(zone, node) || (node != current && !map.IsWithin(current, node, GetNormalReach())))
                continue;
            if (under(GetNodePosition(zone, node, kNormalView)))
                picked = node;
        }
    }
    else
    {
        const CMapNode* here = map.GetNode(current);
        if (here != nullptr && here->m_link >= 0 && IsZoneRevealed(here->m_link))
        {
            const CZoneRecord* linked = GetRecord(here->m_link);
            const int32_t count = linked != nullptr ? linked->m_mapDef.GetNodeCount() : 0;
            for (int32_t node = 0; node < count && picked < 0; ++node)
            {
                const CMapNode* d = linked->m_mapDef.GetNode(node);
                if (d->m_type == MAP_NODE_TRANSFER && d->m_link == zone &&
                    under(GetNodePosition(here->m_link, node, kHyperspaceView)))
                    picked = MakeNodeRef(here->m_link, node);
            }
        }
        const CVector2 from = GetNodePosition(zone, current, kHyperspaceView);
        for (int32_t node = 0; node < map.GetNodeCount() && picked < 0; ++node)
        {
            if (map.GetNode(node)->m_type != MAP_NODE_TRANSFER)
                continue;
            const CVector2 at = GetNodePosition(zone, node, kHyperspaceView);
            if (Length(at - from) <= kHyperReach && under(at))
                picked = node;
        }
    }
    if (picked < 0)
        return;
    PlaceIcon(m_icons[kSelectionMarker], GetChoicePosition(picked), 0);
    m_selectedNode = picked;
}

// Keys are checked in the order left, right, up, down, so only one direction counts per frame. Up
// is negative y, as on screen.
void CZoneMap::StepSelection()
{
    const CZoneMapInput input = ReadInput();
    CVector2 direction;
    if (input.m_left)
        direction = CVector2(-1.0f, 0.0f);
    else if (input.m_right)
        direction = CVector2(1.0f, 0.0f);
    else if (input.m_up)
        direction = CVector2(0.0f, -1.0f);
    else if (input.m_down)
        direction = CVector2(0.0f, 1.0f);
    else
        return;
    // Stamping the input time also feeds the 250 ms wait before Update calls the choosers again,
    // so a held key steps once every quarter second.
    m_lastInputTime = GetGameContext().GetGameTime();
    const int32_t origin = m_selectedNode != -1 ? m_selectedNode : CurrentNode();
    const CVector2 from = GetChoicePosition(origin);
    int32_t best = -1;
    float bestAngle = kNoAngle;
    float bestDistance = kNoDistance;
    CVector2 bestAt;
    for (int32_t entry : m_navNodes)
    {
        if (entry == origin)
            continue;
        const CVector2 at = GetChoicePosition(entry);
        const CVector2 d = at - from;
        const float length = Length(d);
        if (!(length > 0.0f))
            continue;
        const float dot = std::max(-1.0f, std::min(1.0f, (d.x * direction.x + d.y * direction.y) / length));
        const float angle = std::acos(dot) * 180.0f / 3.1415927f;
        EmptyKeyQueue();
        // A candidate replaces the best only when both its angle and its distance are lower, so
        // the result depends on the order of m_navNodes. With right pressed, a node at (10, 0)
        // beats one at (20, 5) in either order. A node 30 units away at 5 degrees, met after one
        // 20 units away at 10 degrees, is passed over.
        if (angle < bestAngle && length < bestDistance)
        {
            best = entry;
            bestAngle = angle;
            bestDistance = length;
            bestAt = at;
        }
    }
    // Landing back on the current node clears the selection rather than marking the node the
    // player is already at.
    if (best == -1 || best == CurrentNode())
    {
        m_selectedNode = -1;
        m_icons[kSelectionMarker].Hide();
        return;
    }
    PlaceIcon(m_icons[kSelectionMarker], bestAt, 0);
    m_selectedNode = best;
}

void CZoneMap::ShowShipMarker()
{
    // The ship sprite is moved to the marks' layer before placing, so it stays in that layer
    // whichever layer it was in before.
    CSpriteInstance& ship = m_icons[kShipMarker];
    if (CRenderSprite* sprite = ship.GetRenderSprite(); sprite != nullptr && g_pSpriteManager != nullptr)
        g_pSpriteManager->MoveSpriteToLayer(sprite, kMarkLayer);
    PlaceIcon(ship, GetNodePosition(CurrentZone(), CurrentNode(), m_view), kShipFrame);
}

bool CZoneMap::AnimateTravel(uint32_t now)
{
    // m_lastInputTime was set to the start time by StartTravel, so elapsed is the game time since
    // the travel began.
    const uint32_t elapsed = now - m_lastInputTime;
    bool arrived = true;
    const int32_t zone = CurrentZone();
    const CVector2 start = GetNodePosition(m_fromZone, m_fromNode, m_view);
    const CVector2 end = GetNodePosition(zone, CurrentNode(), m_view);
    CVector2 at;
    // A wait at the current node has start equal to end, so the ship is not moved and counts as
    // arrived.
    if (!(std::fabs(end.x - start.x) < kArrived && std::fabs(end.y - start.y) < kArrived))
    {
        arrived = Glide(start, end, elapsed, at);
        PlaceIcon(m_icons[kShipMarker], at, kShipFrame);
    }
    const CGroupMoves& moves = m_manager.GetMoves();
    // Group moves are drawn only in the normal view, at most one mover per layer slot (75), offset
    // 8 units from the nodes and scaled by their mass. In the hyperspace view only the ship
    // decides arrival.
    if (m_view == kNormalView)
    {
        for (int32_t i = 0; i < moves.GetCount() && i < kLayerSize; ++i)
        {
            const CGroupMove& move = moves.Get(i);
            if (move.m_pGroup == nullptr)
                continue;
            int32_t mass = 0;
            const int32_t frame = GroupMarkerFrame(*move.m_pGroup, mass);
            const float scale = GroupMarkerScale(mass);
            const CVector2 offset(8.0f, 8.0f);
            const bool there = Glide(GetNodePosition(zone, move.m_fromNode, kNormalView) + offset,
                                     GetNodePosition(zone, move.m_toNode, kNormalView) + offset, elapsed, at);
            CSpriteInstance& mover = m_movers[static_cast<size_t>(i)];
            PlaceIcon(mover, at, frame);
            if (CRenderSprite* sprite = mover.GetRenderSprite())
            {
                sprite->m_scaleX = scale;
                sprite->m_scaleY = scale;
            }
            arrived = arrived && there;
        }
    }
    if (!arrived)
        return false;
    // The manager's moves are cleared only once every marker is there, so each frame until then
    // replays them from the same start.
    m_manager.ClearMoves();
    m_state = kIdle;
    const CZoneRecord* record = GetRecord(zone);
    const CNodeState* state = record != nullptr ? record->m_zoneState.GetNodeState(CurrentNode()) : nullptr;
    // Only groups weighing more than kPullMass pull: a total mass of 41 pauses, 40 does not. The
    // pause is timed on the real clock, not game time.
    if (state != nullptr && state->CountGroups() > 0 && state->GetGroupMass(*record) > kPullMass &&
        !GetGameContext().GetPlayState().m_noSucking)
    {
        m_state = kArrivalPause;
        m_raised.m_pauseStarted = true;
        m_jumpStartTime = GetClock().GetMilliseconds();
    }
    return true;
}

void CZoneMap::StartTravel(int32_t target, uint32_t now)
{
    m_state = kTravelling;
    m_fromNode = CurrentNode();
    m_fromZone = CurrentZone();
    // For a move into another zone, the old zone's time is read before the switch, so the station
    // projects are moved from the old clock to the new one. The zone is built before the node is
    // set in it.
    if (IsNodeRef(target))
    {
        const int32_t zone = NodeRefZone(target);
        const int32_t oldZone = CurrentZone();
        if (zone != oldZone)
        {
            const uint32_t oldTime = m_manager.GetZoneTime();
            m_manager.SetCurrentZone(zone);
            m_manager.GetStationEconomy().MoveProjectsToZoneClock(oldTime, m_manager.GetZoneTime());
            m_manager.BuildZone(zone);
        }
        m_manager.SetCurrentNode(NodeRefNode(target));
    }
    else
    {
        m_manager.SetCurrentNode(target);
    }
    m_selectedNode = -1;
    // Restarts both the glide clock read by AnimateTravel and the input guard.
    m_lastInputTime = now;
    // Called after the current node is set, so the update works with the destination. The moves it
    // leaves in the manager are what AnimateTravel animates.
    m_manager.Update(true);
}

// Only a held left button counts. When the selection is in another zone, any held click confirms
// it. Otherwise the mouse must be within 8 units of the selected node, or of the current node when
// none is selected, or over a gate of the linked zone that leads back here, placed as in the
// hyperspace view.
bool CZoneMap::IsMouseHit(const CZoneMapInput& input) const
{
    if (!input.m_leftHeld)
        return false;
    if (IsNodeRef(m_selectedNode))
        return true;
    const int32_t zone = CurrentZone();
    const int32_t node = m_selectedNode != -1 ? m_selectedNode : CurrentNode();
    if (Length(GetNodePosition(zone, node, m_view) - input.m_mouse) < kHitRadius)
        return true;
    const CZoneRecord* record = GetRecord(zone);
    const CMapNode* n = record != nullptr ? record->m_mapDef.GetNode(node) : nullptr;
    const CZoneRecord* linked = n != nullptr && n->m_link >= 0 ? GetRecord(n->m_link) : nullptr;
    if (linked == nullptr)
        return false;
    for (int32_t other = 0; other < linked->m_mapDef.GetNodeCount(); ++other)
    {
        const CMapNode* d = linked->m_mapDef.GetNode(other);
        if (d->m_type == MAP_NODE_TRANSFER && d->m_link == zone &&
            Length(GetNodePosition(n->m_link, other, kHyperspaceView) - input.m_mouse) < kHitRadius)
            return true;
    }
    return false;
}

CZoneMapUpdate CZoneMap::Update(bool travelRequested)
{
    // m_raised is reset each frame; drawing calls during the frame set its fields through result,
    // and they are handed back.
    m_raised = CZoneMapUpdate();
    CZoneMapUpdate& result = m_raised;
    const uint32_t now = GetGameContext().GetGameTime();
    for (CSpriteInstance& icon : m_icons)
    {
        CRenderSprite* sprite = icon.GetRenderSprite();
        // Any icon showing the transfer frame turns 5 degrees a frame. fmod keeps the angle within
        // one turn, on the negative side.
        if (sprite != nullptr && sprite->m_frame == kTransferFrame)
            sprite->m_angle = std::fmod(sprite->m_angle + DegreesToRadians(kTransferTurn), 2.0f * 3.1415927f);
    }

    if (m_state == kArrivalPause)
    {
        const uint32_t real = GetClock().GetMilliseconds();
        // The real clock is compared with unsigned subtraction, so a wrapped counter still yields
        // the elapsed time.
        if (real - m_jumpStartTime > kArrivalPauseMs)
        {
            if (m_view == kNormalView)
            {
                Hide();
                m_state = kIdle;
                m_active = false;
                result.m_launched = true;
            }
            else
            {
                // From the hyperspace view the pause restarts once in the normal view, so the
                // player sees the arrival node for a second 2500 ms before launching.
                m_jumpStartTime = real;
                HideLayer(m_movers);
                Hide();
                m_view = kNormalView;
                ShowNodeBars();
                Build(kNormalView);
                ShowGroupMarkers();
                ShowShipMarker();
            }
        }
        // A fresh result carries only the launch, so anything the rebuild raised during the pause
        // is dropped.
        CZoneMapUpdate paused;
        paused.m_launched = result.m_launched;
        return paused;
    }

    if (m_state == kIdle)
    {
        HideLayer(m_movers);
        if (m_view == kNormalView)
            ShowNodeBars();
        else
            HideMarkerBars();
        ShowGroupMarkers();
        ShowShipMarker();
        if (!m_active)
            m_icons[kCurrentMarker].Hide();
        m_titles.m_exploredAll = m_manager.GetExploredPercent(m_titles.m_exploredZone);
    }
    if (m_state == kTravelling)
    {
        // Stored groups are hidden while the movers carry them, and nothing after this reads input
        // during travel.
        HideLayer(m_groups);
        if (AnimateTravel(now))
            result.m_arrived = true;
        if (m_active)
            ShowGroupMarkers();
        return result;
    }
    // A requested wait travels to the current node: the glide is skipped and the ship hidden. The
    // frame then goes on with the state already travelling.
    if (travelRequested)
    {
        StartTravel(CurrentNode(), now);
        m_icons[kShipMarker].Hide();
    }

    // An inactive map still animates travel above, but drops the selection and the link dots.
    if (!m_active)
    {
        m_icons[kSelectionMarker].Hide();
        m_selectedNode = -1;
        HideLayer(m_dots);
        return result;
    }
    const int32_t zone = CurrentZone();
    const CZoneRecord* record = GetRecord(zone);
    const int32_t type = record != nullptr ? record->m_mapDef.GetNodeType(CurrentNode()) : -1;
    result.m_atTransfer = type == MAP_NODE_TRANSFER;
    result.m_atDanger = IsDangerMapNode(type);

    const uint32_t sinceInput = now - m_lastInputTime;
    const uint32_t sinceBlink = now - m_lastBlinkTime;
    // The current marker toggles every 250 ms while idle, and a selected node's marker blinks with
    // it.
    if (sinceBlink > kBlinkPeriod && m_state == kIdle)
    {
        m_lastBlinkTime = now;
        CSpriteInstance& marker = m_icons[kCurrentMarker];
        const bool shown = marker.GetRenderSprite() != nullptr && marker.GetRenderSprite()->IsVisible();
        if (shown)
        {
            marker.Hide();
            if (m_selectedNode != -1)
                m_icons[kSelectionMarker].Hide();
        }
        else
        {
            if (CRenderSprite* sprite = marker.GetRenderSprite(); sprite != nullptr && g_pSpriteManager != nullptr)
                g_pSpriteManager->MoveSpriteToLayer(sprite, kBlinkLayer);
            PlaceIcon(marker, GetNodePosition(zone, CurrentNode(), m_view), 0);
            if (m_selectedNode != -1)
                m_icons[kSelectionMarker].Show();
        }
    }
    // The current-node marker and the ship marker take turns.
    if (m_icons[kCurrentMarker].GetRenderSprite() != nullptr && m_icons[kCurrentMarker].GetRenderSprite()->IsVisible())
        m_icons[kShipMarker].Hide();

    const CZoneMapInput input = ReadInput();
    const bool lesson = GetMissionState().m_tutorialStep == kTravelLessonStep;
    if (input.m_back || input.m_rightDown)
    {
        // During the travel lesson, back and right-click are ignored entirely.
        if (sinceInput < kInputGuard || lesson)
            return result;
        // Back from a transfer node in the normal view opens the hyperspace view. Any other back,
        // including every back from the hyperspace view, leaves the map.
        if (m_view == kNormalView && type == MAP_NODE_TRANSFER)
        {
            Hide();
            Build(kHyperspaceView);
            m_selectedNode = -1;
            m_icons[kSelectionMarker].Hide();
        }
        else
        {
            m_active = false;
            m_icons[kCurrentMarker].Show();
            result.m_back = true;
        }
        EmptyKeyQueue();
        m_lastInputTime = now;
        return result;
    }
    if (input.m_select || IsMouseHit(input))
    {
        if (sinceInput < kInputGuard)
            return result;
        // A node of another zone never equals the current node, so selecting one always starts a
        // travel.
        if (m_state == kIdle && m_inputEnabled && m_selectedNode != -1 && m_selectedNode != CurrentNode())
        {
            StartTravel(m_selectedNode, now);
        }
        else if (m_view == kNormalView)
        {
            bool allowed = true;
            // In zone 0 during the lesson, launching needs a live minable asteroid at the node and
            // a node other than the start.
            if (lesson && zone == 0 && record != nullptr)
            {
                const CNodeState* state = record->m_zoneState.GetNodeState(CurrentNode());
                bool rocks = false;
                if (state != nullptr)
                    for (const CSectorObjectRecord& rock : state->m_records)
                        rocks = rocks || (rock.IsLive() && IsMinableAsteroidKind(rock.GetKind()));
                allowed = rocks && CurrentNode() != record->m_mapDef.m_startNode;
            }
            if (allowed)
            {
                Hide();
                m_active = false;
                result.m_launched = true;
            }
        }
        else
        {
            Hide();
            Build(kNormalView);
            m_selectedNode = -1;
            m_icons[kSelectionMarker].Hide();
        }
        m_lastInputTime = now;
        EmptyKeyQueue();
        return result;
    }
    if (m_state == kIdle && m_inputEnabled)
    {
        ShowLinks();
        // The same 250 ms as kInputGuard. The cursor pick runs first, so a direction key in the
        // same frame steps from the picked node and overrides it.
        if (sinceInput > 249)
        {
            PickNodeAtCursor();
            StepSelection();
        }
    }
    else
    {
        // The link dots are hidden whenever the map is not idle or its input is disabled.
        HideLayer(m_dots);
    }
    return result;
}
