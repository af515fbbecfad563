// The MODEL elements that tie objects together or compute them from others:
// links and multiple links, connections and animated links, animators and
// recordings over time, value parameters and formula objects.

#include <memory>

#include "Orvel/Core/Enable.h"
#include "Orvel/Core/StringTokenizer.h"
#include "Orvel/DataModel/PropertyWrappers.h"
#include "Orvel/DataModel/ReversePropertyWrapper.h"
#include "Orvel/DataModel/Objects/CaptureCurveLink.h"
#include "Orvel/DataModel/Objects/CaptureParamAnimation.h"
#include "Orvel/DataModel/Objects/CaptureParamConnection.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/CaptureParamTimeLink.h"
#include "Orvel/DataModel/Objects/CaptureParamToStringLink.h"
#include "Orvel/DataModel/Objects/CaptureStringLink.h"
#include "Orvel/DataModel/Objects/CaptureValueParam.h"
#include "Orvel/DataModel/Objects/LinkPropertyWrappers.h"
#include "Orvel/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Orvel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Orvel/DataModel/Objects/RecordingOverTime.h"
#include "Orvel/DataModel/Objects/RecordingPropertyWrappers.h"
#include "Orvel/Math/ResponseCurves.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/Formula/FormulaBuilders.h"
#include "Orvel/SkinEngine/Formula/LocalFormulaBuilder.h"
#include "Orvel/SkinEngine/ModelAttributes.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelExposure.h"
#include "Orvel/SkinEngine/SkinModelFactory.h"
#include "Orvel/SkinEngine/SkinParser.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;
using Core::CCharString;
using Core::IMessageLog;
using namespace DataModel::Objects;

namespace
{

// A missing attribute (null) and an empty one count the same here. Handlers that accept an empty
// text but not a missing one test the pointer themselves, as OpenParamAnimator does for param_id.
bool IsEmpty(const char* text)
{
    return !text || !*text;
}

// A missing attribute matches no value, so the way a caller asks decides its default: IsValue(...,
// "true") gives off when the attribute is absent, !IsValue(..., "false") gives on. A misspelt
// value falls to the same default without an error.
bool IsValue(const IConstNamedAttributes& attributes, const char* name, const char* value)
{
    const char* text = attributes.GetAttribute(name);
    return text && CCharString(text) == value;
}

// A decimal integer at the start of the text (white space and a sign
// allowed); false when the text does not begin with one.
bool ReadDecimal(const char* text, int32_t& value)
{
    // The null test comes first, so a missing attribute reads as "no number". Text after the
    // digits does not matter: "250ms" gives 250.
    return text && ParseInt(text, value) > 0;
}

// The descriptor of an exposed switch: kind switch, 0 to 1, the given
// default, the full name, value texts for 0 and 1.
CParamInfo SwitchInfo(const char* name, bool on, const char* texts)
{
    // The texts are one string split by a semicolon, the text for 0 first. With "normal;diff" the
    // value 0 shows as normal and 1 as diff, so swapping the two would invert what the user reads.
    return CParamInfo(eParamSwitch, 0.0f, 1.0f, on ? 1.0f : 0.0f, name, "", "", new CEnumToText(texts));
}

// The full name "<id>.<suffix>" of a switch, or empty when the element has
// no id.
CCharString SwitchName(const IConstNamedAttributes& attributes, const char* prefix, const char* suffix)
{
    // For the id "L1" and the suffix "mode" the result is "L1.mode"; with a prefix "x_" and the
    // suffix "enabled" it is "L1.x_enabled". The prefix belongs to the attribute, not to the id,
    // so it comes after the dot.
    const char* id = attributes.GetAttribute("id");
    CCharString name;
    if (IsEmpty(id))
        return name;
    name.Assign(id);
    name.Append(".");
    if (prefix)
        name.Append(prefix);
    name.Append(suffix);
    return name;
}

// Registers a switch wrapper under its name with the name's request mask
// (the model owns the wrapper); nothing when nobody asked for the name.
template <class Make>
bool ExposeSwitch(ISkinModel& model, ISkinModelExposure& exposure, const CCharString& name, Make make)
{
    // An element without an id has no name to expose its switch under. That is a normal case and
    // counts as success, so the calling handler does not fail because of it.
    if (name.GetLength() == 0)
        return true;
    // The mask is asked for before the wrapper is made, so a switch nobody requested costs no
    // allocation and leaves nothing to free.
    const unsigned mask = exposure.GetParamRequestMask(name.GetText());
    if (mask == 0)
        return true;
    TParamWrapper* wrapper = make();
    // A false from AddParam travels back through the calling reader and makes the element's
    // handler return false.
    return model.AddParam(name.GetText(), wrapper, mask, 1);
}

// The info hands out its change event as a const object that listeners subscribe to. The cast
// finds out whether that object can also be fired; when it cannot, the change goes unannounced and
// no error is raised.
void NotifyInfoChanged(const DataModel::IConstObjectInfo& info)
{
    if (auto* notify = dynamic_cast<const Core::INotify*>(&info.GetInfoChangedEvent()))
        notify->Notify();
}

// comment and name of a recording's descriptor.
template <class Info> void ReadRecordingTexts(Info& info, const IConstNamedAttributes& attributes)
{
    // Missing texts become empty strings, since the descriptor is assigned in either case.
    // Listeners are notified after each of the two assignments, so the first notification arrives
    // while the name is still the old one.
    const char* comment = attributes.GetAttribute("comment");
    info.AssignDescription(comment ? comment : "");
    NotifyInfoChanged(info);
    const char* name = attributes.GetAttribute("name");
    info.AssignName(name ? name : "");
    NotifyInfoChanged(info);
}

} // namespace

// Formula elements need a pass before the opening one. Their handlers request the names a formula
// reads, and the open handlers create an object only when its id has a request mask that is not 0.
// Without this pass a curve used by nothing but a formula would be skipped.
void CSkinModelFactory::RegisterLinkElementPreParseHandlers()
{
    RegisterOpen("FORMULA_PARAM", &CSkinModelFactory::PreParseFormulaParam);
    RegisterOpen("FORMULA_CURVE", &CSkinModelFactory::PreParseFormulaCurve);
    RegisterOpen("FORMULA_SURFACE", &CSkinModelFactory::PreParseFormulaSurface);
}

