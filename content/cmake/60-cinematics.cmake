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

# Every other cinematic of the game: the intro and outro, the station's drive jumps, the front
# end's backdrops and stills, and the dead screen's endings. Their authoring texts share one
# search-folder file (content/animations/scenes/folders.txt) and one set of sheets; they reuse
# the logo's, the ships' and the effects' sheets and the effects' sounds besides.
# orbitfall_scene(<file below the data folder> <authoring text in content/animations/scenes>)
set(scene_source ${CMAKE_CURRENT_SOURCE_DIR}/animations/scenes)
set(scene_items)
function(orbitfall_scene file manifest)
  set(output ${ORBITFALL_DATA_DIR}/${file})
  get_filename_component(output_folder ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND cascompiler ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${scene_source}/folders.txt ${scene_source}/${manifest}
            ${output}
    DEPENDS cascompiler ${scene_source}/folders.txt ${scene_source}/${manifest} ${scene_items}
    COMMENT "Compiling ${file}"
    VERBATIM)
  set(cinematic_outputs ${cinematic_outputs} ${output} PARENT_SCOPE)
endfunction()

set(sheet_outputs)
orbitfall_sheet(animations/scenes/stars.spr 0 raw SceneStars)
orbitfall_sheet(animations/scenes/planets.spr 2 jp2 ScenePlanet0 ScenePlanet1 ScenePlanet2 ScenePlanet3 ScenePlanet4)
orbitfall_sheet(animations/scenes/station.spr 2 jp2 SceneStation SceneStationWreck)
orbitfall_sheet(animations/scenes/aliens.spr 2 jp2 SceneAlienShip SceneQueen)
orbitfall_sheet(animations/scenes/ship.spr 2 raw SceneShip)
orbitfall_sheet(animations/scenes/pod.spr 2 raw ScenePod)
orbitfall_sheet(animations/scenes/console.spr 2 raw SceneConsole)
orbitfall_sheet(animations/scenes/grid.spr 1 raw SceneGrid)
orbitfall_sheet(animations/scenes/atom.spr 1 raw SceneAtom)
orbitfall_sheet(animations/scenes/cryopod.spr 2 raw SceneCryoPod)
orbitfall_sheet(animations/scenes/laurel.spr 2 jp2 SceneLaurel)
orbitfall_sheet(animations/scenes/haze.spr 1 raw SceneHaze)
add_custom_target(data_scene_sheets DEPENDS ${sheet_outputs})
orbitfall_generated_content(scene_sounds soundtool
  sceneSwell animations/scenes/sceneSwell.wav
  sceneLament animations/scenes/sceneLament.wav)
# The lines the texts show are string ids; the files that hold them are read by the compiler
# alone, which keeps their lines in the ".cas" files: they are copied into scenetexts/ beside the
# data folder, not into it, as nothing the game ships loads them.
file(GLOB scene_texts CONFIGURE_DEPENDS ${scene_source}/text/*.txt)
set(scene_text_outputs)
foreach(text ${scene_texts})
  get_filename_component(text_name ${text} NAME)
  set(text_output ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/scenetexts/${text_name})
  add_custom_command(OUTPUT ${text_output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${text} ${text_output}
    DEPENDS ${text}
    COMMENT "Copying scenetexts/${text_name}")
  list(APPEND scene_text_outputs ${text_output})
endforeach()
add_custom_target(data_scene_texts DEPENDS ${scene_text_outputs})
foreach(item ${sheet_outputs} ${scene_text_outputs} animations/scenes/sceneSwell.wav animations/scenes/sceneLament.wav)
  if(IS_ABSOLUTE ${item})
    list(APPEND scene_items ${item})
  else()
    list(APPEND scene_items ${ORBITFALL_DATA_DIR}/${item})
  endif()
endforeach()

orbitfall_scene(animations/intro/intro.cas intro.txt)
orbitfall_scene(animations/outro/outro.cas outro.txt)
foreach(zone 01 02 03 04 05)
  orbitfall_scene(animations/drivesections/dsec_${zone}.cas dsec_${zone}.txt)
endforeach()
foreach(fame 0 1 2 3 4 5)
  orbitfall_scene(animations/drivesections/fame_${fame}.cas fame_${fame}.txt)
endforeach()
orbitfall_scene(frontend/bridge/bridge.cas bridge.txt)
orbitfall_scene(frontend/main/start.cas start.txt)
orbitfall_scene(frontend/warpmap/backdrop/grid_bdrp.cas grid_bdrp.txt)
orbitfall_scene(frontend/randd/backdrop/randd_bdrp.cas randd_bdrp.txt)
orbitfall_scene(frontend/shipconstruct/backdrop/starbay_bdrp.cas starbay_bdrp.txt)
orbitfall_scene(frontend/saveLoad/backdrop/Cryo_bdrp.cas Cryo_bdrp.txt)
orbitfall_scene(frontend/station/backdrop/station_bdrp.cas station_bdrp.txt)
orbitfall_scene(animations/LostInSpace/IA-win.cas IA-win.txt)
orbitfall_scene(animations/LostInSpace/LostInSpace.cas LostInSpace.txt)
orbitfall_scene(animations/LostInSpace/ImASurvivor.cas ImASurvivor.txt)
orbitfall_scene(animations/LostInSpace/StationDestroyed.cas StationDestroyed.txt)

add_custom_target(data_cinematics DEPENDS ${cinematic_outputs})
# The sheets, sounds and texts are made by their own targets first, so no rule runs twice at
# once; the reused sheets and sounds of the effects and the ships come first too.
add_dependencies(data_cinematics data_cinematic_sheets data_cinematic_sounds data_scene_sheets data_scene_sounds
  data_scene_texts data_sheets data_sounds)
add_dependencies(data data_cinematics)
