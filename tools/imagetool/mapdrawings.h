// The zone map's and the backdrops' pictures: the map's node icons and markers (the player's
// ship and markers in blues and whites, the boss red, danger amber, the aliens' nodes and groups
// green and purple), each zone's small hyperspace picture and tiled map background in the zone's
// own hue, the backdrop pictures behind a level, the stars and the front end's glowing tile.
#pragma once

#include <vector>

#include "drawings.h"

void AppendMapDrawings(std::vector<CDrawing>& list);
