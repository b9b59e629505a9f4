# The home station: its block file, its sheets (drawn by the image tool, packed by the sheet
# tool) and its sounds (synthesised by the sound tool). The turret sheets are the ship sheets'
# step (41-shipsheets.cmake).
set(station_file ${ORBITFALL_DATA_DIR}/station.txt)
add_custom_command(OUTPUT ${station_file}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/station/station.txt ${station_file}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/station/station.txt
  COMMENT "Copying station/station.txt")

# The hull with the weapon bay shut and open and the super weapon's shot; the hangar beacons
# lit and dim; a hangar door's half; the solar arrays from open to folded.
set(sheet_outputs)
orbitfall_sheet(station/stationBody.spr 2 raw StationBody StationBodyFired StationShot)
orbitfall_sheet(station/stationBeacon.spr 2 raw StationBeaconLit StationBeaconDim)
orbitfall_sheet(station/portGate.spr 2 raw StationPortGate)
set(petal_frames)
foreach(frame RANGE 15)
  list(APPEND petal_frames StationPetal${frame})
endforeach()
orbitfall_sheet(station/stationPetal.spr 2 raw ${petal_frames})
add_custom_target(data_station DEPENDS ${station_file} ${sheet_outputs})
add_dependencies(data data_station)

orbitfall_generated_content(station_sounds soundtool
  stationAmbient sfx/station/ambient.wav
  stationTunnel sfx/station/tunnel.wav
  portDoor sfx/station/portDoor.wav
  portTractor sfx/station/portTractor.wav)
