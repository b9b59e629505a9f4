// Start-up and a frame with the real renderer, sprite manager and user interface: the default
// skin loads, the console's window is made hidden in the top layer, and once the console opens
// the frame shows it drawn in the skin's frame, with the mouse cursor on top and its text in the
// skin's system font. Screenshots taken from the front sprite layer are checked by pixels.
#include "headlessprogram.h"
#include "console.h"
#include "flowengine.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "game.h"
#include "missioncontroller.h"
#include "renderer.h"
#include "screenshothook.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "standins.h"
#include "textcoverage.h"
#include "tgaloader.h"
#include "uialertbox.h"
#include "uieditbox.h"
#include "uilistbutton.h"
#include "uitextbox.h"
#include "uitooltip.h"
#include "uimanager.h"
#include "uiwindow.h"
#include "window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The pilot's name as the conversations report it.
std::u16string g_pilotName;

class CNamedConversations final : public CStandInConversations
{
public:
    const char16_t* GetPilotName() override { return g_pilotName.c_str(); }
};

// The services as main() wires them, with a screenshot hook in the front layer.
class CUIFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellUIManager> CreateUIManager() override { return std::make_unique<CUIManager>(); }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        auto sprites = std::make_unique<CSpriteManager>();
        sprites->SetLayerCallback(TakeRequestedScreenshot, 0, 20);
        return sprites;
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return std::make_unique<CFlowEngine>(); }
    std::unique_ptr<CShellConversations> CreateConversations() override
    {
        return std::make_unique<CNamedConversations>();
    }
};

// A sample layout of the build's, which lies beside the data folder rather than in it.
std::string SampleLayout(const char* name)
{
    return (std::filesystem::path(ORBITFALL_DATA_DIR).parent_path() / "samples" / name).string();
}

class StartupUITest : public CHeadlessProgramTest
{
protected:
    void TearDown() override
    {
        g_pilotName.clear();
        CHeadlessProgramTest::TearDown();
    }
    CShellServiceFactory* GetServiceFactory() override { return &m_uiFactory; }

    // Start-up with OpenGL at 640 x 480, the start-up logo ended and the main menu stepped aside,
    // so that the frame shows the user interface under test on black at once.
    void StartWithoutLogo()
    {
        std::filesystem::create_directories(m_folder + "/Orbitfall");
        std::ofstream(m_folder + "/Orbitfall/Orbitfall.cfg", std::ios::binary)
            << "{\n\tr_renderer OGL\n\tr_backBufferWidth 640\n}\n";
        ASSERT_TRUE(StartProgram());
        ASSERT_NO_FATAL_FAILURE(SetMenuAside());
    }
    // The logo ended and the main menu shown, then hidden with its backdrop.
    static void SetMenuAside()
    {
        ASSERT_TRUE(ShowMainMenu());
        FindMainMenu()->Deactivate();
    }

    CUIFactory m_uiFactory;
};

uint32_t Channel(uint32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}

// A line of text the frame drew: its font, where it starts, and the area of the screenshot that
// must show it.
struct CShownText
{
    CFont* m_font;
    std::string m_text;
    int32_t m_x;
    int32_t m_y;
    CUIRect m_area;
};

// Each text laid over a 640 x 480 map of its own; done before shutdown, while the fonts are loaded.
bool CoverTexts(const std::vector<CShownText>& texts, std::vector<CTextCoverage>& coverage)
{
    for (const CShownText& text : texts)
    {
        coverage.emplace_back(640, 480);
        if (!coverage.back().AddText(*text.m_font, text.m_text, text.m_x, text.m_y))
        {
            ADD_FAILURE() << text.m_text;
            return false;
        }
    }
    return true;
}

// Every text legible in its area of the screenshot, in the light grey of the controls' texts over
// their dark plates.
void ExpectTextsInked(const uint32_t* pixels, const std::vector<CShownText>& texts,
                      const std::vector<CTextCoverage>& coverage)
{
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const CUIRect& area = texts[i].m_area;
        int32_t inked = 0;
        coverage[i].CompareOverDark(pixels, area.x, area.y, area.x + area.w, area.y + area.h, 0x60, inked, 0xD0);
        EXPECT_GT(inked, 15) << texts[i].m_text;
    }
}

