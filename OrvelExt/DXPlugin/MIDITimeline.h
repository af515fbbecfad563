#pragma once

#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvelExt::DXPlugin
{

// A MIDI short message with its host time, laid out as the host's data queues
// hold it: time in host ticks, status, data 1, data 2, a reserved byte.
struct SMIDIShortMessage
{
    int32_t time;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    uint8_t reserved;
};
static_assert(sizeof(SMIDIShortMessage) == 8, "a short message is an 8-byte record");

// The status byte of a control change on a MIDI channel 0 to 15 (higher bits dropped).
constexpr uint8_t ControlChangeStatus(int channel)
{
    return uint8_t(0xB0 | (channel & 0x0F));
}

// Time formats of the host's time converter.
enum EHostTimeFormat : uint32_t
{
    HostTimeSamples = 2, // sample frames
    HostTimeTicks = 3,   // musical ticks
};

// The host's converter between its time formats.
class IHostTimeConverter
{
public:
    // Converts value from one format into the other; false when the host refuses.
    virtual bool ConvertTime(uint32_t fromFormat, int64_t value, uint32_t toFormat, int64_t& result) = 0;
    virtual ~IHostTimeConverter() {}
};

// The host's tempo map between ticks and milliseconds.
class IHostTempoMap
{
public:
    virtual int32_t TicksToMsecs(int32_t ticks) = 0;
    virtual int32_t MsecsToTicks(int32_t msecs) = 0;
    virtual ~IHostTempoMap() {}
};

// Ticks to sample frames at sampleRate: through the converter when there is one
// (a refused conversion gives 0), else through the tempo map (milliseconds x
// rate / 1000, truncated toward zero), else 0.
int64_t TicksToSamples(int32_t ticks, IHostTimeConverter* converter, IHostTempoMap* tempoMap,
                       uint32_t sampleRate);
// Sample frames to ticks: through the converter (a refused conversion gives
// 0), else the tempo map's ticks at frames x 1000 / rate milliseconds
// (truncated toward zero; 0 for a rate of 0), else 0. Results outside the
// 32-bit range are clamped to it.
int32_t SamplesToTicks(int64_t frames, IHostTimeConverter* converter, IHostTempoMap* tempoMap,
                       uint32_t sampleRate);

// The host's timeline as the filter keeps it, in sample frames: where playback
// started, how far loops have moved the stream beyond the host's time, and how
// many frames were processed since the start.
struct SHostTimeline
{
    int64_t startPosition = 0;
    int64_t loopOffset = 0;
    int64_t processedPosition = 0;

    // Playback starts at startFrames: the loop offset and the processed position restart.
    void Start(int64_t startFrames)
    {
        startPosition = startFrames;
        loopOffset = 0;
        processedPosition = 0;
    }
    // Playback jumped back from loopEndFrames to loopStartFrames.
    void Loop(int64_t loopStartFrames, int64_t loopEndFrames)
    {
        loopOffset += loopEndFrames - loopStartFrames;
    }
    // The stream frame of an event whose host time converts to eventFrames.
    int64_t StreamFrame(int64_t eventFrames) const { return eventFrames + loopOffset - startPosition; }
    // The host time, in frames, of the next frame to process.
    int64_t HostFrameOfProcessedPosition() const { return processedPosition - loopOffset + startPosition; }
};

// The control changes that arrived with the host's timeline and wait for the
// buffer that reaches their time, in arrival order.
class CPendingControlChanges
{
public:
    // False when the list cannot grow (the message is lost).
    bool Add(const SMIDIShortMessage& message);
    std::size_t GetCount() const { return messages.size(); }
    const SMIDIShortMessage& GetAt(std::size_t index) const { return messages[index]; }

    // Walks the list from its head for a buffer of frames frames starting at
    // stream frame processedPosition. streamFrame(message) gives a message's
    // stream frame t: t before the buffer drops it, t inside the buffer hands
    // it to take(message) and removes it, t at or after the buffer's end stops
    // the walk (that message and the later ones stay). Returns the number of
    // messages taken.
    template <class StreamFrame, class Take>
    int Deliver(int64_t processedPosition, int64_t frames, StreamFrame&& streamFrame, Take&& take)
    {
        const int64_t end = processedPosition + (frames > 0 ? frames : 0);
        std::size_t first = 0;
        int taken = 0;
        for (; first < messages.size(); ++first)
        {
            const SMIDIShortMessage& message = messages[first];
            const int64_t t = streamFrame(message);
            if (t >= end)
                break;
            if (t >= processedPosition)
            {
                take(message);
                ++taken;
            }
        }
        messages.erase(messages.begin(), messages.begin() + std::ptrdiff_t(first));
        return taken;
    }

private:
    std::vector<SMIDIShortMessage> messages;
};

// Where received control changes go.
class IMIDIInputTarget
{
public:
    // Whether "Bypass" reads 0.5 or more.
    virtual bool IsBypassed() = 0;
    // Host parameter index takes value (from a control change).
    virtual void ApplyParameter(int index, float value) = 0;
    virtual ~IMIDIInputTarget() {}
};

// Applies one short message to the input settings (index = host parameter
// index, "Bypass" at 0): every matching setting drives its parameter. While
// bypassed only "Bypass" itself follows control changes, so that it can be
// switched off again. Returns whether the message was a control change.
bool ApplyMIDIInputMessage(const SMIDIShortMessage& message,
                           const Orvel::Audio::Plugin::IConstMIDICCSettings& settings,
                           IMIDIInputTarget& target);

// The last received control change of a queue: channel 1 to 16, controller and value.
struct SLastControlChange
{
    bool present = false;
    int channel = 0;
    int controller = 0;
    int value = 0;
};

// Stores a control change in the plug-in's last received message (notified
// once, also when the values are the same, so that the editor can learn the
// same controller again).
void StoreLastControlChange(const SLastControlChange& last,
                            Orvel::Audio::Plugin::IMIDICCMessage& destination);

// The MIDI input over a queue of count messages: read(index, message) copies
// message index and returns false when it fails, which ends the walk. Each
// message is applied in order (ApplyMIDIInputMessage); the queue's last
// control change is stored once in lastMessage. Returns false when a read
// failed.
template <class Read>
bool ProcessMIDIInput(int count, Read&& read, const Orvel::Audio::Plugin::IConstMIDICCSettings& settings,
                      IMIDIInputTarget& target, Orvel::Audio::Plugin::IMIDICCMessage& lastMessage)
{
    SLastControlChange last;
    bool ok = true;
    for (int i = 0; i < count; ++i)
    {
        SMIDIShortMessage message{};
        if (!read(i, message))
        {
            ok = false;
            break;
        }
        if (ApplyMIDIInputMessage(message, settings, target))
        {
            last.present = true;
            last.channel = Orvel::Audio::Plugin::ChannelOfStatus(message.status);
            last.controller = message.data1 & 0x7F;
            last.value = message.data2 & 0x7F;
        }
    }
    if (last.present)
        StoreLastControlChange(last, lastMessage);
    return ok;
}

// ---- control-change output ----

// The data byte sent for value on a setting's range and curve: x = (value -
// min) / (max - min) (0 when max equals min), clamped to [0, 1]; y = the
// response curve at x (an index outside 0 to 12 counts as linear); the byte is
// min(trunc(y x 127 + 0.5), 127), and never below 0.
int ControlChangeDataByte(float value, float min, float max, int curve);

// The MIDI channel byte (0 to 15) for a setting's channel: channel - 1 for 1
// to 16, else 0.
uint8_t OutputChannelOfSetting(int channel);

// What is sent for one output value.
struct SControlChangeOutput
{
    uint8_t channel;    // 0 to 15
    uint8_t controller; // 0 to 127
    uint8_t value;      // 0 to 127
};

// The control change for value under an output setting; false when the setting
// is disabled or its controller number lies outside 0 to 127 (nothing is sent).
bool MakeControlChangeOutput(const Orvel::Audio::Plugin::IMIDICCSetting& setting, float value,
                             SControlChangeOutput& output);

} // namespace OrvelExt::DXPlugin
