/*
 * Runs the ship construction screen over the design in one storage slot. Each Update rebuilds the
 * cursor's cell map from the hull and the placed pods, hides every pooled sprite, redraws the
 * slots and pods and then either the cursor or the carried part, and finally lets HandleCursor
 * read the mouse and keys. Sprites come from eight fixed pools, one per sheet, which refill from
 * the start each frame. A part is taken up with PickUpComponent, DrawCarried decides each frame
 * whether it fits at the cursor, and only then does a select press place it through PlaceCarried.
 * PlaceCarried takes the part from the stores, writes it into the design's record and pauses
 * input; m_select and m_back report presses to the screen.
 */
#include "shipconstruct.h"

#include <algorithm>
#include <string>

#include "componentdef.h"
#include "componentlibrary.h"
#include "filelog.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "hulldef.h"
#include "rendersprite.h"
#include "shipconfig.h"
#include "spritemanager.h"
#include "uimanager.h"
#include "worldinterface.h"

namespace
{
// Indexed by Sheet: the four frame sheets come first, then the icon sheets in the same shape
// order, which FrameSheet relies on.
const char* const kSheetNames[CShipConstruct::SHEET_COUNT] = {
    "frame16x16", "frame16x32", "frame32x16", "frame32x32", "icons16x16", "icons16x32", "icons32x16", "icons32x32",
};
const char kSheetFolder[] = "data\\frontend\\shipconstruct\\icons\\";

// Only kWhite carries alpha; the other colours are plain RGB and get full alpha from PulseColour.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGreen = 0x00FF00u;
constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kPulseWhite = 0xFFFFFFu;
constexpr uint32_t kFitsColour = 0x80FF80u;
constexpr uint32_t kRefusedColour = 0xFF8080u;
// Half a cell: the centre of a two-cell picture lies this far past its first cell's centre.
constexpr float kHalfCell = CShipConstruct::kCellSize * 0.5f;

// The cells a shape covers, from its top-left cell. A filled pod without a shape still takes
// its own cell, so that nothing is placed over it.
struct CShapeCells
{
    // Only the first m_count entries of m_dx and m_dy are used.
    int32_t m_count;
    int32_t m_dx[4];
    int32_t m_dy[4];
};

CShapeCells CellsOf(PodShape shape)
{
    // Example: a two-by-two pod at (3,4) covers (3,4), (4,4), (3,5) and (4,5); any unlisted shape
    // covers only its own cell.
    switch (shape)
    {
    case POD_SHAPE_TWO_HORIZ:
        return {2, {0, 1}, {0, 0}};
    case POD_SHAPE_TWO_VERT:
        return {2, {0, 0}, {0, 1}};
    case POD_SHAPE_TWO_BY_TWO:
        return {4, {0, 1, 0, 1}, {0, 0, 1, 1}};
    default:
        return {1, {0}, {0}};
    }
}

// The icon sheet of a shape and how far its picture's centre lies from its top-left cell's.
CShipConstruct::Sheet IconSheet(PodShape shape)
{
    switch (shape)
    {
    case POD_SHAPE_TWO_HORIZ:
        return CShipConstruct::SHEET_ICONS_32X16;
    case POD_SHAPE_TWO_VERT:
        return CShipConstruct::SHEET_ICONS_16X32;
    case POD_SHAPE_TWO_BY_TWO:
        return CShipConstruct::SHEET_ICONS_32X32;
    default:
        return CShipConstruct::SHEET_ICONS_16X16;
    }
}

CShipConstruct::Sheet FrameSheet(PodShape shape)
{
    // Subtracting the first icon sheet gives the frame sheet of the same shape (32x16 icons give
    // the 32x16 frame), as long as Sheet follows kSheetNames' order.
    return static_cast<CShipConstruct::Sheet>(IconSheet(shape) - CShipConstruct::SHEET_ICONS_16X16);
}

CVector2 ShapeOffset(PodShape shape)
{
    switch (shape)
    {
    case POD_SHAPE_TWO_HORIZ:
        return CVector2(kHalfCell, 0.0f);
    case POD_SHAPE_TWO_VERT:
        return CVector2(0.0f, kHalfCell);
    case POD_SHAPE_TWO_BY_TWO:
        return CVector2(kHalfCell, kHalfCell);
    default:
        return CVector2();
    }
}

bool IsGridIndex(int32_t value)
{
    // Valid grid indices run from 0 to kGridCells - 1.
    return value >= 0 && value < CShipConstruct::kGridCells;
}

// Integer parts, as the cursor and the pods' cells hold whole numbers.
int32_t Whole(float value)
{
    // NaN and values far outside the grid never name a cell; keep them off it without overflow.
    if (!(value > -1000.0f && value < 1000.0f))
        return -1000;
    // The cast truncates toward zero, so 3.9 gives cell 3 and -0.5 gives cell 0.
    return static_cast<int32_t>(value);
}

// The weapon group a placed weapon joins: missiles and bombs the second trigger, the rest the
// first; 0 for a part that joins none.
int32_t WeaponGroupFor(ComponentType type)
{
    if (!IsWeaponType(type))
        return 0;
    // Any other weapon type joins group 1.
    return type == COMPONENT_WEAPON_MISSILE || type == COMPONENT_BOMB ? 2 : 1;
}

bool IsActionDown(CGameControls* controls, int32_t action)
{
    // A missing controls object or action reads as not held.
    const CActionState* state = controls != nullptr ? controls->GetAction(action) : nullptr;
    return state != nullptr && state->IsDown();
}
} // namespace

