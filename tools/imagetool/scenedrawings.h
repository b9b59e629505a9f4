// The cinematics' and the front end's backdrops: a star field, the planets of the five zones, the
// home station whole and wrecked, an alien mothership and the queen, the bridge's console, the
// zone map's grid, the research lab's atom, a cryo pod and the hall of fame's laurel. The
// cinematics move, scale and tint these; they reuse the logo's, the ships' and the effects'
// sheets for the rest.
#pragma once

#include <vector>

#include "drawings.h"

void AppendSceneDrawings(std::vector<CDrawing>& list);
