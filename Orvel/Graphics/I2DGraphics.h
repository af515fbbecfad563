#pragma once

namespace Orvel::Graphics
{

// A drawable (an action's icon, a widget's look). Holders that own one destroy
// it through this face.
class I2DGraphics
{
public:
    virtual ~I2DGraphics() {}
};

} // namespace Orvel::Graphics