CShipConstruct::CShipConstruct() = default;

CShipConstruct::~CShipConstruct()
{
    ReleaseSprites();
}

void CShipConstruct::ReleaseSprites()
{
    // Instances are released before the sprite definitions they were created from.
    for (auto& sheet : m_sprites)
        for (CSpriteInstance& sprite : sheet)
            sprite.Release();
    for (CSpriteDef& def : m_defs)
        def.Release();
}

bool CShipConstruct::Init()
{
    // Init may run more than once; earlier sprites and definitions are dropped first.
    ReleaseSprites();
    bool loaded = true;
    for (int32_t sheet = 0; sheet < SHEET_COUNT; ++sheet)
    {
        const std::string path = std::string(kSheetFolder) + kSheetNames[sheet] + ".spr";
        // A sheet that fails to load is logged and makes Init return false, but its instances are
        // still created and the other sheets still load.
        if (!m_defs[sheet].LoadFile(path.c_str(), true))
        {
            LogFileMessage("Ship construction: %s could not be loaded; its pictures are not drawn", path.c_str());
            loaded = false;
        }
        for (CSpriteInstance& sprite : m_sprites[sheet])
        {
            // Every pool entry is created once here; after that each frame only shows, hides and
            // moves it.
            sprite.Create(&m_defs[sheet], kSlotLayer);
            if (CRenderSprite* render = sprite.GetRenderSprite())
            {
                render->SetPixelSnap();
                render->SetScreenScaled();
            }
        }
    }
    m_paused = false;
    m_select = false;
    m_back = false;
    m_carrying = false;
    m_placementValid = false;
    for (int32_t& used : m_spritesUsed)
        used = 0;
    m_pulseTime = 0;
    m_lastStepTime = 0;
    // The edited slot stays 1 until BeginEdit names another.
    m_editedSlot = 1;
    m_origin = CVector2();
    return loaded;
}

void CShipConstruct::BeginEdit(int32_t slot, const CVector2& origin)
{
    m_editedSlot = slot;
    m_origin = origin;
    m_cursor = CVector2();
    // The cursor starts at (0,0) when the hull is missing or has no slots.
    const CHullDef* hull = GetHullDef();
    if (hull != nullptr && hull->GetNumSlots() > 0)
    {
        const CVector2& first = hull->m_slots[0].m_position;
        // The cursor stays on the grid even for a slot off it.
        m_cursor = CVector2(static_cast<float>(std::clamp(Whole(first.x), 0, kGridCells - 1)),
                            static_cast<float>(std::clamp(Whole(first.y), 0, kGridCells - 1)));
    }
    // The map is built before the first key can move the cursor.
    BuildCellMap();
    // Clearing the step time keeps an earlier step from holding back the first press on this
    // design.
    m_lastStepTime = 0;
    m_pulseTime = 0;
    m_select = false;
    m_back = false;
    m_placementValid = false;
}

