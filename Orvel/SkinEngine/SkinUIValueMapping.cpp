/*
 * Turns the mapping attributes of a skin element into settings on controls, viewers and axes, and
 * publishes some of those settings back to the skin as parameters. ParseViewerConfigAttributes is
 * the shared base: the other parsers run it first, once per axis where there are several, with
 * prefixes such as "x_". Settings are written before anything is published, because the published
 * info reads its current value from the same object. A setting the skin never asks for is skipped
 * and counts as success.
 */
#include "Orvel/SkinEngine/SkinUIValueMapping.h"

#include <cmath>
#include <cstring>

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/ISkinUI.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using DataModel::Controls::CParamControl;
using DataModel::Controls::CParamViewer;
using DataModel::Controls::ICurveViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Controls::ISurfaceViewer;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace
{

// These wrappers are handed a raw pointer to their config, control or viewer, along with its
// member functions and change events, so that object must stay alive for as long as the wrapper
// uses it.
typedef DataModel::TCaptureValueWrapper<IParamViewerConfig, IConstParamInfo, CParamInfo, int, int>
    CPositionsCountWrapper;
typedef DataModel::TCaptureValueWrapper<IParamViewerConfig, IConstParamInfo, CParamInfo, float, float>
    CConfigFloatWrapper;
typedef DataModel::TCaptureValueWrapper<CParamControl, IConstParamInfo, CParamInfo, float, float>
    CControlValueWrapper;
// The read-only variant for meters: it is built from a getter and a change event, with no setter.
typedef DataModel::TConstCaptureValueWrapper<CParamViewer, IConstParamInfo, CParamInfo, float>
    CViewerValueWrapper;
typedef DataModel::TCaptureValueWrapper<ICurveViewer, IConstParamInfo, CParamInfo, bool, bool>
    COrientationWrapper;

// A null prefix counts as an empty one; "x_" and "zoom" give "x_zoom".
CCharString Prefixed(const char* prefix, const char* name)
{
    CCharString text(prefix ? prefix : "");
    text.Append(name);
    return text;
}

// The temporary name lives until the end of the return statement, which is long enough for the
// lookup.
const char* Attribute(const IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
    return attributes.GetAttribute(Prefixed(prefix, name).GetText());
}

// Writes 'value' only on success. Null text, text ParseDouble cannot read, infinity and NaN all
// return false and leave the caller's number alone.
bool ReadFinite(const char* text, double& value)
{
    double number = 0.0;
    if (!text || ParseDouble(text, number) == 0 || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// Since non-finite numbers are refused, zoom="nan" ends up as the fallback 1.0 and cannot spread
// into the mapping.
float ReadFloat(const char* text, float fallback)
{
    double value = 0.0;
    return ReadFinite(text, value) ? static_cast<float>(value) : fallback;
}

bool Equals(const char* text, const char* word)
{
    return text && std::strcmp(text, word) == 0;
}

// "<id>.<prefix><name>", empty without an id.
CCharString PublishedName(const IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
    // For id "cut", prefix "x_" and name "zoom" the result is "cut.x_zoom". The id itself is
    // looked up without the prefix, so all axes of one element share it.
    CCharString text;
    const char* id = attributes.GetAttribute("id");
    if (!id || !*id)
        return text;
    text.Assign(id);
    text.Append(".");
    text.Append(Prefixed(prefix, name));
    return text;
}

CParamInfo Info(int kind, float min, float max, float value, const char* name)
{
    return CParamInfo(kind, min, max, value, name, "", "");
}

// Registers what 'make' builds under the name when the skin refers to it
// (the model owns it); true when nothing is to be published.
template <class TFace, class Make>
bool Publish(const SValueMappingContext& context, const CCharString& name, const CParamInfo& info, Make make)
{
    // An element without an id has nothing to publish, which is not an error.
    if (name.GetLength() == 0)
        return true;
    // A mask of 0 means that nothing asks for this name. Returning before make() runs avoids
    // creating a wrapper that no one would own.
    const unsigned mask = context.exposure.GetParamRequestMask(name.GetText());
    if (mask == 0)
        return true;
    auto* wrapper = make();
    // Range and current value are filled in before AddParam, so the parameter is complete when the
    // model receives it.
    wrapper->GetOwnInfo().Set(info);
    return context.model.AddParam(name.GetText(), static_cast<TFace*>(wrapper), mask, 1);
}

} // namespace

// Applies every setting first and publishes afterwards. The result is false when the reverse
// attribute cannot be parsed or a parameter cannot be added; the settings already made are not
// rolled back.
bool ParseViewerConfigAttributes(const SValueMappingContext& context, IParamViewerConfig& config,
                                 const IConstNamedAttributes& attributes, const char* prefix)
{
    // Counts come from the skin: -1 (continuous) and other negative numbers
    // leave the configuration as it is.
    int32_t count = -1;
    const char* countText = Attribute(attributes, prefix, "positions_count");
    if (countText && ParseInt(countText, count) > 0 && count >= 0)
        config.SetPositionsCount(count);
    config.SetResponseCurve(ParseResponseCurveName(Attribute(attributes, prefix, "response_curve")));
    const bool reverseRead = context.factory.ParseReverseAttribute(config, attributes, prefix);
    // Unlike the positions count, zoom and offset are written even when absent, which resets them
    // to 1 and 0 whatever the config held before.
    config.SetZoom(ReadFloat(Attribute(attributes, prefix, "zoom"), 1.0f));
    config.SetOffset(ReadFloat(Attribute(attributes, prefix, "offset"), 0.0f));
    // The two switches default in opposite ways: zooming positions stays on unless the text is
    // exactly "false", while the log scale needs exactly "log".
    config.SetZoomPositions(!Equals(Attribute(attributes, prefix, "zoom_positions"), "false"));
    config.SetLogScale(Equals(Attribute(attributes, prefix, "scale"), "log"));
    // Tested only now so that a bad reverse attribute does not keep zoom, offset and scale from
    // being applied; it only prevents publishing.
    if (!reverseRead)
        return false;

    const char* id = attributes.GetAttribute("id");
    if (!id || !*id)
        return true;
    // The member pointers below belong to IParamViewerConfig, so the owner is passed as that type.
    // The lambdas may capture it by reference because Publish calls them before it returns.
    IParamViewerConfig* owner = &config;
    if (!Publish<TParamWrapper>(
            context, PublishedName(attributes, prefix, "positions_count"),
            Info(DataModel::Objects::eParamInteger, 0.0f, 1.0f, float(config.GetPositionsCount()),
                 PublishedName(attributes, prefix, "positions_count").GetText()),
            [&]()
            {
                return new CPositionsCountWrapper(owner, &IParamViewerConfig::GetPositionsCount,
                                                  &IParamViewerConfig::SetPositionsCount, nullptr, nullptr,
                                                  &config.GetConfigChangedEvent());
            }))
        return false;
    // The zoom ranges from 1 to max_zoom (at least 1).
    float maxZoom = ReadFloat(Attribute(attributes, prefix, "max_zoom"), 10.0f);
    // Keeps the maximum from falling below the minimum: max_zoom="0.5" gives a range from 1 to 1.
    if (maxZoom < 1.0f)
        maxZoom = 1.0f;
    const CCharString zoomName = PublishedName(attributes, prefix, "zoom");
    if (!Publish<TParamWrapper>(
            context, zoomName,
            Info(DataModel::Objects::eParamContinuous, 1.0f, maxZoom, config.GetZoom(), zoomName.GetText()),
            [&]()
            {
                return new CConfigFloatWrapper(owner, &IParamViewerConfig::GetZoom,
                                               &IParamViewerConfig::SetZoom, nullptr, nullptr,
                                               &config.GetZoomChangedEvent());
            }))
        return false;
    const CCharString offsetName = PublishedName(attributes, prefix, "offset");
    return Publish<TParamWrapper>(
        context, offsetName,
        Info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, config.GetOffset(), offsetName.GetText()),
        [&]()
        {
            return new CConfigFloatWrapper(owner, &IParamViewerConfig::GetOffset,
                                           &IParamViewerConfig::SetOffset, nullptr, nullptr,
                                           &config.GetOffsetChangedEvent());
        });
}

// Lets the skin move the control through "<id>.value". Besides getter and setter, the wrapper gets
// the control's capture functions and events, where the config wrappers above pass null, so a
// change made through it can be bracketed by a capture.
bool PublishControlValue(const SValueMappingContext& context, CParamControl& control,
                         const IConstNamedAttributes& attributes, const char* prefix)
{
    const CCharString name = PublishedName(attributes, prefix, "value");
    // A normalized position: continuous from 0 to 1.
    return Publish<TParamWrapper>(
        context, name,
        Info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, control.GetParamPosition(), name.GetText()),
        [&]()
        {
            return new CControlValueWrapper(&control, &CParamControl::GetParamPosition,
                                            &CParamControl::SetParamPosition, &CParamControl::BeginCapture,
                                            &CParamControl::EndCapture, &control.GetPositionChangedEvent(),
                                            &control.GetCaptureBeginEvent(), &control.GetCaptureEndEvent());
        });
}

