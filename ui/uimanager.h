#pragma once
// The one owner of the skinned user interface, reached through g_pUIManager. It keeps every
// control in a table of 1,024 handles and the top-level windows in four layers that draw inside
// sprite layers 4, 10, 16 and 19 (the head of a layer is its front window), decides which control
// has the keyboard focus, turns the game's actions, the typed characters and the mouse events of
// the renderer's queues into calls on windows and controls, draws the mouse cursor, pulses the
// highlight colour of focused controls, and holds what the skin gives: its texture rectangles and
// sizes, the system font and UI fonts 0 to 3, and the five default sounds. Controls report to the
// active screen through the one installed UIEventCallback. Everything runs on the main thread.
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "appservices.h"
#include "font.h"
#include "renderer.h"
#include "stringtable.h"
#include "uicontrol.h"
#include "uiquads.h"
#include "uitypes.h"
#include "widestring.h"

class CBlock;
class CConsole;
class CGameControls;
class CUI3DWindow;
class CUIWindow;
struct CUIAlertPage;

// Entries of the skin's texture-rectangle table.
enum : int32_t
{
    UV_WINDOW = 0, // + style * UV_WINDOW_PIECES + piece
    UV_WINDOW_PIECES = 11,
    UV_TOOLTIP = 44,
    UV_ALERT_BOX = 54,
    UV_CONVERSATION = 63,
    UV_MOUSE_NORMAL = 73,
    UV_MOUSE_WAIT = 74,
    UV_LIST_LEFT_ARROW = 75,
    UV_LIST_RIGHT_ARROW = 76,
    UV_TABLE_SIZE = 77,
};

// The pieces of one window style, in table order.
enum UIWindowPiece : int32_t
{
    WINDOW_PIECE_TL_CORNER = 0,
    WINDOW_PIECE_TR_CORNER,
    WINDOW_PIECE_BL_CORNER,
    WINDOW_PIECE_BR_CORNER,
    WINDOW_PIECE_TOP,
    WINDOW_PIECE_LEFT,
    WINDOW_PIECE_RIGHT,
    WINDOW_PIECE_BOTTOM,
    WINDOW_PIECE_CLOSE_BOX,
    WINDOW_PIECE_CAPTION,
    WINDOW_PIECE_BACKGROUND,
};

// The skin's sizes in pixels; the optional ones are 0 when the skin leaves them out.
struct CUISkinMetrics
{
    int32_t windowBorderWidth = 0;
    int32_t windowBorderHeight = 0;
    int32_t buttonBorderWidth = 0;
    int32_t buttonBorderHeight = 0;
    int32_t windowCaptionHeight = 0;
    int32_t closeBoxWidth = 0;
    int32_t closeBoxHeight = 0;
    int32_t listButtonArrowWidth = 0;
    int32_t conversationBorderWidth = 0;
    int32_t conversationBorderHeight = 0;
    int32_t conversationFlashyThingWidth = 0;
    int32_t conversationFlashyThingHeight = 0;
    int32_t tooltipBorderWidth = 0;
    int32_t tooltipBorderHeight = 0;
    int32_t tooltipSpeechBubbleWidth = 0;
    int32_t tooltipSpeechBubbleHeight = 0;
    int32_t alertBoxBorderWidth = 0;
    int32_t alertBoxBorderHeight = 0;
};

// The skin's default sounds, in their order.
enum UISound : int32_t
{
    UI_SOUND_SELECT = 0,
    UI_SOUND_BACKOUT,
    UI_SOUND_INCDEC,
    UI_SOUND_NAVIGATE,
    UI_SOUND_ALERT,
    UI_SOUND_COUNT,
};

class CUIManager final : public CShellUIManager
{
public:
    static constexpr int32_t kNumHandles = 1024;
    static constexpr int32_t kNumLayers = 4;
    static constexpr int32_t kNumFonts = 4;
    // An action held down fires again each time more than this has passed.
    static constexpr uint32_t kRepeatMs = 350;
    // A click needs more than this since the previous click attempt.
    static constexpr uint32_t kClickGuardMs = 250;
    static constexpr int32_t kCursorSize = 16;

    CUIManager();
    // Deletes whatever controls are left (Shutdown has closed the windows of the layers).
    ~CUIManager() override;
    CUIManager(const CUIManager&) = delete;
    CUIManager& operator=(const CUIManager&) = delete;

