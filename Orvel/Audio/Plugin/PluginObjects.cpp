/*
 * Publishes a plug-in's parameters, output curves and MIDI settings in a skin model as named
 * objects. ExposePluginObjects is the way in; it walks the lists offered by the connections and
 * passes each to a helper in the unnamed namespace. For an indexed slot the helper builds the
 * name, asks the exposure for a request mask and, if the mask is not zero, wraps the source in a
 * timer proxy and hands that to the model. Changes then travel from the proxy's value-changed
 * event to the commands registered on it. Order matters throughout, because the model destroys
 * owned objects in the order it received them.
 */
#include "Orvel/Audio/Plugin/PluginObjects.h"

#include <string>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/CoreUtilities/CallbackHelper.h"
#include "Orvel/CoreUtilities/DestroyAdapter.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurveTimerProxy.h"
#include "Orvel/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Orvel/DataModel/Objects/CurveFactory.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/DataModel/Objects/TimerProxyPropertyWrappers.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/System/MTEventProvider.h"

namespace Orvel::Audio::Plugin
{

namespace
{

using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CConstCaptureCurveTimerProxy;
using DataModel::Objects::CConstCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

// These three wrappers present a getter and setter pair of a MIDI setting as a capture parameter,
// so that a CCaptureParamTimerProxy can sit on top. They differ in value type and also in event
// provider: the float wrapper uses Core::CEventProvider, the int and bool ones
// System::CMTEventProvider.
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int,
                                        System::CMTEventProvider>
    CMIDIIntWrapper;
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float,
                                        Core::CEventProvider>
    CMIDIFloatWrapper;
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, bool, bool,
                                        System::CMTEventProvider>
    CMIDIBoolWrapper;
// Read-only counterpart for the last message: it has a getter and no setter, and its source is the
// timer proxy rather than the message itself.
typedef DataModel::TConstCaptureValueWrapper<CConstMIDICCMessageTimerProxy, IConstParamInfo, CParamInfo, int,
                                             Core::CEventProvider>
    CMessageIntWrapper;

// Fills the single %d of the pattern, so "dsp.input%d" with index 3 gives "dsp.input3". The result
// is copied into a std::string because the formatted text belongs to the local buffer.
std::string Indexed(const char* pattern, int index)
{
    Core::CCharString text;
    text.Format(pattern, index);
    return std::string(text.GetText());
}

// A mask of 0 means that nobody asked for the name, and callers then skip the object. With no
// exposure the standard mask is returned for every name, so nothing is filtered out.
unsigned ParamMask(SkinEngine::ISkinModelExposure* exposure, const std::string& name)
{
    return exposure ? exposure->GetParamRequestMask(name.c_str()) : SkinEngine::eRequestStandard;
}

// Same rule as ParamMask, but for names published with AddCurve, which the exposure looks up
// separately.
unsigned CurveMask(SkinEngine::ISkinModelExposure* exposure, const std::string& name)
{
    return exposure ? exposure->GetCurveRequestMask(name.c_str()) : SkinEngine::eRequestStandard;
}

// Hands a listener registration to the model. The model destroys its owned
// objects in the order they were handed over, so registrations on an object
// are handed over before the object itself.
void Register(SkinEngine::ISkinModel& model, Core::IEventProvider& event, Core::ICommand* command)
{
    // Skipping null here lets callers pass optional commands straight through. The helper made for
    // a command belongs to the model; the command itself does not.
    if (command)
        CoreUtilities::AddOwnedObject(model, new CoreUtilities::CCallbackHelper(event, command));
}

// Describes an on/off value as a float range from 0 to 1 that starts at off. Used for the paused
// switches and for the ".enabled" value of a MIDI setting.
void SetSwitchInfo(CParamInfo& info, const std::string& name)
{
    info.SetType(DataModel::Objects::eParamSwitch);
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
    info.SetName(name.c_str());
}

// The "<name>.paused" switch over a timer proxy, owned by the model.
template <class TWrapper, class TProxy>
void AddPausedSwitch(SkinEngine::ISkinModel& model, TProxy* proxy, const std::string& pausedName,
                     unsigned pausedMask)
{
    // The wrapper reads and writes the paused state on the proxy through a plain pointer, so the
    // proxy must also be handed to the model by the caller.
    auto* paused = new TWrapper(proxy, &TProxy::IsPaused, &TProxy::SetPaused, nullptr, nullptr);
    SetSwitchInfo(paused->GetOwnInfo(), pausedName);
    model.AddParam(pausedName.c_str(), static_cast<SkinEngine::TParamWrapper*>(paused), pausedMask, 1);
}

// Publishes the writable inputs. Unlike the output helpers it registers commands, since these are
// values that a skin can change.
void ExposeInputParams(TPluginParams& params, SkinEngine::ISkinModel& model,
                       SkinEngine::ISkinModelExposure* exposure, Core::ICommand* relay,
                       Core::ICommand* marker)
{
    for (int i = 0; i < params.GetCount(); ++i)
    {
        TPluginParam* param = params.GetAt(i);
        // An empty slot is skipped without closing the gap: if slot 1 of three is null, the names
        // are "dsp.input0" and "dsp.input2". The number in a name is therefore always the
        // parameter's index.
        if (!param)
            continue;
        const std::string name = Indexed("dsp.input%d", i);
        const std::string pausedName = name + ".paused";
        const unsigned mask = ParamMask(exposure, name);
        const unsigned pausedMask = ParamMask(exposure, pausedName);
        // The proxy is needed if either name is asked for, because the paused switch works on the
        // proxy. Only when both masks are 0 is there nothing to build.
        if (mask == 0 && pausedMask == 0)
            continue;
        auto* proxy = new CCaptureParamTimerProxy(param, model.GetTimerProvider());
        Register(model, proxy->GetValueChangedEvent(), relay);
        // The type is read once, at this point, so a trigger's proxy never gets the marker, while
        // the relay above is registered for every type.
        if (param->GetInfo().GetType() != DataModel::Objects::eParamTrigger)
            Register(model, proxy->GetValueChangedEvent(), marker);
        if (pausedMask != 0)
            AddPausedSwitch<DataModel::Objects::CCaptureParamTimerProxyPausedWrapper>(model, proxy,
                                                                                      pausedName, pausedMask);
        // Exactly one branch hands the proxy over. With a mask of 0 and a paused mask that is not
        // 0, the switch is published alone, yet the model must still own the proxy behind it.
        if (mask != 0)
            model.AddParam(name.c_str(), static_cast<SkinEngine::TParamTimerProxy*>(proxy), mask, 1);
        else
            SkinEngine::AddOwnedCaptureObject(model, proxy);
    }
}

// Follows the same steps as ExposeInputParams with the const proxy, and registers no commands, so
// output changes reach neither the relay nor the marker.
void ExposeOutputParams(TConstPluginParams& params, SkinEngine::ISkinModel& model,
                        SkinEngine::ISkinModelExposure* exposure)
{
    for (int i = 0; i < params.GetCount(); ++i)
    {
        TConstPluginParam* param = params.GetAt(i);
        if (!param)
            continue;
        const std::string name = Indexed("dsp.output%d", i);
        const std::string pausedName = name + ".paused";
        const unsigned mask = ParamMask(exposure, name);
        const unsigned pausedMask = ParamMask(exposure, pausedName);
        if (mask == 0 && pausedMask == 0)
            continue;
        auto* proxy = new CConstCaptureParamTimerProxy(param, model.GetTimerProvider());
        if (pausedMask != 0)
            AddPausedSwitch<DataModel::Objects::CConstCaptureParamTimerProxyPausedWrapper>(
                model, proxy, pausedName, pausedMask);
        // As with the inputs, the proxy goes to the model once, either under its name or merely as
        // an owned object.
        if (mask != 0)
            model.AddParam(name.c_str(), static_cast<SkinEngine::TConstParamTimerProxy*>(proxy), mask, 1);
        else
            SkinEngine::AddOwnedCaptureObject(model, proxy);
    }
}

// The slots hold factories instead of parameters; the curve proxy is built from the factory and
// the model's timer provider.
void ExposeOutputCurves(TPluginCurveFactories& curves, SkinEngine::ISkinModel& model,
                        SkinEngine::ISkinModelExposure* exposure)
{
    for (int i = 0; i < curves.GetCount(); ++i)
    {
        DataModel::Objects::IConstCaptureCurveFactory* factory = curves.GetAt(i);
        if (!factory)
            continue;
        const std::string name = Indexed("dsp.output_curve%d", i);
        const std::string pausedName = name + ".paused";
        const unsigned mask = CurveMask(exposure, name);
        // The curve is looked up as a curve, but its paused switch is an ordinary parameter added
        // with AddParam, so its mask comes from the parameter lookup.
        const unsigned pausedMask = ParamMask(exposure, pausedName);
        if (mask == 0 && pausedMask == 0)
            continue;
        auto* proxy = new CConstCaptureCurveTimerProxy(factory, model.GetTimerProvider());
        if (pausedMask != 0)
            AddPausedSwitch<DataModel::Objects::CConstCaptureCurveTimerProxyPausedWrapper>(
                model, proxy, pausedName, pausedMask);
        if (mask != 0)
            model.AddCurve(name.c_str(), static_cast<SkinEngine::TConstCurveTimerProxy*>(proxy), mask, 1);
        else
            SkinEngine::AddOwnedCaptureObject(model, proxy);
    }
}

void ExposeLastMessage(IMIDIController& controller, SkinEngine::ISkinModel& model,
                       SkinEngine::ISkinModelExposure* exposure)
{
    // This proxy takes the timer provider by reference, so without a provider it cannot be built
    // and no "midi.last_message" object is published.
    System::ITimerProvider* timerProvider = model.GetTimerProvider();
    if (!timerProvider)
        return;
    auto* proxy = new CConstMIDICCMessageTimerProxy(controller.GetLastMessage(), *timerProvider);
    // Handed over first: the wrappers below are disconnected from its event
    // before any owned object goes.
    CoreUtilities::AddOwnedObject(model, proxy);

    // The dynamic object offers the proxy through the IConstMIDICCMessage interface, looked up by
    // its GUID. The proxy already belongs to the model through the call above. This object is
    // added without a mask check; only the two values below have one.
    auto* object = new Runtime::CDynamicObject();
    object->AddInterface(new Core::TOwnership<IConstMIDICCMessage>(proxy, 0),
                         ConstMIDICCMessageInterfaceGuid);
    model.GetDynamicObjects().Add("midi.last_message", object, 1);

    // One row for each integer value of the message, pairing the published name and display name
    // with the getter and range, so that a single loop can build both wrappers.
    struct SMessageValue
    {
        const char* name;
        const char* infoName;
        int (IConstMIDICCMessage::*getter)() const;
        float min;
        float max;
        float defaultValue;
    };
    const SMessageValue values[] = {
        {"midi.last_message.channel", "Channel", &IConstMIDICCMessage::GetChannel, 1.0f, 16.0f, 1.0f},
        {"midi.last_message.cc", "CC", &IConstMIDICCMessage::GetCC, 0.0f, 127.0f, 0.0f},
    };
    for (const SMessageValue& value : values)
    {
        const unsigned mask = ParamMask(exposure, value.name);
        if (mask == 0)
            continue;
        // The lambda outlives this function, while the table is a local array. Copying the member
        // pointer and capturing it by value keeps the lambda from referring to a row that is gone.
        auto getter = value.getter;
        // The wrapper takes the proxy's own event provider as its change source, so both values
        // follow the message as the proxy reports it.
        auto* wrapper = new CMessageIntWrapper(
            proxy, [getter](CConstMIDICCMessageTimerProxy& message) { return (message.*getter)(); },
            &proxy->GetEventProvider());
        CParamInfo& info = wrapper->GetOwnInfo();
        info.SetType(DataModel::Objects::eParamInteger);
        info.SetMin(value.min);
        info.SetMax(value.max);
        info.SetDefault(value.defaultValue);
        info.SetName(value.infoName);
        model.AddParam(value.name, static_cast<SkinEngine::TConstParamWrapper*>(wrapper), mask, 1);
    }
}

// Looks at the outputs only if there is no input list; a null slot in the input list does not fall
// back to them. It returns "" rather than null because the caller builds a std::string from the
// result, which must not be given a null pointer.
const char* ParamName(const TPluginParams* inputs, const TConstPluginParams* outputs, int index)
{
    const IConstParamInfo* info = nullptr;
    if (inputs)
    {
        if (const TPluginParam* param = inputs->GetAt(index))
            info = &param->GetInfo();
    }
    else if (outputs)
    {
        if (const TConstPluginParam* param = outputs->GetAt(index))
            info = &param->GetInfo();
    }
    const char* name = info ? info->GetName() : nullptr;
    return name ? name : "";
}

// Picks the list by the same rule as ParamName, but returns null when there is no parameter, so
// the caller can tell that there is no range to copy.
const IConstParamInfo* ParamInfoAt(const TPluginParams* inputs, const TConstPluginParams* outputs, int index)
{
    if (inputs)
    {
        const TPluginParam* param = inputs->GetAt(index);
        return param ? &param->GetInfo() : nullptr;
    }
    if (outputs)
    {
        const TConstPluginParam* param = outputs->GetAt(index);
        return param ? &param->GetInfo() : nullptr;
    }
    return nullptr;
}

// Publishes one value of a MIDI setting through a timer proxy over a wrapper.
// The model destroys the registrations first, then the proxy, then the
// wrapper the proxy listens to.
template <class TWrapper>
void AddMIDIValue(SkinEngine::ISkinModel& model, TWrapper* wrapper, const std::string& name, unsigned mask,
                  Core::ICommand* relay, Core::ICommand* marker, Core::ICommand* edited)
{
    // The commands are registered on the proxy and not on the wrapper, so they follow the changes
    // that the proxy reports, as for the plug-in inputs.
    auto* proxy = new CCaptureParamTimerProxy(wrapper, model.GetTimerProvider());
    Register(model, proxy->GetValueChangedEvent(), relay);
    Register(model, proxy->GetValueChangedEvent(), marker);
    Register(model, proxy->GetValueChangedEvent(), edited);
    model.AddParam(name.c_str(), static_cast<SkinEngine::TParamTimerProxy*>(proxy), mask, 1);
    CoreUtilities::AddOwnedObject(model, wrapper);
}

void SetIntegerInfo(CParamInfo& info, const std::string& name, float max, float defaultValue)
{
    info.SetType(DataModel::Objects::eParamInteger);
    info.SetMin(0.0f);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetName(name.c_str());
    // Parameter values are floats even for integer types; "%.0f" drops the decimals, so 65.0 is
    // shown as "65".
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", "{value}"), 1);
}

// Setting i belongs to parameter i of the list passed in, and the callers pass either inputs or
// outputs with null for the other. For setting 2 the prefix "midi.input%d" gives the base
// "midi.input2" and names such as "midi.input2.cc". Each of the five values has its own mask,
// wrapper and proxy.
void ExposeMIDISettings(IMIDICCSettings& settings, const char* prefix, const TPluginParams* inputs,
                        const TConstPluginParams* outputs, SkinEngine::ISkinModel& model,
                        SkinEngine::ISkinModelExposure* exposure, Core::ICommand* relay,
                        Core::ICommand* marker, Core::ICommand* edited)
{
    for (int i = 0; i < settings.GetCount(); ++i)
    {
        IMIDICCSetting* setting = settings.GetAt(i);
        if (!setting)
            continue;
        const std::string paramName = ParamName(inputs, outputs, i);
        const std::string base = Indexed(prefix, i);
        // The change event of the four values, when the setting offers one.
        auto* concrete = dynamic_cast<CMIDICCSetting*>(setting);
        Core::IEventProvider* changed = concrete ? &concrete->GetChangedEvent() : nullptr;

        std::string name = base + ".channel";
        if (unsigned mask = ParamMask(exposure, name))
        {
            auto* wrapper = new CMIDIIntWrapper(setting, &IMIDICCSetting::GetChannel,
                                                &IMIDICCSetting::SetChannel, nullptr, nullptr, changed);
            // The range is 0 to 16 with 0 as default, one step wider at the bottom than the 1 to
            // 16 of "midi.last_message.channel".
            SetIntegerInfo(wrapper->GetOwnInfo(), paramName + " Channel", 16.0f, 0.0f);
            AddMIDIValue(model, wrapper, name, mask, relay, marker, edited);
        }
        name = base + ".cc";
        if (unsigned mask = ParamMask(exposure, name))
        {
            auto* wrapper = new CMIDIIntWrapper(setting, &IMIDICCSetting::GetNumber,
                                                &IMIDICCSetting::SetNumber, nullptr, nullptr, changed);
            SetIntegerInfo(wrapper->GetOwnInfo(), paramName + " CC", 127.0f, 65.0f);
            AddMIDIValue(model, wrapper, name, mask, relay, marker, edited);
        }
        const IConstParamInfo* paramInfo = ParamInfoAt(inputs, outputs, i);
        name = base + ".min";
        if (unsigned mask = ParamMask(exposure, name))
        {
            auto* wrapper = new CMIDIFloatWrapper(setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin,
                                                  nullptr, nullptr, changed);
            // The limit takes over the description of the parameter it bounds, so it is edited in
            // that parameter's own range. The name is set after the copy so that the " min" label
            // is the one that stands. Without a parameter the wrapper keeps its own description.
            if (paramInfo)
                wrapper->GetOwnInfo().Set(*paramInfo);
            wrapper->GetOwnInfo().SetName((paramName + " min").c_str());
            AddMIDIValue(model, wrapper, name, mask, relay, marker, edited);
        }
        name = base + ".max";
        if (unsigned mask = ParamMask(exposure, name))
        {
            auto* wrapper = new CMIDIFloatWrapper(setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax,
                                                  nullptr, nullptr, changed);
            if (paramInfo)
                wrapper->GetOwnInfo().Set(*paramInfo);
            wrapper->GetOwnInfo().SetName((paramName + " max").c_str());
            AddMIDIValue(model, wrapper, name, mask, relay, marker, edited);
        }
        name = base + ".enabled";
        if (unsigned mask = ParamMask(exposure, name))
        {
            // The enabled state has its own event in the IMIDICCSetting interface, so this wrapper
            // does not depend on the cast that yields the change event of the other four.
            auto* wrapper =
                new CMIDIBoolWrapper(setting, &IMIDICCSetting::IsEnabled, &IMIDICCSetting::SetEnabled,
                                     nullptr, nullptr, &setting->GetEnableChangedEvent());
            CParamInfo& info = wrapper->GetOwnInfo();
            SetSwitchInfo(info, paramName + " Enabled");
            // Supplies the two texts for the switch range of 0 to 1 set on the line before.
            info.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), 1);
            AddMIDIValue(model, wrapper, name, mask, relay, marker, edited);
        }
    }
}

} // namespace

