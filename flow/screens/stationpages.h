#pragma once
// What the station's own pages (research, stores, the station's turrets) share: the running
// game's station economy and component library, the names the pages show for a component, and
// the station's gem stock drawn beside them as three bars.
#include <cstdint>
#include <string>

class CComponentDef;
class CComponentLibrary;
class CPageHost;
class CStationEconomy;

// The running world's station economy; null without a zone manager.
CStationEconomy* FindStationEconomy();
// The economy's component library; null without one.
const CComponentLibrary* FindStationLibrary();
// A definition of a component type; null for a type or index the library does not hold.
const CComponentDef* FindComponentDef(int32_t type, int32_t definition);
// The names the pages show: the category's display string and the definition's display text
// (the ident when the string table has no text for it).
std::u16string CategoryName(int32_t type);
std::u16string DefinitionName(int32_t type, int32_t definition);

// The three gem bars of the front end, in the fill colours the pages use, a bar width and shown.
void ShowStationGemBars(CPageHost& frontEnd, int32_t barWidth);
// Each bar k at its place with the stock of gem kind k.
void UpdateStationGemBars(CPageHost& frontEnd, const float x[3], float y);
void HideStationGemBars(CPageHost& frontEnd);
// The heads-up display counts as shown, so the gem bars draw, while nothing of its own shows
// over the page; or it is hidden.
void SetPageHudShown(bool shown);
