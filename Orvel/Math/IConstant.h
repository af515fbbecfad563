#pragma once

#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Math
{

// A float-valued expression without a variable. Same contract as IFunction
// (pure, allocation-free GetValue; Clone owned by the caller, null on
// allocation failure).
class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
};

} // namespace Orvel::Math
