// One labelled bar of the heads-up display: an icon sprite above a filled rectangle that shows a
// value against its maximum, growing from the bar's foot. Past an alarm level (a share of the
// maximum above or below a threshold) the bar is flashing and its icon blinks. The heads-up
// display keeps nine, the front end three for the station's gem stocks, and the zone map plain
// ones (no icon) as node markers that blink as a whole.
//
// The bar places itself at the screen's bottom-right corner plus its offset, in the world's
// pixels (the camera's view is the screen's top-left corner); the front end's bars are drawn in
// virtual-screen pixels, scaled by the screen scale. Nothing is updated or drawn while a chat
// window waits (the mission state's m_chatWindowDone) or while the game flow has switched the
// bars off (its flags' m_barsEnabled).
#pragma once

#include <cstdint>
#include <memory>

#include "vector2.h"

class CBlock;
class CSpriteDef;
class CSpriteInstance;

class CHudBar
{
public:
    // Icons are drawn in this sprite layer.
    static constexpr int32_t kIconLayer = 16;
    // Game milliseconds between two blinks.
    static constexpr uint32_t kBlinkPeriod = 250;

    CHudBar();
    ~CHudBar();
    CHudBar(const CHudBar&) = delete;
    CHudBar& operator=(const CHudBar&) = delete;

    // A bar block: its icon's sprite definition and frame from the child block "icon" (else
    // "block"), "barWidth", "barHeight", "offset", "flashOnLessThan" and "flashOnGreaterThan";
    // grey colours. A bar without an icon block is a bar without an icon.
    void Load(const CBlock& block);
    // A bar without an icon: 5 x 50, green on near black, flashing above its maximum, anchored
    // at the view's top-left corner.
    void InitPlain();

    // The value is kept within 0 and the maximum.
    void SetValue(float maximum, float value);
    // Places the bar's foot at the point; with an icon the icon goes there and the point (the
    // caller's too) rises by the icon's height first.
    void SetPosition(CVector2& point);
    // A bar takes part only while the game's heads-up display is visible.
    void Show();
    void Hide();

    // Per frame: the bar follows the screen's corner and its icon blinks while it is past an
    // alarm level.
    void Update();
    // Per frame for a blinking plain bar: the fill shows and hides every 250 ms.
    void UpdateBlink();
    // The view's top-left corner in the world's pixels; scaled draws in virtual-screen pixels.
    void Draw(int32_t viewX, int32_t viewY, bool scaled);

    float GetValue() const { return m_value; }
    float GetMaximum() const { return m_maximum; }
    const CVector2& GetPosition() const { return m_position; }
    // The value lay past an alarm level at the last update.
    bool IsFlashing() const { return m_flashing; }
    bool IsShown() const { return m_shown; }
    bool HasIcon() const { return m_pIcon != nullptr; }
    bool IsIconVisible() const { return m_iconVisible; }
    // The screen's bottom-right corner in the world's pixels: the anchor of every piece of the
    // heads-up display.
    static CVector2 GetViewCorner();

    // Filled and empty colours, red, green and blue from 0 to 1.
    float m_fillColour[3] = {0.0f, 0.0f, 0.0f};
    float m_backgroundColour[3] = {0.0f, 0.0f, 0.0f};
    // From the screen's bottom-right corner.
    CVector2 m_offset;
    int32_t m_barWidth = 0;
    int32_t m_barHeight = 0;
    // Alarm levels on value / maximum; 0 switches one off.
    float m_flashOnLessThan = 0.0f;
    float m_flashOnGreaterThan = 0.0f;

private:
    // The share of the maximum, 0 without one.
    float GetRatio() const;
    void SetIconVisible(bool visible);
    void ToggleIcon(uint32_t now);

    std::unique_ptr<CSpriteDef> m_pIconDef;
    std::unique_ptr<CSpriteInstance> m_pIcon;
    float m_maximum = 1.0f;
    float m_value = 0.0f;
    CVector2 m_position;
    uint32_t m_lastBlinkTime = 0;
    bool m_blinkPhase = false;
    bool m_drawFill = false;
    bool m_drawBackground = false;
    bool m_flashing = false;
    bool m_shown = false;
    bool m_iconVisible = false;
};
