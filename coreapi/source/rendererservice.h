// The renderer as the application shell runs it. The shell makes, starts, retries and stops its
// renderer through a narrow interface and decides which kind to try; this puts one real renderer
// of the kind it was made for behind that interface, and keeps g_pRenderer pointing at it while it
// runs, for the rest of the game.
#pragma once

#include "appservices.h"

#include <memory>

class CRenderer;

// Makes an uninitialised renderer of a kind; null when it cannot be made.
using RendererFactory = std::unique_ptr<CRenderer> (*)(int32_t choice);

// The real renderers: Direct3D or OpenGL; null for any other kind.
std::unique_ptr<CRenderer> MakeRenderer(int32_t choice);

class CRendererService final : public CShellRenderer
{
public:
    explicit CRendererService(std::unique_ptr<CRenderer> renderer);
    // Deletes the renderer; g_pRenderer and the input restart hooks no longer point at it.
    ~CRendererService() override;
    CRendererService(const CRendererService&) = delete;
    CRendererService& operator=(const CRendererService&) = delete;

    void SetDefaultSettings() override;
    void LoadSettings(CBlock& config) override;
    void SaveSettings(CConfigWriter& writer, CBlock& config) override;
    // On success the renderer becomes g_pRenderer, and a video restart re-creates the input
    // object through the hooks.
    bool Initialise(const char* title, CConsole* console) override;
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
    void SetShowTiming(bool show) override;
    void SetShowPolyCount(bool show) override;
    void SetShowTextureUsage(bool show) override;
    void SetShowPerFrameTextureUsage(bool show) override;
    uint32_t* GetTextureUsage() override;
    CRenderer* GetCoreRenderer() override { return m_renderer.get(); }

    CRenderer& GetRenderer() const { return *m_renderer; }

private:
    std::unique_ptr<CRenderer> m_renderer;
};

// The shell's renderer of a kind: null when the factory cannot make that kind, which start-up
// records and then tries the other kind.
std::unique_ptr<CShellRenderer> MakeRendererService(int32_t choice, RendererFactory factory = MakeRenderer);