CShipConfig* CShipConstruct::GetConfig() const
{
    // The library given to this screen wins; otherwise the running level's library is used.
    const CComponentLibrary* library = m_pLibrary != nullptr ? m_pLibrary : GetLevelComponentLibrary();
    return library != nullptr ? library->GetShipConfig(m_editedSlot) : nullptr;
}

const CHullDef* CShipConstruct::GetHullDef() const
{
    const CShipConfig* config = GetConfig();
    return config != nullptr ? config->GetHullDef() : nullptr;
}

const CComponentDef* CShipConstruct::FindDef(ComponentType type, int32_t definition) const
{
    const CShipConfig* config = GetConfig();
    // Definitions are looked up through the design's own library, the one its indices refer to.
    const CComponentLibrary* library = config != nullptr ? config->GetLibrary() : nullptr;
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    return category != nullptr ? category->GetItem(definition) : nullptr;
}

const CHullSlot* CShipConstruct::GetHullSlotAtCell(int32_t x, int32_t y) const
{
    const CHullDef* hull = GetHullDef();
    if (hull == nullptr)
        return nullptr;
    for (const CHullSlot& slot : hull->m_slots)
    {
        // The compare is exact, so a slot whose position is not a whole number is never found on
        // the grid.
        if (slot.m_position.x == static_cast<float>(x) && slot.m_position.y == static_cast<float>(y))
            return &slot;
    }
    return nullptr;
}

CShipConfigPod* CShipConstruct::GetPodAtCell(int32_t x, int32_t y) const
{
    CShipConfig* config = GetConfig();
    if (config == nullptr)
        return nullptr;
    for (int32_t i = 0; i < config->m_numPods; ++i)
    {
        CShipConfigPod& pod = config->m_pods[i];
        // Both sides are truncated; the first record of any kind whose cell truncates to (x, y) is
        // returned, empty records included.
        if (Whole(pod.m_topLeft.x) == x && Whole(pod.m_topLeft.y) == y)
            return &pod;
    }
    return nullptr;
}

bool CShipConstruct::IsCellFree(int32_t x, int32_t y) const
{
    const CShipConfig* config = GetConfig();
    if (config == nullptr)
        return true;
    for (int32_t i = 0; i < config->m_numPods; ++i)
    {
        const CShipConfigPod& pod = config->m_pods[i];
        // Only filled records block cells; empty ones never do.
        if (pod.m_type == COMPONENT_NONE)
            continue;
        const CComponentDef* def = config->GetPodDef(i);
        // A record whose definition cannot be resolved blocks only its top-left cell.
        const CShapeCells cells = CellsOf(def != nullptr ? def->m_podShape : POD_SHAPE_ONE);
        for (int32_t c = 0; c < cells.m_count; ++c)
        {
            if (Whole(pod.m_topLeft.x) + cells.m_dx[c] == x && Whole(pod.m_topLeft.y) + cells.m_dy[c] == y)
                return false;
        }
    }
    return true;
}

bool CShipConstruct::CanPlace(ComponentType type, int32_t definition, int32_t dx, int32_t dy) const
{
    // dx and dy pick which cell of the carried shape is tested, relative to the cursor.
    const CHullSlot* slot = GetHullSlotAtCell(Whole(m_cursor.x) + dx, Whole(m_cursor.y) + dy);
    if (slot == nullptr)
        return false;
    const CComponentDef* def = FindDef(type, definition);
    if (def == nullptr)
        return false;
    // Drones and bombs are no weapons to the slots: only a slot meant for them takes them.
    const bool weapon = IsWeaponType(type) && type != COMPONENT_DRONE && type != COMPONENT_BOMB;
    // A slot that excludes this exact type refuses it before any other rule applies.
    if (slot->m_exclude == type)
        return false;
    if (slot->m_specific != COMPONENT_NONE)
    {
        // A slot meant for one type takes only that type, while weapons need a slot marked for any
        // weapon. Example: a slot meant for engines refuses every weapon.
        if (weapon ? slot->m_specific != COMPONENT_ANY_WEAPON : slot->m_specific != type)
            return false;
    }
    // An engine's exhaust needs the outside.
    if (type == COMPONENT_ENGINE && dx == 0 && slot->m_internal)
        return false;
    // A weapon fires from an external cell: a one-cell weapon never stands inside, a two-cell
    // one only with its left cell (it fires from its right one).
    if (weapon && slot->m_internal)
    {
        // Vertical and two-by-two weapons are not refused here, whichever of their cells stands
        // inside.
        if (def->m_podShape == POD_SHAPE_ONE || (def->m_podShape == POD_SHAPE_TWO_HORIZ && dx == 1))
            return false;
    }
    return true;
}

