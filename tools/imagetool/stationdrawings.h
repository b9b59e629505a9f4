// The home station's pictures: its hull (and the hull with the weapon bay open, and the super
// weapon's shot, on the same sheet), the folding solar arrays the warps open and close, the
// blinking hangar beacons and the sliding hangar doors of its docking ports.
#pragma once

#include "drawings.h"

#include <vector>

void AppendStationDrawings(std::vector<CDrawing>& list);
