#pragma once
// The real OpenGL renderer, started headless at 800 pixels wide in a window and made the running
// one, with a sprite manager over it: what the screenshot tests of objects (effects, fittings,
// enemies) draw through. Stop (or the destructor) shuts both down and puts the previous renderer
// back; a fixture calls it after it has cleared the objects whose sprites the manager holds.
#include <gtest/gtest.h>

#include <memory>

#include "renderer.h"
#include "rendererservice.h"
#include "spritemanager.h"

class CHeadlessSprites
{
public:
    CHeadlessSprites() = default;
    CHeadlessSprites(const CHeadlessSprites&) = delete;
    CHeadlessSprites& operator=(const CHeadlessSprites&) = delete;
    ~CHeadlessSprites() { Stop(); }

    // Call through ASSERT_NO_FATAL_FAILURE: a renderer or sprite manager that cannot start fails
    // the test.
    void Start()
    {
        m_renderer = MakeRenderer(RENDERER_OPENGL);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->SetDefaultSettings();
        m_renderer->m_vars.width = 800;
        m_renderer->m_vars.fullscreen = false;
        ASSERT_TRUE(m_renderer->Initialise("Orbitfall", nullptr));
        // Beams and effects load their textures and draw through the running renderer.
        m_previousRenderer = g_pRenderer;
        g_pRenderer = m_renderer.get();
        m_started = true;
        ASSERT_TRUE(m_sprites.Initialise(m_renderer.get()));
    }

    void Stop()
    {
        if (!m_started)
            return;
        m_started = false;
        m_sprites.Shutdown();
        m_renderer->Shutdown();
        g_pRenderer = m_previousRenderer;
    }

    CRenderer& Renderer() { return *m_renderer; }
    CSpriteManager& Sprites() { return m_sprites; }

private:
    std::unique_ptr<CRenderer> m_renderer;
    CRenderer* m_previousRenderer = nullptr;
    CSpriteManager m_sprites;
    bool m_started = false;
};
