/*
 * Gives skin elements their shared widget behaviour: it applies common attributes, publishes
 * widget state as model parameters, places widgets in the layout and binds them to model objects.
 * AddWidget applies the attributes, makes the layout cell and either adds the widget to a light
 * parent or wraps it in a native adapter. Opening native widgets and connecting to sources are
 * queued as commands rather than done on the spot. The parent and layout-cell stacks are shared
 * state: both placement methods push onto them even for a null widget, so that closing the element
 * can pop them.
 */
#include <cstring>
#include <functional>

#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"
#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/GUI/Cursor.h"
#include "Orvel/GUI/LightWidgetAdapter_win32.h"
#include "Orvel/Layout/ILayoutCell.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIWidgetAttributes.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using DataModel::Objects::CParamInfo;

namespace
{

bool IsExactly(const IConstNamedAttributes& attributes, const char* name, const char* value)
{
    return IsAttributeValue(attributes, name, value);
}

// A command that runs a function; the skin UI runs and deletes it.
class CFunctionCommand : public virtual Core::ICommand
{
public:
    explicit CFunctionCommand(std::function<void()> function) : m_function(std::move(function)) {}
    void Execute() override
    {
        // Calling an empty std::function would throw.
        if (m_function)
            m_function();
    }

private:
    std::function<void()> m_function;
};

// Joins the parts with a dot: "gain" and "focus" give "gain.focus". The callers rule out a null or
// empty id first.
CCharString PublishedName(const char* id, const char* name)
{
    CCharString full(id);
    full.Append(".");
    full.Append(name);
    return full;
}

} // namespace

// ---- published values ------------------------------------------------------

unsigned CSkinUIElementsHandler::GetExposureFlags(const char* name)
{
    // Zero means that the name was not requested, and also covers a missing exposure or name; the
    // publishers then skip the value.
    ISkinModelExposure* exposure = m_modelFactory->GetExposure();
    return exposure && name ? exposure->GetParamRequestMask(name) : 0;
}

bool CSkinUIElementsHandler::PublishParam(const char* id, const char* name, TParamWrapper* value)
{
    // Ownership is taken at once so that the early returns delete the wrapper.
    std::unique_ptr<TParamWrapper> owned(value);
    // Having nothing to publish counts as success, as does an unrequested name below. False is
    // left for a refusal by the model.
    if (!value || !id || !*id)
        return true;
    const CCharString full = PublishedName(id, name);
    const unsigned flags = GetExposureFlags(full.GetText());
    if (flags == 0)
        return true;
    // release() runs before AddParam is entered, so from here on the wrapper is no longer this
    // method's to delete, whatever the result.
    return m_modelFactory->GetTargetModel()->AddParam(full.GetText(), owned.release(), flags, 1);
}

bool CSkinUIElementsHandler::PublishConstParam(const char* id, const char* name, TConstParamWrapper* value)
{
    // Ownership and results are as in PublishParam.
    std::unique_ptr<TConstParamWrapper> owned(value);
    if (!value || !id || !*id)
        return true;
    const CCharString full = PublishedName(id, name);
    const unsigned flags = GetExposureFlags(full.GetText());
    if (flags == 0)
        return true;
    return m_modelFactory->GetTargetModel()->AddParam(full.GetText(), owned.release(), flags, 1);
}

bool CSkinUIElementsHandler::PublishWidgetValues(GUI::IWidgetBase& widget, const char* id)
{
    // The request mask is tested before each wrapper is built, so an unrequested value costs none.
    // The first refusal ends the method, and values published before it stay.
    if (!id || !*id)
        return true;
    GUI::IObject& object = widget;
    if (GetExposureFlags(PublishedName(id, "mouse_over").GetText()) != 0)
    {
        // The wrapper gets a getter and a change event but no setter, because hovering is
        // something the widget reports and the model cannot set.
        const CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f,
                              PublishedName(id, "mouse_over").GetText(), "", "", nullptr);
        if (!PublishConstParam(id, "mouse_over",
                               DataModel::CreateConstCaptureValueWrapper(&widget, info,
                                                                         &GUI::IWidgetBase::IsMouseOver,
                                                                         &widget.GetMouseOverChangedEvent())))
            return false;
    }
    if (GetExposureFlags(PublishedName(id, "focus").GetText()) != 0)
    {
        const CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f,
                              PublishedName(id, "focus").GetText(), "", "", nullptr);
        // Focus has a setter as well, so a write to the parameter can move the focus.
        if (!PublishParam(id, "focus",
                          DataModel::CreateCaptureValueWrapper(&object, info, &GUI::IObject::HasFocus,
                                                               &GUI::IObject::SetFocus, nullptr, nullptr,
                                                               &object.GetFocusChangedEvent())))
            return false;
    }
    if (GetExposureFlags(PublishedName(id, "opacity").GetText()) != 0)
    {
        // The current opacity becomes the parameter's default, so the "opacity" attribute has to
        // be applied before publishing, as both attribute parsers below do.
        const CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, object.GetOpacity(),
                              PublishedName(id, "opacity").GetText(), "", "", nullptr);
        if (!PublishParam(id, "opacity",
                          DataModel::CreateCaptureValueWrapper(&object, info, &GUI::IObject::GetOpacity,
                                                               &GUI::IObject::SetOpacity, nullptr, nullptr,
                                                               &object.GetOpacityChangedEvent())))
            return false;
    }
    return true;
}

