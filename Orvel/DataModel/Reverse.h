#pragma once

#include "Orvel/Core/IEventProvider.h"

namespace Orvel::DataModel
{

// The reverse switch of a mapping (links, connections, viewer
// configurations). The event is notified after the flag changed.
class IReverse
{
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
    virtual ~IReverse() {}
};

} // namespace Orvel::DataModel