// Carries on after a failed mapping: the fine ratio, the published value and the capture source
// are still set up, and the two outcomes are combined at the end.
bool ParseControlAttributes(const SValueMappingContext& context, CParamControl& control,
                            const IConstNamedAttributes& attributes, const char* prefix)
{
    const bool mapping = ParseViewerConfigAttributes(context, control, attributes, prefix);
    int32_t ratio = 10;
    const char* ratioText = Attribute(attributes, prefix, "fine_ratio");
    if (ratioText)
        ParseInt(ratioText, ratio);
    // Ratios below 1 are raised to 1, so fine_ratio="0" gives 1; without the attribute the ratio
    // is 10.
    control.SetFineRatio(ratio < 1 ? 1 : ratio);
    const bool published = PublishControlValue(context, control, attributes, prefix);
    // The context may come without a skin UI, in which case the control is not registered as a
    // capture source.
    if (context.skinUI)
        context.skinUI->AddCaptureSource(&control);
    return mapping && published;
}

// Publishes the position as a constant parameter, so the skin can read a meter but not move it.
// Unlike a control, a meter whose mapping failed does not publish its value.
bool ParseMeterAttributes(const SValueMappingContext& context, CParamViewer& viewer,
                          const IConstNamedAttributes& attributes)
{
    if (!ParseViewerConfigAttributes(context, viewer, attributes, ""))
        return false;
    const CCharString name = PublishedName(attributes, "", "value");
    return Publish<TConstParamWrapper>(
        context, name,
        Info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f, viewer.GetParamPosition(), name.GetText()),
        [&]()
        {
            return new CViewerValueWrapper(&viewer, &CParamViewer::GetParamPosition,
                                           &viewer.GetPositionChangedEvent());
        });
}

