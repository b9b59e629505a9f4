// The input script that the playthrough tests drive the game with, on the real program headless:
// a click made of real mouse events reaches the main menu's button under it, typed text and keys
// reach the name box, and the key map's keys are the ones the script presses for the actions; and
// the pictures the playthroughs keep show the whole frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend.h"
#include "gamecontrols.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "playthrough.h"
#include "renderercore.h"
#include "scenetable.h"
#include "screenshot.h"
#include "tgaloader.h"
#include "uieditbox.h"
#include "uimanager.h"

namespace
{
// The text without the blanks that pad the field.
std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

class InputScriptTest : public CPlaythroughTest
{
protected:
    // The program started and its logo skipped with a key: the main menu takes input.
    void ReachMainMenu()
    {
        ASSERT_TRUE(StartPlaythrough());
        ASSERT_TRUE(PlayUntil(
            [] {
                CMissionController* missions = FindMissionController();
                return missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_LOGO;
            },
            400, "the logo"));
        ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_SPACE));
        ASSERT_TRUE(PlayUntil(
            [] {
                CFrontEnd* frontEnd = FindFrontEnd();
                return frontEnd != nullptr && frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_MAIN_MENU);
            },
            200, "the main menu"));
        // The menu ignores input for a moment after it shows.
        ASSERT_TRUE(CInputScript::WaitMs(400));
    }
    static CUIEditBox* NameBox()
    {
        UIHandle handle = kNoHandle;
        if (g_pUIManager == nullptr || !g_pUIManager->FindHandle(CMainMenuScreen::NAME_EDIT, handle))
            return nullptr;
        return dynamic_cast<CUIEditBox*>(g_pUIManager->GetControl(handle));
    }
};
} // namespace

TEST_F(InputScriptTest, TheKeysOfTheActionsAreTheKeyMapsDefaults)
{
    ASSERT_NO_FATAL_FAILURE(ReachMainMenu());
    const struct
    {
        int32_t action;
        SDL_Scancode key;
    } cases[] = {{GAME_ACTION_FIRE1, SDL_SCANCODE_Q},       {GAME_ACTION_FIRE2, SDL_SCANCODE_W},
                 {GAME_ACTION_TRACTOR, SDL_SCANCODE_E},     {GAME_ACTION_CALL_STATION, SDL_SCANCODE_R},
                 {GAME_ACTION_THRUST, SDL_SCANCODE_UP},     {GAME_ACTION_REVERSE, SDL_SCANCODE_DOWN},
                 {GAME_ACTION_TURN_LEFT, SDL_SCANCODE_LEFT}, {GAME_ACTION_TURN_RIGHT, SDL_SCANCODE_RIGHT},
                 {GAME_ACTION_SELECT, SDL_SCANCODE_RETURN}};
    for (const auto& c : cases)
        EXPECT_EQ(CInputScript::ActionKey(c.action), c.key) << "action " << c.action;
    EXPECT_EQ(CInputScript::ActionKey(kNumActions), SDL_SCANCODE_UNKNOWN);
    FinishPlaythrough();
}

TEST_F(InputScriptTest, AClickReachesTheMenuButtonAndTypedTextTheNameBox)
{
    ASSERT_NO_FATAL_FAILURE(ReachMainMenu());
    CMainMenuScreen* menu = FindMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->IsBusy());
    // A point on the button, inside the menu's window, and nothing there for a control that does
    // not show.
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(CInputScript::FindControlPoint(CMainMenuScreen::MENU_NEW_GAME, x, y));
    EXPECT_FALSE(CInputScript::FindControlPoint(CMainMenuScreen::NAME_EDIT, x, y));
    // A click beside every button does nothing; the one on "new campaign" opens the name popup.
    ASSERT_TRUE(m_input.ClickAt(2, 2));
    ASSERT_TRUE(CInputScript::Frames(2));
    EXPECT_FALSE(menu->IsBusy());
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::MENU_NEW_GAME));
    ASSERT_TRUE(PlayUntil([menu] { return menu->IsBusy() && NameBox() != nullptr; }, 10, "the name popup"));
    ASSERT_TRUE(KeepScreen("name-popup"));

    // The box holds the default name, the caret on its first letter: the delete key rubs it out
    // and typing writes another (in capitals, as the box keeps names).
    CUIEditBox* box = NameBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::NAME_EDIT));
    EXPECT_EQ(Trimmed(box->GetText()), "KESTREL");
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_DELETE, 1));
    EXPECT_EQ(Trimmed(box->GetText()), "");
    ASSERT_TRUE(m_input.TypeText("Ace 7"));
    EXPECT_EQ(Trimmed(box->GetText()), "ACE 7");
    ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_BACKSPACE, 1));
    EXPECT_EQ(Trimmed(box->GetText()), "ACE");

    // Cancel, clicked, closes the popup and leaves the menu as it was.
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::POPUP_CANCEL));
    ASSERT_TRUE(PlayUntil([menu] { return !menu->IsBusy(); }, 10, "the popup closed"));
    EXPECT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    FinishPlaythrough();
}

