/*
 * Runs the save screen as a small state machine: pick a slot, type a name, answer an overwrite
 * question when needed, then a notice frame, the save itself and a result popup. OnEvent only acts
 * while m_saveState is idle. Choosing a slot disables every slot button and opens that slot's name
 * box, and accepting the name either asks about overwriting (m_overwritePending) or opens the
 * notice. Update moves STATE_NOTICE to STATE_SAVE on one frame so the notice gets drawn, then
 * saves on the next. m_chosenSlot stays set until FreeSlots resets it to -1, after the result or a
 * cancel.
 */
#include "savescreen.h"

#include <algorithm>

#include "clock.h"
#include "file.h"
#include "game.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "savefilelayer.h"
#include "savegames.h"
#include "saveslotlist.h"
#include "screentexts.h"
#include "uieditbox.h"
#include "uimanager.h"
#include "zonemanager.h"

namespace
{
constexpr StringHandle kSavingText = 0x66000003;
// The complete popup's two lines: the one that says what happened shows.
constexpr int32_t kSaveDoneText = 101;
constexpr int32_t kSaveFailedText = 104;
constexpr size_t kSaveNameLength = 8;
} // namespace

// Resets the whole state so the first Activate starts idle with no slot chosen; the root window
// stays hidden until Activate shows it.
void CSaveScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_SAVE);
    ShowControl(SCREEN_SAVE, false);
    m_overwritePending = false;
    m_chosenSlot = -1;
    m_saveState = STATE_IDLE;
    m_popup = kNoHandle;
}

void CSaveScreen::Activate()
{
    ShowControl(SCREEN_SAVE, true);
    InstallEvents();
    m_overwritePending = false;
    m_chosenSlot = -1;
    m_saveState = STATE_IDLE;
    // Slot buttons on and name boxes off, so only slot buttons can take focus until ChooseSlot
    // opens one name box.
    for (int32_t slot = 0; slot < CSaveSlotList::kSlots; ++slot)
    {
        EnableControl(SAVE_SLOT_FIRST + slot, true);
        EnableControl(SAVE_NAME_FIRST + slot, false);
    }
    Focus(SAVE_SLOT_FIRST);
    // The slots are read from disk again on each activation, so saves made elsewhere show up.
    CSaveSlotList::Refresh(SAVE_NAME_FIRST, SAVE_DATE_FIRST);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(kBackdropScene, true, -1);
    StartInputGuard();
}

