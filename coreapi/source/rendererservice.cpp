#include "rendererservice.h"

#include "application.h"
#include "renderer.h"

#include <algorithm>
#include <cstdint>

CRendererService::CRendererService(RendererFactory factory) : m_factory(factory) {}

CRendererService::~CRendererService()
{
    Shutdown();
}

void CRendererService::SetDefaultSettings()
{
    m_config = nullptr;
}

void CRendererService::LoadSettings(CBlock& config)
{
    m_config = &config;
}

void CRendererService::SaveSettings(CConfigWriter& writer, CBlock& config)
{
    if (m_renderer != nullptr)
        m_renderer->SaveSettings(writer, config);
}

bool CRendererService::Initialise(const char* title, CConsole* console)
{
    if (m_renderer != nullptr)
        return true;
    if (m_exhausted)
        return false;
    if (!StartRendererWithFallback(g_rendererChoice, m_config, title, console, m_factory))
    {
        m_exhausted = true;
        return false;
    }
    m_renderer = g_pRenderer;
    // A video restart gives up the input object before its window goes and makes a new one.
    SetInputRestartHooks(ReleaseInputObject, RecreateInputObject);
    return true;
}

void CRendererService::Shutdown()
{
    if (m_renderer == nullptr)
        return;
    SetInputRestartHooks(nullptr, nullptr);
    m_renderer->Shutdown();
    delete m_renderer;
    if (g_pRenderer == m_renderer)
        g_pRenderer = nullptr;
    m_renderer = nullptr;
}

bool CRendererService::IsVideoStarted()
{
    return m_renderer != nullptr && m_renderer->m_videoStarted;
}

void CRendererService::StartFrame()
{
    if (m_renderer != nullptr)
        m_renderer->StartFrame();
}

void CRendererService::BeginScene()
{
    if (m_renderer != nullptr)
        m_renderer->BeginScene();
}

void CRendererService::EndScene()
{
    if (m_renderer != nullptr)
        m_renderer->EndScene();
}

bool CRendererService::IsDeviceReady()
{
    return m_renderer != nullptr && m_renderer->IsDeviceReady();
}

bool CRendererService::IsActive()
{
    return m_renderer != nullptr && m_renderer->IsActive();
}

int32_t CRendererService::GetBackBufferWidth()
{
    return m_renderer != nullptr ? m_renderer->m_vars.width : 0;
}

int32_t CRendererService::GetBackBufferHeight()
{
    return m_renderer != nullptr ? m_renderer->m_vars.height : 0;
}

void CRendererService::DrawRectRGBA(float x, float y, float w, float h, float r, float g, float b, float a,
                                    bool blend)
{
    if (m_renderer == nullptr)
        return;
    // Whole pixels, as the renderer draws them; a negative size draws nothing.
    const auto size = [](float v) { return v > 0.0f ? static_cast<uint32_t>(std::min(v, 65535.0f)) : 0u; };
    const auto position = [](float v) { return v >= -65535.0f && v <= 65535.0f ? static_cast<int32_t>(v) : 0; };
    m_renderer->DrawRectRGBA(position(x), position(y), size(w), size(h), r, g, b, a, blend);
}

void CRendererService::SaveScreenshot(const char* path)
{
    if (m_renderer != nullptr)
        m_renderer->SaveScreenshot(path);
}
