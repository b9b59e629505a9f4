# The player's ships: the five hull sprites and the engine flame, alpha blended, drawn by the
# image tool, and the sheets of the ship's weapons (their own step, so that the sheets above
# stay as they are).
set(sheet_outputs)
foreach(hull 0 1 2 3 4)
  orbitfall_sheet(ships/hull${hull}.spr 2 raw ShipHull${hull})
endforeach()
orbitfall_sheet(ships/engineFlame.spr 1 raw EngineFlame)
# The weapons' own shapes, shown by their effects: the seeker missile, the proximity mine and the
# shield's bubble.
orbitfall_sheet(effects/weapons/missile.spr 2 raw WeaponMissile)
orbitfall_sheet(effects/weapons/mine.spr 2 raw WeaponMine)
orbitfall_sheet(effects/weapons/shieldbubble.spr 2 raw ShieldBubble)
# The wing drone, and the station's cannon and vacuum turrets turning through sixteen frames.
orbitfall_sheet(ships/drone.spr 2 raw WingDrone)
set(cannon_frames)
set(vacuum_frames)
foreach(frame RANGE 15)
  list(APPEND cannon_frames TurretCannon${frame})
  list(APPEND vacuum_frames TurretVacuum${frame})
endforeach()
orbitfall_sheet(station/turretCannon.spr 2 raw ${cannon_frames})
orbitfall_sheet(station/turretVacuum.spr 2 raw ${vacuum_frames})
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
