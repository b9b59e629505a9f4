/*
 * Loads the GL library and its entry points, reports GL errors, and runs the renderer's life
 * cycle. Initialise loads the library, sanitises the settings, and starts the video: window,
 * context and an accelerated pixel format. It then reads the driver's version and extensions into
 * capability flags, sets the fixed GL state, and starts the texture and vertex buffer managers.
 * Shutdown, VidShutdown and the destructor release only what m_libraryLoaded, m_videoStarted and
 * m_window show is held. The order matters: LogGLInfo needs a current context, and init_gl and
 * UpdateTextureFilters read the flags it sets.
 */
#include "oglrenderer.h"

#include "debugoutput.h"
#include "glentrypoints.h"
#include "renderlog.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{
// Extension names compare without case over the length of the known text only, so a longer
// name with the same start matches too.
bool StartsWithNoCase(const char* text, size_t length, const char* start)
{
    // A name inside the extension string has no terminator of its own, so the length guard keeps
    // the comparison from reading into the next name.
    const size_t startLength = std::strlen(start);
    if (length < startLength)
        return false;
    for (size_t i = 0; i < startLength; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    return true;
}

// Calls visit(name, length) for every blank-separated name of an extension string.
template <class F>
void ForEachName(const char* text, F visit)
{
    // Runs of blanks are skipped, so leading, doubled or trailing spaces produce no empty names.
    // For example, "A  B " visits "A" and "B"; the final blank leaves start equal to p, and
    // nothing is visited.
    const char* p = text;
    while (*p != 0)
    {
        while (*p == ' ')
            ++p;
        const char* start = p;
        while (*p != 0 && *p != ' ')
            ++p;
        if (p > start)
            visit(start, static_cast<size_t>(p - start));
    }
}

// Gives an empty string instead of null when the entry point is not loaded or the driver returns
// nothing, so callers can compare and parse without a null check.
const char* GLText(GLenum name)
{
    if (g_pGL->glGetString == nullptr)
        return "";
    const GLubyte* text = g_pGL->glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

} // namespace


bool InitialiseOpenGLLib()
{
    OutputDebugText("Loading OpenGL dynamic library\n");
    // The entry points are looked up only once the library is in memory; if they fail, the library
    // is unloaded again so the failure holds nothing.
    if (!LoadGLLibrary())
        return false;
    if (!LoadGLEntryPoints())
    {
        OutputDebugText("Failed to get OpenGL functions\n");
        UnloadGLLibrary();
        return false;
    }
    OutputDebugText("OpenGL up and running\n");
    return true;
}

bool LoadGLEntryPoints()
{
    return LoadGLCoreEntryPoints();
}

void ShutdownOpenGLLib()
{
    OutputDebugText("Releasing OpenGL.dll\n");
    UnloadGLLibrary();
}

void CheckGLError(uint32_t code, const char* source, int line)
{
    const char* name = nullptr;
    // Only the six named codes are printed; GL_NO_ERROR and any other value return silently, so
    // CHECK_GL costs just the query when all is well.
    switch (code)
    {
    case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
    case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
    case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
    case GL_STACK_OVERFLOW: name = "GL_STACK_OVERFLOW"; break;
    case GL_STACK_UNDERFLOW: name = "GL_STACK_UNDERFLOW"; break;
    case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
    default: return;
    }
    RenderPrint("%s, %s, %d", name, source, line);
}

COGLRenderer::COGLRenderer() : CRendererCore(false, CWindowBehaviour{}) {}

COGLRenderer::~COGLRenderer()
{
    // A renderer deleted without Shutdown still gives its window and library back.
    if (m_window)
        VidShutdown();
    if (m_libraryLoaded)
    {
        ShutdownOpenGLLib();
        m_libraryLoaded = false;
    }
}

bool COGLRenderer::Initialise(const char* title, CConsole* console)
{
    RenderPrint("## Entered COGLRenderer::Initialise()");
    // The title is copied, because VidStartup passes it to the window later and the caller's text
    // need not outlive this call.
    m_title = title != nullptr ? title : "";
    m_pConsole = console;

    RenderPrint("## Initialising key and mouse event buffers");
    m_keyQueue.Create(128);
    m_mouseEvents.Create(128);

    RenderPrint("## Calling InitialiseOpenGLLib");
    // The guard keeps a second Initialise on the same object from loading the library twice; the
    // destructor and Shutdown clear the flag when they unload.
    if (!m_libraryLoaded)
    {
        if (!InitialiseOpenGLLib())
            return false;
        m_libraryLoaded = true;
    }

    RenderPrint("## Sanity checking render vars");
    SanitiseRenderVars();
    // The console variables point at m_pendingVars, so edits go into this copy and m_vars stays as
    // it is until the next video restart.
    m_pendingVars = m_vars;
    char text[160];
    std::snprintf(text, sizeof text, "Trying screen mode %d x %d, %d bit color, %d depth, %d stencil - %s\n",
                  m_vars.width, m_vars.height, m_vars.colourBits, m_vars.depthBits, m_vars.stencilBits,
                  m_pendingVars.fullscreen ? "fullscreen" : "windowed");
    OutputDebugText(text);

    RenderPrint("## Calling VidStartup");
    // A failed VidStartup has already given back its window and context; the library stays loaded
    // until Shutdown or the destructor.
    if (!VidStartup())
    {
        RenderPrint("## VidStartup failed");
        return false;
    }

    OutputDebugText("Checking extensions\n");
    RenderPrint("## Checking extensions string");
    // Must follow VidStartup, because glGetString needs the new context, and must precede init_gl,
    // which reads m_hasMultitexture and m_textureUnits.
    LogGLInfo();

    RenderPrint("## Calling init_gl()");
    init_gl();

    RenderPrint("## Initialising texture manager");
    StartTextureManager();
    RenderPrint("## Initialising vertex buffer manager");
    StartVertexBufferManager();

    RenderPrint("## Registering console variables");
    RegisterConsoleVariables();

    // Runs after LogGLInfo, because the choice of filter depends on m_canGenerateMipmaps.
    UpdateTextureFilters();

    RenderPrint("## Loading screenshot overlay image");
    m_screenshotOverlay.Load(kScreenshotOverlayPath);  // no overlay file: plain screenshots
    return true;
}

void COGLRenderer::Shutdown()
{
    // Unregistered first, so no console variable is left pointing into settings that are being
    // torn down.
    UnregisterConsoleVariables();
    RenderPrint("## Releasing screenshot overlay image");
    m_screenshotOverlay.Release();
    RenderPrint("## Shutting down renderer");
    // The managers exist only after a complete start, and they are stopped before VidShutdown
    // releases the context.
    if (m_videoStarted)
    {
        RenderPrint("## Shutting down vertex buffer manager");
        StopVertexBufferManager();
        RenderPrint("## Shutting down texture manager");
        StopTextureManager();
        RenderPrint("## Calling VidShutdown");
        VidShutdown();
    }
    else if (m_window)
    {
        // A start-up that stopped half way still holds its window.
        VidShutdown();
    }
    RenderPrint("## calling ShutdownOpenGLLib");
    if (m_libraryLoaded)
    {
        ShutdownOpenGLLib();
        m_libraryLoaded = false;
    }
}

bool COGLRenderer::VidStartup()
{
    RenderPrint("## Entered COGLRenderer::VidStartup");
    // Both copies are cleared, so the pending value cannot turn fullscreen back on at the next
    // restart.
    if (m_vars.forceWindowed)
    {
        m_pendingVars.fullscreen = false;
        m_vars.fullscreen = false;
    }
    m_inVidStartup = true;

    CPixelFormat requested;
    requested.colourBits = m_vars.colourBits;
    requested.depthBits = m_vars.depthBits;
    requested.stencilBits = 0;

    // The pixel format is asked for before the window exists.
    RenderPrint("## Registering window class");
    SetPixelFormatAttributes(requested);

    // If the display mode cannot change, this start runs windowed. Only m_vars is cleared, so
    // VidShutdown will not try to restore a mode that never changed.
    if (m_vars.fullscreen && !ChangeDisplayMode(m_vars.width, m_vars.height, m_vars.colourBits))
        m_vars.fullscreen = false;

    int32_t x = 0;
    int32_t y = 0;
    GetWindowPosition(x, y);
    if (m_vars.fullscreen)
        ShowPointer(false);

    RenderPrint("## Creating renderer window");
    // The window is stored before Create, so the failure path's VidShutdown destroys a window that
    // was only partly made.
    m_window = std::make_unique<CPlatformWindow>();
    if (!m_window->Create(m_title.c_str(), x, y, m_vars.width, m_vars.height, m_vars.fullscreen))
    {
        VidShutdown();
        return false;
    }
    m_window->SetMessageHandler(this);

    RenderPrint("## Retrieving window DC");
    RenderPrint("## Choosing pixel format");
    // Each failure below goes through VidShutdown, which restores the display mode, releases any
    // context and destroys the window.
    if (!m_window->CreateGLContext())
    {
        VidShutdown();
        return false;
    }

    RenderPrint("## Asking for pixel format description");
    CPixelFormat received;
    if (!ReadCurrentPixelFormat(received))
    {
        VidShutdown();
        return false;
    }
    RenderPrint("Pixel format %04d, %02d color bits, %02d depth bits, %02d stencil bits, Hardware = %s", 1,
                received.colourBits, received.depthBits, received.stencilBits, received.accelerated ? "yes" : "no");
    // The requested sizes are printed before m_vars is overwritten with the received ones.
    RenderPrint("Pixel format requested= %02d color bits, %02d depth bits, %02d stencil bits", m_vars.colourBits,
                m_vars.depthBits, m_vars.stencilBits);
    RenderPrint("Pixel format received = %02d color bits, %02d depth bits, %02d stencil bits, hardware = %s",
                received.colourBits, received.depthBits, received.stencilBits, received.accelerated ? "yes" : "no");

    RenderPrint("## Checking validity of pixel format");
    // A format without hardware acceleration ends the start, even though the window and context
    // exist.
    if (!received.accelerated)
    {
        RenderPrint("Pixel format is not accelerated, failed");
        VidShutdown();
        return false;
    }
    // From here on, m_vars holds the bits actually received, not the bits requested.
    m_vars.colourBits = received.colourBits;
    m_vars.depthBits = received.depthBits;
    m_vars.stencilBits = received.stencilBits;

    if (!m_window->MakeGLContextCurrent())
    {
        VidShutdown();
        return false;
    }

    m_window->Show();
    // This is set only once the context is current; Shutdown uses it to decide whether the
    // managers were started.
    m_videoStarted = true;
    if (m_takeFocus)
        m_window->TakeFocus();
    ShowPointer(false);
    m_inVidStartup = false;
    return true;
}

void COGLRenderer::VidShutdown()
{
    // Each step handles any partial start: the display mode is restored only if fullscreen was
    // reached, the context is released only if one exists, and resetting an empty window does
    // nothing.
    m_inVidShutdown = true;
    m_videoStarted = false;
    // A screenshot asked for in this frame has no back buffer left to read.
    m_pendingScreenshot.clear();

    RenderPrint("## Restoring screen mode");
    if (m_vars.fullscreen)
        RestoreDisplayMode();
    ShowPointer(true);

    if (m_window && m_window->HasGLContext())
    {
        RenderPrint("## Setting NULL render context");
        RenderPrint("## Deleting render context");
        m_window->ReleaseGLContext();
    }
    RenderPrint("## Destroying renderer window");
    m_window.reset();
    RenderPrint("## Unregistering window class");
    m_inVidShutdown = false;
}

void COGLRenderer::PrepareRestartedDevice()
{
    OutputDebugText("Checking extensions\n");
    // A new context may report different extensions. init_gl also resets the cached state flags,
    // which describe the old context.
    LogGLInfo();
    init_gl();
    // The new window shows black at once.
    g_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_window->SwapBuffers();
    // Leaves no texture bound, so the first SetTexture on the new context binds its own.
    g_pGL->glBindTexture(GL_TEXTURE_2D, 0);
    // The reloaded textures need levels when the new settings filter through them.
    UpdateTextureFilters();
}

void COGLRenderer::LogGLInfo()
{
    const char* extensions = GLText(GL_EXTENSIONS);
    const char* version = GLText(GL_VERSION);
    RenderPrint("OpenGL Information");
    RenderPrint("Version - %s", version);
    RenderPrint("Vendor - %s", GLText(GL_VENDOR));
    RenderPrint("Renderer - %s", GLText(GL_RENDERER));
    RenderPrint("Core Extensions : ");
    LogExtensionList(extensions);
    RenderPrint("%s", "");
    // Only the first three characters are compared. For example, "1.1.0" turns clamp to edge off,
    // while "1.2.1", and an empty string with no context, leave it on.
    if (std::strncmp(version, "1.1", 3) == 0)
    {
        RenderPrint("OpenGL pre V1.2, disabling clamp to edge");
        m_clampToEdge = false;
    }
    else
        m_clampToEdge = true;
    int major = 0;
    int minor = 0;
    // For example, "1.4.0" gives major 1 and minor 4, so levels can be generated. "1.3" gives
    // false and "2.0" gives true. An empty string fails the sscanf, so the result is false.
    m_canGenerateMipmaps = std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 1 || minor >= 4);
    CheckExtensions(extensions);
    RenderPrint("---------------------------------------------------------------------------");
}

