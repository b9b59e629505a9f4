/*
 * Maps the r_renderer configuration text to a renderer kind and back, and makes renderers. It
 * starts one with retries: the chosen kind with the configured settings, then with defaults, then
 * the other kind the same way. Whatever succeeds is left in g_pRenderer.
 */
#include "rendererchoice.h"

#include "oglrenderer.h"
#include "renderer.h"

#include <new>

namespace
{
template <class Char>
int32_t Choose(const Char* value)
{
    if (value == nullptr)
        return RENDERER_DIRECT3D;
    const char expected[] = "ogl";
    // Comparison stops at the first mismatch, so a string shorter than three characters fails at
    // its terminator and is never read past. Only A-Z are folded, and text after the third
    // character is ignored, so "OGLx" selects OpenGL.
    for (int i = 0; i < 3; ++i)
    {
        Char c = value[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<Char>(c - 'A' + 'a');
        if (c != static_cast<Char>(expected[i]))
            return RENDERER_DIRECT3D;
    }
    return RENDERER_OPENGL;
}
} // namespace

int32_t ChooseRenderer(const char* value)
{
    return Choose(value);
}

int32_t ChooseRenderer(const char16_t* value)
{
    return Choose(value);
}

const char* GetRendererConfigName(int32_t choice)
{
    return choice == RENDERER_OPENGL ? "ogl" : "d3d";
}

CRenderer* MakeRenderer(int32_t choice)
{
    if (choice == RENDERER_OPENGL)
        return new (std::nothrow) COGLRenderer();
    return nullptr;
}

bool TryStartRenderer(int32_t choice, const CBlock* config, const char* title, CConsole* console,
                      RendererFactory factory)
{
    // A null factory, or one that returns null, fails at once and leaves g_pRenderer null.
    g_pRenderer = factory != nullptr ? factory(choice) : nullptr;
    if (g_pRenderer == nullptr)
        return false;
    g_pRenderer->SetDefaultSettings();
    if (config != nullptr)
        g_pRenderer->LoadSettings(*config);
    if (g_pRenderer->Initialise(title, console))
        return true;
    // The second attempt starts from defaults only; the configuration is not read again.
    g_pRenderer->Shutdown();
    g_pRenderer->SetDefaultSettings();
    if (g_pRenderer->Initialise(title, console))
        return true;
    g_pRenderer->Shutdown();
    delete g_pRenderer;
    g_pRenderer = nullptr;
    return false;
}

bool StartRendererWithFallback(int32_t& choice, const CBlock* config, const char* title, CConsole* console,
                               RendererFactory factory)
{
    if (TryStartRenderer(choice, config, title, console, factory))
        return true;
    // 1 - choice swaps 0 and 1, and choice keeps the other kind even when that try fails as well.
    choice = 1 - choice;
    return TryStartRenderer(choice, config, title, console, factory);
}
