// The OpenGL renderer headless (SDL's offscreen driver, Mesa through EGL): start-up steps,
// GL information, restarts with a new window and context; and the extension checks
// against a recording entry-point table.
#include "glentrypoints.h"
#include "oglrenderer.h"
#include "renderlog.h"
#include "window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Installs itself as the global render log sink for exactly its own lifetime and keeps every
// logged line in order. Each test declares it before the renderer, so the renderer is destroyed
// first and lines logged during its destruction still reach this sink.
class CRecordingLog final : public CRenderLogSink
{
public:
    CRecordingLog() { SetRenderLogSink(this); }
    ~CRecordingLog() override { SetRenderLogSink(nullptr); }
    void Line(const char* text) override { m_lines.emplace_back(text); }
    // Matches whole lines only; a line with extra text after the wanted words does not count.
    bool Has(const std::string& line) const { return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end(); }
    // A line shorter than the prefix compares unequal and so never matches, while an empty prefix
    // matches any recorded line.
    bool HasPrefix(const std::string& prefix) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
    }
    // Keeps only lines starting with "## ", the renderer's step markers, in the order they were
    // logged, so tests can compare the exact step sequence.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const std::string& l : m_lines)
            if (l.compare(0, 3, "## ") == 0)
                steps.push_back(l);
        return steps;
    }
    std::vector<std::string> m_lines;
};

// Count calls to the input restart hooks; they are reset just before VidRestart so only that
// restart is measured.
int s_glInputReleased = 0;
int s_glInputCreated = 0;
void ReleaseGLInput() { ++s_glInputReleased; }
bool CreateGLInput()
{
    ++s_glInputCreated;
    return true;
}

int s_textureCallbacks = 0;
// Adds the int behind the user pointer, so with a weight of 1 the total equals the number of calls
// and also proves the registered pointer came back.
void TextureRestarted(void* user) { s_textureCallbacks += *static_cast<int*>(user); }
} // namespace

