/*
 * Defines the global renderer pointer, the default settings and the rule that narrows settings to
 * modes the video can run. It also keeps the input service's two restart hooks in file-level
 * pointers, which the restart calls through when they are set.
 */
#include "renderer.h"

CRenderer* g_pRenderer = nullptr;

namespace
{
InputReleaseHook s_releaseInput = nullptr;
InputCreateHook s_createInput = nullptr;
} // namespace

CRenderer::~CRenderer() = default;

void SetDefaultRenderVars(CRenderVars& vars)
{
    vars.width = 800;
    vars.height = 600;
    vars.colourBits = 32;
    vars.depthBits = 16;
    vars.stencilBits = 0;
    vars.runOnce = false;
    vars.fullscreen = true;
    vars.forceWindowed = false;
    vars.hiQualityTextures = true;
    vars.compressedTextures = false;
    vars.mipmap = false;
    vars.filterLinear = true;
    vars.mipFilterLinear = false;
    vars.disableCVA = false;
    vars.ultraSafeRenderMethod = false;
    vars.safeRenderMethod = false;
}

void SanitiseRenderVars(CRenderVars& vars)
{
    if (vars.colourBits != 16 && vars.colourBits != 32)
        vars.colourBits = 16;
    if (vars.depthBits != 16 && vars.depthBits != 24 && vars.depthBits != 32)
        vars.depthBits = 16;
    vars.stencilBits = 0;
    // Only a width of 800 survives, and then the height is forced to 600. Any other width becomes
    // 640 x 480, so 1024 x 768 ends as 640 x 480 and 800 x 700 as 800 x 600.
    if (vars.width == 800)
        vars.height = 600;
    else
    {
        vars.width = 640;
        vars.height = 480;
    }
}

void SetInputRestartHooks(InputReleaseHook release, InputCreateHook create)
{
    s_releaseInput = release;
    s_createInput = create;
}

void ReleaseInputForRestart()
{
    if (s_releaseInput != nullptr)
        s_releaseInput();
}

bool RecreateInputAfterRestart()
{
    // With no create hook registered, the restart counts input as recreated.
    return s_createInput == nullptr || s_createInput();
}
