// The skin loader: the texture and the skin file, the texture rectangles and sizes, the required
// pieces and the optional blocks, the fonts' messages and the default sounds; and the built
// default skin.
#include "uitestdoubles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dataerror.h"

namespace
{
class UISkinTest : public CUITest
{
protected:
    // Loads a skin file of the given text as "data/gui/<name>.skin" with a 256 x 256 texture;
    // what the load prints is kept in m_printed.
    bool Load(const std::string& text, const std::string& name = "other", bool withTexture = true)
    {
        if (withTexture)
            m_renderer.AddTexture("data/gui/" + name + ".tga", 256, 256);
        WriteSkin(name, text);
        CConsole console;
        g_pConsole = &console;
        const bool loaded = m_ui->LoadSkin(name.c_str());
        g_pConsole = &m_console;
        m_printed.clear();
        for (int32_t i = 0; i < console.GetNumLines(); ++i)
            m_printed.push_back(console.GetLine(i));
        return loaded;
    }

    bool Printed(const std::string& line) const
    {
        return std::find(m_printed.begin(), m_printed.end(), line) != m_printed.end();
    }

    static void ExpectUV(const CUIUVRect& uv, float uLeft, float vTop, float uRight, float vBottom)
    {
        EXPECT_FLOAT_EQ(uv.uLeft, uLeft);
        EXPECT_FLOAT_EQ(uv.vTop, vTop);
        EXPECT_FLOAT_EQ(uv.uRight, uRight);
        EXPECT_FLOAT_EQ(uv.vBottom, vBottom);
    }

    std::vector<std::string> m_printed;
};

constexpr const char* kFailure = "Entered generic fail block, parse error or failed to load .skin file";
} // namespace

TEST_F(UISkinTest, RectanglesBecomeTextureCoordinatesAndSizesAreKept)
{
    // For a 256 x 256 texture, "mouse_normal 0, 240, 16, 16".
    ExpectUV(m_ui->GetUV(UV_MOUSE_NORMAL), 0.0f, 0.9375f, 0.0625f, 1.0f);
    // Style 2's caption bar: entry 2 x 11 + 9.
    ExpectUV(m_ui->GetUV(UV_WINDOW + 2 * UV_WINDOW_PIECES + WINDOW_PIECE_CAPTION), 64.0f / 256, 16.0f / 256,
             96.0f / 256, 32.0f / 256);
    ExpectUV(m_ui->GetUV(UV_TOOLTIP + 4), 90.0f / 256, 64.0f / 256, 106.0f / 256, 80.0f / 256); // speech bubble
    ExpectUV(m_ui->GetUV(UV_CONVERSATION + 9), 90.0f / 256, 128.0f / 256, 106.0f / 256, 144.0f / 256);
    ExpectUV(m_ui->GetUV(UV_LIST_RIGHT_ARROW), 16.0f / 256, 200.0f / 256, 28.0f / 256, 216.0f / 256);
    EXPECT_FLOAT_EQ(g_uiTexelU, 1.0f / 256);
    const CUISkinMetrics& m = m_ui->GetMetrics();
    const int32_t sizes[] = {m.windowBorderWidth,
                             m.windowBorderHeight,
                             m.buttonBorderWidth,
                             m.buttonBorderHeight,
                             m.windowCaptionHeight,
                             m.closeBoxWidth,
                             m.closeBoxHeight,
                             m.listButtonArrowWidth,
                             m.conversationBorderWidth,
                             m.conversationBorderHeight,
                             m.conversationFlashyThingWidth,
                             m.conversationFlashyThingHeight,
                             m.tooltipBorderWidth,
                             m.tooltipBorderHeight,
                             m.tooltipSpeechBubbleWidth,
                             m.tooltipSpeechBubbleHeight,
                             m.alertBoxBorderWidth,
                             m.alertBoxBorderHeight};
    EXPECT_EQ(std::vector<int32_t>(std::begin(sizes), std::end(sizes)),
              (std::vector<int32_t>{4, 5, 3, 2, 16, 12, 10, 12, 8, 7, 16, 8, 4, 3, 16, 14, 8, 6}));
}

