#pragma once
// The level's library of ship parts and the player's stored ship designs. The component file
// named by the level fills one category per component type with the part definitions of
// its SHIP_COMPONENT blocks, and its CATEGORIES block names the categories; a ships file
// fills the eight design slots. The saved-game writer writes the designs back as a ships
// file. The level definition owns the library for one level.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "componentcategory.h"
#include "componenttypes.h"
#include "shipconfig.h"
#include "shipinterface.h"

class CBlock;
class CFileBase;
template <class T> class CLinkedList;

class CComponentLibrary final : public CGameComponents
{
public:
    static constexpr int32_t kNumSlots = CShipConfig::kNumStorageSlots;
    // How many numbered pairs a CATEGORIES block is searched for.
    static constexpr int32_t kMaxCategoryPairs = 100;

    CComponentLibrary();
    ~CComponentLibrary() override;
    CComponentLibrary(const CComponentLibrary&) = delete;
    CComponentLibrary& operator=(const CComponentLibrary&) = delete;

    // Reads every SHIP_COMPONENT block of a component file, then its first CATEGORIES block.
    // A file that cannot be read adds nothing; a definition that lacks a required value ends
    // the program (it is the game's own data).
    void LoadComponents(const char* path) override;
    // Makes the definition of one SHIP_COMPONENT block in the category of its type. An
    // unknown type is skipped; an eleventh definition of a type is refused with a log line.
    // Data errors name the file of the innermost data-file scope.
    void CreateComponentDef(const CBlock& block);
    // A level's parts must define a hull and a gravity beam (the ship's built-in tractor beam
    // is the first one); without them the level ends the program naming the component file.
    void CheckComponents() override;

    // Reads every SHIP_CONFIG block of a ships file into the slot it names; a later design
    // for the same slot takes the slot. Designs that break the limits of a design are refused
    // with a log line; a missing file adds nothing. The answer has bit n set for each slot n
    // that then holds a design a ship can be built from.
    uint32_t LoadShipConfigs(const char* path) override;
    // Writes the stored designs, in slot order, as a ships file (scrambled while the
    // block-file writer's scramble is on). False, and the old file kept, when writing failed.
    bool SaveShipConfigs(const char* path) override;
    // The same file written into an open file: a saved game composes its ships file in memory.
    bool WriteShipConfigs(CFileBase& file) const;

    // The design in a slot, or null for an empty slot or one outside 0 to 7.
    CShipConfig* GetShipConfig(int32_t slot) const;
    // The first design in slot order with this ident (case-sensitive), or null.
    CShipConfig* FindShipConfig(const char* ident) const;
    // The number of designs read since the library was made, with those the player stored
    // since and less those deleted.
    int32_t GetNumShipConfigs() const { return m_numShipConfigs; }
    // A new design stored in an empty slot: 35 empty pods, no name, hull 0, its storage slot set.
    // Null, and nothing changed, for a slot that holds a design or lies outside 0 to 7.
    CShipConfig* StoreNewShipConfig(int32_t slot);
    // The design in the slot is destroyed and the slot emptied; false when it held none.
    bool DeleteShipConfig(int32_t slot);

    // The category of a type, or null outside 0 to 18.
    const CComponentCategory* GetCategory(int32_t type) const;

private:
    void LoadCategories(const CBlock& block);
    std::unique_ptr<CBlock> BuildShipConfigBlock(const CShipConfig& config) const;
    // Every stored design as a block, handed to the writer; false when one could not be listed.
    bool WriteShipConfigs(const std::function<bool(CLinkedList<CBlock*>&)>& write) const;

    std::array<CComponentCategory, kNumComponentTypes> m_categories;
    // Declared after the categories, so designs go before the definitions they name.
    std::array<std::unique_ptr<CShipConfig>, kNumSlots> m_shipConfigs;
    int32_t m_numShipConfigs = 0;
    // The component file last loaded, which a failed check names.
    std::string m_componentFile;
};

// The component library of the level that runs, or null when none runs.
CComponentLibrary* GetLevelComponentLibrary();
// The running level's definition of a kind and index; null without a level or such a definition.
const CComponentDef* GetLevelComponentDef(int32_t type, int32_t index);

// Checks the design in a slot of a library (see CheckShipConfig of a design), by default of
// the running level's library. An empty slot, or no level, can do nothing: both answers false.
void CheckShipConfig(const CComponentLibrary& library, int32_t slot, bool& armed, bool& mobile);
void CheckShipConfig(int32_t slot, bool& armed, bool& mobile);
