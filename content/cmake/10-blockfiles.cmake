# The block files written by hand: each folder's *.txt files are copied into the data folder as
# they are (levels; ship parts and ship designs; the heads-up display).
set(ORBITFALL_BLOCK_FOLDERS levels ships hud)

set(block_outputs)
foreach(folder ${ORBITFALL_BLOCK_FOLDERS})
  file(GLOB block_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.txt)
  foreach(block_file ${block_files})
    get_filename_component(block_name ${block_file} NAME)
    add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/${block_name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${block_file} ${ORBITFALL_DATA_DIR}/${block_name}
      DEPENDS ${block_file}
      COMMENT "Copying ${folder}/${block_name}")
    list(APPEND block_outputs ${ORBITFALL_DATA_DIR}/${block_name})
  endforeach()
endforeach()
add_custom_target(data_blockfiles DEPENDS ${block_outputs})
add_dependencies(data data_blockfiles)
