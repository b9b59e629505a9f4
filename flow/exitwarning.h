// The Escape key and the exit warning. The game-flow controller reads Escape itself, not the
// user interface: in play (and in the tutorial's front-end steps) it opens the exit warning, a
// small popup that stops the game and offers the main menu, quitting or going on; on the front
// end's screens it is a back key with a fixed place to go from each screen.
#pragma once

#include <cstdint>

#include "uitypes.h"

class CFrontEnd;

class CExitWarning
{
public:
    // Controls of "data/frontend/exitwarning.txt".
    enum : int32_t
    {
        WARNING_WINDOW = 100,
        WARNING_MAIN_MENU = 102,
        WARNING_QUIT = 103,
        WARNING_RESUME = 104,
        WARNING_MARKER = 105,
        WARNING_MESSAGE = 106,
    };
    static constexpr const char* kLayout = "data/frontend/exitwarning.txt";
    static constexpr uint32_t kGuardMs = 250;
    static constexpr uint32_t kBlinkMs = 250;
    // DirectInput's code of the Escape key.
    static constexpr int32_t kEscapeKey = 1;

    explicit CExitWarning(CFrontEnd& frontEnd) : m_frontEnd(frontEnd) {}

    // Once per frame from the flow, before anything else of it: while the popup is open its
    // marker blinks and the answer is true, and nothing else of the flow may run this frame
    // (not the mission controller, whose lessons would count the keys that move between the
    // popup's buttons, nor a mode request, which waits until the popup has closed).
    bool UpdatePopup();
    // Escape, read by the flow after the frame's mode request has been carried out: true when
    // it opened the popup, and the rest of the flow waits for the next frame. On a front-end
    // screen it goes back (false: the new screen's update runs). `blockingScene` says whether a
    // scene that holds the game was playing as the frame began.
    bool UpdateEscape(bool blockingScene);

    bool IsOpen() const { return m_popup != kNoHandle; }
    UIHandle GetPopup() const { return m_popup; }
    // The popup's event handling (only activations count).
    void OnEvent(int32_t controlId, int32_t event);
    // Escape on a front-end screen, as its table says; public for the screens' tests.
    void EscapeFrontEnd();

private:
    static void EventCallback(void* userData, int32_t controlId, int32_t event, int32_t param);
    // Nothing to stop Escape in play: the world and the player free, no chat, nothing busy.
    bool CanEscapeInPlay(bool blockingScene) const;
    bool CanEscapeFrontEnd(bool blockingScene) const;
    // In play, a game already lost refuses the popup.
    bool IsGameLost() const;
    bool IsEscapePressed() const;
    void Open();
    void Close();
    void UpdateBlink();

    CFrontEnd& m_frontEnd;
    UIHandle m_popup = kNoHandle;
    int32_t m_savedFocus = kNoHandle;
    UIEventCallback m_savedEventCallback = nullptr;
    uint32_t m_blinkTime = 0;
    uint32_t m_escapeGuardTime = 0;
    // Escape went down while a scene held the game (it skipped the scene): it counts again only
    // once it has been let go, or the press that ended the intro would pause the first frame of
    // play.
    bool m_escapeHeldOverScene = false;
};