// A picture kept along the way is the whole frame as the player sees it, with the game's
// screenshot badge in a strip of its own below it: the badge hides nothing a reviewer reads (the
// objective line starts in the corner the game stamps).
TEST_F(InputScriptTest, AKeptPictureIsTheWholeFrameWithTheBadgeBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(ReachMainMenu());
    ASSERT_TRUE(CInputScript::Frames(20));
    const auto* renderer = dynamic_cast<const CRendererCore*>(g_pRenderer);
    ASSERT_NE(renderer, nullptr);
    const CScreenshotOverlay& badge = renderer->GetScreenshotOverlay();
    ASSERT_TRUE(badge.IsLoaded()) << "the built data has the badge";
    const int32_t frameWidth = renderer->m_vars.width;
    const int32_t frameHeight = renderer->m_vars.height;
    const int32_t badgeWidth = badge.GetWidth();
    const int32_t badgeHeight = badge.GetHeight();

    // The game's own screenshot of the menu (badge in the corner), then the kept picture.
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = FullShot("game.tga", width, height);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(width, frameWidth);
    ASSERT_EQ(height, frameHeight);
    ASSERT_TRUE(KeepScreen("mainmenu"));
    std::unique_ptr<uint32_t[]> kept;
    ASSERT_TRUE(LoadTGA(m_lastShot.c_str(), width, height, kept));
    ASSERT_EQ(width, frameWidth);
    ASSERT_EQ(height, frameHeight + badgeHeight) << "the picture grows by the badge's strip";

    // The frame: the same screen as the game's screenshot outside the badge's corner (the menu
    // moves a little between the two frames), and not the badge inside it.
    const auto at = [width](const std::unique_ptr<uint32_t[]>& pixels, int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    int64_t outside = 0;
    int64_t outsideSame = 0;
    int64_t corner = 0;
    int64_t cornerSame = 0;
    for (int32_t y = 0; y < frameHeight; ++y)
        for (int32_t x = 0; x < frameWidth; ++x)
        {
            const bool inCorner = x < badgeWidth && y >= frameHeight - badgeHeight;
            const bool same = at(kept, x, y) == at(shot, x, y);
            (inCorner ? corner : outside) += 1;
            (inCorner ? cornerSame : outsideSame) += same ? 1 : 0;
        }
    EXPECT_GT(outsideSame * 100, outside * 95);
    EXPECT_LT(cornerSame * 100, corner * 50) << "the badge still lies over the frame's corner";

    // The strip: exactly the badge stamped over black at its left, black beside it.
    std::vector<uint32_t> strip(static_cast<size_t>(width) * static_cast<size_t>(badgeHeight), 0xFF000000u);
    badge.Stamp(width, badgeHeight, strip.data(), 0, 0, badgeWidth, badgeHeight);
    int32_t wrong = 0;
    for (int32_t y = 0; y < badgeHeight; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t expected = strip[static_cast<size_t>(badgeHeight - 1 - y) * static_cast<size_t>(width) +
                                            static_cast<size_t>(x)] &
                                      0xFFFFFFu;
            wrong += at(kept, x, frameHeight + y) != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    FinishPlaythrough();
}
