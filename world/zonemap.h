#pragma once
// The zone map: the campaign's nodes drawn over each zone's background, in two views. The normal
// view shows the current zone's nodes with dotted lines to those within reach, markers for the
// alien groups stored there and a small resource bar per node; the hyperspace view shows every
// revealed zone as a small picture with its transfer nodes and the lines from zone to zone.
// The player picks a node with the mouse or the direction keys and travels there: a ship marker
// glides along while the stored groups make their moves and a minute of zone time passes.
//
// The map never calls up into the game flow: each frame's update hands back what happened
// (CZoneMapUpdate) and the titles to show (CZoneMapTitles), and the zone-map screen acts on them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "spritedef.h"
#include "spriteinstance.h"
#include "tiledsprite.h"
#include "vector2.h"
#include "zonemapupdate.h"

class CHudBar;
class CNodeGroup;
class CZoneManager;
class CZoneMapDef;
class CZoneRecord;

// Node references: a node index of the current zone (0 to 255), or a node of another zone
// packed as ((zone + 1) << 8) | node.
int32_t MakeNodeRef(int32_t zone, int32_t node);
int32_t NodeRefZone(int32_t reference);
int32_t NodeRefNode(int32_t reference);
// A group marker's scale for the summed mass of its members: 0.4 + mass / 150, within 0.5 to 1.5.
float GroupMarkerScale(int32_t mass);

inline bool IsNodeRef(int32_t value)
{
    return value >= 256;
}

// What the map's input is this frame: the game actions it reads and the mouse.
struct CZoneMapInput
{
    CVector2 m_mouse;
    bool m_leftHeld = false;
    bool m_rightDown = false;
    // Game actions 0 or 8 (select), 1 (back), 4 to 7 (up, down, left, right).
    bool m_select = false;
    bool m_back = false;
    bool m_up = false;
    bool m_down = false;
    bool m_left = false;
    bool m_right = false;
};

// The titles the screen's texts show: the view's, and each zone's with its place.
struct CZoneMapTitles
{
    static constexpr int32_t kZones = 5;
    // 0 while the map is hidden.
    uint32_t m_viewTitle = 0;
    uint32_t m_zoneTitle[kZones] = {};
    CVector2 m_zoneTitlePos[kZones];
    bool m_zoneTitleShown[kZones] = {};
    // The explored share of all zones and of the current zone, in whole percent.
    int32_t m_exploredAll = 0;
    int32_t m_exploredZone = 0;
};

class CZoneMap
{
public:
    static constexpr int32_t kLayerSize = 75;
    // The icons layer's first three instances are the markers; node icons take the rest.
    static constexpr int32_t kCurrentMarker = 0;
    static constexpr int32_t kSelectionMarker = 1;
    static constexpr int32_t kShipMarker = 2;
    static constexpr int32_t kFirstNodeIcon = 3;
    static constexpr int32_t kMaxNodeIcons = kLayerSize - kFirstNodeIcon;
    static constexpr int32_t kMaxZones = 5;
    // The tutorial step that teaches travel: no danger nodes, no going back, launching only at a
    // node with rocks.
    static constexpr int32_t kTravelLessonStep = 23;
    // Views.
    static constexpr int32_t kHyperspaceView = 0;
    static constexpr int32_t kNormalView = 1;
    // States.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kTravelling = 1;
    static constexpr int32_t kArrivalPause = 2;
    // Game milliseconds per unit of travel, of a blink, of the input guard; real ones of the pause.
    static constexpr uint32_t kTravelMsPerUnit = 40;
    static constexpr uint32_t kBlinkPeriod = 250;
    static constexpr uint32_t kInputGuard = 250;
    static constexpr uint32_t kArrivalPauseMs = 2500;
    // Stored groups heavier than this pull an arriving player into the node.
    static constexpr int32_t kPullMass = 40;
    static constexpr float kHitRadius = 8.0f;
    static constexpr float kHyperReach = 90.0f;
    static constexpr int32_t kDotSpacing = 5;
    // Map sprite layers.
    static constexpr int32_t kBackgroundLayer = 10;
    static constexpr int32_t kIconLayer = 11;
    static constexpr int32_t kMarkLayer = 12;
    static constexpr int32_t kBlinkLayer = 13;
    // Frames of the icon sheets.
    static constexpr int32_t kShipFrame = 3;
    static constexpr int32_t kDotFrame = 4;
    static constexpr int32_t kTransferFrame = 2;
    // The sheets.
    static constexpr const char* kIconSheet = "data\\sprites\\maps\\mapicons.spr";
    static constexpr const char* kGroupSheet = "data\\sprites\\maps\\mapiconsb.spr";
    static constexpr const char* kBarSheet = "data\\sprites\\particles\\particles2x.spr";

    // Loads the two icon sheets and every zone's pictures, and makes the 375 instances and 75
    // marker bars, all hidden.
    explicit CZoneMap(CZoneManager& manager);
    ~CZoneMap();
    CZoneMap(const CZoneMap&) = delete;
    CZoneMap& operator=(const CZoneMap&) = delete;

