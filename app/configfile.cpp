#include "configfile.h"

#include <cstdint>
#include <vector>

#include "appservices.h"
#include "blockfile.h"
#include "blocktree.h"
#include "diskfile.h"
#include "file.h"
#include "memoryfile.h"
#include "paths.h"
#include "textparse.h"
#include "userfiles.h"
#include "widestring.h"

namespace
{
enum ConfigValueKind
{
    CONFIG_BOOL,
    CONFIG_INT,
};

// The settings of a first run after r_renderer, in the order the default block lists them.
struct CConfigDefault
{
    const char* m_name;
    ConfigValueKind m_kind;
    int32_t m_value;
    bool m_setOrAdd; // set (replacing a line of that name) rather than appended
};

const CConfigDefault kConfigDefaults[] = {
    {"r_runOnce", CONFIG_BOOL, 0, false},
    {"r_fullscreen", CONFIG_BOOL, 1, false},
    {"r_backBufferWidth", CONFIG_INT, 800, false},
    {"r_colorBits", CONFIG_INT, 32, false},
    {"r_depthBits", CONFIG_INT, 24, false},
    {"r_hiQualityTextures", CONFIG_BOOL, 1, false},
    {"r_disableCVA", CONFIG_BOOL, 0, false},
    {"r_ultraSafeRenderMethod", CONFIG_BOOL, 0, false},
    {"r_safeRenderMethod", CONFIG_BOOL, 0, false},
    {"r_forcewindowed", CONFIG_BOOL, 0, false},
    {"r_forcesinglestage", CONFIG_BOOL, 1, false},
    {"a_disableAudio", CONFIG_BOOL, 0, false},
    {"a_force8bitSamples", CONFIG_BOOL, 0, false},
    {"a_outputFrequencyId", CONFIG_INT, 1, false},
    {"a_maxSimultaneousSamples", CONFIG_INT, 32, false},
    {"a_masterfxvolume", CONFIG_INT, 6, false},
    {"a_mastermusicvolume", CONFIG_INT, 6, false},
    {"a_mastervoicevolume", CONFIG_INT, 8, false},
    {"i_forcedi5", CONFIG_BOOL, 0, true},
    {"i_fudgezrelative", CONFIG_BOOL, 0, true},
};

// The bytes a node's lines take in a block file at the given depth.
uint64_t WrittenBytes(const CBlockNode& node, int depth)
{
    CMemoryFile file;
    // A line too long for the memory file cannot be written into any file either.
    return node.Write(&file, depth, true) ? file.GetSize() : UINT64_MAX;
}
} // namespace

bool GetConfigPath(std::string& out)
{
    return GetUserFilePath(kConfigFileName, out);
}

std::unique_ptr<CBlock> BuildDefaultConfig()
{
    auto config = std::make_unique<CBlock>();
    config->SetString("r_renderer", "d3d");
    for (const CConfigDefault& entry : kConfigDefaults)
    {
        if (entry.m_kind == CONFIG_BOOL)
        {
            if (entry.m_setOrAdd)
                config->SetBool(entry.m_name, entry.m_value != 0);
            else
                config->AddBool(entry.m_name, entry.m_value != 0);
        }
        else
        {
            if (entry.m_setOrAdd)
                config->SetInt(entry.m_name, entry.m_value);
            else
                config->AddInt(entry.m_name, entry.m_value);
        }
    }
    return config;
}

void MakeConfigWritable()
{
    std::string path;
    if (GetConfigPath(path))
        AllowOwnerToWrite(path.c_str());
}

std::unique_ptr<CBlock> LoadConfig(const std::string& path, bool* unreadable, bool* cutShort)
{
    CBlock* loaded = nullptr;
    bool readToEnd = false;
    const bool read =
        !path.empty() && LoadBlockFile(path.c_str(), loaded, kConfigMaxNestLevel, &readToEnd) && loaded != nullptr;
    if (unreadable != nullptr)
        *unreadable = !read && !path.empty() && ResolvedPathExists(path.c_str());
    if (cutShort != nullptr)
        *cutShort = read && !readToEnd;
    if (read)
        return std::unique_ptr<CBlock>(loaded);
    return BuildDefaultConfig();
}

