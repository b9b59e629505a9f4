// The player's shots and equipment as the effects show them: the seeker missile (nose up, as the
// effects turn it along its flight), the proximity mine and the shield's bubble; the wing drone;
// and the station's two turrets in sixteen turned frames each. In the player's blues and whites,
// each its own shape, so a player tells a missile from a mine at a glance.
#pragma once

#include <vector>

#include "drawings.h"

void AppendWeaponDrawings(std::vector<CDrawing>& list);