    // Lays out the view for the current zone and node.
    void Build(int32_t view);
    void Hide();
    void ShowGroupMarkers();
    void ShowNodeBars();
    // Draws the dotted lines from the current node and rebuilds the nodes that can be chosen.
    void ShowLinks();
    // The marker bars, in virtual-screen pixels (the game flow draws them in the front end).
    void DrawMarkerBars();
    void HideMarkerBars();
    // One frame of the map; travelRequested lets time pass at the current node.
    CZoneMapUpdate Update(bool travelRequested);

    // The choosers, run by the update while the map takes input.
    void PickNodeAtCursor();
    void StepSelection();

    // The reach of the normal view in the current zone (50 + 5 per zone index).
    int32_t GetNormalReach() const;
    // Whether the zone shows in the hyperspace view (its transfer nodes can be chosen).
    bool IsZoneRevealed(int32_t zone) const;
    // A boss or alien node the zone has not revealed yet: neither drawn nor picked.
    bool IsNodeHidden(int32_t zone, int32_t node) const;
    // A node of a zone at its place in a view.
    CVector2 GetNodePosition(int32_t zone, int32_t node, int32_t view) const;

    // The input the update reads; null (the default) reads the game's actions and the mouse.
    void SetInput(const CZoneMapInput* input) { m_pInput = input; }
    const CZoneMapTitles& GetTitles() const { return m_titles; }
    const std::vector<int32_t>& GetNavNodes() const { return m_navNodes; }
    // The layers, for a look at what is shown: icons, dots, groups, visited, movers.
    CSpriteInstance& GetIcon(int32_t index) { return m_icons[static_cast<size_t>(index)]; }
    CSpriteInstance& GetDot(int32_t index) { return m_dots[static_cast<size_t>(index)]; }
    CSpriteInstance& GetGroupMarker(int32_t index) { return m_groups[static_cast<size_t>(index)]; }
    CSpriteInstance& GetVisitedMark(int32_t index) { return m_visited[static_cast<size_t>(index)]; }
    CSpriteInstance& GetMover(int32_t index) { return m_movers[static_cast<size_t>(index)]; }
    CHudBar& GetMarkerBar(int32_t index) { return *m_markerBars[static_cast<size_t>(index)]; }
    CTiledSprite& GetNormalBackground(int32_t zone) { return m_normalBackgrounds[static_cast<size_t>(zone)]; }
    CSpriteInstance& GetHyperPicture(int32_t zone) { return *m_hyperPictures[static_cast<size_t>(zone)]; }

    int32_t m_view = kHyperspaceView;
    int32_t m_state = kIdle;
    uint32_t m_lastBlinkTime = 0;
    uint32_t m_lastInputTime = 0;
    uint32_t m_jumpStartTime = 0;
    int32_t m_fromNode = 0;
    int32_t m_fromZone = 0;
    int32_t m_selectedNode = -1;
    // The screen hands the map its input with this.
    bool m_active = false;
    bool m_inputEnabled = true;

private:
    using CLayer = std::array<CSpriteInstance, kLayerSize>;

    const CZoneRecord* GetRecord(int32_t zone) const;
    bool IsZoneCleared(int32_t zone) const;
    int32_t CurrentZone() const;
    int32_t CurrentNode() const;
    // Where a node or a packed reference is shown in the current view.
    CVector2 GetChoicePosition(int32_t choice) const;
    // The first transfer node of the zone that leads to the other zone; -1 for none.
    int32_t FindPartner(int32_t zone, int32_t towardsZone) const;
    void PlaceIcon(CSpriteInstance& icon, const CVector2& at, int32_t frame);
    void PlaceDots(const CVector2& from, const CVector2& to, float skip);
    void DrawZoneLink(int32_t fromNode, int32_t towardsZone);
    int32_t GroupMarkerFrame(const CNodeGroup& group, int32_t& mass) const;
    bool IsMoving(const CNodeGroup& group) const;
    void HideLayer(CLayer& layer);
    // The ship marker on the current node, in the marks' layer.
    void ShowShipMarker();
    // Moves the markers along; true once everything has arrived.
    bool AnimateTravel(uint32_t now);
    // Starts a travel to the selected node (or a minute's wait at the current one).
    void StartTravel(int32_t target, uint32_t now);
    CZoneMapInput ReadInput() const;
    bool IsMouseHit(const CZoneMapInput& input) const;

    CZoneManager& m_manager;
    CSpriteDef m_iconSheet;
    CSpriteDef m_groupSheet;
    std::array<std::unique_ptr<CSpriteDef>, kMaxZones> m_hyperDefs;
    std::array<CTiledSpriteDef, kMaxZones> m_normalDefs;
    std::array<std::unique_ptr<CSpriteInstance>, kMaxZones> m_hyperPictures;
    std::array<CTiledSprite, kMaxZones> m_normalBackgrounds;
    std::array<std::unique_ptr<CHudBar>, kLayerSize> m_markerBars;
    CLayer m_icons;
    CLayer m_dots;
    CLayer m_groups;
    CLayer m_visited;
    CLayer m_movers;
    int32_t m_dotCount = 0;
    int32_t m_groupCount = 0;
    int32_t m_barCount = 0;
    // The bars of nodes a mining barge works, which blink.
    std::array<bool, kLayerSize> m_barBlinks{};
    std::vector<int32_t> m_navNodes;
    CZoneMapTitles m_titles;
    // What this frame's drawing raised for the story, handed back by the update.
    CZoneMapUpdate m_raised;
    const CZoneMapInput* m_pInput = nullptr;
};
