#pragma once

#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

// A curve's descriptor: the x axis gives the range and unit of the argument,
// the y axis those of the value. A change of either axis is reported through
// the curve descriptor's own change event.
class IConstCurveInfo : public virtual IConstObjectInfo
{
public:
    // Both accessors of an axis return the same descriptor.
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() = 0;
    // The curve a new object of this kind starts with; the reference is
    // valid until the descriptor next changes.
    virtual const Math::IFunction& GetDefaultCurve() const = 0;
};

// The curve descriptor. Without an explicit default curve, the default curve
// is the constant y-axis default, computed on request and kept until an axis
// changes.
class CCurveInfo : public virtual IConstCurveInfo
{
public:
    // Both axes empty (kind 2, range 0 to 0, no texts); name and description "".
    CCurveInfo();
    // The name and both axes (converters cloned) are copied; the description
    // starts as "" (the argument is not used). No explicit default curve.
    CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
               const IConstParamInfo& yInfo);
    // Copies axes, texts and the explicit default curve when there is one.
    CCurveInfo(const CCurveInfo& other);
    // As Set.
    explicit CCurveInfo(const IConstCurveInfo& other);
    CCurveInfo& operator=(const CCurveInfo& other)
    {
        Set(other);
        return *this;
    }
    CCurveInfo& operator=(const IConstCurveInfo& other)
    {
        Set(other);
        return *this;
    }
    ~CCurveInfo() override;

    // Copies both axes, name and description, and installs a clone of the
    // source's default curve as the explicit default curve; notifies once.
    // The source may be this descriptor.
    void Set(const IConstCurveInfo& source);

    const char* GetName() const override { return name.get(); }
    const char* GetDescription() const override { return description.get(); }
    Core::IEventProvider& GetInfoChangedEvent() const override { return infoChangedEvent; }

    const IConstParamInfo& GetXInfo() const override { return xAxis; }
    const IConstParamInfo& GetXInfo() override { return xAxis; }
    const IConstParamInfo& GetYInfo() const override { return yAxis; }
    const IConstParamInfo& GetYInfo() override { return yAxis; }
    const Math::IFunction& GetDefaultCurve() const override;

    // The axes, for the descriptor's creator to configure; their changes are
    // reported by this descriptor.
    CParamInfo& GetXAxis() { return xAxis; }
    CParamInfo& GetYAxis() { return yAxis; }

    // Replace a text (null leaves it absent) without notification.
    void AssignName(const char* text);
    void AssignDescription(const char* text);

private:
    typedef std::unique_ptr<char[]> TText;

    void ConnectAxes();
    void DisconnectAxes();
    void OnAxisChanged();

    CParamInfo xAxis;
    CParamInfo yAxis;
    TText name;
    TText description;
    mutable Core::CEventProvider infoChangedEvent;
    Core::TCommand<CCurveInfo> axisListener;
    std::unique_ptr<Math::IFunction> explicitDefaultCurve;
    mutable std::unique_ptr<Math::IFunction> computedDefaultCurve;
};

} // namespace Orvel::DataModel::Objects