// ---- common attributes -----------------------------------------------------

namespace
{

// cursor, visible and auto_focus: the attributes every widget reads first.
void ParseBaseAttributes(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                         const IConstNamedAttributes& attributes)
{
    if (std::unique_ptr<GUI::CCursor> cursor{handler.ParseCursorAttribute(attributes)})
        widget.SetCursor(cursor.get());
    // An absent attribute leaves the widget's own state. A present one hides the widget only when
    // it is exactly "false", so "no" or an empty text shows it; auto_focus follows the same rule.
    if (attributes.GetAttribute("visible"))
        widget.SetVisible(!IsExactly(attributes, "visible", "false"));
    if (attributes.GetAttribute("auto_focus"))
        widget.SetAutoFocus(!IsExactly(attributes, "auto_focus", "false"));
}

} // namespace

bool CSkinUIElementsHandler::ParseLightWidgetAttributes(GUI::ILightWidget& widget,
                                                        const IConstNamedAttributes& attributes)
{
    ParseBaseAttributes(*this, widget, attributes);
    // The result is kept for the end instead of returned, so a failure here does not stop the
    // remaining attributes from being applied.
    bool result = m_modelFactory->ParseEnabledAttribute(widget, attributes, nullptr);
    const char* opacity = attributes.GetAttribute("opacity");
    // Empty text is passed over because ParseWidgetOpacity would read it as 1 and overwrite the
    // widget's opacity.
    if (opacity && *opacity)
        widget.SetOpacity(ParseWidgetOpacity(opacity));
    if (ReadBuffered(attributes))
        widget.SetBuffered(true);
    // Publishing stands left of the && so that it runs even when the enabled attribute failed.
    return PublishWidgetValues(widget, attributes.GetAttribute("id")) && result;
}

bool CSkinUIElementsHandler::ParseSystemWidgetAttributes(GUI::IWidget& widget,
                                                         const IConstNamedAttributes& attributes)
{
    ParseBaseAttributes(*this, widget, attributes);
    // Unlike SetBuffered for light widgets, the mode is set in every case; without any of its
    // attributes it is 2.
    widget.SetOffscreenMode(ReadOffscreenMode(attributes));
    if (m_skinUI->GetRefreshPriority() > 1)
        widget.SetQueuedUpdate(true);
    bool result = m_modelFactory->ParseEnabledAttribute(widget, attributes, nullptr);
    const char* opacity = attributes.GetAttribute("opacity");
    if (opacity && *opacity)
        widget.SetOpacity(ParseWidgetOpacity(opacity));
    return PublishWidgetValues(widget, attributes.GetAttribute("id")) && result;
}

// ---- placement -------------------------------------------------------------

bool CSkinUIElementsHandler::AddWidget(GUI::ILightWidget* widget, const IConstNamedAttributes& attributes,
                                       bool mouseSensitiveDefault, const Core::C2DPoint& size, bool autoWidth,
                                       bool autoHeight, bool applySize)
{
    // The count is compared after placement to find out whether a layout cell was pushed for this
    // element.
    const size_t cells = m_layoutCells.size();
    bool result = false;
    bool cell = false;
    if (!widget)
    {
        // Keeps the close handler's pops in step with the element.
        PushWidgetParent(nullptr, nullptr);
    }
    else if (GUI::ILightWidget* lightParent = GetCurrentLightParent();
             lightParent && m_state.lightMode && !IsExactly(attributes, "system_widget", "true"))
    {
        // Light path: the current parent is light, the handler is in light mode and
        // "system_widget" is not exactly "true". The widget joins that parent directly and becomes
        // the light parent of nested elements.
        result = ParseLightWidgetAttributes(*widget, attributes);
        cell = MakeLightWidgetLayoutCell(*widget, attributes, size, autoWidth, autoHeight, applySize);
        lightParent->AddChild(widget, true);
        m_skinUI->AddLightWidget(widget);
        PushWidgetParent(nullptr, widget);
    }
    else
    {
        // Native path: the light widget is wrapped in an adapter, which the skin UI owns through
        // the destroy adapter. The system attributes and the layout cell go to the adapter, not to
        // the widget inside it.
        auto* adapter = new GUI::CLightWidgetAdapter(widget, true);
        m_skinUI->AddOwnedObject(CoreUtilities::NewDestroyAdapter(adapter));
        result = ParseSystemWidgetAttributes(*adapter, attributes);
        cell = MakeNativeWidgetLayoutCell(*adapter, attributes, size, autoWidth, autoHeight);
        // This has to come before the push below, because the queued command takes the current
        // parent, which must still be the enclosing element.
        QueueOpenWidget(adapter);
        // The adapter's root widget is pushed as light parent, so elements nested in a native
        // widget can take the light path again.
        PushWidgetParent(adapter, adapter->GetRootWidget());
    }
    // Without a cell of its own the element repeats the current one, so the stack still grows.
    // With 3 cells before and 3 now, the third is pushed again and closing the element brings the
    // count back to 3.
    if (m_layoutCells.size() == cells)
        PushLayoutCell(GetCurrentLayoutCell());
    if (widget)
    {
        // Set on the widget itself on both paths, also when it sits inside an adapter.
        widget->SetMouseSensitive(ReadMouseSensitive(attributes, mouseSensitiveDefault));
    }
    // A null widget leaves both flags false, so it reports failure although the stacks were
    // pushed.
    return result && cell;
}

