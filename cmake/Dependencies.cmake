# Third-party libraries as imported targets:
#   Orvel::TinyXML, Orvel::Xerces, Orvel::Antlr3c
# Natively they come from Debian's -dev packages; for mingw from the prefix
# that scripts/cross-deps.sh builds (ORVEL_DEPS_PREFIX).

include_guard(GLOBAL)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

if(WIN32)
  if(NOT ORVEL_DEPS_PREFIX)
    message(FATAL_ERROR "ORVEL_DEPS_PREFIX is not set: run scripts/bootstrap.sh first")
  endif()
  set(_inc "${ORVEL_DEPS_PREFIX}/include")
  set(_lib "${ORVEL_DEPS_PREFIX}/lib")

  add_library(Orvel::TinyXML STATIC IMPORTED GLOBAL)
  set_target_properties(Orvel::TinyXML PROPERTIES
    IMPORTED_LOCATION "${_lib}/libtinyxml.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
    INTERFACE_COMPILE_DEFINITIONS "TIXML_USE_STL")

  add_library(Orvel::Antlr3c STATIC IMPORTED GLOBAL)
  set_target_properties(Orvel::Antlr3c PROPERTIES
    IMPORTED_LOCATION "${_lib}/libantlr3c.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_inc}"
    INTERFACE_COMPILE_DEFINITIONS "ANTLR3_API=;ANTLR3_NODEBUGGER")

  find_package(XercesC CONFIG REQUIRED PATHS "${ORVEL_DEPS_PREFIX}" NO_DEFAULT_PATH)
  add_library(Orvel::Xerces INTERFACE IMPORTED GLOBAL)
  target_link_libraries(Orvel::Xerces INTERFACE xerces_xerces-c)
else()
  find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
  find_library(TINYXML_LIBRARY tinyxml REQUIRED)
  add_library(Orvel::TinyXML UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Orvel::TinyXML PROPERTIES
    IMPORTED_LOCATION "${TINYXML_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${TINYXML_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "TIXML_USE_STL")

  find_path(ANTLR3C_INCLUDE_DIR antlr3.h REQUIRED)
  find_library(ANTLR3C_LIBRARY antlr3c REQUIRED)
  add_library(Orvel::Antlr3c UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Orvel::Antlr3c PROPERTIES
    IMPORTED_LOCATION "${ANTLR3C_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ANTLR3C_INCLUDE_DIR}")

  find_package(XercesC REQUIRED)
  add_library(Orvel::Xerces INTERFACE IMPORTED GLOBAL)
  target_link_libraries(Orvel::Xerces INTERFACE XercesC::XercesC)
endif()
