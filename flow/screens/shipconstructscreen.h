// The ship construct screen: one design of fleet slot 2, 3 or 4 on its hull's grid. A new design
// first takes its hull from those in the station's stores; then parts are fitted from the stores,
// looked at, returned to the stores, scrapped for gems, or put into weapon group 1 or 2, while
// the statistics say whether the design can fly and fight. The grid itself (the cursor, the pods'
// pictures, the placing rules) is the front end's ship construction model, which the screen
// drives through its flags. The ship select screen opens it with the slot to edit and whether
// the design is new; a new design takes its hull out of the stores when the screen is left.
#pragma once

#include <cstdint>

#include "screen.h"
#include "spritedef.h"
#include "spriteinstance.h"

class CShipConfig;
class CShipConstruct;

class CShipConstructScreen final : public CScreen
{
public:
    // Controls of "data/frontend/shipconstruct.txt", its popup and the tutorial's chat.
    enum : int32_t
    {
        CONSTRUCT_DONE = 7001,
        CONSTRUCT_NAME = 7002,
        CONSTRUCT_HULLS = 7003,
        CONSTRUCT_EDIT = 7004,
        CONSTRUCT_CATEGORIES = 7005,
        CONSTRUCT_DEFINITIONS = 7006,
        CONSTRUCT_ADD = 7007,
        CONSTRUCT_PANEL = 7008, // 7008-7020: the pod information panel
        CONSTRUCT_MASS = 7021,
        CONSTRUCT_SYSTEMS_ENERGY = 7022,
        CONSTRUCT_TOTAL_ENERGY = 7023,
        CONSTRUCT_GROUP1 = 7024,
        CONSTRUCT_GROUP2 = 7025,
        CONSTRUCT_CAN_MINE = 7026,
        CONSTRUCT_CAN_FLY = 7027,
        // Says that a pod could not go back: the stores have no room for it.
        CONSTRUCT_STORES_FULL = 7028,
        POD_RETURN = 101,
        POD_SCRAP = 102,
        POD_GROUP1 = 103,
        POD_GROUP2 = 104,
        POD_LEAVE = 105,
        POD_CONFIRM = 106,
        POD_BACK = 107,
        CHAT_WINDOW = 50000,
        CHAT_ALERT = 50001,
    };
    static constexpr const char* kLayout = "data/frontend/shipconstruct.txt";
    static constexpr const char* kPodLayout = "data/frontend/shipconstruct/modifypod.txt";
    static constexpr const char* kChatLayout = "data/chat/feTut15.txt";
    static constexpr const char* kHullSheet = "data/frontend/shipconstruct/hulls.spr";
    // The hull picture's layer, its place and its offset from it (its centre at (150, 165)).
    static constexpr int32_t kHullLayer = 5;
    // The grid's origin on the 640 x 480 screen.
    static constexpr float kGridX = 22.0f;
    static constexpr float kGridY = 37.0f;
    // The tutorial step in which leaving tells the player to finish the ship first.
    static constexpr int32_t kTutorialStep = 27;
    // The category list names at most every component type; a category holds at most ten
    // definitions, so at most ten store slots share a type.
    static constexpr int32_t kMaxCategories = 19;
    static constexpr int32_t kMaxDefinitions = 10;

    explicit CShipConstructScreen(CPageHost& frontEnd);
    // The sprite goes before the picture it shows.
    ~CShipConstructScreen() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    bool IsBusy() const override { return m_popup != kNoHandle || m_chatWindow != kNoHandle; }

    // Written by the ship select screen before it opens this one.
    void SetEditedSlot(int32_t slot) { m_editedSlot = slot; }
    int32_t GetEditedSlot() const { return m_editedSlot; }
    void SetNewDesign(bool newDesign) { m_newDesign = newDesign; }
    bool IsNewDesign() const { return m_newDesign; }
    bool IsAdding() const { return m_adding; }
    bool IsEditing() const { return m_editing; }
    UIHandle GetChatWindow() const { return m_chatWindow; }
    // The component types behind the category list's options, and the definitions behind the
    // definition list's.
    int32_t GetCategoryCount() const { return m_categoryCount; }
    int32_t GetCategoryType(int32_t option) const;
    int32_t GetDefinitionCount() const { return m_definitionCount; }
    const CSpriteInstance& GetHullSprite() const { return m_hullSprite; }

    // Whether one more part of the type would pass what a design may carry (an engine, a
    // generator, a tractor beam and a shield each, four mine layers, two drone bays).
    static bool IsTypeAtLimit(const CShipConfig& design, int32_t type);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    CShipConfig* Design() const;
    CShipConstruct* Model() const;
    // The design takes the hull of a store slot, with every pod of the hull empty.
    void FitHull(int32_t storeSlot);
    void CommitNewDesign();
    bool UpdateAddButton();
    bool UpdateEditButton();
    void UpdateModeButtons();
    void FillCategoryList();
    void FillDefinitionList();
    void ShowCursorPodInLists(bool hidden);
    void UpdatePodPanel(bool hidden);
    void UpdateStats();
    void ChangeHull();
    void ShowPodPage(bool confirmation);
    void ConfirmPodAction();
    void OpenChat();
    void CloseChat();
    void Leave();
    // The selection of a list button; 0 without one.
    static int32_t ListSelection(int32_t controlId);
    static void SetListToPlaceholder(int32_t controlId);

    int32_t m_editedSlot = 0;
    int32_t m_pendingPodAction = 0;
    bool m_newDesign = false;
    bool m_adding = false;
    bool m_editing = false;
    // Declared before the sprite that shows it, so that the sprite goes first.
    CSpriteDef m_hullPicture;
    CSpriteInstance m_hullSprite;
    int32_t m_categoryTable[kMaxCategories] = {};
    int32_t m_categoryCount = 0;
    int32_t m_definitionTable[kMaxDefinitions] = {};
    int32_t m_definitionCount = 0;
    int32_t m_hullChoice = 0;
    UIHandle m_chatWindow = kNoHandle;
};
