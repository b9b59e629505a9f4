# Procedural images: each pair is a drawing of imagetool and the file it becomes below the
# data folder. Every image is redrawn when the tool changes.
set(ORBITFALL_IMAGES
  ShotAd targas/ShotAd.tga)

set(image_outputs)
while(ORBITFALL_IMAGES)
  list(POP_FRONT ORBITFALL_IMAGES drawing file)
  set(output ${ORBITFALL_DATA_DIR}/${file})
  get_filename_component(output_folder ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND imagetool ${drawing} ${output}
    DEPENDS imagetool
    COMMENT "Drawing ${file}"
    VERBATIM)
  list(APPEND image_outputs ${output})
endwhile()
add_custom_target(data_images DEPENDS ${image_outputs})
add_dependencies(data data_images)
