/*
 * Keeps one pending screenshot path; the layer callback saves the renderer's picture there and
 * clears it, and waits while no renderer exists.
 */
#include "screenshothook.h"

#include "renderer.h"

namespace
{
std::string g_requestedPath;
} // namespace

void RequestScreenshot(const std::string& path)
{
    g_requestedPath = path;
}

void CancelScreenshot()
{
    g_requestedPath.clear();
}

void TakeRequestedScreenshot(int32_t, float)
{
    if (!g_requestedPath.empty() && g_pRenderer != nullptr)
    {
        g_pRenderer->SaveScreenshot(g_requestedPath.c_str());
        g_requestedPath.clear();
    }
}
