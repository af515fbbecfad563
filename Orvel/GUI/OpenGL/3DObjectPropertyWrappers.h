#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/GUI/OpenGL/I3DObject.h"

// The property wrappers over the objects of a 3D view, published under the
// object's identifier, "." and the property's name:
//   - "opacity": GetOpacity / SetOpacity, no sources;
//   - "visible": IsVisible / SetVisible, no sources (values "false;true").

namespace Orvel::GUI::OpenGL
{

typedef DataModel::TCaptureValueWrapper<I3DObject, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    C3DObjectOpacityCaptureValueWrapper;

typedef DataModel::TCaptureValueWrapper<I3DObject, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, bool, bool, Core::CEventProvider>
    C3DObjectVisibleCaptureValueWrapper;

enum E3DObjectProperty
{
    e3DObjectOpacity = 0,
    e3DObjectVisible = 1
};

// "opacity", "visible"; "" for other values.
const char* Get3DObjectPropertyName(E3DObjectProperty property);

// The wrapper of one property, with a copy of the descriptor; owned by the
// caller; null without an object or for an unknown property.
DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
Create3DObjectPropertyWrapper(I3DObject* object, E3DObjectProperty property,
                              const DataModel::Objects::IConstParamInfo& info);

} // namespace Orvel::GUI::OpenGL
