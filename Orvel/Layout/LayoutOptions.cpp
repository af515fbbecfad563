/*
 * Holds the options of one child; the setters compare, store and then notify, in that order, so a
 * listener already reads the new value and repeating a value triggers no relayout.
 */
#include "Orvel/Layout/LayoutOptions.h"

#include "Orvel/Layout/LayoutArithmetic.h"

namespace Orvel::Layout
{

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(), hAlign(other.hAlign), vAlign(other.vAlign), xPosition(other.xPosition),
      yPosition(other.yPosition), xPositionSet(other.xPositionSet), yPositionSet(other.yPositionSet),
      widthRatio(other.widthRatio), heightRatio(other.heightRatio), flex(other.flex), changedEvents()
{
}

void CLayoutOptions::SetVAlign(int32_t align)
{
    if (vAlign == align)
        return;
    vAlign = align;
    changedEvents.Notify();
}

void CLayoutOptions::SetHAlign(int32_t align)
{
    if (hAlign == align)
        return;
    hAlign = align;
    changedEvents.Notify();
}

void CLayoutOptions::SetHPosition(int32_t x)
{
    // The flag is tested as well as the value: a first SetHPosition(0) equals the initial 0, yet
    // it must still mark the position as set and notify.
    if (xPositionSet && xPosition == x)
        return;
    xPosition = x;
    xPositionSet = true;
    changedEvents.Notify();
}

void CLayoutOptions::SetVPosition(int32_t y)
{
    if (yPositionSet && yPosition == y)
        return;
    yPosition = y;
    yPositionSet = true;
    changedEvents.Notify();
}

void CLayoutOptions::SetWidthRatio(float ratio)
{
    // With a plain == a stored NaN would differ from itself, and every repeated call would notify.
    if (SameFloat(widthRatio, ratio))
        return;
    widthRatio = ratio;
    changedEvents.Notify();
}

void CLayoutOptions::SetHeightRatio(float ratio)
{
    if (SameFloat(heightRatio, ratio))
        return;
    heightRatio = ratio;
    changedEvents.Notify();
}

void CLayoutOptions::SetFlex(float value)
{
    if (SameFloat(flex, value))
        return;
    flex = value;
    changedEvents.Notify();
}

} // namespace Orvel::Layout
