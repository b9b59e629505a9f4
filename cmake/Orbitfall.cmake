# Shared compile settings and the per-folder library helper.

set(ORBITFALL_WARNINGS -Wall -Wextra)
if(ORBITFALL_WERROR)
  list(APPEND ORBITFALL_WARNINGS -Werror)
endif()

# No -ffast-math anywhere: parsing and the physics rely on exact float rounding.
# ThreadSanitizer: a build of its own, in which only the threaded tests are built (see
# tests/CMakeLists.txt).
if(ORBITFALL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=thread)
endif()
if(ORBITFALL_SANITIZE)
  # Line tables are all a sanitizer report needs for its file:line stacks; full debug info only
  # made the objects larger (the build folder by about a sixth) and the links longer.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    -gline-tables-only)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# The LLVM linker when it is there: the sanitizer build links some sixty programs (tests, fuzz
# targets, tools, benchmarks) against the whole game, and it links each in about a third of the
# system linker's time (a rebuild after a change is mostly links; a whole build is bound by
# compiling).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORBITFALL_HAS_LLD)
if(ORBITFALL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# orbitfall_optimise_libraries_in_sanitizer_build(<folder>)
# The sanitizer build compiles every static library made under the folder (the game's, the
# tools' and the tests' shared helpers) at -O1, the level the sanitizers are meant to run at,
# and leaves the programs at -O0. The test run spends most of its time in the libraries (every
# frame of the playthroughs, every file the tools make for the data): at -O1 the tutorial's
# playthrough takes a third less processor time and the other suites over a quarter less, for
# about a twentieth more build time. The sanitizers check what the optimiser keeps (a load whose
# value nothing uses may be dropped unchecked, as it would never run), nothing relaxes the float
# rules, and a debugger loses nothing: the build carries line tables only. The test programs' own
# sources, most of the compiling and little of the running, stay at -O0. Called once, after every
# folder is added, so a new library is covered without a line of its own.
function(orbitfall_optimise_libraries_in_sanitizer_build folder)
  if(NOT ORBITFALL_SANITIZE)
    return()
  endif()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    orbitfall_optimise_libraries_in_sanitizer_build(${subfolder})
  endforeach()
endfunction()

# orbitfall_unity(<target>)
# Compiles the target's sources in batches of a few files (one translation unit each): the game's
# headers and the test framework's are parsed once a batch instead of once a file, which more than
# halves a whole build (on two cores it was most of a CI run). File-local names must therefore be
# unique within a library or test program; a clash shows as a redefinition when it builds.
function(orbitfall_unity target)
  if(ORBITFALL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# orbitfall_library(<target> <folder> DEPS <libs...> [PRIVATE_DEPS <libs...>])
# Builds every .cpp found in <folder> and its subfolders into a static library; the folder and
# each subfolder that holds headers are on the include path of the library and of everything
# that links it (header names are unique across the code base, scripts/check-layout). A folder
# with no sources yet gets an interface target, so later folders can name it before it fills; a
# folder that does not exist is a mistake in the list and stops the configuration. DEPS are the
# libraries whose headers the library's own headers show; PRIVATE_DEPS stay inside it.
function(orbitfall_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/${folder})
  if(NOT IS_DIRECTORY ${root})
    message(FATAL_ERROR "orbitfall_library(${target}): the folder ${folder} does not exist")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  set(include_dirs ${root})
  foreach(header ${headers})
    get_filename_component(dir ${header} DIRECTORY)
    list(APPEND include_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${include_dirs})
    target_compile_options(${target} PRIVATE ${ORBITFALL_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    # The fuzz targets link the game's libraries: their coverage is what guides the fuzzer.
    if(ORBITFALL_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    orbitfall_unity(${target})
  else()
    if(ARG_PRIVATE_DEPS)
      message(FATAL_ERROR "orbitfall_library(${target}): private dependencies need sources")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_dirs})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
