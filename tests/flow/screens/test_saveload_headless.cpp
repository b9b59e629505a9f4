// The save and load screens in the real program, headless: a campaign saved into a slot of a
// temporary user folder under a typed name (blanks out, eight letters kept), the question before
// a save goes over another, the load that leads to the hub's place, and a cut zone file that
// loads nothing, says so and leaves the game as it was. The screens are checked by pixels. The
// pilot's card, which every frame fills from the world, goes with a save into the hall of fame's
// file as the station's page shows it, and its zones completed open the research desk's lines.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "headlessprogram.h"
#include "application.h"
#include "componenttypes.h"
#include "frontend.h"
#include "game.h"
#include "gravdrivescreen.h"
#include "hubscreen.h"
#include "loadscreen.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "playservices.h"
#include "records.h"
#include "researchscreen.h"
#include "savescreen.h"
#include "saveslotlist.h"
#include "screenshothook.h"
#include "stationscreen.h"
#include "uieditbox.h"
#include "uistatictext.h"
#include "uitextwrap.h"
#include "uiwindow.h"
#include "uimanager.h"
#include "userfiles.h"
#include "zonemanager.h"

namespace
{
class SaveLoadHeadlessTest : public CHeadlessProgramTest
{
protected:
    static void Send(int32_t screenId, int32_t controlId, int32_t event = UI_EVENT_ACTIVATE)
    {
        CScreen* screen = FindFrontEnd()->GetScreen(ScreenIndex(screenId));
        ASSERT_NE(screen, nullptr);
        screen->SetInputGuard(0);
        CScreen::EventCallback(screen, controlId, event, 0);
    }
    static bool IsShown(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return g_pUIManager->FindHandle(controlId, handle) && g_pUIManager->GetControl(handle)->IsVisible();
    }
    // The text a static text control draws, narrowed; empty without one.
    static std::string Shown(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        const auto* text = g_pUIManager->FindHandle(controlId, handle)
                               ? dynamic_cast<const CUIStaticText*>(g_pUIManager->GetControl(handle))
                               : nullptr;
        std::string narrow;
        for (const char16_t* c = text != nullptr ? text->GetDrawnText().GetBuffer() : nullptr; c != nullptr && *c != 0;
             ++c)
            narrow.push_back(static_cast<char>(*c));
        return narrow;
    }
    // A campaign without the tutorial (the records say it was finished), at the hub's place.
    void StartCampaign()
    {
        CreateUserFolders();
        ASSERT_TRUE(RecordTutorialTaken());
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(RunFrames(8));
        ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    }
    // From the main menu into the save screen, a slot chosen and a name typed and accepted.
    void SaveInto(int32_t slot, const char* typed)
    {
        FindFrontEnd()->SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
        ASSERT_TRUE(RunFrames(2));
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_SAVE));
        ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_SAVE));
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::SAVE_SLOT_FIRST + slot));
        auto* edit = dynamic_cast<CUIEditBox*>(g_pUIManager->GetControl(
            [slot] {
                UIHandle handle = kNoHandle;
                g_pUIManager->FindHandle(CSaveScreen::SAVE_NAME_FIRST + slot, handle);
                return handle;
            }()));
        ASSERT_NE(edit, nullptr);
        edit->SetText(typed);
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::SAVE_NAME_FIRST + slot));
    }
    CSaveScreen* SaveScreen()
    {
        return dynamic_cast<CSaveScreen*>(FindFrontEnd()->GetScreen(ScreenIndex(SCREEN_SAVE)));
    }
    CLoadScreen* LoadScreen()
    {
        return dynamic_cast<CLoadScreen*>(FindFrontEnd()->GetScreen(ScreenIndex(SCREEN_LOAD)));
    }
    // The slot's zone file on disk: the user's folder is made as "Orbitfall", and the game finds
    // its "orbitfall" paths in it without case.
    std::string ZonePath(int32_t slot)
    {
        return m_folder + "/Orbitfall/data/saves/save" + std::to_string(slot) + "zone.bin";
    }
};

} // namespace

