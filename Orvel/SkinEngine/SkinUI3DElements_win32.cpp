// The SKIN elements of 3D views: "VIEW_3D" (an OpenGL view with its
// viewpoint) and the 3D objects written inside it, "GRID_3D",
// "XY_CURVES_3D" and "COLOR_SURFACE_3D".

#include <cstdint>
#include <memory>
#include <string>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/GUIWidgets/3DObjects.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/StringInfo.h"
#include "Orvel/GUI/OpenGL/3DObject.h"
#include "Orvel/GUI/OpenGL/OpenGLWidget_win32.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinStrings.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::eParamContinuous;
using DataModel::Objects::eParamInteger;
using DataModel::Objects::eParamSwitch;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::I3DObject;
using namespace Orvel::DataModel::GUIWidgets;

namespace
{

// Joins an element's id and a property name, so "view" and "x_ratio" give "view.x_ratio". The id
// must not be null, as std::string cannot be built from null; callers test it with HasId first.
std::string Published(const char* id, const char* name)
{
    return std::string(id) + "." + name;
}

bool HasId(const char* id)
{
    return id && *id;
}

float ReadFloat(const IConstNamedAttributes& attributes, const char* name, float fallback)
{
    return ParseFloat(fallback, attributes.GetAttribute(name));
}

// A size attribute: true with the value when the text starts with a number.
// Negative sizes are taken as 0.
bool ReadSize(const IConstNamedAttributes& attributes, const char* name, int32_t& size)
{
    const char* text = attributes.GetAttribute(name);
    int32_t value = 0;
    if (!text || ParseInt(text, value) == 0)
        return false;
    // Written only on success, so the caller's start value survives a missing or unreadable
    // attribute. A text of "-5" succeeds with 0 and therefore counts as given.
    size = value < 0 ? 0 : value;
    return true;
}

Graphics::CRGBColor ReadColor(const IConstNamedAttributes& attributes, const char* name, uint32_t fallback)
{
    return Graphics::CRGBColor::FromColorRef(ParseColorAttribute(attributes, name, fallback));
}

// Publishes a float property of an owner as "<id>.<name>" when the skin
// refers to it: kind, range and default as given, the rest empty.
template <class Owner, class G, class S>
bool PublishProperty(CSkinUIElementsHandler& handler, const char* id, const char* name, Owner* owner,
                     const CParamInfo& info, G getter, S setter, Core::IEventProvider* value = nullptr,
                     Core::IEventProvider* begin = nullptr, Core::IEventProvider* end = nullptr,
                     bool* published = nullptr)
{
    // Cleared before the early return below, which reports success without publishing anything.
    // The return value alone can't tell the caller whether the parameter exists.
    if (published)
        *published = false;
    // A name without exposure flags is no error: no wrapper is made and the result stays true.
    if (handler.GetExposureFlags(Published(id, name).c_str()) == 0)
        return true;
    // The wrapper works on the owner through its address, so the owner must outlive the published
    // parameter. C3DItemSlot::Release keeps to this for objects of collection items.
    const bool result =
        handler.PublishParam(id, name,
                             DataModel::CreateCaptureValueWrapper(owner, info, getter, setter, nullptr,
                                                                  nullptr, value, begin, end));
    if (published)
        *published = result;
    return result;
}

// Shortens the building of a parameter description: the two texts after the name stay empty, and
// the converter is needed only where values are shown as words.
CParamInfo Info(int kind, float min, float max, float value, const std::string& name,
                DataModel::Objects::IParamValueToText* converter = nullptr)
{
    return CParamInfo(kind, min, max, value, name.c_str(), "", "", converter);
}

// ---- VIEW_3D ---------------------------------------------------------------

const char* const kTransformNames[] = {"transform.tx", "transform.ty", "transform.tz",
                                       "transform.rx", "transform.ry", "transform.rz"};

// Pre-parse handler of VIEW_3D: requests the six viewpoint names of a persistent view.
// PublishProperty skips names without exposure flags and PublishViewerValues makes only published
// ones persistent, so the request has to come before the view is opened.
bool CollectViewpointIds(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    ISkinModelExposure* exposure = handler.GetModelFactory().GetExposure();
    const char* id = attributes.GetAttribute("id");
    // With no exposure, no id or no persistent viewpoint there is nothing to request, which counts
    // as success.
    if (!exposure || !HasId(id) || !IsAttributeExactly(attributes, "persistent_viewpoint", "true"))
        return true;
    for (const char* name : kTransformNames)
        exposure->RequestName(Published(id, name).c_str());
    return true;
}

bool CollectXYCurveIds(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    return handler.CollectIds(attributes, {"x_curve_id", "y_curve_id"});
}

// A read-only text of the viewer as a string "<id>.<name>" when the skin
// refers to it.
bool PublishViewerText(CSkinUIElementsHandler& handler, const char* id, const char* name,
                       CGUI3DObjectViewer* viewer,
                       const char* (GUI::OpenGL::COpenGLWidgetBase::*getter)() const)
{
    ISkinModelExposure* exposure = handler.GetModelFactory().GetExposure();
    const std::string full = Published(id, name);
    // Without an exposure the mask is 0, the same as a text that nobody asked for, and the
    // function returns true.
    const unsigned flags = exposure ? exposure->GetStringRequestMask(full.c_str()) : 0;
    if (flags == 0)
        return true;
    DataModel::Objects::CStringInfo info;
    TConstStringWrapper* text = DataModel::CreateConstCaptureValueWrapper(viewer, info, getter);
    return handler.GetModelFactory().GetTargetModel()->AddString(full.c_str(), text, flags, 1);
}

// Publishes ratios, viewpoint and driver texts of a view. The defaults are read from the view
// itself, so OpenView3D must have applied the attributes and reset the viewpoint before calling
// this.
bool PublishViewerValues(CSkinUIElementsHandler& handler, const char* id, CGUI3DObjectViewer* viewer,
                         bool persistent)
{
    // The base pointer makes PublishProperty deduce COpenGLWidget as owner, the class that the
    // getter and setter pointers below are written for.
    COpenGLWidget* view = viewer;
    // In each step the call stands to the left of "&& result", so it runs even after an earlier
    // failure. The other way round, the first failure would skip the remaining values.
    bool result = true;
    // Ratios.
    result = PublishProperty(handler, id, "x_ratio", view,
                             Info(eParamContinuous, 0.0f, 1.0f, view->GetRatioX(), Published(id, "x_ratio")),
                             &COpenGLWidget::GetRatioX, &COpenGLWidget::SetRatioX) &&
             result;
    result = PublishProperty(handler, id, "y_ratio", view,
                             Info(eParamContinuous, 0.0f, 1.0f, view->GetRatioY(), Published(id, "y_ratio")),
                             &COpenGLWidget::GetRatioY, &COpenGLWidget::SetRatioY) &&
             result;
    result = PublishProperty(handler, id, "z_ratio", view,
                             Info(eParamContinuous, 0.0f, 1.0f, view->GetRatioZ(), Published(id, "z_ratio")),
                             &COpenGLWidget::GetRatioZ, &COpenGLWidget::SetRatioZ) &&
             result;

    // The viewpoint, with the view's events and its gesture capture.
    struct STransform
    {
        const char* name;
        float min;
        float max;
        float (COpenGLWidget::*getter)() const;
        void (COpenGLWidget::*setter)(float);
        Core::IEventProvider* events;
    };
    // The ranges apply to the published parameters. The start values from the attributes reach the
    // view through ReadFloat, which does not limit them.
    const STransform transforms[] = {
        {"transform.rx", -180.0f, 180.0f, &COpenGLWidget::GetRotationX, &COpenGLWidget::SetRotationX,
         view->GetRotationXEvents()},
        {"transform.ry", -180.0f, 180.0f, &COpenGLWidget::GetRotationY, &COpenGLWidget::SetRotationY,
         view->GetRotationYEvents()},
        {"transform.rz", -180.0f, 180.0f, &COpenGLWidget::GetRotationZ, &COpenGLWidget::SetRotationZ,
         view->GetRotationZEvents()},
        {"transform.tx", -10.0f, 10.0f, &COpenGLWidget::GetTranslationX, &COpenGLWidget::SetTranslationX,
         view->GetTranslationXEvents()},
        {"transform.ty", -10.0f, 10.0f, &COpenGLWidget::GetTranslationY, &COpenGLWidget::SetTranslationY,
         view->GetTranslationYEvents()},
        {"transform.tz", -20.0f, 0.0f, &COpenGLWidget::GetTranslationZ, &COpenGLWidget::SetTranslationZ,
         view->GetTranslationZEvents()},
    };
    // One capture serves the whole view: its begin and end events are passed to all six viewpoint
    // parameters, since the view has no separate capture for each axis here.
    Core::ICapture* capture = view->GetViewCapture();
    for (const STransform& t : transforms)
    {
        bool published = false;
        // The getter is called through the member pointer to take the present value as default,
        // for example -2 for "transform.tz" when the attribute is absent.
        result =
            PublishProperty(handler, id, t.name, view,
                            Info(eParamContinuous, t.min, t.max, (view->*t.getter)(), Published(id, t.name)),
                            t.getter, t.setter, t.events, &capture->GetCaptureBeginEvent(),
                            &capture->GetCaptureEndEvent(), &published) &&
            result;
        // Tests "published" and not "result", because an unreferenced name also returns true but
        // has no parameter whose value could be kept.
        if (persistent && published)
            handler.GetModelFactory().AddPersistentObjectId(Published(id, t.name).c_str());
    }

    result = PublishViewerText(handler, id, "vendor", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetVendor) &&
             result;
    result =
        PublishViewerText(handler, id, "renderer", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetRenderer) &&
        result;
    result = PublishViewerText(handler, id, "version", viewer, &GUI::OpenGL::COpenGLWidgetBase::GetVersion) &&
             result;
    return result;
}

// Builds the root object and its viewer, makes the root the container for the elements inside,
// applies the attributes, publishes the values and places the widget. A failing step makes the
// result false but does not stop the later ones; only a nested view ends early.
bool OpenView3D(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // Pushed ahead of the nesting test, so that accepted and refused views alike have a text style
    // on the stack.
    bool result = handler.PushTextStyle(attributes);
    // A current 3D object means that this element stands inside an open view.
    if (handler.GetCurrent3DObject())
    {
        handler.Log(Core::IMessageLog::eError, "Cannot instantiate a 3D viewer within another");
        // What the close handler pops; the objects inside find no container.
        handler.Push3DObject(nullptr);
        handler.PushWidgetParent(nullptr, nullptr);
        // Pushes the present cell a second time: the depth is right for the close handler, and
        // after its pop the same cell is current again.
        handler.PushLayoutCell(handler.GetCurrentLayoutCell());
        return false;
    }
    auto* root = new C3DCompositeObject();
    auto* viewer = new CGUI3DObjectViewer(root);
    viewer->SetMessageLog(handler.GetMessageLog());
    // From here on Take3DContainer finds this root, so the objects written inside the element are
    // added to it.
    handler.Push3DObject(root);

    viewer->SetRatioX(ReadFloat(attributes, "x_ratio", 1.0f));
    viewer->SetRatioY(ReadFloat(attributes, "y_ratio", 1.0f));
    viewer->SetRatioZ(ReadFloat(attributes, "z_ratio", 1.0f));
    // These six calls set the defaults of the viewpoint, not the viewpoint in use. ResetViewpoint
    // below brings them into effect and so must follow the last of them.
    viewer->SetDefaultTranslationX(ReadFloat(attributes, "transform.tx", 0.0f));
    viewer->SetDefaultTranslationY(ReadFloat(attributes, "transform.ty", 0.0f));
    viewer->SetDefaultTranslationZ(ReadFloat(attributes, "transform.tz", -2.0f));
    viewer->SetDefaultRotationX(ReadFloat(attributes, "transform.rx", 0.0f));
    viewer->SetDefaultRotationY(ReadFloat(attributes, "transform.ry", 0.0f));
    viewer->SetDefaultRotationZ(ReadFloat(attributes, "transform.rz", 0.0f));
    viewer->ResetViewpoint();

    // The zeros stay when an attribute is missing, and the flags tell that apart from a written 0.
    // With width="300" and no height, the size is 300 by 0 and PlaceNativeWidget gets false for
    // the width and true for the height.
    int32_t width = 0;
    int32_t height = 0;
    const bool hasWidth = ReadSize(attributes, "width", width);
    const bool hasHeight = ReadSize(attributes, "height", height);
    viewer->SetSize(Graphics::C2DSize(width, height));
    // The same condition as in CollectViewpointIds. The two must stay alike, or names would be
    // requested in one pass and not made persistent in the other.
    const bool persistent = IsAttributeExactly(attributes, "persistent_viewpoint", "true");

    const char* id = attributes.GetAttribute("id");
    // A view without an id is created and placed all the same; it just publishes nothing.
    if (HasId(id))
        result = PublishViewerValues(handler, id, viewer, persistent) && result;
    result = handler.ParseSystemWidgetAttributes(*viewer, attributes) && result;
    result =
        handler.PlaceNativeWidget(viewer, attributes, Core::C2DPoint(width, height), !hasWidth, !hasHeight) &&
        result;
    return result;
}

// ---- common 3-D object attributes ------------------------------------------

bool Parse3DObjectAttributes(CSkinUIElementsHandler& handler, I3DObject& object,
                             const IConstNamedAttributes& attributes)
{
    // Taken as written: no clamping, no percentage.
    if (const char* opacity = attributes.GetAttribute("opacity"))
        object.SetOpacity(ParseFloat(1.0f, opacity));
    // An absent attribute leaves the object's own setting alone. When present, only the exact text
    // "false" hides the object; any other text shows it.
    if (attributes.GetAttribute("visible"))
        object.SetVisible(!IsAttributeExactly(attributes, "visible", "false"));
    // Unlike opacity and visibility, the position is set in every case, and a missing or
    // unreadable coordinate becomes 0.
    const float position[3] = {ReadFloat(attributes, "x_position", 0.0f),
                               ReadFloat(attributes, "y_position", 0.0f),
                               ReadFloat(attributes, "z_position", 0.0f)};
    object.SetPosition(position);

    const char* id = attributes.GetAttribute("id");
    if (!HasId(id))
        return true;
    // The default is read back from the object, so it agrees with the opacity attribute applied
    // above.
    bool result =
        PublishProperty(handler, id, "opacity", &object,
                        Info(eParamContinuous, 0.0f, 1.0f, object.GetOpacity(), Published(id, "opacity")),
                        &I3DObject::GetOpacity, &I3DObject::SetOpacity);
    // The switch uses 0 and 1, which the converter shows as "false" and "true".
    result = PublishProperty(handler, id, "visible", &object,
                             Info(eParamSwitch, 0.0f, 1.0f, object.IsVisible() ? 1.0f : 0.0f,
                                  Published(id, "visible"), new CEnumToText("false;true", 0)),
                             &I3DObject::IsVisible, &I3DObject::SetVisible) &&
             result;
    return result;
}

// The container of a new 3-D object, or null (logged) outside any view. A
// refused element pushes an empty entry for its close handler, so that the
// elements inside it find no container either.
I3DObject* Take3DContainer(CSkinUIElementsHandler& handler)
{
    I3DObject* container = handler.GetCurrent3DObject();
    if (!container)
    {
        handler.Log(Core::IMessageLog::eError, "Cannot create 3D Object outside of a 3D Viewer");
        // This is the entry that Close3DObject pops, so a caller that gets null must return
        // without pushing another.
        handler.Push3DObject(nullptr);
    }
    return container;
}

// The place of a collection item's 3D object in a container that outlives
// the item: draws the object while the item is in the skin. When the item
// leaves, Release takes the object out, to be destroyed with the item (after
// its published values), and the slot draws nothing any more.
class C3DItemSlot : public virtual I3DObject
{
public:
    // The slot's link for the item's disconnection: null once the slot is
    // gone.
    struct SLink
    {
        // A plain pointer back to the slot. The slot and the release command share the link
        // itself, so the command can still look at it after the slot has been destroyed.
        C3DItemSlot* slot;
    };

