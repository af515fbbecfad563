#pragma once

#include <atomic>

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/Enable.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/System/MTEventProvider.h"

namespace Orvel::Audio::Plugin
{

// The control-change mapping of one parameter: which MIDI channel and
// controller drive it, through which response curve, over which range. The
// enable says whether the mapping is active.
class IMIDICCSetting : public virtual Core::IEnable
{
public:
    // 1 to 16, or 0 for any channel.
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    // Controller number 0 to 127.
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    // Index of the response curve, 0 to 12 (see Orvel/Math/ResponseCurves.h).
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    // Parameter value for controller value 0.
    virtual float GetMin() const = 0;
    virtual void SetMin(float min) = 0;
    // Parameter value for controller value 127.
    virtual float GetMax() const = 0;
    virtual void SetMax(float max) = 0;
    virtual ~IMIDICCSetting() {}
};

// Whether one output parameter is sent to the host as automation.
class IAutomationSetting : public virtual Core::IEnable
{
public:
    virtual ~IAutomationSetting() {}
};

typedef Containers::TIConstVector<IMIDICCSetting> IConstMIDICCSettings;
typedef Containers::TIVector<IMIDICCSetting> IMIDICCSettings;
typedef Containers::TIConstVector<IAutomationSetting> IConstAutomationSettings;
typedef Containers::TIVector<IAutomationSetting> IAutomationSettings;

// The serializable control-change mapping. Defaults: channel 0, controller 0,
// disabled, range 0 to 0, curve 6 ("Linear").
//
// The fields are written by the editor and by state loading and read by the
// MIDI input on the streaming thread without a common lock: each is a single
// atomic value. The events are multi-thread providers. Setters store and then
// notify the change event, only when the value differs; SetEnabled notifies the
// enable event and then the change event.
//
// Stored fields: "channel" (int), "version" (int, 1), "number" (int),
// "enabled" (bool), "curve" (string: the stored name of the curve), "min" and
// "max" (float).
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ITypeSerializable
{
public:
    static constexpr const char* ClassGuid = "{4C1E7A52-93D6-4B0F-8E21-6A5F0C3D9B74}";
    static constexpr int Version = 1;

    CMIDICCSetting();
    // Copies the six fields; the events are new.
    CMIDICCSetting(const CMIDICCSetting& other);
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    ~CMIDICCSetting() override;

    // Plain copies of the six fields, without notification.
    CMIDICCSetting& operator=(const CMIDICCSetting& other);
    CMIDICCSetting& operator=(const IMIDICCSetting& other);
    void CopyFrom(const IMIDICCSetting& other);

    // All six fields equal (floats compared exactly).
    bool operator==(const CMIDICCSetting& other) const;
    bool operator!=(const CMIDICCSetting& other) const { return !(*this == other); }

    // IConstEnable / IEnable
    bool IsEnabled() const override { return enabled.load(std::memory_order_relaxed); }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableEvent; }
    void SetEnabled(bool enabled) override;

    // IMIDICCSetting
    int GetChannel() const override { return channel.load(std::memory_order_relaxed); }
    void SetChannel(int channel) override;
    int GetNumber() const override { return number.load(std::memory_order_relaxed); }
    void SetNumber(int number) override;
    int GetCurve() const override { return curve.load(std::memory_order_relaxed); }
    void SetCurve(int curve) override;
    float GetMin() const override { return min.load(std::memory_order_relaxed); }
    void SetMin(float min) override;
    float GetMax() const override { return max.load(std::memory_order_relaxed); }
    void SetMax(float max) override;

    // Notified after any of the six fields changed.
    Core::IEventProvider& GetChangedEvent() { return changeEvent; }

    // ITypeSerializable
    const char* GetTypeId() const override { return ClassGuid; }

    // False when a write failed or the curve index is outside 0 to 12 (its
    // field is then left out).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the fields present; a missing field keeps its value, except the
    // curve, which becomes 6 unless a stored name matches exactly. A channel
    // outside 0 to 16 or a controller outside 0 to 127 is refused (the field
    // keeps its value). Notifies the enable event when the enable changed and
    // the change event when any field changed. True only when every field was
    // read and accepted and the curve name was found.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    std::atomic<int> channel;
    std::atomic<int> number;
    std::atomic<bool> enabled;
    std::atomic<float> min;
    std::atomic<float> max;
    std::atomic<int> curve;
    System::CMTEventProvider enableEvent;
    System::CMTEventProvider changeEvent;
};

