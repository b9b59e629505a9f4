// The hall of fame and the record card: the eight rows filled from the records ("..." for an
// empty card), the best quick time in minutes or seconds, a row opening its card and the way
// back; the card's time played, research lines, design table without gaps, and medals and stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file.h"
#include "flowfixture.h"
#include "game.h"
#include "gravdrivescreen.h"
#include "hallfamescreen.h"
#include "missioncontroller.h"
#include "recordcard.h"
#include "records.h"
#include "savebytes.h"
#include "uimanager.h"
#include "uistatictext.h"

namespace
{
class RecordScreensTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        m_gameScreens = true;
        InitGame();
        FlowFrame();
    }
    CHallOfFameScreen* Hall()
    {
        return dynamic_cast<CHallOfFameScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_HALL_OF_FAME)));
    }
    CGravDriveScreen* Card()
    {
        return dynamic_cast<CGravDriveScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_GRAV_DRIVE)));
    }
    void Press(CScreen* screen, int32_t controlId)
    {
        screen->SetInputGuard(0);
        m_clock.Advance(1);
        CScreen::EventCallback(screen, controlId, UI_EVENT_ACTIVATE, 0);
    }
    std::string Text(int32_t controlId)
    {
        const auto* text = Find<CUIStaticText>(controlId);
        std::string narrow;
        if (text != nullptr)
            for (const char16_t* c = text->GetDrawnText().GetBuffer(); c != nullptr && *c != 0; ++c)
                narrow += static_cast<char>(*c);
        return narrow;
    }
    // A card as the records file keeps it, with the given design names (kills 10 x the entry).
    CRecordCard MakeCard(const char* pilot, uint32_t score, const std::vector<std::string>& designs)
    {
        CSaveBytes bytes;
        for (int32_t level : {2, 1, 3, -1, 4})
            bytes.Int(level);
        for (int32_t i = 0; i < 5; ++i)
            bytes.Int(0);
        for (int32_t value : {3, 400, 77, 6, 12, 2}) // saves, gems, kills, ships, crew, zones
            bytes.Int(value);
        bytes.UInt(score).UInt(3725999).UInt(120000).Str(pilot);
        for (int32_t i = 0; i < CRecordCard::kStoredDesigns; ++i)
        {
            const std::string name = i < static_cast<int32_t>(designs.size()) ? designs[static_cast<size_t>(i)] : "";
            bytes.Str(name).Int(10 * i).Int(i % 3).UInt(3661000);
        }
        bytes.Tag("DMH").Int(2);
        const std::string path = m_folder.File("card.bin");
        EXPECT_TRUE(WriteFileBytes(path, bytes.Get()));
        CFile file;
        EXPECT_TRUE(file.OpenPath(path.c_str(), FILE_READ));
        CRecordCard card;
        EXPECT_TRUE(card.Read(file));
        return card;
    }
};
} // namespace

TEST_F(RecordScreensTest, AnEmptyHallOfFameShowsDotsAndItsRowsStillOpenTheirCards)
{
    FrontEnd().GetCampaignWorld().GetRecords().ResetAll();
    FrontEnd().SetScreen(ScreenIndex(SCREEN_HALL_OF_FAME));
    for (int32_t row = 0; row < CHallOfFameScreen::kRows; ++row)
    {
        EXPECT_EQ(Text(CHallOfFameScreen::FAME_ROW_FIRST + 3 * row + 1), "...") << row;
        EXPECT_EQ(Text(CHallOfFameScreen::FAME_ROW_FIRST + 3 * row + 2), "...") << row;
    }
    EXPECT_EQ(m_ui->GetFocusedControlId(), CHallOfFameScreen::FAME_ROW_FIRST);
    EXPECT_EQ(Missions().GetSceneIndex(), 12);
    Press(Hall(), CHallOfFameScreen::FAME_ROW_FIRST + 3 * 5);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_GRAV_DRIVE));
    EXPECT_EQ(Card()->GetCard(), &FrontEnd().GetCampaignWorld().GetRecords().GetCard(5));
    EXPECT_FALSE(Card()->IsFromStation());
    // Back from a stored card returns to the hall; back from the hall to the main menu.
    Press(Card(), CGravDriveScreen::CARD_BACK);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_HALL_OF_FAME));
    Press(Hall(), CHallOfFameScreen::FAME_BACK);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
}

TEST_F(RecordScreensTest, TheBestQuickTimeIsWordedInMinutesOrSeconds)
{
    EXPECT_EQ(CHallOfFameScreen::FormatQuickTime(90000), u"Best quick time: 1 min 30 sec");
    EXPECT_EQ(CHallOfFameScreen::FormatQuickTime(45000), u"Best quick time: 45 sec");
    FrontEnd().GetCampaignWorld().GetRecords().SetBestQuickTime(125000);
    FrontEnd().SetScreen(ScreenIndex(SCREEN_HALL_OF_FAME));
    EXPECT_EQ(Text(CHallOfFameScreen::FAME_QUICK_TIME), "Best quick time: 2 min 5 sec");
}

