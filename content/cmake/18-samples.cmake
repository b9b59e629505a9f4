# Sample layouts for checking the skin and the layout reader (a window of every control, the
# pilot-name popup): copied into samples/ beside the data folder, not into it, as no screen of the
# game loads them; the tests do.
set(ORBITFALL_SAMPLES_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/samples)
file(MAKE_DIRECTORY ${ORBITFALL_SAMPLES_DIR})
file(GLOB sample_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/samples/*.txt)
set(sample_outputs)
foreach(sample_file ${sample_files})
  get_filename_component(sample_name ${sample_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_SAMPLES_DIR}/${sample_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${sample_file} ${ORBITFALL_SAMPLES_DIR}/${sample_name}
    DEPENDS ${sample_file}
    COMMENT "Copying samples/${sample_name}"
    VERBATIM)
  list(APPEND sample_outputs ${ORBITFALL_SAMPLES_DIR}/${sample_name})
endforeach()
add_custom_target(data_samples DEPENDS ${sample_outputs})
add_dependencies(data data_samples)
