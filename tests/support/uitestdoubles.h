// Doubles for the user interface's tests: a control that records every call the manager and its
// window make on it (and answers as the test sets), placed in the manager's table like any other
// control, and a fixture with a UI manager on a batch-recording renderer, a console, a game for
// the actions, an injected clock and a test skin loaded from a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batchrenderer.h"
#include "console.h"
#include "gametestdoubles.h"
#include "spritemanager.h"
#include "tempfolder.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "uitooltip.h"
#include "uiwindow.h"

// A control of any kind (a button by default) that logs its calls as "name:argument" and answers
// what the test sets. It takes the focus while visible and enabled.
class CLoggingControl final : public CUIControl
{
public:
    CLoggingControl(UIHandle handle, std::vector<std::string>& log, const std::string& name,
                    UIControlType type = UI_CONTROL_BUTTON)
        : CUIControl(handle), m_log(log), m_name(name), m_type(type)
    {
    }
    ~CLoggingControl() override { m_log.push_back(m_name + ":deleted"); }

    void Close() override { Log("close"); }
    bool OnMouseDown(const CUIPoint& point) override { return Log("down", point, m_takesPress); }
    bool OnClick(const CUIPoint& point) override
    {
        const bool taken = Log("click", point, m_takesClick);
        // Last, as a screen's handler would run: it may delete this control.
        if (m_onClick)
            m_onClick();
        return taken;
    }
    bool Draw(float) override
    {
        Log("draw");
        return m_drawResult;
    }
    bool OnChar(int32_t character) override
    {
        Log("char", std::to_string(character));
        return true;
    }
    bool OnAction(int32_t action) override
    {
        Log("action", std::to_string(action));
        return true;
    }
    bool TakeFocus() override
    {
        if (!m_visible || !m_enabled || m_type == UI_CONTROL_TOOLTIP)
            return false;
        m_focused = true;
        return true;
    }
    bool OnHover() override { return m_visible && m_enabled; }
    void KillFocus() override
    {
        Log("killfocus");
        m_focused = false;
    }
    // The rectangle, relative to the window's client area, when the control has a parent.
    bool HitTest(const CUIPoint& point) override
    {
        if (!m_visible)
            return false;
        CUIRect rect = m_rect;
        if (GetParent() != nullptr)
        {
            CUIRect client;
            GetParent()->GetClientRect(client);
            rect.x += client.x;
            rect.y += client.y;
        }
        return rect.Contains(point);
    }
    void OnFocusGained() override { Log("focusgained"); }
    UIControlType GetType() const override { return m_type; }

    CUIRect m_rect;
    // Runs once a click is logged, like the screen's handler a button calls.
    std::function<void()> m_onClick;
    bool m_takesPress = false;
    bool m_takesClick = true;
    bool m_drawResult = true;

private:
    void Log(const std::string& call, const std::string& argument = "")
    {
        m_log.push_back(m_name + ":" + call + (argument.empty() ? "" : ":" + argument));
    }
    bool Log(const std::string& call, const CUIPoint& point, bool answer)
    {
        Log(call, std::to_string(point.x) + "," + std::to_string(point.y));
        return answer;
    }

    std::vector<std::string>& m_log;
    std::string m_name;
    UIControlType m_type;
};

// A skin file with every piece: window style s has its pieces at x = 32 * s, the rest below; the
// window border is 4 wide and 5 high, the caption 16 high, the close box 12 by 10. Each line of
// leaveOut (a key, or a block name) is left out of the file.
std::string MakeTestSkin(const std::vector<std::string>& leaveOut = {});

class CUITest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the skin file data/gui/<name>.skin in the working folder.
    void WriteSkin(const std::string& name, const std::string& text);
    // Makes the font "data/gui/<name>" loadable: the printable ASCII codes on one 128 x 64 page,
    // each glyph 6 x 8 with an advance of 7.
    void AddTestFont(const std::string& name);
    // A window of the manager's, placed in a layer and shown.
    UIHandle AddShownWindow(int32_t layer, const CUIRect& rect, bool bordered = true);
    // A logging control put into the manager's table (and into a window when one is given).
    CLoggingControl* AddLoggingControl(const std::string& name, UIHandle window = kNoHandle,
                                       UIControlType type = UI_CONTROL_BUTTON);
    // A tooltip of the manager's with the control id and text (hidden until shown), in the window.
    CUITooltip* AddTooltip(UIHandle window, int32_t controlId, const CUIRect& rect = CUIRect(),
                           const char16_t* text = u"Hint");
    // Queues a mouse event in back-buffer pixels, as the window procedure does.
    void QueueMouse(int32_t x, int32_t y, int32_t flags);
    // One frame of the user interface: the clock moves on by the given milliseconds first.
    void Frame(uint32_t ms = 40);
    // The last console line; empty when none.
    std::string LastConsoleLine() const;
    bool ConsoleHas(const std::string& line) const;

    CTempFolder m_folder;
    std::filesystem::path m_oldWorkingFolder;
    CBatchRenderer m_renderer;
    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    bool m_oldConstrainMouse = false;
    std::unique_ptr<CUIManager> m_ui;
    std::vector<std::string> m_log;
};
