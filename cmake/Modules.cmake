# How the project's libraries are made and linked.
#
# One library per subsystem folder, made of every .cpp under it (a new file needs no CMake edit:
# CONFIGURE_DEPENDS picks it up; a subfolder with its own CMakeLists.txt is its own library). Classes
# register with the type registry from static initialisers next to the class (DL_REGISTER_TYPE) and
# nothing else refers to those objects, so a static archive would drop them. Each library is therefore
# an OBJECT library, and every binary links the object files of its whole dependency closure directly:
#   - a binary holds exactly the libraries it declares and what they declare, nothing else (engine
#     tests declare engine modules only, so they contain no game code);
#   - every object file is a real input of the link, so a changed source relinks exactly the binaries
#     whose closure holds its library;
#   - no archive step and no --whole-archive list to keep in order.
# (The WHOLE_ARCHIVE link feature on static archives was the other candidate: CMake 3.25 repeats an
# archive once per dependency edge that names it, and a whole archive linked twice defines every
# symbol twice, so each binary would need its closure flattened by hand anyway.)
#
# A new folder is one line in its CMakeLists.txt naming every module and package its files include:
#   dl_module(dl_services DEPS dl_core dl_platform CURL::libcurl)
# and a program is   dl_executable(NAME SOURCES a.cpp ... DEPS dl_x ...)   or, for a test folder,
#   dl_test(NAME DIR DEPS ...). Link programs only through these (a plain target_link_libraries on an
# object library takes its own objects, not its dependencies').
# scripts/check-layers reads the declarations (written to <build>/layers.txt at configure time) and fails
# when a file includes a module or a package its library does not declare.

set_property(GLOBAL PROPERTY DL_LAYERS "")

# Precompiled headers: most of a small file's compile is parsing the standard library (and fmt, through
# the log header; gtest in a test), so every target of several files precompiles those once. A precompiled
# header is made per target (GCC takes one only with the very macros it was made with, and the targets'
# package macros differ); a target of fewer files gains less than making it costs, and goes without.
# The compiler cache still hits across clones and build folders: the precompiled header's own compile is
# cached like any other, so every clone gets the same bytes back, and the files that include it hit in
# turn (the sloppiness below lets the cache take a header made just before the compile that uses it).
# dl_pch(TARGET [headers...]) adds headers a target's files mostly include (e.g. <nlohmann/json.hpp>).
option(DL_PCH "Precompile the standard headers (and fmt, gtest) of every target of several files" ON)
set(DL_PCH_MIN_SOURCES 4)
set(DL_PCH_COMMON <algorithm> <any> <cmath> <coroutine> <cstdint> <functional> <map> <memory> <string>
    <typeindex> <unordered_map> <variant> <vector>)
function(dl_pch target)
  # GCC's only: clang's precompiled header records header times, which the cache would carry across clones.
  if(NOT DL_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  list(LENGTH srcs n)
  if(n LESS DL_PCH_MIN_SOURCES)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${DL_PCH_COMMON} ${ARGN})
