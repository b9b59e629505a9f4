#pragma once
// One ship design: a hull from the HULL category, the pods placed on the hull's grid (each a
// component definition of some type, addressed by type and index) and the two weapon groups
// that say which pods fire on which trigger. The component library owns the designs, one per
// storage slot, and reads and writes them as the SHIP_CONFIG blocks of a ships file. Ships
// files live in the player's folder, so the reader checks every count, index and cell and
// refuses a design that breaks them.
#include <cstdint>
#include <string>

#include "componenttypes.h"
#include "vector2.h"

class CBlock;
class CComponentDef;
class CComponentLibrary;
class CHullDef;
struct CHullSlot;

// One pod record. Records are never removed while a design is edited, only emptied, so pod
// indices stay stable.
struct CShipConfigPod
{
    // The grid cell of the pod's top-left corner, whole numbers 0 to 9.
    CVector2 m_topLeft;
    // NONE marks an empty record.
    ComponentType m_type = COMPONENT_NONE;
    // The index within the category of the type; 0 for an empty record.
    int32_t m_definition = 0;
    // The hull slot under the pod, linked when a loadout is built from the design.
    const CHullSlot* m_pHullSlot = nullptr;
};

// The pod indices a trigger fires, in order.
struct CWeaponGroup
{
    static constexpr int32_t kMaxItems = 12;

    int32_t m_items[kMaxItems] = {};
    int32_t m_count = 0;

    bool Contains(int32_t podIndex) const;
    // Takes the index out, shifting the later items down; false when it was not there.
    bool Remove(int32_t podIndex);
};

class CShipConfig
{
public:
    static constexpr int32_t kMaxPods = 35;
    static constexpr int32_t kMaxIdent = 63;
    static constexpr int32_t kNumStorageSlots = 8;
    // Grid cells run from 0 to 9 on both axes.
    static constexpr float kMaxCell = 9.0f;

    explicit CShipConfig(const CComponentLibrary* library);

    // Fills a freshly made design from a SHIP_CONFIG block. False when the block breaks a
    // limit of the design (the reason is logged with the file's name): the caller then drops
    // the design.
    bool Parse(const CBlock& block, const char* fileName);

    // Whether the ships file gives a name back unchanged, where a value line loses "//" with
    // everything after it and the blanks around it: 1 to kMaxIdent characters of printable
    // 7-bit text, blanks only inside it, no "//", and no "{" first (a line whose value starts
    // with one reads as a block). The name entry refuses every other name.
    static bool IsStorableIdent(const std::string& name);
    // Names the design; false, and the name unchanged, for a name IsStorableIdent refuses.
    bool SetIdent(const std::string& name);

    // Group 1 is weapon group 1; any other value means group 2.
    bool IsInWeaponGroup(int32_t group, int32_t podIndex) const;
    CWeaponGroup& GetWeaponGroup(int32_t group) { return group == 1 ? m_weaponGroup1 : m_weaponGroup2; }
    const CWeaponGroup& GetWeaponGroup(int32_t group) const { return group == 1 ? m_weaponGroup1 : m_weaponGroup2; }

    // The hull's mass and the masses of every filled pod's definition.
    int32_t GetTotalMass() const;
    // The launch offset of the hull slot under the pod at a cell, or of the external slot one
    // column to its right when the pod stands on an internal slot; the output is left alone
    // when there is none. Valid once a loadout has linked the hull slots.
    void GetLaunchOffset(const CVector2& cell, CVector2& offset) const;
    // The first pod record (empty ones included) whose top-left cell is the cell; -1 if none.
    int32_t GetPodIndexAtCell(const CVector2& cell) const;
    // Takes the pod whose top-left cell is exactly (x, y) out of the first group holding it.
    void RemoveFromWeaponGroups(int32_t x, int32_t y);
    // Moves the pod at a cell into group 1 or (any other value) group 2. False, and nothing
    // changed, when no pod is there or the group already holds twelve.
    bool AddToWeaponGroup(int32_t group, const CVector2& cell);
    // The last ENGINE pod record; -1 when there is none.
    int32_t GetEnginePodIndex() const;
    // A ship can be built from the design: its hull and its engine pod name definitions.
    bool CanBuildShip() const;

    // The definitions behind the design, or null when an index names none.
    const CHullDef* GetHullDef() const;
    const CComponentDef* GetPodDef(int32_t podIndex) const;
    const CComponentLibrary* GetLibrary() const { return m_pLibrary; }

    // The design's name, by which the player ship is loaded.
    std::string m_ident;
    // Index of the hull's definition in the HULL category.
    int32_t m_hull = 0;
    CWeaponGroup m_weaponGroup1;
    CWeaponGroup m_weaponGroup2;
    int32_t m_numPods = 0;
    // The library slot 0 to 7 the design is stored in.
    int32_t m_storageSlot = 0;
    CShipConfigPod m_pods[kMaxPods];

private:
    bool ReadPods(const CBlock& block, const char* fileName);
    bool AddEmptyRecordsForUncoveredSlots(const char* fileName);
    bool ReadWeaponGroup(const CBlock& block, const char* name, CWeaponGroup& group, int32_t numListedPods,
                         const char* fileName);
    bool Refuse(const char* fileName, const char* reason) const;

    const CComponentLibrary* m_pLibrary;
};

// Whether a design can mine (a gravity beam and a weapon) and can fly (an engine). A design
// whose last generator delivers less than its last engine needs can do neither.
void CheckShipConfig(const CShipConfig& config, bool& armed, bool& mobile);