void CShipConstruct::BuildCellMap()
{
    // Each cell starts by mapping to itself.
    for (int32_t x = 0; x < kGridCells; ++x)
        for (int32_t y = 0; y < kGridCells; ++y)
            m_cellMap[x][y] = CCell{x, y};

    // The cursor stays within the rows and columns that hold hull slots.
    bool row[kGridCells] = {};
    bool column[kGridCells] = {};
    if (const CHullDef* hull = GetHullDef())
    {
        // The slots that GetHullSlotAtCell finds on a cell of the grid: whole positions in it.
        for (const CHullSlot& slot : hull->m_slots)
        {
            const int32_t x = Whole(slot.m_position.x);
            const int32_t y = Whole(slot.m_position.y);
            if (IsGridIndex(x) && IsGridIndex(y) && static_cast<float>(x) == slot.m_position.x &&
                static_cast<float>(y) == slot.m_position.y)
                row[y] = column[x] = true;
        }
    }
    const auto first = [](const bool* marks) {
        // first gives kGridCells when no mark is set, and last gives -1.
        return static_cast<int32_t>(std::find(marks, marks + kGridCells, true) - marks);
    };
    const auto last = [](const bool* marks) {
        int32_t i = kGridCells - 1;
        while (i >= 0 && !marks[i])
            --i;
        return i;
    };
    const int32_t firstRow = first(row);
    const int32_t lastRow = last(row);
    const int32_t firstColumn = first(column);
    const int32_t lastColumn = last(column);
    // No marked row means no slot lies on the grid, and the map stays the identity. Example: with
    // slots only in rows 2 to 6 and columns 3 to 7, cell (0,0) maps to (3,2) and (9,9) maps to
    // (7,6).
    if (firstRow < kGridCells)
    {
        for (int32_t x = 0; x < kGridCells; ++x)
        {
            for (int32_t y = 0; y < kGridCells; ++y)
            {
                CCell& cell = m_cellMap[x][y];
                cell.y = std::clamp(cell.y, firstRow, lastRow);
                cell.x = std::clamp(cell.x, firstColumn, lastColumn);
            }
        }
    }

    // A pod of several cells is one stop, at its top-left cell. Cells past the grid's edge are
    // not in the map.
    const CShipConfig* config = GetConfig();
    if (config == nullptr)
        return;
    for (int32_t i = 0; i < config->m_numPods; ++i)
    {
        const CShipConfigPod& pod = config->m_pods[i];
        const CComponentDef* def = config->GetPodDef(i);
        if (pod.m_type == COMPONENT_NONE || def == nullptr)
            continue;
        const int32_t px = Whole(pod.m_topLeft.x);
        const int32_t py = Whole(pod.m_topLeft.y);
        // Cells off the grid are skipped, so a horizontal pod in the last column maps nothing for
        // its right half.
        const auto map = [this](int32_t x, int32_t y, const int32_t* mx, const int32_t* my) {
            if (!IsGridIndex(x) || !IsGridIndex(y))
                return;
            if (mx != nullptr)
                m_cellMap[x][y].x = *mx;
            if (my != nullptr)
                m_cellMap[x][y].y = *my;
        };
        switch (def->m_podShape)
        {
        case POD_SHAPE_TWO_HORIZ:
            // Example: a horizontal pod at (3,4) maps (4,4) to x 3 and leaves the y that the row
            // clamp set.
            map(px + 1, py, &px, nullptr);
            break;
        case POD_SHAPE_TWO_VERT:
            map(px, py + 1, nullptr, &py);
            break;
        case POD_SHAPE_TWO_BY_TWO:
            // All three extra cells of a two-by-two pod map to its top-left cell on both axes.
            map(px + 1, py, &px, &py);
            map(px + 1, py + 1, &px, &py);
            map(px, py + 1, &px, &py);
            break;
        default:
            break;
        }
    }
}

