// The aliens' craft, in the aliens' greens and purples, each kind with a shape of its own: the
// fighter's arrowhead, the mine's spiked ball, the suicide drone's dart (dark and lit), the
// megabomb's banded sphere, a drone's beacon light, and the worm's head and body segment.
#pragma once

#include "drawings.h"

#include <vector>

void AppendEnemyDrawings(std::vector<CDrawing>& list);
