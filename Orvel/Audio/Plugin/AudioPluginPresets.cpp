#include "Orvel/Audio/Plugin/AudioPluginPresets.h"

#include <cstdlib>
#include <ctime>

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Core/AutoLock.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/ItemName.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Audio::Plugin
{

namespace
{

constexpr const char* kPresetItem = "Preset";

// Built-in preset kinds.
constexpr int kLegacyValues = 0;
constexpr int kLegacyRandom = 1;

// The runtime library's generator gives values 0 to this.
constexpr float kRandomTop = 32767.0f;

// The next value of the generator, 0 to 32767 whatever the runtime library's
// own maximum is.
int NextRandom()
{
    return std::rand() & 0x7FFF;
}

// Seeds the process-wide generator from the processor time: twice seed with t
// and take t from the next value, then drop (t mod 10) more values.
void SeedRandom()
{
    unsigned int t = static_cast<unsigned int>(std::clock());
    for (int i = 0; i < 2; ++i)
    {
        std::srand(t);
        t = static_cast<unsigned int>(NextRandom());
    }
    const unsigned int skip = t % 10u;
    for (unsigned int i = 0; i < skip; ++i)
        std::rand();
}

} // namespace

bool CProgramNameDeSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (!stream.ReadString("progName", text))
        return false;
    name.Attach(text);
    BoundProgramName(name);
    return true;
}

const char* CAudioPluginXMLPreset::GetName()
{
    if (core)
    {
        // The editor and the host may list the presets on different threads:
        // each read has a stream of its own, and the cached name changes under
        // the lock and only when the stored name differs (the document does not
        // change), so a name handed out stays valid.
        Serialization::CXmlBaseDataObject document(core->GetPresetsDocument(),
                                                   Serialization::CXmlBaseDataObject::NamedElements);
        CProgramNameDeSerializer reader;
        Serialization::CItemName names(kPresetItem);
        Core::CAutoLock lock(core->GetPresetsLock());
        if (document.ReadObject(names.GetItemName(index), reader) && name != reader.GetName())
            name = reader.GetName();
    }
    return name.GetText();
}

void CAudioPluginXMLPreset::Load()
{
    if (!core)
        return;
    Serialization::CXmlBaseDataObject document(core->GetPresetsDocument(),
                                               Serialization::CXmlBaseDataObject::NamedElements);
    Serialization::CItemName names(kPresetItem);
    document.ReadObject(names.GetItemName(index), *core);
}

const char* CAudioPluginLegacyPreset::GetName()
{
    if (!core)
        return "";
    const DSP::ILegacyPresets& legacy = core->GetFilter()->GetLegacyPresets();
    if (index < 0 || index >= legacy.GetCount())
        return "";
    // As for the factory presets: the cached name changes only under the lock
    // and when the block's name differs.
    const char* current = legacy.GetAt(index).GetName();
    Core::CAutoLock lock(core->GetPresetsLock());
    if (name != current)
        name.Assign(current);
    return name.GetText();
}

void CAudioPluginLegacyPreset::Load()
{
    if (!core)
        return;
    const DSP::ILegacyPresets& legacy = core->GetFilter()->GetLegacyPresets();
    if (index < 0 || index >= legacy.GetCount())
        return;
    const DSP::ILegacyPreset& preset = legacy.GetAt(index);
    if (TPluginParams* params = core->GetInputParams())
    {
        if (TPluginParam* bypass = params->GetAt(0))
            bypass->SetValue(0.0f);
        const Containers::TIConstValueVector<float>& values = preset.GetValues();
        // A value list shorter than the parameter table leaves the rest alone.
        const int count = params->GetCount();
        const int available = values.GetCount() + 1 < count ? values.GetCount() + 1 : count;
        const int kind = preset.GetFlag();
        if (kind == kLegacyValues)
        {
            for (int j = 1; j < available; ++j)
                if (TPluginParam* param = params->GetAt(j))
                    param->SetValue(values.GetValue(j - 1));
        }
        else if (kind == kLegacyRandom)
        {
            SeedRandom();
            for (int j = 1; j < available; ++j)
            {
                TPluginParam* param = params->GetAt(j);
                if (!param || values.GetValue(j - 1) == 0.0f)
                    continue;
                const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
                const float r = static_cast<float>(NextRandom());
                param->SetValue(info.GetMin() + r / kRandomTop * (info.GetMax() - info.GetMin()));
            }
        }
    }
    core->SetProgramName(preset.GetName());
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase* core)
{
    int32_t count = 0;
    if (!core || !core->GetPresetsDocument().ReadInt("PresetCount", count))
        return;
    // A negative or absurd count is damaged data: no bank is made for it.
    if (count < 0 || count > Serialization::kMaxStoredItemCount)
        return;
    SetSize(count);
    for (int32_t i = 0; i < count; ++i)
        GetElement(i) = CAudioPluginXMLPreset(core, i);
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* core)
{
    if (!core)
        return;
    const int count = core->GetFilter()->GetLegacyPresets().GetCount();
    if (count <= 0)
        return;
    SetSize(count);
    for (int i = 0; i < count; ++i)
        GetElement(i) = CAudioPluginLegacyPreset(core, i);
}

} // namespace Orvel::Audio::Plugin