    // Lifetime.
    void Shutdown() override;
    bool SetSkin(const char* name) override;
    // Raises (true) or lowers (false, never below 0) the cursor's show count; returns it.
    int32_t ShowMouseCursor(bool show) override;
    void RegisterLayerDraws(CShellSpriteManager& sprites) override;

    // Per frame, in this order; the drawing comes later, from the sprite layers.
    void UpdateTime() override;
    void ProcessKeyInput() override;
    void ProcessMouseInput() override;
    void DrawLayer(int32_t layer, float depth);
    // The left button is down (pressed over the user interface).
    bool IsLeftMouseHeld() override { return m_leftPressed; }
    // The right button is down; it stands for the back action.
    bool IsRightMouseDown() const { return m_rightButtonDown; }

    // Creating windows; the out handle is the slot taken, -1 when the table is full. A new window
    // is in no layer until SetWindowLayer puts it there.
    bool AddWindow(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                   bool alphaTest, bool alphaBlend, const char* caption, int32_t windowStyle, UIHandle& handle,
                   void* userData, UIWindowCloseCallback onClose, UIWindowDrawCallback onDraw);
    bool AddWindow3D(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                     const char* caption, UIHandle& handle, void* userData, UIWindowCloseCallback onClose,
                     void (*renderCallback)(CUI3DWindow* window, void* userData));

    // Creating controls, with the same out handle and answer as the windows; a control whose Create
    // refuses (a picture that does not load) is deleted and its slot emptied.
    bool AddButton(const CUIRect& rect, const char16_t* caption, StringHandle captionId, bool centered, bool alphaTest,
                   bool alphaBlend, bool sticky, int32_t fontId, const char* selectSound, const char* backoutSound,
                   void* userData, UIHandle& handle);
    bool AddImageButton(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                        bool alphaBlend, bool bordered, bool stick, void* userData, UIHandle& handle);
    bool AddStaticImage(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                        bool alphaBlend, UIHandle& handle);
    bool AddStaticText(const CUIPoint& position, int32_t fontId, const char16_t* text, StringHandle textId,
                       UIHandle& handle);
    bool AddTextBox(const CUIRect& rect, bool bordered, bool singleChar, bool singleWord, bool scroll,
                    int32_t scrollDelay, const char16_t* text, StringHandle textId, int32_t fontId, bool alphaTest,
                    bool alphaBlend, UIHandle& handle);
    bool AddTooltip(const CUIRect& rect, bool bordered, int32_t fontId, const char16_t* text, StringHandle textId,
                    bool speechBubble, UIHandle& handle);
    // Pages given line by line carry handle -1; the others are the string table's texts.
    bool AddAlertBox(const CUIRect& rect, int32_t fontId, std::vector<CUIAlertPage> pages, int32_t speechBubbleId,
                     int32_t speechBubbleX, int32_t speechBubbleY, UIHandle& handle);
    // A length above the field's 256 characters is cut to it.
    bool AddEditBox(const CUIRect& rect, bool bordered, bool alphaTest, bool alphaBlend, uint32_t maxStringLength,
                    int32_t completedFocusControl, int32_t cancelledFocusControl, int32_t fontId, void* userData,
                    UIHandle& handle);
    // The options pass to the list button; a number range (low to high) takes their place.
    bool AddListButton(const CUIRect& rect, std::vector<CWideString> options, std::vector<StringHandle> optionIds,
                       bool useNumberRange, int32_t numberLow, int32_t numberHigh, bool bordered, bool centered,
                       bool wrapAround, bool alphaTest, bool alphaBlend, int32_t fontId, void* userData,
                       UIHandle& handle);