TEST_F(RecordScreensTest, TheHallListsTheRecordsCardsByScore)
{
    CRecords& records = FrontEnd().GetCampaignWorld().GetRecords();
    records.ResetAll();
    records.InsertRecord(MakeCard("VEGA", 5000, {}));
    records.InsertRecord(MakeCard("ORION", 9000, {}));
    FrontEnd().SetScreen(ScreenIndex(SCREEN_HALL_OF_FAME));
    EXPECT_EQ(Text(16003), "ORION");
    EXPECT_EQ(Text(16004), "9000");
    EXPECT_EQ(Text(16006), "VEGA");
    EXPECT_EQ(Text(16007), "5000");
    EXPECT_EQ(Text(16009), "...");
}

TEST_F(RecordScreensTest, TheCardShowsItsCountersResearchDesignsAndMedals)
{
    // Entry 0 is empty: entry 1 fills the first row, and no gap is left.
    const CRecordCard card = MakeCard("ORION", 9000, {"", "HAWK", "KITE"});
    Card()->SetFromStation(false);
    Card()->SetCard(&card);
    FrontEnd().SetScreen(ScreenIndex(SCREEN_GRAV_DRIVE));
    EXPECT_EQ(Text(CGravDriveScreen::CARD_PILOT), "ORION");
    EXPECT_EQ(Text(CGravDriveScreen::CARD_SCORE), "9000");
    // 3725 s of zone time less 120 s of travel.
    EXPECT_EQ(Text(CGravDriveScreen::CARD_TIME), "01:00:05");
    EXPECT_EQ(Text(CGravDriveScreen::CARD_CREW), "12");
    EXPECT_EQ(Text(CGravDriveScreen::CARD_DIFFICULTY), "Hard");
    // The fame picture of two zones completed.
    EXPECT_EQ(Missions().GetSceneIndex(), CGravDriveScreen::kFameScene + 2);
    // Shields (level 2 of 4), pin beams (3 of 4), drones (1 of 3), bombs unknown, lasers 4 of 4.
    EXPECT_EQ(Text(13020), "Shields");
    EXPECT_EQ(Text(13021), "2 ( 4 )");
    EXPECT_EQ(Text(13023), "3 ( 4 )");
    EXPECT_EQ(Text(13025), "1 ( 3 )");
    EXPECT_EQ(Text(13026), "?");
    EXPECT_EQ(Text(13027), "?");
    EXPECT_EQ(Text(13029), "4 ( 4 )");
    EXPECT_EQ(Text(13040), "HAWK");
    EXPECT_EQ(Text(13041), "10");
    EXPECT_EQ(Text(13042), "Active");
    EXPECT_EQ(Text(13043), "01:01:01");
    EXPECT_EQ(Text(13044), "KITE");
    EXPECT_EQ(Text(13042 + 4), "Retired");
    EXPECT_EQ(Text(13048), "");
    Press(Card(), CGravDriveScreen::CARD_BACK);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_HALL_OF_FAME));
}

TEST_F(RecordScreensTest, MedalsAndStarsLightAsTheCardEarnsThem)
{
    const std::string medal = "data/frontend/fame/medal";
    const std::string star = "data/frontend/fame/star.tga";
    const std::string lit = "data/frontend/fame/starFront.tga";
    CRecordCard card = MakeCard("ORION", 1, {});
    // Twelve crew light crew stars 1 and 2; the bombs' line is unknown, so its star and the
    // research medal stay dark; two zones leave the zones medal dark.
    auto images = CGravDriveScreen::GetMedalImages(card);
    EXPECT_EQ(images[0], medal + "1.tga");
    EXPECT_EQ(images[1], medal + "2.tga");
    EXPECT_EQ(std::vector<std::string>(images.begin() + 2, images.begin() + 7),
              (std::vector<std::string>{lit, lit, lit, star, lit}));
    EXPECT_EQ(images[7], medal + "3.tga");
    EXPECT_EQ(std::vector<std::string>(images.begin() + 8, images.end()),
              (std::vector<std::string>{lit, lit, star, star, star}));
    // All five zones, every line known and 25 crew: all three medals lit.
    card.m_zonesCompleted = 5;
    card.m_researchLevels[3] = 0;
    card.m_crewRescued = 25;
    images = CGravDriveScreen::GetMedalImages(card);
    EXPECT_EQ(images[0], medal + "Front1.tga");
    EXPECT_EQ(images[1], medal + "Front2.tga");
    EXPECT_EQ(images[7], medal + "Front3.tga");
    EXPECT_EQ(images[12], lit);

    // Six zones or more have no fame picture.
    card.m_zonesCompleted = 6;
    Missions().StopScene();
    Card()->SetCard(&card);
    FrontEnd().SetScreen(ScreenIndex(SCREEN_GRAV_DRIVE));
    EXPECT_FALSE(Missions().IsScenePlaying());
}
