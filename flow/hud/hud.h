// The heads-up display of a running level: nine labelled bars (the ship's hull, shield, energy
// and cargo, the station's hull and its three gem stocks, the ship's battery), the radar in the
// screen's bottom-right corner and the six station icons, all placed each frame from that
// corner. The game makes one with every level (through the flow interface's CreateHud) and
// loads it from "data\hud.txt"; the ship, the station and the object manager feed it through
// CGameHud, and the game flow shows and hides it.
#pragma once

#include <cstdint>
#include <memory>

#include "flowinterface.h"
#include "hudbar.h"
#include "hudradar.h"
#include "hudstationicons.h"

class CHud final : public CGameHud
{
public:
    static constexpr int32_t kNumBars = HUD_BAR_COUNT;
    // The station's four bars (its hull and three gem stocks), hidden while the station's
    // display is not allowed.
    static constexpr int32_t kFirstStationBar = HUD_BAR_STATION;
    static constexpr int32_t kLastStationBar = HUD_BAR_STATION_VERY_RARE_GEMS;

    // The radar, the bars and the icons, hidden.
    CHud();
    ~CHud() override;
    CHud(const CHud&) = delete;
    CHud& operator=(const CHud&) = delete;

    // Reads the file's blocks one by one: a bar's block by the bar's keyword ("HEALTH_BAR" ...
    // "BATTERY_BAR", matched on the keyword's length), "RADAR" and "STATION_ICONS". A block that
    // does not parse is skipped; a bar without its block has no icon and no size.
    void Load(const char* fileName) override;
    // Shows or hides everything at once; shown while the mission controller keeps the station's
    // display back, the station's bars and icons stay hidden.
    void SetVisible(bool visible) override;
    bool IsVisible() override { return m_visible; }
    // The flag alone, with nothing shown or hidden: the zone map's node bars draw only while the
    // display counts as visible, and its radar and bars must stay off the map.
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    // Per frame in play and in the station menu, also while hidden.
    void Update() override;
    // Per frame after the sprites: the bars, unless the world is frozen (docked), the display
    // is hidden, a scene plays, a chat window waits or the game flow has the bars off.
    void Draw(int32_t viewX, int32_t viewY) override;

    void SetBarValue(HudBar bar, float maximum, float value) override;
    void ShowBar(HudBar bar, bool show) override;
    bool IsBarFlashing(HudBar bar) override;
    void ShowStationIcon(int32_t icon, bool show) override;
    void SetStationIconBlink(int32_t icon, bool blink) override;
    int32_t AddRadarBlip(CGameObject& object) override;
    void UpdateRadarBlip(int32_t blip, CGameObject& object) override;
    void RemoveRadarBlip(int32_t blip, CGameObject& object) override;

    // Bar 0 to 8; null for any other index.
    CHudBar* GetBar(int32_t index);
    CHudStationIcons* GetStationIcons() { return m_pStationIcons.get(); }
    CHudRadar* GetRadar() { return m_pRadar.get(); }

    // The file's keywords, in the order they are tried; the bars' come first, by index.
    static const char* const kBlockNames[];
    static constexpr int32_t kRadarBlock = kNumBars;
    static constexpr int32_t kStationIconsBlock = kNumBars + 1;
    static constexpr int32_t kNumBlockNames = kNumBars + 2;
    // The keyword a block's name starts with (compared without case), -1 for none.
    static int32_t MatchBlockName(const char* name);

private:
    std::unique_ptr<CHudRadar> m_pRadar;
    std::unique_ptr<CHudBar[]> m_bars;
    std::unique_ptr<CHudStationIcons> m_pStationIcons;
    bool m_visible = false;
};
