/*
 * Maps enum values to published property names and to newly made wrappers that read and write one
 * value of a 3D view through member function pointers. The name functions and the factories switch
 * over the same enums, so a new enumerator needs a case in both. Rotations and translations pass
 * through one helper, which adds their changed event and the view capture's begin and end events
 * as sources; ratios and texts are bound without sources. A value outside the enum gives an empty
 * name or a null wrapper.
 */
#include "Orvel/GUI/OpenGL/OpenGLPropertyWrappers_win32.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"

namespace Orvel::GUI::OpenGL
{

const char* GetViewPropertyName(EViewProperty property)
{
    switch (property)
    {
    case eViewXRatio:
        return "x_ratio";
    case eViewYRatio:
        return "y_ratio";
    case eViewZRatio:
        return "z_ratio";
    case eViewRotationX:
        return "transform.rx";
    case eViewRotationY:
        return "transform.ry";
    case eViewRotationZ:
        return "transform.rz";
    case eViewTranslationX:
        return "transform.tx";
    case eViewTranslationY:
        return "transform.ty";
    case eViewTranslationZ:
        return "transform.tz";
    }
    // With no default case, a compiler that checks enum switches can report an enumerator left
    // out; a value cast from outside the enum ends up here.
    return "";
}

const char* GetViewerTextName(EViewerText text)
{
    switch (text)
    {
    case eViewerVendor:
        return "vendor";
    case eViewerRenderer:
        return "renderer";
    case eViewerVersion:
        return "version";
    }
    return "";
}

namespace
{
// One signature fits every rotation and translation accessor, so a single helper can bind them
// all.
typedef float (COpenGLWidget::*Getter)() const;
typedef void (COpenGLWidget::*Setter)(float);

DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
CreateTransformWrapper(COpenGLWidget* view, Getter getter, Setter setter, Core::IEventProvider* changed,
                       const DataModel::Objects::IConstParamInfo& info)
{
    // The events go in by address, so a listener hears the very capture that drags, the wheel and
    // a reset open on this view.
    Core::ICapture* capture = view->GetViewCapture();
    return DataModel::CreateCaptureValueWrapper(view, info, getter, setter, nullptr, nullptr, changed,
                                                &capture->GetCaptureBeginEvent(),
                                                &capture->GetCaptureEndEvent());
}
} // namespace

DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>*
CreateViewPropertyWrapper(COpenGLWidget* view, EViewProperty property,
                          const DataModel::Objects::IConstParamInfo& info)
{
    if (!view)
        return nullptr;
    switch (property)
    {
    // A ratio change only redraws the view and notifies nobody, so there is no event to pass here.
    case eViewXRatio:
        return DataModel::CreateCaptureValueWrapper(view, info, &COpenGLWidget::GetRatioX,
                                                    &COpenGLWidget::SetRatioX);
    case eViewYRatio:
        return DataModel::CreateCaptureValueWrapper(view, info, &COpenGLWidget::GetRatioY,
                                                    &COpenGLWidget::SetRatioY);
    case eViewZRatio:
        return DataModel::CreateCaptureValueWrapper(view, info, &COpenGLWidget::GetRatioZ,
                                                    &COpenGLWidget::SetRatioZ);
    // Getter, setter and event must belong to the same axis. All axes share the same types, so a
    // mix-up would compile and notify for the wrong component.
    case eViewRotationX:
        return CreateTransformWrapper(view, &COpenGLWidget::GetRotationX, &COpenGLWidget::SetRotationX,
                                      view->GetRotationXEvents(), info);
    case eViewRotationY:
        return CreateTransformWrapper(view, &COpenGLWidget::GetRotationY, &COpenGLWidget::SetRotationY,
                                      view->GetRotationYEvents(), info);
    case eViewRotationZ:
        return CreateTransformWrapper(view, &COpenGLWidget::GetRotationZ, &COpenGLWidget::SetRotationZ,
                                      view->GetRotationZEvents(), info);
    case eViewTranslationX:
        return CreateTransformWrapper(view, &COpenGLWidget::GetTranslationX, &COpenGLWidget::SetTranslationX,
                                      view->GetTranslationXEvents(), info);
    case eViewTranslationY:
        return CreateTransformWrapper(view, &COpenGLWidget::GetTranslationY, &COpenGLWidget::SetTranslationY,
                                      view->GetTranslationYEvents(), info);
    case eViewTranslationZ:
        return CreateTransformWrapper(view, &COpenGLWidget::GetTranslationZ, &COpenGLWidget::SetTranslationZ,
                                      view->GetTranslationZEvents(), info);
    }
    return nullptr;
}

DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>*
CreateViewerTextWrapper(CGUI3DObjectViewer* viewer, EViewerText text,
                        const DataModel::Objects::IConstStringInfo& info)
{
    // Checked before the switch, so a null viewer gives null whatever text is asked for.
    if (!viewer)
        return nullptr;
    switch (text)
    {
    // The texts have a getter but no setter: the view reads them from GL while its window is
    // created, and nobody writes them through the model.
    case eViewerVendor:
        return DataModel::CreateConstCaptureValueWrapper(viewer, info, &CGUI3DObjectViewer::GetVendor);
    case eViewerRenderer:
        return DataModel::CreateConstCaptureValueWrapper(viewer, info, &CGUI3DObjectViewer::GetRenderer);
    case eViewerVersion:
        return DataModel::CreateConstCaptureValueWrapper(viewer, info, &CGUI3DObjectViewer::GetVersion);
    }
    return nullptr;
}

} // namespace Orvel::GUI::OpenGL