const CShipConstruct::CCell& CShipConstruct::GetMappedCellEntry(int32_t x, int32_t y) const
{
    // Coordinates outside the grid are clamped, so any pair reads an entry.
    return m_cellMap[std::clamp(x, 0, kGridCells - 1)][std::clamp(y, 0, kGridCells - 1)];
}

CVector2 CShipConstruct::GetMappedCell(const CVector2& cell) const
{
    const CCell& entry = GetMappedCellEntry(Whole(cell.x), Whole(cell.y));
    return CVector2(static_cast<float>(entry.x), static_cast<float>(entry.y));
}

CVector2 CShipConstruct::GetCellCentre(int32_t x, int32_t y) const
{
    // Example: cell (2,3) lies at the origin plus kGridLeft and 2.5 cells across, and kGridTop and
    // 3.5 cells down.
    return m_origin + CVector2(kGridLeft + kCellSize * static_cast<float>(x) + kHalfCell,
                               kGridTop + kCellSize * static_cast<float>(y) + kHalfCell);
}

void CShipConstruct::HideAll()
{
    for (auto& sheet : m_sprites)
    {
        for (CSpriteInstance& sprite : sheet)
        {
            sprite.Hide();
            if (CRenderSprite* render = sprite.GetRenderSprite())
                render->m_colour = kWhite;
        }
    }
}

const CRenderSprite* CShipConstruct::GetDrawnSprite(Sheet sheet, int32_t index) const
{
    // Only entries handed out since the last Update count; any other index reads as null.
    if (sheet < 0 || sheet >= SHEET_COUNT || index < 0 || index >= m_spritesUsed[sheet])
        return nullptr;
    return m_sprites[sheet][index].GetRenderSprite();
}

CRenderSprite* CShipConstruct::DrawSprite(Sheet sheet, const CVector2& position, int32_t frame, uint32_t colour,
                                          float scale, int32_t layer)
{
    // A full pool draws nothing more this frame and returns null.
    if (m_spritesUsed[sheet] >= kSpritesPerSheet)
        return nullptr;
    // The entry counts as used even when it turns out to have no render sprite.
    CSpriteInstance& sprite = m_sprites[sheet][m_spritesUsed[sheet]++];
    CRenderSprite* render = sprite.GetRenderSprite();
    if (render == nullptr)
        return nullptr;
    sprite.SetPosition(position, 1.0f, 1.0f);
    render->m_frame = frame;
    render->m_colour = colour;
    render->m_scaleX = scale;
    render->m_scaleY = scale;
    sprite.Show();
    if (g_pSpriteManager != nullptr)
        g_pSpriteManager->MoveSpriteToLayer(render, layer);
    return render;
}

void CShipConstruct::DrawSlotsAndPods()
{
    const CShipConfig* config = GetConfig();
    const CHullDef* hull = config != nullptr ? config->GetHullDef() : nullptr;
    if (hull == nullptr)
        return;
    for (const CHullSlot& slot : hull->m_slots)
    {
        // Every hull slot gets a frame, drawn at the cell its position truncates to.
        DrawSprite(SHEET_FRAME_16X16, GetCellCentre(Whole(slot.m_position.x), Whole(slot.m_position.y)), 0, kWhite,
                   1.0f, kSlotLayer);
    }
    for (int32_t i = 0; i < config->m_numPods; ++i)
    {
        const CShipConfigPod& pod = config->m_pods[i];
        const CComponentDef* def = config->GetPodDef(i);
        const int32_t px = Whole(pod.m_topLeft.x);
        const int32_t py = Whole(pod.m_topLeft.y);
        // Empty records, unresolved definitions and pods with no hull slot under their top-left
        // cell are not drawn.
        if (pod.m_type == COMPONENT_NONE || def == nullptr || GetHullSlotAtCell(px, py) == nullptr)
            continue;
        // A multi-cell pod is drawn once, on its shape's sheet, centred across its cells.
        DrawSprite(IconSheet(def->m_podShape), GetCellCentre(px, py) + ShapeOffset(def->m_podShape), def->m_iconFrame,
                   kWhite, 1.0f, kPodLayer);
    }
}

