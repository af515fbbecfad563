#pragma once

#include "Orvel/Core/Capture.h"
#include "Orvel/Core/Value.h"

namespace Orvel::DataModel
{

// An observable value that also tells whether a user's continuous change of it
// (a capture) is in progress.
//
// Capture protocol, followed by every implementation: BeginCapture sets the
// captured flag and then notifies capture-begin, and does nothing when the
// value is already captured; EndCapture clears the flag and then notifies
// capture-end, and does nothing when it is not captured. So chains and cycles
// of objects that mirror each other's captures begin and end each capture
// once. SetValue is accepted whether or not the value is captured; the value is
// always stored before value-changed is notified.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>,
                            public virtual Core::IValueChangedEventProvider,
                            public virtual Core::IConstCapture
{
};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual Core::TIConstValue<T>,
                       public virtual Core::IValueChangedEventProvider,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture,
                       public virtual Core::IConstCapture
{
};

} // namespace Orvel::DataModel
