# fact_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library of one folder; its headers are reached as "<folder>/<file>.h"
# from src/, e.g. #include "platform/db/table.h".
function(fact_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# fact_test(<name> SOURCES ... LIBS ...)
# One GoogleTest program; it is linked with the common test main, which runs
# Qt offscreen, points every settings and data location at a fresh temporary
# folder and scripts the dialog layer.
function(fact_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE fact_testmain ${ARG_LIBS} GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FACT_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# fact_subsystem(<name> [DEPENDS <subsystem>...] [RULES <file>...])
# The library of a subsystem folder: every .cpp and .h of the folder and of
# its area subfolders (core/start, core/beheer, ...), linked
# with the subsystems it builds on and with every platform layer there is.
# A folder without sources makes no library.
# The RULES files (paths below the folder) are the subsystem's business
# rules: they make a library of their own, fact_<name>_rules, that links
# Qt Core, the engine, the settings and the formats only, never Qt Widgets,
# so that rules are used and tested without a window. The subsystem's
# library links it.
function(fact_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;RULES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  set(deps ${ARG_DEPENDS})
  if(ARG_RULES)
    set(rules)
    foreach(r IN LISTS ARG_RULES)
      list(APPEND rules ${CMAKE_CURRENT_SOURCE_DIR}/${r})
    endforeach()
    list(REMOVE_ITEM sources ${rules})
    fact_library(fact_${name}_rules SOURCES ${rules}
      PUBLIC_LIBS Qt6::Core platform_db platform_settings platform_format)
    list(APPEND deps fact_${name}_rules)
  endif()
  foreach(dir IN LISTS FACT_SOURCE_DIRS)
    if(dir MATCHES "^platform/(.+)$" AND TARGET platform_${CMAKE_MATCH_1})
      list(APPEND deps platform_${CMAKE_MATCH_1})
    endif()
  endforeach()
  fact_library(${name} SOURCES ${sources} PUBLIC_LIBS ${deps} Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
endfunction()

# fact_subsystem_tests(<name>)
# One test program <name>_test_<unit> per test_*.cpp of the folder and its
# area subfolders, linked with the subsystem's library (when it exists). The
# folder's shared fixtures are found from every subfolder by their plain name.
function(fact_subsystem_tests name)
  if(NOT TARGET ${name})
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    fact_test(${name}_${stem} SOURCES ${src} LIBS ${name})
    target_include_directories(${name}_${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  endforeach()
endfunction()

# fact_link_whole(<target>)
# Links every object file of every subsystem library into <target>. A window on hfd::Venster
# makes itself known from its own object file, which nothing else refers to:
# linked as a plain static library, that file (and the window's command)
# would be left out without a word.
function(fact_link_whole target)
  foreach(dir IN LISTS FACT_SOURCE_DIRS)
    if(NOT dir MATCHES "^platform/" AND TARGET ${dir})
      # Its object files themselves: the linker keeps every one of them
      # (the archive, linked as well, then adds nothing twice).
      target_link_libraries(${target} PRIVATE ${dir} $<TARGET_OBJECTS:${dir}>)
    endif()
  endforeach()
endfunction()

# fact_rules_tests(<name>)
# One test program <name>_rules_<unit> per rules_*.cpp of the folder and its
# area subfolders, linked with the subsystem's rules library and the plain
# GoogleTest main only: a rule that needs Qt Widgets does not build.
function(fact_rules_tests name)
  if(NOT TARGET fact_${name}_rules)
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/rules_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${name}_${stem} ${src})
    target_link_libraries(${name}_${stem} PRIVATE fact_${name}_rules GTest::gtest_main)
    add_test(NAME ${name}_${stem} COMMAND ${name}_${stem})
  endforeach()
endfunction()

# fact_programs_without_debug_info()
# Called first in the folder of the test or of the benchmark programs: its
# sources compile without debug information and its programs link without
# the libraries' (which keep theirs for the program itself), unless
# FACT_TEST_DEBUG_INFO is on or the build is a Debug build.
macro(fact_programs_without_debug_info)
  if(NOT FACT_TEST_DEBUG_INFO AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    foreach(lang C CXX)
      string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_${lang}_FLAGS_RELWITHDEBINFO
        "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
    endforeach()
    add_link_options(-Wl,--strip-debug)
  endif()
endmacro()
