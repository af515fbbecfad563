/*
 * Holds one MIDI controller assignment and one automation switch as sets of atomic fields, with
 * list copies and the mapping from controller values to parameter values. Fields are read and
 * written one at a time without a lock, so a thread reading during a change can see old and new
 * fields together. Setters notify listeners only on a real change, and the enable event goes out
 * before the general one. Assignment between settings is silent, whereas the list copies go
 * through the setters. Range checks happen on deserializing, not in the setters.
 */
#include "Orvel/Audio/Plugin/MIDICCSetting.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "Orvel/Math/IFunction.h"
#include "Orvel/Math/ResponseCurves.h"
#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// Channels run from 0 to 16 because 0 stands for any channel; see MatchesControlChange.
constexpr int MaxChannel = 16;
constexpr int MaxControllerNumber = 127;

bool IsValidCurve(int curve)
{
    return curve >= 0 && curve < Math::FunctionsLibrary::ResponseCurvesCount;
}

// The index of the stored curve name (exact, case-sensitive), or -1.
int CurveOfStoredName(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < Math::FunctionsLibrary::ResponseCurvesCount; ++i)
    {
        const char* stored = Math::FunctionsLibrary::GetResponseCurveStoredName(i);
        // The null test keeps strcmp from being called for a curve without a stored name.
        if (stored && std::strcmp(stored, name) == 0)
            return i;
    }
    return -1;
}

// Stores value and reports whether it changed.
template <class T> bool Store(std::atomic<T>& field, T value)
{
    // Exchange reads and replaces in one step, so if two threads store the same new value, only
    // one of them sees a change and notifies. A float that is not a number differs from itself and
    // so counts as changed each time.
    return field.exchange(value, std::memory_order_relaxed) != value;
}

} // namespace

// ---- CMIDICCSetting -------------------------------------------------------------

CMIDICCSetting::CMIDICCSetting()
    : channel(0), number(0), enabled(false), min(0.0f), max(0.0f),
      curve(Math::FunctionsLibrary::LinearResponseCurve)
{
}

// Atomics cannot be copied, so the values go through the getters. The events are not in the list
// and start out empty: listeners of the source do not hear of changes to the copy.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : IConstEnable(), IEnable(), IMIDICCSetting(), ISerialize(), IDeSerialize(), ISerializable(),
      ITypeSerializable(), channel(other.GetChannel()), number(other.GetNumber()), enabled(other.IsEnabled()),
      min(other.GetMin()), max(other.GetMax()), curve(other.GetCurve())
{
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
    : channel(other.GetChannel()), number(other.GetNumber()), enabled(other.IsEnabled()), min(other.GetMin()),
      max(other.GetMax()), curve(other.GetCurve())
{
}

CMIDICCSetting::~CMIDICCSetting() {}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    CopyFrom(other);
    return *this;
}

CMIDICCSetting& CMIDICCSetting::operator=(const IMIDICCSetting& other)
{
    CopyFrom(other);
    return *this;
}

// Writes the fields directly and raises no event, so whoever assigns a setting has to tell its
// listeners if they need to know. Values are taken over without range checks.
void CMIDICCSetting::CopyFrom(const IMIDICCSetting& other)
{
    // Both sides are compared as the same interface type, since with several bases the addresses
    // of different base parts can differ within one object.
    if (&other == static_cast<const IMIDICCSetting*>(this))
        return;
    channel.store(other.GetChannel(), std::memory_order_relaxed);
    number.store(other.GetNumber(), std::memory_order_relaxed);
    enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    min.store(other.GetMin(), std::memory_order_relaxed);
    max.store(other.GetMax(), std::memory_order_relaxed);
    curve.store(other.GetCurve(), std::memory_order_relaxed);
}

// Floats are compared exactly; DeSerialize relies on this to decide whether to notify.
bool CMIDICCSetting::operator==(const CMIDICCSetting& other) const
{
    return GetChannel() == other.GetChannel() && GetNumber() == other.GetNumber() &&
           IsEnabled() == other.IsEnabled() && GetMin() == other.GetMin() && GetMax() == other.GetMax() &&
           GetCurve() == other.GetCurve();
}

void CMIDICCSetting::SetEnabled(bool value)
{
    if (!Store(enabled, value))
        return;
    // The value is stored before either event, so a listener that asks IsEnabled gets the new
    // state.
    enableEvent.Notify();
    changeEvent.Notify();
}