// Maps each element name to the method that builds its object from the attributes. A handler
// returns false when its element could not be read in full; that does not mean nothing was
// created, as several add their object to the model first and report a bad attribute at the end.
void CSkinModelFactory::RegisterLinkElementHandlers()
{
    RegisterOpen("PARAM_LINK", &CSkinModelFactory::OpenParamLink);
    RegisterOpen("PARAM_TO_STRING_LINK", &CSkinModelFactory::OpenParamToStringLink);
    RegisterOpen("STRING_LINK", &CSkinModelFactory::OpenStringLink);
    RegisterOpen("CURVE_LINK", &CSkinModelFactory::OpenCurveLink);
    RegisterOpen("PARAM_MULTI_LINK", &CSkinModelFactory::OpenParamMultiLink);
    RegisterOpen("CURVE_MULTI_LINK", &CSkinModelFactory::OpenCurveMultiLink);
    RegisterOpen("STRING_MULTI_LINK", &CSkinModelFactory::OpenStringMultiLink);
    RegisterOpen("PARAM_CONNECTION", &CSkinModelFactory::OpenParamConnection);
    RegisterOpen("PARAM_ANIMATED_LINK", &CSkinModelFactory::OpenParamAnimatedLink);
    RegisterOpen("PARAM_ANIMATOR", &CSkinModelFactory::OpenParamAnimator);
    RegisterOpen("CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::OpenCurveFromParamOverTime);
    RegisterOpen("SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::OpenSurfaceFromCurveOverTime);
    RegisterOpen("CURVE_VALUE_PARAM", &CSkinModelFactory::OpenCurveValueParam);
    RegisterOpen("SURFACE_VALUE_PARAM", &CSkinModelFactory::OpenSurfaceValueParam);
    RegisterOpen("FORMULA_PARAM", &CSkinModelFactory::OpenFormulaParam);
    RegisterOpen("FORMULA_CURVE", &CSkinModelFactory::OpenFormulaCurve);
    RegisterOpen("FORMULA_SURFACE", &CSkinModelFactory::OpenFormulaSurface);
}

// ---- shared readers ------------------------------------------------------

bool CSkinModelFactory::ParseEnabledAttribute(Core::IEnable& target, const IConstNamedAttributes& attributes,
                                              const char* prefix)
{
    // The prefix lets one element carry several switches of the same kind: with "x_" the attribute
    // read is "x_enabled", and the exposed name gets the same prefix. A null prefix reads plain
    // "enabled".
    CCharString name(prefix ? prefix : "");
    name.Append("enabled");
    // Only the text "false" switches the target off. The link handlers create their links
    // disabled, so this call is what brings a link to life when the attribute is absent.
    target.SetEnabled(!IsValue(attributes, name.GetText(), "false"));
    const CCharString fullName = SwitchName(attributes, prefix, "enabled");
    return ExposeSwitch(*m_targetModel, *m_exposure, fullName,
                        [&]() -> TParamWrapper*
                        {
                            // The wrapper makes the enabled state usable as a parameter: reads go
                            // through IsEnabled and writes through SetEnabled. The enable event is
                            // passed along so that changes made directly on the target can reach
                            // the wrapper too.
                            auto* wrapper = new DataModel::CEnableCaptureValueWrapper(
                                &target, &Core::IConstEnable::IsEnabled, &Core::IEnable::SetEnabled, nullptr,
                                nullptr, &target.GetEnableChangedEvent());
                            // The default is taken from the target's present state, so SetEnabled
                            // has to come before this. An element with enabled="false" gets a
                            // switch whose default is 0, "disabled".
                            wrapper->GetOwnInfo().Set(
                                SwitchInfo(fullName.GetText(), target.IsEnabled(), "disabled;enabled"));
                            return wrapper;
                        });
}

// Works like ParseEnabledAttribute with the opposite default: only the text "true" turns reverse
// on, and a missing attribute leaves the response normal. For the id "L1" the switch is exposed as
// "L1.reverse".
bool CSkinModelFactory::ParseReverseAttribute(DataModel::IReverse& target,
                                              const IConstNamedAttributes& attributes, const char* prefix)
{
    CCharString name(prefix ? prefix : "");
    name.Append("reverse");
    target.SetReverse(IsValue(attributes, name.GetText(), "true"));
    const CCharString fullName = SwitchName(attributes, prefix, "reverse");
    return ExposeSwitch(*m_targetModel, *m_exposure, fullName,
                        [&]() -> TParamWrapper*
                        {
                            auto* wrapper = new DataModel::CReverseCaptureValueWrapper(
                                &target, &DataModel::IReverse::IsReverse, &DataModel::IReverse::SetReverse,
                                nullptr, nullptr, &target.GetReverseChangedEvent());
                            wrapper->GetOwnInfo().Set(
                                SwitchInfo(fullName.GetText(), target.IsReverse(), "normal;reverse"));
                            return wrapper;
                        });
}

// Shared by the three multiple link handlers. TLink must offer SourceType and TargetType as well
// as AddSource and AddTarget for them, because the types decide which kind of object each id is
// looked up as. The caller has already given the link to the model, so a failure here leaves it
// there, still disabled.
template <class TLink>
bool CSkinModelFactory::ParseMultipleLinkEnds(const IConstNamedAttributes& attributes, TLink& link)
{
    typedef typename TLink::SourceType TSource;
    typedef typename TLink::TargetType TTarget;
    // Any other text, or none, turns triggering on modify off.
    link.SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    // Each id in the list gets a connect command of its own, so from="a b c", split into three
    // ids, leads to three AddSource calls on the same link. An id listed twice is queued twice.
    Core::CStringTokenizer sources(from);
    for (sources.First(); !sources.IsEnd(); sources.Next())
        AddLinkCommand(
            NewConnectCommand<TSource>(m_lookupDictionary, &link, &TLink::AddSource, sources.GetText()));
    Core::CStringTokenizer targets(to);
    for (targets.First(); !targets.IsEnd(); targets.Next())
        AddLinkCommand(
            NewConnectCommand<TTarget>(m_lookupDictionary, &link, &TLink::AddTarget, targets.GetText()));
    // The references take the whole id lists, not single tokens, and tie the link to every object
    // it was told to use, on both ends.
    AddLinkReferences(&link, from);
    AddLinkReferences(&link, to);
    // This is the only place where a multiple link gets enabled, so returning early above keeps a
    // link without readable ends inactive.
    return ParseEnabledAttribute(link, attributes, nullptr);
}

// Turns the free names of a parsed formula into requests, so that the elements providing them get
// created. A null function stands for a formula that could not be built and gives false, which
// lets the callers pass the builder's result on without testing it.
template <class F>
bool CSkinModelFactory::RequestFormulaParameters(const Math::TIParametrizedFunction<F>* function)
{
    if (!function)
        return false;
    typedef Containers::TIConstValueIterator<const char*> TNames;
    // The three lists hold the names used as plain values, as functions of one variable and as
    // functions of two; they are bound later to parameters, curves and surfaces. The iterators
    // belong to the caller and are freed by the unique_ptr objects.
    const std::unique_ptr<TNames> lists[] = {
        std::unique_ptr<TNames>(function->CreateValueNameIterator()),
        std::unique_ptr<TNames>(function->CreateFunctionNameIterator()),
        std::unique_ptr<TNames>(function->CreateBinaryFunctionNameIterator())};
    for (const auto& names : lists)
    {
        // A kind of name for which the function gives no iterator is passed over.
        if (!names)
            continue;
        for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
            m_exposure->RequestName(names->GetCurrent());
    }
    return true;
}

// ---- links ---------------------------------------------------------------

bool CSkinModelFactory::OpenParamLink(const IConstNamedAttributes& attributes)
{
    // The ends are checked before the link is created, so an element without them leaves nothing
    // behind in the model. The multiple link handlers work the other way round.
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamLink();
    // The link stays disabled while its trigger, mode, response and reverse state are set, so it
    // cannot pass on a value with half of its settings. ParseEnabledAttribute below gives it its
    // real state.
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    // Only the ids are known here, so the connection is queued as a command that looks the object
    // up in the dictionary when it runs. The source may be read-only (TConstParam), but the target
    // has to be a TParam, because the link writes to it.
    AddLinkCommand(NewConnectCommand<TConstParam>(m_lookupDictionary, link, &CCaptureParamLink::SetSource,
                                                  from.GetText()));
    AddLinkCommand(
        NewConnectCommand<TParam>(m_lookupDictionary, link, &CCaptureParamLink::SetTarget, to.GetText()));
    // The link is registered under both ids, so that it can be disconnected when the object at
    // either end goes away.
    AddLinkReference(link, from.GetText());
    AddLinkReference(link, to.GetText());
    link->SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    link->SetDiffMode(IsValue(attributes, "mode", "diff"));

    bool functionRead = true;
    // A formula takes precedence: when it is present, response_curve is not even read. The
    // variable attribute names the formula's input, so with variable="t" the formula is written in
    // t; without it the input is x.
    if (const char* formula = attributes.GetAttribute("formula"))
    {
        const char* variable = attributes.GetAttribute("variable");
        CFunctionFormulaBuilder builder(variable ? variable : "x");
        // The builder gives null for a formula it cannot parse. The link then keeps the response
        // it was created with, and the remaining attributes are still applied before the handler
        // reports failure.
        if (Math::IFunction* function = builder.Build(formula))
            link->SetResponseFunction(function);
        else
        {
            Log(IMessageLog::eError, "Cannot create curve for link, invalid formula.");
            functionRead = false;
        }
    }
    else
        link->SetResponseCurve(ParseResponseCurveName(attributes.GetAttribute("response_curve")));

    // Both results are stored before they are combined. Joining the calls directly with && would
    // skip the enabled attribute after a failed reverse one and leave the link disabled.
    const bool reverseRead = ParseReverseAttribute(*link, attributes, nullptr);
    const bool enabledRead = ParseEnabledAttribute(*link, attributes, nullptr);
    link->SetNormalized(IsValue(attributes, "normalized", "true"));

    bool modeExposed = true;
    // The mode switch is exposed only when everything before it was read. SetDiffMode has already
    // run, so the switch's default matches the mode attribute: mode="diff" gives 1.
    if (functionRead && reverseRead && enabledRead)
    {
        const CCharString name = SwitchName(attributes, nullptr, "mode");
        modeExposed = ExposeSwitch(
            *m_targetModel, *m_exposure, name,
            [&]() -> TParamWrapper*
            {
                // Unlike the enabled and reverse wrappers, this one is given no change event.
                auto* wrapper = new CCaptureParamLinkModeCaptureValueWrapper(
                    link, &CCaptureParamLink::IsDiffMode, &CCaptureParamLink::SetDiffMode, nullptr, nullptr);
                wrapper->GetOwnInfo().Set(SwitchInfo(name.GetText(), link->IsDiffMode(), "normal;diff"));
                return wrapper;
            });
    }
    return functionRead && reverseRead && enabledRead && modeExposed;
}

// The source is a parameter and the target a text, so the link carries a converter of its own. How
// a number turns into text (ParseValueFormat) is set on that converter and affects no other link.
bool CSkinModelFactory::OpenParamToStringLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamToStringLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    AddLinkCommand(NewConnectCommand<TConstParam>(m_lookupDictionary, link,
                                                  &CCaptureParamToStringLink::SetSource, from.GetText()));
    AddLinkCommand(NewConnectCommand<TString>(m_lookupDictionary, link, &CCaptureParamToStringLink::SetTarget,
                                              to.GetText()));
    AddLinkReference(link, from.GetText());
    AddLinkReference(link, to.GetText());
    link->SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    const bool enabledRead = ParseEnabledAttribute(*link, attributes, nullptr);
    // The format is read even when exposing the enabled switch failed; the handler succeeds only
    // if both did.
    const bool formatRead = ParseValueFormat(link->GetConverter(), attributes);
    return enabledRead && formatRead;
}

// A text passes through as it is, so there is no response curve, mode or reverse to read, and the
// result depends only on the enabled switch. Source and target are both strings, the source
// read-only.
bool CSkinModelFactory::OpenStringLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureStringLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    AddLinkCommand(NewConnectCommand<TConstString>(m_lookupDictionary, link, &CCaptureStringLink::SetSource,
                                                   from.GetText()));
    AddLinkCommand(
        NewConnectCommand<TString>(m_lookupDictionary, link, &CCaptureStringLink::SetTarget, to.GetText()));
    AddLinkReference(link, from.GetText());
    AddLinkReference(link, to.GetText());
    link->SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    return ParseEnabledAttribute(*link, attributes, nullptr);
}

