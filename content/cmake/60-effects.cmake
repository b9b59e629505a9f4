# The effects: "effect.txt" lists the effect files, which define the named effects. Both are
# plain block files, copied as they are.
file(GLOB effect_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/effects/*.txt)
set(effect_outputs)
foreach(effect_file ${effect_files})
  get_filename_component(effect_name ${effect_file} NAME)
  if(effect_name STREQUAL "effect.txt")
    set(effect_output ${ORBITFALL_DATA_DIR}/effect.txt)
  else()
    set(effect_output ${ORBITFALL_DATA_DIR}/effects/${effect_name})
  endif()
  add_custom_command(OUTPUT ${effect_output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${effect_file} ${effect_output}
    DEPENDS ${effect_file}
    COMMENT "Copying effects ${effect_name}")
  list(APPEND effect_outputs ${effect_output})
endforeach()
add_custom_target(data_effects DEPENDS ${effect_outputs})
add_dependencies(data data_effects)