void CMIDICCSetting::SetChannel(int value)
{
    if (Store(channel, value))
        changeEvent.Notify();
}

void CMIDICCSetting::SetNumber(int value)
{
    if (Store(number, value))
        changeEvent.Notify();
}

// Accepts any index, but one outside the curve table makes Serialize leave out the curve and
// return false.
void CMIDICCSetting::SetCurve(int value)
{
    if (Store(curve, value))
        changeEvent.Notify();
}

void CMIDICCSetting::SetMin(float value)
{
    if (Store(min, value))
        changeEvent.Notify();
}

void CMIDICCSetting::SetMax(float value)
{
    if (Store(max, value))
        changeEvent.Notify();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("channel", GetChannel());
    result = stream.WriteInt("version", Version) && result;
    result = stream.WriteInt("number", GetNumber()) && result;
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    // Read once into a local, so the index that is tested is the one used for the lookup even if
    // another thread changes the curve. The curve is stored by name, so a state does not depend on
    // the order of the table.
    const int curveIndex = GetCurve();
    if (IsValidCurve(curveIndex))
        result =
            stream.WriteString("curve", Math::FunctionsLibrary::GetResponseCurveStoredName(curveIndex)) &&
            result;
    else
        result = false;
    result = stream.WriteFloat("min", GetMin()) && result;
    result = stream.WriteFloat("max", GetMax()) && result;
    return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Kept to find out at the end what changed. The fields are stored without events, so listeners
    // hear at most one of each kind, after all fields are in place, however many changed.
    const CMIDICCSetting before(*this);

    int32_t version = 0;
    // The version affects only the result; no field is read differently because of it.
    bool result = stream.ReadInt("version", version);

    int32_t value = 0;
    // A missing or out-of-range value keeps the current one and makes the result false, while the
    // remaining fields are still read. A stored channel of 17 leaves the channel as it was.
    if (stream.ReadInt("channel", value) && value >= 0 && value <= MaxChannel)
        channel.store(value, std::memory_order_relaxed);
    else
        result = false;

    if (stream.ReadInt("number", value) && value >= 0 && value <= MaxControllerNumber)
        number.store(value, std::memory_order_relaxed);
    else
        result = false;

    bool enable = false;
    if (stream.ReadBool("enabled", enable))
        enabled.store(enable, std::memory_order_relaxed);
    else
        result = false;

    // Unlike the other fields, a curve that is missing or unknown falls back to linear instead of
    // keeping its current value.
    curve.store(Math::FunctionsLibrary::LinearResponseCurve, std::memory_order_relaxed);
    char* name = nullptr;
    if (stream.ReadString("curve", name))
    {
        // ReadString hands over an allocated array; the owner frees it on either path below.
        const std::unique_ptr<char[]> owned(name);
        const int index = CurveOfStoredName(name);
        if (index >= 0)
            curve.store(index, std::memory_order_relaxed);
        else
            result = false;
    }
    else
        result = false;

    // A limit that is not a number or infinite would make every mapped value
    // one: it counts as missing.
    float limit = 0.0f;
    if (stream.ReadFloat("min", limit) && std::isfinite(limit))
        min.store(limit, std::memory_order_relaxed);
    else
        result = false;
    if (stream.ReadFloat("max", limit) && std::isfinite(limit))
        max.store(limit, std::memory_order_relaxed);
    else
        result = false;

    // Compared with the copy, not with the stored flag, so a flag read with its old value raises
    // nothing.
    if (IsEnabled() != before.IsEnabled())
        enableEvent.Notify();
    if (*this != before)
        changeEvent.Notify();
    return result;
}

// ---- CAutomationSetting ---------------------------------------------------------

CAutomationSetting::CAutomationSetting() : enabled(true) {}

CAutomationSetting::CAutomationSetting(const CAutomationSetting& other)
    : IConstEnable(), IEnable(), IAutomationSetting(), ISerialize(), IDeSerialize(), ISerializable(),
      enabled(other.IsEnabled())
{
}

CAutomationSetting::CAutomationSetting(const IAutomationSetting& other) : enabled(other.IsEnabled()) {}

CAutomationSetting::~CAutomationSetting() {}

CAutomationSetting& CAutomationSetting::operator=(const CAutomationSetting& other)
{
    // Silent like the assignment of a MIDI setting; SetEnabled is the way to change it with
    // events.
    enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    return *this;
}