// Same sequence as OpenStringLink, with curves at both ends. The disabled start matters here too:
// the trigger condition is set before ParseEnabledAttribute can switch the link on.
bool CSkinModelFactory::OpenCurveLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureCurveLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    AddLinkCommand(NewConnectCommand<TConstCurve>(m_lookupDictionary, link, &CCaptureCurveLink::SetSource,
                                                  from.GetText()));
    AddLinkCommand(
        NewConnectCommand<TCurve>(m_lookupDictionary, link, &CCaptureCurveLink::SetTarget, to.GetText()));
    AddLinkReference(link, from.GetText());
    AddLinkReference(link, to.GetText());
    link->SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    return ParseEnabledAttribute(*link, attributes, nullptr);
}

// The link goes to the model before its ends are read. If they are missing, the handler still
// applies the other settings and returns false at the end, and a disabled link without connections
// remains in the model.
bool CSkinModelFactory::OpenParamMultiLink(const IConstNamedAttributes& attributes)
{
    auto* link = new CMultipleCaptureParamLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    const bool endsRead = ParseMultipleLinkEnds(attributes, *link);
    // With several sources there must be a rule that makes one value out of many; the mux function
    // is that rule.
    link->SetMuxFunction(ParseParamMuxFunction(attributes));
    link->SetNormalized(IsValue(attributes, "normalized", "true"));
    const bool reverseRead = ParseReverseAttribute(*link, attributes, nullptr);
    // The presence of the attribute is what activates a limit, and the two limits are independent.
    // With only trigger_min="0.2" the lower limit is active at 0.2 and the upper one keeps the
    // state the link was created with.
    if (const char* text = attributes.GetAttribute("trigger_min"))
    {
        link->SetTriggerMinActive(true);
        link->SetTriggerMin(ParseFloat(0.0f, text));
    }
    if (const char* text = attributes.GetAttribute("trigger_max"))
    {
        link->SetTriggerMaxActive(true);
        link->SetTriggerMax(ParseFloat(0.0f, text));
    }
    return endsRead && reverseRead;
}

