# The ship construct screen's popup layout, in its own folder below data/frontend/.
set(construct_layout ${CMAKE_CURRENT_SOURCE_DIR}/frontend/shipconstruct/modifypod.txt)
add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/frontend/shipconstruct/modifypod.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBITFALL_DATA_DIR}/frontend/shipconstruct
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${construct_layout}
          ${ORBITFALL_DATA_DIR}/frontend/shipconstruct/modifypod.txt
  DEPENDS ${construct_layout}
  COMMENT "Copying frontend/shipconstruct/modifypod.txt")
add_custom_target(data_construct_layouts DEPENDS ${ORBITFALL_DATA_DIR}/frontend/shipconstruct/modifypod.txt)
add_dependencies(data data_construct_layouts)
