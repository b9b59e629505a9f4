#pragma once
// The model behind the front end's ship construction screens. It shows one stored ship design as
// a 10 x 10 grid of 25-pixel cells with the hull's slots and the pods' icons, moves a cursor over
// the grid by the game's actions or the mouse, and lets the player carry a component taken from
// the station's stores and place it where the hull's slot rules allow. The screen starts an edit
// with BeginEdit, runs Update every frame while it shows, and reads and clears the flags the
// model raises (select, back). Removing pods and regrouping weapons the screens do with the
// design's own operations.
//
// The sprites are made again from the design every frame, so the design is the only state an
// edit changes. The station's stores are reached through the world interface: the model takes a
// component out of them only when it places it.
#include <cstdint>

#include "componenttypes.h"
#include "spritedef.h"
#include "spriteinstance.h"
#include "vector2.h"

class CComponentDef;
class CComponentLibrary;
class CHullDef;
class CRenderSprite;
class CShipConfig;
struct CHullSlot;
struct CShipConfigPod;

class CShipConstruct
{
public:
    static constexpr int32_t kGridCells = 10;
    static constexpr float kCellSize = 25.0f;
    // Cell (0, 0) starts this far right of and below the origin BeginEdit is given.
    static constexpr float kGridLeft = 18.0f;
    static constexpr float kGridTop = 3.0f;
    // Game milliseconds the cursor waits after each step, and each half of the highlight's pulse.
    static constexpr uint32_t kStepTime = 250;
    static constexpr uint32_t kPulseTime = 250;
    // A press closer than this to the centre of a pod's top-left cell points at the pod.
    static constexpr float kMousePodReach = 13.0f;
    // The cursor and the carried icon are drawn this much larger than a cell's picture.
    static constexpr float kHighlightScale = 1.05f;
    // The sprite layers of the hull slots, the pods and the cursor.
    static constexpr int32_t kSlotLayer = 6;
    static constexpr int32_t kPodLayer = 7;
    static constexpr int32_t kCursorLayer = 8;

    // The sheets, in the order of their files: the frames that mark slots and the cursor, then
    // the pods' icons, each for a pod of one cell, two cells down, two across and four.
    enum Sheet : int32_t
    {
        SHEET_FRAME_16X16 = 0,
        SHEET_FRAME_16X32,
        SHEET_FRAME_32X16,
        SHEET_FRAME_32X32,
        SHEET_ICONS_16X16,
        SHEET_ICONS_16X32,
        SHEET_ICONS_32X16,
        SHEET_ICONS_32X32,
        SHEET_COUNT,
    };
    // Sprites per sheet: one per pod a design can hold, and one more, so that the cursor still
    // shows beside the frames of a hull with every slot a design allows.
    static constexpr int32_t kSpritesPerSheet = 36;

    // The cell a cursor on a cell stops at.
    struct CCell
    {
        int32_t x = 0;
        int32_t y = 0;
    };

    CShipConstruct();
    ~CShipConstruct();
    CShipConstruct(const CShipConstruct&) = delete;
    CShipConstruct& operator=(const CShipConstruct&) = delete;

    // Loads the eight sheets from "data\frontend\shipconstruct\icons\" and makes the sprites, all
    // hidden. False when a sheet could not be loaded; the model still runs, and what lacks its
    // sheet is not drawn. Clears the flags; slot 1 is edited until BeginEdit says otherwise.
    bool Init();

    // Starts editing the design of a storage slot, its grid drawn from the origin (a position on
    // the 640 x 480 screen): the cursor on the hull's first slot, every flag but paused and
    // carrying cleared.
    void BeginEdit(int32_t slot, const CVector2& origin);
    // Per frame while a construction screen runs: the grid drawn afresh, then, unless paused, the
    // carried component or the cursor, and the cursor's input.
    void Update();
    // Hides every sprite and makes it opaque white; also for the screens as they leave.
    void HideAll();
    // The player takes a component (its type and definition index) from the stores: it follows
    // the cursor until placed, and the cursor waits 250 ms before it acts.
    void PickUpComponent(ComponentType type, int32_t definition);
    // Drops the carried component without placing it; nothing was taken from the stores yet.
    void DropCarried();

