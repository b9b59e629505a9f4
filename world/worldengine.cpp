#include "worldengine.h"

#include <new>

#include "console.h"
#include "dataerror.h"
#include "gamecontext.h"
#include "procbackground.h"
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

std::unique_ptr<CGameBackground> CWorldEngine::CreateBackground()
{
    return std::unique_ptr<CGameBackground>(new (std::nothrow) CProcBackground());
}

void CWorldEngine::LoadBackdrop(CBlock& block)
{
    std::string problem;
    if (!m_backdrop.Load(block, problem))
        EndWithDataError(("STARFIELD: " + problem).c_str());
}

void CWorldEngine::SetBackdropFrameForNode()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    if (world == nullptr)
        return;
    CGameNodes& nodes = world->GetNodes();
    m_backdrop.SetFrameForNode(world->GetCurrentZone(), nodes.GetNodeType(nodes.GetCurrentNode()));
}
