/*
 * Keeps a control-change message as one 64-bit atomic word, so that storing and reading it take no
 * lock and a reader never sees half of a message written by Set. CMIDICCMessage changes the word
 * and then notifies. The timer proxy listens to such a message, only marks itself dirty when
 * notified, and at its next timer tick copies the message and notifies its own listeners.
 */
#include "Orvel/Audio/Plugin/MIDIController.h"

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// Three fields of 21 bits use 63 of the 64 bits. Each holds a signed number from -1048576 to
// 1048575; larger ones lose their upper bits.
constexpr int FieldBits = 21;
constexpr uint64_t FieldMask = (uint64_t(1) << FieldBits) - 1;
constexpr int ChannelShift = 0;
constexpr int CCShift = FieldBits;
constexpr int ValueShift = 2 * FieldBits;

// the streaming thread stores a message without taking a lock
static_assert(std::atomic<uint64_t>::is_always_lock_free);

uint64_t PackField(int value, int shift)
{
    return (uint64_t(uint32_t(value)) & FieldMask) << shift;
}

int UnpackField(uint64_t word, int shift)
{
    const uint32_t bits = uint32_t((word >> shift) & FieldMask);
    // sign extension of the field
    const uint32_t sign = uint32_t(1) << (FieldBits - 1);
    // Flipping the sign bit and subtracting it restores negative numbers: -1 is stored as
    // 0x1FFFFF, becomes 0xFFFFF, and minus 0x100000 gives -1 again.
    return int(int64_t(bits ^ sign) - int64_t(sign));
}

// The top bit stays 0, so equal fields give equal words and messages can be compared as words.
uint64_t Pack(const SMIDICCMessageValues& values)
{
    return PackField(values.channel, ChannelShift) | PackField(values.cc, CCShift) |
           PackField(values.value, ValueShift);
}

SMIDICCMessageValues Unpack(uint64_t word)
{
    return {UnpackField(word, ChannelShift), UnpackField(word, CCShift), UnpackField(word, ValueShift)};
}

} // namespace

// ---- CMIDICCMessage -------------------------------------------------------------

CMIDICCMessage::CMIDICCMessage() : packed(0) {}

CMIDICCMessage::~CMIDICCMessage() {}

// One load serves all three fields; three separate loads could mix two messages.
SMIDICCMessageValues CMIDICCMessage::GetValues() const
{
    return Unpack(packed.load(std::memory_order_acquire));
}

// Replaces one field and keeps the others, even if another thread changes them meanwhile: a failed
// exchange reloads word and the loop starts over. False means the field already had that value,
// and the setters then stay silent.
bool CMIDICCMessage::StoreField(int shift, int fieldValue)
{
    uint64_t word = packed.load(std::memory_order_relaxed);
    for (;;)
    {
        const uint64_t next = (word & ~(FieldMask << shift)) | PackField(fieldValue, shift);
        if (next == word)
            return false;
        if (packed.compare_exchange_weak(word, next, std::memory_order_release, std::memory_order_relaxed))
            return true;
    }
}

void CMIDICCMessage::SetChannel(int newChannel)
{
    if (StoreField(ChannelShift, newChannel))
        event.Notify();
}

void CMIDICCMessage::SetCC(int newCC)
{
    if (StoreField(CCShift, newCC))
        event.Notify();
}

void CMIDICCMessage::SetValue(int newValue)
{
    if (StoreField(ValueShift, newValue))
        event.Notify();
}

// Stores all three fields in one step with at most one notification. With force, a repeated
// identical message notifies too.
void CMIDICCMessage::Set(const IConstMIDICCMessage& other, bool force)
{
    const uint64_t next = Pack(other.GetValues());
    const uint64_t previous = packed.exchange(next, std::memory_order_acq_rel);
    if (!force && previous == next)
        return;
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
    : dirty(false), snapshot(Pack(source.GetValues())), source(source), timerProvider(timerProvider),
      sourceListener(nullptr), timerCommand(nullptr), refreshTime(DefaultRefreshTime)
{
    sourceListener = Core::NewListenerCommand(source.GetEventProvider(), this,
                                              &CConstMIDICCMessageTimerProxy::OnSourceChanged);
    // a message stored before the listener was in place notified nobody
    TakeSnapshot();
    timerCommand = Core::NewTimerCommand(timerProvider, refreshTime.load(), this,
                                         &CConstMIDICCMessageTimerProxy::OnTimer);
}

CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy()
{
    // Both commands call into this object, so they are released before its members go.
    source.GetEventProvider().ReleaseListener(sourceListener, true);
    timerProvider.RemoveTimer(timerCommand, true);
}

// A change marked before the switch is not lost: dirty stays set and the new timer delivers it.
void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds)
{
    refreshTime.store(milliseconds);
    timerProvider.RemoveTimer(timerCommand, true);
    timerCommand =
        Core::NewTimerCommand(timerProvider, milliseconds, this, &CConstMIDICCMessageTimerProxy::OnTimer);
}

// Does no more than set a flag, so several changes between two ticks become one notification with
// the latest values.
void CConstMIDICCMessageTimerProxy::OnSourceChanged()
{
    dirty.store(true);
}

// Gives the message of the last snapshot, which may lag behind the source until the next tick.
SMIDICCMessageValues CConstMIDICCMessageTimerProxy::GetValues() const
{
    return Unpack(snapshot.load(std::memory_order_acquire));
}

void CConstMIDICCMessageTimerProxy::TakeSnapshot()
{
    snapshot.store(Pack(source.GetValues()), std::memory_order_release);
}

void CConstMIDICCMessageTimerProxy::OnTimer()
{
    // The flag is cleared before the copy. A change arriving in between sets it again and is
    // handled at the next tick; cleared afterwards, that change could be missed.
    if (!dirty.exchange(false))
        return;
    TakeSnapshot();
    event.Notify();
}

} // namespace Orvel::Audio::Plugin