// The tooltip, alert-box and conversation blocks may be left out; the optional sizes are read
// whether or not their block is there, and are 0 when missing.
TEST_F(UISkinTest, OptionalBlocksAndSizesMayBeLeftOut)
{
    EXPECT_TRUE(Load(MakeTestSkin({"tooltips", "alertbox", "conversation"})));
    EXPECT_EQ(m_ui->GetMetrics().tooltipBorderWidth, 4);
    EXPECT_EQ(m_ui->GetMetrics().alertBoxBorderHeight, 6);
    EXPECT_TRUE(Load(MakeTestSkin({"tooltip_borderwidth", "tooltip_borderheight", "tooltip_frame_br_sb_xsize",
                                   "tooltip_frame_br_sb_ysize", "alertbox_borderwidth", "alertbox_borderheight"})));
    const CUISkinMetrics& m = m_ui->GetMetrics();
    EXPECT_EQ(m.tooltipBorderWidth + m.tooltipBorderHeight + m.tooltipSpeechBubbleWidth + m.tooltipSpeechBubbleHeight +
                  m.alertBoxBorderWidth + m.alertBoxBorderHeight,
              0);
    EXPECT_FALSE(Printed(kFailure));
}

// Every required rectangle and size, and every rectangle of an optional block that is there, is
// needed: without it the skin fails as a whole, its texture released; rectangles read before the
// missing one stay filled.
TEST_F(UISkinTest, AMissingRequiredPieceFailsTheSkin)
{
    // Each failure names the file and the piece it lacks, on the console and for start-up.
    const struct
    {
        const char* missing;
        const char* problem;
    } kCases[] = {
        {"window2/frame_caption", "no \"frame_caption\" rectangle in \"window2\""},
        {"window3", "no \"window3\" block"},
        {"window0/background_color", "no \"background_color\" rectangle in \"window0\""},
        {"tooltips/frame_br_corner_sb", "no \"frame_br_corner_sb\" rectangle in \"tooltips\""},
        {"alertbox/frame_top", "no \"frame_top\" rectangle in \"alertbox\""},
        {"conversation/flashy_thing", "no \"flashy_thing\" rectangle in \"conversation\""},
        {"mouse_normal", "no \"mouse_normal\" rectangle"},
        {"mouse_wait", "no \"mouse_wait\" rectangle"},
        {"windowborderwidth", "no \"windowborderwidth\" size"},
        {"windowcaptionheight", "no \"windowcaptionheight\" size"},
        {"closeboxheight", "no \"closeboxheight\" size"},
        {"conversationborderheight", "no \"conversationborderheight\" size"},
        {"conversationflashythingwidth", "no \"conversationflashythingwidth\" size"},
        {"listbuttonarrowwidth", "no \"listbuttonarrowwidth\" size"},
        {"listbutton_leftarrow", "no \"listbutton_leftarrow\" rectangle"},
        {"listbutton_rightarrow", "no \"listbutton_rightarrow\" rectangle"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.missing);
        const size_t releasedBefore = m_renderer.m_released.size();
        EXPECT_FALSE(Load(MakeTestSkin({c.missing})));
        EXPECT_TRUE(Printed(kFailure));
        EXPECT_TRUE(Printed(std::string("data/gui/other.skin: ") + c.problem));
        std::string file;
        std::string problem;
        ASSERT_TRUE(TakeDataProblem(file, problem));
        EXPECT_EQ(file, "data/gui/other.skin");
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(*m_ui->GetSkinTexture(), -1);
        // The texture this load took went back.
        EXPECT_GT(m_renderer.m_released.size(), releasedBefore);
    }
    // A style-2 window without its caption bar fails after styles 0 and 1 were read.
    std::string moved = MakeTestSkin({"window2/frame_caption"});
    const std::string corner = "frame_tl_corner 0, 0, 4, 5";
    moved.replace(moved.find(corner), corner.size(), "frame_tl_corner 128, 64, 4, 5");
    EXPECT_FALSE(Load(moved));
    ExpectUV(m_ui->GetUV(UV_WINDOW + WINDOW_PIECE_TL_CORNER), 0.5f, 0.25f, 132.0f / 256, 69.0f / 256);
}