void COGLRenderer::LogExtensionList(const char* extensions)
{
    if (extensions == nullptr)
        return;
    ForEachName(extensions, [](const char* name, size_t length) {
        RenderPrint("%.*s", static_cast<int>(length), name);
    });
}

void COGLRenderer::CheckExtensions(const char* extensions)
{
    if (extensions == nullptr)
        return;
    ForEachName(extensions, [this](const char* name, size_t length) {
        if (StartsWithNoCase(name, length, "GL_EXT_"))
        {
            // 7 is the length of "GL_EXT_"; the prefix match above guarantees length is at least
            // 7, so restLength cannot wrap.
            const char* rest = name + 7;
            const size_t restLength = length - 7;
            if (StartsWithNoCase(rest, restLength, "compiled_vertex_array"))
            {
                LoadGLExtensionEntryPoint("glLockArraysEXT");
                LoadGLExtensionEntryPoint("glUnlockArraysEXT");
                // The extension loads its entry points either way, but arrays are locked only when
                // the setting does not disable them.
                m_useCVA = !m_vars.disableCVA;
            }
            else if (StartsWithNoCase(rest, restLength, "bgra"))
                m_hasBGRA = true;
            else if (StartsWithNoCase(rest, restLength, "texture_env_combine"))
            {
                RenderPrint("found EXT_texture_env_combine");
                m_hasCombine = true;
            }
        }
        else if (StartsWithNoCase(name, length, "GL_ARB_"))
        {
            const char* rest = name + 7;
            const size_t restLength = length - 7;
            if (StartsWithNoCase(rest, restLength, "texture_compression"))
                m_hasTextureCompression = true;
            else if (StartsWithNoCase(rest, restLength, "multitexture"))
            {
                LoadGLExtensionEntryPoint("glMultiTexCoord1fARB");
                LoadGLExtensionEntryPoint("glMultiTexCoord2fARB");
                LoadGLExtensionEntryPoint("glMultiTexCoord3fARB");
                LoadGLExtensionEntryPoint("glClientActiveTextureARB");
                LoadGLExtensionEntryPoint("glActiveTextureARB");
                GLint units = 0;
                // The unit count is read only after the multitexture entry points are loaded;
                // init_gl resets units 1 and above up to this count.
                g_pGL->glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
                m_textureUnits = units;
                m_hasMultitexture = true;
            }
            else if (StartsWithNoCase(rest, restLength, "texture_env_combine"))
            {
                RenderPrint("found ARB_texture_env_combine");
                m_hasCombine = true;
            }
        }
    });
}