CAutomationSetting& CAutomationSetting::operator=(const IAutomationSetting& other)
{
    enabled.store(other.IsEnabled(), std::memory_order_relaxed);
    return *this;
}

void CAutomationSetting::SetEnabled(bool value)
{
    if (!Store(enabled, value))
        return;
    enableEvent.Notify();
    changeEvent.Notify();
}

bool CAutomationSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", Version);
    result = stream.WriteBool("enabled", IsEnabled()) && result;
    return result;
}

bool CAutomationSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    bool result = stream.ReadInt("version", version);
    // Starts from the current value, and a missing flag changes nothing but the result. With a
    // single field, the events can follow directly, without a copy to compare with.
    bool enable = IsEnabled();
    if (stream.ReadBool("enabled", enable))
    {
        if (Store(enabled, enable))
        {
            enableEvent.Notify();
            changeEvent.Notify();
        }
    }
    else
        result = false;
    return result;
}

// ---- list copies ----------------------------------------------------------------

void CopyMIDICCSettings(const IConstMIDICCSettings& source, IMIDICCSettings& destination)
{
    // Both addresses are taken from the const list interface, so the same list is recognised even
    // though the parameters have different types. Copying it onto itself would do nothing useful.
    if (static_cast<const void*>(&source) ==
        static_cast<const void*>(static_cast<IConstMIDICCSettings*>(&destination)))
        return;
    // The shorter list sets the limit: from 5 settings to 3, the first 3 are copied; from 3 to 5,
    // the last 2 of the destination stay as they are.
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const IMIDICCSetting* from = source.GetAt(i);
        IMIDICCSetting* to = destination.GetAt(i);
        if (!from || !to)
            continue;
        // Each setter may notify on its own, so a listener can be called while an element is only
        // partly copied, with the new channel but still the old number, for example.
        to->SetChannel(from->GetChannel());
        to->SetEnabled(from->IsEnabled());
        to->SetNumber(from->GetNumber());
        to->SetCurve(from->GetCurve());
        to->SetMin(from->GetMin());
        to->SetMax(from->GetMax());
    }
}

void CopyAutomationSettings(const IConstAutomationSettings& source, IAutomationSettings& destination)
{
    // Copies up to the shorter length, as for MIDI settings, and again through the setter so that
    // listeners learn of each change.
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const IAutomationSetting* from = source.GetAt(i);
        IAutomationSetting* to = destination.GetAt(i);
        if (from && to)
            to->SetEnabled(from->IsEnabled());
    }
}

void AssignMIDICCSettings(CMIDICCSettings& destination, const IConstMIDICCSettings& source)
{
    // Uses the list class's own assignment instead of the element-by-element copy through the
    // interfaces above.
    destination = source;
}

void AssignAutomationSettings(CAutomationSettings& destination, const IConstAutomationSettings& source)
{
    destination = source;
}

// ---- control-change mapping -----------------------------------------------------

bool MatchesControlChange(const IMIDICCSetting& setting, int channel, int controller)
{
    if (!setting.IsEnabled())
        return false;
    const int settingChannel = setting.GetChannel();
    // The incoming channel must use the setting's numbering, where 0 is the wildcard. A setting
    // with channel 0 and number 7 takes controller 7 from channel 3; with channel 2 it does not.
    return (settingChannel == 0 || settingChannel == channel) && setting.GetNumber() == controller;
}

float ControllerValueToParameter(const IMIDICCSetting& setting, int value)
{
    // The mask keeps the low seven bits, so 200 is taken as 72 and a negative value cannot produce
    // a negative x.
    const float x = float(value & 0x7F) * ControllerValueScale;
    const Math::IFunction* function = nullptr;
    const Math::IFunction* inverse = nullptr;
    Math::FunctionsLibrary::GetResponseCurve(setting.GetCurve(), function, inverse);
    // Without a curve function the scaled value is used directly, which amounts to a linear
    // response.
    const float y = function ? function->Evaluate(x) : x;
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    // Min may lie above max, which reverses the direction: with min 30 and max 10, y = 0.25 gives
    // 0.25 * -20 + 30 = 25. Equal limits give that limit for every finite y.
    return y * (max - min) + min;
}

} // namespace Orvel::Audio::Plugin

// Stands outside the namespaces, so the class is given by its full name.
ORVEL_REGISTER_CLASS(Orvel::Audio::Plugin::CMIDICCSetting);
