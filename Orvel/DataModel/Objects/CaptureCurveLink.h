#pragma once

#include "Orvel/DataModel/CaptureObjectLink.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::DataModel::Objects
{

// A link between two curves: the target takes (its own copy of) the source's
// function.
class CCaptureCurveLink
    : public TCaptureObjectLink<TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>,
                                TICaptureObject<const Math::IFunction&, IConstCurveInfo>>
{
public:
    explicit CCaptureCurveLink(SourceType* source = nullptr) : TCaptureObjectLink(source) {}
    ~CCaptureCurveLink() override {}
};

} // namespace Orvel::DataModel::Objects
