#include "standins.h"

#include "gameobject.h"
#include "gamestringtable.h"

// Reports width 0 for any text and returns a pointer to its terminating zero, the end of what was
// measured; null text gives null.
const char16_t* CStandInFont::GetStringWidthW(const char16_t* text, int32_t& width)
{
    width = 0;
    if (text == nullptr)
        return nullptr;
    while (*text != 0)
        ++text;
    return text;
}

std::unique_ptr<CGameEffects> CStandInEffects::CreateEffectManager(const char*)
{
    return std::make_unique<CStandInGameEffects>();
}

std::unique_ptr<CGameComponents> CStandInShip::CreateComponentLibrary()
{
    return std::make_unique<CStandInComponents>();
}

float CStandInShip::GetEffectiveRadius(CGameObject& playerShip)
{
    // The shield is never considered, so the reach is the body's radius.
    return playerShip.GetBody().m_radius;
}

std::unique_ptr<CGameWorld> CStandInWorld::CreateZoneManager()
{
    return std::make_unique<CStandInGameWorld>();
}

std::unique_ptr<CGameBackground> CStandInWorld::CreateBackground()
{
    return std::make_unique<CStandInBackground>();
}

std::unique_ptr<CGameFlow> CStandInFlow::CreateFrontEnd()
{
    return std::make_unique<CStandInGameFlow>();
}

std::unique_ptr<CGameMissions> CStandInFlow::CreateMissionController()
{
    return std::make_unique<CStandInMissions>();
}

std::unique_ptr<CGameHud> CStandInFlow::CreateHud()
{
    return std::make_unique<CStandInHud>();
}

// Works like a reference count: two shows need two hides, and a hide at zero leaves the count at
// zero. The answer is the count after the change.
int32_t CStandInUIManager::ShowMouseCursor(bool show)
{
    if (show)
        ++m_cursorCount;
    else if (m_cursorCount > 0)
        --m_cursorCount;
    return m_cursorCount;
}

bool CStandInUIManager::AddConsoleWindow(CConsole&, int32_t& handle)
{
    // Accepts any console and always hands back handle 0.
    handle = 0;
    return true;
}

std::unique_ptr<CShellStringTable> CStandInServiceFactory::CreateStringTable()
{
    // The game's own string table, not a do-nothing object.
    return std::make_unique<CGameStringTable>();
}

std::unique_ptr<CShellRenderer> CStandInServiceFactory::CreateRenderer(int32_t)
{
    return std::make_unique<CStandInRenderer>();
}

std::unique_ptr<CShellInput> CStandInServiceFactory::CreateInput(bool)
{
    return std::make_unique<CStandInInput>();
}

std::unique_ptr<CShellAudio> CStandInServiceFactory::CreateAudio()
{
    return std::make_unique<CStandInAudio>();
}

std::unique_ptr<CShellUIManager> CStandInServiceFactory::CreateUIManager()
{
    return std::make_unique<CStandInUIManager>();
}

std::unique_ptr<CShellSpriteManager> CStandInServiceFactory::CreateSpriteManager()
{
    return std::make_unique<CStandInSpriteManager>();
}

std::unique_ptr<CShellConversations> CStandInServiceFactory::CreateConversations()
{
    return std::make_unique<CStandInConversations>();
}

std::unique_ptr<CEffectsInterface> CStandInServiceFactory::CreateEffects()
{
    return std::make_unique<CStandInEffects>();
}

std::unique_ptr<CShipInterface> CStandInServiceFactory::CreateShip()
{
    return std::make_unique<CStandInShip>();
}

std::unique_ptr<CWorldInterface> CStandInServiceFactory::CreateWorld()
{
    return std::make_unique<CStandInWorld>();
}

std::unique_ptr<CFlowInterface> CStandInServiceFactory::CreateFlow()
{
    return std::make_unique<CStandInFlow>();
}

namespace
{
CStandInServiceFactory g_standInFactory;
CShellServiceFactory* g_serviceFactory = &g_standInFactory;
} // namespace

void SetServiceFactory(CShellServiceFactory* factory)
{
    g_serviceFactory = factory != nullptr ? factory : &g_standInFactory;
}

CShellServiceFactory& GetServiceFactory()
{
    return *g_serviceFactory;
}

void CStandInConversations::SetPilotName(const char* name)
{
    int32_t length = 0;
    // Copies at most kPilotNameLength characters, stopping at the terminator or on a null name, so
    // the zero written after can land one past that count. Each byte goes through unsigned char,
    // so values above 127 stay positive.
    for (; name != nullptr && length < kPilotNameLength && name[length] != 0; ++length)
        m_pilotName[length] = static_cast<unsigned char>(name[length]);
    m_pilotName[length] = 0;
}
