/*
 * Keeps a text and a capture flag and stores each new state before firing its event, so listeners
 * read the new state.
 */
#include "Orvel/DataModel/Objects/CaptureString.h"

namespace Orvel::DataModel::Objects
{

CConstCaptureString::CConstCaptureString() {}

CConstCaptureString::~CConstCaptureString() {}

CCaptureString::CCaptureString() {}

CCaptureString::~CCaptureString() {}

void CCaptureString::SetValue(const char* value)
{
    if (!value)
        value = "";
    // Compares contents, so an equal text in another buffer stays silent.
    if (text == value)
        return;
    StoreText(value);
    valueChangedEvent.Notify();
}

void CCaptureString::StoreText(const char* value)
{
    // Assign copes with a text that lies in the current buffer.
    text.Assign(value);
}

void CCaptureString::BeginCapture()
{
    // Captures do not nest: two begins need one end.
    if (captured)
        return;
    captured = true;
    captureBeginEvent.Notify();
}

void CCaptureString::EndCapture()
{
    if (!captured)
        return;
    captured = false;
    captureEndEvent.Notify();
}

} // namespace Orvel::DataModel::Objects
