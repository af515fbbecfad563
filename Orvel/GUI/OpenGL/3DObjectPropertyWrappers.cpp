/*
 * Maps each property of a 3D object to its published name and to a capture wrapper built from the
 * matching getter and setter of I3DObject.
 */
#include "Orvel/GUI/OpenGL/3DObjectPropertyWrappers.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"

namespace Orvel::GUI::OpenGL
{

const char* Get3DObjectPropertyName(E3DObjectProperty property)
{
    switch (property)
    {
    case e3DObjectOpacity:
        return "opacity";
    case e3DObjectVisible:
        return "visible";
    }
    return "";
}

// Both cases come back through the same float interface, although the visible property reads and
// writes a bool. A new enumerator needs a case here and in Get3DObjectPropertyName, or it yields
// null and an empty name.
DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
Create3DObjectPropertyWrapper(I3DObject* object, E3DObjectProperty property,
                              const DataModel::Objects::IConstParamInfo& info)
{
    if (!object)
        return nullptr;
    switch (property)
    {
    case e3DObjectOpacity:
        return DataModel::CreateCaptureValueWrapper(object, info, &I3DObject::GetOpacity,
                                                    &I3DObject::SetOpacity);
    case e3DObjectVisible:
        return DataModel::CreateCaptureValueWrapper(object, info, &I3DObject::IsVisible,
                                                    &I3DObject::SetVisible);
    }
    return nullptr;
}

} // namespace Orvel::GUI::OpenGL
