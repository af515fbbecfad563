/*
 * Routes the toolkit's own faces to their creation and z-order members: a native parent and a
 * windowless parent need different creation calls, whose result is passed on unchanged.
 */
#include "Orvel/SkinEngine/WidgetOpenCommands.h"

#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/IWidget.h"

namespace Orvel::SkinEngine
{

bool OpenChild(GUI::IChildCreate& child, GUI::IWidget& parent)
{
    return child.CreateInWidget(&parent);
}

bool OpenChild(GUI::IChildCreate& child, GUI::ILightWidget& parent)
{
    return child.CreateOverLightWidget(&parent);
}

void PlaceChildBefore(GUI::IWidget& widget, GUI::IWidget& sibling)
{
    widget.PlaceBefore(&sibling);
}

} // namespace Orvel::SkinEngine
