#pragma once

#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/ObjectInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::DataModel::Objects
{

// A surface's descriptor: x and y axes for the arguments, z for the value. A
// change of any axis is reported through the surface descriptor's own change
// event.
class IConstSurfaceInfo : public virtual IConstObjectInfo
{
public:
    // Both accessors of an axis return the same descriptor.
    virtual const IConstParamInfo& GetXInfo() const = 0;
    virtual const IConstParamInfo& GetXInfo() = 0;
    virtual const IConstParamInfo& GetYInfo() const = 0;
    virtual const IConstParamInfo& GetYInfo() = 0;
    virtual const IConstParamInfo& GetZInfo() const = 0;
    virtual const IConstParamInfo& GetZInfo() = 0;
};

class CSurfaceInfo : public virtual IConstSurfaceInfo
{
public:
    // Three empty axes (kind 2, range 0 to 0, no texts); name and description "".
    CSurfaceInfo();
    CSurfaceInfo(const CSurfaceInfo&) = delete;
    CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;
    ~CSurfaceInfo() override;

    const char* GetName() const override { return name.get(); }
    const char* GetDescription() const override { return description.get(); }
    Core::IEventProvider& GetInfoChangedEvent() const override { return infoChangedEvent; }

    const IConstParamInfo& GetXInfo() const override { return xAxis; }
    const IConstParamInfo& GetXInfo() override { return xAxis; }
    const IConstParamInfo& GetYInfo() const override { return yAxis; }
    const IConstParamInfo& GetYInfo() override { return yAxis; }
    const IConstParamInfo& GetZInfo() const override { return zAxis; }
    const IConstParamInfo& GetZInfo() override { return zAxis; }

    // The axes, for the descriptor's creator to configure.
    CParamInfo& GetXAxis() { return xAxis; }
    CParamInfo& GetYAxis() { return yAxis; }
    CParamInfo& GetZAxis() { return zAxis; }

    // Replace a text (null leaves it absent) without notification.
    void AssignName(const char* text);
    void AssignDescription(const char* text);

private:
    typedef std::unique_ptr<char[]> TText;

    void OnAxisChanged();

    CParamInfo xAxis;
    CParamInfo yAxis;
    CParamInfo zAxis;
    TText name;
    TText description;
    mutable Core::CEventProvider infoChangedEvent;
    Core::TCommand<CSurfaceInfo> axisListener;
};

} // namespace Orvel::DataModel::Objects
