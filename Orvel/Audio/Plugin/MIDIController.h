#pragma once

#include <atomic>
#include <cstdint>

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Core/ICommand.h"
#include "Orvel/Core/IEventProvider.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/System/MTEventProvider.h"
#include "Orvel/System/TimerProvider.h"

namespace Orvel::Audio::Plugin
{

// The three values of a control change, read together.
struct SMIDICCMessageValues
{
    int channel = 0;
    int cc = 0;
    int value = 0;
};

// A received control change.
class IConstMIDICCMessage
{
public:
    // 1 to 16.
    virtual int GetChannel() const = 0;
    // Controller number.
    virtual int GetCC() const = 0;
    // 0 to 127.
    virtual int GetValue() const = 0;
    // Notified after the message changed.
    virtual Core::IEventProvider& GetEventProvider() const = 0;
    // The three values of one message; a message written on another thread
    // overrides this so that the values never come from two messages.
    virtual SMIDICCMessageValues GetValues() const { return {GetChannel(), GetCC(), GetValue()}; }
    virtual ~IConstMIDICCMessage() {}
};

class IMIDICCMessage : public virtual IConstMIDICCMessage
{
public:
    virtual void SetChannel(int channel) = 0;
    virtual void SetCC(int cc) = 0;
    virtual void SetValue(int value) = 0;
    // Takes channel, controller and value of the other message and notifies
    // once; without force nothing happens when all three are equal already.
    virtual void Set(const IConstMIDICCMessage& other, bool force) = 0;
    virtual ~IMIDICCMessage() {}
};

// The last received control change: three values, 0 at construction. It is
// written on the streaming thread and read from the editor's threads: the
// three values share one atomic word (21 bits each, so values outside
// -1048576 to 1048575 are cut to that width), a message is stored in one
// write and GetValues reads the three of one message; the event is a
// multi-thread provider.
class CMIDICCMessage : public virtual IMIDICCMessage
{
public:
    CMIDICCMessage();
    CMIDICCMessage(const CMIDICCMessage&) = delete;
    CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;
    ~CMIDICCMessage() override;

    int GetChannel() const override { return GetValues().channel; }
    int GetCC() const override { return GetValues().cc; }
    int GetValue() const override { return GetValues().value; }
    Core::IEventProvider& GetEventProvider() const override { return event; }
    SMIDICCMessageValues GetValues() const override;

    // Each setter stores and notifies only when the value differs.
    void SetChannel(int channel) override;
    void SetCC(int cc) override;
    void SetValue(int value) override;
    void Set(const IConstMIDICCMessage& other, bool force) override;

private:
    // Replaces one field; true when it changed.
    bool StoreField(int shift, int fieldValue);

    std::atomic<uint64_t> packed;
    mutable System::CMTEventProvider event;
};

// The MIDI settings of a preset: one input setting per parameter index of the
// plug-in core ("Bypass" first), one output setting and one automation
// setting per output parameter, and the last received control change.
class IMIDIController
{
public:
    virtual IMIDICCSettings& GetInputCCSettings() = 0;
    virtual const IConstMIDICCSettings& GetInputCCSettings() const = 0;
    virtual IMIDICCSettings& GetOutputCCSettings() = 0;
    virtual const IConstMIDICCSettings& GetOutputCCSettings() const = 0;
    virtual IAutomationSettings& GetAutomationSettings() = 0;
    virtual const IConstAutomationSettings& GetAutomationSettings() const = 0;
    virtual IMIDICCMessage& GetLastMessage() = 0;
    virtual ~IMIDIController() {}
};

class CMIDIController : public virtual IMIDIController
{
public:
    // inputCount input settings, outputCount output and automation settings,
    // all with their defaults (a negative count counts as 0).
    CMIDIController(int inputCount, int outputCount);
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;
    ~CMIDIController() override;

    IMIDICCSettings& GetInputCCSettings() override { return inputSettings; }
    const IConstMIDICCSettings& GetInputCCSettings() const override { return inputSettings; }
    IMIDICCSettings& GetOutputCCSettings() override { return outputSettings; }
    const IConstMIDICCSettings& GetOutputCCSettings() const override { return outputSettings; }
    IAutomationSettings& GetAutomationSettings() override { return automationSettings; }
    const IConstAutomationSettings& GetAutomationSettings() const override { return automationSettings; }
    IMIDICCMessage& GetLastMessage() override { return lastMessage; }

    virtual Core::IEventProvider& GetEventProvider() { return event; }

    // The lists themselves, for serialization (their element vectors) and
    // value copies.
    CMIDICCSettings& GetInputCCSettingsList() { return inputSettings; }
    const CMIDICCSettings& GetInputCCSettingsList() const { return inputSettings; }
    CMIDICCSettings& GetOutputCCSettingsList() { return outputSettings; }
    const CMIDICCSettings& GetOutputCCSettingsList() const { return outputSettings; }
    CAutomationSettings& GetAutomationSettingsList() { return automationSettings; }
    const CAutomationSettings& GetAutomationSettingsList() const { return automationSettings; }

private:
    CMIDICCSettings inputSettings;
    CMIDICCSettings outputSettings;
    CAutomationSettings automationSettings;
    CMIDICCMessage lastMessage;
    System::CMTEventProvider event;
};

// A read-only view of a message for the editor, republished on a timer: the
// source's listener only raises a flag (no lock, no allocation, on the
// source's thread); the timer command, on the timer's thread, clears the flag,
// takes the source's values of one message (GetValues) and notifies the
// proxy's own event, at most once per period. The getters answer the values
// taken last (at construction, then at each notifying tick), so listeners see
// the message they are notified of, never a mix of two. The source and the
// timer provider must outlive the proxy.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime
{
public:
    static constexpr int DefaultRefreshTime = 50;

    CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source, System::ITimerProvider& timerProvider);
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;
    // Removes the listener and the timer.
    ~CConstMIDICCMessageTimerProxy() override;

    int GetChannel() const override { return GetValues().channel; }
    int GetCC() const override { return GetValues().cc; }
    int GetValue() const override { return GetValues().value; }
    Core::IEventProvider& GetEventProvider() const override { return event; }
    SMIDICCMessageValues GetValues() const override;

    // Stores the period and registers the timer again with it.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return refreshTime.load(); }

private:
    void OnSourceChanged();
    void OnTimer();

    void TakeSnapshot();

    mutable System::CMTEventProvider event;
    std::atomic<bool> dirty;
    // The values of one message, written by the timer command.
    std::atomic<uint64_t> snapshot;
    const IConstMIDICCMessage& source;
    System::ITimerProvider& timerProvider;
    Core::ICommand* sourceListener;
    Core::ICommand* timerCommand;
    std::atomic<int> refreshTime;
};

} // namespace Orvel::Audio::Plugin
