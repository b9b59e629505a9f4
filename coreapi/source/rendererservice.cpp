/*
 * Builds a renderer of the chosen kind and puts it behind the shell's renderer interface, passing
 * each call on to it. MakeRendererService asks a factory for the renderer and wraps it.
 * MakeRenderer is the default factory. Initialise publishes the renderer as g_pRenderer and
 * installs the input restart hooks. The destructor undoes both, but only while g_pRenderer still
 * points at this renderer. DrawRectRGBA turns the shell's float rectangle into the renderer's
 * whole pixels; the other methods only forward.
 */
#include "rendererservice.h"

#include "application.h"
#include "d3d8renderer.h"
#include "oglrenderer.h"
#include "renderer.h"

#include <algorithm>
#include <cstdint>
#include <new>

std::unique_ptr<CRenderer> MakeRenderer(int32_t choice)
{
    // Both renderers are allocated with nothrow new, so running out of memory gives null, just as
    // an unknown kind does.
    if (choice == RENDERER_OPENGL)
        return std::unique_ptr<CRenderer>(new (std::nothrow) COGLRenderer());
    if (choice == RENDERER_DIRECT3D)
        return std::unique_ptr<CRenderer>(new (std::nothrow) CD3D8Renderer());
    return nullptr;
}

std::unique_ptr<CShellRenderer> MakeRendererService(int32_t choice, RendererFactory factory)
{
    // A null factory counts as one that cannot make the kind, so the shell gets null and can try
    // the other kind.
    std::unique_ptr<CRenderer> renderer = factory != nullptr ? factory(choice) : nullptr;
    if (!renderer)
        return nullptr;
    return std::unique_ptr<CShellRenderer>(new (std::nothrow) CRendererService(std::move(renderer)));
}

CRendererService::CRendererService(std::unique_ptr<CRenderer> renderer) : m_renderer(std::move(renderer)) {}

CRendererService::~CRendererService()
{
    // A service that never initialised, or whose renderer is no longer the published one, leaves
    // g_pRenderer and the input hooks untouched.
    if (g_pRenderer == m_renderer.get())
    {
        SetInputRestartHooks(nullptr, nullptr);
        g_pRenderer = nullptr;
    }
}

void CRendererService::SetDefaultSettings()
{
    m_renderer->SetDefaultSettings();
}

void CRendererService::LoadSettings(CBlock& config)
{
    m_renderer->LoadSettings(config);
}

void CRendererService::SaveSettings(CConfigWriter& writer, CBlock& config)
{
    m_renderer->SaveSettings(writer, config);
}

bool CRendererService::Initialise(const char* title, CConsole* console)
{
    if (!m_renderer->Initialise(title, console))
        return false;
    // The global is set only after a successful Initialise, so a failed start leaves it as it was.
    g_pRenderer = m_renderer.get();
    // A video restart gives up the input object before its window goes and makes a new one.
    SetInputRestartHooks(ReleaseInputObject, RecreateInputObject);
    return true;
}

void CRendererService::Shutdown()
{
    m_renderer->Shutdown();
}

bool CRendererService::IsVideoStarted()
{
    // Reads the renderer's field directly, with no call into the renderer.
    return m_renderer->m_videoStarted;
}

void CRendererService::StartFrame()
{
    m_renderer->StartFrame();
}

void CRendererService::BeginScene()
{
    m_renderer->BeginScene();
}

void CRendererService::EndScene()
{
    m_renderer->EndScene();
}

bool CRendererService::IsDeviceReady()
{
    return m_renderer->IsDeviceReady();
}

bool CRendererService::IsActive()
{
    return m_renderer->IsActive();
}

int32_t CRendererService::GetBackBufferWidth()
{
    return m_renderer->m_vars.width;
}

int32_t CRendererService::GetBackBufferHeight()
{
    return m_renderer->m_vars.height;
}

void CRendererService::DrawRectRGBA(float x, float y, float w, float h, float r, float g, float b, float a,
                                    bool blend)
{
    // Whole pixels, as the renderer draws them; a negative size draws nothing.
    const auto size = [](float v) { return v > 0.0f ? static_cast<uint32_t>(std::min(v, 65535.0f)) : 0u; };
    // Positions are truncated toward zero, so -3.5 becomes -3. Any value outside ±65535 becomes 0
    // rather than being clamped, so x = 70000 draws at 0. NaN fails both comparisons and also
    // becomes 0, as it does in size, where 12.7 becomes 12.
    const auto position = [](float v) { return v >= -65535.0f && v <= 65535.0f ? static_cast<int32_t>(v) : 0; };
    m_renderer->DrawRectRGBA(position(x), position(y), size(w), size(h), r, g, b, a, blend);
}

void CRendererService::SaveScreenshot(const char* path)
{
    m_renderer->SaveScreenshot(path);
}

void CRendererService::SetShowTiming(bool show)
{
    m_renderer->SetShowTiming(show);
}

void CRendererService::SetShowPolyCount(bool show)
{
    m_renderer->SetShowPolyCount(show);
}

void CRendererService::SetShowTextureUsage(bool show)
{
    m_renderer->SetShowTextureUsage(show);
}

void CRendererService::SetShowPerFrameTextureUsage(bool show)
{
    m_renderer->SetShowPerFrameTextureUsage(show);
}

uint32_t* CRendererService::GetTextureUsage()
{
    // This is a pointer into the renderer's own counter, so it stays valid only while this service
    // owns the renderer.
    return &m_renderer->m_textureUsage;
}