    // Takes ownership of the object and listens to its changes, passing them on as changes of the
    // slot. An object without a change event is accepted too.
    explicit C3DItemSlot(I3DObject* object)
        : m_object(object), m_link(std::make_shared<SLink>(SLink{this})),
          m_listener(this, &C3DItemSlot::OnObjectChanged)
    {
        if (Core::IEventProvider* events = m_object->GetChangedEvents())
            events->AddListener(&m_listener);
    }
    ~C3DItemSlot() override
    {
        // Cleared first, so that a release command that runs later finds no slot. This covers a
        // view destroyed before the item leaves.
        m_link->slot = nullptr;
        // Deletes the object if it is still here; after Release, Detach returns null and the
        // delete does nothing.
        delete Detach();
    }

    const std::shared_ptr<SLink>& GetLink() const { return m_link; }

    // Hands the object to the owner and notifies the change.
    void Release(ISkinUI& owner)
    {
        // A second call finds no object and neither hands anything over nor notifies.
        if (I3DObject* object = Detach())
        {
            CoreUtilities::AddOwnedObject(owner, object);
            // Detach has removed the listener and emptied the slot, so the slot must raise the
            // event itself, and whoever redraws in response already gets an empty slot.
            m_changedEvent.Notify();
        }
    }

    // This and the other forwarding methods reach the object only while the slot holds it.
    // Afterwards setters and Draw do nothing, IsVisible gives false and GetOpacity gives 1.
    void SetVisible(bool visible) override
    {
        if (m_object)
            m_object->SetVisible(visible);
    }
    bool IsVisible() override { return m_object && m_object->IsVisible(); }
    void SetOpacity(float opacity) override
    {
        if (m_object)
            m_object->SetOpacity(opacity);
    }
    float GetOpacity() override { return m_object ? m_object->GetOpacity() : 1.0f; }
    void SetPosition(const float position[3]) override
    {
        if (m_object)
            m_object->SetPosition(position);
    }
    void Draw() override
    {
        if (m_object)
            m_object->Draw();
    }
    void AddChild(I3DObject* child) override
    {
        // The child comes with its ownership. An empty slot has nowhere to put it and deletes it,
        // so the caller must not use the child after this call.
        if (m_object)
            m_object->AddChild(child);
        else
            delete child;
    }
    // Returns the slot's own event and not the object's, so listeners stay registered when the
    // object is taken out.
    Core::IEventProvider* GetChangedEvents() override { return &m_changedEvent; }

private:
    // Gives the object and its ownership to the caller and leaves the slot empty; further calls
    // return null.
    I3DObject* Detach()
    {
        I3DObject* object = m_object;
        m_object = nullptr;
        if (object)
        {
            // The listener is a member of the slot, and a released object can outlive the slot, so
            // the object must not keep a pointer to it.
            if (Core::IEventProvider* events = object->GetChangedEvents())
                events->RemoveListener(&m_listener);
        }
        return object;
    }
    void OnObjectChanged() { m_changedEvent.Notify(); }

