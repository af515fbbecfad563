#include "OrvelExt/DXPlugin/MIDITimeline.h"

#include "Orvel/Math/ResponseCurves.h"

#include <cmath>
#include <limits>
#include <new>

namespace OrvelExt::DXPlugin
{

namespace
{

int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// The last control change as a message the core's message can take.
class CLastMessageView : public virtual Orvel::Audio::Plugin::IConstMIDICCMessage
{
public:
    CLastMessageView(const SLastControlChange& last, Orvel::Core::IEventProvider& event)
        : last(last), event(event)
    {
    }
    int GetChannel() const override { return last.channel; }
    int GetCC() const override { return last.controller; }
    int GetValue() const override { return last.value; }
    Orvel::Core::IEventProvider& GetEventProvider() const override { return event; }

private:
    const SLastControlChange& last;
    Orvel::Core::IEventProvider& event;
};

} // namespace

int64_t TicksToSamples(int32_t ticks, IHostTimeConverter* converter, IHostTempoMap* tempoMap,
                       uint32_t sampleRate)
{
    if (converter)
    {
        int64_t frames = 0;
        return converter->ConvertTime(HostTimeTicks, ticks, HostTimeSamples, frames) ? frames : 0;
    }
    if (tempoMap)
        return int64_t(tempoMap->TicksToMsecs(ticks)) * int64_t(sampleRate) / 1000;
    return 0;
}

int32_t SamplesToTicks(int64_t frames, IHostTimeConverter* converter, IHostTempoMap* tempoMap,
                       uint32_t sampleRate)
{
    if (converter)
    {
        int64_t ticks = 0;
        return converter->ConvertTime(HostTimeSamples, frames, HostTimeTicks, ticks) ? ClampToInt32(ticks)
                                                                                     : 0;
    }
    if (tempoMap)
    {
        if (sampleRate == 0)
            return 0;
        // frames x 1000 stays in range for every stream shorter than about 290 years at 1 MHz
        constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1000;
        const int64_t bounded = frames > limit ? limit : (frames < -limit ? -limit : frames);
        const int64_t msecs = bounded * 1000 / int64_t(sampleRate);
        return tempoMap->MsecsToTicks(ClampToInt32(msecs));
    }
    return 0;
}

bool CPendingControlChanges::Add(const SMIDIShortMessage& message)
{
    try
    {
        messages.push_back(message);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool ApplyMIDIInputMessage(const SMIDIShortMessage& message,
                           const Orvel::Audio::Plugin::IConstMIDICCSettings& settings,
                           IMIDIInputTarget& target)
{
    if (!Orvel::Audio::Plugin::IsControlChange(message.status))
        return false;
    Orvel::Audio::Plugin::ApplyControlChange(settings, message.status, message.data1, message.data2,
                                             [&target](int index, float value)
                                             {
                                                 // "Bypass" (index 0) follows its controller also
                                                 // while bypassed
                                                 if (index == 0 || !target.IsBypassed())
                                                     target.ApplyParameter(index, value);
                                             });
    return true;
}

void StoreLastControlChange(const SLastControlChange& last, Orvel::Audio::Plugin::IMIDICCMessage& destination)
{
    if (!last.present)
        return;
    const CLastMessageView view(last, destination.GetEventProvider());
    destination.Set(view, true);
}

int ControlChangeDataByte(float value, float min, float max, int curve)
{
    float x = 0.0f;
    if (max != min)
        x = (value - min) / (max - min);
    if (!(x >= 0.0f)) // also NaN
        x = 0.0f;
    if (x > 1.0f)
        x = 1.0f;
    const Orvel::Math::IFunction* function = nullptr;
    const Orvel::Math::IFunction* inverse = nullptr;
    Orvel::Math::FunctionsLibrary::GetResponseCurve(curve, function, inverse);
    const float y = function ? function->Evaluate(x) : x;
    const float scaled = y * 127.0f + 0.5f;
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 127.0f)
        return 127;
    return int(std::trunc(scaled));
}

uint8_t OutputChannelOfSetting(int channel)
{
    return channel >= 1 && channel <= 16 ? uint8_t(channel - 1) : uint8_t(0);
}

bool MakeControlChangeOutput(const Orvel::Audio::Plugin::IMIDICCSetting& setting, float value,
                             SControlChangeOutput& output)
{
    if (!setting.IsEnabled())
        return false;
    const int controller = setting.GetNumber();
    if (controller < 0 || controller > 127)
        return false;
    output.channel = OutputChannelOfSetting(setting.GetChannel());
    output.controller = uint8_t(controller);
    output.value =
        uint8_t(ControlChangeDataByte(value, setting.GetMin(), setting.GetMax(), setting.GetCurve()));
    return true;
}

} // namespace OrvelExt::DXPlugin
