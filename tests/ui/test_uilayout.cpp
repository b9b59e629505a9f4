// The layout reader with the controls it makes: a sample layout of every control kind loads to the
// expected handles, ids, settings and visibility; scripted clicks and actions give the expected
// events and sounds; navigation skips disabled controls and ends on a loop; pictures are given
// back exactly once.
#include "uicontrolfixture.h"

#include "deadline.h"
#include "uibutton.h"
#include "uieditbox.h"
#include "uiimagebutton.h"
#include "uilistbutton.h"
#include "uistaticimage.h"
#include "uistatictext.h"

namespace
{
// Windows and every control kind this reader makes, with the defaults left out where they are
// tested, and a block of each kind the reader must ignore or skip.
constexpr const char* kSample = R"(window
{
    x 100
    y 50
    w 300
    h 200
    controlid 10
    frameidx 5
    button
    {
        x 10
        y 10
        w 100
        h 20
        captionidstring no_such_string
        caption Start %s
        controlid 11
        downcontrolid 12
        fontId -1
    }
    button
    {
        x 10
        y 40
        w 100
        h 20
        caption Sticky
        sticky true
        centered false
        fontId 2
        select_effect data/sfx/ui/own.wav
        controlid 12
        upcontrolid 11
        tooltipcontrolid 40
    }
    imagebutton
    {
        x 120
        y 10
        imagename data/frontend/ship.tga
        uvs 0, 0, 1, 1
        bordered true
        alphatest true
        controlid 13
    }
    staticimage
    {
        x 120
        y 80
        imagename data/frontend/ship.tga
        uvs 0, 0, 0.5, 0.5
        alphatest true
        alphablend true
        controlid 14
    }
    statictext
    {
        x 5
        y 150
        string 100%d sure
        controlid 15
    }
    window
    {
        x 0
        y 0
        w 10
        h 10
        button
        {
            x 0
            y 0
            w 5
            h 5
        }
    }
    gadget
    {
        x 1
    }
    button
    {
        x 10
        y 10
        w 100
        caption No height
        controlid 16
    }
    staticimage
    {
        x 1
        y 1
        imagename data/frontend/missing.tga
        uvs 0, 0, 1, 1
        controlid 17
    }
    listbutton
    {
        x 10
        y 100
        w 150
        h 20
        option0 One
        option1 Two
        controlid 18
        upcontrolid 12
    }
    editbox
    {
        x 10
        y 130
        w 0
        h 0
        maxstringlength 8
        controlid 19
        upcontrolid 18
    }
}
stuff
{
    x 1
}
window
{
    x 0
    y 0
    w 64
    h 64
    layer 7
    dummy true
    controlid 20
}
window
{
    x 0
    y 0
    w 64
    controlid 30
}
)";

class UILayoutTest : public CUIControlTest
{
protected:
    void SetUp() override
    {
        CUIControlTest::SetUp();
        m_renderer.AddTexture("data/frontend/ship.tga", 64, 32);
    }
    // Loads the sample with user data 7.
    void LoadSample()
    {
        WriteLayout("data/frontend/sample.txt", kSample);
        ASSERT_TRUE(m_ui->LoadLayout("data/frontend/sample.txt", reinterpret_cast<void*>(7)));
    }
    // Shows the sample's first window so that its controls act.
    void ShowMain() { Find<CUIWindow>(10)->SetVisible(true); }
};
} // namespace

