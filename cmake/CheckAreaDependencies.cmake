# cmake -DROOT=<source root> -DAREAS=<build>/orvel-areas.txt -P CheckAreaDependencies.cmake
#
# Every include of a framework header ("Orvel/<folder>/...", "OrvelExt/...",
# "PluginsFilters/...", "product/...") in an area's
# sources and headers must name the area's own folders or the folders of the
# areas it declares as dependencies (directly or through them). Lists each
# include that does not, and fails.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${AREAS}" lines)
set(all_dirs "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 1 dirs)
  string(REPLACE "," ";" dirs "${dirs}")
  list(APPEND all_dirs ${dirs})
endforeach()

set(errors 0)
set(checked 0)
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(LENGTH fields n)
  list(GET fields 0 area)
  list(GET fields 1 dirs)
  set(allowed "")
  if(n GREATER 2)
    list(GET fields 2 allowed)
  endif()
  string(REPLACE "," ";" dirs "${dirs}")
  string(REPLACE "," ";" allowed "${allowed}")
  list(APPEND allowed ${dirs})
  foreach(dir IN LISTS dirs)
    file(GLOB files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.c")
    foreach(file IN LISTS files)
      math(EXPR checked "${checked} + 1")
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(Orvel|OrvelExt|PluginsFilters|product)/")
      foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${include}")
        get_filename_component(folder "${header}" DIRECTORY)
        # a folder that is no area's (a subfolder of an area) belongs to no check
        if(NOT folder IN_LIST all_dirs)
          continue()
        endif()
        if(NOT folder IN_LIST allowed)
          file(RELATIVE_PATH rel "${ROOT}" "${file}")
          message("${rel}: includes ${header}, but ${area} does not depend on ${folder}")
          math(EXPR errors "${errors} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(errors GREATER 0)
  message(FATAL_ERROR "${errors} include(s) against the declared area dependencies")
endif()
message("area dependencies: ${checked} files follow the declared dependencies")