// The serializable automation choice: enabled by default. Stored fields:
// "version" (int, 1) and "enabled" (bool).
class CAutomationSetting : public virtual IAutomationSetting, public virtual Serialization::ISerializable
{
public:
    static constexpr int Version = 1;

    CAutomationSetting();
    // Copies the enable; the events are new.
    CAutomationSetting(const CAutomationSetting& other);
    explicit CAutomationSetting(const IAutomationSetting& other);
    ~CAutomationSetting() override;

    // Plain copies of the enable, without notification.
    CAutomationSetting& operator=(const CAutomationSetting& other);
    CAutomationSetting& operator=(const IAutomationSetting& other);

    bool IsEnabled() const override { return enabled.load(std::memory_order_relaxed); }
    Core::IEventProvider& GetEnableChangedEvent() override { return enableEvent; }
    // Stores and notifies the enable event, then the change event, only when
    // the value differs.
    void SetEnabled(bool enabled) override;

    // Notified after the enable changed.
    Core::IEventProvider& GetChangedEvent() { return changeEvent; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // True when both fields were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    std::atomic<bool> enabled;
    System::CMTEventProvider enableEvent;
    System::CMTEventProvider changeEvent;
};

// Lists of settings held by value.
typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> CMIDICCSettings;
typedef CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting> CAutomationSettings;

// For every index below the smaller count: the destination takes channel,
// enable, number, curve, min and max of the source through its setters, so
// only real changes notify. Longer lists keep their remaining settings.
void CopyMIDICCSettings(const IConstMIDICCSettings& source, IMIDICCSettings& destination);
// The same with the enables.
void CopyAutomationSettings(const IConstAutomationSettings& source, IAutomationSettings& destination);

// Value copies of whole lists: the destination gets the source's count and
// each element the fields of its counterpart, without notification.
void AssignMIDICCSettings(CMIDICCSettings& destination, const IConstMIDICCSettings& source);
void AssignAutomationSettings(CAutomationSettings& destination, const IConstAutomationSettings& source);

// ---- mapping of received control changes ----

// 1 / 127 as the MIDI input scales a controller value.
constexpr float ControllerValueScale = 0.007874016f;

// Whether a status byte is a control change (0xB0 to 0xBF).
constexpr bool IsControlChange(int status)
{
    return (status & 0xF0) == 0xB0;
}
// The MIDI channel (1 to 16) of a status byte.
constexpr int ChannelOfStatus(int status)
{
    return (status & 0x0F) + 1;
}

// Whether the setting drives its parameter for a control change on channel
// (1 to 16) and controller: it is enabled, its channel is 0 or that channel,
// and its controller number is that controller.
bool MatchesControlChange(const IMIDICCSetting& setting, int channel, int controller);

// The parameter value of a controller value (its low 7 bits are used):
// min + f(v / 127) * (max - min), f being the setting's response curve (an
// index outside 0 to 12 counts as linear).
float ControllerValueToParameter(const IMIDICCSetting& setting, int value);

// Applies a control change (status byte, data 1, data 2) to a list of input
// settings: for every matching setting i, in index order, calls
// apply(i, parameter value). Returns the number of settings that matched;
// anything but a control change matches nothing. Allocates nothing.
template <class F>
int ApplyControlChange(const IConstMIDICCSettings& settings, int status, int data1, int data2, F&& apply)
{
    if (!IsControlChange(status))
        return 0;
    const int channel = ChannelOfStatus(status);
    const int controller = data1 & 0x7F;
    const int value = data2 & 0x7F;
    int matched = 0;
    const int count = settings.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting* setting = settings.GetAt(i);
        if (!setting || !MatchesControlChange(*setting, channel, controller))
            continue;
        apply(i, ControllerValueToParameter(*setting, value));
        ++matched;
    }
    return matched;
}

} // namespace Orvel::Audio::Plugin