uint32_t CShipConstruct::PulseColour(uint32_t rgb)
{
    const uint32_t now = GetGameContext().GetGameTime();
    // The unsigned subtraction still gives the right difference when game time wraps.
    uint32_t elapsed = now - m_pulseTime;
    // Each kPulseTime the phase flips and the ramp restarts, so the brightness rises over one
    // period and falls over the next.
    if (elapsed > kPulseTime)
    {
        m_pulsePhase = !m_pulsePhase;
        m_pulseTime = now;
        elapsed = 0;
    }
    float t = static_cast<float>(elapsed) / static_cast<float>(kPulseTime);
    // Example: halfway through a rising period t is 0.5, so kGreen becomes 0xFF007F00.
    if (!m_pulsePhase)
        t = 1.0f - t;
    const auto channel = [t, rgb](int shift) {
        return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 0xFFu) * t) << shift;
    };
    // Alpha is always full, whatever the input held.
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void CShipConstruct::DrawCursor()
{
    const int32_t cx = Whole(m_cursor.x);
    const int32_t cy = Whole(m_cursor.y);
    const CShipConfig* config = GetConfig();
    const CShipConfigPod* pod = GetPodAtCell(cx, cy);
    const bool overSlot = GetHullSlotAtCell(cx, cy) != nullptr;
    const CComponentDef* def = nullptr;
    if (pod != nullptr && pod->m_type != COMPONENT_NONE && config != nullptr)
        def = config->GetPodDef(static_cast<int32_t>(pod - config->m_pods));
    // A cursor on an empty record, or on a filled pod with no slot under it, counts as an empty
    // place.
    if (!overSlot || def == nullptr)
    {
        // An empty place: green where a pod can go, red off the hull.
        DrawSprite(SHEET_FRAME_16X16, GetCellCentre(cx, cy), 0, PulseColour(overSlot ? kGreen : kRed),
                   kHighlightScale, kCursorLayer);
        return;
    }
    // Over a filled pod, the frame of the pod's whole shape pulses white.
    DrawSprite(FrameSheet(def->m_podShape), GetCellCentre(cx, cy) + ShapeOffset(def->m_podShape), 0,
               PulseColour(kPulseWhite), kHighlightScale, kCursorLayer);
}

bool CShipConstruct::CarriedFits() const
{
    const CComponentDef* def = FindDef(m_carriedType, m_carriedDefinition);
    // A part with no shape, or of a type that is not a pod, never fits.
    if (def == nullptr || !IsPodType(m_carriedType) || def->m_podShape == POD_SHAPE_NONE)
        return false;
    const int32_t cx = Whole(m_cursor.x);
    const int32_t cy = Whole(m_cursor.y);
    const CShapeCells cells = CellsOf(def->m_podShape);
    for (int32_t c = 0; c < cells.m_count; ++c)
    {
        // Every cell of the shape must be free and placeable. Example: a horizontal weapon at
        // (3,4) tests (3,4) with dx 0 and (4,4) with dx 1.
        if (!IsCellFree(cx + cells.m_dx[c], cy + cells.m_dy[c]) ||
            !CanPlace(m_carriedType, m_carriedDefinition, cells.m_dx[c], cells.m_dy[c]))
            return false;
    }
    // The record of the cursor's cell takes the part; a design whose reader found none there
    // has nowhere to put it.
    const CShipConfig* config = GetConfig();
    // The lookup uses the cursor's exact position, which only ever holds whole numbers.
    if (config == nullptr || config->GetPodIndexAtCell(m_cursor) < 0)
        return false;
    // A group fires at most twelve weapons.
    const int32_t group = WeaponGroupFor(m_carriedType);
    // Parts that join no group skip this limit.
    return group == 0 || config->GetWeaponGroup(group).m_count < CWeaponGroup::kMaxItems;
}