TEST_F(UILayoutTest, SampleLoadsToItsHandlesIdsAndDefaults)
{
    LoadSample();
    // Handles in file order from the lowest free slot, each window before its children; the
    // control without a height and the picture that does not load are left out.
    const struct
    {
        int32_t m_controlId;
        UIHandle m_handle;
        UIControlType m_type;
    } kExpected[] = {
        {10, 0, UI_CONTROL_WINDOW},       {11, 1, UI_CONTROL_BUTTON},       {12, 2, UI_CONTROL_BUTTON},
        {13, 3, UI_CONTROL_IMAGE_BUTTON}, {14, 4, UI_CONTROL_STATIC_IMAGE}, {15, 5, UI_CONTROL_STATIC_TEXT},
        {18, 7, UI_CONTROL_LIST_BUTTON},  {19, 8, UI_CONTROL_EDIT_BOX},      {20, 9, UI_CONTROL_WINDOW},
    };
    for (const auto& expected : kExpected)
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->FindHandle(expected.m_controlId, handle)) << expected.m_controlId;
        EXPECT_EQ(handle, expected.m_handle) << expected.m_controlId;
        EXPECT_EQ(m_ui->GetControl(handle)->GetType(), expected.m_type) << expected.m_controlId;
    }
    UIHandle none = kNoHandle;
    for (int32_t missing : {16, 17, 30})
        EXPECT_FALSE(m_ui->FindHandle(missing, none)) << missing;
    // The picture that failed gave its slot back.
    EXPECT_EQ(m_ui->FindFreeHandle(), 10);
    EXPECT_TRUE(ConsoleHas("Layout data/frontend/sample.txt: \"button\" without \"h\", left out"));
    EXPECT_TRUE(ConsoleHas("Layout data/frontend/sample.txt: \"window\" without \"h\", left out"));

    // Windows start hidden in their layers; "frameidx" 5 is style 0, "layer" 7 is layer 3.
    CUIWindow* main = Find<CUIWindow>(10);
    EXPECT_FALSE(main->IsVisible());
    EXPECT_EQ(main->GetLayer(), 2);
    EXPECT_EQ(main->GetFrameIdx(), 0);
    EXPECT_EQ(main->GetUserData(), reinterpret_cast<void*>(7));
    EXPECT_EQ(main->GetChildren().size(), 8u);
    CUIWindow* other = Find<CUIWindow>(20);
    EXPECT_EQ(other->GetLayer(), 3);
    EXPECT_TRUE(other->IsDummy());
    // The nested window is empty, shown inside its parent and in no layer.
    CUIWindow* nested = static_cast<CUIWindow*>(m_ui->GetControl(6));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetParent(), main);
    EXPECT_TRUE(nested->GetChildren().empty());
    EXPECT_TRUE(nested->IsVisible());
    EXPECT_EQ(nested->GetLayer(), -1);

    // An unknown string id falls back to the caption; "fontId" -1 is font 0; centred by default.
    CUIButton* start = Find<CUIButton>(11);
    EXPECT_TRUE(start->IsVisible());
    EXPECT_EQ(std::u16string(start->GetDrawnCaption().GetBuffer()), u"Start %s");
    EXPECT_EQ(start->GetCaptionId(), kNoStringHandle);
    EXPECT_EQ(start->GetFontId(), 0);
    EXPECT_TRUE(start->IsCentered());
    EXPECT_FALSE(start->IsSticky());
    EXPECT_EQ(start->GetDownControlId(), 12);
    EXPECT_EQ(start->GetUpControlId(), -1);
    EXPECT_EQ(start->GetUserData(), reinterpret_cast<void*>(7));
    EXPECT_EQ(start->GetSelectSound(), Sound(UI_SOUND_SELECT));
    EXPECT_EQ(start->GetBackoutSound(), Sound(UI_SOUND_BACKOUT));
    CUIButton* sticky = Find<CUIButton>(12);
    EXPECT_TRUE(sticky->IsSticky());
    EXPECT_FALSE(sticky->IsCentered());
    EXPECT_EQ(sticky->GetFontId(), 2);
    EXPECT_EQ(sticky->GetTooltipControlId(), 40);
    EXPECT_NE(sticky->GetSelectSound(), Sound(UI_SOUND_SELECT));
    EXPECT_EQ(m_audio.m_loaded.back(), "data/sfx/ui/own.wav");

    // Pictures of size 0 take the picture's, the bordered button's with its frame (3 and 2 wide).
    CUIImageButton* image = Find<CUIImageButton>(13);
    EXPECT_EQ(image->GetRect().w, 64 + 6);
    EXPECT_EQ(image->GetRect().h, 32 + 4);
    EXPECT_EQ(image->GetUserData(), reinterpret_cast<void*>(7));
    CUIStaticImage* picture = Find<CUIStaticImage>(14);
    EXPECT_EQ(picture->GetRect().w, 64);
    EXPECT_EQ(picture->GetRect().h, 32);
    // The image button blends by default, so its "alphatest" gives no one-bit kind; the static
    // image with both flags is one-bit.
    std::vector<TextureKind> kinds;
    for (const auto& load : m_renderer.m_loads)
        if (load.m_path == "data/frontend/ship.tga")
            kinds.push_back(load.m_kind);
    EXPECT_EQ(kinds, (std::vector<TextureKind>{TEXTUREKIND_ALPHA, TEXTUREKIND_ONEBIT_ALPHA}));

    // The list button and the edit box, with the layout's user data; both shown in the window.
    CUIListButton* list = Find<CUIListButton>(18);
    EXPECT_EQ(list->GetOptionCount(), 2u);
    EXPECT_EQ(list->GetUserData(), reinterpret_cast<void*>(7));
    EXPECT_TRUE(list->IsVisible());
    CUIEditBox* box = Find<CUIEditBox>(19);
    EXPECT_EQ(box->GetLength(), 8u);
    EXPECT_EQ(box->GetUpControlId(), 18);
    EXPECT_EQ(box->GetUserData(), reinterpret_cast<void*>(7));
    EXPECT_TRUE(box->IsVisible());

    CUIStaticText* text = Find<CUIStaticText>(15);
    EXPECT_EQ(std::u16string(text->GetDrawnText().GetBuffer()), u"100%d sure");
    EXPECT_EQ(text->GetFontId(), 1);
}

