# Run after a test program links (cmake -P): lists the program's tests and writes the ctest file
# that runs them, one ctest test per test suite, the suite's tests in one process. A process of
# its own for every test cost more than most tests themselves (the sanitizers' start and the leak
# check at exit, about a fifth of a second each, some 1,500 times a run). The suites named in
# SOLO_SUITES (the long playthroughs, chained by ctest fixtures) keep one ctest test per test,
# named Suite.Test; the others are named after the suite.
#
# Variables: TEST_PROGRAM (the program), CTEST_FILE (the file written), WORKING_DIR (where the
# tests run), SOLO_SUITES (suite names, separated by commas), TIMEOUT (seconds a ctest test may
# take).
cmake_minimum_required(VERSION 3.18)

foreach(variable TEST_PROGRAM CTEST_FILE WORKING_DIR TIMEOUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "TestSuites.cmake needs ${variable}")
  endif()
endforeach()

string(REPLACE "," ";" SOLO_SUITES "${SOLO_SUITES}")

# The tests start headless: the window and sound drivers that need no display or device.
set(launcher /usr/bin/env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
execute_process(COMMAND ${launcher} ${TEST_PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${WORKING_DIR}
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
endif()

# The listing: "Suite." lines, each followed by its "  Test" lines; typed and parameterised tests
# carry a "  # ..." comment after the name. Other lines (the test framework's greeting) are skipped.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

list(JOIN launcher " " launch)
set(script "# Written by TestSuites.cmake from ${TEST_PROGRAM} --gtest_list_tests.\n")
macro(add_one name filter)
  string(APPEND script
    "add_test([=[${name}]=] ${launch} [=[${TEST_PROGRAM}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=] TIMEOUT ${TIMEOUT})\n")
endmacro()
foreach(suite IN LISTS suites)
  if(NOT tests_${suite})
    continue()
  endif()
  # A suite made only of disabled tests runs nothing.
  set(enabled ${tests_${suite}})
  list(FILTER enabled EXCLUDE REGEX "^DISABLED_")
  if(suite MATCHES "^DISABLED_" OR NOT enabled)
    continue()
  endif()
  if(suite IN_LIST SOLO_SUITES)
    foreach(test IN LISTS enabled)
      add_one("${suite}.${test}" "${suite}.${test}")
    endforeach()
  else()
    add_one("${suite}" "${suite}.*")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
