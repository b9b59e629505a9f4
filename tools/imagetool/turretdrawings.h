// The home station's turrets: the cannon and the gem vacuum, each in sixteen frames turning
// clockwise from facing up.
#pragma once

#include "drawings.h"

#include <vector>

void AppendTurretDrawings(std::vector<CDrawing>& list);
