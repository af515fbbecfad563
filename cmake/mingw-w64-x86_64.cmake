# Cross toolchain: Windows x64 with Debian's mingw-w64 (posix thread model).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# ORVEL_DEPS_PREFIX: the cross-built dependencies (scripts/cross-deps.sh).
if(NOT ORVEL_DEPS_PREFIX)
  set(ORVEL_DEPS_PREFIX "${CMAKE_BINARY_DIR}/deps/prefix")
endif()
set(ORVEL_DEPS_PREFIX "${ORVEL_DEPS_PREFIX}" CACHE PATH "cross-built dependencies")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVEL_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${ORVEL_DEPS_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under wine; scripts/wine-run.sh sets up the prefix and environment.
get_filename_component(_orvel_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_orvel_root}/scripts/wine-run.sh")