    // Owned by the slot until Detach, null from then on.
    I3DObject* m_object;
    std::shared_ptr<SLink> m_link;
    Core::TCommand<C3DItemSlot> m_listener;
    Core::CEventProvider m_changedEvent;
};

// Releases an item's 3D object from its slot when the item leaves the skin.
class CRelease3DObjectCommand : public virtual Core::ICommand
{
public:
    CRelease3DObjectCommand(std::shared_ptr<C3DItemSlot::SLink> link, ISkinUI& owner)
        : m_link(std::move(link)), m_owner(&owner)
    {
    }
    void Execute() override
    {
        // The slot may have gone with its container before the item leaves; then there is nothing
        // to release.
        if (m_link->slot)
            m_link->slot->Release(*m_owner);
    }

private:
    std::shared_ptr<C3DItemSlot::SLink> m_link;
    // Not owned. Attach3DObject adds the command to this same item, which then receives the
    // released object.
    ISkinUI* m_owner;
};

// Adds the object to its container, makes it the container of the elements
// inside it and reads the common attributes. An object of a collection item
// goes into a slot that the item empties when it leaves the skin.
bool Attach3DObject(CSkinUIElementsHandler& handler, I3DObject* container, GUI::OpenGL::C3DObjectBase* object,
                    const IConstNamedAttributes& attributes)
{
    // Only a skin that has a parent skin counts as a collection item; otherwise the object is
    // added to the container directly.
    ISkinUI* item = handler.GetParentSkinUI() ? handler.GetSkinUI() : nullptr;
    if (item)
    {
        auto* slot = new C3DItemSlot(object);
        // The command gets the link and not the slot's address, because the container owns the
        // slot and may destroy it first.
        item->AddDisconnectCommand(new CRelease3DObjectCommand(slot->GetLink(), *item));
        container->AddChild(slot);
    }
    else
        container->AddChild(object);
    // The object itself is pushed, not its slot, so elements written inside become children of the
    // object and leave together with it. The attributes below go straight to the object as well.
    handler.Push3DObject(object);
    return Parse3DObjectAttributes(handler, *object, attributes);
}

// ---- GRID_3D, XY_CURVES_3D, COLOR_SURFACE_3D --------------------------------

bool OpenGrid3D(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    I3DObject* container = Take3DContainer(handler);
    if (!container)
        return false;
    // The grid needs a parameter description for each axis when it is built. The lookup model's
    // not-found parameter supplies it for all three until BindParamInfo is called below.
    TParam* placeholder = handler.GetLookupModel().GetNotFoundParam();
    if (!placeholder)
    {
        // Take3DContainer succeeded and so pushed nothing; this path has to supply the empty entry
        // for the close handler itself.
        handler.Push3DObject(nullptr);
        return false;
    }
    const DataModel::Objects::IConstParamInfo& info = static_cast<TConstParam*>(placeholder)->GetInfo();
    auto* grid = new C3DGrid(info, info, info);
    // Ownership passes to the container or its slot here, so later failures only change the result
    // and the grid is not deleted in this function.
    bool result = Attach3DObject(handler, container, grid, attributes);
    const char* prefixes[] = {"x_", "y_", "z_"};
    DataModel::Controls::CParamViewerConfig* axes[] = {&grid->GetXAxisConfig(), &grid->GetYAxisConfig(),
                                                       &grid->GetZAxisConfig()};
    // Axis and prefix share the index, so both arrays must keep the order x, y, z. BindParamInfo
    // does not take part in the result.
    for (int i = 0; i < 3; ++i)
    {
        result = ParseViewerConfigAttributes(handler, *axes[i], attributes, prefixes[i]) && result;
        handler.BindParamInfo(*axes[i], attributes, prefixes[i]);
    }
    return result;
}

bool OpenXYCurves3D(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    I3DObject* container = Take3DContainer(handler);
    if (!container)
        return false;
    // Both curves begin with the not-found curve as a stand-by source, and BindCurve then works on
    // the two viewers according to the attributes.
    TConstCurve* placeholder = handler.GetLookupModel().GetNotFoundCurve();
    auto* curves = new C3DXYZCurves(placeholder, placeholder);
    bool result = Attach3DObject(handler, container, curves, attributes);
    handler.BindCurve(curves->GetXCurveViewer(), attributes, "x_");
    handler.BindCurve(curves->GetYCurveViewer(), attributes, "y_");
    result = ParseCurveViewerAttributes(handler, curves->GetXCurveViewer(), attributes, "x_curve.") && result;
    result = ParseCurveViewerAttributes(handler, curves->GetYCurveViewer(), attributes, "y_curve.") && result;
    // Without a "color" attribute the curves take the text colour in force at this element.
    curves->SetColor(ReadColor(attributes, "color", uint32_t(handler.GetCurrentTextColor())));

    // ParseInt leaves the variable unchanged when it reads nothing, so an absent attribute and a
    // text such as "abc" both give 1024.
    int32_t count = 1024;
    if (const char* text = attributes.GetAttribute("positions_count"))
        ParseInt(text, count);
    // Only reports the limit. The count goes on to SetPositionsCount as it was read.
    if (count > kMax3DCurvePoints)
    {
        const std::string message = std::string("\"positions_count\" ") + std::to_string(count) +
                                    " is more than " + std::to_string(kMax3DCurvePoints) + ": " +
                                    std::to_string(kMax3DCurvePoints) + " points are drawn.";
        handler.Log(Core::IMessageLog::eWarning, message.c_str());
    }
    curves->SetPositionsCount(count);

    const char* id = attributes.GetAttribute("id");
    if (HasId(id))
        result = PublishProperty(handler, id, "positions_count", curves,
                                 Info(eParamInteger, 0.0f, 2147483648.0f, float(curves->GetPositionsCount()),
                                      Published(id, "positions_count")),
                                 &C3DXYZCurves::GetPositionsCount, &C3DXYZCurves::SetPositionsCount) &&
                 result;
    return result;
}

bool OpenColorSurface3D(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    I3DObject* container = Take3DContainer(handler);
    if (!container)
        return false;
    TConstSurface* placeholder = handler.GetLookupModel().GetNotFoundSurface();
    auto* surface = new C3DColorSurface(placeholder);
    bool result = Attach3DObject(handler, container, surface, attributes);
    handler.BindSurface(surface->GetSurfaceViewer(), attributes);
    result = ParseSurfaceViewerAttributes(handler, surface->GetSurfaceViewer(), attributes) && result;
    // Without colour attributes the surface runs from black for low to white for high.
    surface->SetLowColor(ReadColor(attributes, "low_color", 0x000000u));
    surface->SetHighColor(ReadColor(attributes, "high_color", 0xFFFFFFu));
    // Solid is the fallback for an absent attribute and for any text other than "points" or
    // "wireframe", with no message.
    int32_t style = e3DDrawSolid;
    if (IsAttributeExactly(attributes, "draw_style", "points"))
        style = e3DDrawPoints;
    else if (IsAttributeExactly(attributes, "draw_style", "wireframe"))
        style = e3DDrawWireframe;
    surface->SetDrawStyle(style);

    const char* id = attributes.GetAttribute("id");
    // The converter counts from 1, so the value 1 is shown as "wireframe" and 2 as "solid".
    if (HasId(id))
        result = PublishProperty(handler, id, "draw_style", surface,
                                 Info(eParamInteger, 1.0f, 2.0f, float(surface->GetDrawStyle()),
                                      Published(id, "draw_style"), new CEnumToText("wireframe;solid", 1)),
                                 &C3DColorSurface::GetDrawStyle, &C3DColorSurface::SetDrawStyle) &&
                 result;
    return result;
}

} // namespace

// Called once for each kind of pass. The pre-parse pass gets only the handlers that collect names,
// for the two elements that have any; the other pass gets the open and close pairs.
void Register3DViewElements(CSkinUIElementsHandler& handler, bool preParse)
{
    if (preParse)
    {
        handler.RegisterPreParseElement("VIEW_3D", &CollectViewpointIds);
        handler.RegisterPreParseElement("XY_CURVES_3D", &CollectXYCurveIds);
        return;
    }
    // An open handler must leave on the stacks what its close handler pops, also when it fails. A
    // view has a close handler of its own because it involves a text style, a widget parent and a
    // layout cell besides the 3D entry that the other three elements push.
    handler.RegisterElement("VIEW_3D", &OpenView3D, &CSkinUIElementsHandler::CloseView3D);
    handler.RegisterElement("GRID_3D", &OpenGrid3D, &CSkinUIElementsHandler::Close3DObject);
    handler.RegisterElement("XY_CURVES_3D", &OpenXYCurves3D, &CSkinUIElementsHandler::Close3DObject);
    handler.RegisterElement("COLOR_SURFACE_3D", &OpenColorSurface3D, &CSkinUIElementsHandler::Close3DObject);
}

} // namespace Orvel::SkinEngine
