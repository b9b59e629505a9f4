/*
 * Shows the records' eight cards as pilot and score rows plus the best quick-action time, and
 * sends the player back to the main menu or on to the grav-drive screen showing the chosen card.
 * Load builds the layout and hides the root window. Activate shows it, fills every row from the
 * campaign world's records and plays the fame scene, which Deactivate stops. Row controls come in
 * triples from FAME_ROW_FIRST (button, pilot, score), so OnEvent finds a row button by its offset
 * being a multiple of 3 and the card index by dividing that offset by 3.
 */
#include "hallfamescreen.h"

#include "campaignworld.h"
#include "gravdrivescreen.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "records.h"
#include "screentexts.h"
#include "textformat.h"

namespace
{
constexpr StringHandle kQuickTimeMinutes = 0xDF000005;
constexpr StringHandle kQuickTimeSeconds = 0x52000002;
// The hall's backdrop: the drive's first fame picture.
constexpr int32_t kFameScene = 12;
} // namespace

std::u16string CHallOfFameScreen::FormatQuickTime(uint32_t milliseconds)
{
    // Whole minutes and the leftover whole seconds, with sub-second milliseconds dropped: 125400
    // ms gives 2 minutes and 5 seconds (125400 % 60000 = 5400, / 1000 = 5).
    const int minutes = static_cast<int>(milliseconds / 60000);
    const int seconds = static_cast<int>(milliseconds % 60000 / 1000);
    char16_t line[128] = {};
    // Below one minute only the seconds are passed, to the seconds-only string, so 45000 ms
    // carries no zero minutes.
    if (minutes > 0)
        FormatTextW(line, sizeof line / sizeof line[0], ScreenString(kQuickTimeMinutes), minutes, seconds);
    else
        FormatTextW(line, sizeof line / sizeof line[0], ScreenString(kQuickTimeSeconds), seconds);
    return line;
}

void CHallOfFameScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_HALL_OF_FAME);
    ShowControl(SCREEN_HALL_OF_FAME, false);
}

void CHallOfFameScreen::Activate()
{
    ShowControl(SCREEN_HALL_OF_FAME, true);
    InstallEvents();
    Focus(FAME_ROW_FIRST);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kFameScene, false, 0);
    const CRecords& records = m_frontEnd.GetCampaignWorld().GetRecords();
    SetScreenTextW(FAME_QUICK_TIME, FormatQuickTime(records.GetBestQuickTime()).c_str());
    for (int32_t row = 0; row < kRows; ++row)
    {
        const CRecordCard& card = records.GetCard(row);
        // Row 2's button is 16008, its pilot label 16009 and its score label 16010.
        const int32_t button = FAME_ROW_FIRST + 3 * row;
        // A zero score marks an unused card, and both its columns get the placeholder.
        const bool scored = card.m_score != 0;
        SetScreenText(button + 1, scored ? card.GetPilotName().c_str() : "...");
        SetScreenText(button + 2, scored ? std::to_string(card.m_score).c_str() : "...");
    }
    StartInputGuard();
}

void CHallOfFameScreen::Deactivate()
{
    CScreen::Deactivate();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CHallOfFameScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    // True only for the first control of each triple; pilot and score labels are not rows here.
    const bool row = controlId >= FAME_ROW_FIRST && controlId < FAME_ROW_FIRST + 3 * kRows &&
                     (controlId - FAME_ROW_FIRST) % 3 == 0;
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && row)
    {
        const CUIControl* back = GetControl(FAME_BACK);
        if (back != nullptr && back->IsEnabled())
            Focus(FAME_BACK);
        return;
    }
    if (event != UI_EVENT_ACTIVATE)
        return;
    if (controlId == FAME_BACK)
    {
        ShowControl(SCREEN_HALL_OF_FAME, false);
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
    }
    else if (row)
    {
        ShowControl(SCREEN_HALL_OF_FAME, false);
        // The card is handed over only when the grav-drive page exists as that type, but the
        // screen switch happens either way; row button 16008 gives card (16008 - 16002) / 3 = 2.
        if (auto* card = dynamic_cast<CGravDriveScreen*>(m_frontEnd.GetScreen(ScreenIndex(SCREEN_GRAV_DRIVE))))
        {
            card->SetFromStation(false);
            card->SetCard(&m_frontEnd.GetCampaignWorld().GetRecords().GetCard((controlId - FAME_ROW_FIRST) / 3));
        }
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_GRAV_DRIVE));
    }
}
