/*
 * Makes the effect manager from a file and keeps the level's asteroid definitions and the start
 * node's field. The start node's records live in m_startNode. PopulateAsteroidField lays a field
 * into them when no sector is set. FreeAsteroidDefs clears that sector and the records before
 * freeing the definitions.
 */
#include "effectsengine.h"

#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfield.h"
#include "effectmanager.h"
#include "gamecontext.h"
#include "leveldef.h"
#include "objectfactory.h"
#include "worldinterface.h"

std::unique_ptr<CGameEffects> CEffectsEngine::CreateEffectManager(const char* fileName)
{
    // With std::nothrow a failed allocation gives null, so the returned pointer may be empty.
    return std::unique_ptr<CGameEffects>(new (std::nothrow) CEffectManager(fileName));
}

void CEffectsEngine::LoadAsteroidDefs(CBlock& block)
{
    GetAsteroidDefs().Load(block);
}

void CEffectsEngine::FreeAsteroidDefs()
{
    // The start node's records point at objects that are gone with the level.
    if (GetAsteroidSector().m_pRecords == m_startNode)
        SetAsteroidSector(CAsteroidSector());
    for (CSectorObjectRecord& record : m_startNode)
        record = CSectorObjectRecord();
    GetAsteroidDefs().Free();
}

void CEffectsEngine::PopulateAsteroidField()
{
    // A field is laid out only while no sector is set. The global populate then runs either way,
    // except without a level definition, when neither happens.
    if (GetAsteroidSector().m_pRecords == nullptr)
    {
        const CLevelDef* level = GetGameContext().GetLevelDef();
        CGameWorld* world = GetGameContext().GetZoneManager();
        if (level == nullptr)
            return;
        CAsteroidSector sector;
        sector.m_zone = world != nullptr ? world->GetCurrentZone() : 0;
        sector.m_pRecords = m_startNode;
        CAsteroidFieldNode node;
        // Zone 0 counts as the start node, and zone 0 is also what is used when there is no zone
        // manager.
        node.m_startNode = sector.m_zone == 0;
        CAsteroidFieldLevel values;
        values.m_worldWidth = level->GetWorldWidth();
        values.m_totalAsteroidMass = level->GetTotalAsteroidMass();
        values.m_ratioSmall = level->GetRatioSmall();
        values.m_ratioMedium = level->GetRatioMedium();
        for (CSectorObjectRecord& record : m_startNode)
            record = CSectorObjectRecord();
        GenerateAsteroidField(m_startNode, kMaxSectorObjects, node, values, GetAsteroidDefs());
        SetAsteroidSector(sector);
    }
    ::PopulateAsteroidField();
}

