#pragma once

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Serialization/Serializable.h"

namespace Orvel::Audio::Plugin
{

class CAudioPluginInternalsBase;

// One entry of the plug-in's preset bank.
class IPreset
{
public:
    // The preset's name; never null ("" when it has none).
    virtual const char* GetName() = 0;
    // Applies the preset to the plug-in core.
    virtual void Load() = 0;
    virtual ~IPreset() {}
};

// Reads only the program name of a stored plug-in state.
class CProgramNameDeSerializer : public virtual Serialization::IDeSerialize
{
public:
    // Reads "progName" (a missing field leaves the name empty); true when read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const Core::CCharString& GetName() const { return name; }

private:
    Core::CCharString name;
};

// Preset 'index' of the core's factory presets document: the complete plug-in
// state stored under "Preset" followed by the index.
class CAudioPluginXMLPreset : public virtual IPreset
{
public:
    CAudioPluginXMLPreset() = default;
    CAudioPluginXMLPreset(CAudioPluginInternalsBase* core, int index) : core(core), index(index) {}
    CAudioPluginXMLPreset(const CAudioPluginXMLPreset& other) = default;
    CAudioPluginXMLPreset& operator=(const CAudioPluginXMLPreset& other) = default;
    ~CAudioPluginXMLPreset() override {}

    // The stored "progName" (read each time; "" when the preset has none).
    const char* GetName() override;
    // The core reads its whole state from the stored preset.
    void Load() override;

    int GetIndex() const { return index; }

private:
    CAudioPluginInternalsBase* core = nullptr;
    int index = 0;
    Core::CCharString name;
};

// Built-in preset 'index' of the core's DSP block.
class CAudioPluginLegacyPreset : public virtual IPreset
{
public:
    CAudioPluginLegacyPreset() = default;
    CAudioPluginLegacyPreset(CAudioPluginInternalsBase* core, int index) : core(core), index(index) {}
    CAudioPluginLegacyPreset(const CAudioPluginLegacyPreset& other) = default;
    CAudioPluginLegacyPreset& operator=(const CAudioPluginLegacyPreset& other) = default;
    ~CAudioPluginLegacyPreset() override {}

    // The built-in preset's name, or "" when the block no longer has it.
    const char* GetName() override;
    // Bypass off, the preset's values (or random values for a random preset)
    // into the core's input parameters, and the preset's name as program name.
    void Load() override;

    int GetIndex() const { return index; }

private:
    CAudioPluginInternalsBase* core = nullptr;
    int index = 0;
    Core::CCharString name;
};

// The bank read from the factory presets file: "PresetCount" presets.
class CAudioPluginXMLPresets : public CoreUtilities::TDynamicCollection<CAudioPluginXMLPreset, IPreset>
{
public:
    explicit CAudioPluginXMLPresets(CAudioPluginInternalsBase* core);
    ~CAudioPluginXMLPresets() override {}
};

// The bank of the block's built-in presets.
class CAudioPluginLegacyPresets : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset>
{
public:
    explicit CAudioPluginLegacyPresets(CAudioPluginInternalsBase* core);
    ~CAudioPluginLegacyPresets() override {}
};

} // namespace Orvel::Audio::Plugin