// Differs from the parameter version in that it has neither reverse nor trigger limits, so only
// the ends and the enabled switch decide the result.
bool CSkinModelFactory::OpenCurveMultiLink(const IConstNamedAttributes& attributes)
{
    auto* link = new CMultipleCaptureCurveLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    const bool endsRead = ParseMultipleLinkEnds(attributes, *link);
    // The parsed aggregate is freed when the handler returns, so SetMuxFunction must not hold on
    // to the reference it is given. Without an aggregate the link keeps its built-in one, and that
    // is not treated as an error.
    const std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> mux(ParseCurveMuxFunction(attributes));
    if (mux)
        link->SetMuxFunction(*mux);
    return endsRead;
}

bool CSkinModelFactory::OpenStringMultiLink(const IConstNamedAttributes& attributes)
{
    auto* link = new CMultipleCaptureStringLink();
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    const bool endsRead = ParseMultipleLinkEnds(attributes, *link);
    // Without the attribute the separator is set to an empty text, which joins the source strings
    // with nothing between them.
    const char* separator = attributes.GetAttribute("separator");
    link->SetSeparator(separator ? separator : "");
    return endsRead;
}

// ---- connections and animated links ----------------------------------------

bool CSkinModelFactory::OpenParamConnection(const IConstNamedAttributes& attributes)
{
    // A connection has no direction: its ends are two ids of equal rank, and both are looked up as
    // writable TParam objects. An id that names a read-only parameter does not fit at either end.
    CCharString id1, id2;
    if (!ReadConnectionIds(attributes, id1, id2))
        return false;
    auto* connection = new CCaptureParamConnection();
    // Held back like a link until the response, mode, constraint and reverse state are in place.
    connection->SetEnabled(false);
    m_targetModel->AddLink(connection, 1);
    AddLinkCommand(NewConnectCommand<TParam>(m_lookupDictionary, connection,
                                             &CCaptureParamConnection::SetParam1, id1.GetText()));
    AddLinkCommand(NewConnectCommand<TParam>(m_lookupDictionary, connection,
                                             &CCaptureParamConnection::SetParam2, id2.GetText()));
    AddLinkReference(connection, id1.GetText());
    AddLinkReference(connection, id2.GetText());
    connection->SetResponseCurve(ParseResponseCurveName(attributes.GetAttribute("response_curve")));
    connection->SetDiffMode(IsValue(attributes, "mode", "diff"));
    // The constraint is on by default; only constraint="false" releases it. Mode and normalized
    // work the other way and have to be asked for.
    connection->SetConstraint(!IsValue(attributes, "constraint", "false"));
    const bool reverseRead = ParseReverseAttribute(*connection, attributes, nullptr);
    const bool enabledRead = ParseEnabledAttribute(*connection, attributes, nullptr);
    connection->SetNormalized(IsValue(attributes, "normalized", "true"));
    bool modeExposed = true;
    // As for parameter links, the mode switch comes last and only after the other two were read,
    // under a name such as "C1.mode".
    if (reverseRead && enabledRead)
    {
        const CCharString name = SwitchName(attributes, nullptr, "mode");
        modeExposed = ExposeSwitch(*m_targetModel, *m_exposure, name,
                                   [&]() -> TParamWrapper*
                                   {
                                       auto* wrapper = new CCaptureParamConnectionModeCaptureValueWrapper(
                                           connection, &CCaptureParamConnection::IsDiffMode,
                                           &CCaptureParamConnection::SetDiffMode, nullptr, nullptr);
                                       wrapper->GetOwnInfo().Set(SwitchInfo(
                                           name.GetText(), connection->IsDiffMode(), "normal;diff"));
                                       return wrapper;
                                   });
    }
    return reverseRead && enabledRead && modeExposed;
}

