# The user interface's default skin: skintool draws its texture and writes its skin file from
# one layout, into the data folder's gui folder.
set(ORBITFALL_SKIN_TEXTURE ${ORBITFALL_DATA_DIR}/gui/defaultSkin.tga)
set(ORBITFALL_SKIN_FILE ${ORBITFALL_DATA_DIR}/gui/defaultSkin.skin)
add_custom_command(
  OUTPUT ${ORBITFALL_SKIN_TEXTURE} ${ORBITFALL_SKIN_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORBITFALL_DATA_DIR}/gui
  COMMAND skintool ${ORBITFALL_SKIN_TEXTURE} ${ORBITFALL_SKIN_FILE}
  DEPENDS skintool
  COMMENT "Drawing the default skin"
  VERBATIM)
add_custom_target(data_skin DEPENDS ${ORBITFALL_SKIN_TEXTURE} ${ORBITFALL_SKIN_FILE})
add_dependencies(data data_skin)
