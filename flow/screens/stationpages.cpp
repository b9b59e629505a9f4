/*
 * Looks up the running world's station economy, its component library and definitions through
 * chains that tolerate nulls, so each helper returns null or a placeholder rather than failing
 * when no zone manager is running. The name helpers prefer the string table's text and fall back
 * to the raw byte name. The gem-bar helpers work on the front end's three station bars: Show sets
 * width and colour, Update sets value and place (the stores page calls it each frame), and Hide
 * ends them.
 */
#include "stationpages.h"

#include "componentcategory.h"
#include "componentlibrary.h"
#include "game.h"
#include "hud.h"
#include "hudbar.h"
#include "pagehost.h"
#include "screentexts.h"
#include "stationeconomy.h"
#include "vector2.h"
#include "zonemanager.h"

namespace
{
// The gem bars' fill colours, by kind, out of 255: the gems' own light colours as they are drawn
// in flight and on the heads-up display (gold, ruby, diamond), so that each bar reads as its gem.
constexpr float kGemColours[3][3] = {{255, 216, 74}, {255, 90, 120}, {154, 246, 255}};
} // namespace

CStationEconomy* FindStationEconomy()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr ? &zones->GetStationEconomy() : nullptr;
}

const CComponentLibrary* FindStationLibrary()
{
    const CStationEconomy* economy = FindStationEconomy();
    return economy != nullptr ? economy->GetComponentLibrary() : nullptr;
}

const CComponentDef* FindComponentDef(int32_t type, int32_t definition)
{
    const CComponentLibrary* library = FindStationLibrary();
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    return category != nullptr ? category->GetItem(definition) : nullptr;
}

std::u16string CategoryName(int32_t type)
{
    const CComponentLibrary* library = FindStationLibrary();
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    if (category == nullptr)
        return u"...";
    // The string table's text wins; an empty result means it has none, and the category's byte
    // name is widened one char at a time, the unsigned char cast keeping bytes 128-255 as U+0080
    // to U+00FF instead of sign-extending them.
    std::u16string name = ScreenString(category->GetDisplayText());
    if (name.empty())
        for (char c : category->GetName())
            name += static_cast<char16_t>(static_cast<unsigned char>(c));
    return name;
}

std::u16string DefinitionName(int32_t type, int32_t definition)
{
    const CComponentDef* def = FindComponentDef(type, definition);
    if (def == nullptr)
        return u"...";
    std::u16string name = ScreenString(def->m_displayName);
    if (name.empty())
        for (char c : def->m_ident)
            name += static_cast<char16_t>(static_cast<unsigned char>(c));
    return name;
}

void ShowStationGemBars(CPageHost& frontEnd, int32_t barWidth)
{
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        CHudBar& bar = frontEnd.GetStationGemBar(kind);
        bar.m_barWidth = barWidth;
        for (int32_t c = 0; c < 3; ++c)
            bar.m_fillColour[c] = kGemColours[kind][c] / 255.0f;
        bar.Show();
    }
}

void UpdateStationGemBars(CPageHost& frontEnd, const float x[3], float y)
{
    CStationEconomy* economy = FindStationEconomy();
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        CHudBar& bar = frontEnd.GetStationGemBar(kind);
        // Filled against the economy's gem cap; with no economy each bar reads empty instead of
        // keeping an old stock.
        bar.SetValue(static_cast<float>(CStationEconomy::kMaxGems),
                     economy != nullptr ? static_cast<float>(economy->GetGemStock(kind)) : 0.0f);
        CVector2 at(x[kind], y);
        bar.SetPosition(at);
        bar.Show();
    }
}

void HideStationGemBars(CPageHost& frontEnd)
{
    for (int32_t kind = 0; kind < 3; ++kind)
        frontEnd.GetStationGemBar(kind).Hide();
}

void SetPageHudShown(bool shown)
{
    CGame* game = GetGame();
    CGameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (hud == nullptr)
        return;
    // Hiding works on any heads-up display, but showing only sets the flag on a CHud; a display of
    // another kind stays as it is.
    if (!shown)
        hud->SetVisible(false);
    else if (auto* own = dynamic_cast<CHud*>(hud))
        own->SetVisibleFlag(true);
}
