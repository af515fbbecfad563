#pragma once

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/DataModel/CaptureObjectLink.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Reverse.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

typedef TCaptureObjectLink<TIConstCaptureObject<float, IConstParamInfo>,
                           TICaptureObject<float, IConstParamInfo>>
    CCaptureParamLinkBase;

// A link between two float parameters that maps the source value into the
// target through a response function:
//   - plain: y := f(v), reversed dmax + dmin - y;
//   - normalized: x := (v - smin) / (smax - smin) (no division for an empty
//     source range), y := f(x), reversed 1 - y, result dmin + y (dmax - dmin);
//   - difference mode: the target moves by the change of the mapped value
//     since the previous update instead of taking it.
// smin, smax, dmin and dmax are the ranges of the source's and the target's
// descriptors. The result goes to the target unclamped.
//
// Every mapping setter writes the target at once (disabled or paused alike)
// unless trigger-on-modify is set.
class CCaptureParamLink : public CCaptureParamLinkBase, public virtual IReverse
{
public:
    explicit CCaptureParamLink(SourceType* source = nullptr);
    ~CCaptureParamLink() override;

    // Takes ownership of the function (a previously owned one is destroyed);
    // null restores the identity.
    void SetResponseFunction(const Math::IFunction* function);
    // The function of the response-curve table at 'index' (not owned; the
    // inverse is not used). An index outside the table gives the identity.
    void SetResponseCurve(int index);
    const Math::IFunction& GetResponseFunction() const;

    void SetNormalized(bool normalized);
    bool IsNormalized() const { return normalized; }

    // Switching it on writes nothing; switching it off writes the mapped
    // source value.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return diffMode; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return reverseChangedEvent; }

    // Writes the target from the source's value (does nothing without a
    // source); with trigger-on-modify, only when the value differs from the
    // one seen last.
    void Update() override;

protected:
    // The mapping from the source's range to the target's.
    float MapValue(float value) const;

    void OnEnable() override;

private:
    void UpdateUnlessTriggerOnModify();

    Core::TOwnership<const Math::IFunction> responseFunction;
    bool reverse = false;
    Core::CEventProvider reverseChangedEvent;
    bool normalized = false;
    bool diffMode = false;
    float lastSourceValue = 0.0f;
};

} // namespace Orvel::DataModel::Objects
