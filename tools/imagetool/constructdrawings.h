// The ship construction grid's pictures: the frame that marks a hull slot and, tinted and
// pulsing, the cursor, for pods of one cell, two cells down, two across and four; and the pods'
// icons in the same four sizes, one per kind of pod, each a plate of the player's blues with a
// white symbol of its own. Every icon sheet holds the kinds in the order of PodIconKind, so a
// part's icon frame names its kind whatever its shape.
#pragma once

#include <vector>

#include "drawings.h"

// The frame index of each kind of pod in every icon sheet.
enum PodIconKind
{
    POD_ICON_ENGINE = 0,
    POD_ICON_GENERATOR,
    POD_ICON_BATTERY,
    POD_ICON_GUN,
    POD_ICON_MISSILE,
    POD_ICON_PIN_BEAM,
    POD_ICON_MINE,
    POD_ICON_DRONE,
    POD_ICON_TRACTOR,
    POD_ICON_MISSILE_AMMO,
    POD_ICON_MINE_AMMO,
    POD_ICON_LASER,
    POD_ICON_SHIELD,
    POD_ICON_CARGO,
    POD_ICON_COUNT,
};

// The drawings' names: "ConstructFrame<size>" and "PodIcon<kind><size>", the size one of "1x1",
// "1x2" (two cells down), "2x1" (two across) and "2x2".
void AppendConstructDrawings(std::vector<CDrawing>& list);