TEST_F(UISkinTest, AMissingTextureOrSkinFileFailsTheSkin)
{
    EXPECT_FALSE(Load(MakeTestSkin(), "notexture", false));
    EXPECT_EQ(m_printed, (std::vector<std::string>{"Failed to load texture for UI skin",
                                                   "data/gui/notexture.tga: missing"}));
    EXPECT_EQ(*m_ui->GetSkinTexture(), -1);
    std::ofstream("data/gui/garbage.tga") << "not a picture";
    WriteSkin("garbage", MakeTestSkin());
    EXPECT_FALSE(m_ui->LoadSkin("garbage"));
    std::string file;
    std::string problem;
    ASSERT_TRUE(TakeDataProblem(file, problem));
    EXPECT_EQ(file + ": " + problem, "data/gui/garbage.tga: cannot be read as a Targa image");

    m_renderer.AddTexture("data/gui/nofile.tga", 64, 64);
    CConsole console;
    g_pConsole = &console;
    EXPECT_FALSE(m_ui->LoadSkin("nofile"));
    g_pConsole = &m_console;
    EXPECT_EQ(console.GetNumLines(), 2);
    EXPECT_STREQ(console.GetLine(0), "data/gui/nofile.skin: missing");
    EXPECT_STREQ(console.GetLine(1), kFailure);
    EXPECT_EQ(*m_ui->GetSkinTexture(), -1);
    EXPECT_EQ(m_renderer.m_released.back(), m_renderer.m_loaded.rbegin()->first);
}

// The skin's fonts load with their fix-ups. A missing
// or failing UI font is reported and is not fatal, and its slot answers null; a system font that
// does not load fails the skin.
TEST_F(UISkinTest, FontsLoadAndThoseThatDoNotAreReported)
{
    ASSERT_NE(m_ui->GetFont(1), nullptr);
    EXPECT_EQ(m_ui->GetFont(1)->GetName(), "uifont1");
    EXPECT_EQ(m_ui->GetFont(1)->GetNumberSpaceFixup(), 2);
    EXPECT_EQ(m_ui->GetFont(1)->GetVerticalSpaceFixup(), 3);
    EXPECT_EQ(m_ui->GetFont(0)->GetNumberSpaceFixup(), 0);
    EXPECT_TRUE(m_ui->GetSystemFont().IsLoaded());

    // No font 2, and a font 1 whose files are not there.
    std::string skin = MakeTestSkin({"font2", "font1"});
    skin.insert(skin.rfind('}'), "font1 nofont\n");
    EXPECT_TRUE(Load(skin));
    EXPECT_TRUE(Printed("Failed to find font 2"));
    EXPECT_FALSE(Printed("Failed to find font 1"));
    EXPECT_TRUE(Printed("Failed to load font - nofont"));
    EXPECT_TRUE(Printed("data/gui/nofont000.tga: missing"));
    EXPECT_EQ(m_ui->GetFont(2), nullptr);
    EXPECT_EQ(m_ui->GetFont(1), nullptr);
    EXPECT_NE(m_ui->GetFont(0), nullptr);
    EXPECT_NE(m_ui->GetFont(3), nullptr);

    // Names of 256 characters are handed on whole.
    skin = MakeTestSkin({"font3"});
    const std::string longName(256, 'n');
    skin.insert(skin.rfind('}'), "font3 " + longName + "\n");
    EXPECT_TRUE(Load(skin));
    EXPECT_TRUE(Printed(("Failed to load font - " + longName).substr(0, CConsole::kLineLength - 1)));

    // A system font that does not load fails the skin; the font draws nothing then.
    skin = MakeTestSkin({"systemfont"});
    skin.insert(skin.rfind('}'), "systemfont nofont\n");
    EXPECT_FALSE(Load(skin));
    EXPECT_TRUE(Printed("Failed to load system font!!"));
    EXPECT_TRUE(Printed(kFailure));
    EXPECT_TRUE(Printed("data/gui/nofont000.tga: missing"));
    std::string file;
    std::string problem;
    ASSERT_TRUE(TakeDataProblem(file, problem));
    EXPECT_EQ(file + ": " + problem, "data/gui/nofont000.tga: missing");
    EXPECT_EQ(*m_ui->GetSkinTexture(), -1);
    m_renderer.m_batches.clear();
    m_ui->GetSystemFont().DrawString(0, 0, 1.0f, "text", 0xFFFFFFFFu, -1);
    EXPECT_TRUE(m_renderer.m_batches.empty());
}

// Shutdown gives every font page back to the renderer.
TEST_F(UISkinTest, ShutdownReleasesTheFontPages)
{
    std::vector<TextureHandle> pages;
    pages.push_back(m_ui->GetSystemFont().GetPages()[0].m_texture);
    for (int32_t font = 0; font < CUIManager::kNumFonts; ++font)
        pages.push_back(m_ui->GetFont(font)->GetPages()[0].m_texture);
    m_ui->Shutdown();
    for (const TextureHandle page : pages)
        EXPECT_NE(std::find(m_renderer.m_released.begin(), m_renderer.m_released.end(), page),
                  m_renderer.m_released.end())
            << page;
    EXPECT_FALSE(m_ui->GetSystemFont().IsLoaded());
    EXPECT_EQ(m_ui->GetFont(0), nullptr);
}

