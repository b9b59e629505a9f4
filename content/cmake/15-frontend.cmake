# The layout files of the front-end screens, written by hand: copied into data/frontend/.
file(MAKE_DIRECTORY ${ORBITFALL_DATA_DIR}/frontend)
file(GLOB frontend_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontend/*.txt)
set(frontend_outputs)
foreach(frontend_file ${frontend_files})
  get_filename_component(frontend_name ${frontend_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/frontend/${frontend_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${frontend_file} ${ORBITFALL_DATA_DIR}/frontend/${frontend_name}
    DEPENDS ${frontend_file}
    COMMENT "Copying frontend/${frontend_name}"
    VERBATIM)
  list(APPEND frontend_outputs ${ORBITFALL_DATA_DIR}/frontend/${frontend_name})
endforeach()
add_custom_target(data_frontend DEPENDS ${frontend_outputs})
add_dependencies(data data_frontend)

# The station page's turret popup, in its own folder: data/frontend/station/.
file(GLOB frontend_station_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontend/station/*.txt)
set(frontend_station_outputs)
foreach(frontend_file ${frontend_station_files})
  get_filename_component(frontend_name ${frontend_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/frontend/station/${frontend_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBITFALL_DATA_DIR}/frontend/station
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${frontend_file} ${ORBITFALL_DATA_DIR}/frontend/station/${frontend_name}
    DEPENDS ${frontend_file}
    COMMENT "Copying frontend/station/${frontend_name}"
    VERBATIM)
  list(APPEND frontend_station_outputs ${ORBITFALL_DATA_DIR}/frontend/station/${frontend_name})
endforeach()
add_custom_target(data_frontend_station DEPENDS ${frontend_station_outputs})
add_dependencies(data data_frontend_station)
