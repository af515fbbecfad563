/*
 * Makes the lookup-table curves creatable by the object factory; each class carries its own GUID,
 * which keeps the five registrations distinct in stored data.
 */
#include "Orvel/Math/LUTFunction.h"

#include "Orvel/Runtime/ObjectsFactory.h"

// Lookup-table functions register as themselves and as curves.

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CNearestLUTFunction, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CLinearLUTFunction, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CSplineLUTFunction, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CCircularLUTFunction, Orvel::Math::IFunction);
ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CDeprecatedCircularLUTFunction, Orvel::Math::IFunction);
