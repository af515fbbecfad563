/*
 * Stores a float held to its descriptor's range and announces value changes and capture edges,
 * each after the new state is stored.
 */
#include "Orvel/DataModel/Objects/CaptureParam.h"

#include "Orvel/Core/Value.h"

namespace Orvel::DataModel::Objects
{

CCaptureParam::CCaptureParam() {}

CCaptureParam::~CCaptureParam() {}

void CCaptureParam::SetValue(float newValue)
{
    if (newValue != newValue || Core::IsSameValue(newValue, value))
        return;
    value = newValue;
    // With a range of 0 to 1, setting 1.5 stores 1; setting 1.5 again compares it with 1 and
    // notifies again.
    if (descriptor.GetMax() < value)
        value = descriptor.GetMax();
    else if (descriptor.GetMin() > value)
        value = descriptor.GetMin();
    valueChangedEvent.Notify();
    secondValueChangedEvent.Notify();
}

void CCaptureParam::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureParam::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