TEST(OGLRendererHeadless, StartsLogsRestartsAndShutsDown)
{
    CRecordingLog log;
    COGLRenderer renderer;
    renderer.SetDefaultSettings();
    // Set before Initialise so the pixel format log line must report 24 depth bits.
    renderer.m_vars.depthBits = 24;
    ASSERT_TRUE(renderer.Initialise("Orbitfall", nullptr));

    // The exact start-up order; any added, dropped or reordered step fails the comparison.
    const std::vector<std::string> expectedStart = {
        "## Entered COGLRenderer::Initialise()", "## Initialising key and mouse event buffers",
        "## Calling InitialiseOpenGLLib", "## Sanity checking render vars", "## Calling VidStartup",
        "## Entered COGLRenderer::VidStartup", "## Registering window class", "## Creating renderer window",
        "## Retrieving window DC", "## Choosing pixel format", "## Asking for pixel format description",
        "## Checking validity of pixel format", "## Checking extensions string", "## Calling init_gl()",
        "## Initialising texture manager", "## Initialising vertex buffer manager",
        "## Registering console variables", "## Loading screenshot overlay image"};
    EXPECT_EQ(log.Steps(), expectedStart);
    EXPECT_TRUE(log.Has("OpenGL Information"));
    EXPECT_TRUE(log.HasPrefix("Version - "));
    EXPECT_TRUE(log.HasPrefix("Vendor - "));
    EXPECT_TRUE(log.HasPrefix("Renderer - "));
    EXPECT_TRUE(log.Has("Core Extensions : "));
    // Separator line of 75 dashes written with the GL information block.
    EXPECT_TRUE(log.Has(std::string(75, '-')));
    EXPECT_TRUE(log.Has("Pixel format requested= 32 color bits, 24 depth bits, 00 stencil bits"));

    // The offscreen display cannot switch modes, so fullscreen falls back to a window; true
    // colour is kept as 32 bits so a restart does not sanitise it to 16.
    EXPECT_TRUE(renderer.m_videoStarted);
    EXPECT_FALSE(renderer.m_vars.fullscreen);
    EXPECT_EQ(renderer.m_vars.colourBits, 32);
    EXPECT_EQ(renderer.m_vars.depthBits, 24);
    EXPECT_TRUE(renderer.m_clampToEdge);
    EXPECT_TRUE(renderer.m_hasMultitexture);
    EXPECT_GT(renderer.m_textureUnits, 1);
    // The pending width starts at 800; the restart below changes it to prove pending settings are
    // applied.
    EXPECT_EQ(renderer.m_pendingVars.width, 800);
    ASSERT_NE(renderer.GetWindowHandle(), nullptr);

    // Frames run.
    for (int i = 0; i < 3; ++i)
    {
        renderer.StartFrame();
        renderer.BeginScene();
        renderer.EndScene();
    }

    // A restart applies the pending settings with a new window and context, runs the
    // restart callbacks and makes a new input object through its hooks.
    SetInputRestartHooks(ReleaseGLInput, CreateGLInput);
    int weight = 1;
    ASSERT_TRUE(renderer.AddTextureRestartCallback(TextureRestarted, &weight));
    // Kept so the test can prove the restart built a new window rather than reusing the old one.
    const uint32_t oldWindowId = renderer.GetWindowHandle()->GetId();
    renderer.m_pendingVars.width = 640;
    renderer.m_pendingVars.colourBits = 16;
    // Reset here so only calls made by VidRestart are counted.
    s_glInputReleased = s_glInputCreated = s_textureCallbacks = 0;
    ASSERT_TRUE(renderer.VidRestart());
    // Hooks are cleared so no later test calls these counting functions.
    SetInputRestartHooks(nullptr, nullptr);
    EXPECT_EQ(s_glInputReleased, 1);
    EXPECT_EQ(s_glInputCreated, 1);
    EXPECT_EQ(s_textureCallbacks, 1);
    ASSERT_NE(renderer.GetWindowHandle(), nullptr);
    EXPECT_NE(renderer.GetWindowHandle()->GetId(), oldWindowId);
    EXPECT_EQ(renderer.m_vars.width, 640);
    EXPECT_EQ(renderer.m_vars.height, 480);
    // The settings in use before the restart stay available in the backup copy.
    EXPECT_EQ(renderer.m_backupVars.width, 800);
    EXPECT_TRUE(renderer.m_videoStarted);
    // A non-null version string shows the global entry-point table works with the new context.
    EXPECT_NE(g_pGL->glGetString(GL_VERSION), nullptr);
    renderer.BeginScene();
    renderer.EndScene();

    // Cleared so Steps returns only the shutdown markers.
    log.m_lines.clear();
    renderer.Shutdown();
    EXPECT_FALSE(renderer.m_videoStarted);
    EXPECT_EQ(renderer.GetWindowHandle(), nullptr);
    // Shutdown markers in their exact order, roughly the start-up steps undone in reverse.
    const std::vector<std::string> expectedStop = {
        "## Releasing screenshot overlay image", "## Shutting down renderer", "## Shutting down vertex buffer manager",
        "## Shutting down texture manager", "## Calling VidShutdown", "## Restoring screen mode",
        "## Setting NULL render context", "## Deleting render context", "## Destroying renderer window",
        "## Unregistering window class", "## calling ShutdownOpenGLLib"};
    EXPECT_EQ(log.Steps(), expectedStop);

    // The object can start again after a shutdown.
    ASSERT_TRUE(renderer.Initialise("Orbitfall", nullptr));
    renderer.Shutdown();
}

TEST(OGLRendererHeadless, RefusedPixelFormatFailsAndShutsDownCleanly)
{
    CRecordingLog log;
    COGLRenderer renderer;
    renderer.SetDefaultSettings();
    // This switch is global, so it is turned off straight after Initialise, before any assertion
    // could end the test and leave it set for later tests.
    SetRefuseUnacceleratedFormats(true);
    const bool started = renderer.Initialise("Orbitfall", nullptr);
    SetRefuseUnacceleratedFormats(false);
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.Has("Pixel format is not accelerated, failed"));
    EXPECT_TRUE(log.Has("## VidStartup failed"));
    EXPECT_FALSE(renderer.m_videoStarted);
    EXPECT_EQ(renderer.GetWindowHandle(), nullptr);
    // Shutdown after a failed start must still be harmless, and the second Initialise below must
    // then succeed.
    renderer.Shutdown();
    // Ready for another try.
    ASSERT_TRUE(renderer.Initialise("Orbitfall", nullptr));
    renderer.Shutdown();
}

