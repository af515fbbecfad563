# The formula language: the grammar's generated lexer and parser (C, ANTLR 3
# runtime) and the builders that turn a parse tree into function objects.
orvel_library(OrvelFormula DIR Orvel/SkinEngine/Formula DEPS OrvelMath EXTERNAL Orvel::Antlr3c)
file(GLOB _formula_generated "${PROJECT_SOURCE_DIR}/Orvel/SkinEngine/Formula/Formula*.c")
# generated code: keep its warnings out of the project's own warning settings
set_source_files_properties(${_formula_generated} PROPERTIES COMPILE_OPTIONS "-w")
# the generated headers carry MSVC pragmas
target_compile_options(OrvelFormula PRIVATE -Wno-unknown-pragmas)
if(BUILD_TESTING)
  orvel_test(OrvelFormula_tests DIR tests/Orvel/SkinEngine/Formula AREAS OrvelFormula
             LABELS threads)
  target_compile_options(OrvelFormula_tests PRIVATE -Wno-unknown-pragmas)
endif()
