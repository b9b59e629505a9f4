// The OpenGL renderer's settings as the rest of the program sees them: the configuration
// keys it reads and writes, and the console variables that point into its pending settings.
#include "oglrenderer.h"

#include "blocktree.h"
#include "console.h"
#include "rendersettings.h"

namespace
{
// Reads the renderer's keys from the configuration block.
class CBlockSettingsReader final : public CRenderSettingsReader
{
public:
    explicit CBlockSettingsReader(const CBlock& block) : m_block(block) {}
    bool GetBool(const char* name, bool& value) override { return m_block.GetBool(name, value); }
    bool GetInt(const char* name, int32_t& value) override { return m_block.GetInt(name, value); }

private:
    const CBlock& m_block;
};

// Adds the renderer's keys to the block written at shutdown, through the configuration writer.
class CBlockSettingsWriter final : public CRenderSettingsWriter
{
public:
    CBlockSettingsWriter(CConfigWriter& writer, CBlock& block) : m_writer(writer), m_block(block) {}
    void WriteBool(const char* name, bool value) override { m_writer.WriteBool(&m_block, name, &value); }
    void WriteInt(const char* name, int32_t value) override { m_writer.WriteInt(&m_block, name, &value); }

private:
    CConfigWriter& m_writer;
    CBlock& m_block;
};

// The names of the renderer's console variables.
const char* const kVariableNames[] = {
    "r_fullscreen",        "r_backBufferWidth",    "r_backBufferHeight", "r_colorBits",
    "r_depthBits",         "r_stencilBits",        "r_hiQualityTextures", "r_compressedTextures",
    "r_mipmap",            "r_filterlinear",       "r_mipFilterLinear",
};
} // namespace

void COGLRenderer::LoadSettings(const CBlock& config)
{
    CBlockSettingsReader reader(config);
    ReadRenderSettings(reader, m_vars, m_pendingVars);
}

void COGLRenderer::SaveSettings(CConfigWriter& writer, CBlock& config)
{
    CBlockSettingsWriter adapter(writer, config);
    WriteRenderSettings(adapter, m_vars);
}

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