// The pixels of a 640 x 480 screenshot inside the rectangle that pass the test.
template <class Test>
int32_t CountPixels(const uint32_t* pixels, int32_t left, int32_t top, int32_t width, int32_t height, Test test)
{
    int32_t count = 0;
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x)
            if (test(pixels[static_cast<size_t>(y) * 640 + x]))
                ++count;
    return count;
}
} // namespace

TEST_F(StartupUITest, TheOpenConsoleShowsInTheDefaultSkin)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(g_pUIManager, nullptr);
    EXPECT_EQ(GetUIManager(), g_pUIManager);
    const int32_t console = g_pConsole->GetWindowHandle();
    ASSERT_NE(g_pUIManager->GetControl(console), nullptr);
    EXPECT_FALSE(g_pUIManager->GetControl(console)->IsVisible());
    EXPECT_EQ(static_cast<CUIWindow*>(g_pUIManager->GetControl(console))->GetLayer(), 3);
    const std::string log = ReadFile("console.log");
    const size_t standIns = log.find("Services running as stand-ins:");
    ASSERT_NE(standIns, std::string::npos);
    EXPECT_EQ(log.substr(standIns, log.find('\n', standIns) - standIns).find("user interface"), std::string::npos);

    // The start-up logo holds the keys and hides the cursor while it plays: end it first, and
    // put the main menu that follows it aside.
    ASSERT_NO_FATAL_FAILURE(SetMenuAside());
    g_pConsole->Toggle(*GetUIManager());
    // The pointer at (400, 450) on the 800 x 600 back buffer.
    g_pRenderer->m_mouseEvents.Push(CMouseEvent{400, 450, MOUSEEVENT_MOVE});
    RequestScreenshot(m_folder + "/console.tga");
    // "/set constrainmouse true" keeps the pointer inside the window until it is cleared.
    g_constrainMouse = true;
    ASSERT_TRUE(AppFrame());
    ASSERT_NE(g_pRenderer->GetWindowHandle(), nullptr);
    EXPECT_TRUE(g_pRenderer->GetWindowHandle()->IsPointerConfined());
    g_constrainMouse = false;
    ASSERT_TRUE(AppFrame());
    EXPECT_FALSE(g_pRenderer->GetWindowHandle()->IsPointerConfined());
    AppShutdown();
    EXPECT_EQ(g_pUIManager, nullptr);

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    ASSERT_TRUE(LoadTGA((m_folder + "/console.tga").c_str(), width, height, pixels));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; };

    // The window covers 800 x 300 pixels: its middle is the skin's deep blue plate, half see-through
    // over the black screen.
    for (const auto& inside : {std::make_pair(400, 150), std::make_pair(60, 280), std::make_pair(760, 60)})
    {
        const uint32_t p = at(inside.first, inside.second);
        EXPECT_GT(Channel(p, 0), 0x40u) << std::hex << p;
        EXPECT_GT(Channel(p, 0), Channel(p, 16) + 0x30) << std::hex << p;
        EXPECT_LT(Channel(p, 0), 0x70u) << std::hex << p;
    }
    // A light rim runs round it: brighter than the plate on each side.
    const uint32_t plate = at(400, 150);
    for (const auto& rim : {std::make_pair(1, 150), std::make_pair(798, 150), std::make_pair(400, 298)})
    {
        const uint32_t p = at(rim.first, rim.second);
        EXPECT_GT(Channel(p, 8), Channel(plate, 8) + 0x30) << rim.first << "," << rim.second << std::hex << " " << p;
    }
    // The caption bar at its top is a bright sky blue.
    const uint32_t caption = at(400, 9);
    EXPECT_GT(Channel(caption, 0), 0xC0u) << std::hex << caption;
    EXPECT_GT(Channel(caption, 8), Channel(plate, 8) + 0x40) << std::hex << caption;
    // Below the window the screen is black but for the white arrow of the cursor.
    EXPECT_EQ(at(400, 350), 0u);
    EXPECT_EQ(at(420, 470), 0u);
    const uint32_t arrow = at(402, 457);
    EXPECT_GT(Channel(arrow, 0), 0xD0u) << std::hex << arrow;
    EXPECT_GT(Channel(arrow, 8), 0xD0u) << std::hex << arrow;
    EXPECT_GT(Channel(arrow, 16), 0xD0u) << std::hex << arrow;
}

