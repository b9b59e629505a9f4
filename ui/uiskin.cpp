// The skin loader of the UI manager: one Targa texture with every frame piece, the cursors and the
// list-button arrows, and one block file naming where each piece lies in it, the sizes of borders
// and bars, the bitmap fonts and the default sounds.
#include "uimanager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audiointerface.h"
#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "file.h"
#include "vector4.h"
#include "widestring.h"

namespace
{
// A skin named "x" is read from this folder as x.tga plus x.skin.
constexpr const char* kSkinFolder = "data/gui/";
constexpr const char* kDefaultSystemFont = "system_font";
// Longest font name handed on; a longer value is cut.
constexpr uint32_t kMaxFontName = 256;

// The order of this list is the order of the UV table entries, counted from each style's first
// entry. Reordering the list moves pieces into other slots.
const char* const kWindowPieces[UV_WINDOW_PIECES] = {
    "frame_tl_corner", "frame_tr_corner", "frame_bl_corner", "frame_br_corner", "frame_top",       "frame_left",
    "frame_right",     "frame_bottom",    "frame_closebox",  "frame_caption",   "background_color"};
// This list has one more entry than the alert box list: the speech-bubble corner, which comes just
// after the four corners.
const char* const kTooltipPieces[] = {"frame_tl_corner", "frame_tr_corner",    "frame_bl_corner", "frame_br_corner",
                                      "frame_br_corner_sb", "frame_top",       "frame_left",      "frame_right",
                                      "frame_bottom",       "background_color"};
const char* const kAlertBoxPieces[] = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner",
                                       "frame_br_corner", "frame_top",       "frame_left",
                                       "frame_right",     "frame_bottom",    "background_color"};
const char* const kConversationPieces[] = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner",
                                           "frame_br_corner", "frame_top",       "frame_left",
                                           "frame_right",     "frame_bottom",    "background_color",
                                           "flashy_thing"};
// Indexed by sound number, so the order must match the order of the sound slots.
const char* const kDefaultSoundKeys[UI_SOUND_COUNT] = {"default_select", "default_backout", "default_incdec",
                                                       "default_navigate", "default_alert"};

// Counts an array at compile time, so the tooltip, alert box and conversation counts follow their
// lists.
template <size_t N> constexpr int32_t CountOf(const char* const (&)[N])
{
    return static_cast<int32_t>(N);
}

void Print(const char* text)
{
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(text);
}

// A required size of the skin.
bool ReadMetric(const CBlock& skin, const char* key, int32_t& value)
{
    return skin.GetInt(key, value);
}

// An optional size: 0 when the skin leaves it out.
void ReadOptionalMetric(const CBlock& skin, const char* key, int32_t& value)
{
    value = 0;
    // GetInt is expected to leave value untouched on a missing key, so it stays 0.
    skin.GetInt(key, value);
}

// Reads a text key as 7-bit text cut to its first maxLength characters; false when the key is
// missing.
bool ReadName(const CBlock& skin, const char* key, std::string& name, uint32_t maxLength = UINT32_MAX)
{
    CWideString value;
    if (!skin.GetString(key, value))
        return false;
    // The length counts the terminator.
    const uint32_t length = value.GetLength() > 0 ? value.GetLength() - 1 : 0;
    std::vector<char> narrow(length + 1, '\0');
    value.ToAscii(narrow.data());
    // The cut happens after the full conversion. With kMaxFontName, a 300-character name keeps its
    // first 256 characters.
    name.assign(narrow.data(), std::min(length, maxLength));
    return true;
}
} // namespace

bool CUIManager::ReadRect(const CBlock& block, const char* key, int32_t entry, float width, float height)
{
    CVector4 rect;
    if (!block.GetVector4(key, rect))
    {
        // The message is kept for LoadSkin to report. Callers may add the block name to it.
        m_skinProblem = std::string("no \"") + key + "\" rectangle";
        return false;
    }
    CUIUVRect& uv = m_uvTable[entry];
    // The vector holds x, y, width and height in texels. For example, (64, 32, 16, 16) on a
    // 256x128 texture gives u 0.25 to 0.3125 and v 0.25 to 0.375.
    uv.uLeft = rect.x / width;
    uv.vTop = rect.y / height;
    uv.uRight = (rect.x + rect.z) / width;
    uv.vBottom = (rect.y + rect.w) / height;
    return true;
}

