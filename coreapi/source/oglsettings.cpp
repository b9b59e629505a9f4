// The OpenGL renderer's console variables, which point into its pending settings (the
// configuration keys are the shared core's).
#include "oglrenderer.h"

#include "console.h"

namespace
{
// The names of the renderer's console variables.
const char* const kVariableNames[] = {
    "r_fullscreen",        "r_backBufferWidth",    "r_backBufferHeight", "r_colorBits",
    "r_depthBits",         "r_stencilBits",        "r_hiQualityTextures", "r_compressedTextures",
    "r_mipmap",            "r_filterlinear",       "r_mipFilterLinear",
};
} // namespace

void COGLRenderer::RegisterConsoleVariables()
{
    // Registered once per console: a second start-up of the same object keeps the first set.
    if (m_pConsole == nullptr || m_pVariablesConsole == m_pConsole)
        return;
    UnregisterConsoleVariables();
    // In the order the console lists them; all point into the pending settings, so a change
    // takes effect at the next video restart.
    CConsole& console = *m_pConsole;
    console.RegisterVariable("r_fullscreen", &m_pendingVars.fullscreen, CONSOLE_VAR_BOOL);
    console.RegisterVariable("r_backBufferWidth", &m_pendingVars.width, CONSOLE_VAR_INT);
    console.RegisterVariable("r_backBufferHeight", &m_pendingVars.height, CONSOLE_VAR_INT);
    console.RegisterVariable("r_colorBits", &m_pendingVars.colourBits, CONSOLE_VAR_INT);
    console.RegisterVariable("r_depthBits", &m_pendingVars.depthBits, CONSOLE_VAR_INT);
    console.RegisterVariable("r_stencilBits", &m_pendingVars.stencilBits, CONSOLE_VAR_INT);
    console.RegisterVariable("r_hiQualityTextures", &m_pendingVars.hiQualityTextures, CONSOLE_VAR_BOOL);
    console.RegisterVariable("r_compressedTextures", &m_pendingVars.compressedTextures, CONSOLE_VAR_BOOL);
    console.RegisterVariable("r_mipmap", &m_pendingVars.mipmap, CONSOLE_VAR_BOOL);
    console.RegisterVariable("r_filterlinear", &m_pendingVars.filterLinear, CONSOLE_VAR_BOOL);
    console.RegisterVariable("r_mipFilterLinear", &m_pendingVars.mipFilterLinear, CONSOLE_VAR_BOOL);
    m_pVariablesConsole = m_pConsole;
}

void COGLRenderer::UnregisterConsoleVariables()
{
    if (m_pVariablesConsole == nullptr)
        return;
    for (const char* name : kVariableNames)
        m_pVariablesConsole->RemoveVariable(name);
    m_pVariablesConsole = nullptr;
}
