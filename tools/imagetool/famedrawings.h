// The record card's medals and stars, and the dead screen's results panel. A medal or star that
// has not been earned is a dim grey outline of the lit one, so the row reads at a glance: the
// zones medal gold, the research medal silver-blue, the crew medal bronze, earned stars gold.
#pragma once

#include <vector>

#include "drawings.h"

void AppendFameDrawings(std::vector<CDrawing>& list);
