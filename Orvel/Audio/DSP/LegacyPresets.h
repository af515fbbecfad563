#pragma once

#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Containers/ValueVector.h"

namespace Orvel::Audio::DSP
{

// A built-in preset: input parameter values in the order of the block's input
// descriptors, with a name and a comment.
class ILegacyPreset
{
public:
    // 0 for every preset of the system.
    virtual int GetFlag() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    virtual const Containers::TIConstValueVector<float>& GetValues() const = 0;
    virtual ~ILegacyPreset() {}
};

class CLegacyPreset : public virtual ILegacyPreset
{
public:
    // Copies both texts (null reads as "") and every value.
    CLegacyPreset(int flag, const Containers::TIConstValueVector<float>& values, const char* name,
                  const char* comment);
    CLegacyPreset(const CLegacyPreset& other);
    CLegacyPreset& operator=(const CLegacyPreset& other);
    ~CLegacyPreset() override;

    int GetFlag() const override { return m_flag; }
    const char* GetName() const override { return m_name; }
    const char* GetComment() const override { return m_comment; }
    const Containers::TIConstValueVector<float>& GetValues() const override { return m_values; }

private:
    int m_flag;
    char* m_name;
    char* m_comment;
    CParamsValues m_values;
};

class ILegacyPresets
{
public:
    virtual int GetCount() const = 0;
    // The presets whose flag is 0.
    virtual int GetUnflaggedCount() const = 0;
    // Preset 'index', 0..GetCount()-1 (not checked).
    virtual const ILegacyPreset& GetAt(int index) const = 0;
    virtual ~ILegacyPresets() {}
};

class CLegacyPresets : public virtual ILegacyPresets
{
public:
    // Copies each of the 'count' presets into its own object; empty without an array.
    CLegacyPresets(int count = 0, const CLegacyPreset* presets = nullptr);
    CLegacyPresets(const CLegacyPresets&) = delete;
    CLegacyPresets& operator=(const CLegacyPresets&) = delete;
    ~CLegacyPresets() override;

    int GetCount() const override { return m_count; }
    int GetUnflaggedCount() const override { return m_unflagged; }
    const ILegacyPreset& GetAt(int index) const override { return *m_presets[index]; }

private:
    CLegacyPreset** m_presets = nullptr;
    int m_count = 0;
    int m_unflagged = 0;
};

} // namespace Orvel::Audio::DSP
