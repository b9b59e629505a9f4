/*
 * Lets the player pick a save slot and load it behind two popups. Choosing a slot whose file
 * passes the CRC check stores the slot and opens a notice. Update then waits one frame, loads,
 * keeps the notice up for at least kNoticeMs and opens a completion popup showing the done or
 * failed text. While m_chosenSlot is not -1 a load is pending and slot and OK presses are ignored.
 * Confirming a success goes to the hub, confirming a failure returns focus to the slots, and Back
 * goes to the main menu when no popup is open.
 */
#include "loadscreen.h"

#include "clock.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "savefilelayer.h"
#include "savegames.h"
#include "saveslotlist.h"
#include "screentexts.h"

namespace
{
constexpr StringHandle kLoadingText = 0x67000003;
constexpr int32_t kDoneText = 101;
constexpr int32_t kFailedText = 104;
} // namespace

void CLoadScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_LOAD);
    ShowControl(SCREEN_LOAD, false);
    // -1 means no pending load, so Update does nothing until a slot is chosen.
    m_chosenSlot = -1;
    m_popup = kNoHandle;
}

void CLoadScreen::Activate()
{
    ShowControl(SCREEN_LOAD, true);
    InstallEvents();
    Focus(LOAD_SLOT_FIRST);
    CSaveSlotList::Refresh(LOAD_NAME_FIRST, LOAD_DATE_FIRST);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBackdropScene, true, -1);
    StartInputGuard();
}

void CLoadScreen::Deactivate()
{
    ClosePopup();
    CScreen::Deactivate();
    m_chosenSlot = -1;
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CLoadScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    // The slot index is the offset from LOAD_SLOT_FIRST, so LOAD_SLOT_FIRST + 2 is slot 2.
    const bool slotButton = controlId >= LOAD_SLOT_FIRST && controlId < LOAD_SLOT_FIRST + CSaveSlotList::kSlots;
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && slotButton)
    {
        const CUIControl* back = GetControl(LOAD_BACK);
        if (back != nullptr && back->IsEnabled())
            Focus(LOAD_BACK);
        return;
    }
    if (event != UI_EVENT_ACTIVATE)
        return;
    if (controlId == POPUP_OK && m_popup != kNoHandle && m_chosenSlot == -1)
    {
        ClosePopup();
        if (!m_lastLoadDone)
        {
            // The running game is as it was: the player stays to choose again.
            Focus(LOAD_SLOT_FIRST);
            return;
        }
        ShowControl(SCREEN_LOAD, false);
        if (CMissionController* missions = FindMissionController())
            missions->StopScene();
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_HUB));
    }
    else if (controlId == LOAD_BACK && m_popup == kNoHandle)
    {
        ShowControl(SCREEN_LOAD, false);
        if (CMissionController* missions = FindMissionController())
            missions->StopScene();
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
    }
    else if (slotButton && m_chosenSlot == -1 && m_popup == kNoHandle)
    {
        const int32_t slot = controlId - LOAD_SLOT_FIRST;
        uint32_t headerSize = 0;
        // A slot failing the check is ignored: no popup opens and it can be chosen again.
        if (!CheckSaveCrc(slot, nullptr, headerSize))
            return;
        m_chosenSlot = slot;
        m_loadArmed = false;
        OpenPopup(kNoticePopup, 0);
        SetScreenTextId(POPUP_TEXT, kLoadingText);
    }
}

void CLoadScreen::Update()
{
    if (m_chosenSlot == -1)
        return;
    // m_loadArmed is cleared on each choice, so the first Update afterwards only sets it and
    // returns.
    if (!m_loadArmed)
    {
        // The notice is drawn before the work.
        m_loadArmed = true;
        return;
    }
    CClock& clock = GetClock();
    const uint32_t start = clock.GetMilliseconds();
    // Read whole into scratch state first: a damaged or cut file leaves the running game alone.
    m_lastLoadDone = LoadGame(m_chosenSlot);
    const uint32_t took = clock.GetMilliseconds() - start;
    // A quick load still keeps the notice up for kNoticeMs in all, while a slower one is not
    // delayed further.
    if (took < kNoticeMs)
        clock.Sleep(kNoticeMs - took);
    OpenPopup(kCompletePopup, POPUP_OK);
    ShowControl(kDoneText, m_lastLoadDone);
    ShowControl(kFailedText, !m_lastLoadDone);
    m_chosenSlot = -1;
    // After a failure the slot names and dates are read again from the files.
    if (!m_lastLoadDone)
        CSaveSlotList::Refresh(LOAD_NAME_FIRST, LOAD_DATE_FIRST);
    StartInputGuard();
}