TEST(SaveName, BlanksGoAndEightLettersAreKept)
{
    EXPECT_EQ(CSaveScreen::TakeSaveName("MY SAVE"), "MYSAVE");
    EXPECT_EQ(CSaveScreen::TakeSaveName("ABCDEFGHIJK"), "ABCDEFGH");
    EXPECT_EQ(CSaveScreen::TakeSaveName(" A B C D E F G H I "), "ABCDEFGH");
    EXPECT_EQ(CSaveScreen::TakeSaveName("..."), "");
    EXPECT_EQ(CSaveScreen::TakeSaveName("   "), "");
}

// A slot's date reads as a date: the day, a blank, the month's name, the time.
TEST(SaveSlotDate, TheDayTheMonthAndTheTime)
{
    EXPECT_EQ(CSaveSlotList::FormatFileDate(u"December", 15, 15, 4, 11), "15 December 15:04:11");
    EXPECT_EQ(CSaveSlotList::FormatFileDate(u"May", 1, 0, 0, 9), "1 May 00:00:09");
}

// The widest date a slot can show stays inside the slots' panel of both screens, in the font the
// screens write it with.
TEST_F(SaveLoadHeadlessTest, TheWidestDateFitsInsideTheSlotsPanel)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    const std::string widest = CSaveSlotList::FormatFileDate(u"September", 28, 23, 59, 59);
    const std::u16string text(widest.begin(), widest.end());
    const int32_t border = g_pUIManager->GetMetrics().windowBorderWidth;
    for (const auto& [windowId, firstDate] :
         {std::pair<int32_t, int32_t>{SCREEN_SAVE, CSaveScreen::SAVE_DATE_FIRST},
          std::pair<int32_t, int32_t>{SCREEN_LOAD, CLoadScreen::LOAD_DATE_FIRST}})
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(g_pUIManager->FindHandle(windowId, handle)) << windowId;
        const auto* window = dynamic_cast<const CUIWindow*>(g_pUIManager->GetControl(handle));
        ASSERT_NE(window, nullptr);
        for (int32_t slot = 0; slot < 6; ++slot)
        {
            ASSERT_TRUE(g_pUIManager->FindHandle(firstDate + slot, handle));
            const auto* date = dynamic_cast<const CUIStaticText*>(g_pUIManager->GetControl(handle));
            ASSERT_NE(date, nullptr);
            CFont* font = FindControlFont(date->GetFontId());
            ASSERT_NE(font, nullptr);
            int32_t width = 0;
            font->GetStringWidthW(text.c_str(), width);
            EXPECT_LE(date->GetPosition().x + width, window->GetRect().w - border)
                << "control " << firstDate + slot << ": \"" << widest << "\" is " << width << " wide";
        }
    }
    AppShutdown();
}

TEST_F(SaveLoadHeadlessTest, ACampaignIsSavedAndLoadedBackThroughTheScreens)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NO_FATAL_FAILURE(SaveInto(2, "MY FIRST SAVE"));
    // The notice shows for a frame, the save runs in the next, then what became of it.
    ASSERT_EQ(SaveScreen()->GetSaveState(), CSaveScreen::STATE_NOTICE);
    ASSERT_TRUE(RunFramesUntil([this] { return SaveScreen()->GetSaveState() == CSaveScreen::STATE_IDLE; }, 4));
    EXPECT_TRUE(SaveScreen()->IsLastSaveDone());
    EXPECT_TRUE(IsShown(101));
    EXPECT_FALSE(IsShown(104));
    ASSERT_TRUE(std::filesystem::exists(ZonePath(2)));
    // The name box holds eight characters, and the blank goes.
    EXPECT_STREQ(GetRunningZoneManager()->GetTable().m_saveName, "MYFIRST");
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> saved = ShootFrame(m_folder + "/saved.tga", width, height);
    ASSERT_NE(saved, nullptr);
    // The slots' panel with the third slot's name, and the popup over it.
    EXPECT_GT(CountPixels(saved.get(), width, 162, 125, 638, 487, IsPanelBlue), 40000);
    EXPECT_GT(CountPixels(saved.get(), width, 212, 240, 480, 330, IsLight), 150);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::POPUP_YES));
    EXPECT_EQ(SaveScreen()->GetPopup(), kNoHandle);

    // The same slot again asks first; no leaves it as it was.
    const auto written = std::filesystem::last_write_time(ZonePath(2));
    ASSERT_NO_FATAL_FAILURE(SaveInto(2, "OTHER"));
    EXPECT_NE(SaveScreen()->GetPopup(), kNoHandle);
    EXPECT_EQ(SaveScreen()->GetSaveState(), CSaveScreen::STATE_IDLE);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::POPUP_NO));
    EXPECT_EQ(SaveScreen()->GetPopup(), kNoHandle);
    EXPECT_EQ(std::filesystem::last_write_time(ZonePath(2)), written);

    // Loading it: the notice, the load, and on to the hub's place.
    frontEnd->GetCampaignWorld().SetPilotName("CHANGED");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::SAVE_BACK));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_LOAD));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_LOAD));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_LOAD, CLoadScreen::LOAD_SLOT_FIRST + 2));
    ASSERT_EQ(LoadScreen()->GetChosenSlot(), 2);
    ASSERT_TRUE(RunFramesUntil([this] { return LoadScreen()->GetChosenSlot() == -1; }, 4));
    EXPECT_TRUE(LoadScreen()->IsLastLoadDone());
    EXPECT_STREQ(frontEnd->GetCampaignWorld().GetPilotName(), "KESTREL");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_LOAD, CLoadScreen::POPUP_OK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    EXPECT_TRUE(frontEnd->IsGameInProgress());
    AppShutdown();
}

