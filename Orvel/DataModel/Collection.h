#pragma once

#include "Orvel/Containers/Count.h"
#include "Orvel/Core/Disconnect.h"
#include "Orvel/Core/IEventProvider.h"

namespace Orvel::DataModel
{

// A collection of model items whose number can change. A change of the count
// is announced twice: the count-changing event receives the new count before
// any item is created or removed, the count-changed event follows once the
// items match the new count.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect
{
public:
    // The interface's GUID string, under which dynamic objects offer it.
    static constexpr const char* InterfaceGuid = "{9218E149-2EB2-4753-9A7C-839108DC0B59}";

    virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() = 0;
    virtual Core::IEventProvider& GetCountChangedEvent() = 0;
};

// The form whose count can be set.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount
{
public:
    static constexpr const char* InterfaceGuid = "{AF785119-AFBC-4D08-AD99-CC04BF9120DF}";
};

} // namespace Orvel::DataModel
