/*
 * Writes the files a UI manager needs into a temporary working folder and runs the manager against
 * a recording renderer, an injected clock and a fixture console. These files are a generated skin,
 * whose parts can be left out by name, and test fonts. SetUp saves the globals it replaces and
 * TearDown restores the working folder, console and mouse setting after shutting the manager down.
 * The helpers add windows, logging controls and tooltips to the manager, queue mouse input and
 * step frames.
 */
#include "uitestdoubles.h"

#include <algorithm>
#include <fstream>

#include "application.h"
#include "uibutton.h"

namespace
{
struct CTestPiece
{
    const char* m_key;
    int32_t m_x, m_y, m_w, m_h;
};

// Pieces of one window style, relative to the style's column.
const CTestPiece kWindowPieces[] = {
    {"frame_tl_corner", 0, 0, 4, 5},  {"frame_tr_corner", 12, 0, 4, 5}, {"frame_bl_corner", 0, 11, 4, 5},
    {"frame_br_corner", 12, 11, 4, 5}, {"frame_top", 4, 0, 8, 5},       {"frame_left", 0, 5, 4, 6},
    {"frame_right", 12, 5, 4, 6},      {"frame_bottom", 4, 11, 8, 5},   {"frame_closebox", 16, 0, 12, 10},
    {"frame_caption", 0, 16, 32, 16},  {"background_color", 4, 5, 8, 6},
};

// Formats one skin line: frame_top with 4, 0, 8, 5 becomes "frame_top 4, 0, 8, 5".
std::string RectLine(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return key + " " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + "\n";
}

// Builds the skin's body, dropping whatever leaveOut names. A block name drops the block with its
// braces, "block/key" drops one key inside it, and a bare key drops a top-level line. leaveOut is
// held by reference, so the vector must outlive the writer.
class CSkinWriter
{
public:
    explicit CSkinWriter(const std::vector<std::string>& leaveOut) : m_leaveOut(leaveOut) {}

    void Open(const std::string& block)
    {
        m_block = block;
        m_skipBlock = Left(block);
        if (!m_skipBlock)
            m_text += block + "\n{\n";
    }
    void Close()
    {
        if (!m_skipBlock)
            m_text += "}\n";
        // Clearing the block makes later Rect and Value calls top-level keys again.
        m_block.clear();
        m_skipBlock = false;
    }
    void Rect(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        if (!Skipped(key))
            m_text += RectLine(key, x, y, w, h);
    }
    void Value(const std::string& key, const std::string& value)
    {
        if (!Skipped(key))
            m_text += key + " " + value + "\n";
    }
    const std::string& Text() const { return m_text; }

private:
    bool Left(const std::string& name) const
    {
        return std::find(m_leaveOut.begin(), m_leaveOut.end(), name) != m_leaveOut.end();
    }
    bool Skipped(const std::string& key) const
    {
        if (m_skipBlock)
            return true;
        // Inside a block a bare key never matches, so leaving out frame_top alone removes no
        // block's frame_top.
        return m_block.empty() ? Left(key) : Left(m_block + "/" + key);
    }

    const std::vector<std::string>& m_leaveOut;
    std::string m_text;
    std::string m_block;
    bool m_skipBlock = false;
};
} // namespace

