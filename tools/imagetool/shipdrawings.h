// The player's ships: the five hulls (the escape pod and hulls 1 to 4) drawn nose up, as the
// sprites turn them, and the engine flame drawn nose down, pointing out behind the ship.
#pragma once

#include <vector>

#include "drawings.h"

void AppendShipDrawings(std::vector<CDrawing>& list);
