#include "standins.h"

#include "gamestringtable.h"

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
    handle = 0;
    return true;
}

std::unique_ptr<CShellStringTable> CStandInServiceFactory::CreateStringTable()
{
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
