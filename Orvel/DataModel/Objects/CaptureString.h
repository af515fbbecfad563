#pragma once

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/StringInfo.h"

namespace Orvel::DataModel::Objects
{

// A read-only text of the model with its descriptor. GetValue never returns
// null; the text stays valid until the object's text next changes.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>
{
public:
    CConstCaptureString();
    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;
    ~CConstCaptureString() override;

    const char* GetValue() const override { return text.GetText(); }

    Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }

    const IConstStringInfo& GetInfo() const override { return descriptor; }
    const IConstStringInfo& GetInfo() override { return descriptor; }

    // The descriptor, for the object's creator to configure.
    CStringInfo& GetOwnInfo() { return descriptor; }

protected:
    CStringInfo descriptor;
    Core::CCharString text;
    Core::CEventProvider valueChangedEvent;
    Core::CEventProvider captureBeginEvent;
    Core::CEventProvider captureEndEvent;
    bool captured = false;
};

// A text of the model that can be set: SetValue copies the text (null reads
// as "") and notifies, only when the text differs from the current one.
class CCaptureString : public CConstCaptureString,
                       public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
    CCaptureString();
    ~CCaptureString() override;

    void SetValue(const char* value) override;
    void BeginCapture() override;
    void EndCapture() override;

    // Stores the text without notification (null empties it); SetValue calls
    // it for every change.
    virtual void StoreText(const char* value);
};

} // namespace Orvel::DataModel::Objects
