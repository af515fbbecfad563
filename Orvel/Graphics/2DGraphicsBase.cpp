#include "Orvel/Graphics/2DGraphicsBase.h"

namespace Orvel::Graphics
{

void C2DGraphicsBase::SetSize(const C2DSize& size)
{
    if (size.width == width && size.height == height)
        return;
    width = size.width < 0 ? 0 : size.width;
    height = size.height < 0 ? 0 : size.height;
    sizeEvent.Notify();
}

void C2DGraphicsBase::Invalidate()
{
    const C2DSize size = GetSize();
    redrawEvent.Notify(Orvel::Core::C2DRectangle(0, 0, size.width, size.height));
}

} // namespace Orvel::Graphics
