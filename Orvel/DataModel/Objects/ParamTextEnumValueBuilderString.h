#pragma once

#include "Orvel/DataModel/Objects/CaptureString.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::DataModel::Objects
{

// A text object whose text defines the value names of a parameter: every
// change of the text rebuilds the embedded value list from it (items
// separated by ';', the first item naming the target's minimum rounded to a
// whole number) and installs a copy of the list, owned by the target, as the
// target descriptor's converter, which notifies the target's listeners.
//
// The target keeps its copy when this object goes first.
class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
    // target: not owned; null builds the list for nobody.
    explicit CParamTextEnumValueBuilderString(IParamInfo* target);
    ~CParamTextEnumValueBuilderString() override;

    void StoreText(const char* value) override;

    const CEnumToText& GetValueList() const { return valueList; }

private:
    CEnumToText valueList;
    IParamInfo* target;
};

} // namespace Orvel::DataModel::Objects