// This link moves its target over time instead of at once, so it needs the model's timer provider
// when it is created. Refresh time and duration are set while it is still disabled.
bool CSkinModelFactory::OpenParamAnimatedLink(const IConstNamedAttributes& attributes)
{
    CCharString from, to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    auto* link = new CCaptureParamTimeLink(m_targetModel->GetTimerProvider());
    link->SetEnabled(false);
    m_targetModel->AddLink(link, 1);
    AddLinkCommand(NewConnectCommand<TConstParam>(m_lookupDictionary, link, &CCaptureParamTimeLink::SetSource,
                                                  from.GetText()));
    AddLinkCommand(
        NewConnectCommand<TParam>(m_lookupDictionary, link, &CCaptureParamTimeLink::SetTarget, to.GetText()));
    AddLinkReference(link, from.GetText());
    AddLinkReference(link, to.GetText());
    link->SetTriggerOnModify(IsValue(attributes, "trigger_condition", "modify"));
    const bool refreshRead = ParseRefreshTime(*link, attributes);
    // The value -1 means "not given". duration_ms="250" sets 250, while a missing attribute, a
    // text without a leading number and "-1" itself all leave the link's own duration in place.
    int32_t duration = -1;
    if (ReadDecimal(attributes.GetAttribute("duration_ms"), duration) && duration != -1)
        link->SetDuration(duration);
    const bool enabledRead = ParseEnabledAttribute(*link, attributes, nullptr);
    return refreshRead && enabledRead;
}

// ---- animators and recordings over time --------------------------------------

bool CSkinModelFactory::OpenParamAnimator(const IConstNamedAttributes& attributes)
{
    // An animator is both a parameter with an id of its own and a link to the parameter it moves.
    // It therefore needs the id that others use for it and param_id for its target; the same error
    // message covers both.
    const char* id = attributes.GetAttribute("id");
    const char* paramId = attributes.GetAttribute("param_id");
    if (IsEmpty(id) || !paramId)
    {
        Log(IMessageLog::eError, "Cannot create parameter animator, id field is empty.");
        return false;
    }
    // When nobody asked for the id, the element is skipped and that counts as success. Nothing has
    // been allocated at this point.
    const unsigned mask = m_exposure->GetParamRequestMask(id);
    if (mask == 0)
        return true;
    auto* animator = new CCaptureParamAnimation(m_targetModel->GetTimerProvider());
    // AddParam gets the object through its parameter side, while AddLink further down gets the
    // same object through its link side.
    TParamWrapper* face = animator;
    // The model takes the animator also when it refuses the id.
    if (!m_targetModel->AddParam(id, face, mask, 1))
        return false;
    ParsePersistentAndExposed(id, attributes);
    // AddParam has already handed the animator over to the model, so it is added here with 0,
    // whereas plain links are added with 1. Passing 1 twice would hand the same object over twice.
    m_targetModel->AddLink(animator, 0);
    AddLinkCommand(NewConnectByRefCommand<TParam>(m_lookupDictionary, animator,
                                                  &CCaptureParamAnimation::Connect, paramId));
    AddLinkReference(animator, paramId);
    // Refresh time and enabled state are both read before either result is judged, and the
    // duration is applied even if one of them failed.
    const bool refreshRead = ParseRefreshTime(*animator, attributes);
    const bool enabledRead = ParseEnabledAttribute(*animator, attributes, nullptr);
    int32_t duration = -1;
    if (ReadDecimal(attributes.GetAttribute("duration_ms"), duration) && duration != -1)
        animator->SetDuration(duration);
    return refreshRead && enabledRead;
}