// The five default sounds load in order; a sample that does not load leaves its id at -1 and no
// name, so loading them again after an audio restart does not try it.
TEST_F(UISkinTest, DefaultSoundsLoadAndReloadByName)
{
    const std::vector<std::string> names = {"data/sfx/ui/select.wav", "data/sfx/ui/backout.wav",
                                            "data/sfx/ui/incdec.wav", "data/sfx/ui/navigate.wav",
                                            "data/sfx/ui/alert.wav"};
    EXPECT_EQ(m_audio.m_loaded, names);
    for (int32_t sound = 0; sound < UI_SOUND_COUNT; ++sound)
        EXPECT_EQ(m_ui->GetDefaultSound(sound), sound + 1);

    m_audio.m_loaded.clear();
    m_audio.m_missing = {"data/sfx/ui/navigate.wav"};
    EXPECT_TRUE(Load(MakeTestSkin({"default_incdec"})));
    // The first skin's samples went back before the new ones were taken.
    EXPECT_EQ(m_audio.m_released, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(m_audio.m_loaded,
              (std::vector<std::string>{names[0], names[1], names[3], names[4]}));
    EXPECT_EQ(m_ui->GetDefaultSound(UI_SOUND_INCDEC), -1);
    EXPECT_EQ(m_ui->GetDefaultSound(UI_SOUND_NAVIGATE), -1);

    m_audio.m_loaded.clear();
    m_ui->ReloadSounds();
    EXPECT_EQ(m_audio.m_loaded, (std::vector<std::string>{names[0], names[1], names[4]}));
    EXPECT_EQ(m_ui->GetDefaultSound(UI_SOUND_NAVIGATE), -1);
    EXPECT_NE(m_ui->GetDefaultSound(UI_SOUND_ALERT), -1);
}

// A skin loaded over another gives back the first one's texture; skin names of 250 characters
// make paths longer than the old fixed buffers held.
TEST_F(UISkinTest, AnotherSkinReplacesTheFirst)
{
    const TextureHandle first = *m_ui->GetSkinTexture();
    const std::string longName(250, 's');
    EXPECT_TRUE(Load(MakeTestSkin(), longName));
    EXPECT_NE(std::find(m_renderer.m_released.begin(), m_renderer.m_released.end(), first),
              m_renderer.m_released.end());
    EXPECT_EQ(m_renderer.m_loaded[*m_ui->GetSkinTexture()], "data/gui/" + longName + ".tga");
}

// The default skin the content build makes loads with every piece inside its texture.
TEST_F(UISkinTest, TheBuiltDefaultSkinLoads)
{
    const std::filesystem::path built = std::filesystem::path(ORBITFALL_DATA_DIR) / "gui" / "defaultSkin.skin";
    ASSERT_TRUE(std::filesystem::exists(built));
    std::filesystem::create_directories("data/gui");
    std::filesystem::copy_file(built, "data/gui/defaultSkin.skin");
    m_renderer.AddTexture("data/gui/defaultSkin.tga", 256, 256);
    CConsole console;
    g_pConsole = &console;
    ASSERT_TRUE(m_ui->SetSkin("defaultSkin"));
    g_pConsole = &m_console;
    for (int32_t entry = 0; entry < UV_TABLE_SIZE; ++entry)
    {
        const CUIUVRect& uv = m_ui->GetUV(entry);
        EXPECT_GE(uv.uLeft, 0.0f) << entry;
        EXPECT_GE(uv.vTop, 0.0f) << entry;
        EXPECT_GT(uv.uRight, uv.uLeft) << entry;
        EXPECT_GT(uv.vBottom, uv.vTop) << entry;
        EXPECT_LE(uv.uRight, 1.0f) << entry;
        EXPECT_LE(uv.vBottom, 1.0f) << entry;
    }
    EXPECT_EQ(m_ui->GetMetrics().windowCaptionHeight, 16);
    // Every font is named, every default sound too.
    for (int32_t i = 0; i < console.GetNumLines(); ++i)
        EXPECT_EQ(std::string(console.GetLine(i)).find("Failed to find font"), std::string::npos);
    EXPECT_EQ(m_audio.m_loaded.size(), 10u);
}
