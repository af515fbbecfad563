#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"

// The property wrappers over a 3D view, published under the view's
// identifier, "." and the property's name:
//   - "x_ratio", "y_ratio", "z_ratio": GetRatio? / SetRatio?, no sources;
//   - "transform.rx", "transform.ry", "transform.rz" (degrees),
//     "transform.tx", "transform.ty", "transform.tz": GetRotation? /
//     SetRotation?, GetTranslation? / SetTranslation?; sources: the
//     component's event and the begin and end of the view capture;
//   - "vendor", "renderer", "version" (read-only texts): GetVendor,
//     GetRenderer, GetVersion, no sources.

namespace Orvel::GUI::OpenGL
{

typedef DataModel::TCaptureValueWrapper<COpenGLWidget, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    COpenGLWidgetCaptureValueWrapper;

typedef DataModel::TConstCaptureValueWrapper<CGUI3DObjectViewer, DataModel::Objects::IConstStringInfo,
                                             DataModel::Objects::CStringInfo, const char*,
                                             Core::CEventProvider>
    CGUI3DObjectViewerTextCaptureValueWrapper;

enum EViewProperty
{
    eViewXRatio = 0,
    eViewYRatio,
    eViewZRatio,
    eViewRotationX,
    eViewRotationY,
    eViewRotationZ,
    eViewTranslationX,
    eViewTranslationY,
    eViewTranslationZ
};

enum EViewerText
{
    eViewerVendor = 0,
    eViewerRenderer,
    eViewerVersion
};

// "x_ratio" .. "transform.tz"; "" for other values.
const char* GetViewPropertyName(EViewProperty property);
// "vendor", "renderer", "version"; "" for other values.
const char* GetViewerTextName(EViewerText text);

// The wrapper of one property, with a copy of the descriptor; owned by the
// caller; null without a view or for an unknown property.
DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
CreateViewPropertyWrapper(COpenGLWidget* view, EViewProperty property,
                          const DataModel::Objects::IConstParamInfo& info);
DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>*
CreateViewerTextWrapper(CGUI3DObjectViewer* viewer, EViewerText text,
                        const DataModel::Objects::IConstStringInfo& info);

} // namespace Orvel::GUI::OpenGL