TEST_F(SaveLoadHeadlessTest, ACutZoneFileLoadsNothingAndTheScreenSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NO_FATAL_FAILURE(SaveInto(0, "GOOD"));
    ASSERT_TRUE(RunFramesUntil([this] { return SaveScreen()->GetSaveState() == CSaveScreen::STATE_IDLE; }, 4));
    ASSERT_TRUE(SaveScreen()->IsLastSaveDone());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::POPUP_YES));
    const std::string zone = ZonePath(0);
    std::filesystem::resize_file(zone, std::filesystem::file_size(zone) / 2);

    frontEnd->GetCampaignWorld().SetPilotName("RUNNING");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_SAVE, CSaveScreen::SAVE_BACK));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_LOAD));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_LOAD, CLoadScreen::LOAD_SLOT_FIRST));
    ASSERT_TRUE(RunFramesUntil([this] { return LoadScreen()->GetChosenSlot() == -1; }, 4));
    EXPECT_FALSE(LoadScreen()->IsLastLoadDone());
    EXPECT_TRUE(IsShown(104));
    EXPECT_FALSE(IsShown(101));
    // The running game is untouched, and the player stays on the load screen.
    EXPECT_STREQ(frontEnd->GetCampaignWorld().GetPilotName(), "RUNNING");
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_LOAD, CLoadScreen::POPUP_OK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_LOAD));
    EXPECT_TRUE(frontEnd->IsGameInProgress());
    AppShutdown();
}