TEST_F(UILayoutTest, EightBitSettersTakeEachByteAsItsCharacterCode)
{
    // Bytes 128-255 were widened with their sign to units the fonts have no glyphs for, so
    // accented letters vanished from captions, texts and options.
    LoadSample();
    const std::u16string cafe = u"Caf\u00E9 \u00FC\u00FF";
    Find<CUIButton>(11)->SetCaption("Caf\xE9 \xFC\xFF");
    EXPECT_EQ(std::u16string(Find<CUIButton>(11)->GetDrawnCaption().GetBuffer()), cafe);
    Find<CUIStaticText>(15)->SetText("Caf\xE9 \xFC\xFF");
    EXPECT_EQ(std::u16string(Find<CUIStaticText>(15)->GetDrawnText().GetBuffer()), cafe);
    CUIListButton* list = Find<CUIListButton>(18);
    list->AddOption("Caf\xE9 \xFC\xFF");
    EXPECT_EQ(std::u16string(list->GetOption(list->GetOptionCount() - 1).GetBuffer()), cafe);
}

TEST_F(UILayoutTest, AListButtonLosingTheFocusTellsItsWindow)
{
    LoadSample();
    ShowMain();
    CUIWindow* window = Find<CUIWindow>(10);
    CUIListButton* list = Find<CUIListButton>(18);
    ASSERT_TRUE(window->TakeFocus());
    ASSERT_TRUE(list->TakeFocus());
    list->KillFocus();
    EXPECT_FALSE(list->IsFocused());
    EXPECT_FALSE(window->IsFocused());
}

TEST_F(UILayoutTest, AMissingFileFailsNamingItAndAnEmptyOneCreatesNothing)
{
    EXPECT_FALSE(m_ui->LoadLayout("data/frontend/none.txt", nullptr));
    EXPECT_EQ(LastConsoleLine(), "data/frontend/none.txt: layout file missing");
    WriteLayout("data/frontend/empty.txt", "");
    EXPECT_TRUE(m_ui->LoadLayout("data/frontend/empty.txt", nullptr));
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);
}

