/*
 * Writes and reads the whole state of a plug-in: program name, bypass, input parameters, three
 * settings lists, editor and model. Serialize and DeSerialize use the same field names, so a name
 * changed on one side has to change on the other. Parameter 0 travels on its own as the bypass
 * value, and the nested input serializer handles the parameters after it. Each settings list has a
 * switch that says whether it follows the global settings, and its elements are stored only when
 * it does not. Reading replaces missing fields with fallbacks instead of giving up.
 */
#include <cmath>
#include <type_traits>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Core/AutoLock.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Audio::Plugin
{

namespace
{

// DeSerialize also compares against this constant to decide whether a state has the automation
// switch. Raising it would make states written with 2 count as too old for that switch, unless
// that test gets its own number.
constexpr int32_t kStateVersion = 2;
// Element name passed to both the vector writer and the vector reader; lists already stored are
// found only while it stays the same.
constexpr const char* kSettingItem = "setting";

typedef CMIDICCSettings::ElementVector TMIDICCVector;
typedef CAutomationSettings::ElementVector TAutomationVector;

// Reads an object field; when it is missing or refused, the object reads an
// empty stream instead (and so returns to its defaults).
void ReadObjectOrDefaults(const Serialization::IReadDataStream& stream, const char* name,
                          Serialization::IDeSerialize& object)
{
    if (!stream.ReadObject(name, object))
    {
        Serialization::CMemDataObject empty;
        object.DeSerialize(empty);
    }
}

} // namespace

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(
    Serialization::IWriteDataStream& stream) const
{
    // Parameter 0 is left out because the caller writes it as "bypass". With 4 parameters, n is 3
    // and items 0 to 2 hold parameters 1 to 3. A null list or one with only the bypass writes
    // nothing and succeeds.
    const int32_t n = params ? params->GetCount() - 1 : 0;
    if (n < 1)
        return true;
    bool result = stream.WriteInt("paramCount", n);
    Serialization::CItemName names("param");
    for (int32_t i = 0; i < n; ++i)
    {
        const TPluginParam* param = params->GetAt(i + 1);
        const float value = param ? param->GetValue() : 0.0f;
        // The write stands left of && so that it still runs after an earlier one has failed; the
        // other way round, the first failure would drop all later fields.
        result = stream.WriteFloat(names.GetItemName(i), value) && result;
    }
    return result;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(
    const Serialization::IReadDataStream& stream)
{
    const int32_t n = params ? params->GetCount() - 1 : 0;
    if (n < 1)
        return true;
    int32_t storedCount = 0;
    // The stored count affects only the returned result. The loop runs over the plug-in's own
    // parameters: if the state holds 3 and the plug-in now has 5 after the bypass, the last two
    // take their defaults, and surplus stored values are ignored.
    const bool result = stream.ReadInt("paramCount", storedCount);
    Serialization::CItemName names("param");
    for (int32_t i = 0; i < n; ++i)
    {
        TPluginParam* param = params->GetAt(i + 1);
        if (!param)
            continue;
        float value = 0.0f;
        // A value that is not a number or infinite would reach the block as it
        // stands: it counts as missing.
        if (stream.ReadFloat(names.GetItemName(i), value) && std::isfinite(value))
            param->SetValue(value);
        else
            param->SetValue(param->GetInfo().GetDefault());
    }
    return result;
}

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", kStateVersion);
    result = stream.WriteString("progName", GetProgramName().GetText()) && result;

    if (TPluginParams* params = GetInputParams())
    {
        const TPluginParam* bypass = params->GetAt(0);
        const float bypassValue = bypass ? bypass->GetValue() : 0.0f;
        result = stream.WriteFloat("bypass", bypassValue) && result;
        result = stream.WriteObject("inputParams", CInputParamsSerializer(params)) && result;
    }

    const bool inputDefault = midiInputDefault.GetValue();
    result = stream.WriteBool("MIDIInputDefault", inputDefault) && result;
    // A list that follows the global one stores just its flag, so on loading it takes the global
    // list as it is then, not as it was when saved.
    if (!inputDefault)
        result =
            stream.WriteObject("MIDIInputSettings",
                               Serialization::TVectorSerializer<TMIDICCVector>(
                                   midiController.GetInputCCSettingsList().GetElements(), kSettingItem)) &&
            result;

    const bool outputDefault = midiOutputDefault.GetValue();
    result = stream.WriteBool("MIDIOutputDefault", outputDefault) && result;
    if (!outputDefault)
        result =
            stream.WriteObject("MIDIOutputSettings",
                               Serialization::TVectorSerializer<TMIDICCVector>(
                                   midiController.GetOutputCCSettingsList().GetElements(), kSettingItem)) &&
            result;

    // Without an editor there is no "GUI" object in the state; an editor that later reads such a
    // state is given an empty stream by ReadObjectOrDefaults.
    if (editor)
        result = stream.WriteObject("GUI", *editor) && result;
    result = stream.WriteObject("model", model) && result;

    const bool automationDefault = automationOutputDefault.GetValue();
    result = stream.WriteBool("AutomationOutputDefault", automationDefault) && result;
    if (!automationDefault)
        result =
            stream.WriteObject("AutomationOutputSettings",
                               Serialization::TVectorSerializer<TAutomationVector>(
                                   midiController.GetAutomationSettingsList().GetElements(), kSettingItem)) &&
            result;
    return result;
}

bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Stays 0 if the state has no version, which puts it among the older states at the automation
    // switch below.
    int32_t version = 0;
    stream.ReadInt("version", version);

    char* name = nullptr;
    const bool named = stream.ReadString("progName", name);
    Core::CCharString bounded("Default");
    if (named)
    {
        // The string takes over the text that ReadString allocated, so nothing is freed here.
        bounded.Attach(name);
        BoundProgramName(bounded);
    }
    {
        // Reading and bounding are finished before the lock is taken, so other users of the name
        // wait only for the assignment.
        Core::CAutoLock hold(programNameLock);
        programName = bounded;
    }

    if (TPluginParams* params = GetInputParams())
    {
        float bypass = 0.0f;
        if (!stream.ReadFloat("bypass", bypass) || !std::isfinite(bypass))
            bypass = 0.0f;
        if (TPluginParam* param = params->GetAt(0))
            param->SetValue(bypass);
        // A named object is needed because ReadObjectOrDefaults takes a non-const reference and
        // may read into it twice.
        CInputParamsSerializer inputs(params);
        ReadObjectOrDefaults(stream, "inputParams", inputs);
    }

    CAudioPluginDefaultSettings* settings = GetDefaultSettings();

    // Each list: the global one first, then, under the switches' lock, the
    // switch and the preset's own list (a listener of the global settings on
    // another thread would otherwise copy the global list over it); a list
    // that follows the global one takes it again afterwards, in case the
    // global list changed meanwhile. The switch notifies after the lock.
    auto readList = [&](CPluginSwitch& follows, bool followsGlobal, const char* listName, auto&& elements,
                        auto&& copyGlobal)
    {
        using TVector = std::remove_reference_t<decltype(elements())>;
        // Gives the list a known content before the preset's own elements are read. ReadObject's
        // result is not checked below, so a state that says "not default" but has no list object
        // does not go through the empty-stream reset used for other objects.
        copyGlobal();
        bool changed = false;
        {
            Core::CAutoLock hold(switchesLock);
            changed = follows.Store(followsGlobal);
            if (!followsGlobal)
            {
                // The elements are fetched through a callable, so the list is first touched under
                // the lock, and its return type gives TVector. That lets one lambda serve both the
                // MIDI and the automation vectors.
                Serialization::TVectorDeSerializer<TVector> reader(elements(), kSettingItem);
                stream.ReadObject(listName, reader);
            }
        }
        if (followsGlobal)
            copyGlobal();
        if (changed)
            follows.NotifyChanged();
    };

    // Starting from true means that a state without the flag follows the global list.
    bool inputDefault = true;
    stream.ReadBool("MIDIInputDefault", inputDefault);
    readList(
        midiInputDefault, inputDefault, "MIDIInputSettings",
        [&]() -> TMIDICCVector& { return midiController.GetInputCCSettingsList().GetElements(); },
        [&] { settings->CopyInputCCSettingsTo(midiController.GetInputCCSettings()); });

    bool outputDefault = true;
    stream.ReadBool("MIDIOutputDefault", outputDefault);
    readList(
        midiOutputDefault, outputDefault, "MIDIOutputSettings",
        [&]() -> TMIDICCVector& { return midiController.GetOutputCCSettingsList().GetElements(); },
        [&] { settings->CopyOutputCCSettingsTo(midiController.GetOutputCCSettings()); });

    if (editor)
        ReadObjectOrDefaults(stream, "GUI", *editor);
    ReadObjectOrDefaults(stream, "model", model);

    // older states have no automation switch: they follow the global list
    bool automationDefault = true;
    // A version 1 state skips the read and keeps true; a version 2 state takes its stored flag.
    if (version >= kStateVersion)
        stream.ReadBool("AutomationOutputDefault", automationDefault);
    readList(
        automationOutputDefault, automationDefault, "AutomationOutputSettings",
        [&]() -> TAutomationVector& { return midiController.GetAutomationSettingsList().GetElements(); },
        [&] { settings->CopyAutomationSettingsTo(midiController.GetAutomationSettings()); });
    // Failed reads do not reach the caller, since every field above has a fallback; a partial
    // state therefore counts as loaded.
    return true;
}

} // namespace Orvel::Audio::Plugin
