#pragma once
// The services the application runs, for the code that works beside or below the shell: the game
// object, the audio, input and font seams, the renderer's overlays. The shell makes every service,
// keeps it here while it runs and deletes it here, so nothing but the shell depends on the shell's
// start-up and shutdown code; each getter gives null while its service does not run.
#include <memory>

class CShellStringTable;
class CShellRenderer;
class CShellInput;
class CShellAudio;
class CShellUIManager;
class CShellSpriteManager;
class CShellConversations;
class CEffectsInterface;
class CShipInterface;
class CWorldInterface;
class CFlowInterface;

struct CRunningServices
{
    CRunningServices();
    ~CRunningServices();
    CRunningServices(const CRunningServices&) = delete;
    CRunningServices& operator=(const CRunningServices&) = delete;

    std::unique_ptr<CShellStringTable> m_stringTable;
    std::unique_ptr<CShellRenderer> m_renderer;
    std::unique_ptr<CShellInput> m_input;
    std::unique_ptr<CShellAudio> m_audio;
    std::unique_ptr<CShellUIManager> m_uiManager;
    std::unique_ptr<CShellSpriteManager> m_spriteManager;
    std::unique_ptr<CShellConversations> m_conversations;
    // The engines of the game's parts; reached through their own getters (GetEffectsInterface
    // and the others), which fall back to a stand-in while none runs.
    std::unique_ptr<CEffectsInterface> m_effects;
    std::unique_ptr<CShipInterface> m_ship;
    std::unique_ptr<CWorldInterface> m_world;
    std::unique_ptr<CFlowInterface> m_flow;
};

// An upward interface's getter picks a test's own in front of the running engine, and the engine in
// front of the do-nothing stand-in.
template <class Interface> Interface& PickService(Interface* own, Interface* running, Interface& standIn)
{
    if (own != nullptr)
        return *own;
    return running != nullptr ? *running : standIn;
}

// The shell's record of its services. Only the shell's start-up and shutdown change it.
CRunningServices& GetRunningServices();

// The running services; null while absent. The game object is reached through GetGame (game.h).
CShellStringTable* GetStringTable();
CShellRenderer* GetRenderer();
CShellInput* GetInput();
CShellAudio* GetAudio();
CShellUIManager* GetUIManager();
CShellSpriteManager* GetSpriteManager();
CShellConversations* GetConversations();
