#pragma once

namespace Orvel::Core
{

// A refresh period in milliseconds.
class IRefreshTime
{
public:
    // The interface's GUID string, under which dynamic objects offer it.
    static constexpr const char* InterfaceGuid = "{063178F2-A51A-4A84-88AD-DAE1052DC10D}";

    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() {}
};

} // namespace Orvel::Core
