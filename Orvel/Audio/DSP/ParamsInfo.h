#pragma once

#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::Audio::DSP
{

// A parameter descriptor that can be assigned (through Set), so that blocks keep
// their descriptors by value in growable collections and copy them with the block
// (curve descriptors can be assigned as they are).
class CDSPParamInfo : public DataModel::Objects::CParamInfo
{
public:
    using DataModel::Objects::CParamInfo::CParamInfo;
    CDSPParamInfo() = default;
    CDSPParamInfo(const CDSPParamInfo& other) : DataModel::Objects::CParamInfo(other) {}
    ~CDSPParamInfo() override {}

    CDSPParamInfo& operator=(const CDSPParamInfo& other)
    {
        Set(other);
        return *this;
    }
    CDSPParamInfo& operator=(const DataModel::Objects::IConstParamInfo& other)
    {
        Set(other);
        return *this;
    }
};

// The descriptor collections of a block: owned by value, handed out through their
// TIVector face. Fill them with SetSize and element assignment, or assign a whole
// table built once per block class.
typedef CoreUtilities::TDynamicCollection<CDSPParamInfo, DataModel::Objects::IConstParamInfo>
    CParamsInfoCollection;
typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
    CCurvesInfoCollection;

} // namespace Orvel::Audio::DSP
