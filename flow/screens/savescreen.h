// The save screen: the six slots with their save names and dates. The player picks a slot, types
// a name of up to eight letters and saves the running game there, after a question when the slot
// already holds a save; a notice shows while the game is written, then what became of it.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

class CSaveScreen final : public CScreen
{
public:
    // Controls of "data/frontend/save.txt" and its popups.
    enum : int32_t
    {
        SAVE_BACK = 8001,
        SAVE_SLOT_FIRST = 8003,  // 8003-8008: slots 0-5
        SAVE_NAME_FIRST = 8009,  // 8009-8014: the slots' save names
        SAVE_DATE_FIRST = 8020,  // 8020-8025: the slots' dates
        POPUP_WINDOW = 100,
        POPUP_TEXT = 101,
        POPUP_YES = 102,         // also the save-complete popup's button
        POPUP_NO = 103,
    };
    enum : int32_t
    {
        STATE_IDLE = 0,
        STATE_NOTICE = 1, // the notice is drawn this frame
        STATE_SAVE = 2,   // the save runs in the next
    };
    static constexpr const char* kLayout = "data/frontend/save.txt";
    static constexpr const char* kOverwritePopup = "data/frontend/saveoverwrite.txt";
    static constexpr const char* kNoticePopup = "data/frontend/warning.txt";
    static constexpr const char* kCompletePopup = "data/frontend/savecomplete.txt";
    // The notice stays at least this long (real time).
    static constexpr uint32_t kNoticeMs = 2000;
    // The save screen's backdrop scene.
    static constexpr int32_t kBackdropScene = 21;

    explicit CSaveScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    // The save itself, a frame after its notice showed.
    void Update() override;

    int32_t GetChosenSlot() const { return m_chosenSlot; }
    int32_t GetSaveState() const { return m_saveState; }
    // Whether the last save was written.
    bool IsLastSaveDone() const { return m_lastSaveDone; }
    // A typed name as it is stored: its blanks taken out, at most eight letters; empty when it
    // cannot be a save's name ("..." or nothing).
    static std::string TakeSaveName(const std::string& typed);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void ChooseSlot(int32_t slot);
    void AcceptName(int32_t slot);
    // A name another slot's save already has.
    static bool IsNameTaken(int32_t slot, const std::string& name);
    void OpenNotice();
    // Back to choosing: the slot buttons usable, the names not, the slot's button focused.
    void FreeSlots(int32_t focusSlot);

    int32_t m_chosenSlot = -1;
    int32_t m_saveState = STATE_IDLE;
    bool m_overwritePending = false;
    bool m_lastSaveDone = false;
};
