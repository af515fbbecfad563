#pragma once

#include <cstdint>

#include "Orvel/Core/EventProvider.h"

namespace Orvel::Core
{

// A reference-counted holder of one owned object, shared by everyone that keeps
// a reference to it. Built with a count of 1; the last Release destroys the held
// object and then the holder itself. Every change of the count is notified
// (after the change) through the holder's event provider.
template <class T> class TSharedDataHolder
{
public:
    // Takes ownership of data.
    explicit TSharedDataHolder(T* data) : data(data), count(1) {}
    TSharedDataHolder(const TSharedDataHolder&) = delete;
    TSharedDataHolder& operator=(const TSharedDataHolder&) = delete;

    void AddReference()
    {
        ++count;
        events.Notify();
    }

    // Drops one reference; the holder must not be used by the caller afterwards.
    void Release()
    {
        --count;
        events.Notify();
        if (count <= 0)
        {
            delete data;
            data = nullptr;
            delete this;
        }
    }

    T* GetData() const { return data; }
    int32_t GetCount() const { return count; }
    IEventProvider& GetEventProvider() { return events; }

private:
    // Only Release destroys a holder.
    ~TSharedDataHolder() = default;

    CEventProvider events;
    T* data;
    int32_t count;
};

} // namespace Orvel::Core
