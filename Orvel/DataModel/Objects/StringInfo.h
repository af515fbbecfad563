#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/DataModel/ObjectInfo.h"

namespace Orvel::DataModel::Objects
{

// A text's descriptor: name, description and the text a new object starts with.
class IConstStringInfo : public virtual IConstObjectInfo
{
public:
    // "" when there is none; never null.
    virtual const char* GetDefaultValue() const = 0;
};

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    // Name, description and default text empty.
    CStringInfo();
    CStringInfo(const CStringInfo& other);
    CStringInfo& operator=(const CStringInfo&) = delete;
    ~CStringInfo() override;

    const char* GetDefaultValue() const override { return defaultValue.GetText(); }
    // Replaces the default text (null empties it), then notifies, also when
    // the text is the same.
    void SetDefaultValue(const char* text);

    using CObjectInfo::Set;
    // Copies name, description and default text (the source may be this
    // descriptor), then notifies once.
    void Set(const IConstStringInfo& source);

private:
    Core::CCharString defaultValue;
};

} // namespace Orvel::DataModel::Objects
