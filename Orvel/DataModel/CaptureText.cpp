#include "Orvel/DataModel/CaptureText.h"

namespace Orvel::DataModel
{

CCaptureText::CCaptureText(const char* initial) : text(initial) {}

CCaptureText::~CCaptureText() {}

void CCaptureText::SetValue(const char* value)
{
    // Assign copes with a text that lies in the current buffer.
    text.Assign(value);
    valueChangedEvent.Notify();
}

void CCaptureText::BeginCapture()
{
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureText::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

} // namespace Orvel::DataModel