// The files a layout names: a picture or a sound outside the game's data is refused naming the
// layout (the picture's control is left out, the button keeps no sound), and a missing picture is
// said as its control is left out.
TEST_F(UILayoutTest, PicturesAndSoundsOutsideTheDataOrMissingAreSaidNamingTheLayout)
{
    WriteLayout("data/frontend/hostile.txt", R"(window
{
    x 0
    y 0
    w 64
    h 64
    controlid 40
    staticimage
    {
        x 1
        y 1
        imagename /etc/passwd
        uvs 0, 0, 1, 1
        controlid 41
    }
    imagebutton
    {
        x 1
        y 1
        imagename data/frontend/gone.tga
        uvs 0, 0, 1, 1
        controlid 42
    }
    button
    {
        x 1
        y 1
        w 10
        h 10
        caption Go
        select_effect ..\sfx\x.wav
        controlid 43
    }
}
)");
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/hostile.txt", nullptr));
    EXPECT_EQ(Find<CUIStaticImage>(41), nullptr);
    EXPECT_EQ(Find<CUIImageButton>(42), nullptr);
    EXPECT_NE(Find<CUIButton>(43), nullptr);
    const auto said = [this](const std::string& text) {
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            if (std::string(m_console.GetLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(said("data/frontend/hostile.txt: names \"/etc/passwd\", outside the game's data"));
    EXPECT_TRUE(said("Layout data/frontend/hostile.txt: \"imagebutton\" picture \"data/frontend/gone.tga\" is missing"));
    EXPECT_TRUE(said("data/frontend/hostile.txt: names \"..\\sfx\\x.wav\", outside the game's data"));
}

TEST_F(UILayoutTest, ClicksAndActionsGiveEventsAndSounds)
{
    LoadSample();
    ShowMain();
    TakePlays();
    CUIButton* start = Find<CUIButton>(11);
    CUIButton* sticky = Find<CUIButton>(12);

    // A click focuses (the focus event comes also when it had the focus), activates and presses.
    for (int32_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(start->OnClick(CUIPoint{}));
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:11:5:0", "7:11:1:0"}));
        EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_SELECT)});
        EXPECT_TRUE(start->IsPressed());
    }
    // Pressed for 350 ms of the UI clock, then drawn plain again.
    m_clock.Advance(350);
    m_ui->UpdateTime();
    start->Draw(0.5f);
    EXPECT_TRUE(start->IsPressed());
    m_clock.Advance(1);
    m_ui->UpdateTime();
    start->Draw(0.5f);
    EXPECT_FALSE(start->IsPressed());

    // Select and back actions at the focused button; select leaves the pressed look alone.
    EXPECT_TRUE(start->OnAction(UI_ACTION_SELECT2));
    EXPECT_TRUE(start->OnAction(UI_ACTION_BACK));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:11:1:0", "7:11:0:1"}));
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{Sound(UI_SOUND_SELECT), Sound(UI_SOUND_BACKOUT)}));
    EXPECT_FALSE(start->IsPressed());

    // A sticky button toggles and keeps its state; its own select sound plays.
    sticky->OnClick(CUIPoint{});
    EXPECT_TRUE(sticky->IsPressed());
    m_clock.Advance(5000);
    m_ui->UpdateTime();
    sticky->Draw(0.5f);
    EXPECT_TRUE(sticky->IsPressed());
    sticky->OnClick(CUIPoint{});
    EXPECT_FALSE(sticky->IsPressed());
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{sticky->GetSelectSound(), sticky->GetSelectSound()}));
    TakeEvents();

    // Disabled, a button ignores clicks, and so does an image button.
    start->SetEnabled(false);
    EXPECT_FALSE(start->OnClick(CUIPoint{}));
    CUIImageButton* image = Find<CUIImageButton>(13);
    image->SetEnabled(false);
    EXPECT_FALSE(image->OnClick(CUIPoint{}));
    EXPECT_TRUE(TakeEvents().empty());
    // Enabled, an image button clicks without a sound and raises no focus event.
    image->SetEnabled(true);
    EXPECT_TRUE(image->OnClick(CUIPoint{}));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:13:1:0"});
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_TRUE(image->OnAction(UI_ACTION_SELECT));
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_SELECT)});

    // After the audio engine restarted, the buttons load their sounds again by name.
    m_audio.m_loaded.clear();
    m_ui->ReloadSounds();
    EXPECT_EQ(m_audio.m_loaded.back(), "data/sfx/ui/own.wav");
    EXPECT_EQ(start->GetSelectSound(), Sound(UI_SOUND_SELECT));
    EXPECT_EQ(sticky->GetSelectSound(), static_cast<int32_t>(m_audio.m_loaded.size()));
}

// The mouse over a control of each focusable kind: enabled, it takes the focus with the navigate
// sound, silently when it has the focus already; disabled, it refuses, silently.
TEST_F(UILayoutTest, HoveringFocusableControlsPlaysTheNavigateSoundOnce)
{
    LoadSample();
    ShowMain();
    TakePlays();
    for (const int32_t id : {11, 13, 18, 19})
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->FindHandle(id, handle)) << id;
        CUIControl& control = *m_ui->GetControl(handle);
        EXPECT_TRUE(control.OnHover()) << id;
        EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_NAVIGATE)}) << id;
        ASSERT_TRUE(m_ui->SetFocus(handle)) << id;
        TakePlays();
        EXPECT_TRUE(control.OnHover()) << id;
        EXPECT_TRUE(TakePlays().empty()) << id;
        control.SetEnabled(false);
        TakePlays();
        EXPECT_FALSE(control.OnHover()) << id;
        EXPECT_TRUE(TakePlays().empty()) << id;
    }
}

