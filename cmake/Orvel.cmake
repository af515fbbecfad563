# Helpers for the framework's area libraries and their tests.
#
# Every area is an OBJECT library: its object files go into every executable
# or DLL that uses it, so self-registering classes (static factory
# registration) are never dropped by the linker. orvel_link() links the
# transitive closure of the areas a target needs.

include_guard(GLOBAL)

set(ORVEL_EMPTY_SOURCE "${CMAKE_BINARY_DIR}/orvel_empty.cpp")
if(NOT EXISTS "${ORVEL_EMPTY_SOURCE}")
  file(WRITE "${ORVEL_EMPTY_SOURCE}" "// placeholder for an area without sources\n")
endif()

# orvel_library(<target> DIR <dir> [DEPS <area targets>...] [EXTERNAL <imported targets>...])
function(orvel_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXTERNAL" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp" "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.c")
  file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.h")
  if(NOT sources)
    set(sources "${ORVEL_EMPTY_SOURCE}")
  endif()
  add_library(${name} OBJECT ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  if(ARG_EXTERNAL)
    target_link_libraries(${name} PUBLIC ${ARG_EXTERNAL})
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    # usage requirements only; objects are gathered by orvel_link()
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  endforeach()
  set_property(GLOBAL PROPERTY ORVEL_DEPS_${name} "${ARG_DEPS}")
  set_property(GLOBAL PROPERTY ORVEL_EXT_${name} "${ARG_EXTERNAL}")
endfunction()

function(_orvel_closure out)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo item)
    if(item IN_LIST done)
      continue()
    endif()
    list(APPEND done ${item})
    get_property(deps GLOBAL PROPERTY ORVEL_DEPS_${item})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} "${done}" PARENT_SCOPE)
endfunction()

# orvel_link(<target> <area targets>...): links the areas and everything they need.
function(orvel_link target)
  _orvel_closure(all ${ARGN})
  foreach(area IN LISTS all)
    target_link_libraries(${target} PRIVATE ${area})
    get_property(ext GLOBAL PROPERTY ORVEL_EXT_${area})
    if(ext)
      target_link_libraries(${target} PRIVATE ${ext})
    endif()
  endforeach()
endfunction()

# orvel_test(<target> DIR <tests dir> AREAS <area targets>... [EXTRA <libs>...])
function(orvel_test name)
  cmake_parse_arguments(ARG "" "DIR" "AREAS;EXTRA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  orvel_link(${name} ${ARG_AREAS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARG_EXTRA})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                       PROPERTIES TIMEOUT 300)
endfunction()