bool CSkinUIElementsHandler::PlaceNativeWidget(GUI::ICreatableWidget* widget,
                                               const IConstNamedAttributes& attributes,
                                               const Core::C2DPoint& size, bool autoWidth, bool autoHeight)
{
    // Handles layout, opening and ownership; the common attributes are not read here. A null
    // widget still pushes a parent and a cell, and gives false.
    const size_t cells = m_layoutCells.size();
    bool cell = false;
    if (widget)
    {
        cell = MakeNativeWidgetLayoutCell(*widget, attributes, size, autoWidth, autoHeight);
        // Queued before PushWidgetParent for the same reason as in AddWidget: the parent is looked
        // up now.
        QueueOpenWidget(widget);
        m_skinUI->AddOwnedObject(CoreUtilities::NewDestroyAdapter(widget));
    }
    PushWidgetParent(widget, nullptr);
    if (m_layoutCells.size() == cells)
        PushLayoutCell(GetCurrentLayoutCell());
    return cell;
}

void CSkinUIElementsHandler::QueueOpenWidget(GUI::ICreatableWidget* widget)
{
    if (!widget)
        return;
    // The key is the IChildCreate pointer, since the open list finds entries by comparing pointers
    // of that type.
    GUI::IChildCreate* key = widget;
    Core::ICommand* command = nullptr;
    // A light parent takes precedence over a native one. With neither, the command stays null but
    // the entry is still queued under its key; CSkinWidgetOpenList passes over such entries when
    // it runs.
    if (GUI::ILightWidget* light = GetCurrentLightParent())
        command = new TOpenWidgetCommand<GUI::ILightWidget>(widget, light, m_lastClosedNative);
    else if (GUI::IWidget* native = GetCurrentNativeParent())
        command = new TOpenWidgetCommand<GUI::IWidget>(widget, native, m_lastClosedNative);
    m_openListTarget->AddOpenCommand(key, command);
}

void CSkinUIElementsHandler::QueueOpenWindow(GUI::IChildCreate* window)
{
    if (!window)
        return;
    // Same choice of parent as in QueueOpenWidget, but a window's command does not take the last
    // closed native widget.
    Core::ICommand* command = nullptr;
    if (GUI::ILightWidget* light = GetCurrentLightParent())
        command = new TOpenWindowCommand<GUI::ILightWidget>(window, light);
    else if (GUI::IWidget* native = GetCurrentNativeParent())
        command = new TOpenWindowCommand<GUI::IWidget>(window, native);
    m_openListTarget->AddOpenCommand(window, command);
}

// ---- binders ---------------------------------------------------------------

template <class TSource, class TTarget, class TMember>
static void QueueBinding(CSkinModelFactory& factory, ISkinUI& skinUI, TTarget& target, TMember member,
                         const char* id, TSource* placeholder)
{
    // The connection is left to a link command, which gets the look-up dictionary and the id, so
    // the source need not be resolved while the element is being parsed.
    factory.AddLinkCommand(
        NewConnectByRefCommand<TSource>(factory.GetLookupDictionary(), &target, member, id));
    // Without a placeholder there is nothing to hand the target to, so neither a disconnect
    // command nor a reset is registered.
    if (!placeholder)
        return;
    // Disconnecting means calling the same connect member with the placeholder, which replaces the
    // real source. The lambda holds the target by reference and the placeholder by pointer, so
    // both must still exist when the command runs.
    skinUI.AddDisconnectCommand(new CFunctionCommand([&target, member, placeholder]()
                                                     { std::invoke(member, target, *placeholder); }));
    // An object that goes before the skin (one of a collection item) hands
    // the widget to the placeholder first.
    if (id && *id)
        factory.AddLinkReference(factory.NewSourceReset([&target, member, placeholder]()
                                                        { std::invoke(member, target, *placeholder); }),
                                 id);
}