    // The design edited: the edited slot's design of the library set, else of the running
    // level's; null when there is none.
    CShipConfig* GetConfig() const;
    // The library whose designs are edited; null edits the running level's library.
    void SetLibrary(CComponentLibrary* library) { m_pLibrary = library; }
    // The edited design's hull; null without a design.
    const CHullDef* GetHullDef() const;
    // The hull slot whose position is exactly the cell; null when none is.
    const CHullSlot* GetHullSlotAtCell(int32_t x, int32_t y) const;
    // The first pod record (filled or empty) whose top-left cell is the cell; null when none is.
    CShipConfigPod* GetPodAtCell(int32_t x, int32_t y) const;
    // No filled pod of the edited design covers the cell.
    bool IsCellFree(int32_t x, int32_t y) const;
    // The slot rules for one cell (dx, dy) of a component whose top-left cell is the cursor.
    bool CanPlace(ComponentType type, int32_t definition, int32_t dx, int32_t dy) const;
    // The cell the cursor stops at for the cell (in integer parts; cells outside the grid are
    // taken from its edge).
    CVector2 GetMappedCell(const CVector2& cell) const;
    const CCell& GetMappedCellEntry(int32_t x, int32_t y) const;
    // The screen position of a cell's centre.
    CVector2 GetCellCentre(int32_t x, int32_t y) const;

    // What the screens read and set.
    const CVector2& GetCursor() const { return m_cursor; }
    int32_t GetEditedSlot() const { return m_editedSlot; }
    // Set while select is pressed on a filled pod, and when a carried component was placed.
    bool IsSelectSet() const { return m_select; }
    void ClearSelect() { m_select = false; }
    // Set while the back action or the right mouse button is down.
    bool IsBackSet() const { return m_back; }
    void ClearBack() { m_back = false; }
    // While paused only the slots and pods are drawn, and no input is taken.
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsCarrying() const { return m_carrying; }
    ComponentType GetCarriedType() const { return m_carriedType; }
    int32_t GetCarriedDefinition() const { return m_carriedDefinition; }
    // The carried component fits at the cursor, as last drawn.
    bool IsPlacementValid() const { return m_placementValid; }
    // The cursor waits 250 ms of game time from this time before it acts again.
    void SetLastStepTime(uint32_t time) { m_lastStepTime = time; }

    // The sprites of a sheet drawn this frame, in the order drawn.
    int32_t GetSpritesUsed(Sheet sheet) const { return m_spritesUsed[sheet]; }
    const CRenderSprite* GetDrawnSprite(Sheet sheet, int32_t index) const;
    const CSpriteDef& GetSheetDef(Sheet sheet) const { return m_defs[sheet]; }

private:
    void ReleaseSprites();
    void BuildCellMap();
    // The definition of a type's index in the edited design's library; null when there is none.
    const CComponentDef* FindDef(ComponentType type, int32_t definition) const;
    // The next sprite of a sheet, placed, coloured, shown and in the layer; null when the sheet's
    // sprites are all drawn or it has none.
    CRenderSprite* DrawSprite(Sheet sheet, const CVector2& position, int32_t frame, uint32_t colour, float scale,
                              int32_t layer);
    void DrawSlotsAndPods();
    void DrawCursor();
    void DrawCarried();
    // The carried component fits at the cursor: every cell it covers free and allowed, a record
    // to take it and room in the weapon group it joins.
    bool CarriedFits() const;
    // The highlight's colour this frame: the colour scaled by the pulse.
    uint32_t PulseColour(uint32_t rgb);
    void HandleCursor();
    // Puts the carried component into the record at the cursor; false (and nothing changed)
    // when no record or store slot can take it.
    bool PlaceCarried();

    CVector2 m_cursor;
    uint32_t m_lastStepTime = 0;
    bool m_select = false;
    bool m_back = false;
    bool m_paused = false;
    bool m_carrying = false;
    bool m_placementValid = false;
    // The sheets are declared before the sprites so that the sprites go first.
    CSpriteDef m_defs[SHEET_COUNT];
    CSpriteInstance m_sprites[SHEET_COUNT][kSpritesPerSheet];
    CCell m_cellMap[kGridCells][kGridCells]; // [x][y]
    int32_t m_editedSlot = 1;
    int32_t m_spritesUsed[SHEET_COUNT] = {};
    uint32_t m_pulseTime = 0;
    CVector2 m_origin;
    ComponentType m_carriedType = COMPONENT_NONE;
    int32_t m_carriedDefinition = 0;
    bool m_pulsePhase = false;
    CComponentLibrary* m_pLibrary = nullptr;
};
