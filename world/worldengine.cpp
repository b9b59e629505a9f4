#include "worldengine.h"

#include <new>

#include "console.h"
#include "worldcommands.h"
#include "zonemanager.h"

CWorldEngine::CWorldEngine()
{
    if (g_pConsole != nullptr)
    {
        RegisterWorldCommands(*g_pConsole);
        m_commandsRegistered = true;
    }
}

CWorldEngine::~CWorldEngine()
{
    if (m_commandsRegistered && g_pConsole != nullptr)
        RemoveWorldCommands(*g_pConsole);
}

std::unique_ptr<CGameWorld> CWorldEngine::CreateZoneManager()
{
    return std::unique_ptr<CGameWorld>(new (std::nothrow) CZoneManager());
}
