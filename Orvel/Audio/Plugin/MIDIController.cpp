#include "Orvel/Audio/Plugin/MIDIController.h"

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::Audio::Plugin
{

// ---- CMIDICCMessage -------------------------------------------------------------

CMIDICCMessage::CMIDICCMessage() : channel(0), cc(0), value(0) {}

CMIDICCMessage::~CMIDICCMessage() {}

void CMIDICCMessage::SetChannel(int newChannel)
{
    if (channel.exchange(newChannel, std::memory_order_relaxed) != newChannel)
        event.Notify();
}

void CMIDICCMessage::SetCC(int newCC)
{
    if (cc.exchange(newCC, std::memory_order_relaxed) != newCC)
        event.Notify();
}

void CMIDICCMessage::SetValue(int newValue)
{
    if (value.exchange(newValue, std::memory_order_relaxed) != newValue)
        event.Notify();
}

void CMIDICCMessage::Set(const IConstMIDICCMessage& other, bool force)
{
    const int newChannel = other.GetChannel();
    const int newCC = other.GetCC();
    const int newValue = other.GetValue();
    if (!force && newChannel == GetChannel() && newCC == GetCC() && newValue == GetValue())
        return;
    channel.store(newChannel, std::memory_order_relaxed);
    cc.store(newCC, std::memory_order_relaxed);
    value.store(newValue, std::memory_order_relaxed);
    event.Notify();
}

// ---- CMIDIController ------------------------------------------------------------

CMIDIController::CMIDIController(int inputCount, int outputCount)
    : inputSettings(inputCount), outputSettings(outputCount), automationSettings(outputCount)
{
}

CMIDIController::~CMIDIController() {}

// ---- CConstMIDICCMessageTimerProxy ----------------------------------------------

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(const IConstMIDICCMessage& source,
                                                             System::ITimerProvider& timerProvider)
    : dirty(false), source(source), timerProvider(timerProvider), sourceListener(nullptr),
      timerCommand(nullptr), refreshTime(DefaultRefreshTime)
{
    sourceListener = Core::NewListenerCommand(source.GetEventProvider(), this,
                                              &CConstMIDICCMessageTimerProxy::OnSourceChanged);
    timerCommand = Core::NewTimerCommand(timerProvider, refreshTime.load(), this,
                                         &CConstMIDICCMessageTimerProxy::OnTimer);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    source.GetEventProvider().ReleaseListener(sourceListener, true);
    timerProvider.RemoveTimer(timerCommand, true);
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
    refreshTime.store(milliseconds);
    timerProvider.RemoveTimer(timerCommand, true);
    timerCommand =
        Core::NewTimerCommand(timerProvider, milliseconds, this, &CConstMIDICCMessageTimerProxy::OnTimer);
}

void CConstMIDICCMessageTimerProxy::OnSourceChanged()
{
    dirty.store(true);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    if (dirty.exchange(false))
        event.Notify();
}

} // namespace Orvel::Audio::Plugin
