// The drawings of the asteroid field: rocks of three sizes in two variants (eight frames of a
// turn each), the explosive rock, gems of three kinds in two sizes, the crew site and crew man,
// the pods, the aliens' stations and the friendly alien.
#pragma once

#include "drawings.h"

#include <vector>

void AppendAsteroidDrawings(std::vector<CDrawing>& list);
