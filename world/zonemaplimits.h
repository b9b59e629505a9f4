#pragma once
// What the zone map can show, checked when the zones file is read: five zones (five pictures,
// five title texts), 72 node icons in either view, 75 resource bars and 75 dots for the link
// lines of the normal view from any node. A zones file past any of them is refused as a data
// error.
#include <string>
#include <vector>

class CZoneMapDef;

// False, with the problem naming the zone, when the maps need more than the zone map has.
bool CheckZoneMapLimits(const std::vector<const CZoneMapDef*>& maps, std::string& problem);
