/*
 * Fills the record card screen from one CRecordCard: its counters and time, research lines, best
 * designs and medal row. Activate fixes the card, then the four Show methods write its controls in
 * turn. ShowCounters also starts the fame scene for the zones completed, and Deactivate and the
 * back button both stop it. The back button leads to the station or to the hall of fame, according
 * to m_fromStation.
 */
#include "gravdrivescreen.h"

#include <string>

#include "campaignworld.h"
#include "game.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "recordcard.h"
#include "screentexts.h"
#include "uistaticimage.h"
#include "worldinterface.h"

namespace
{
constexpr StringHandle kDifficultyNames[3] = {0xF9000006, 0xDE000001, 0x49000001};
constexpr StringHandle kDesignStates[3] = {0x91000002, 0x95000004, 0xBC000001};

// The research lines in the card's order on screen: the line in the card's levels, its label and
// its highest level.
struct CResearchLine
{
    int32_t m_level;
    StringHandle m_label;
    int32_t m_highest;
};
// Each entry maps a line's position on screen to its index in the card's research levels. For
// example, the second line on screen reads level index 2.
constexpr CResearchLine kResearchLines[CRecordCard::kNumResearchLines] = {
    {0, 0xC1000004, 4}, // shields
    {2, 0x0D000003, 4}, // pin beams
    {1, 0x46000002, 3}, // drones
    {3, 0x94000004, 3}, // bombs
    {4, 0xDF000004, 4}, // lasers
};

constexpr int32_t kAllZones = 5;
constexpr int32_t kAllCrew = 25;
constexpr int32_t kCrewPerStar = 5;
constexpr int32_t kStars = 5;

// Returns the lit image when earned, else the dark one.
const char* Lit(bool lit, const char* litImage, const char* darkImage)
{
    return lit ? litImage : darkImage;
}

void SetImage(int32_t controlId, const char* path)
{
    if (auto* image = FindScreenControl<CUIStaticImage>(controlId))
        image->SetImage(path, false, true);
}

void SetNumber(int32_t controlId, int64_t value)
{
    SetScreenText(controlId, std::to_string(value).c_str());
}
} // namespace

void CGravDriveScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_GRAV_DRIVE);
    ShowControl(SCREEN_GRAV_DRIVE, false);
    m_fromStation = true;
    m_card = nullptr;
}

void CGravDriveScreen::Activate()
{
    ShowControl(SCREEN_GRAV_DRIVE, true);
    InstallEvents();
    Focus(CARD_BACK);
    // A screen opened without a card shows an empty one.
    static const CRecordCard s_emptyCard;
    CRecordCard* current = m_fromStation ? CCampaignWorld::GetCurrentCard() : nullptr;
    // A card set earlier, or picked on an earlier activation, is kept. Only a null card takes the
    // current game's card (from the station) or the shared empty one.
    if (m_card == nullptr)
        m_card = current != nullptr ? current : &s_emptyCard;
    const CRecordCard& card = *m_card;
    ShowCounters(card);
    ShowResearch(card);
    ShowDesigns(card);
    ShowMedals(card);
    StartInputGuard();
}

void CGravDriveScreen::ShowCounters(const CRecordCard& card)
{
    // A difficulty outside 0 to 2 leaves the text as it was.
    if (card.m_difficulty >= 0 && card.m_difficulty < 3)
        SetScreenTextId(CARD_DIFFICULTY, kDifficultyNames[card.m_difficulty]);
    SetScreenText(CARD_PILOT, card.GetPilotName().c_str());
    SetNumber(CARD_SCORE, card.m_score);
    // Each divided into seconds first: the travel steps take whole minutes off the zone clocks.
    const uint32_t zoneSeconds = card.m_totalZoneTime / 1000;
    const uint32_t jumpSeconds = card.m_jumpTime / 1000;
    // For example, 3,725,400 ms of zone time and 125,900 ms of jumps give 3725 − 125 = 3600 s.
    // Jump time beyond zone time shows 0.
    SetScreenText(CARD_TIME, FormatHoursMinutesSeconds(zoneSeconds > jumpSeconds ? zoneSeconds - jumpSeconds : 0).c_str());
    SetNumber(CARD_SAVES, card.m_saves);
    SetNumber(CARD_CREW, card.m_crewRescued);
    SetNumber(CARD_ZONES, card.m_zonesCompleted);
    // Plays fame scene 12 plus the zones completed, only for counts 0 to 5.
    if (card.m_zonesCompleted >= 0 && card.m_zonesCompleted < kFameScenes)
        if (CMissionController* missions = FindMissionController())
            missions->PlayScene(kFameScene + card.m_zonesCompleted, false, 0);
    SetNumber(CARD_GEMS, card.m_gemsDelivered);
    SetNumber(CARD_KILLS, card.m_kills);
    SetNumber(CARD_SHIPS, card.m_shipsBuilt);
}

