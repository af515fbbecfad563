/*
 * Merges the source curves of a link into one function for its targets. The aggregate lives as
 * long as the link but is filled only for the length of an update.
 */
#include "Orvel/DataModel/Objects/MultipleCaptureCurveLink.h"

#include "Orvel/Math/FunctionsOperation.h"

namespace Orvel::DataModel::Objects
{

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() : aggregate(new Math::CFunctionsSum(0, 1)) {}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() {}

void CMultipleCaptureCurveLink::SetMuxFunction(const Math::TNFunctionsAggregate<Math::IFunction>& prototype)
{
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> copy(prototype.Duplicate());
    if (!copy)
        return;
    // The functions that came with the duplicate are dropped before ownership is switched on, so
    // the flag applies only to the clones that Update adds later.
    copy->ClearFunctions();
    copy->SetOwned(1);
    aggregate = std::move(copy);
    RefreshAfterSetting();
}

void CMultipleCaptureCurveLink::Update(SourceType* source)
{
    const int count = GetSourcesCount();
    aggregate->SetCount(count);
    for (int i = 0; i < count; ++i)
        aggregate->SetFunction(i, GetSource(i)->GetValue().Clone());
    for (int i = 0; i < GetTargetsCount(); ++i)
    {
        TargetType* target = GetTarget(i);
        if (!IsSourceFace(target, source))
            target->SetValue(*aggregate);
    }
    // The clones are dropped only now, because the targets copy from the aggregate while SetValue
    // runs.
    aggregate->SetCount(0);
}

} // namespace Orvel::DataModel::Objects
