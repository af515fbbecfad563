/*
 * Maps a response curve index to a pair of shared curve objects and translates between that index
 * and its names. The index is the common key, so the three name tables and the switch must keep
 * the same order. Curves at index i and 12 - i are inverses of each other, with linear in the
 * middle at 6.
 */
#include "Orvel/Math/ResponseCurves.h"

#include <cstring>

#include "Orvel/Math/Function.h"

namespace Orvel::Math::FunctionsLibrary
{

namespace
{

// The null entries match the indexes that evaluate as the identity, so a name search must skip
// them before calling strcmp.
const char* const kSkinNames[ResponseCurvesCount] = {
    "log3", "log2",   "log1",  nullptr, "square_root", "log",  nullptr,
    "exp",  "square", nullptr, "exp1",  "exp2",        "exp3",
};

const char* const kStoredNames[ResponseCurvesCount] = {
    "Log3", "Log2",   "Log1", "Log0", "Square Root", "Log",  "Linear",
    "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3",
};

const char* const kDialogNames[ResponseCurvesCount] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",   "Linear",
    "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5",
};

template <float (*F)(float)> const IFunction* Shared()
{
    return &TFunction<F>::GetSharedInstance();
}

} // namespace

// Both outputs are set on every path, and they point to shared instances that the caller does not
// own.
void GetResponseCurve(int index, const IFunction*& function, const IFunction*& inverse)
{
    switch (index)
    {
    case 0:
        function = Shared<&NormLog3>();
        inverse = Shared<&NormExp3>();
        return;
    case 1:
        function = Shared<&NormLog2>();
        inverse = Shared<&NormExp2>();
        return;
    case 2:
        function = Shared<&NormLog1>();
        inverse = Shared<&NormExp1>();
        return;
    case 4:
        function = Shared<&SquareRoot>();
        inverse = Shared<&Square>();
        return;
    case 5:
        function = Shared<&NormLog>();
        inverse = Shared<&NormExp>();
        return;
    case 7:
        function = Shared<&NormExp>();
        inverse = Shared<&NormLog>();
        return;
    case 8:
        function = Shared<&Square>();
        inverse = Shared<&SquareRoot>();
        return;
    case 10:
        function = Shared<&NormExp1>();
        inverse = Shared<&NormLog1>();
        return;
    case 11:
        function = Shared<&NormExp2>();
        inverse = Shared<&NormLog2>();
        return;
    case 12:
        function = Shared<&NormExp3>();
        inverse = Shared<&NormLog3>();
        return;
    default: // 3, 6, 9 and every index outside the table
        function = Shared<&Identity>();
        inverse = Shared<&Identity>();
        return;
    }
}

// Null and unknown names both give the linear curve, so the result alone does not show whether the
// name was found.
int GetResponseCurveFromSkinName(const char* name)
{
    if (name == nullptr)
        return LinearResponseCurve;
    for (int i = 0; i < ResponseCurvesCount; ++i)
        if (kSkinNames[i] != nullptr && std::strcmp(kSkinNames[i], name) == 0)
            return i;
    return LinearResponseCurve;
}

// Reports a null or unknown name as -1, unlike the skin lookup. Passed on unchecked, -1 yields the
// identity pair from GetResponseCurve and null from the name getters.
int GetResponseCurveFromStoredName(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < ResponseCurvesCount; ++i)
        if (std::strcmp(kStoredNames[i], name) == 0)
            return i;
    return -1;
}

// Null also for the valid indexes 3, 6 and 9, which have no skin name.
const char* GetResponseCurveSkinName(int index)
{
    return index >= 0 && index < ResponseCurvesCount ? kSkinNames[index] : nullptr;
}

const char* GetResponseCurveStoredName(int index)
{
    return index >= 0 && index < ResponseCurvesCount ? kStoredNames[index] : nullptr;
}

const char* GetResponseCurveDialogName(int index)
{
    return index >= 0 && index < ResponseCurvesCount ? kDialogNames[index] : nullptr;
}

} // namespace Orvel::Math::FunctionsLibrary