bool CUIManager::ReadRects(const CBlock& block, const char* const* keys, int32_t count, int32_t firstEntry,
                           float width, float height)
{
    // Stops at the first missing piece. Entries already written stay in the table.
    for (int32_t i = 0; i < count; ++i)
        if (!ReadRect(block, keys[i], firstEntry + i, width, height))
            return false;
    return true;
}

bool CUIManager::ReadWindowSkin(int32_t style, float width, float height, const CBlock& block)
{
    if (style < 0 || style > 3)
        return false;
    // Each style has its own run of entries. Style 2 starts 2 * UV_WINDOW_PIECES past UV_WINDOW.
    return ReadRects(block, kWindowPieces, UV_WINDOW_PIECES, UV_WINDOW + style * UV_WINDOW_PIECES, width, height);
}

bool CUIManager::ReadTooltipSkin(float width, float height, const CBlock& block)
{
    return ReadRects(block, kTooltipPieces, CountOf(kTooltipPieces), UV_TOOLTIP, width, height);
}

bool CUIManager::ReadAlertBoxSkin(float width, float height, const CBlock& block)
{
    return ReadRects(block, kAlertBoxPieces, CountOf(kAlertBoxPieces), UV_ALERT_BOX, width, height);
}

bool CUIManager::ReadConversationSkin(float width, float height, const CBlock& block)
{
    return ReadRects(block, kConversationPieces, CountOf(kConversationPieces), UV_CONVERSATION, width, height);
}

bool CUIManager::FailSkin()
{
    Print("Entered generic fail block, parse error or failed to load .skin file");
    // Only the texture is released. UV entries, metrics and fonts already read stay as they were.
    if (m_skinTexture != -1 && g_pRenderer != nullptr)
        g_pRenderer->ReleaseTexture(m_skinTexture);
    m_skinTexture = -1;
    return false;
}

void CUIManager::LoadDefaultSounds(const CBlock& skin)
{
    CAudioInterface& audio = GetAudioInterface();
    for (int32_t sound = 0; sound < UI_SOUND_COUNT; ++sound)
    {
        // A skin loaded over another lets the old one's samples go.
        if (m_defaultSoundIds[sound] != -1)
            audio.ReleaseSample(m_defaultSoundIds[sound]);
        m_defaultSoundIds[sound] = -1;
        m_defaultSoundNames[sound].clear();
        std::string name;
        // A missing key or a refused name leaves the slot empty, with no id and no name.
        if (!ReadName(skin, kDefaultSoundKeys[sound], name) || !AcceptDataFileName(name.c_str()))
            continue;
        // Only a name that loaded is kept, for loading again after an audio restart.
        if (audio.LoadSample(name.c_str(), m_defaultSoundIds[sound]))
            m_defaultSoundNames[sound] = name;
        else
            m_defaultSoundIds[sound] = -1;
    }
}