namespace
{

// "x_" and "param_id" give "x_param_id"; a null prefix counts as empty.
CCharString PrefixedName(const char* prefix, const char* name)
{
    CCharString full(prefix ? prefix : "");
    full.Append(name);
    return full;
}

} // namespace

void CSkinUIElementsHandler::BindParam(Core::TIConnect<TParam>& target,
                                       const IConstNamedAttributes& attributes, const char* prefix)
{
    // The target is connected to the parameter named by "<prefix>param_id" and falls back to the
    // look-up model's not-found parameter.
    QueueBinding<TParam>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TParam>::Connect,
                         attributes.GetAttribute(PrefixedName(prefix, "param_id").GetText()),
                         GetLookupModel().GetNotFoundParam());
}

void CSkinUIElementsHandler::BindConstParam(Core::TIConnect<TConstParam>& target,
                                            const IConstNamedAttributes& attributes)
{
    TConstParam* placeholder = GetLookupModel().GetNotFoundParam();
    QueueBinding<TConstParam>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TConstParam>::Connect,
                              attributes.GetAttribute("param_id"), placeholder);
}

void CSkinUIElementsHandler::BindParamInfo(DataModel::Controls::CParamViewerConfig& target,
                                           const IConstNamedAttributes& attributes, const char* prefix)
{
    typedef const DataModel::Objects::IConstParamInfo TInfo;
    TParam* placeholder = GetLookupModel().GetNotFoundParam();
    // The fallback is the info object inside the not-found parameter, so it lives no longer than
    // that parameter. The null test comes first because GetInfo() needs an object.
    TInfo* info = placeholder ? &static_cast<TConstParam*>(placeholder)->GetInfo() : nullptr;
    // The typed member pointer picks the Connect overload that takes a parameter info; the bare
    // name could not be deduced if there are several.
    void (DataModel::Controls::CParamViewerConfig::*member)(TInfo&) =
        &DataModel::Controls::CParamViewerConfig::Connect;
    QueueBinding<TInfo>(*m_modelFactory, *m_skinUI, target, member,
                        attributes.GetAttribute(PrefixedName(prefix, "param_info_id").GetText()), info);
}

void CSkinUIElementsHandler::BindString(Core::TIConnect<TString>& target,
                                        const IConstNamedAttributes& attributes)
{
    QueueBinding<TString>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TString>::Connect,
                          attributes.GetAttribute("string_id"), GetLookupModel().GetNotFoundString());
}

void CSkinUIElementsHandler::BindConstString(Core::TIConnect<TConstString>& target,
                                             const IConstNamedAttributes& attributes)
{
    // The not-found string is writable; here it serves through its read-only interface, like the
    // placeholders of the other const binders.
    TConstString* placeholder = GetLookupModel().GetNotFoundString();
    QueueBinding<TConstString>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TConstString>::Connect,
                               attributes.GetAttribute("string_id"), placeholder);
}

void CSkinUIElementsHandler::BindCurve(Core::TIConnect<TConstCurve>& target,
                                       const IConstNamedAttributes& attributes, const char* prefix)
{
    // With prefix "x_" the curve is named by "x_curve_id".
    TConstCurve* placeholder = GetLookupModel().GetNotFoundCurve();
    QueueBinding<TConstCurve>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TConstCurve>::Connect,
                              attributes.GetAttribute(PrefixedName(prefix, "curve_id").GetText()),
                              placeholder);
}

void CSkinUIElementsHandler::BindSurface(Core::TIConnect<TConstSurface>& target,
                                         const IConstNamedAttributes& attributes)
{
    TConstSurface* placeholder = GetLookupModel().GetNotFoundSurface();
    QueueBinding<TConstSurface>(*m_modelFactory, *m_skinUI, target, &Core::TIConnect<TConstSurface>::Connect,
                                attributes.GetAttribute("surface_id"), placeholder);
}

void CSkinUIElementsHandler::BindAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                        const IConstNamedAttributes& attributes)
{
    // "action" wins whenever it is present, even when empty; "action_id" is read only in its
    // absence.
    const char* id = attributes.GetAttribute("action");
    if (!id)
        id = attributes.GetAttribute("action_id");
    QueueBinding<DataModel::Objects::IConstAction>(
        *m_modelFactory, *m_skinUI, target, &Core::TIConnect<DataModel::Objects::IConstAction>::Connect, id,
        GetLookupModel().GetNotFoundAction());
}

} // namespace Orvel::SkinEngine