std::string MakeTestSkin(const std::vector<std::string>& leaveOut)
{
    CSkinWriter skin(leaveOut);
    // The outer skin braces wrap the writer's text, so leaveOut cannot remove them.
    std::string text = "skin\n{\n";
    for (int32_t style = 0; style < 4; ++style)
    {
        skin.Open("window" + std::to_string(style));
        for (const CTestPiece& piece : kWindowPieces)
            skin.Rect(piece.m_key, 32 * style + piece.m_x, piece.m_y, piece.m_w, piece.m_h);
        skin.Close();
    }
    const char* const frame[] = {"frame_tl_corner", "frame_tr_corner", "frame_bl_corner", "frame_br_corner",
                                 "frame_top",       "frame_left",      "frame_right",     "frame_bottom",
                                 "background_color"};
    const struct
    {
        const char* m_block;
        int32_t m_y;
        const char* m_extra;
    } kFrames[] = {{"tooltips", 64, "frame_br_corner_sb"}, {"alertbox", 96, nullptr}, {"conversation", 128, "flashy_thing"}};
    for (const auto& block : kFrames)
    {
        skin.Open(block.m_block);
        int32_t x = 0;
        for (const char* key : frame)
        {
            // The nine frame pieces are 8 by 8 and 10 apart, so the extra piece, when there is
            // one, starts at x 90.
            skin.Rect(key, x, block.m_y, 8, 8);
            x += 10;
        }
        if (block.m_extra != nullptr)
            skin.Rect(block.m_extra, x, block.m_y, 16, 16);
        skin.Close();
    }
    skin.Rect("mouse_normal", 0, 240, 16, 16);
    skin.Rect("mouse_wait", 16, 240, 16, 16);
    skin.Rect("listbutton_leftarrow", 0, 200, 12, 16);
    skin.Rect("listbutton_rightarrow", 16, 200, 12, 16);
    const std::pair<const char*, int32_t> kSizes[] = {
        {"windowborderwidth", 4},          {"windowborderheight", 5},          {"buttonborderwidth", 3},
        {"buttonborderheight", 2},         {"windowcaptionheight", 16},        {"closeboxwidth", 12},
        {"closeboxheight", 10},            {"listbuttonarrowwidth", 12},       {"conversationborderwidth", 8},
        {"conversationborderheight", 7},   {"conversationflashythingwidth", 16}, {"conversationflashythingheight", 8},
        {"tooltip_borderwidth", 4},        {"tooltip_borderheight", 3},        {"tooltip_frame_br_sb_xsize", 16},
        {"tooltip_frame_br_sb_ysize", 14}, {"alertbox_borderwidth", 8},        {"alertbox_borderheight", 6},
    };
    for (const auto& size : kSizes)
        skin.Value(size.first, std::to_string(size.second));
    const std::pair<const char*, const char*> kTexts[] = {
        {"systemfont", "system_font"},  {"font0", "uifont0"}, {"font1", "uifont1"}, {"numberspacefixup1", "2"},
        {"verticalspacefixup1", "3"},   {"font2", "uifont2"}, {"font3", "uifont3"},
        {"default_select", "data/sfx/ui/select.wav"},     {"default_backout", "data/sfx/ui/backout.wav"},
        {"default_incdec", "data/sfx/ui/incdec.wav"},     {"default_navigate", "data/sfx/ui/navigate.wav"},
        {"default_alert", "data/sfx/ui/alert.wav"},
    };
    for (const auto& value : kTexts)
        skin.Value(value.first, value.second);
    return text + skin.Text() + "}\n";
}

void CUITest::SetUp()
{
    // An ASSERT here returns from SetUp before m_ui exists, which is why TearDown checks m_ui.
    ASSERT_FALSE(m_folder.Path().empty());
    m_oldWorkingFolder = std::filesystem::current_path();
    // From here on the relative data/gui paths for the skin, fonts and layouts resolve inside the
    // temporary folder; TearDown switches back.
    std::filesystem::current_path(m_folder.Path());
    m_previousConsole = g_pConsole;
    g_pConsole = &m_console;
    g_pRenderer = &m_renderer;
    g_screenScaleX = g_screenScaleY = g_uiScaleX = g_uiScaleY = 1.0f;
    // Start-up leaves the cursor free; the tests that confine it say so.
    m_oldConstrainMouse = g_constrainMouse;
    g_constrainMouse = false;
    m_renderer.AddTexture("data/gui/test.tga", 256, 256);
    // These five names match the skin's systemfont and font0 to font3 entries and must exist
    // before SetSkin loads the skin.
    for (const char* font : {"system_font", "uifont0", "uifont1", "uifont2", "uifont3"})
        AddTestFont(font);
    WriteSkin("test", MakeTestSkin());
    m_ui = std::make_unique<CUIManager>();
    ASSERT_TRUE(m_ui->SetSkin("test"));
    m_ui->UpdateTime();
}