endfunction()
if(DL_PCH AND CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Records "path|name|deps" for scripts/check-layers: a folder (module, test) or a source file (program).
function(dl_declare_layer path name)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${path})
  string(REPLACE ";" " " deps "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY DL_LAYERS "${rel}|${name}|${deps}")
endfunction()

# dl_module(NAME [EXCLUDE files...] DEPS... [LOADED packages...] [PCH headers...]): the library of the
# calling folder (EXCLUDE: sources of the folder's own program, e.g. its main.cpp; PCH: package headers
# most of its files include, precompiled with the standard ones). LOADED packages are opened at run
# time, when first needed (engine/core/SharedLibrary.h): their headers are declared and found, but they
# are not linked, so a run that never needs one never loads it.
function(dl_module name)
  cmake_parse_arguments(M "" "" "EXCLUDE;DEPS;LOADED;PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(x ${M_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(d ${n} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${d}/")
  endforeach()
  if(srcs)
    add_library(${name} OBJECT ${srcs})
    if(M_DEPS MATCHES "dl_core|spdlog")
      dl_pch(${name} <spdlog/fmt/fmt.h> ${M_PCH})
    else()
      dl_pch(${name} ${M_PCH})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    foreach(p ${M_LOADED})
      target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${p},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  else()
    # A folder without sources yet: an empty library keeps the declarations uniform.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY DL_DEPS ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY DL_MODULES ${name})
  dl_declare_layer(${CMAKE_CURRENT_SOURCE_DIR} ${name} ${M_DEPS} ${M_LOADED})
endfunction()

# The project modules a target reaches through its declarations, each once.
function(dl_closure out)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo m)
    if(NOT m MATCHES "^dl_" OR m IN_LIST seen)
      continue()
    endif()
    if(NOT TARGET ${m})
      message(FATAL_ERROR "unknown module ${m} (declared with dl_module?)")
    endif()
    list(APPEND seen ${m})
    get_property(deps TARGET ${m} PROPERTY DL_DEPS)
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Runs once every folder is read, so a program may name a module defined later.
function(dl_link_closure target)
  get_property(deps TARGET ${target} PROPERTY DL_DEPS)
  dl_closure(mods ${deps})
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

# Deferred arguments are read when the call runs: spell the name out now.
function(dl_defer_link target)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL dl_link_closure [[${target}]])")
endfunction()

# dl_executable(NAME SOURCES... DEPS...)
function(dl_executable name)
  cmake_parse_arguments(E "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${E_SOURCES})
  dl_pch(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(pkgs ${E_DEPS})
  list(FILTER pkgs EXCLUDE REGEX "^dl_")
  target_link_libraries(${name} PRIVATE ${pkgs})
  set_property(TARGET ${name} PROPERTY DL_DEPS ${E_DEPS})
  dl_defer_link(${name})
  foreach(s ${E_SOURCES})
    get_filename_component(abs ${s} ABSOLUTE)
    dl_declare_layer(${abs} ${name} ${E_DEPS})
  endforeach()
endfunction()

# dl_counted_allocations(TARGET): the program counts its heap allocations (tools/bench/CountedAllocations.cpp,
# built once for every program that takes it).
function(dl_counted_allocations target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:dl_counted_allocations_objects>)
endfunction()

# dl_test(NAME DIR DEPS... [PCH headers...]): one GoogleTest binary per tests/ subfolder, registered with
# CTest. Tests find the source tree (content/, fixtures) through DL_SOURCE_DIR in their environment, not
# a compiled-in path (which would differ, and miss the compiler cache, in every clone).
# In an optimised build the test files themselves are compiled at -O1: what they test is compiled in its
# modules at the build's own level, and a file of test macros costs half again as much at -O3.
function(dl_test name dir)
  cmake_parse_arguments(T "" "" "DEPS;PCH" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(T_DEPS MATCHES "dl_core")
    dl_pch(${name} <gtest/gtest.h> <spdlog/fmt/fmt.h> ${T_PCH})
  else()
    dl_pch(${name} <gtest/gtest.h> ${T_PCH})
  endif()
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(pkgs ${T_DEPS})
  list(FILTER pkgs EXCLUDE REGEX "^dl_")
  target_link_libraries(${name} PRIVATE ${pkgs} GTest::gtest GTest::gtest_main GTest::gmock)
  set_property(TARGET ${name} PROPERTY DL_DEPS ${T_DEPS})
  dl_defer_link(${name})
  dl_declare_layer(${dir} ${name} ${T_DEPS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;DL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The declarations, for scripts/check-layers (called at the end of the top-level CMakeLists.txt).
function(dl_write_layers)
  get_property(layers GLOBAL PROPERTY DL_LAYERS)
  list(SORT layers)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${text}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL dl_write_layers)