namespace
{
// Strings FakeGetString returns for GL_VERSION and GL_EXTENSIONS; each case sets them before
// LogGLInfo reads them.
const char* s_version = "";
const char* s_extensions = "";
std::vector<GLenum> s_errors;

const GLubyte* FakeGetString(GLenum name)
{
    // Any other string query gets "Test", so vendor and renderer lines still have text.
    const char* text = name == GL_VERSION ? s_version : name == GL_EXTENSIONS ? s_extensions : "Test";
    return reinterpret_cast<const GLubyte*>(text);
}
// Always reports 4, which is why m_textureUnits is expected to be 4 whenever multitexture is
// found.
void FakeGetIntegerv(GLenum, GLint* value) { *value = 4; }
// Hands out queued errors first in, first out; once the queue is empty it reports GL_NO_ERROR.
GLenum FakeGetError()
{
    if (s_errors.empty())
        return GL_NO_ERROR;
    const GLenum e = s_errors.front();
    s_errors.erase(s_errors.begin());
    return e;
}
} // namespace

TEST(OGLRendererInfo, VersionAndExtensionFlags)
{
    struct Case
    {
        const char* version;
        const char* extensions;
        bool disableCVA;
        bool clamp, compression, multitexture, cva, bgra, combine;
    };
    // Worked cases: "1.1.0" is below 1.2, so clamp to edge is off; the S3TC name alone leaves
    // compression off; "gl_ext_BGRA" in mixed case still sets BGRA; a longer name beginning
    // "GL_ARB_texture_env_combine" sets combine; the same CVA extension yields m_useCVA only when
    // disableCVA is false; the border clamp name sets no flag.
    const Case cases[] = {
        {"1.1.0", "", false, false, false, false, false, false, false},
        {"1.2", "GL_ARB_texture_compression", false, true, true, false, false, false, false},
        {"1.3 Mesa", "GL_EXT_texture_compression_s3tc", false, true, false, false, false, false, false},
        {"1.5", "gl_ext_BGRA GL_EXT_texture_env_combine", false, true, false, false, false, true, true},
        {"2.1", "GL_ARB_multitexture  GL_ARB_texture_env_combine_extra", false, true, false, true, false, false, true},
        {"2.1", "GL_EXT_compiled_vertex_array", false, true, false, false, true, false, false},
        {"2.1", "GL_EXT_compiled_vertex_array", true, true, false, false, false, false, false},
        {"2.1", "GL_ARB_texture_border_clamp GL_NV_other", false, true, false, false, false, false, false},
    };
    // Only the two string and integer queries are replaced; LogGLInfo is expected to need no other
    // entry point.
    CGLEntryPoints fake;
    fake.glGetString = FakeGetString;
    fake.glGetIntegerv = FakeGetIntegerv;
    // The table is global, so it is reset after the loop for the tests that follow.
    SetGLEntryPoints(&fake);
    for (const Case& c : cases)
    {
        // A fresh log and renderer per case, so flags and lines never carry over between cases.
        CRecordingLog log;
        COGLRenderer r;
        r.SetDefaultSettings();
        r.m_vars.disableCVA = c.disableCVA;
        s_version = c.version;
        s_extensions = c.extensions;
        r.LogGLInfo();
        EXPECT_EQ(r.m_clampToEdge, c.clamp) << c.version;
        // The warning line appears exactly when clamp to edge ends up off.
        EXPECT_EQ(log.Has("OpenGL pre V1.2, disabling clamp to edge"), !c.clamp) << c.version;
        EXPECT_EQ(r.m_hasTextureCompression, c.compression) << c.extensions;
        EXPECT_EQ(r.m_hasMultitexture, c.multitexture) << c.extensions;
        EXPECT_EQ(r.m_useCVA, c.cva) << c.extensions;
        EXPECT_EQ(r.m_hasBGRA, c.bgra) << c.extensions;
        EXPECT_EQ(r.m_hasCombine, c.combine) << c.extensions;
        EXPECT_EQ(r.m_textureUnits, c.multitexture ? 4 : 0);
        EXPECT_FALSE(r.m_canStoreCompressed);
        // GL builds mipmap levels itself from version 1.4 on.
        const bool from14 = c.version[0] > '1' || c.version[2] >= '4';
        EXPECT_EQ(r.m_canGenerateMipmaps, from14) << c.version;
    }
    SetGLEntryPoints(nullptr);
}

TEST(OGLRendererInfo, ExtensionListAndGLErrorLines)
{
    CRecordingLog log;
    COGLRenderer r;
    // Leading, trailing and repeated spaces must not produce empty lines; each name becomes its
    // own line.
    r.LogExtensionList("  GL_A   GL_B GL_C ");
    EXPECT_EQ(log.m_lines, (std::vector<std::string>{"GL_A", "GL_B", "GL_C"}));

    log.m_lines.clear();
    // GL_NO_ERROR and an unknown code such as 0x1234 log nothing; known codes log "name, module,
    // line".
    CheckGLError(GL_NO_ERROR, "oglrenderer", 1);
    CheckGLError(0x1234, "oglrenderer", 2);
    CheckGLError(GL_INVALID_ENUM, "oglrenderer", 10);
    CheckGLError(GL_OUT_OF_MEMORY, "texturemanager", 20);
    EXPECT_EQ(log.m_lines,
              (std::vector<std::string>{"GL_INVALID_ENUM, oglrenderer, 10", "GL_OUT_OF_MEMORY, texturemanager, 20"}));
}