void CUITest::TearDown()
{
    if (m_ui)
    {
        // Shutdown runs while the renderer and console globals still point at this fixture's
        // objects.
        m_ui->Shutdown();
        m_ui.reset();
    }
    g_screenScaleX = g_screenScaleY = g_uiScaleX = g_uiScaleY = 1.0f;
    g_constrainMouse = m_oldConstrainMouse;
    g_pRenderer = nullptr;
    g_pConsole = m_previousConsole;
    std::filesystem::current_path(m_oldWorkingFolder);
}

void CUITest::WriteSkin(const std::string& name, const std::string& text)
{
    std::filesystem::create_directories("data/gui");
    std::ofstream("data/gui/" + name + ".skin", std::ios::binary) << text;
}

void CUITest::AddTestFont(const std::string& name)
{
    m_renderer.AddTexture("data/gui/" + name + "000.tga", 128, 64);
    // 95 is the count of codes 32 to 126. Glyphs fill rows of 16, 8 apart across and 10 down: 'A'
    // (65) is index 33, at x 8, y 20. The last row starts at y 50, so every glyph fits the 128 by
    // 64 page.
    std::string glyphs = "95\n";
    for (int32_t code = 32; code < 127; ++code)
        glyphs += std::to_string(code) + " 0 " + std::to_string((code - 32) % 16 * 8) + " " +
                  std::to_string((code - 32) / 16 * 10) + " 6 8 7\n";
    std::filesystem::create_directories("data/gui");
    std::ofstream("data/gui/" + name + ".txt", std::ios::binary) << glyphs;
}

UIHandle CUITest::AddShownWindow(int32_t layer, const CUIRect& rect, bool bordered)
{
    UIHandle handle = kNoHandle;
    // EXPECT rather than ASSERT lets the test go on; on failure the returned handle stays
    // kNoHandle.
    EXPECT_TRUE(m_ui->AddWindow(rect, bordered, false, false, false, false, false, nullptr, 0, handle, nullptr,
                                nullptr, nullptr));
    EXPECT_TRUE(m_ui->SetWindowLayer(handle, layer));
    return handle;
}

CLoggingControl* CUITest::AddLoggingControl(const std::string& name, UIHandle window, UIControlType type)
{
    UIHandle handle = kNoHandle;
    CLoggingControl* control = m_ui->MakeControl<CLoggingControl>(handle, m_log, name, type);
    // A window handle given must name a CUIWindow, since the static_cast relies on it.
    if (control != nullptr && window != kNoHandle)
        static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(control);
    return control;
}

CUITooltip* CUITest::AddTooltip(UIHandle window, int32_t controlId, const CUIRect& rect, const char16_t* text)
{
    UIHandle handle = kNoHandle;
    CUITooltip* tooltip = m_ui->MakeControl<CUITooltip>(handle);
    if (tooltip == nullptr)
        return nullptr;
    tooltip->Create(rect, true, 1, false, text, kNoStringHandle);
    tooltip->SetControlId(controlId);
    if (window != kNoHandle)
        static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(tooltip);
    return tooltip;
}

void CUITest::QueueMouse(int32_t x, int32_t y, int32_t flags)
{
    m_renderer.m_mouseEvents.Push(CMouseEvent{x, y, flags});
}

void CUITest::Frame(uint32_t ms)
{
    // The clock moves before UpdateTime so the manager sees the new time; keys are handled before
    // the mouse in each frame.
    m_clock.Advance(ms);
    m_ui->UpdateTime();
    m_ui->ProcessKeyInput();
    m_ui->ProcessMouseInput();
}

std::string CUITest::LastConsoleLine() const
{
    return m_console.GetNumLines() > 0 ? m_console.GetLine(m_console.GetNumLines() - 1) : "";
}

bool CUITest::ConsoleHas(const std::string& line) const
{
    // Only an exact whole-line match counts.
    for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
        if (line == m_console.GetLine(i))
            return true;
    return false;
}