bool CUIManager::LoadSkin(const char* name)
{
    if (g_pRenderer == nullptr || name == nullptr)
    {
        Print("Failed to load texture for UI skin");
        return false;
    }
    CRenderer& renderer = *g_pRenderer;
    // The old texture is released before the new one loads, so any failure below leaves no skin
    // texture at all.
    if (m_skinTexture != -1)
        renderer.ReleaseTexture(m_skinTexture);
    m_skinTexture = -1;

    const std::string base = std::string(kSkinFolder) + name;
    const std::string texturePath = base + ".tga";
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // A texture that loads but reports no size is treated as a failure, because its size divides
    // every UV below.
    if (!renderer.LoadTexture(texturePath.c_str(), false, 0, 0, TEXTUREKIND_ALPHA, true, m_skinTexture,
                              &textureWidth, &textureHeight) ||
        textureWidth <= 0 || textureHeight <= 0)
    {
        // The load may have set a handle even while failing, so it is released.
        if (m_skinTexture != -1)
            renderer.ReleaseTexture(m_skinTexture);
        m_skinTexture = -1;
        Print("Failed to load texture for UI skin");
        const std::string unusable = DescribeUnusableFile(texturePath.c_str(), UINT32_MAX);
        // An empty description from DescribeUnusableFile falls back to a generic reason.
        ReportSkinProblem(texturePath, unusable.empty() ? "cannot be read as a Targa image" : unusable);
        return false;
    }
    const float width = static_cast<float>(textureWidth);
    const float height = static_cast<float>(textureHeight);
    // These are set before the .skin is read, so they change even if that read then fails.
    g_uiTexelU = 1.0f / width;
    g_uiTexelV = 1.0f / height;

    const std::string skinPath = base + ".skin";
    CBlock* loaded = nullptr;
    // A successful load that yields no block is also a failure.
    if (!LoadBlockFile(skinPath.c_str(), loaded, kBlockFileMaxNestLevel) || loaded == nullptr)
    {
        const std::string unusable = DescribeUnusableFile(skinPath.c_str(), kMaxBlockFileBytes);
        ReportSkinProblem(skinPath, unusable.empty() ? "holds no block that parses" : unusable);
        return FailSkin();
    }
    // Takes ownership, so the block is freed on every return below.
    const std::unique_ptr<CBlock> owner(loaded);
    // The fonts and sounds the skin names are refused naming it.
    const CDataFileScope scope(skinPath.c_str());
    // Cleared so a problem left by an earlier load is never reported for this one.
    m_skinProblem.clear();
    if (!ReadSkin(*loaded, width, height))
    {
        // The system font is a file of its own: name that one when it is what failed.
        if (!m_systemFont.IsLoaded() && !m_systemFont.GetProblemFile().empty())
            ReportSkinProblem(m_systemFont.GetProblemFile(), m_systemFont.GetProblem());
        else
            ReportSkinProblem(skinPath, m_skinProblem.empty() ? "cannot be read as a skin" : m_skinProblem);
        return FailSkin();
    }
    return true;
}

void CUIManager::ReportSkinProblem(const std::string& file, const std::string& problem)
{
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s: %s", file.c_str(), problem.c_str());
    // The problem is both printed, when there is a console, and recorded through NoteDataProblem.
    NoteDataProblem(file, problem);
}

