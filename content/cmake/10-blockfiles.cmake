# The level files: plain block files, copied into the data folder as they are.
file(GLOB level_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/levels/*.txt)
set(level_outputs)
foreach(level_file ${level_files})
  get_filename_component(level_name ${level_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/${level_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${level_file} ${ORBITFALL_DATA_DIR}/${level_name}
    DEPENDS ${level_file}
    COMMENT "Copying level ${level_name}")
  list(APPEND level_outputs ${ORBITFALL_DATA_DIR}/${level_name})
endforeach()
add_custom_target(data_levels DEPENDS ${level_outputs})
add_dependencies(data data_levels)