bool CSkinModelFactory::OpenCurveFromParamOverTime(const IConstNamedAttributes& attributes)
{
    // The message is handed over together with the attributes; a null result means that the id was
    // missing, and the handler only has to stop.
    const char* id = RequiredId(attributes, "Cannot create curve, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetCurveRequestMask(id);
    if (mask == 0)
        return true;
    // The recording starts on the model's "not found" parameter, so it has a valid source to
    // sample until the connect command supplies the real one, or for good if none is found.
    auto* curve =
        new CCurveFromParamOverTime(m_targetModel->GetNotFoundParam(), m_targetModel->GetTimerProvider());
    int32_t duration = 5000;
    // The default is assigned again after a failed read, since the parser may have changed the
    // variable. A missing duration_ms thus gives 5000, and "2000" gives 2000. Unlike in the
    // animator, -1 is not a special value here.
    if (!ReadDecimal(attributes.GetAttribute("duration_ms"), duration))
        duration = 5000;
    curve->SetDuration(duration);
    const bool refreshRead = ParseRefreshTime(*curve, attributes);
    ReadRecordingTexts(curve->GetOwnInfo(), attributes);
    curve->SetPaused(IsValue(attributes, "paused", "true"));
    // The curve is configured completely before the model gets it. If the model refuses the id,
    // the handler leaves at once and does not touch the object again.
    TConstCurveWrapper* face = curve;
    if (!m_targetModel->AddCurve(id, face, mask, 1))
        return false;
    ParsePersistentAndExposed(id, attributes);
    // The command delivers the source by reference while SetSource takes a pointer, so a small
    // function adapts one to the other.
    AddLinkCommand(NewConnectByRefCommand<TConstParam>(
        m_lookupDictionary, curve,
        [](CCurveFromParamOverTime& target, TConstParam& source) { target.SetSource(&source); },
        attributes.GetAttribute("param_id")));
    {
        // The model pointer is copied to a local variable so that the function below captures the
        // model and not the factory. It runs later, when the source goes away, and then puts the
        // curve back on the "not found" parameter instead of leaving it on an object that no
        // longer exists.
        ISkinModel* model = m_targetModel;
        AddLinkReference(NewSourceReset([curve, model]() { curve->SetSource(model->GetNotFoundParam()); }),
                         attributes.GetAttribute("param_id"));
    }
    // A bad refresh time is reported only here, after the curve has been added and its source
    // queued. The recording stays in the model; it merely gets no "paused" switch.
    if (!refreshRead)
        return false;
    const CCharString name = SwitchName(attributes, nullptr, "paused");
    return ExposeSwitch(*m_targetModel, *m_exposure, name,
                        [&]() -> TParamWrapper*
                        {
                            // The switch shows 0 as running and 1 as paused. Its default follows
                            // the paused attribute, which was applied further up.
                            auto* wrapper = new CCurveFromParamOverTimePausedCaptureValueWrapper(
                                curve, &CCurveFromParamOverTime::IsPaused,
                                &CCurveFromParamOverTime::SetPaused, nullptr, nullptr);
                            wrapper->GetOwnInfo().Set(
                                SwitchInfo(name.GetText(), curve->IsPaused(), "running;paused"));
                            return wrapper;
                        });
}

// The counterpart of OpenCurveFromParamOverTime one dimension higher: it records a curve over time
// into a surface. An empty id makes it return false without a log message.
bool CSkinModelFactory::OpenSurfaceFromCurveOverTime(const IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (IsEmpty(id))
        return false;
    const unsigned mask = m_exposure->GetSurfaceRequestMask(id);
    if (mask == 0)
        return true;
    // Until curve_id is resolved, the surface records the model's "not found" curve.
    auto* surface = new CCaptureSurfaceFromCurveOverTime(m_targetModel->GetNotFoundCurve(),
                                                         m_targetModel->GetTimerProvider());
    int32_t duration = 5000;
    // Same default and same second assignment as for the curve recording: 5000 unless the text
    // starts with a number.
    if (!ReadDecimal(attributes.GetAttribute("duration_ms"), duration))
        duration = 5000;
    surface->SetDuration(duration);
    const bool refreshRead = ParseRefreshTime(*surface, attributes);
    ReadRecordingTexts(surface->GetOwnInfo(), attributes);
    surface->SetPaused(IsValue(attributes, "paused", "true"));
    TConstSurfaceWrapper* face = surface;
    if (!m_targetModel->AddSurface(id, face, mask, 1))
        return false;
    ParsePersistentAndExposed(id, attributes);
    AddLinkCommand(NewConnectByRefCommand<TConstCurve>(
        m_lookupDictionary, surface,
        [](CCaptureSurfaceFromCurveOverTime& target, TConstCurve& source) { target.SetSource(&source); },
        attributes.GetAttribute("curve_id")));
    {
        // When the source curve goes away, the surface returns to the "not found" curve. The
        // function holds plain pointers to the surface and the model, so both must still exist
        // whenever it runs.
        ISkinModel* model = m_targetModel;
        AddLinkReference(
            NewSourceReset([surface, model]() { surface->SetSource(model->GetNotFoundCurve()); }),
            attributes.GetAttribute("curve_id"));
    }
    // As with the curve recording, failure at this point costs only the "paused" switch, not the
    // surface itself.
    if (!refreshRead)
        return false;
    const CCharString name = SwitchName(attributes, nullptr, "paused");
    return ExposeSwitch(*m_targetModel, *m_exposure, name,
                        [&]() -> TParamWrapper*
                        {
                            auto* wrapper = new CCaptureSurfaceFromCurveOverTimePausedCaptureValueWrapper(
                                surface, &CCaptureSurfaceFromCurveOverTime::IsPaused,
                                &CCaptureSurfaceFromCurveOverTime::SetPaused, nullptr, nullptr);
                            wrapper->GetOwnInfo().Set(
                                SwitchInfo(name.GetText(), surface->IsPaused(), "running;paused"));
                            return wrapper;
                        });
}

// ---- value parameters and formula objects ------------------------------------

bool CSkinModelFactory::OpenCurveValueParam(const IConstNamedAttributes& attributes)
{
    // The parameter created here takes its value from a curve at the position given by another
    // parameter, so it depends on two ids. It is added as a read-only TConstParamWrapper, because
    // its value is computed.
    const char* id = RequiredId(attributes, "Cannot create curve, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetParamRequestMask(id);
    if (mask == 0)
        return true;
    auto* param = new CCaptureCurveValueParam();
    // Both inputs are filled before the object reaches the model, since it can be read as soon as
    // it is there while the connect commands run later.
    param->SetCurve(m_targetModel->GetNotFoundCurve());
    param->SetXParam(m_targetModel->GetNotFoundParam());
    TConstParamWrapper* face = param;
    if (!m_targetModel->AddParam(id, face, mask, 1))
        return false;
    const char* curveId = attributes.GetAttribute("curve_id");
    const char* xParamId = attributes.GetAttribute("x_param_id");
    {
        ISkinModel* model = m_targetModel;
        // One reset serves both ids. If either the curve or the x parameter goes away, both inputs
        // return to their "not found" objects, even though the other one still exists.
        DataModel::IDisconnectAndPause* reset = NewSourceReset(
            [param, model]()
            {
                param->SetCurve(model->GetNotFoundCurve());
                param->SetXParam(model->GetNotFoundParam());
            });
        AddLinkReference(reset, curveId);
        AddLinkReference(reset, xParamId);
    }
    // With curve_id but no x_param_id, the curve is still queued for connection, then control
    // falls through to the error below. The parameter stays in the model in that case, with x on
    // the "not found" parameter.
    if (curveId)
    {
        AddLinkCommand(NewConnectCommand<TConstCurve>(m_lookupDictionary, param,
                                                      &CCaptureCurveValueParam::SetCurve, curveId));
        if (xParamId)
        {
            AddLinkCommand(NewConnectCommand<TConstParam>(m_lookupDictionary, param,
                                                          &CCaptureCurveValueParam::SetXParam, xParamId));
            return true;
        }
    }
    Log(IMessageLog::eError, "Cannot create curve, an id field is missing.");
    return false;
}

// The surface version of OpenCurveValueParam, with a second position parameter. All three inputs
// start on "not found" objects for the same reason.
bool CSkinModelFactory::OpenSurfaceValueParam(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create surface, id field is empty.");
    if (!id)
        return false;
    const unsigned mask = m_exposure->GetParamRequestMask(id);
    if (mask == 0)
        return true;
    auto* param = new CCaptureSurfaceValueParam();
    param->SetSurface(m_targetModel->GetNotFoundSurface());
    param->SetXParam(m_targetModel->GetNotFoundParam());
    param->SetYParam(m_targetModel->GetNotFoundParam());
    TConstParamWrapper* face = param;
    if (!m_targetModel->AddParam(id, face, mask, 1))
        return false;
    const char* surfaceId = attributes.GetAttribute("surface_id");
    const char* xParamId = attributes.GetAttribute("x_param_id");
    const char* yParamId = attributes.GetAttribute("y_param_id");
    {
        ISkinModel* model = m_targetModel;
        // The shared reset covers three ids here: losing any one of them puts the surface, x and y
        // back together.
        DataModel::IDisconnectAndPause* reset = NewSourceReset(
            [param, model]()
            {
                param->SetSurface(model->GetNotFoundSurface());
                param->SetXParam(model->GetNotFoundParam());
                param->SetYParam(model->GetNotFoundParam());
            });
        AddLinkReference(reset, surfaceId);
        AddLinkReference(reset, xParamId);
        AddLinkReference(reset, yParamId);
    }
    // The ids are taken strictly in the order surface, x, y, and the first missing one ends the
    // chain. If surface_id and y_param_id are given but x_param_id is not, only the surface is
    // queued and the error is logged.
    if (surfaceId)
    {
        AddLinkCommand(NewConnectCommand<TConstSurface>(m_lookupDictionary, param,
                                                        &CCaptureSurfaceValueParam::SetSurface, surfaceId));
        if (xParamId)
        {
            AddLinkCommand(NewConnectCommand<TConstParam>(m_lookupDictionary, param,
                                                          &CCaptureSurfaceValueParam::SetXParam, xParamId));
            if (yParamId)
            {
                AddLinkCommand(NewConnectCommand<TConstParam>(
                    m_lookupDictionary, param, &CCaptureSurfaceValueParam::SetYParam, yParamId));
                return true;
            }
        }
    }
    Log(IMessageLog::eError, "Cannot create surface, an id field is missing.");
    return false;
}

namespace
{

// Queues one binding command per name of the formula object's formula:
// parameters, then curves, then surfaces.
// A source that goes takes every binding of the object with it (the formula
// keeps the values last written).
template <class TObject> void QueueFormulaBindings(CSkinModelFactory& factory, TObject* object)
{
    // Example: a formula that reads the value gain and the function shape gets two references to
    // one reset, then a command that adds the parameter gain and one that adds the curve shape.
    typedef Containers::TIConstValueIterator<const char*> TNames;
    ISkinDynamicObjectsDictionary* dictionary = factory.GetLookupDictionary();
    const auto& formula = object->GetFormula();
    // A single reset is registered under every name, and it drops all bindings at once because
    // Disconnect takes no name.
    DataModel::IDisconnectAndPause* reset = factory.NewSourceReset([object]() { object->Disconnect(); });
    // Takes over the iterator it is given and frees it after the loop. The same names are walked
    // again below with new iterators.
    const auto note = [&](TNames* created)
    {
        const std::unique_ptr<TNames> names(created);
        for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
            factory.AddLinkReference(reset, names->GetCurrent());
    };
    note(formula.CreateValueNameIterator());
    note(formula.CreateFunctionNameIterator());
    note(formula.CreateBinaryFunctionNameIterator());
    {
        // The command passes the id along with the found object, because AddParameter needs the
        // name to know which place in the formula the source fills. The type in the template
        // argument decides whether the id is looked up as a parameter, curve or surface, and also
        // which AddParameter overload is called.
        const std::unique_ptr<TNames> names(formula.CreateValueNameIterator());
        for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
            factory.AddLinkCommand(NewConnectByRefWithIdCommand<TConstParam>(
                dictionary, object,
                [](TObject& target, const char* name, TConstParam& source)
                { target.AddParameter(name, source); },
                names->GetCurrent()));
    }
    {
        const std::unique_ptr<TNames> names(formula.CreateFunctionNameIterator());
        for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
            factory.AddLinkCommand(NewConnectByRefWithIdCommand<TConstCurve>(
                dictionary, object,
                [](TObject& target, const char* name, TConstCurve& source)
                { target.AddParameter(name, source); },
                names->GetCurrent()));
    }
    {
        // Names used with two arguments can be satisfied only by surfaces, so they are looked up
        // as TConstSurface.
        const std::unique_ptr<TNames> names(formula.CreateBinaryFunctionNameIterator());
        for (names->MoveFirst(); !names->IsEnd(); names->MoveNext())
            factory.AddLinkCommand(NewConnectByRefWithIdCommand<TConstSurface>(
                dictionary, object,
                [](TObject& target, const char* name, TConstSurface& source)
                { target.AddParameter(name, source); },
                names->GetCurrent()));
    }
}

// The name of the first variable of a curve or surface formula; x unless the element says
// otherwise, as for the formula of a parameter link.
const char* VariableName(const IConstNamedAttributes& attributes)
{
    const char* variable = attributes.GetAttribute("variable");
    return variable ? variable : "x";
}

} // namespace

bool CSkinModelFactory::OpenFormulaParam(const IConstNamedAttributes& attributes)
{
    // The formula is built before the request mask is looked at, so a faulty formula is reported
    // even when nobody uses the parameter.
    const char* id = RequiredId(attributes, "Cannot create param, id field is empty.");
    if (!id)
        return false;
    std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
        BuildParametrizedConstant(attributes.GetAttribute("formula")));
    if (!formula)
    {
        Log(IMessageLog::eError, "Cannot create param, invalid formula.");
        return false;
    }
    const unsigned mask = m_exposure->GetParamRequestMask(id);
    // A valid formula that nobody asked for is freed by its unique_ptr here. After release() below
    // it belongs to the new object.
    if (mask == 0)
        return true;
    auto* object = new CFormulaCaptureParam(formula.release());
    // The empty prefix reads the descriptor from the plain attribute names; curves and surfaces
    // use one prefix per axis instead.
    const bool infoRead = ParseParamInfo(object->GetOwnInfo(), attributes, "");
    TConstParamWrapper* face = object;
    const bool added = m_targetModel->AddParam(id, face, mask, 1);
    // Bindings are queued only for an object the model accepted. After a refusal the commands and
    // the reset would hold a pointer to an object that may be gone.
    if (added)
    {
        ParsePersistentAndExposed(id, attributes);
        QueueFormulaBindings(*this, object);
    }
    // Bad descriptor attributes make the handler fail, but the parameter is by then in the model
    // with its bindings queued.
    return infoRead && added;
}

// Follows OpenFormulaParam, but the formula is a function of one variable. That variable's name
// must be known when the formula is built, so that it is taken as the input and not as a name to
// be bound to a parameter.
bool CSkinModelFactory::OpenFormulaCurve(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create curve, id field is empty.");
    if (!id)
        return false;
    std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
        BuildParametrizedFunction(attributes.GetAttribute("formula"), VariableName(attributes)));
    if (!formula)
    {
        Log(IMessageLog::eError, "Cannot create curve, invalid formula.");
        return false;
    }
    const unsigned mask = m_exposure->GetCurveRequestMask(id);
    if (mask == 0)
        return true;
    auto* object = new CFormulaCaptureCurve(formula.release());
    // Each axis has its own set of descriptor attributes, told apart by the prefixes x_ and y_.
    // Both are read before the curve is added, so the model receives it with its axes described.
    const bool xRead = ParseParamInfo(object->GetOwnInfo().GetXAxis(), attributes, "x_");
    const bool yRead = ParseParamInfo(object->GetOwnInfo().GetYAxis(), attributes, "y_");
    TConstCurveWrapper* face = object;
    const bool added = m_targetModel->AddCurve(id, face, mask, 1);
    if (added)
    {
        ParsePersistentAndExposed(id, attributes);
        QueueFormulaBindings(*this, object);
    }
    return xRead && yRead && added;
}