void COGLRenderer::init_gl()
{
    CGLEntryPoints& gl = *g_pGL;
    // Every new context starts with texturing, blending and the alpha test off and its
    // texture unit in modulate mode: the cached flags say so, or the first state change
    // after a start or a restart would be skipped.
    m_texturing = false;
    m_modulate = true;
    m_alphaMask = false;
    m_blending = false;
    m_alphaTest = false;
    gl.glShadeModel(GL_SMOOTH);
    CHECK_GL();
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    CHECK_GL();
    gl.glClearDepth(1.0);
    CHECK_GL();
    // The depth test starts off, and EnableDepthTest turns it on when needed. The culling setup
    // below has effect only if culling is enabled later.
    gl.glDisable(GL_DEPTH_TEST);
    CHECK_GL();
    gl.glDepthFunc(GL_LEQUAL);
    CHECK_GL();
    gl.glDisable(GL_CULL_FACE);
    CHECK_GL();
    gl.glFrontFace(GL_CW);
    CHECK_GL();
    gl.glCullFace(GL_BACK);
    CHECK_GL();
    static const GLenum kDisabled[] = {
        GL_COLOR_LOGIC_OP, GL_COLOR_MATERIAL,      GL_DITHER,         GL_FOG,
        GL_INDEX_LOGIC_OP, GL_LIGHTING,            GL_LINE_SMOOTH,    GL_LINE_STIPPLE,
        GL_NORMALIZE,      GL_POINT_SMOOTH,        GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
        GL_POLYGON_OFFSET_POINT, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_SCISSOR_TEST,
        GL_STENCIL_TEST,   GL_TEXTURE_GEN_Q,       GL_TEXTURE_GEN_R,  GL_TEXTURE_GEN_S,
        GL_TEXTURE_GEN_T,
    };
    for (GLenum cap : kDisabled)
    {
        gl.glDisable(cap);
        CHECK_GL();
    }
    static const GLenum kHints[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POLYGON_SMOOTH_HINT, GL_FOG_HINT,
                                    GL_LINE_SMOOTH_HINT, GL_POINT_SMOOTH_HINT};
    for (GLenum hint : kHints)
    {
        gl.glHint(hint, GL_FASTEST);
        CHECK_GL();
    }
    static const GLenum kClientStates[] = {GL_EDGE_FLAG_ARRAY, GL_INDEX_ARRAY, GL_NORMAL_ARRAY};
    for (GLenum state : kClientStates)
    {
        gl.glDisableClientState(state);
        CHECK_GL();
    }
    // Units 1 and above are unbound, set to replace, and have their coordinate arrays switched
    // off. Unit 0 is then made active again, so later single-texture calls act on it. With a unit
    // count of 0 or 1, the loop does nothing.
    if (m_hasMultitexture && gl.glActiveTextureARB != nullptr && gl.glClientActiveTextureARB != nullptr)
    {
        for (int32_t unit = 1; unit < m_textureUnits; ++unit)
        {
            gl.glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
            CHECK_GL();
            gl.glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
            CHECK_GL();
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            CHECK_GL();
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            CHECK_GL();
            gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            CHECK_GL();
        }
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
        CHECK_GL();
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        CHECK_GL();
    }
}

void COGLRenderer::SanitiseRenderVars()
{
    ::SanitiseRenderVars(m_vars);
}

void COGLRenderer::UpdateTextureFilters()
{
    // Textures are uploaded with their first level only and GL builds the others; where it
    // cannot, a mipmapped filter would leave every texture incomplete (drawn as plain vertex
    // colour), so the plain filter stays.
    const bool mipmapped = m_vars.mipFilterLinear && m_canGenerateMipmaps;
    if (m_vars.filterLinear)
    {
        m_minFilter = mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        m_magFilter = GL_LINEAR;
    }
    else
    {
        m_minFilter = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        m_magFilter = GL_NEAREST;
    }
}

bool COGLRenderer::UsesMipmaps() const
{
    // True only for the two mipmapped filters that UpdateTextureFilters can choose.
    return m_minFilter == GL_LINEAR_MIPMAP_NEAREST || m_minFilter == GL_NEAREST_MIPMAP_NEAREST;
}

bool COGLRenderer::IsDeviceReady()
{
    // This renderer reports itself ready at every call, without checking any state.
    return true;
}
