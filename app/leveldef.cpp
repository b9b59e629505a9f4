#include "leveldef.h"

#include <cstdio>
#include <vector>

#include "blockfile.h"
#include "blocktree.h"
#include "camera.h"
#include "game.h"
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

void CLevelDef::ReadLevel(int32_t levelNumber)
{
    FreeText();
    char path[32];
    std::snprintf(path, sizeof path, "data\\init%i.txt", static_cast<int>(levelNumber));
    if (!LoadBlockFileChunks(path, m_pLevelText, m_blockStarts))
        return;

    m_blockStarts.ResetCursor();
    const char16_t* start = nullptr;
    for (; m_blockStarts.GetCurrent(start); m_blockStarts.Next())
    {
        if (!StartsWith(start, u"LEVEL"))
            continue;
        const char16_t* position = start;
        CBlock* block = nullptr;
        if (!ParseBlock(position, block, "", 0, 64))
            return;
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
        return;
    }
}

void CLevelDef::ReadContents()
{
    CGame* game = GetGame();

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
        if (!ParseBlock(position, block, "", 0, 64))
            break;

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
            m_componentFile = GetText(*block, "playerShipResFile", std::string());
            m_pComponentLibrary = GetShipInterface().CreateComponentLibrary();
            if (m_pComponentLibrary != nullptr)
            {
                m_pComponentLibrary->LoadComponents(m_componentFile.c_str());
                m_pComponentLibrary->CheckComponents();
            }

            // A missing design file keeps the name read before it, as the value reader
            // leaves its output alone.
            m_shipConfigFile = GetText(*block, "playerShipCfgFile", m_componentFile);
            if (game != nullptr && !game->GetPlayerShipFile().empty())
            {
                std::string documents;
                if (!GetUserDocumentsFolder(documents))
                    documents.clear();
                m_shipConfigFile = documents + "\\orbitfall\\" + game->GetPlayerShipFile();
            }
            if (game != nullptr && game->GetPlayState().m_quickAction)
                m_shipConfigFile = "data\\quickShip.txt";
            if (game != nullptr && game->GetPlayState().m_survival)
                m_shipConfigFile = "data\\survivalShips.txt";
            if (m_pComponentLibrary != nullptr)
                m_pComponentLibrary->LoadShipConfigs(m_shipConfigFile.c_str());
        }
        FreeBlock(block);
    }
    FreeText();
}