// Of the two variables only the first can be renamed through the variable attribute; the second is
// fixed as y.
bool CSkinModelFactory::OpenFormulaSurface(const IConstNamedAttributes& attributes)
{
    const char* id = RequiredId(attributes, "Cannot create surface, id field is empty.");
    if (!id)
        return false;
    std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
        BuildParametrizedBinaryFunction(attributes.GetAttribute("formula"), VariableName(attributes), "y"));
    if (!formula)
    {
        Log(IMessageLog::eError, "Cannot create surface, invalid formula.");
        return false;
    }
    const unsigned mask = m_exposure->GetSurfaceRequestMask(id);
    if (mask == 0)
        return true;
    auto* object = new CFormulaCaptureSurface(formula.release());
    // The surface has a third descriptor for its values, read with the prefix z_. The three
    // results are kept apart so that an error on one axis does not prevent the others from being
    // read.
    const bool xRead = ParseParamInfo(object->GetOwnInfo().GetXAxis(), attributes, "x_");
    const bool yRead = ParseParamInfo(object->GetOwnInfo().GetYAxis(), attributes, "y_");
    const bool zRead = ParseParamInfo(object->GetOwnInfo().GetZAxis(), attributes, "z_");
    TConstSurfaceWrapper* face = object;
    const bool added = m_targetModel->AddSurface(id, face, mask, 1);
    if (added)
    {
        ParsePersistentAndExposed(id, attributes);
        QueueFormulaBindings(*this, object);
    }
    return xRead && yRead && zRead && added;
}

