#pragma once

#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/Objects/CurveInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::Audio::DSP
{

// A parameter descriptor that can be assigned (through Set), so that blocks keep
// their descriptors by value in growable collections and copy them with the block.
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

// A curve descriptor that can be assigned (through Set).
class CDSPCurveInfo : public DataModel::Objects::CCurveInfo
{
public:
    using DataModel::Objects::CCurveInfo::CCurveInfo;
    CDSPCurveInfo() = default;
    CDSPCurveInfo(const CDSPCurveInfo& other) : DataModel::Objects::CCurveInfo(other) {}
    ~CDSPCurveInfo() override {}

    CDSPCurveInfo& operator=(const CDSPCurveInfo& other)
    {
        Set(other);
        return *this;
    }
    CDSPCurveInfo& operator=(const DataModel::Objects::IConstCurveInfo& other)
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
typedef CoreUtilities::TDynamicCollection<CDSPCurveInfo, DataModel::Objects::IConstCurveInfo>
    CCurvesInfoCollection;

} // namespace Orvel::Audio::DSP