void ExposePluginObjects(const IPluginGUIConnections& connections, SkinEngine::ISkinModel& model,
                         SkinEngine::ISkinModelExposure* exposure, Core::ICommand* relay,
                         Core::ICommand* marker, Core::ICommand* midiInputEdited,
                         Core::ICommand* midiOutputEdited)
{
    TPluginParams* inputs = connections.GetInputParams();
    // The input list is required: without it nothing at all is published, not even outputs or MIDI
    // values. The other sources are optional and are skipped one by one.
    if (!inputs)
        return;
    ExposeInputParams(*inputs, model, exposure, relay, marker);
    TConstPluginParams* outputs = connections.GetOutputParams();
    if (outputs)
        ExposeOutputParams(*outputs, model, exposure);
    if (TPluginCurveFactories* curves = connections.GetOutputCurves())
        ExposeOutputCurves(*curves, model, exposure);

    IMIDIController* controller = connections.GetMIDIController();
    if (!controller)
        return;
    ExposeLastMessage(*controller, model, exposure);
    // The null in place of the other list makes ParamName and ParamInfoAt use the inputs here and
    // the outputs in the next call.
    ExposeMIDISettings(controller->GetInputCCSettings(), "midi.input%d", inputs, nullptr, model, exposure,
                       relay, marker, midiInputEdited);
    // The output list may be null here. The settings are still published, with labels that lack
    // the parameter name, such as " Channel", and with limits that have no copied range.
    ExposeMIDISettings(controller->GetOutputCCSettings(), "midi.output%d", nullptr, outputs, model, exposure,
                       relay, marker, midiOutputEdited);
}

} // namespace Orvel::Audio::Plugin
