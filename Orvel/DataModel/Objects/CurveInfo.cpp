/*
 * Holds a curve's two axis descriptors, its texts and its default curve, and reports a change of
 * either axis as its own. One listener command serves both axes: construction attaches it, the
 * destructor detaches it, and Set detaches it while copying. The default curve is the explicit one
 * if present, otherwise a constant built on request from the y default.
 */
#include "Orvel/DataModel/Objects/CurveInfo.h"

#include "Orvel/DataModel/Objects/OwnedText.h"
#include "Orvel/Math/ConstantFunction.h"

namespace Orvel::DataModel::Objects
{

CCurveInfo::CCurveInfo()
    : name(Detail::CopyOwnedText("")), description(Detail::CopyOwnedText("")),
      axisListener(this, &CCurveInfo::OnAxisChanged)
{
    ConnectAxes();
}

CCurveInfo::CCurveInfo(const char* name, const char* /*description*/, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo)
    : xAxis(xInfo), yAxis(yInfo), name(Detail::CopyOwnedText(name)), description(Detail::CopyOwnedText("")),
      axisListener(this, &CCurveInfo::OnAxisChanged)
{
    ConnectAxes();
}

// The listener is bound to the new object, not copied, so the copy reports its own axes. A
// computed default curve is left behind and rebuilt on request.
CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), xAxis(other.xAxis), yAxis(other.yAxis),
      name(Detail::CopyOwnedText(other.name.get())),
      description(Detail::CopyOwnedText(other.description.get())),
      axisListener(this, &CCurveInfo::OnAxisChanged),
      explicitDefaultCurve(other.explicitDefaultCurve ? other.explicitDefaultCurve->Clone() : nullptr)
{
    ConnectAxes();
}

CCurveInfo::CCurveInfo(const IConstCurveInfo& other) : CCurveInfo()
{
    Set(other);
}

CCurveInfo::~CCurveInfo()
{
    DisconnectAxes();
}

void CCurveInfo::ConnectAxes()
{
    for (CParamInfo* axis : {&xAxis, &yAxis})
    {
        // Removing first keeps a repeated call from registering the listener twice.
        axis->GetInfoChangedEvent().RemoveListener(&axisListener);
        axis->GetInfoChangedEvent().AddListener(&axisListener);
    }
}

void CCurveInfo::DisconnectAxes()
{
    xAxis.GetInfoChangedEvent().RemoveListener(&axisListener);
    yAxis.GetInfoChangedEvent().RemoveListener(&axisListener);
}

void CCurveInfo::OnAxisChanged()
{
    // Dropped before the notification, so a listener that asks for the default curve gets one
    // built from the current y default.
    computedDefaultCurve.reset();
    infoChangedEvent.Notify();
}

void CCurveInfo::Set(const IConstCurveInfo& source)
{
    // The source's default curve may be this descriptor's computed one: it is
    // cloned before anything changes.
    std::unique_ptr<Math::IFunction> newDefaultCurve(source.GetDefaultCurve().Clone());
    TText newName = Detail::CopyOwnedText(source.GetName());
    TText newDescription = Detail::CopyOwnedText(source.GetDescription());

    // Detached so that the two axis copies don't reach OnAxisChanged and notify while the
    // descriptor is half updated.
    DisconnectAxes();
    xAxis.Set(source.GetXInfo());
    yAxis.Set(source.GetYInfo());
    name = std::move(newName);
    description = std::move(newDescription);
    computedDefaultCurve.reset();
    // Explicit from here on, even if the source had computed it: copied with a y default of 0.5,
    // the curve stays at 0.5 when that default later becomes 0.8.
    explicitDefaultCurve = std::move(newDefaultCurve);
    ConnectAxes();
    infoChangedEvent.Notify();
}

const Math::IFunction& CCurveInfo::GetDefaultCurve() const
{
    if (explicitDefaultCurve)
        return *explicitDefaultCurve;
    if (!computedDefaultCurve)
        computedDefaultCurve.reset(new Math::CConstantFunction(yAxis.GetDefault()));
    return *computedDefaultCurve;
}

void CCurveInfo::AssignName(const char* text)
{
    name = Detail::CopyOwnedText(text);
}

void CCurveInfo::AssignDescription(const char* text)
{
    description = Detail::CopyOwnedText(text);
}

} // namespace Orvel::DataModel::Objects
