// The renderer as the application shell runs it. The shell starts, drives and stops its
// renderer through a narrow interface; this puts the real renderer behind it, chosen by the
// configuration with the fallback to the other kind, and keeps g_pRenderer pointing at it
// for the rest of the game.
#pragma once

#include "appservices.h"
#include "rendererchoice.h"

class CRendererService final : public CShellRenderer
{
public:
    // factory: makes the renderer of a kind (the real ones unless a test gives others).
    explicit CRendererService(RendererFactory factory = MakeRenderer);
    ~CRendererService() override;
    CRendererService(const CRendererService&) = delete;
    CRendererService& operator=(const CRendererService&) = delete;

    // Forgets the configuration: the next start runs on the renderers' own defaults.
    void SetDefaultSettings() override;
    // Keeps the configuration for the start; the renderer that runs reads its keys then.
    void LoadSettings(CBlock& config) override;
    void SaveSettings(CConfigWriter& writer, CBlock& config) override;
    // Starts the kind g_rendererChoice names, else the other one, and leaves g_rendererChoice
    // naming the one that runs.
    bool Initialise(const char* title, CConsole* console) override;
    // Shuts the renderer down and deletes it; g_pRenderer becomes none.
    void Shutdown() override;
    bool IsVideoStarted() override;
    void StartFrame() override;
    void BeginScene() override;
    void EndScene() override;
    bool IsDeviceReady() override;
    bool IsActive() override;
    int32_t GetBackBufferWidth() override;
    int32_t GetBackBufferHeight() override;
    void DrawRectRGBA(float x, float y, float w, float h, float r, float g, float b, float a, bool blend) override;
    void SaveScreenshot(const char* path) override;

    CRenderer* GetRenderer() const { return m_renderer; }

private:
    RendererFactory m_factory;
    const CBlock* m_config = nullptr;
    CRenderer* m_renderer = nullptr;
    // Set once a start has tried every kind both ways and failed: a further start would only
    // repeat the same tries.
    bool m_exhausted = false;
};
