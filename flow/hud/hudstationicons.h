// The six station icons of the heads-up display: small signs at the screen's bottom-right
// corner that the station, its AI, the player ship and the tutorial show, blink or hide
// (the station busy docking, a turret firing, a jump ready, the station evading, ammunition
// running out); the sixth is the display's own and shows while any of the first four does.
// Each frame a shown icon that does not blink is shown steadily, and an icon that blinks
// toggles every half second of game time.
#pragma once

#include <cstdint>
#include <memory>

class CBlock;
class CSpriteDef;
class CSpriteInstance;

class CHudStationIcons
{
public:
    static constexpr int32_t kNumIcons = 6;
    // The display's own icon: shown while any of icons 0 to 3 is.
    static constexpr int32_t kSummaryIcon = 5;
    static constexpr uint32_t kBlinkPeriod = 500;
    static constexpr int32_t kBaseLayer = 16;

    CHudStationIcons();
    ~CHudStationIcons();
    CHudStationIcons(const CHudStationIcons&) = delete;
    CHudStationIcons& operator=(const CHudStationIcons&) = delete;

    // The "STATION_ICONS" block is the icons' sprite definition, one frame per icon, with
    // "drawPlane", "startFrame" and "iconPos<i>", each icon's offset from the screen's corner.
    // A sheet of fewer than six frames gives only that many icons; the others stay empty.
    void Load(const CBlock& block);
    // Per frame, also while the display is hidden.
    void Update();
    // Icon 0 to 5, or -1 for all. Showing works only while the game's heads-up display is
    // visible; hiding always.
    void Show(int32_t index);
    void Hide(int32_t index);
    // On: the icon blinks from now (shown). Off: it stops blinking and stays as it is.
    void SetBlink(bool on, int32_t index);

    bool IsShown(int32_t index) const;
    bool IsBlinking(int32_t index) const;
    // Whether the icon's sprite is visible at the moment; false for an icon that was not made.
    bool IsIconVisible(int32_t index) const;
    // The icons made from the sheet, at most six.
    int32_t GetIconCount() const;
    // Shows or hides the summary icon's sprite alone (the display's update).
    void SetSummaryVisible(bool visible);

private:
    struct CStationIcon
    {
        std::unique_ptr<CSpriteInstance> m_pIcon;
        uint32_t m_blinkSince = 0; // game ms; 0 not blinking
        bool m_shown = false;
    };
    static void SetVisible(CStationIcon& icon, bool visible);
    static bool IsVisible(const CStationIcon& icon);

    std::unique_ptr<CSpriteDef> m_pIconDef;
    uint32_t m_lastToggleTime = 0;
    CStationIcon m_icons[kNumIcons];
};