TEST_F(UILayoutTest, NavigationSkipsDisabledControlsAndEndsOnLoops)
{
    // Ids that lead round a ring of disabled controls would be followed for ever.
    const CDeadline deadline("finding the targets of moves past disabled controls");
    LoadSample();
    ShowMain();
    CUIButton* start = Find<CUIButton>(11);
    CUIButton* sticky = Find<CUIButton>(12);
    m_ui->SetFocus(start->GetHandle());
    TakePlays();
    TakeEvents();

    // Down from 11 reaches 12, with the navigate sound; the action is reported by 11.
    EXPECT_TRUE(start->OnAction(UI_ACTION_DOWN));
    EXPECT_TRUE(sticky->IsFocused());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:12:5:0", "7:11:0:5"}));
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_NAVIGATE)});

    // No id: only the event, no sound.
    EXPECT_TRUE(sticky->OnAction(UI_ACTION_LEFT));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:12:0:6"});
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_TRUE(sticky->IsFocused());

    // A chain of disabled controls is skipped to the first enabled one.
    CUIImageButton* image = Find<CUIImageButton>(13);
    start->SetDownControlId(13);
    image->SetDownControlId(12);
    image->SetEnabled(false);
    EXPECT_EQ(start->FindNavMove(UI_ACTION_DOWN), sticky->GetHandle());
    EXPECT_EQ(image->GetNavTargetDown(), sticky->GetHandle());

    // Disabled controls whose ids lead round a ring have no target, and the search ends.
    sticky->SetEnabled(false);
    sticky->SetDownControlId(13);
    EXPECT_EQ(image->GetNavTargetDown(), kNoHandle);
    m_ui->SetFocus(start->GetHandle());
    TakeEvents();
    TakePlays();
    EXPECT_TRUE(start->OnAction(UI_ACTION_DOWN));
    EXPECT_TRUE(start->IsFocused());
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:11:0:5"});
    EXPECT_TRUE(TakePlays().empty());
}

TEST_F(UILayoutTest, ButtonFramePiecesFollowItsSize)
{
    const struct
    {
        int32_t m_w;
        int32_t m_h;
        size_t m_quads;
    } kCases[] = {{10, 20, 6}, {11, 20, 9}, {11, 10, 6}, {5, 5, 4}};
    for (const auto& c : kCases)
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->AddButton(CUIRect{0, 0, c.m_w, c.m_h}, nullptr, kNoStringHandle, true, false, true, false,
                                    0, nullptr, nullptr, nullptr, handle));
        m_renderer.m_batches.clear();
        m_ui->GetControl(handle)->Draw(0.5f);
        ASSERT_EQ(m_renderer.m_batches.size(), 1u) << c.m_w << "x" << c.m_h; // no caption, no text batch
        EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), c.m_quads * 6) << c.m_w << "x" << c.m_h;
        m_ui->DeleteControl(m_ui->GetControl(handle));
    }
}

TEST_F(UILayoutTest, BorderedImageButtonTooFlatDrawsFrameOnly)
{
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddImageButton(CUIRect{0, 0, 40, 10}, "data/frontend/ship.tga", CUIUVRect{0, 0, 1, 1}, false,
                                     false, true, false, nullptr, handle));
    m_renderer.m_batches.clear();
    EXPECT_TRUE(m_ui->GetControl(handle)->Draw(0.5f));
    ASSERT_EQ(m_renderer.m_batches.size(), 1u);
    EXPECT_EQ(m_renderer.m_batches[0].m_texture, *m_ui->GetSkinTexture());
}

