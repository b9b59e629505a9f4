#include "worldengine.h"

#include <new>

#include "zonemanager.h"

std::unique_ptr<CGameWorld> CWorldEngine::CreateZoneManager()
{
    return std::unique_ptr<CGameWorld>(new (std::nothrow) CZoneManager());
}
