#pragma once

#include <memory>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/ObjectInfo.h"

namespace Orvel::DataModel::Objects
{

// Names a DSP block or the plug-in, with its version and legal notice.
class IConstProductInfo : public virtual IConstObjectInfo
{
public:
    virtual const char* GetVersion() const = 0;
    virtual const char* GetLegalNotice() const = 0;
};

// A fixed product descriptor: the texts are copies (null when none was given)
// and never change.
class CProductInfo : public virtual IConstProductInfo
{
public:
    CProductInfo(const char* name, const char* version, const char* legalNotice, const char* description);
    CProductInfo(const CProductInfo& other);
    explicit CProductInfo(const IConstProductInfo& other);
    CProductInfo& operator=(const CProductInfo&) = delete;
    ~CProductInfo() override;

    const char* GetName() const override { return name.get(); }
    const char* GetDescription() const override { return description.get(); }
    Core::IEventProvider& GetInfoChangedEvent() const override { return infoChangedEvent; }
    const char* GetVersion() const override { return version.get(); }
    const char* GetLegalNotice() const override { return legalNotice.get(); }

private:
    typedef std::unique_ptr<char[]> TText;

    TText name;
    TText version;
    TText legalNotice;
    TText description;
    mutable Core::CEventProvider infoChangedEvent;
};

} // namespace Orvel::DataModel::Objects
