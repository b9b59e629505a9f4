/*
 * Keeps the single record of running services in a file-local object. GetRunningServices hands it
 * out for the shell to fill and empty, and each free getter reads one member, giving null while
 * that member holds nothing.
 */
#include "runningservices.h"

#include "appservices.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "shipinterface.h"
#include "worldinterface.h"

namespace
{
CRunningServices g_running;
} // namespace

// Defined here rather than in the header, where the owned interface types are only declared.
CRunningServices::CRunningServices() = default;
CRunningServices::~CRunningServices() = default;

CRunningServices& GetRunningServices()
{
    return g_running;
}

CShellStringTable* GetStringTable() { return g_running.m_stringTable.get(); }
CShellRenderer* GetRenderer() { return g_running.m_renderer.get(); }
CShellInput* GetInput() { return g_running.m_input.get(); }
CShellAudio* GetAudio() { return g_running.m_audio.get(); }
CShellUIManager* GetUIManager() { return g_running.m_uiManager.get(); }
CShellSpriteManager* GetSpriteManager() { return g_running.m_spriteManager.get(); }
CShellConversations* GetConversations() { return g_running.m_conversations.get(); }
