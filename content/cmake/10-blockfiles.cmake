# The block files written by hand: each folder's *.txt files are copied as they are, those of the
# first list into the data folder itself (levels; ship parts and ship designs; the zones; the
# heads-up display), those of the second into a folder of the same name in it (the enemies'
# definitions).
set(ORBITFALL_BLOCK_FOLDERS levels ships zones hud)
set(ORBITFALL_BLOCK_SUBFOLDERS enemies)

set(block_outputs)
foreach(folder ${ORBITFALL_BLOCK_FOLDERS} ${ORBITFALL_BLOCK_SUBFOLDERS})
  set(destination ${ORBITFALL_DATA_DIR})
  if(folder IN_LIST ORBITFALL_BLOCK_SUBFOLDERS)
    set(destination ${ORBITFALL_DATA_DIR}/${folder})
    file(MAKE_DIRECTORY ${destination})
  endif()
  file(GLOB block_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.txt)
  foreach(block_file ${block_files})
    get_filename_component(block_name ${block_file} NAME)
    add_custom_command(OUTPUT ${destination}/${block_name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${block_file} ${destination}/${block_name}
      DEPENDS ${block_file}
      COMMENT "Copying ${folder}/${block_name}")
    list(APPEND block_outputs ${destination}/${block_name})
  endforeach()
endforeach()
add_custom_target(data_blockfiles DEPENDS ${block_outputs})
add_dependencies(data data_blockfiles)
