#pragma once

namespace Orvel::Math
{

// Uniform random floats from the C run-time's generator. Constructing one
// reseeds the generator from the processor clock; every user of rand() shares
// its state.
class CRandom
{
public:
    CRandom();

    // A value in [min, max], both ends reachable.
    float GetValue(float min, float max) const;
};

} // namespace Orvel::Math
