#pragma once

#include "Orvel/DataModel/CaptureObjectLink.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Objects
{

// A link between two texts: the target takes (its own copy of) the source's
// text.
class CCaptureStringLink : public TCaptureObjectLink<TIConstCaptureObject<const char*, IConstStringInfo>,
                                                     TICaptureObject<const char*, IConstStringInfo>>
{
public:
    explicit CCaptureStringLink(SourceType* source = nullptr) : TCaptureObjectLink(source) {}
    ~CCaptureStringLink() override {}
};

} // namespace Orvel::DataModel::Objects
