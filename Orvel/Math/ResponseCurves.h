#pragma once

#include "Orvel/Math/IFunction.h"

namespace Orvel::Math::FunctionsLibrary
{

// Thirteen response curves, 0 to 12, from the strongest logarithmic bend
// (0) through linear (6) to the strongest exponential bend (12). The curve of
// index i is the inverse of the curve of index 12 - i.
//
//   index  skin name      stored name    dialog name  function    inverse
//   0      "log3"         "Log3"         "Fast 5"     NormLog3    NormExp3
//   1      "log2"         "Log2"         "Fast 4"     NormLog2    NormExp2
//   2      "log1"         "Log1"         "Fast 3"     NormLog1    NormExp1
//   3      -              "Log0"         "Fast 2"     Identity    Identity
//   4      "square_root"  "Square Root"  "Fast 1"     SquareRoot  Square
//   5      "log"          "Log"          "Fast"       NormLog     NormExp
//   6      (any other)    "Linear"       "Linear"     Identity    Identity
//   7      "exp"          "Exp"          "Slow"       NormExp     NormLog
//   8      "square"       "Square"       "Slow 1"     Square      SquareRoot
//   9      -              "Exp0"         "Slow 2"     Identity    Identity
//   10     "exp1"         "Exp1"         "Slow 3"     NormExp1    NormLog1
//   11     "exp2"         "Exp2"         "Slow 4"     NormExp2    NormLog2
//   12     "exp3"         "Exp3"         "Slow 5"     NormExp3    NormLog3
constexpr int ResponseCurvesCount = 13;
constexpr int LinearResponseCurve = 6;

// Sets both outputs to the shared instances of the curve and its inverse
// (never null; the caller must not destroy them). An index outside 0 to 12
// gives Identity for both.
void GetResponseCurve(int index, const IFunction*& function, const IFunction*& inverse);

// The index named by a skin's "response_curve" text: exact, case-sensitive
// comparison; any other text, and a null text (a missing attribute), give 6.
int GetResponseCurveFromSkinName(const char* name);

// The index of the first stored name equal to the text, or -1 when none is
// (also for a null text).
int GetResponseCurveFromStoredName(const char* name);

// The names of a curve; null for an index outside 0 to 12. Indices 3 and 9
// have no skin name (null).
const char* GetResponseCurveSkinName(int index);
const char* GetResponseCurveStoredName(int index);
const char* GetResponseCurveDialogName(int index);

} // namespace Orvel::Math::FunctionsLibrary
