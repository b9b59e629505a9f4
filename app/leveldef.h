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

class CGameComponents;

class CLevelDef
{
public:
    CLevelDef();
    CLevelDef(const CLevelDef&) = delete;
    CLevelDef& operator=(const CLevelDef&) = delete;
    ~CLevelDef();

    // First pass over "data\init<level>.txt": the world values. The file's text and the
    // starts of its blocks stay for the second pass.
    void ReadLevel(int32_t levelNumber);
    // Second pass: asteroid definitions, starfield, components and ship designs; the text
    // is freed afterwards.
    void ReadContents();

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

private:
    void FreeText();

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
};
