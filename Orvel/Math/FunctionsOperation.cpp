/*
 * Registers the product, sum, difference and division curves with the object factory under
 * IFunction, so that a stored, type-tagged operand can be recreated.
 */
#include "Orvel/Math/FunctionsOperation.h"

#include "Orvel/Runtime/ObjectsFactory.h"

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsProduct, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsSum, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsDifference, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CFunctionsDivision, Orvel::Math::IFunction);
