#pragma once

// The generated lexer and parser of the formula grammar, included with the
// generator's own pragmas kept out of the project's warnings.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunknown-pragmas"
#include "Orvel/SkinEngine/Formula/FormulaLexer.h"
#include "Orvel/SkinEngine/Formula/FormulaParser.h"
#pragma GCC diagnostic pop
