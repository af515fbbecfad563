#pragma once

// The generated lexer and parser of the formula grammar. Their headers carry
// MSVC warning pragmas; the targets that include them build with
// -Wno-unknown-pragmas (see cmake/Formula.cmake).

#include "Orvel/SkinEngine/Formula/FormulaLexer.h"
#include "Orvel/SkinEngine/Formula/FormulaParser.h"
