# The ship construction grid: the frames that mark hull slots and the cursor, and the pods'
# icons, each sheet for pods of one size (16x16 one cell, 16x32 two down, 32x16 two across,
# 32x32 four). Every icon sheet holds one frame per kind of pod in the same order, so a part's
# "iconFrame" in components.txt names its kind whatever its shape: engine, generator, battery,
# gun, missile launcher, pin beam, mine layer, drone bay, tractor beam, missile magazine, mine
# magazine, laser, shield, cargo bay.
set(sheet_outputs)
set(construct_kinds Engine Generator Battery Gun Missile PinBeam Mine Drone Tractor MissileAmmo MineAmmo Laser
    Shield Cargo)
foreach(size 16x16:1x1 16x32:1x2 32x16:2x1 32x32:2x2)
  string(REPLACE ":" ";" size ${size})
  list(GET size 0 sheet_size)
  list(GET size 1 cells)
  set(icons)
  foreach(kind ${construct_kinds})
    list(APPEND icons PodIcon${kind}${cells})
  endforeach()
  orbitfall_sheet(frontend/shipconstruct/icons/frame${sheet_size}.spr 2 raw ConstructFrame${cells})
  orbitfall_sheet(frontend/shipconstruct/icons/icons${sheet_size}.spr 2 raw ${icons})
endforeach()
add_custom_target(data_construct_sheets DEPENDS ${sheet_outputs})
add_dependencies(data data_construct_sheets)

# The ship construct screen's hull pictures (frame n - 1 for hull definition n), standing behind
# the grid.
set(sheet_outputs)
orbitfall_sheet(frontend/shipconstruct/hulls.spr 2 raw ConstructHull1 ConstructHull2 ConstructHull3 ConstructHull4)
add_custom_target(data_construct_hulls DEPENDS ${sheet_outputs})
add_dependencies(data data_construct_hulls)