// At 640 x 480 the skin's system font draws the console's caption and lines texel for texel: each
// glyph's solid pixels are white, and round them the window's dark plate shows through untouched.
// The console and the renderer's text overlays reach the skin's fonts through the font interface.
TEST_F(StartupUITest, TheSkinsFontsDrawTheConsoleLegibly)
{
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    std::ofstream(m_folder + "/Orbitfall/Orbitfall.cfg", std::ios::binary)
        << "{\n\tr_renderer OGL\n\tr_backBufferWidth 640\n}\n";
    ASSERT_TRUE(StartProgram());
    CFont& system = g_pUIManager->GetSystemFont();
    ASSERT_TRUE(system.IsLoaded());
    EXPECT_EQ(system.GetName(), "system_font");
    EXPECT_EQ(&GetFontInterface().GetSystemFont(), &system);
    for (int32_t font = 0; font < CUIManager::kNumFonts; ++font)
    {
        ASSERT_NE(g_pUIManager->GetFont(font), nullptr) << font;
        EXPECT_EQ(GetFontInterface().GetFont(font), g_pUIManager->GetFont(font)) << font;
        EXPECT_EQ(g_pUIManager->GetFont(font)->GetName(), "uifont" + std::to_string(font));
    }

    g_pConsole->PrintText("Fonts: caf\xE9, \xC5ngstr\xF6m and 0123456789 (%d)");
    g_pConsole->Toggle(*GetUIManager());
    // The lines as the frame draws them (the screenshot adds its own line once it is written).
    std::vector<std::string> shown;
    for (int32_t i = 0; i < g_pConsole->GetNumLines(); ++i)
        shown.emplace_back(g_pConsole->GetLine(i));
    // The pointer well below the window.
    g_pRenderer->m_mouseEvents.Push(CMouseEvent{600, 450, MOUSEEVENT_MOVE});
    RequestScreenshot(m_folder + "/console.tga");
    ASSERT_TRUE(AppFrame());

    // What the frame must show, laid out as the window and the console draw it.
    const int32_t handle = g_pConsole->GetWindowHandle();
    auto* window = static_cast<CUIWindow*>(g_pUIManager->GetControl(handle));
    ASSERT_NE(window, nullptr);
    CUIRect client;
    window->GetClientRect(client);
    const int32_t border = g_pUIManager->GetMetrics().windowBorderWidth;
    CTextCoverage caption(640, 480);
    ASSERT_TRUE(caption.AddText(system, "Console", border + 1, border + 1));
    CTextCoverage lines(640, 480);
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_TRUE(lines.AddText(system, shown[i], client.x, client.y + 15 * static_cast<int32_t>(i)));
    ASSERT_TRUE(lines.AddText(system, " ", client.x, client.y + client.h - 15));
    AppShutdown();

    const std::unique_ptr<uint32_t[]> pixels = ReadScreenshot(m_folder + "/console.tga", 640, 480);
    ASSERT_NE(pixels, nullptr);
    int32_t inked = 0;
    caption.CompareOverDark(pixels.get(), border, border, 640 - border, client.y, 0xC0, inked);
    EXPECT_GT(inked, 20);
    lines.CompareOverDark(pixels.get(), client.x, client.y, client.x + client.w, client.y + client.h, 0x40, inked);
    EXPECT_GT(inked, 1000);
}