void CShipConstruct::DrawCarried()
{
    // Update calls this before HandleCursor, so a select press acts on this frame's verdict.
    m_placementValid = CarriedFits();
    const CComponentDef* def = FindDef(m_carriedType, m_carriedDefinition);
    // The colour is taken even when no definition is found, which keeps the pulse running.
    const uint32_t colour = PulseColour(m_placementValid ? kFitsColour : kRefusedColour);
    if (def == nullptr)
        return;
    DrawSprite(IconSheet(def->m_podShape),
               GetCellCentre(Whole(m_cursor.x), Whole(m_cursor.y)) + ShapeOffset(def->m_podShape), def->m_iconFrame,
               colour, kHighlightScale, kCursorLayer);
}

void CShipConstruct::Update()
{
    // The map is rebuilt every frame, so it follows pods placed since the last frame.
    BuildCellMap();
    HideAll();
    // The pools refill from the start; sprites not drawn this frame stay hidden.
    for (int32_t& used : m_spritesUsed)
        used = 0;
    // Without a design nothing is drawn and no input is read.
    if (GetConfig() == nullptr)
        return;
    DrawSlotsAndPods();
    // While paused, slots and pods still show, but there is no cursor and no input.
    if (m_paused)
        return;
    if (m_carrying)
        DrawCarried();
    else
        DrawCursor();
    HandleCursor();
}

void CShipConstruct::PickUpComponent(ComponentType type, int32_t definition)
{
    m_carrying = true;
    m_paused = false;
    m_carriedType = type;
    m_carriedDefinition = definition;
    // Starting the step timer here keeps the press that picked the part up from stepping or
    // placing for kStepTime.
    m_lastStepTime = GetGameContext().GetGameTime();
}

void CShipConstruct::DropCarried()
{
    m_carrying = false;
    m_placementValid = false;
}

