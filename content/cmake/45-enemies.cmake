# The enemies: their block files (copied into data/enemies/), their sheets drawn by the image tool
# and packed by the sheet tool, and the sounds of their guns and blasts.
file(GLOB enemy_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/enemies/*.txt)
set(enemy_outputs)
foreach(enemy_file ${enemy_files})
  get_filename_component(enemy_name ${enemy_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/enemies/${enemy_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBITFALL_DATA_DIR}/enemies
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${enemy_file} ${ORBITFALL_DATA_DIR}/enemies/${enemy_name}
    DEPENDS ${enemy_file}
    COMMENT "Copying enemies/${enemy_name}")
  list(APPEND enemy_outputs ${ORBITFALL_DATA_DIR}/enemies/${enemy_name})
endforeach()

# The fighter; the mine and its beacon light; the suicide drone dark, then lit (its armed half);
# the megabomb; the worm's head and body segment.
set(sheet_outputs)
orbitfall_sheet(enemies/alienFighter.spr 2 raw AlienFighter)
orbitfall_sheet(enemies/droneMine.spr 2 raw DroneMine)
orbitfall_sheet(enemies/droneBeacon.spr 2 raw DroneBeacon)
orbitfall_sheet(enemies/droneSuicide.spr 2 raw DroneSuicide DroneSuicideLit)
orbitfall_sheet(enemies/droneMegabomb.spr 2 raw DroneMegabomb)
orbitfall_sheet(enemies/wormSegment.spr 2 raw WormHead WormBody)
add_custom_target(data_enemies DEPENDS ${enemy_outputs} ${sheet_outputs})
add_dependencies(data data_enemies)

orbitfall_generated_content(enemy_sounds soundtool
  alienShot sfx/effects/alienShot.wav
  droneBlast sfx/effects/droneBlast.wav
  megabombBlast sfx/effects/megabombBlast.wav)