TEST_F(UILayoutTest, StaticImageGivesItsPictureBackExactlyOnce)
{
    m_renderer.AddTexture("data/frontend/other.tga", 16, 16);
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddStaticImage(CUIRect{0, 0, 0, 0}, "data/frontend/ship.tga", CUIUVRect{0, 0, 1, 1}, false,
                                     false, handle));
    CUIStaticImage* image = static_cast<CUIStaticImage*>(m_ui->GetControl(handle));
    const TextureHandle first = image->GetImage();
    // A new picture gives the old one back.
    ASSERT_TRUE(image->SetImage("data/frontend/other.tga", false, false));
    EXPECT_EQ(m_renderer.m_released, std::vector<TextureHandle>{first});
    // A failed one gives it back too, and leaves none.
    const TextureHandle second = image->GetImage();
    EXPECT_FALSE(image->SetImage("data/frontend/missing.tga", false, false));
    EXPECT_EQ(image->GetImage(), -1);
    EXPECT_EQ(m_renderer.m_released, (std::vector<TextureHandle>{first, second}));
    m_renderer.m_batches.clear();
    EXPECT_TRUE(image->Draw(0.5f));
    EXPECT_TRUE(m_renderer.m_batches.empty());
    // Close and delete give the third picture back once.
    ASSERT_TRUE(image->SetImage("data/frontend/ship.tga", false, false));
    const TextureHandle third = image->GetImage();
    image->Close();
    m_ui->DeleteControl(image);
    EXPECT_EQ(m_renderer.m_released, (std::vector<TextureHandle>{first, second, third}));
}

TEST_F(UILayoutTest, StaticTextDrawsItsOwnOrTableTextAndCentres)
{
    UIHandle window = AddShownWindow(2, CUIRect{100, 40, 200, 100}, false);
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddStaticText(CUIPoint{10, 20}, 1, u"abc%d", kNoStringHandle, handle));
    CUIStaticText* text = static_cast<CUIStaticText*>(m_ui->GetControl(handle));
    static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(text);
    // A handle without text keeps the own text drawn.
    text->SetTextId(0x12345678u);
    EXPECT_EQ(std::u16string(text->GetDrawnText().GetBuffer()), u"abc%d");
    text->SetText("xy");
    EXPECT_EQ(text->GetTextId(), kNoStringHandle);
    EXPECT_EQ(std::u16string(text->GetDrawnText().GetBuffer()), u"xy");

    // Two glyphs of advance 7 drawn from the window's client origin; centred, from 320 - 14 / 2.
    m_renderer.m_batches.clear();
    text->Draw(0.5f);
    ASSERT_FALSE(m_renderer.m_batches.empty());
    const float plainX = m_renderer.m_batches.back().m_vertices.front().x;
    text->SetCentredOnScreen(true);
    m_renderer.m_batches.clear();
    text->Draw(0.5f);
    ASSERT_FALSE(m_renderer.m_batches.empty());
    const float centredX = m_renderer.m_batches.back().m_vertices.front().x;
    EXPECT_NEAR(centredX - plainX, (320 - 7) - (100 + 10), 1.0f);

    // At most 259 characters are drawn.
    text->SetCentredOnScreen(false);
    text->SetTextW(std::u16string(300, u'a').c_str());
    m_renderer.m_batches.clear();
    text->Draw(0.5f);
    size_t vertices = 0;
    for (const CRecordedBatch& batch : m_renderer.m_batches)
        vertices += batch.m_vertices.size();
    EXPECT_EQ(vertices, 259u * 6);
}

TEST_F(UILayoutTest, AFontIdThatNamesNoLoadedFontDrawsInTheSystemFont)
{
    // Font 4 does not exist: the text still shows, in the system font's page.
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddStaticText(CUIPoint{10, 20}, 4, u"ab", kNoStringHandle, handle));
    m_renderer.m_batches.clear();
    EXPECT_TRUE(m_ui->GetControl(handle)->Draw(0.5f));
    ASSERT_FALSE(m_renderer.m_batches.empty());
    EXPECT_EQ(m_renderer.m_batches.back().m_texture, m_ui->GetSystemFont().GetPages().front().m_texture);
    EXPECT_EQ(m_renderer.m_batches.back().m_vertices.size(), 2u * 6u);
    EXPECT_EQ(&m_ui->GetControlFont(4), &m_ui->GetSystemFont());
    EXPECT_EQ(&m_ui->GetControlFont(-1), &m_ui->GetSystemFont());
    EXPECT_EQ(&m_ui->GetControlFont(2), m_ui->GetFont(2));
}
