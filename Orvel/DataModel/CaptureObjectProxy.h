#pragma once

#include "Orvel/Core/RefreshTime.h"
#include "Orvel/DataModel/CaptureObject.h"

namespace Orvel::DataModel
{

// The proxy-side step of a value transfer: takes over the value that the
// other side last handed over and notifies the proxy's listeners when it
// changed. Only the proxy's own machinery (its queued update command or its
// timer) calls it, on the proxy's thread.
class IProxyValueUpdate
{
public:
    virtual void UpdateProxyValue() = 0;
    virtual ~IProxyValueUpdate() {}
};

// A capture object (C: a read-only capture-object face) standing for an object
// that lives on another thread or is refreshed from one. It is handed over,
// held and destroyed through this face.
template <class C> class TIConstCaptureObjectProxy : public virtual C, public virtual IProxyValueUpdate
{
public:
    ~TIConstCaptureObjectProxy() override {}
};

// The read/write form (W: the read/write face matching C).
template <class C, class W>
class TICaptureObjectProxy : public virtual TIConstCaptureObjectProxy<C>, public virtual W
{
public:
    ~TICaptureObjectProxy() override {}
};

// Proxies refreshed by a timer, with their refresh period.
template <class C>
class TIConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectProxy<C>,
                                       public virtual Core::IRefreshTime
{
public:
    ~TIConstCaptureObjectTimerProxy() override {}
};

template <class C, class W>
class TICaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<C>,
                                  public virtual TICaptureObjectProxy<C, W>
{
public:
    ~TICaptureObjectTimerProxy() override {}
};

} // namespace Orvel::DataModel