bool ParseCurveViewerAttributes(const SValueMappingContext& context, ICurveViewer& viewer,
                                const IConstNamedAttributes& attributes, const char* prefix)
{
    // The axis prefix is added after the element's own: "a_" becomes "a_x_", and the zoom is read
    // from "a_x_zoom". Each result goes into its own variable, so a failure on x does not keep y
    // from being parsed.
    const bool x = ParseViewerConfigAttributes(context, viewer.GetXAxisConfig(), attributes,
                                               Prefixed(prefix, "x_").GetText());
    const bool y = ParseViewerConfigAttributes(context, viewer.GetYAxisConfig(), attributes,
                                               Prefixed(prefix, "y_").GetText());
    viewer.SetVertical(Equals(attributes.GetAttribute("orientation"), "vertical"));
    if (!(x && y))
        return false;
    const CCharString name = PublishedName(attributes, prefix, "orientation");
    ICurveViewer* owner = &viewer;
    // The order in "horizontal;vertical" must match the numbers: 0 stands for IsVertical() false
    // and 1 for true.
    return Publish<TParamWrapper>(
        context, name,
        CParamInfo(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, viewer.IsVertical() ? 1.0f : 0.0f,
                   name.GetText(), "", "", new DataModel::Objects::CEnumToText("horizontal;vertical")),
        [&]()
        {
            return new COrientationWrapper(owner, &ICurveViewer::IsVertical, &ICurveViewer::SetVertical,
                                           nullptr, nullptr, &viewer.GetAxesChangedEvent());
        });
}

// All three axes are parsed before the results are combined; chaining the calls with && would
// leave the later axes unconfigured after the first failure.
bool ParseSurfaceViewerAttributes(const SValueMappingContext& context, ISurfaceViewer& viewer,
                                  const IConstNamedAttributes& attributes)
{
    const bool x = ParseViewerConfigAttributes(context, viewer.GetXAxisConfig(), attributes, "x_");
    const bool y = ParseViewerConfigAttributes(context, viewer.GetYAxisConfig(), attributes, "y_");
    const bool z = ParseViewerConfigAttributes(context, viewer.GetZAxisConfig(), attributes, "z_");
    return x && y && z;
}

} // namespace Orvel::SkinEngine