// The pilot's card is the world's in every frame: once the home zone is cleared after twelve
// and a half minutes, two crew are home and the shields researched, the front end's frames give
// the card its time, zones, crew and research line; the station's page shows them (with room for
// a design's name of nine letters), a save writes them into the hall of fame's file, and at the
// normal difficulty the research desk, whose gate counts the zones completed, offers the engine's
// and the generator's next models.
TEST_F(SaveLoadHeadlessTest, TheCardFollowsTheWorldOntoItsPageIntoTheRecordsAndThroughTheResearchGate)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    CFrontEnd* frontEnd = FindFrontEnd();
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    CStationEconomy& economy = zones->GetStationEconomy();
    const CRecordCard& card = economy.GetCard();
    ASSERT_EQ(card.m_difficulty, 1);
    CZoneRecord* home = zones->GetTable().GetRecord(0);
    ASSERT_NE(home, nullptr);
    home->m_zoneState.m_progress.m_cleared = true;
    // Twelve minutes and 34 seconds in the home zone, none of them on the zone map's jumps.
    home->m_timeInZone = 754000;
    ASSERT_EQ(card.m_jumpTime, 0u);
    economy.AddCrew(2, 0);
    CResearchCategory* shields = economy.GetCategory(COMPONENT_SHIELD);
    ASSERT_NE(shields, nullptr);
    shields->m_available = true;
    shields->m_level = 2;
    // Kills' points, so that the card enters the hall of fame.
    frontEnd->GetCampaignWorld().AddScore(1500);
    ASSERT_TRUE(RunFrames(2));
    uint32_t zoneTime = 0;
    for (int32_t zone = 0; zone < zones->GetZoneCount(); ++zone)
        zoneTime += zones->GetTable().GetRecord(zone)->m_timeInZone;
    EXPECT_EQ(card.m_totalZoneTime, zoneTime);
    EXPECT_EQ(card.m_zonesCompleted, 1);
    EXPECT_EQ(card.m_crewRescued, 2);
    EXPECT_EQ(card.m_researchLevels[0], 2);

    // The desk's research list, past the gate of one zone completed.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, CHubScreen::HUB_RESEARCH));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_RESEARCH));
    ASSERT_TRUE(RunFrames(1));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_UPGRADE));
    const auto* research = dynamic_cast<CResearchScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_RESEARCH)));
    ASSERT_NE(research, nullptr);
    ASSERT_TRUE(research->IsUpgradeMode());
    const std::vector<int32_t>& offered = research->GetListedCategories();
    for (int32_t category : {COMPONENT_ENGINE, COMPONENT_GENERATOR, COMPONENT_HULL})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), category), 1) << "category " << category;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_BACK));

    // The station's page opens the card as it stands.
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, CHubScreen::HUB_STATION));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, CStationScreen::STATION_RECORD_CARD));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_GRAV_DRIVE));
    ASSERT_TRUE(RunFrames(1));
    EXPECT_EQ(Shown(CGravDriveScreen::CARD_TIME), "00:12:34");
    EXPECT_EQ(Shown(CGravDriveScreen::CARD_ZONES), "1");
    EXPECT_EQ(Shown(CGravDriveScreen::CARD_CREW), "2");
    EXPECT_EQ(Shown(CGravDriveScreen::CARD_RESEARCH_FIRST + 1), "2 ( 4 )");
    // A design's name of nine of the widest letters stays clear of its kills in every row.
    for (int32_t row = 0; row < CGravDriveScreen::kDesignRows; ++row)
    {
        UIHandle name = kNoHandle;
        UIHandle kills = kNoHandle;
        ASSERT_TRUE(g_pUIManager->FindHandle(CGravDriveScreen::CARD_DESIGN_FIRST + 4 * row, name));
        ASSERT_TRUE(g_pUIManager->FindHandle(CGravDriveScreen::CARD_DESIGN_FIRST + 4 * row + 1, kills));
        const auto* text = dynamic_cast<const CUIStaticText*>(g_pUIManager->GetControl(name));
        const auto* next = dynamic_cast<const CUIStaticText*>(g_pUIManager->GetControl(kills));
        ASSERT_NE(text, nullptr);
        ASSERT_NE(next, nullptr);
        CFont* font = FindControlFont(text->GetFontId());
        ASSERT_NE(font, nullptr);
        int32_t width = 0;
        font->GetStringWidthW(u"WWWWWWWWW", width);
        ASSERT_GT(width, 0);
        EXPECT_LT(text->GetPosition().x + width, next->GetPosition().x) << "row " << row;
    }

    // A save enters the card into the hall of fame's file.
    ASSERT_NO_FATAL_FAILURE(SaveInto(3, "CARD"));
    ASSERT_TRUE(RunFramesUntil([this] { return SaveScreen()->GetSaveState() == CSaveScreen::STATE_IDLE; }, 4));
    ASSERT_TRUE(SaveScreen()->IsLastSaveDone());
    std::string path;
    ASSERT_TRUE(CRecords::GetPath(path));
    CRecords records;
    records.LoadFrom(path.c_str());
    const CRecordCard* kept = nullptr;
    for (int32_t i = 0; i < CRecords::kNumCards && kept == nullptr; ++i)
        if (records.GetCard(i).GetPilotName() == card.GetPilotName())
            kept = &records.GetCard(i);
    ASSERT_NE(kept, nullptr) << card.GetPilotName();
    EXPECT_EQ(kept->m_totalZoneTime, zoneTime);
    EXPECT_EQ(kept->m_zonesCompleted, 1);
    EXPECT_EQ(kept->m_crewRescued, 2);
    EXPECT_EQ(kept->m_researchLevels[0], 2);
    EXPECT_EQ(kept->m_score, 1500u);
    AppShutdown();
}
