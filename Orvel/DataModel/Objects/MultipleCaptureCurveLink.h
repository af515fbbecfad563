#pragma once

#include <memory>

#include "Orvel/DataModel/MultipleCaptureObjectLink.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/FunctionsAggregate.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

typedef TMultipleCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                   TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
    CMultipleCaptureCurveLinkBase;

// A multiple link of curves: an update combines copies of the source curves
// with an aggregate (a sum unless replaced) and hands the combination to every
// target but the source that changed (each target keeps its own copy).
class CMultipleCaptureCurveLink : public CMultipleCaptureCurveLinkBase
{
public:
    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // Replaces the combination by a copy of the prototype's kind (the caller
    // keeps the prototype); then runs the link without a source when enabled
    // and not trigger-on-modify. A prototype that cannot be copied leaves the
    // current combination.
    void SetMuxFunction(const Math::TNFunctionsAggregate<Math::IFunction>& prototype);
    const Math::TNFunctionsAggregate<Math::IFunction>& GetMuxFunction() const { return *aggregate; }

    void Update(SourceType* source) override;

private:
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> aggregate;
};

} // namespace Orvel::DataModel::Objects
