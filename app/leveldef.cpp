#include "leveldef.h"

#include <cstdio>
#include <vector>

#include "blockfile.h"
#include "blocktree.h"
#include "camera.h"
#include "dataerror.h"
#include "file.h"
#include "game.h"
#include "paths.h"
#include "quadtree.h"
#include "effectsinterface.h"
#include "shipinterface.h"
#include "textparse.h"
#include "userfiles.h"
#include "worldinterface.h"

namespace
{
// Whether a block start begins with the given name, in any letter case, over the name's
// length only (so "LEVEL" also matches "LEVELS").
bool StartsWith(const char16_t* start, const char16_t* name)
{
    int32_t length = 0;
    while (name[length] != 0)
        ++length;
    return WideStrNICmp(start, name, length) == 0;
}

// The stored designs (bit n for storage slot n) that each kind of game cannot start or go on
// without: every game first flies slot 1, a campaign's pilot escapes in slot 0 when a ship is
// lost, and survival's shop sells the designs of slots 2 to 7 as the run goes on.
constexpr uint32_t kCampaignDesigns = 0x03;
constexpr uint32_t kQuickActionDesigns = 0x02;
constexpr uint32_t kSurvivalDesigns = 0xFE;

// A value holds at most 256 characters, so a buffer of 257 takes any file name whole.
std::string GetText(CBlock& block, const char* key, const std::string& keep)
{
    char buffer[257] = {};
    if (!block.GetString(key, buffer, sizeof buffer))
        return keep;
    return buffer;
}
} // namespace

CLevelDef::CLevelDef() = default;

CLevelDef::~CLevelDef()
{
    FreeText();
}

void CLevelDef::FreeText()
{
    m_blockStarts.RemoveAll();
    m_pLevelText.reset();
}

bool CLevelDef::Fail(const std::string& file, const std::string& problem)
{
    m_problemFile = file;
    m_problem = problem;
    FreeText();
    return false;
}

bool CLevelDef::CheckNamedFile(const char* key, const std::string& path, bool fromData)
{
    if (path.empty())
        return Fail(m_levelFile, std::string("no ") + key);
    // Data names files inside the game's data: a level must not make the game read whatever
    // lies elsewhere on the machine.
    const std::string foreign = fromData ? DescribeForeignFileName(path.c_str()) : std::string();
    if (!foreign.empty())
        return Fail(m_levelFile, std::string(key) + " " + foreign);
    const std::string unusable = DescribeUnusableFile(path.c_str(), kMaxBlockFileBytes);
    if (!unusable.empty())
        return Fail(path, unusable);
    return true;
}

bool CLevelDef::ReadLevel(int32_t levelNumber)
{
    FreeText();
    m_problemFile.clear();
    m_problem.clear();
    char path[32];
    std::snprintf(path, sizeof path, "data\\init%i.txt", static_cast<int>(levelNumber));
    m_levelFile = path;
    if (!LoadBlockFileChunks(path, m_pLevelText, m_blockStarts))
    {
        const std::string unusable = DescribeUnusableFile(path, kMaxBlockFileBytes);
        return Fail(m_levelFile, unusable.empty() ? "cannot be read as a block file" : unusable);
    }

    m_blockStarts.ResetCursor();
    const char16_t* start = nullptr;
    for (; m_blockStarts.GetCurrent(start); m_blockStarts.Next())
    {
        if (!StartsWith(start, u"LEVEL"))
            continue;
        const char16_t* position = start;
        CBlock* block = nullptr;
        if (!ParseBlock(position, block, "", 0, 64))
            return Fail(m_levelFile, "the LEVEL block does not parse");
        block->GetInt(u"worldWidth", m_worldWidth);
        block->GetInt(u"treeDepth", m_treeDepth);
        block->GetInt(u"totalAsteroidMass", m_totalAsteroidMass);
        block->GetFloat(u"ratioLarge", m_ratioLarge);
        block->GetFloat(u"ratioMedium", m_ratioMedium);
        block->GetFloat(u"ratioSmall", m_ratioSmall);
        block->GetFloat(u"chanceOfGems", m_chanceOfGems);
        float lag = 0.0f;
        block->GetFloat(u"viewLag", lag);
        CGame* game = GetGame();
        if (game != nullptr)
            game->GetCamera()->SetLag(lag);
        FreeBlock(block);
        if (m_worldWidth < 1 || m_worldWidth > kMaxWorldWidth)
            return Fail(m_levelFile, "worldWidth " + std::to_string(m_worldWidth) + " is outside 1 to " +
                                         std::to_string(kMaxWorldWidth));
        if (m_treeDepth < 0 || m_treeDepth > CQuadTree::kMaxDepth)
            return Fail(m_levelFile, "treeDepth " + std::to_string(m_treeDepth) + " is outside 0 to " +
                                         std::to_string(CQuadTree::kMaxDepth));
        return true;
    }
    return Fail(m_levelFile, "no LEVEL block");
}

