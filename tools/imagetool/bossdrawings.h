// The five bosses and their parts, large and each of its own silhouette so that a player knows
// which one he faces at a glance: the star's eight points and armour plates, the magma boss's
// cracked glowing body and stone arms, the rain boss's ring of pods and segments, the tron boss's
// gridded octagon and plates, the disc boss's hub and its four spinning discs. All in the aliens'
// greens and purples.
#pragma once

#include "drawings.h"

#include <vector>

void AppendBossDrawings(std::vector<CDrawing>& list);
