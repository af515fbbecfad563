#include "Orvel/DataModel/Objects/ParametrizedCaptureObject.h"

#include "Orvel/Math/Constant.h"
#include "Orvel/Math/ConstantBinaryFunction.h"
#include "Orvel/Math/ConstantFunction.h"

namespace Orvel::DataModel::Objects::Detail
{

float CDefaultConstant::GetValue() const
{
    return info ? info->GetDefault() : 0.0f;
}

Math::IConstant* CDefaultConstant::Clone() const
{
    return new Math::CConstant(GetValue());
}

bool CDefaultConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Math::CConstant(GetValue()).Serialize(stream);
}

const char* CDefaultConstant::GetTypeId() const
{
    // Names the class whose data Serialize writes; the two must change together.
    return Math::CConstant::ClassGuid;
}

float CDefaultCurveFunction::Evaluate(float x) const
{
    return info ? info->GetDefaultCurve().Evaluate(x) : 0.0f;
}

Math::IFunction* CDefaultCurveFunction::Clone() const
{
    return info ? info->GetDefaultCurve().Clone() : new Math::CConstantFunction(0.0f);
}

bool CDefaultCurveFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return info ? info->GetDefaultCurve().Serialize(stream) : Math::CConstantFunction(0.0f).Serialize(stream);
}

const char* CDefaultCurveFunction::GetTypeId() const
{
    return info ? info->GetDefaultCurve().GetTypeId() : Math::CConstantFunction::ClassGuid;
}

float CDefaultSurfaceFunction::Evaluate(float, float) const
{
    return info ? info->GetZInfo().GetDefault() : 0.0f;
}

Math::IBinaryFunction* CDefaultSurfaceFunction::Clone() const
{
    // Evaluate ignores its arguments, so the point (0, 0) stands for the whole surface.
    return new Math::CConstantBinaryFunction(Evaluate(0.0f, 0.0f));
}

bool CDefaultSurfaceFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Math::CConstantBinaryFunction(Evaluate(0.0f, 0.0f)).Serialize(stream);
}

const char* CDefaultSurfaceFunction::GetTypeId() const
{
    return Math::CConstantBinaryFunction::ClassGuid;
}

} // namespace Orvel::DataModel::Objects::Detail