void CShipConstruct::HandleCursor()
{
    CGameContext& game = GetGameContext();
    const uint32_t now = game.GetGameTime();
    // At most one step or select acts per kStepTime; until then input is ignored, and m_select and
    // m_back keep their values.
    if (now - m_lastStepTime < kStepTime)
        return;

    // The mouse: a press on a pod moves the cursor there; a press on the cursor's own pod
    // selects or places as the select action does.
    bool mouseOnPod = false;
    CShipConfig* config = GetConfig();
    if (g_pUIManager != nullptr && g_pUIManager->IsLeftMouseHeld() && config != nullptr)
    {
        // Any held left button restarts the step timer, even when it hits no pod.
        m_lastStepTime = now;
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        g_pUIManager->GetMousePosition(mouseX, mouseY);
        const CVector2 mouse(static_cast<float>(mouseX), static_cast<float>(mouseY));
        // Empty records count too, as long as a hull slot sits at their top-left cell.
        for (int32_t i = 0; i < config->m_numPods; ++i)
        {
            const CShipConfigPod& pod = config->m_pods[i];
            const int32_t px = Whole(pod.m_topLeft.x);
            const int32_t py = Whole(pod.m_topLeft.y);
            // A pod is hit when the mouse lies within kMousePodReach of its top-left cell's
            // centre.
            if (GetHullSlotAtCell(px, py) == nullptr || (GetCellCentre(px, py) - mouse).Length() >= kMousePodReach)
                continue;
            mouseOnPod = true;
            const CVector2 mapped = GetMappedCell(pod.m_topLeft);
            // A press on another pod moves the cursor there and ends; a press on the pod already
            // under the cursor goes on to the select handling as mouseOnPod.
            if (mapped != m_cursor)
            {
                m_cursor = mapped;
                return;
            }
            break;
        }
    }

    // The keys, one step per press: a step that would stay inside a pod of several cells (or
    // at the hull's edge) goes one cell further.
    CGameControls* controls = game.GetControls();
    static const struct
    {
        int32_t m_action;
        int32_t m_dx;
        int32_t m_dy;
    } kSteps[] = {
        {GAME_ACTION_TURN_LEFT, -1, 0},
        {GAME_ACTION_TURN_RIGHT, 1, 0},
        {GAME_ACTION_THRUST, 0, -1},
        {GAME_ACTION_REVERSE, 0, 1},
    };
    // Only the first held direction acts, in the order left, right, up, down.
    for (const auto& step : kSteps)
    {
        if (!IsActionDown(controls, step.m_action))
            continue;
        m_lastStepTime = now;
        const int32_t cx = Whole(m_cursor.x);
        const int32_t cy = Whole(m_cursor.y);
        const int32_t px = std::clamp(cx + step.m_dx, 0, kGridCells - 1);
        const int32_t py = std::clamp(cy + step.m_dy, 0, kGridCells - 1);
        const CCell& mapped = GetMappedCellEntry(px, py);
        // Example: with the cursor on a horizontal pod at (3,4), a right step reads (4,4), which
        // maps back to (3,4), so the cursor goes on to (5,4)'s entry. At the hull's edge both
        // entries map back, and the cursor stays.
        if (mapped.x == cx && mapped.y == cy)
        {
            const int32_t qx = px + step.m_dx;
            const int32_t qy = py + step.m_dy;
            if (IsGridIndex(qx) && IsGridIndex(qy))
            {
                const CCell& further = GetMappedCellEntry(qx, qy);
                if (further.x != cx || further.y != cy)
                    m_cursor = CVector2(static_cast<float>(further.x), static_cast<float>(further.y));
            }
        }
        else
        {
            m_cursor = CVector2(static_cast<float>(mapped.x), static_cast<float>(mapped.y));
        }
        // A frame with a step ends here, so select and back wait for a later frame.
        return;
    }

    // Select: on a filled pod it tells the screen; while carrying it places what fits.
    if (!IsActionDown(controls, GAME_ACTION_FIRE1) && !IsActionDown(controls, GAME_ACTION_SELECT) && !mouseOnPod)
    {
        // Releasing every select input clears the flag; only a new press sets it again.
        m_select = false;
    }
    else if (!m_carrying)
    {
        const CShipConfigPod* pod = GetPodAtCell(Whole(m_cursor.x), Whole(m_cursor.y));
        // A press on an empty record leaves m_select as it was.
        if (pod != nullptr && pod->m_type != COMPONENT_NONE)
            m_select = true;
    }
    else if (m_placementValid)
    {
        // A press while the carried part does not fit is ignored.
        PlaceCarried();
    }

    // Back follows the second fire action or the right mouse button on each frame that gets this
    // far.
    m_back = IsActionDown(controls, GAME_ACTION_FIRE2) ||
             (g_pUIManager != nullptr && g_pUIManager->IsRightMouseDown());
}

bool CShipConstruct::PlaceCarried()
{
    CShipConfig* config = GetConfig();
    const int32_t index = config != nullptr ? config->GetPodIndexAtCell(m_cursor) : -1;
    const int32_t group = WeaponGroupFor(m_carriedType);
    // These checks repeat CarriedFits' checks, so nothing is taken from the stores when the record
    // or the group's room is missing.
    if (index < 0 || (group != 0 && config->GetWeaponGroup(group).m_count >= CWeaponGroup::kMaxItems))
        return false;
    // Components come from the stores; one that no store slot holds is not placed.
    CGameWorld* world = GetGameContext().GetZoneManager();
    // The part is taken from the stores only after the design checks pass; a failure leaves the
    // design untouched.
    if (world == nullptr || !world->GetEconomy().TakeFromStores(m_carriedType, m_carriedDefinition))
    {
        const char* name = ComponentTypeName(m_carriedType);
        LogFileMessage("Ship construction: no store slot holds a %s of definition %d; it is not placed",
                       name != nullptr ? name : "part", static_cast<int>(m_carriedDefinition));
        return false;
    }
    // Only the top-left record takes the part; IsCellFree keeps the shape's other cells blocked.
    CShipConfigPod& pod = config->m_pods[index];
    pod.m_type = m_carriedType;
    pod.m_definition = m_carriedDefinition;
    // The group was checked for room above, so the weapon joins it.
    if (group != 0)
        config->AddToWeaponGroup(group, m_cursor);
    m_select = true;
    m_carrying = false;
    m_placementValid = false;
    // Input stays paused until PickUpComponent or Init clears the pause; m_select tells the screen
    // a part was placed.
    m_paused = true;
    return true;
}
