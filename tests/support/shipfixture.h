#pragma once
// What the ship tests share: a small string table holding the ids the fixture parts name, the
// file log captured line by line, a temporary folder for component and ships files, and
// builders for the blocks of those files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "componentlibrary.h"
#include "stringtable.h"
#include "tempfolder.h"

class CShipTest : public ::testing::Test
{
public:
    // The file log's lines since the test began.
    static std::vector<std::string>& Log();

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the temporary folder and hands back its path.
    std::string WriteFile(const std::string& name, const std::string& text) const;
    // A library loaded from a component file of the given text.
    std::unique_ptr<CComponentLibrary> LoadParts(const std::string& components) const;
    // True when a captured log line contains the text.
    bool Logged(const std::string& text) const;

    // In the working folder: the parts and enemies the tests write name their files as the game's
    // data does.
    CTempFolder m_folder{CTempFolder::Place::WorkingFolder};
    CStringTableSet m_strings;
    CStringTableSet* m_pOldStrings = nullptr;
};

// A SHIP_COMPONENT block with every base key (display and description ids that the fixture's
// string table holds) and the given lines of the type's own.
std::string Part(const std::string& type, const std::string& ident, const std::string& own = "",
                 const std::string& shape = "ONE");
// The keys and blocks a type requires, so that a part of it reads.
std::string RequiredKeys(const std::string& type);
// A part of a type with only what it requires.
std::string MinimalPart(const std::string& type, const std::string& ident);
// A hull whose slots lie at the given cells; the cells listed in internal are internal and
// every external slot's launch offset is (10 x column, 10 x row). A slot takes any type unless
// its exclude or specific type says otherwise.
struct CSlotSpec
{
    int x;
    int y;
    bool internal;
    const char* exclude = "NONE";
    const char* specific = "NONE";
};
std::string Hull(const std::string& ident, const std::vector<CSlotSpec>& slots);

// The six-slot hull "hexHull" (a 3 x 2 grid whose first column is internal), the one-slot
// "tinyHull", the 35-slot "bigHull", and a part of each pod type the tests design with: engine "drive" (needs 40, mass 10),
// generators "cell" (100) and "weakCell" (20), gun "cannon", laser "laser" (TWO_HORIZ),
// missile "rack", bomb "mine", beam "beam", battery "battery", cargo "hold".
std::string FixtureParts();

// One SHIP_CONFIG block. Pods are "type ident x y" items; groups list pod indices.
struct CPodSpec
{
    std::string type;
    std::string ident;
    int x;
    int y;
};
std::string Design(const std::string& ident, int slot, const std::string& hull, const std::vector<CPodSpec>& pods,
                   const std::vector<int>& group1 = {}, const std::vector<int>& group2 = {});

// Expects the designs of two libraries to match slot by slot: idents, hulls, every pod record
// and both weapon groups.
void ExpectSameDesigns(const CComponentLibrary& a, const CComponentLibrary& b);