bool CUIManager::ReadSkin(const CBlock& skin, float width, float height)
{
    const CBlock* block = nullptr;
    // A required size the skin leaves out fails it, named.
    const auto metric = [this, &skin](const char* key, int32_t& value) {
        if (ReadMetric(skin, key, value))
            return true;
        m_skinProblem = std::string("no \"") + key + "\" size";
        return false;
    };
    // A piece missing from one of the skin's blocks is named with the block.
    const auto inBlock = [this](const char* blockName) {
        m_skinProblem += std::string(" in \"") + blockName + "\"";
        return false;
    };

    // All four window blocks, window0 to window3, are required. A missing block is named as such.
    for (int32_t style = 0; style < 4; ++style)
    {
        const std::string blockName = "window" + std::to_string(style);
        if (!skin.FindBlock(blockName.c_str(), block))
        {
            m_skinProblem = "no \"" + blockName + "\" block";
            return false;
        }
        if (!ReadWindowSkin(style, width, height, *block))
            return inBlock(blockName.c_str());
    }
    // Tooltips, alertbox and conversation blocks are optional. If one is present it must hold
    // every piece, or the skin fails.
    if (skin.FindBlock("tooltips", block) && !ReadTooltipSkin(width, height, *block))
        return inBlock("tooltips");
    ReadOptionalMetric(skin, "tooltip_borderwidth", m_metrics.tooltipBorderWidth);
    ReadOptionalMetric(skin, "tooltip_borderheight", m_metrics.tooltipBorderHeight);
    ReadOptionalMetric(skin, "tooltip_frame_br_sb_xsize", m_metrics.tooltipSpeechBubbleWidth);
    ReadOptionalMetric(skin, "tooltip_frame_br_sb_ysize", m_metrics.tooltipSpeechBubbleHeight);
    if (skin.FindBlock("alertbox", block) && !ReadAlertBoxSkin(width, height, *block))
        return inBlock("alertbox");
    ReadOptionalMetric(skin, "alertbox_borderwidth", m_metrics.alertBoxBorderWidth);
    ReadOptionalMetric(skin, "alertbox_borderheight", m_metrics.alertBoxBorderHeight);
    // Both cursor rectangles sit directly in the skin, not in a block, and are required.
    if (!ReadRect(skin, "mouse_normal", UV_MOUSE_NORMAL, width, height) ||
        !ReadRect(skin, "mouse_wait", UV_MOUSE_WAIT, width, height))
        return false;
    // The || chain stops at the first missing size, which is the one named.
    if (!metric("windowborderwidth", m_metrics.windowBorderWidth) ||
        !metric("windowborderheight", m_metrics.windowBorderHeight) ||
        !metric("buttonborderwidth", m_metrics.buttonBorderWidth) ||
        !metric("buttonborderheight", m_metrics.buttonBorderHeight) ||
        !metric("windowcaptionheight", m_metrics.windowCaptionHeight) ||
        !metric("closeboxwidth", m_metrics.closeBoxWidth) || !metric("closeboxheight", m_metrics.closeBoxHeight))
        return false;
    if (skin.FindBlock("conversation", block) && !ReadConversationSkin(width, height, *block))
        return inBlock("conversation");
    if (!metric("conversationborderwidth", m_metrics.conversationBorderWidth) ||
        !metric("conversationborderheight", m_metrics.conversationBorderHeight) ||
        !metric("conversationflashythingwidth", m_metrics.conversationFlashyThingWidth) ||
        !metric("conversationflashythingheight", m_metrics.conversationFlashyThingHeight) ||
        !metric("listbuttonarrowwidth", m_metrics.listButtonArrowWidth))
        return false;
    if (!ReadRect(skin, "listbutton_leftarrow", UV_LIST_LEFT_ARROW, width, height) ||
        !ReadRect(skin, "listbutton_rightarrow", UV_LIST_RIGHT_ARROW, width, height))
        return false;

    std::string systemFont;
    // A missing name falls back to the default, and a long one is cut to kMaxFontName characters.
    if (!ReadName(skin, "systemfont", systemFont, kMaxFontName))
        systemFont = kDefaultSystemFont;
    // Font names are taken inside the fonts' folder: one that could leave it is the skin's fault.
    const std::string foreignFont = DescribeForeignFileName(systemFont.c_str());
    if (!foreignFont.empty())
    {
        // Freed so a system font from an earlier skin is not left in place on this failure.
        m_systemFont.Free();
        m_skinProblem = "systemfont " + foreignFont;
        return false;
    }
    // Every window caption and the console draw with the system font: a skin without it fails.
    if (!m_systemFont.Load(systemFont.c_str(), 0, 0, 0))
    {
        Print("Failed to load system font!!");
        return false;
    }
    // Keys are numbered per font: font0, numberspacefixup0, and so on up to kNumFonts - 1.
    for (int32_t index = 0; index < kNumFonts; ++index)
    {
        const std::string number = std::to_string(index);
        std::string fontName;
        if (!ReadName(skin, ("font" + number).c_str(), fontName, kMaxFontName))
        {
            // A font the skin does not name is not kept from an earlier skin.
            m_fonts[index].Free();
            if (g_pConsole != nullptr)
                g_pConsole->Print("Failed to find font %d", index);
            continue;
        }
        if (!AcceptDataFileName(fontName.c_str()))
        {
            // Its texts use the system font.
            m_fonts[index].Free();
            continue;
        }
        int32_t numberSpaceFixup = 0;
        int32_t verticalSpaceFixup = 0;
        int32_t defaultVerticalFudge = 0;
        // Absent fixups stay 0.
        skin.GetInt(("numberspacefixup" + number).c_str(), numberSpaceFixup);
        skin.GetInt(("verticalspacefixup" + number).c_str(), verticalSpaceFixup);
        skin.GetInt(("defaultverticalfudge" + number).c_str(), defaultVerticalFudge);
        // A failed font load does not fail the skin. The loop goes on either way, and without a
        // console the failure passes silently.
        if (!m_fonts[index].Load(fontName.c_str(), numberSpaceFixup, verticalSpaceFixup, defaultVerticalFudge) &&
            g_pConsole != nullptr)
        {
            // The game goes on without it: its texts fall back to the system font.
            g_pConsole->Print("Failed to load font - %s", fontName.c_str());
            g_pConsole->Print("%s: %s", m_fonts[index].GetProblemFile().c_str(), m_fonts[index].GetProblem().c_str());
        }
    }
    // Sounds are read last, so a skin that fails earlier keeps the previous skin's sounds.
    LoadDefaultSounds(skin);
    return true;
}