// The sample layout of every control the layout reader makes, shown by the running program in the
// default skin at 640 x 480: the captions of both buttons, the static text, the list button's
// option and the name typed into the edit box are legible in their fonts over the dark plates (the
// buttons' and the list's texts in their light grey), the list's arrows and the edit box's caret
// show, and both pictures show the badge's white lettering where the window's plate alone shows
// none.
TEST_F(StartupUITest, TheSampleLayoutShowsEveryControlInTheSkin)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutLogo());
    CUIManager& ui = *g_pUIManager;
    ASSERT_TRUE(ui.LoadLayout(SampleLayout("uisample.txt").c_str(), nullptr));
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(ui.FindHandle(1100, handle));
    auto* window = static_cast<CUIWindow*>(ui.GetControl(handle));
    for (int32_t id = 1101; id <= 1110; ++id)
        ASSERT_TRUE(ui.FindHandle(id, handle)) << id;
    window->SetVisible(true);
    // The pointer outside the window, so that no control takes its focus by the mouse.
    g_pRenderer->m_mouseEvents.Push(CMouseEvent{600, 450, MOUSEEVENT_MOVE});
    ASSERT_TRUE(ui.FindHandle(1106, handle));
    static_cast<CUIListButton*>(ui.GetControl(handle))->SetSelection(1);
    // A name typed into the focused edit box through the window's queue, the cursor left after it.
    ASSERT_TRUE(ui.FindHandle(1107, handle));
    auto* box = static_cast<CUIEditBox*>(ui.GetControl(handle));
    ASSERT_TRUE(ui.SetFocus(handle));
    for (const int32_t character : {'v', 'e', 'g', 'a'})
        g_pRenderer->m_keyQueue.Push(character);
    RequestScreenshot(m_folder + "/layout.tga");
    ASSERT_TRUE(AppFrame());
    EXPECT_EQ(box->GetText(), "VEGA");
    if (const char* keep = std::getenv("ORBITFALL_KEEP_SHOT"))
        std::filesystem::copy_file(m_folder + "/layout.tga", keep, std::filesystem::copy_options::overwrite_existing);

    CUIRect client;
    window->GetClientRect(client);
    CFont* buttonFont = ui.GetFont(0);
    CFont* textFont = ui.GetFont(1);
    ASSERT_NE(buttonFont, nullptr);
    ASSERT_NE(textFont, nullptr);
    const int32_t bw = ui.GetMetrics().buttonBorderWidth;
    const int32_t bh = ui.GetMetrics().buttonBorderHeight;
    const int32_t captionY = bh + ((28 - 2 * bh - buttonFont->GetCharHeight(u'a')) >> 1);
    int32_t launchWidth = 0;
    buttonFont->GetStringWidthW(u"Launch", launchWidth);
    // The list button (200 x 28 at 20, 160) centres its option between its arrows; the edit box
    // (at 20, 210) draws its text inside its frame, in a field 8 'W's wide.
    int32_t normalWidth = 0;
    textFont->GetStringWidthW(u"Normal", normalWidth);
    const int32_t aw = ui.GetMetrics().listButtonArrowWidth;
    const int32_t listTextY = client.y + 160 + bh + ((28 - 2 * bh - textFont->GetGlyph(u'a')->m_height) >> 1);
    const CFontGlyph& w = *textFont->GetGlyph(u'W');
    const CUIRect field{client.x + 20 + bw, client.y + 210 + bh, 8 * w.m_advance, w.m_height};
    int32_t vegaWidth = 0;
    textFont->GetStringWidthW(u"VEGA", vegaWidth);
    const int32_t blank = textFont->GetCharAdvance(u' ');
    const std::vector<CShownText> texts = {
        {buttonFont, "Launch", client.x + 20 + ((160 - 2 * bw - launchWidth) >> 1), client.y + 20 + captionY,
         CUIRect{client.x + 20 + bw, client.y + 20 + bh, 160 - 2 * bw, 28 - 2 * bh}},
        {buttonFont, "Hangar", client.x + 20 + bw, client.y + 60 + captionY,
         CUIRect{client.x + 20 + bw, client.y + 60 + bh, 160 - 2 * bw, 28 - 2 * bh}},
        {textFont, "Sector 7 secure", client.x + 20, client.y + 120, CUIRect{client.x + 20, client.y + 120, 150, 20}},
        {textFont, "Normal", client.x + 20 + ((200 - 2 * bw - normalWidth) >> 1), listTextY,
         CUIRect{client.x + 20 + bw + aw + 2, client.y + 160 + bh, 200 - 2 * (bw + aw + 2), 28 - 2 * bh}},
        {textFont, "VEGA", field.x, field.y, field},
    };
    std::vector<CTextCoverage> coverage;
    ASSERT_TRUE(CoverTexts(texts, coverage));
    AppShutdown();

    const std::unique_ptr<uint32_t[]> pixels = ReadScreenshot(m_folder + "/layout.tga", 640, 480);
    ASSERT_NE(pixels, nullptr);
    ExpectTextsInked(pixels.get(), texts, coverage);
    // The badge's lettering inside the bordered image button (140 x 44) and the static image,
    // drawn at the picture's own 128 x 32; none on the bare plate below them.
    const auto lightPixels = [&](int32_t left, int32_t top, int32_t w, int32_t h) {
        return CountPixels(pixels.get(), left, top, w, h, [](uint32_t p) {
            return Channel(p, 0) > 0xC0 && Channel(p, 8) > 0xC0 && Channel(p, 16) > 0xC0;
        });
    };
    // Both arrows of the list button, pale blue in its frame (it wraps, so neither is transparent);
    // none on the plate between them outside the option's text.
    const auto arrowPixels = [&](int32_t left, int32_t width) {
        return CountPixels(pixels.get(), left, client.y + 160 + bw, width, 28 - 2 * bw,
                           [](uint32_t p) { return Channel(p, 16) > 0x90 && Channel(p, 0) > 0xD0; });
    };
    EXPECT_GT(arrowPixels(client.x + 20 + bw, aw), 20);
    EXPECT_GT(arrowPixels(client.x + 20 + 200 - bw - aw, aw), 20);
    EXPECT_EQ(arrowPixels(client.x + 20 + bw + aw + 2, 20), 0);
    // The caret: a grey bar (the pulsing highlight) under the fifth position, none under the sixth.
    const auto greyPixels = [&](int32_t left, int32_t width) {
        return CountPixels(pixels.get(), left, field.y + field.h, width, 2, [](uint32_t p) {
            const int32_t red = static_cast<int32_t>(Channel(p, 16));
            const int32_t blue = static_cast<int32_t>(Channel(p, 0));
            return red > 0x70 && red - blue < 0x10 && blue - red < 0x10;
        });
    };
    EXPECT_GE(greyPixels(field.x + vegaWidth, blank), blank);
    EXPECT_EQ(greyPixels(field.x + vegaWidth + blank + 2, blank), 0);
    EXPECT_GT(lightPixels(client.x + 220, client.y + 20, 140, 44), 100);
    EXPECT_GT(lightPixels(client.x + 220, client.y + 100, 128, 32), 100);
    EXPECT_EQ(lightPixels(client.x + 220, client.y + 140, 140, 100), 0);
}