bool CLevelDef::ReadContents()
{
    CGame* game = GetGame();
    // The definitions' own errors name the level file.
    const CDataFileScope scope(m_levelFile.c_str());

    m_blockStarts.ResetCursor();
    const char16_t* start = nullptr;
    for (; m_blockStarts.GetCurrent(start); m_blockStarts.Next())
    {
        const bool asteroids = StartsWith(start, u"ASTEROID_DEFS");
        const bool starfield = !asteroids && StartsWith(start, u"STARFIELD");
        const bool level = !asteroids && !starfield && StartsWith(start, u"LEVEL");
        if (!asteroids && !starfield && !level)
            continue;

        const char16_t* position = start;
        CBlock* block = nullptr;
        // A level with a block cut short would play without its rocks or the player's ship.
        if (!ParseBlock(position, block, "", 0, 64))
            return Fail(m_levelFile, std::string("the ") +
                                         (asteroids ? "ASTEROID_DEFS" : starfield ? "STARFIELD" : "LEVEL") +
                                         " block does not parse");

        bool read = true;
        if (asteroids)
        {
            GetEffectsInterface().LoadAsteroidDefs(*block);
        }
        else if (starfield)
        {
            GetWorldInterface().LoadBackdrop(*block);
        }
        else
        {
            read = ReadShipFiles(*block, game);
        }
        FreeBlock(block);
        if (!read)
            return false;
    }
    FreeText();
    return true;
}

bool CLevelDef::ReadShipFiles(CBlock& block, CGame* game)
{
    m_componentFile = GetText(block, "playerShipResFile", std::string());
    if (!CheckNamedFile("playerShipResFile", m_componentFile, true))
        return false;
    m_pComponentLibrary = GetShipInterface().CreateComponentLibrary();
    if (m_pComponentLibrary != nullptr)
    {
        m_pComponentLibrary->LoadComponents(m_componentFile.c_str());
        m_pComponentLibrary->CheckComponents();
    }

    // A missing design file keeps the name read before it, as the value reader leaves its
    // output alone.
    m_shipConfigFile = GetText(block, "playerShipCfgFile", m_componentFile);
    bool fromData = true;
    uint32_t neededDesigns = kCampaignDesigns;
    if (game != nullptr && !game->GetPlayerShipFile().empty())
    {
        if (!GetUserFilePath(game->GetPlayerShipFile().c_str(), m_shipConfigFile))
            m_shipConfigFile = game->GetPlayerShipFile();
        fromData = false;
    }
    if (game != nullptr && game->GetPlayState().m_quickAction)
    {
        m_shipConfigFile = "data\\quickShip.txt";
        fromData = false;
        neededDesigns = kQuickActionDesigns;
    }
    if (game != nullptr && game->GetPlayState().m_survival)
    {
        m_shipConfigFile = "data\\survivalShips.txt";
        fromData = false;
        neededDesigns = kSurvivalDesigns;
    }
    if (!CheckNamedFile("playerShipCfgFile", m_shipConfigFile, fromData))
        return false;
    // Without a single design the player would have no ship to fly.
    if (!HoldsBlockNamed(m_shipConfigFile.c_str(), u"SHIP_CONFIG"))
        return Fail(m_shipConfigFile, "no SHIP_CONFIG block");
    if (m_pComponentLibrary == nullptr)
        return true;
    // A design cut short or naming parts the level lacks is dropped with a line of its own; the
    // game must not then start, or go on, without a ship to fly.
    const uint32_t missing = neededDesigns & ~m_pComponentLibrary->LoadShipConfigs(m_shipConfigFile.c_str());
    for (int32_t slot = 0; slot < 32; ++slot)
        if ((missing & (1u << slot)) != 0)
            return Fail(m_shipConfigFile, "no SHIP_CONFIG a ship can be built from in storage slot " +
                                              std::to_string(slot));
    return true;
}
