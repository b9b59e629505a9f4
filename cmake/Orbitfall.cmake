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
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# orbitfall_library(<target> <folder> DEPS <libs...>)
# Builds every .cpp found in <folder> into a static library. A folder with no sources yet
# gets an interface target, so later folders can name it before it fills.
function(orbitfall_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/${folder})
    target_compile_options(${target} PRIVATE ${ORBITFALL_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/${folder})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Fuzz builds instrument every library for coverage; only the fuzz targets link the driver.
if(ORBITFALL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