    // Layout files (uilayout.cpp): every "window" block of the file with the controls inside it,
    // windows hidden and in their layers, controls shown inside them and handed userData where
    // they report events; an empty file loads with nothing made. A file that cannot be read
    // (missing, unreadable, too large) makes nothing and answers false, with a console line
    // naming it; what that costs is the screen's to say: a required layout ends the run as a data
    // error, any other leaves its screen without those controls.
    bool LoadLayout(const char* path, void* userData);
    // One parser per keyword: reads the block, creates the control and answers whether it did.
    // A control without one of its required keys (a rectangle, a picture) is left out, with a
    // console line naming the keyword and the key. A tooltip block without "speechbubble" gets a
    // plain box, as a tooltip made in code does.
    bool ParseWindow(const CBlock& block, UIHandle& handle, bool topLevel);
    bool ParseButton(const CBlock& block, UIHandle& handle);
    bool ParseImageButton(const CBlock& block, UIHandle& handle);
    bool ParseStaticImage(const CBlock& block, UIHandle& handle);
    bool ParseStaticText(const CBlock& block, UIHandle& handle);
    bool ParseTextBox(const CBlock& block, UIHandle& handle);
    bool ParseTooltip(const CBlock& block, UIHandle& handle);
    bool ParseAlertBox(const CBlock& block, UIHandle& handle);
    bool ParseEditBox(const CBlock& block, UIHandle& handle);
    bool ParseListButton(const CBlock& block, UIHandle& handle);
    void ParseCommonIds(const CBlock& block, CUIControl& control);

    // Handles.
    UIHandle FindFreeHandle() const;
    // Null for an empty slot or a handle outside 0 to 1023.
    CUIControl* GetControl(UIHandle handle) const;
    // The lowest handle whose control has the id; false (handle untouched) when none has.
    bool FindHandle(int32_t controlId, UIHandle& handle) const;
    void CloseControl(UIHandle handle);
    void DismissControl(UIHandle handle);
    // Unlinks the control from its window or layer, empties its slot and deletes it.
    void DeleteControl(CUIControl* control);
    // Every control that is not a window, then the windows, in handle order.
    void DestroyAllControls();

    // Layers of top-level windows.
    bool SetWindowLayer(UIHandle handle, int32_t layer);
    bool RemoveWindowFromLayer(UIHandle handle);
    void BringToFront(int32_t handle) override;
    void SendToBack(int32_t handle) override;

    // Focus. kNoHandle gives it to the first window of layers 2, 1, 0 that takes it.
    bool SetFocus(int32_t handle) override;
    bool FocusFirstInLayer(int32_t layer);
    int32_t GetFocusedControlId() const;
    int32_t GetFocusedHandle() override;

    void SetEventCallback(UIEventCallback callback) { m_eventCallback = callback; }
    UIEventCallback GetEventCallback() const { return m_eventCallback; }
    // Hands an event to the installed callback, when there is one.
    void RaiseEvent(void* userData, int32_t controlId, int32_t event, int32_t param) const;

    void GetMousePosition(int32_t& x, int32_t& y) const;
    // Loads the default sounds again by name, after the audio engine restarted.
    void ReloadSounds();

    // Fonts: UI font 0 to 3 when the skin loaded it, else null; the system font always (it draws
    // nothing while not loaded).
    CFont& GetSystemFont() override { return m_systemFont; }
    CFont* GetFont(int32_t index) override;
    // The font a control's fontId names: -1 the system font, 0 to 3 the UI fonts. An id naming a
    // font the skin did not load also gives the system font, so that the control's text still shows.
    CFont& GetControlFont(int32_t fontId);

    // The skin, as the controls draw with it.
    const TextureHandle* GetSkinTexture() const { return &m_skinTexture; }
    const CUIUVRect& GetUV(int32_t entry) const { return m_uvTable[entry]; }
    const CUISkinMetrics& GetMetrics() const { return m_metrics; }
    uint32_t GetHighlightColour() const { return m_highlightColour; }
    int32_t GetDefaultSound(int32_t sound) const { return m_defaultSoundIds[sound]; }
    // The UI clock: the wall clock taken once per frame.
    uint32_t GetFrameTime() const { return m_frameTime; }
    bool IsAlertBoxShowing() const { return m_alertBoxShowing; }
    void SetAlertBoxShowing(bool showing) { m_alertBoxShowing = showing; }
    // An action's repeat starts over at the UI clock (an edit box moving the focus by a typed
    // arrow key, so that the same press does not count twice).
    void RestartActionRepeat(int32_t action);

    // The skin loader: the texture "data/gui/<name>.tga" and the block file "data/gui/<name>.skin".
    bool LoadSkin(const char* name);
    // Everything of the skin file past its texture: rectangles (for a texture of the given size),
    // sizes, fonts and default sounds; false when a required piece is missing.
    bool ReadSkin(const CBlock& skin, float width, float height);
    bool ReadWindowSkin(int32_t style, float width, float height, const CBlock& block);
    bool ReadTooltipSkin(float width, float height, const CBlock& block);
    bool ReadAlertBoxSkin(float width, float height, const CBlock& block);
    bool ReadConversationSkin(float width, float height, const CBlock& block);

