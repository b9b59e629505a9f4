# The player's ships: the five hull sprites and the engine flame, alpha blended, drawn by the
# image tool (their own step, so that the sheets above stay as they are).
set(sheet_outputs)
foreach(hull 0 1 2 3 4)
  orbitfall_sheet(ships/hull${hull}.spr 2 raw ShipHull${hull})
endforeach()
orbitfall_sheet(ships/engineFlame.spr 1 raw EngineFlame)
add_custom_target(data_ship_sheets DEPENDS ${sheet_outputs})
add_dependencies(data data_ship_sheets)

# The home station's turrets, sixteen frames each turning from facing up: the twin-barrelled
# cannon and the gem vacuum's funnel.
set(sheet_outputs)
foreach(turret Cannon Vacuum)
  set(frames)
  foreach(frame RANGE 15)
    list(APPEND frames Turret${turret}${frame})
  endforeach()
  orbitfall_sheet(station/turret${turret}.spr 2 raw ${frames})
endforeach()
add_custom_target(data_turret_sheets DEPENDS ${sheet_outputs})
add_dependencies(data data_turret_sheets)
