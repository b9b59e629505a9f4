// The heads-up display's pictures: the nine bar icons (the ship's hull, shield, energy, cargo
// and battery in the player's blues and whites, the station, and the three gem stocks in the
// gems' own gold, ruby and diamond), the radar's frame and blip, and the six station icons.
#pragma once

#include <vector>

#include "drawings.h"

void AppendHudDrawings(std::vector<CDrawing>& list);