void CSaveScreen::Deactivate()
{
    // The popup is closed before the base class deactivates, and the state is cleared so the next
    // visit starts at slot choice.
    ClosePopup();
    CScreen::Deactivate();
    m_overwritePending = false;
    m_chosenSlot = -1;
    m_saveState = STATE_IDLE;
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CSaveScreen::OpenNotice()
{
    m_saveState = STATE_NOTICE;
    OpenPopup(kNoticePopup, 0);
    SetScreenTextId(POPUP_TEXT, kSavingText);
}

// A negative focusSlot leaves the focus where it is; m_chosenSlot is cleared last, after the focus
// call has used it.
void CSaveScreen::FreeSlots(int32_t focusSlot)
{
    for (int32_t slot = 0; slot < CSaveSlotList::kSlots; ++slot)
    {
        EnableControl(SAVE_SLOT_FIRST + slot, true);
        EnableControl(SAVE_NAME_FIRST + slot, false);
    }
    if (focusSlot >= 0)
        Focus(SAVE_SLOT_FIRST + focusSlot);
    m_chosenSlot = -1;
}

// Blanks go before the cut, so they never count towards the eight letters: " MY SAVE 12" gives
// "MYSAVE12", and "ABCDEFGHIJ" gives "ABCDEFGH". ". . ." collapses to "...", the placeholder the
// boxes show, and so is refused like an empty box.
std::string CSaveScreen::TakeSaveName(const std::string& typed)
{
    std::string name;
    for (char c : typed)
        if (c != ' ')
            name += c;
    // The zone file keeps eight letters of it.
    if (name.size() > kSaveNameLength)
        name.resize(kSaveNameLength);
    return name == "..." ? std::string() : name;
}

// The slot being saved is skipped, so saving again into it under its own name passes; a slot whose
// summary cannot be read never blocks a name.
bool CSaveScreen::IsNameTaken(int32_t slot, const std::string& name)
{
    for (int32_t other = 0; other < CSaveSlotList::kSlots; ++other)
    {
        std::string stored;
        if (other != slot && CSaveSlotList::ReadSaveName(other, stored) && stored == name)
            return true;
    }
    return false;
}

void CSaveScreen::ChooseSlot(int32_t slot)
{
    m_chosenSlot = slot;
    for (int32_t other = 0; other < CSaveSlotList::kSlots; ++other)
        EnableControl(SAVE_SLOT_FIRST + other, false);
    EnableControl(SAVE_NAME_FIRST + slot, true);
    Focus(SAVE_NAME_FIRST + slot);
}

void CSaveScreen::AcceptName(int32_t slot)
{
    auto* edit = FindScreenControl<CUIEditBox>(SAVE_NAME_FIRST + slot);
    const std::string name = TakeSaveName(edit != nullptr ? edit->GetText() : std::string());
    // A refused name puts "..." back in the box and keeps the name box active, so the player can
    // type again.
    if (name.empty() || IsNameTaken(slot, name))
    {
        if (edit != nullptr)
            edit->SetText("...");
        return;
    }
    if (edit != nullptr)
        edit->SetText(name.c_str());
    if (CZoneManager* zones = GetRunningZoneManager())
    {
        // The table's array is kMaxName + 1 long: zero-filling it first and copying at most
        // kMaxName characters leaves it terminated.
        char (&saveName)[CZoneTable::kMaxName + 1] = zones->GetTable().m_saveName;
        std::fill(std::begin(saveName), std::end(saveName), '\0');
        name.copy(saveName, CZoneTable::kMaxName);
    }
    CDiskSaveFileLayer disk;
    const CSavedGames saves(CSavedGames::GetUserSaveFolder(), disk);
    CFile existing;
    // Whether the slot's zone file opens decides the overwrite question; the file is only opened
    // to test that it exists.
    if (existing.OpenPath(saves.GetZonePath(slot).c_str(), FILE_READ))
    {
        existing.Close();
        OpenPopup(kOverwritePopup, POPUP_YES);
        m_overwritePending = true;
        ForgetPendingInput();
        return;
    }
    OpenNotice();
}

void CSaveScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    const bool slotButton = controlId >= SAVE_SLOT_FIRST && controlId < SAVE_SLOT_FIRST + CSaveSlotList::kSlots;
    const bool nameBox = controlId >= SAVE_NAME_FIRST && controlId < SAVE_NAME_FIRST + CSaveSlotList::kSlots;
    // While the notice shows or the save runs, every event is ignored.
    if (m_saveState != STATE_IDLE)
        return;
    if (event == UI_EVENT_INPUT && param == UI_ACTION_BACK && slotButton)
    {
        const CUIControl* back = GetControl(SAVE_BACK);
        if (back != nullptr && back->IsEnabled())
            Focus(SAVE_BACK);
        return;
    }
    if (event == UI_EVENT_CANCEL && nameBox)
    {
        FreeSlots(controlId - SAVE_NAME_FIRST);
        return;
    }
    if (event != UI_EVENT_ACTIVATE)
        return;
    // With a popup open, only its Yes and No act; any other activation is swallowed.
    if (m_popup != kNoHandle)
    {
        if (controlId == POPUP_YES && m_overwritePending)
        {
            m_overwritePending = false;
            OpenNotice();
        }
        else if (controlId == POPUP_YES)
        {
            // The result has been seen.
            const int32_t slot = m_chosenSlot;
            ClosePopup();
            FreeSlots(slot);
        }
        else if (controlId == POPUP_NO && m_overwritePending)
        {
            m_overwritePending = false;
            const int32_t slot = m_chosenSlot;
            ClosePopup();
            // No to overwriting: the box still shows the typed name, so the stored names are read
            // back before returning to slot choice.
            CSaveSlotList::Refresh(SAVE_NAME_FIRST, SAVE_DATE_FIRST);
            FreeSlots(slot);
        }
        return;
    }
    if (controlId == SAVE_BACK)
    {
        ShowControl(SCREEN_SAVE, false);
        if (CMissionController* missions = FindMissionController())
            missions->StopScene();
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
    }
    else if (slotButton && m_chosenSlot == -1)
    {
        ChooseSlot(controlId - SAVE_SLOT_FIRST);
    }
    else if (nameBox && controlId - SAVE_NAME_FIRST == m_chosenSlot)
    {
        AcceptName(m_chosenSlot);
    }
}

void CSaveScreen::Update()
{
    if (m_saveState == STATE_NOTICE)
    {
        m_saveState = STATE_SAVE;
        return;
    }
    if (m_saveState != STATE_SAVE)
        return;
    // Back to idle before the save, so the result popup's button is handled once it opens.
    m_saveState = STATE_IDLE;
    CClock& clock = GetClock();
    const uint32_t start = clock.GetMilliseconds();
    m_lastSaveDone = SaveGame(m_chosenSlot).m_result == SAVE_DONE;
    // Unsigned subtraction stays correct across a clock wrap. A 500 ms save sleeps 1500 ms more; a
    // save of 2000 ms or longer does not sleep.
    const uint32_t took = clock.GetMilliseconds() - start;
    if (took < kNoticeMs)
        clock.Sleep(kNoticeMs - took);
    OpenPopup(kCompletePopup, POPUP_YES);
    // What the save came to: done, or failed with the slot's old save kept.
    ShowControl(kSaveDoneText, m_lastSaveDone);
    ShowControl(kSaveFailedText, !m_lastSaveDone);
    // Refreshed so the chosen slot shows its new name and date beneath the result.
    CSaveSlotList::Refresh(SAVE_NAME_FIRST, SAVE_DATE_FIRST);
    StartInputGuard();
}
