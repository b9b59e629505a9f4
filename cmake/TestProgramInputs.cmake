# Run by ctest (cmake -P): every test program builds what its tests run. A test program built on
# its own after a change would otherwise run the old game, tool or data and pass.
#
# What a program's tests run is read from its sources, with the headers they include from their
# own folder and from tests/support (and a support header's source beside it): a path made from
# ORBITFALL_BIN_DIR and a program's name runs that program of the bin folder; ORBITFALL_DATA_DIR,
# or a name in quotes starting "data/" or "data\", reads the built data folder (the tests run in
# the bin folder, so a relative name reaches it; the names a test gives its own fixtures count
# too, which asks no more of the program than building the data). What the program builds is what
# Ninja lists as its inputs: the programs it runs must be among them, and so must everything the
# data target is built from. The game itself, which runs on the data folder, builds the data too.
#
# Variables: NINJA (the build tool), BUILD_DIR, BIN_FOLDER (the bin folder, relative to
# BUILD_DIR, as Ninja names it), SUPPORT_DIR (tests/support), PROGRAMS_FILE (written by
# tests/CMakeLists.txt: test_programs and each program's sources_<program>), GAME (the game's
# target).
cmake_minimum_required(VERSION 3.18)

foreach(variable NINJA BUILD_DIR BIN_FOLDER SUPPORT_DIR PROGRAMS_FILE GAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TestProgramInputs.cmake needs ${variable}")
  endif()
endforeach()
include(${PROGRAMS_FILE})

# Everything Ninja builds the target from, one path an entry.
function(ninja_inputs target out)
  execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs ${target}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Ninja could not list the inputs of ${target} (${result}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" listing "${listing}")
  set(${out} ${listing} PARENT_SCOPE)
endfunction()

# What the sources and what they include run: the names of the bin folder's programs (into
# runs), whether the data folder is read (reads) and the files that name the bin folder in a way
# this check cannot read (unread).
function(what_it_runs sources runs reads unread)
  set(queue ${sources})
  set(seen "")
  set(programs "")
  set(data FALSE)
  set(unclear "")
  while(queue)
    list(POP_FRONT queue file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    file(READ ${file} text)
    if(text MATCHES "ORBITFALL_DATA_DIR" OR text MATCHES "\"data[/\\]")
      set(data TRUE)
    endif()
    # std::string(ORBITFALL_BIN_DIR) + "/tool ..." or fs::path(ORBITFALL_BIN_DIR) / "tool".
    string(REGEX MATCHALL "ORBITFALL_BIN_DIR" uses "${text}")
    string(REGEX MATCHALL "ORBITFALL_BIN_DIR\\)[ \t]*[+/][ \t]*\"/?[A-Za-z0-9_]+" named "${text}")
    list(LENGTH uses use_count)
    list(LENGTH named named_count)
    if(NOT use_count EQUAL named_count)
      list(APPEND unclear ${file})
    endif()
    foreach(use IN LISTS named)
      string(REGEX REPLACE ".*\"/?" "" program "${use}")
      list(APPEND programs ${program})
    endforeach()
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE ".*\"([^\"]+)\"" "\\1" name "${include}")
      foreach(candidate ${folder}/${name} ${SUPPORT_DIR}/${name})
        if(EXISTS ${candidate})
          list(APPEND queue ${candidate})
          string(REGEX REPLACE "\\.h$" ".cpp" beside "${candidate}")
          if(NOT beside STREQUAL candidate AND EXISTS ${beside})
            list(APPEND queue ${beside})
          endif()
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES programs)
  set(${runs} ${programs} PARENT_SCOPE)
  set(${reads} ${data} PARENT_SCOPE)
  set(${unread} ${unclear} PARENT_SCOPE)
endfunction()

ninja_inputs(data data_inputs)
set(failures "")

# Adds a failure when the inputs given lack some of what the data is built from.
function(check_builds_data target inputs)
  set(missing ${data_inputs})
  list(REMOVE_ITEM missing ${inputs})
  list(LENGTH missing missing_count)
  if(missing_count GREATER 0)
    list(GET missing 0 first)
    set(failures ${failures}
      "${target} runs on the built data folder but building it does not build the data (${missing_count} of the data's inputs are not among its own, ${first} first)"
      PARENT_SCOPE)
  endif()
endfunction()

ninja_inputs(${GAME} game_inputs)
check_builds_data(${GAME} "${game_inputs}")

set(checked 0)
foreach(program IN LISTS test_programs)
  what_it_runs("${sources_${program}}" runs reads unread)
  foreach(file IN LISTS unread)
    list(APPEND failures "${file} names ORBITFALL_BIN_DIR other than as ORBITFALL_BIN_DIR) + \"/<program>\" or ORBITFALL_BIN_DIR) / \"<program>\": this check cannot tell what ${program} runs")
  endforeach()
  if(NOT runs AND NOT reads)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  ninja_inputs(${program} inputs)
  foreach(run IN LISTS runs)
    if(NOT "${BIN_FOLDER}/${run}" IN_LIST inputs)
      list(APPEND failures "${program} runs ${BIN_FOLDER}/${run} but building it does not build ${run}")
    endif()
  endforeach()
  if(reads)
    check_builds_data(${program} "${inputs}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " lines)
  message(FATAL_ERROR "Test programs that do not build what they run:\n  ${lines}")
endif()
message(STATUS "The game builds its data; ${checked} test programs run it, a tool or the data, and build what they run")