void CGravDriveScreen::ShowResearch(const CRecordCard& card)
{
    for (int32_t line = 0; line < CRecordCard::kNumResearchLines; ++line)
    {
        const CResearchLine& research = kResearchLines[line];
        const int32_t level = card.m_researchLevels[research.m_level];
        const int32_t label = CARD_RESEARCH_FIRST + 2 * line;
        // A level of -1 marks a line the card does not know, and both its label and value show
        // "?".
        if (level == -1)
        {
            SetScreenText(label, "?");
            SetScreenText(label + 1, "?");
            continue;
        }
        SetScreenTextId(label, research.m_label);
        // For example, level 2 of 4 reads "2 ( 4 )".
        const std::string value = std::to_string(level) + " ( " + std::to_string(research.m_highest) + " )";
        SetScreenText(label + 1, value.c_str());
    }
}

void CGravDriveScreen::ShowDesigns(const CRecordCard& card)
{
    // All design texts are cleared first, so rows this card does not use show nothing.
    for (int32_t id = CARD_DESIGN_FIRST; id < CARD_DESIGN_FIRST + kDesignTexts; ++id)
        SetScreenText(id, "");
    // The current game's designs are ranked afresh; a stored card is as it was kept.
    if (m_frontEnd.IsGameInProgress() && &card == CCampaignWorld::GetCurrentCard())
        if (CGame* game = GetGame())
            if (CGameWorld* world = game->GetZoneManager())
                world->GetFleet().RankDesigns();
    int32_t row = 0;
    for (int32_t entry = 0; entry < kDesignRows; ++entry)
    {
        const CDesignEntry& design = card.GetDesign(entry);
        // Unnamed designs are skipped without using a row, so the rows shown stay packed from the
        // top.
        if (design.m_name.empty())
            continue;
        // Each row takes four ids, so the third design shown starts at 13048.
        const int32_t id = CARD_DESIGN_FIRST + 4 * row++;
        SetScreenText(id, design.m_name.c_str());
        SetNumber(id + 1, design.m_kills);
        if (design.m_state >= 0 && design.m_state < 3)
            SetScreenTextId(id + 2, kDesignStates[design.m_state]);
        SetScreenText(id + 3, FormatHoursMinutesSeconds(design.m_flightTime / 1000).c_str());
    }
}

std::array<const char*, CGravDriveScreen::kMedalImages> CGravDriveScreen::GetMedalImages(const CRecordCard& card)
{
    constexpr const char* kStar = "data/frontend/fame/star.tga";
    constexpr const char* kLitStar = "data/frontend/fame/starFront.tga";
    std::array<const char*, kMedalImages> images = {};
    // Slot 0 is the zones medal, lit only when all five zones are completed.
    images[0] = Lit(card.m_zonesCompleted == kAllZones, "data/frontend/fame/medalFront1.tga",
                    "data/frontend/fame/medal1.tga");
    bool allKnown = true;
    for (int32_t line = 0; line < CRecordCard::kNumResearchLines; ++line)
    {
        const bool known = card.m_researchLevels[kResearchLines[line].m_level] != -1;
        allKnown = allKnown && known;
        // Slots 2 to 6 are one star per research line in screen order, each lit when its line is
        // known.
        images[static_cast<size_t>(2 + line)] = Lit(known, kLitStar, kStar);
    }
    // Slot 1 is set after the loop because it needs every line to be known.
    images[1] = Lit(allKnown, "data/frontend/fame/medalFront2.tga", "data/frontend/fame/medal2.tga");
    images[7] = Lit(card.m_crewRescued == kAllCrew, "data/frontend/fame/medalFront3.tga",
                    "data/frontend/fame/medal3.tga");
    for (int32_t star = 1; star <= kStars; ++star)
        images[static_cast<size_t>(7 + star)] = Lit(card.m_crewRescued >= kCrewPerStar * star, kLitStar, kStar);
    return images;
}

void CGravDriveScreen::ShowMedals(const CRecordCard& card)
{
    const std::array<const char*, kMedalImages> images = GetMedalImages(card);
    for (int32_t i = 0; i < kMedalImages; ++i)
        SetImage(CARD_MEDAL_ZONES + i, images[static_cast<size_t>(i)]);
}

void CGravDriveScreen::Deactivate()
{
    CScreen::Deactivate();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CGravDriveScreen::OnEvent(int32_t controlId, int32_t event, int32_t)
{
    if (controlId != CARD_BACK || event != UI_EVENT_ACTIVATE)
        return;
    ShowControl(SCREEN_GRAV_DRIVE, false);
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    // The fame scene is stopped before the next screen is set.
    m_frontEnd.SetScreen(ScreenIndex(m_fromStation ? SCREEN_STATION : SCREEN_HALL_OF_FAME));
}
