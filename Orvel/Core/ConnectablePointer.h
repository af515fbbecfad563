#pragma once

#include "Orvel/Core/Connect.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::Core
{

// A pointer to an object of interface T (not owned) that is re-pointed through
// its TIConnect face. Every Connect notifies the before-change event while the
// old object is still held, stores the new one, then notifies the after-change
// event, so that a holder can leave the old object and follow the new one.
template <class T> class TConnectablePointer : public virtual TIConnect<T>
{
public:
    explicit TConnectablePointer(T* object = nullptr) : m_object(object) {}
    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;
    ~TConnectablePointer() override {}

    void Connect(T& source) override
    {
        m_beforeChangeEvent.Notify();
        m_object = &source;
        m_afterChangeEvent.Notify();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }

    IEventProvider& GetBeforeChangeEvent() { return m_beforeChangeEvent; }
    IEventProvider& GetAfterChangeEvent() { return m_afterChangeEvent; }

private:
    T* m_object;
    CEventProvider m_beforeChangeEvent;
    CEventProvider m_afterChangeEvent;
};

} // namespace Orvel::Core
