# Sounds: each pair is a sound of soundtool and the file it becomes below the data folder.
# Effects are synthesised wave samples; music and speech are encoded as ogg Vorbis.
set(ORBITFALL_SOUNDS
  alarm sfx/misc/alarm.wav
  majorAlarm sfx/misc/majorAlarm.wav
  electrobabble sfx/station/electrobabble.wav
  suckOk sfx/tractorbeam/suckOk.wav
  nosuck sfx/tractorbeam/nosuck.wav
  engineBoost sfx/engines/engineBoost.wav
  game1 music/game1.ogg
  welcome speech/welcome.ogg)

set(sound_outputs)
while(ORBITFALL_SOUNDS)
  list(POP_FRONT ORBITFALL_SOUNDS sound file)
  set(output ${ORBITFALL_DATA_DIR}/${file})
  get_filename_component(output_folder ${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND soundtool ${sound} ${output}
    DEPENDS soundtool
    COMMENT "Making ${file}"
    VERBATIM)
  list(APPEND sound_outputs ${output})
endwhile()
add_custom_target(data_sounds DEPENDS ${sound_outputs})
add_dependencies(data data_sounds)