namespace
{
// Each recording function appends one name, so both order and counts of init_gl's GL calls can be
// checked.
std::vector<std::string> s_glCalls;
void RecShadeModel(GLenum) { s_glCalls.push_back("ShadeModel"); }
void RecClearColor(GLclampf, GLclampf, GLclampf, GLclampf) { s_glCalls.push_back("ClearColor"); }
void RecClearDepth(GLclampd) { s_glCalls.push_back("ClearDepth"); }
void RecDisable(GLenum) { s_glCalls.push_back("Disable"); }
void RecDepthFunc(GLenum) { s_glCalls.push_back("DepthFunc"); }
void RecFrontFace(GLenum) { s_glCalls.push_back("FrontFace"); }
void RecCullFace(GLenum) { s_glCalls.push_back("CullFace"); }
void RecHint(GLenum, GLenum) { s_glCalls.push_back("Hint"); }
void RecDisableClientState(GLenum) { s_glCalls.push_back("DisableClientState"); }
void RecBindTexture(GLenum, GLuint) { s_glCalls.push_back("BindTexture"); }
void RecTexEnvi(GLenum, GLenum, GLint) { s_glCalls.push_back("TexEnvi"); }
// Records the unit as an offset from GL_TEXTURE0_ARB, so "ActiveTexture 2" means the third unit.
void RecActiveTexture(GLenum unit) { s_glCalls.push_back("ActiveTexture " + std::to_string(unit - GL_TEXTURE0_ARB)); }
void RecClientActiveTexture(GLenum) { s_glCalls.push_back("ClientActiveTexture"); }
} // namespace

TEST(OGLRendererInfo, InitGLSetsEveryUnitAndReportsErrors)
{
    CGLEntryPoints table;
    table.glShadeModel = RecShadeModel;
    table.glClearColor = RecClearColor;
    table.glClearDepth = RecClearDepth;
    table.glDisable = RecDisable;
    table.glDepthFunc = RecDepthFunc;
    table.glFrontFace = RecFrontFace;
    table.glCullFace = RecCullFace;
    table.glHint = RecHint;
    table.glDisableClientState = RecDisableClientState;
    table.glBindTexture = RecBindTexture;
    table.glTexEnvi = RecTexEnvi;
    table.glActiveTextureARB = RecActiveTexture;
    table.glClientActiveTextureARB = RecClientActiveTexture;
    table.glGetError = FakeGetError;
    SetGLEntryPoints(&table);

    CRecordingLog log;
    COGLRenderer r;
    // Multitexture with three units is set directly, with no start-up, so init_gl must visit units
    // 0 to 2.
    r.m_hasMultitexture = true;
    r.m_textureUnits = 3;
    s_glCalls.clear();
    // One error is queued, so only the first glGetError check finds it and later checks see
    // GL_NO_ERROR.
    s_errors = {GL_INVALID_ENUM};
    r.init_gl();
    SetGLEntryPoints(nullptr);

    // Exact counts are pinned, so any state call added to or dropped from init_gl is caught.
    EXPECT_EQ(std::count(s_glCalls.begin(), s_glCalls.end(), "Disable"), 23);
    EXPECT_EQ(std::count(s_glCalls.begin(), s_glCalls.end(), "Hint"), 5);
    EXPECT_EQ(std::count(s_glCalls.begin(), s_glCalls.end(), "BindTexture"), 2);
    EXPECT_EQ(s_glCalls.front(), "ShadeModel");
    // Unit 0 is selected last, leaving the first texture unit active after set-up.
    EXPECT_EQ(s_glCalls.back(), "ActiveTexture 0");
    EXPECT_NE(std::find(s_glCalls.begin(), s_glCalls.end(), "ActiveTexture 2"), s_glCalls.end());
    // The first call's error is reported with the module and a line.
    ASSERT_EQ(log.m_lines.size(), 1u);
    // Only the prefix is compared because the reported source line is not fixed by the test.
    EXPECT_EQ(log.m_lines[0].compare(0, 29, "GL_INVALID_ENUM, oglrenderer,"), 0);
}