    // The shell's view of the console's window and of windows by handle.
    bool AddConsoleWindow(CConsole& console, int32_t& handle) override;
    void RemoveWindow(int32_t handle) override;
    void ShowControl(int32_t handle, bool show) override;

    // The windows of a layer, front first.
    const std::vector<CUIWindow*>& GetLayer(int32_t layer) const { return m_layers[layer]; }
    int32_t GetCursorShowCount() const { return m_cursorShowCount; }
    uint32_t GetPulse() const { return m_pulse; }

    // A new control of the class, made with its handle and the further arguments, in the lowest
    // free slot; null when none can be made (the handle is -1 when the table is full). Every
    // create operation starts here, then runs the class's Create.
    template <class Control, class... Args> Control* MakeControl(UIHandle& handle, Args&&... args)
    {
        handle = FindFreeHandle();
        if (handle == kNoHandle)
            return nullptr;
        Control* control = new (std::nothrow) Control(handle, std::forward<Args>(args)...);
        m_controls[handle].reset(control);
        return control;
    }

private:
    // Empties the slot of a control whose Create refused, deleting it.
    void DiscardControl(UIHandle handle);
    // Runs the Create of a control just made in a slot, discarding it when that refuses.
    template <class Control, class... Args> bool AddControl(UIHandle& handle, Args&&... args)
    {
        Control* control = MakeControl<Control>(handle);
        if (control == nullptr)
            return false;
        if (!control->Create(std::forward<Args>(args)...))
        {
            DiscardControl(handle);
            return false;
        }
        return true;
    }
    CUIWindow* GetWindow(UIHandle handle) const;
    // The windows of a layer, front first, as they stand now.
    std::vector<CUIControlRef> LayerRefs(int32_t layer) const;
    // Takes a window out of whichever layer lists it; false when none did.
    bool UnlinkFromLayers(CUIWindow* window);
    CGameControls* GetGameControls() const;
    // The focused control is about to lose the focus: an edit box switches the game's keys back on.
    void GiveKeysBackFromEditBox();
    void ConfineCursor();
    void ReleaseCursor();

    enum class CWalk
    {
        Move,
        Press,
        Click,
    };
    void RunMouseWalk(CWalk walk);

    bool ReadRects(const CBlock& block, const char* const* keys, int32_t count, int32_t firstEntry, float width,
                   float height);
    bool ReadRect(const CBlock& block, const char* key, int32_t entry, float width, float height);
    // Releases what a failed skin load leaves and answers false.
    bool FailSkin();
    // Logs the file that failed the skin and what is wrong with it, and notes it for start-up,
    // which cannot go on without its skin.
    void ReportSkinProblem(const std::string& file, const std::string& problem);
    void LoadDefaultSounds(const CBlock& skin);

    uint32_t m_repeatTimes[6] = {};
    UIEventCallback m_eventCallback = nullptr;
    CUIPoint m_mousePos;
    CUIPoint m_prevMousePos;
    TextureHandle m_skinTexture = -1;
    std::unique_ptr<CUIControl> m_controls[kNumHandles];
    CUIUVRect m_uvTable[UV_TABLE_SIZE];
    CUISkinMetrics m_metrics;
    std::vector<CUIWindow*> m_layers[kNumLayers];
    CUIControl* m_focusedControl = nullptr;
    CFont m_systemFont;
    CFont m_fonts[kNumFonts];
    uint32_t m_pulse = 255;
    uint32_t m_highlightColour = 0xFFFFFFFFu;
    bool m_pulseRising = false;
    CUIPoint m_pressPos;
    uint32_t m_lastClickTime = 0;
    int32_t m_cursorShowCount = 1;
    bool m_leftPressed = false;
    bool m_rightButtonDown = false;
    bool m_cursorClipped = false;
    bool m_alertBoxShowing = false;
    uint32_t m_frameTime = 0;
    int32_t m_defaultSoundIds[UI_SOUND_COUNT] = {-1, -1, -1, -1, -1};
    std::string m_defaultSoundNames[UI_SOUND_COUNT];
    // What a skin file lacks, noted by its readers while they fail.
    std::string m_skinProblem;
};

// The one UI manager while it exists; the controls, the skin loader and the layer draws reach it here.
extern CUIManager* g_pUIManager;