bool KeepUnreadableConfig(const std::string& path)
{
    // Any size: start-up has just read the same file whole.
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    return ReadWholeFileLimited(path.c_str(), UINT32_MAX, bytes, size) &&
           WriteFileReplacing((path + ".bad").c_str(), bytes.get(), size);
}

std::unique_ptr<CBlock> BuildShutdownConfig(int32_t rendererChoice, bool forceDI5, CShellRenderer* renderer,
                                            CShellAudio* audio, CShellInput* input)
{
    auto config = std::make_unique<CBlock>();
    config->AddString("r_renderer", rendererChoice == RENDERER_OPENGL ? "ogl" : "d3d");
    if (renderer != nullptr)
    {
        CConfigWriter writer;
        renderer->SaveSettings(writer, *config);
    }
    if (audio != nullptr)
        audio->SaveSettings(*config);
    config->AddBool("i_forcedi5", forceDI5);
    if (input != nullptr)
        input->SaveSettings(*config);
    return config;
}

void KeepUnownedSettings(CBlock& written, const CBlock& read)
{
    // Gathered before any is appended, so that a name the file holds twice keeps both lines:
    // only what the services wrote counts as owned.
    std::vector<std::unique_ptr<CBlockNode>> kept;
    read.ForEachChild([&](const CBlockNode& node) {
        const CBlockNode* owned = nullptr;
        if (!written.FindNode(node.GetName(), owned))
            kept.push_back(node.Clone());
        return true;
    });
    for (std::unique_ptr<CBlockNode>& node : kept)
        written.AddChild(std::move(node));
}

bool SaveConfig(const std::string& path, CBlock& config, CConfigLeftOut* leftOut)
{
    if (leftOut != nullptr)
        *leftOut = CConfigLeftOut();
    if (path.empty())
        return false;
    // The block writer replaces the file safely itself.
    const uint64_t mark = sizeof(kBlockFileMarkUnicode);
    if (mark + WrittenBytes(config, 0) <= kMaxBlockFileBytes)
        return SaveBlock(path.c_str(), &config, true);

    // Too large as written: the children that fit, in order, inside the block's braces; each
    // child's lines stand alone, so their sizes add up. One walk: a walk by index would cost a walk
    // per child of a block this long.
    CBlock kept;
    kept.SetName(config.GetName(), CBlockNode::kMaxName);
    uint64_t size = mark + WrittenBytes(kept, 0);
    bool full = false;
    const bool walked = config.ForEachChild(
        [&](const CBlockNode& child)
        {
            const uint64_t bytes = full ? 0 : WrittenBytes(child, 1);
            if (!full && bytes <= kMaxBlockFileBytes - size)
            {
                size += bytes;
                return kept.AddChild(child.Clone());
            }
            full = true;
            if (leftOut != nullptr)
            {
                if (leftOut->m_count == 0)
                {
                    char name[CBlockNode::kNameAsciiSize];
                    child.GetNameAscii(name);
                    leftOut->m_firstName = name;
                }
                ++leftOut->m_count;
            }
            return true;
        });
    return walked && SaveBlock(path.c_str(), &kept, true);
}

bool GetConfigString(CBlock& config, const char* name, std::u16string& out)
{
    CWideString value;
    if (!config.GetString(name, value))
        return false;
    // The length counts the terminator; stop at the first zero unit.
    const char16_t* text = value.GetBuffer() != nullptr ? value.GetBuffer() : u"";
    out.clear();
    for (uint32_t i = 0; i < value.GetLength() && text[i] != 0; ++i)
        out.push_back(text[i]);
    return true;
}

bool IsOpenGLRendererName(const char16_t* value)
{
    return value != nullptr && WideStrNICmp(value, u"ogl", 3) == 0;
}