// The pilot-name popup in the running program: while the name is typed through the window's
// queue the edit box's tooltip shows its hint; accepted with Enter, the name greets the pilot in
// the alert box, typed out frame by frame. The screenshots show the hint, then the typed name in
// the edit box, every wrapped line of the explanation and the greeting inside the alert box.
TEST_F(StartupUITest, ThePopupShowsTheTypedNameTheWrappedLinesAndTheAlertBox)
{
    ASSERT_NO_FATAL_FAILURE(StartWithoutLogo());
    CUIManager& ui = *g_pUIManager;
    ASSERT_TRUE(ui.LoadLayout(SampleLayout("uipopup.txt").c_str(), nullptr));
    UIHandle handle = kNoHandle;
    const auto find = [&](int32_t id) {
        EXPECT_TRUE(ui.FindHandle(id, handle)) << id;
        return ui.GetControl(handle);
    };
    auto* window = static_cast<CUIWindow*>(find(100));
    auto* text = static_cast<CUITextBox*>(find(101));
    auto* nameBox = static_cast<CUIEditBox*>(find(102));
    auto* greeting = static_cast<CUIAlertBox*>(find(103));
    ASSERT_TRUE(window != nullptr && text != nullptr && nameBox != nullptr && greeting != nullptr);
    window->SetVisible(true);
    g_pRenderer->m_mouseEvents.Push(CMouseEvent{630, 10, MOUSEEVENT_MOVE});
    ASSERT_TRUE(ui.SetFocus(nameBox->GetHandle()));
    for (const int32_t character : {'v', 'e', 'g', 'a'})
        g_pRenderer->m_keyQueue.Push(character);
    RequestScreenshot(m_folder + "/typed.tga");
    ASSERT_TRUE(AppFrame());
    ASSERT_EQ(nameBox->GetText(), "VEGA");
    // The hint of the focused edit box, centred in its tooltip (190 x 22 at 290, 160).
    CFont* font = ui.GetFont(1);
    ASSERT_NE(font, nullptr);
    int32_t hintWidth = 0;
    font->GetStringExtentW(u"Eight letters at most", hintWidth);
    const int32_t tw = ui.GetMetrics().tooltipBorderWidth;
    const int32_t th = ui.GetMetrics().tooltipBorderHeight;
    const int32_t hintX = 290 + tw + ((190 - 2 * tw - hintWidth) >> 1);
    const int32_t hintY = 160 + ((22 - font->GetCharHeight(u'W')) >> 1);
    CTextCoverage hint(640, 480);
    ASSERT_TRUE(hint.AddText(*font, "Eight letters at most", hintX, hintY));
    g_pRenderer->m_keyQueue.Push('\r');
    ASSERT_TRUE(AppFrame());
    // What the popup's screen does with the accepted name.
    g_pilotName = u"VEGA";
    greeting->Show();
    for (int32_t frame = 0; frame < 14; ++frame)
        ASSERT_TRUE(AppFrame());
    ASSERT_TRUE(greeting->IsPageComplete());
    RequestScreenshot(m_folder + "/popup.tga");
    ASSERT_TRUE(AppFrame());
    if (const char* keep = std::getenv("ORBITFALL_KEEP_POPUP_SHOT"))
        std::filesystem::copy_file(m_folder + "/popup.tga", keep, std::filesystem::copy_options::overwrite_existing);

    CUIRect client;
    window->GetClientRect(client);
    const int32_t bw = ui.GetMetrics().buttonBorderWidth;
    const int32_t bh = ui.GetMetrics().buttonBorderHeight;
    const CFontGlyph& w = *font->GetGlyph(u'W');
    std::vector<CShownText> texts;
    texts.push_back(CShownText{font, "VEGA", client.x + 10 + bw, client.y + 80 + bh,
                               CUIRect{client.x + 10 + bw, client.y + 80 + bh, 8 * w.m_advance, w.m_height}});
    const int32_t lineStep = font->GetCharHeight(u'A') + font->GetVerticalSpaceFixup();
    ASSERT_GE(text->GetLines().size(), 2u);
    for (size_t i = 0; i < text->GetLines().size(); ++i)
    {
        std::string line;
        for (const char16_t* p = text->GetLines()[i].GetBuffer(); *p != 0; ++p)
            line += static_cast<char>(*p);
        const int32_t y = client.y + 10 + static_cast<int32_t>(i) * lineStep;
        texts.push_back(CShownText{font, line, client.x + 10, y, CUIRect{client.x + 10, y, 330, lineStep}});
    }
    const int32_t aw = ui.GetMetrics().alertBoxBorderWidth;
    const int32_t alertY = 290 + ui.GetMetrics().conversationBorderHeight;
    texts.push_back(
        CShownText{font, "Hello VEGA.", 160 + aw, alertY, CUIRect{160 + aw, alertY, 320 - 2 * aw, lineStep}});
    std::vector<CTextCoverage> coverage;
    ASSERT_TRUE(CoverTexts(texts, coverage));
    AppShutdown();

    const std::unique_ptr<uint32_t[]> pixels = ReadScreenshot(m_folder + "/popup.tga", 640, 480);
    ASSERT_NE(pixels, nullptr);
    ExpectTextsInked(pixels.get(), texts, coverage);
    const std::unique_ptr<uint32_t[]> typed = ReadScreenshot(m_folder + "/typed.tga", 640, 480);
    ASSERT_NE(typed, nullptr);
    int32_t inked = 0;
    hint.CompareOverDark(typed.get(), 290 + tw, 160 + th, 290 + 190 - tw, 160 + 22 - th, 0x60, inked, 0xD0);
    EXPECT_GT(inked, 30);
}
