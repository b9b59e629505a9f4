# The string table: compiled from its text source by stringtool into the data folder.
set(ORBITFALL_STRINGS_SOURCE ${CMAKE_SOURCE_DIR}/content/strings/strings.txt)
set(ORBITFALL_STRINGS_TABLE ${ORBITFALL_DATA_DIR}/Orbitfall_Strings.tbl)
add_custom_command(
  OUTPUT ${ORBITFALL_STRINGS_TABLE}
  COMMAND stringtool import ${ORBITFALL_STRINGS_SOURCE} ${ORBITFALL_STRINGS_TABLE}
  DEPENDS stringtool ${ORBITFALL_STRINGS_SOURCE}
  COMMENT "Compiling the string table"
  VERBATIM)
add_custom_target(data_strings DEPENDS ${ORBITFALL_STRINGS_TABLE})
add_dependencies(data data_strings)
