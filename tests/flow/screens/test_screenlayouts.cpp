// The layouts the game cannot be used without, each damaged one of three ways: where a screen or
// popup would be left with nothing that leads on (the campaign's hub and zone map, the station
// menu, where Escape does nothing, and the main menu's popups, the only starts of its games and
// its only quit), the run ends as a data error naming the file when the game's front end builds
// the screen or the menu opens the popup. (The main menu's own layout is in the program's
// damaged-file table.) A screen the player backs out of with Escape keeps the quiet fallback.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dataerror.h"
#include "flowfixture.h"
#include "mainmenuscreen.h"

namespace
{
enum class LayoutDamage
{
    Missing,
    CutShort,
    Garbage,
};

struct CLayoutCase
{
    const char* m_file;
    LayoutDamage m_damage;
    // The main menu's button whose popup the file is; 0 for a screen's own layout.
    int32_t m_menuButton;
};

const CLayoutCase kRequiredLayouts[] = {
    {"data/frontend/hub.txt", LayoutDamage::Missing, 0},
    {"data/frontend/zonemap.txt", LayoutDamage::CutShort, 0},
    {"data/frontend/ingame.txt", LayoutDamage::Garbage, 0},
    {"data/frontend/enterplayername.txt", LayoutDamage::CutShort, CMainMenuScreen::MENU_NEW_GAME},
    {"data/frontend/quickaction.txt", LayoutDamage::Missing, CMainMenuScreen::MENU_QUICK_ACTION},
    {"data/frontend/survival.txt", LayoutDamage::Garbage, CMainMenuScreen::MENU_SURVIVAL},
    {"data/frontend/mainexitconfirm.txt", LayoutDamage::CutShort, CMainMenuScreen::MENU_QUIT},
};

// The game's own screens, built by its front end.
class RequiredLayout : public CFlowTest, public ::testing::WithParamInterface<CLayoutCase>
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        m_gameScreens = true;
    }
    void DamageLayout(const CLayoutCase& c)
    {
        const std::filesystem::path path = std::filesystem::path(m_folder.Path()) / c.m_file;
        if (c.m_damage == LayoutDamage::CutShort)
        {
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
            return;
        }
        std::filesystem::remove(path);
        if (c.m_damage == LayoutDamage::Garbage)
            std::ofstream(path, std::ios::binary) << "garbage \x01\x02\x03 where a layout should be\n";
    }
    // The game up and its main menu shown; with a button, the button pressed as the menu hears it.
    void ReachTheFile(int32_t menuButton)
    {
        InitGame();
        FlowFrame();
        if (menuButton == 0)
            return;
        CScreen* menu = FrontEnd().GetScreen(ScreenIndex(SCREEN_MAIN_MENU));
        if (menu == nullptr)
            return;
        m_clock.Advance(CScreen::kInputGuardMs);
        CScreen::EventCallback(menu, menuButton, UI_EVENT_ACTIVATE, 0);
        FlowFrame();
    }
};

std::string BaseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}
} // namespace

TEST_P(RequiredLayout, DamagedItEndsTheRunNamingIt)
{
    const CLayoutCase& c = GetParam();
    DamageLayout(c);
    std::string named;
    for (const char letter : BaseName(c.m_file))
        named += letter == '.' ? std::string("\\.") : std::string(1, letter);
    EXPECT_EXIT(
        {
            ReachTheFile(c.m_menuButton);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(kDataErrorExitCode), named);
}

INSTANTIATE_TEST_SUITE_P(Damaged, RequiredLayout, ::testing::ValuesIn(kRequiredLayouts),
                         [](const ::testing::TestParamInfo<CLayoutCase>& info) {
                             std::string name = BaseName(info.param.m_file);
                             for (char& letter : name)
                                 if (!std::isalnum(static_cast<unsigned char>(letter)))
                                     letter = '_';
                             const LayoutDamage damage = info.param.m_damage;
                             return name + (damage == LayoutDamage::Missing    ? "_Missing"
                                            : damage == LayoutDamage::CutShort ? "_CutShort"
                                                                               : "_Garbage");
                         });