// Builds the formula only to learn its names and then discards it; OpenFormulaParam builds it
// again for use. Without an id no such object can be created, so nothing is requested and only the
// general pre-parse step runs.
bool CSkinModelFactory::PreParseFormulaParam(const IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!IsEmpty(attributes.GetAttribute("id")))
    {
        const std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> formula(
            BuildParametrizedConstant(attributes.GetAttribute("formula")));
        // An invalid formula arrives as null and yields false without a message here; the message
        // comes from the open handler.
        result = RequestFormulaParameters(formula.get());
    }
    // PreParseObject stands on the left of && on purpose: it has to run even when the formula was
    // invalid, and the other order would skip it.
    return PreParseObject(attributes) && result;
}

// Does for curves what PreParseFormulaParam does for parameters. A curve formula may itself use
// other curves and surfaces, and those names are requested together with its plain parameters.
bool CSkinModelFactory::PreParseFormulaCurve(const IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!IsEmpty(attributes.GetAttribute("id")))
    {
        const std::unique_ptr<Math::TIParametrizedFunction<Math::IFunction>> formula(
            BuildParametrizedFunction(attributes.GetAttribute("formula"), "x"));
        result = RequestFormulaParameters(formula.get());
    }
    return PreParseObject(attributes) && result;
}

// The same step for a formula of two variables. Both variable names go to the builder, so that x
// and y count as inputs and are not requested as objects of the skin.
bool CSkinModelFactory::PreParseFormulaSurface(const IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!IsEmpty(attributes.GetAttribute("id")))
    {
        const std::unique_ptr<Math::TIParametrizedFunction<Math::IBinaryFunction>> formula(
            BuildParametrizedBinaryFunction(attributes.GetAttribute("formula"), "x", "y"));
        result = RequestFormulaParameters(formula.get());
    }
    return PreParseObject(attributes) && result;
}

} // namespace Orvel::SkinEngine
