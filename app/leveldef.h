#pragma once
// The definition of the level that belongs to the current zone: the size of the square world,
// the quadtree's depth, the asteroid budget and mix, the chance of gems, the camera lag, and
// the component library with the player's ship designs. The level file is read in two passes,
// because the quadtree has to be built from the world values before the second pass fills
// the world: the first pass reads only the LEVEL block's numbers; the second the asteroid
// definitions, the starfield and the player's components and ships.
#include <cstdint>
#include <memory>
#include <string>

#include "linkedlist.h"

class CBlock;
class CGame;
class CGameComponents;

class CLevelDef
{
public:
    CLevelDef();
    CLevelDef(const CLevelDef&) = delete;
    CLevelDef& operator=(const CLevelDef&) = delete;
    ~CLevelDef();

    // First pass over "data\init<level>.txt": the world values. The file's text and the
    // starts of its blocks stay for the second pass. False, with the problem noted, when the
    // file cannot be read, holds no LEVEL block that parses, or describes a world the game
    // cannot build.
    bool ReadLevel(int32_t levelNumber);
    // Second pass: asteroid definitions, starfield, components and ship designs; the text
    // is freed afterwards. False, with the problem noted, when one of those blocks does not
    // parse or a file the level names for the player's ship cannot be used. Errors inside
    // the definitions end the program on the spot, naming the level file.
    bool ReadContents();

    // The file and the reason behind the last false answer, for the data error that ends the
    // run: a level the game cannot start must never leave a blank screen.
    const std::string& GetProblemFile() const { return m_problemFile; }
    const std::string& GetProblem() const { return m_problem; }
    const std::string& GetLevelFile() const { return m_levelFile; }

    CGameComponents* GetComponentLibrary() const { return m_pComponentLibrary.get(); }

    int32_t GetWorldWidth() const { return m_worldWidth; }
    int32_t GetTreeDepth() const { return m_treeDepth; }
    int32_t GetTotalAsteroidMass() const { return m_totalAsteroidMass; }
    float GetRatioSmall() const { return m_ratioSmall; }
    float GetRatioMedium() const { return m_ratioMedium; }
    float GetRatioLarge() const { return m_ratioLarge; }
    float GetChanceOfGems() const { return m_chanceOfGems; }
    // The file the component library was loaded from and the ship-design file chosen.
    const std::string& GetComponentFile() const { return m_componentFile; }
    const std::string& GetShipConfigFile() const { return m_shipConfigFile; }

    // The widest world: a node stores its asteroids' positions in 12 bits.
    static constexpr int32_t kMaxWorldWidth = 4096;

private:
    void FreeText();
    bool Fail(const std::string& file, const std::string& problem);
    // Checks a file the LEVEL block names (or the game chose) before its reader sees it.
    bool CheckNamedFile(const char* key, const std::string& path, bool fromData);
    // The LEVEL block's part of the second pass: the component library and the ship designs.
    bool ReadShipFiles(CBlock& block, CGame* game);

    int32_t m_worldWidth = 0;
    int32_t m_treeDepth = 0;
    int32_t m_totalAsteroidMass = 0;
    float m_ratioSmall = 0.0f;
    float m_ratioMedium = 0.0f;
    float m_ratioLarge = 0.0f;
    float m_chanceOfGems = 0.0f;
    CLinkedList<const char16_t*> m_blockStarts;
    std::unique_ptr<char16_t[]> m_pLevelText;
    std::unique_ptr<CGameComponents> m_pComponentLibrary;
    std::string m_componentFile;
    std::string m_shipConfigFile;
    std::string m_levelFile;
    std::string m_problemFile;
    std::string m_problem;
};
