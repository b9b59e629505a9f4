// The orbitfall program.
#include "appservices.h"
#include "audioservice.h"
#include "conversationmanager.h"
#include "effectsengine.h"
#include "enemykinds.h"
#include "entrypoint.h"
#include "flowengine.h"
#include "inputservice.h"
#include "objectkinds.h"
#include "rendererservice.h"
#include "shipkinds.h"
#include "shipservices.h"
#include "spritemanager.h"
#include "standins.h"
#include "uimanager.h"
#include "worldengine.h"

#include <new>

namespace
{
// The services of the running game: the real renderer, input, audio engine, user interface,
// sprite manager, conversations, effects, game flow (front end, scenes, options and music,
// heads-up display), the ship services and the world with the station's economy. The stand-in
// factory it derives from is what tests start from; every service here is a real one.
class CGameServiceFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellInput> CreateInput(bool directInput5) override { return MakeInputService(directInput5); }
    std::unique_ptr<CShellAudio> CreateAudio() override { return MakeAudioService(); }
    std::unique_ptr<CShellUIManager> CreateUIManager() override
    {
        return std::unique_ptr<CShellUIManager>(new (std::nothrow) CUIManager());
    }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        return std::unique_ptr<CShellSpriteManager>(new (std::nothrow) CSpriteManager());
    }
    std::unique_ptr<CShellConversations> CreateConversations() override
    {
        return std::unique_ptr<CShellConversations>(new (std::nothrow) CConversationManager());
    }
    std::unique_ptr<CEffectsInterface> CreateEffects() override
    {
        return std::unique_ptr<CEffectsInterface>(new (std::nothrow) CEffectsEngine());
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override
    {
        return std::unique_ptr<CFlowInterface>(new (std::nothrow) CFlowEngine());
    }
    std::unique_ptr<CShipInterface> CreateShip() override
    {
        return std::unique_ptr<CShipInterface>(new (std::nothrow) CShipServices());
    }
    std::unique_ptr<CWorldInterface> CreateWorld() override
    {
        return std::unique_ptr<CWorldInterface>(new (std::nothrow) CWorldEngine());
    }
};
} // namespace

int main(int argc, char** argv)
{
    // Every object kind the game's libraries define can be created from here on.
    RegisterObjectKinds();
    RegisterShipKinds();
    RegisterEnemyKinds();
    CGameServiceFactory factory;
    SetServiceFactory(&factory);
    const int exitCode = OrbitfallMain(argc, argv);
    SetServiceFactory(nullptr);
    return exitCode;
}
