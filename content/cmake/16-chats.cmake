# The chats: the conversation files written by hand (copied into data/chat/), the four portraits
# they show (the front end's quote drawings as Targa pictures, drawn by imagetool) and the spoken
# lines of their pages (synthesised by soundtool from content/chat/speech.list).
file(MAKE_DIRECTORY ${ORBITFALL_DATA_DIR}/chat)
file(GLOB chat_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/chat/*.txt)
set(chat_outputs)
foreach(chat_file ${chat_files})
  get_filename_component(chat_name ${chat_file} NAME)
  add_custom_command(OUTPUT ${ORBITFALL_DATA_DIR}/chat/${chat_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${chat_file} ${ORBITFALL_DATA_DIR}/chat/${chat_name}
    DEPENDS ${chat_file}
    COMMENT "Copying chat/${chat_name}")
  list(APPEND chat_outputs ${ORBITFALL_DATA_DIR}/chat/${chat_name})
endforeach()
add_custom_target(data_chats DEPENDS ${chat_outputs})
add_dependencies(data data_chats)

orbitfall_generated_content(portraits imagetool
  QuotePilot chat/portraits/pilot.tga
  QuoteCommander chat/portraits/commander.tga
  QuoteEngineer chat/portraits/engineer.tga
  QuoteAlien chat/portraits/alien.tga)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/chat/speech.list)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/chat/speech.list speech_lines REGEX "^[^#]")
set(speech_pairs)
foreach(speech_line ${speech_lines})
  string(REPLACE " " ";" speech_pair ${speech_line})
  list(APPEND speech_pairs ${speech_pair})
endforeach()
orbitfall_generated_content(chatspeech soundtool ${speech_pairs})
