// The sample pilot-name popup the build makes, driven as a player drives it: the name typed into its
// edit box from the typed-key queue (its tooltip showing while it has the focus), Enter accepting it, the screen's handler greeting the pilot
// with the alert box, which types "Hello [p_name]." out frame by frame, and clicks revealing and
// dismissing it, the focus coming back to the button the edit box handed it to.
#include "uicontrolfixture.h"

#include <filesystem>

#include "uialertbox.h"
#include "uibutton.h"
#include "uieditbox.h"
#include "uitextbox.h"
#include "uitooltip.h"

namespace
{
std::vector<std::string> g_events;
// What the popup's screen does on an accepted name: the name becomes the pilot's, the greeting shows.
std::u16string* g_pilotName = nullptr;
CUIAlertBox* g_greeting = nullptr;
CUIEditBox* g_nameBox = nullptr;

void PopupEvent(void* userData, int32_t controlId, int32_t event, int32_t param)
{
    g_events.push_back(std::to_string(reinterpret_cast<intptr_t>(userData)) + ":" + std::to_string(controlId) + ":" +
                       std::to_string(event) + ":" + std::to_string(param));
    if (controlId == 102 && event == UI_EVENT_ACTIVATE && g_pilotName != nullptr)
    {
        std::string name = g_nameBox->GetText();
        name.erase(name.find_last_not_of(' ') + 1);
        g_pilotName->assign(name.begin(), name.end());
        g_greeting->Show();
    }
}

class UIPopupTest : public CUIControlTest
{
protected:
    void SetUp() override
    {
        CUIControlTest::SetUp();
        std::filesystem::create_directories("data/frontend");
        const std::filesystem::path built(ORBITFALL_DATA_DIR);
        const std::filesystem::path samples = built.parent_path() / "samples";
        std::filesystem::copy_file(samples / "uipopup.txt", "data/frontend/uipopup.txt");
        g_events.clear();
        m_ui->SetEventCallback(PopupEvent);
    }
    void TearDown() override
    {
        g_pilotName = nullptr;
        g_greeting = nullptr;
        g_nameBox = nullptr;
        g_events.clear();
        CUIControlTest::TearDown();
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events = g_events;
        g_events.clear();
        return events;
    }
    // A click of the left button at a point of the virtual screen, after the click guard.
    void Click(int32_t x, int32_t y)
    {
        QueueMouse(x, y, MOUSEEVENT_LEFT | MOUSEEVENT_PRESSED);
        QueueMouse(x, y, MOUSEEVENT_LEFT | MOUSEEVENT_RELEASED);
        Frame(300);
    }
};
} // namespace

TEST_F(UIPopupTest, TypedNameGreetsThePilotAndTheFocusComesBack)
{
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/uipopup.txt", reinterpret_cast<void*>(9)));
    auto* window = Find<CUIWindow>(100);
    auto* text = Find<CUITextBox>(101);
    g_nameBox = Find<CUIEditBox>(102);
    g_greeting = Find<CUIAlertBox>(103);
    auto* done = Find<CUIButton>(104);
    ASSERT_TRUE(window != nullptr && text != nullptr && g_nameBox != nullptr && g_greeting != nullptr &&
                done != nullptr);
    g_pilotName = &m_pilotName;
    // The explanation wraps to the box's 330 pixels at 7 a character.
    EXPECT_GE(text->GetLines().size(), 3u);
    window->SetVisible(true);
    EXPECT_FALSE(g_greeting->IsVisible());
    auto* hint = Find<CUITooltip>(105);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsVisible());
    ASSERT_TRUE(m_ui->SetFocus(g_nameBox->GetHandle()));
    EXPECT_TRUE(hint->IsVisible());
    TakeEvents();

    // Control characters and codes past ASCII never reach the field; Enter accepts.
    for (const int32_t character : {int32_t{'v'}, int32_t{'e'}, 0x7, int32_t{'g'}, 0xE9, int32_t{'a'}, 13})
        m_renderer.m_keyQueue.Push(character);
    Frame();
    EXPECT_EQ(g_nameBox->GetText(), "VEGA");
    EXPECT_EQ(m_pilotName, u"VEGA");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"9:104:5:0", "9:102:1:0"}));
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_TRUE(g_greeting->IsVisible());
    EXPECT_TRUE(m_ui->IsAlertBoxShowing());
    EXPECT_EQ(m_ui->GetFocusedHandle(), g_greeting->GetHandle());
    EXPECT_EQ(g_greeting->GetPreviousFocus(), done->GetHandle());

    // "Hello " in six frames, the name's four letters and two more, the full stop and the line's end.
    int32_t frames = 0;
    while (!g_greeting->IsPageComplete() && frames < 100)
    {
        m_ui->DrawLayer(2, 0.5f);
        ++frames;
    }
    EXPECT_EQ(frames, 14);

    // Shown again, a click reveals the page at once and the next dismisses it.
    g_greeting->Show();
    EXPECT_EQ(g_greeting->GetPreviousFocus(), done->GetHandle());
    m_ui->DrawLayer(2, 0.5f);
    Click(320, 330);
    EXPECT_TRUE(g_greeting->IsPageComplete());
    EXPECT_TRUE(g_greeting->IsVisible());
    EXPECT_TRUE(TakeEvents().empty());
    Click(320, 330);
    EXPECT_FALSE(g_greeting->IsVisible());
    EXPECT_FALSE(m_ui->IsAlertBoxShowing());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"9:103:1:0", "9:104:5:0"}));
    EXPECT_EQ(m_ui->GetFocusedHandle(), done->GetHandle());
}
