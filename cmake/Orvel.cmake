# Helpers for the framework's area libraries and their tests.
#
# Every area is an OBJECT library: its object files go into every executable
# or DLL that uses it, so self-registering classes (static factory
# registration) are never dropped by the linker. orvel_link() links the
# transitive closure of the areas a target needs.
#
# Areas whose headers need each other are built as one target: DIRS adds
# their folders and ALIASES keeps their own names usable in DEPS and AREAS.
# The declared dependencies must point one way: a cycle stops the configure
# step, and the AreaDependencies test checks every include against them.

include_guard(GLOBAL)

set(ORVEL_EMPTY_SOURCE "${CMAKE_BINARY_DIR}/orvel_empty.cpp")
if(NOT EXISTS "${ORVEL_EMPTY_SOURCE}")
  file(WRITE "${ORVEL_EMPTY_SOURCE}" "// placeholder for an area without sources\n")
endif()

# The area target that a name stands for (itself, or the target it is an alias of).
function(_orvel_resolve out name)
  get_property(target GLOBAL PROPERTY ORVEL_ALIAS_${name})
  if(target)
    set(${out} "${target}" PARENT_SCOPE)
  else()
    set(${out} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# Files whose names end in "_win32" (.cpp, .c, .h) are built on Windows only,
# those ending in "_posix" everywhere else.
function(_orvel_platform_filter var)
  if(WIN32)
    list(FILTER ${var} EXCLUDE REGEX "_posix\\.(cpp|c|h)$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_win32\\.(cpp|c|h)$")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# orvel_library(<target> DIR <dir> [DIRS <more dirs>...] [ALIASES <names>...]
#               [DEPS <area targets>...] [EXTERNAL <imported targets>...])
function(orvel_library name)
  cmake_parse_arguments(ARG "" "DIR" "DIRS;ALIASES;DEPS;EXTERNAL" ${ARGN})
  set(sources "")
  set(headers "")
  foreach(dir IN LISTS ARG_DIR ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/${dir}/*.c")
    file(GLOB dir_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
  endforeach()
  _orvel_platform_filter(sources)
  _orvel_platform_filter(headers)
  if(NOT sources)
    set(sources "${ORVEL_EMPTY_SOURCE}")
  endif()
  add_library(${name} OBJECT ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  if(ARG_EXTERNAL)
    target_link_libraries(${name} PUBLIC ${ARG_EXTERNAL})
  endif()
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    _orvel_resolve(dep "${dep}")
    if(NOT dep STREQUAL name)
      list(APPEND deps ${dep})
    endif()
  endforeach()
  # usage requirements only (the include root); objects are gathered by orvel_link()
  set_property(GLOBAL PROPERTY ORVEL_DEPS_${name} "${deps}")
  set_property(GLOBAL PROPERTY ORVEL_EXT_${name} "${ARG_EXTERNAL}")
  foreach(alias IN LISTS ARG_ALIASES)
    set_property(GLOBAL PROPERTY ORVEL_ALIAS_${alias} "${name}")
    add_library(${alias} ALIAS ${name})
  endforeach()
  # what the AreaDependencies test checks: folders and declared dependencies
  set_property(GLOBAL APPEND PROPERTY ORVEL_AREAS ${name})
  set_property(GLOBAL PROPERTY ORVEL_DIRS_${name} "${ARG_DIR};${ARG_DIRS}")
  _orvel_check_cycle(${name})
endfunction()

# Stops the configure step when the declared dependencies of an area lead
# back to it.
function(_orvel_check_cycle name)
  get_property(todo GLOBAL PROPERTY ORVEL_DEPS_${name})
  set(done "")
  while(todo)
    list(POP_FRONT todo item)
    if(item STREQUAL name)
      message(FATAL_ERROR "orvel_library(${name}): its dependencies lead back to it")
    endif()
    if(item IN_LIST done)
      continue()
    endif()
    list(APPEND done ${item})
    get_property(deps GLOBAL PROPERTY ORVEL_DEPS_${item})
    list(APPEND todo ${deps})
  endwhile()
endfunction()

function(_orvel_closure out)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo item)
    _orvel_resolve(item "${item}")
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

# orvel_test(<target> DIR <tests dir> AREAS <area targets>... [EXTRA <libs>...]
#            [LABELS <ctest labels>...])
# LABELS: "threads" marks a test executable whose tests start threads; the
# ThreadSanitizer stage of the test command runs only those.
function(orvel_test name)
  cmake_parse_arguments(ARG "" "DIR" "AREAS;EXTRA;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  _orvel_platform_filter(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  orvel_link(${name} ${ARG_AREAS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARG_EXTRA})
  if("threads" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ORVEL_THREAD_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                       PROPERTIES TIMEOUT 300)
  # Labels: the executable's name and LABELS. Discovery drops list values of
  # PROPERTIES, so a file that ctest reads after the discovered tests sets them.
  set(labels ${name} ${ARG_LABELS})
  set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
  file(WRITE "${labels_file}"
       "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
endfunction()

# orvel_lock_tests(<test program> <regex> <lock>): the program's tests whose
# names match the regex take the ctest resource lock, so that no two of them
# run at once. Set after discovery, like the labels.
function(orvel_lock_tests name regex lock)
  if(NOT TARGET ${name})
    return()
  endif()
  set(lock_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_lock_${lock}.cmake")
  file(WRITE "${lock_file}"
       "foreach(test IN LISTS ${name}_TESTS)\n"
       "  if(test MATCHES \"${regex}\")\n"
       "    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK ${lock})\n"
       "  endif()\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${lock_file}")
endfunction()

# At the end of the configure step: <build>/orvel-thread-tests.txt names the
# test executables labelled "threads" (what the ThreadSanitizer stage builds),
# and the AreaDependencies test checks every area's includes against the
# declared dependencies.
function(_orvel_finish)
  get_property(thread_tests GLOBAL PROPERTY ORVEL_THREAD_TESTS)
  list(JOIN thread_tests "\n" text)
  file(WRITE "${CMAKE_BINARY_DIR}/orvel-thread-tests.txt" "${text}\n")

  get_property(areas GLOBAL PROPERTY ORVEL_AREAS)
  set(text "")
  foreach(area IN LISTS areas)
    get_property(dirs GLOBAL PROPERTY ORVEL_DIRS_${area})
    _orvel_closure(closure ${area})
    set(allowed "")
    foreach(item IN LISTS closure)
      get_property(item_dirs GLOBAL PROPERTY ORVEL_DIRS_${item})
      list(APPEND allowed ${item_dirs})
    endforeach()
    list(REMOVE_ITEM dirs "")
    list(REMOVE_ITEM allowed "")
    list(JOIN dirs "," dirs)
    list(JOIN allowed "," allowed)
    string(APPEND text "${area}|${dirs}|${allowed}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/orvel-areas.txt" "${text}")
  if(BUILD_TESTING)
    add_test(NAME AreaDependencies
             COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR}
                     -DAREAS=${CMAKE_BINARY_DIR}/orvel-areas.txt
                     -P "${PROJECT_SOURCE_DIR}/cmake/CheckAreaDependencies.cmake")
    set_tests_properties(AreaDependencies PROPERTIES LABELS "checks")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _orvel_finish)
