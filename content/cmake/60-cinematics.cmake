# Cinematics: cascompiler compiles each authoring text of content/animations/ into its ".cas"
# file below the data folder, once the sheets and sounds its items name are there (the compiler
# looks them up below the program's folder, where the game will find them).
# orbitfall_cinematic(<file below the data folder> <content folder> <files below the data folder
# that its items name>...)
set(cinematic_outputs)
function(orbitfall_cinematic file folder)
  set(output ${ORBITFALL_DATA_DIR}/${file})
  get_filename_component(output_folder ${output} DIRECTORY)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set(items)
  foreach(item ${ARGN})
    list(APPEND items ${ORBITFALL_DATA_DIR}/${item})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND cascompiler ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${source}/folders.txt ${source}/manifest.txt ${output}
    DEPENDS cascompiler ${source}/folders.txt ${source}/manifest.txt ${items}
    COMMENT "Compiling ${file}"
    VERBATIM)
  set(cinematic_outputs ${cinematic_outputs} ${output} PARENT_SCOPE)
endfunction()

# The start-up logo: its sheets and sounds, then the cinematic.
set(sheet_outputs)
orbitfall_sheet(animations/logo/marks.spr 2 jp2 LogoEmber LogoPlanet)
orbitfall_sheet(animations/logo/words.spr 2 jp2 LogoStudio LogoTitle)
orbitfall_sheet(animations/logo/moon.spr 2 jp2 LogoMoon)
orbitfall_sheet(animations/logo/glow.spr 1 jp2 LogoGlow)
orbitfall_sheet(animations/logo/spark.spr 1 jp2 LogoSpark0 LogoSpark1 LogoSpark2 LogoSpark3)
add_custom_target(data_cinematic_sheets DEPENDS ${sheet_outputs})
orbitfall_generated_content(cinematic_sounds soundtool
  logoEmber animations/logo/ember.wav
  logoChime animations/logo/chime.wav)
orbitfall_cinematic(animations/logo/logo.cas animations/logo
  animations/logo/marks.spr animations/logo/words.spr animations/logo/moon.spr animations/logo/glow.spr
  animations/logo/spark.spr animations/logo/ember.wav animations/logo/chime.wav)

add_custom_target(data_cinematics DEPENDS ${cinematic_outputs})
# The sheets and sounds are made by their own targets first, so no rule runs twice at once.
add_dependencies(data_cinematics data_cinematic_sheets data_cinematic_sounds)
add_dependencies(data data_cinematics)
