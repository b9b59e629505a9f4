#pragma once
// The services as the program wires them (the real renderer, input, user interface, sprite
// manager, conversations, effects, game flow, ship services and the world), for the headless
// runs of a level: a callback in a sprite layer lets a run take a picture mid-frame, and a run
// that listens gets the real audio engine too. The program's object kinds are registered while
// the factory lives, and no longer.
#include <memory>

#include "audioservice.h"
#include "conversationmanager.h"
#include "effectsengine.h"
#include "flowengine.h"
#include "inputservice.h"
#include "programobjectkinds.h"
#include "rendererservice.h"
#include "shipservices.h"
#include "spritemanager.h"
#include "standins.h"
#include "uimanager.h"
#include "worldengine.h"

class CPlayServiceFactory final : public CStandInServiceFactory
{
  public:
    explicit CPlayServiceFactory(SpriteLayerCallback callback = nullptr, int32_t layer = 0, bool audio = false)
        : m_callback(callback), m_layer(layer), m_audio(audio)
    {
    }
    std::unique_ptr<CShellAudio> CreateAudio() override
    {
        return m_audio ? MakeAudioService() : CStandInServiceFactory::CreateAudio();
    }
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellInput> CreateInput(bool directInput5) override { return MakeInputService(directInput5); }
    std::unique_ptr<CShellUIManager> CreateUIManager() override { return std::make_unique<CUIManager>(); }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        auto sprites = std::make_unique<CSpriteManager>();
        if (m_callback != nullptr)
            sprites->SetLayerCallback(m_callback, 0, m_layer);
        return sprites;
    }
    std::unique_ptr<CShellConversations> CreateConversations() override
    {
        return std::make_unique<CConversationManager>();
    }
    std::unique_ptr<CEffectsInterface> CreateEffects() override { return std::make_unique<CEffectsEngine>(); }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CFlowEngine>(); }
    std::unique_ptr<CShipInterface> CreateShip() override { return std::make_unique<CShipServices>(); }
    std::unique_ptr<CWorldInterface> CreateWorld() override { return std::make_unique<CWorldEngine>(); }

  private:
    CProgramObjectKinds m_kinds;
    SpriteLayerCallback m_callback;
    int32_t m_layer;
    bool m_audio;
};
