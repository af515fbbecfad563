#pragma once

#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Math
{

// A real function of one float variable: a curve.
//
// Evaluate computes a value and does nothing else: it changes no state,
// allocates nothing, takes no lock and has no failure channel, so several
// threads may evaluate one object together. Clone returns a new object of the
// same concrete class with the same values (and clones of any operand
// functions), owned by the caller; null when the allocation fails.
//
// Every function is type-serializable: it is stored as a type-tagged field
// and recreated through the object factory for InterfaceGuid.
class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* InterfaceGuid = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    virtual float Evaluate(float x) const = 0;
    virtual IFunction* Clone() const = 0;
};

} // namespace Orvel::Math
