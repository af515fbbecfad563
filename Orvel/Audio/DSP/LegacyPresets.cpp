/*
 * Stores presets as deep copies. Each preset owns heap copies of its two texts, and the list owns
 * one heap object per preset, so the caller's texts and array may go away after construction.
 */
#include "Orvel/Audio/DSP/LegacyPresets.h"

#include <cstring>

namespace Orvel::Audio::DSP
{

namespace
{

// The caller owns the result and releases it with delete[]. Null gives an array holding just the
// terminator.
char* CopyText(const char* text)
{
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

CLegacyPreset::CLegacyPreset(int flag, const Containers::TIConstValueVector<float>& values, const char* name,
                             const char* comment)
    : m_flag(flag), m_name(CopyText(name)), m_comment(CopyText(comment)), m_values(values)
{
}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& other)
    : ILegacyPreset(), m_flag(other.m_flag), m_name(CopyText(other.m_name)),
      m_comment(CopyText(other.m_comment)), m_values(other.m_values)
{
}

CLegacyPreset& CLegacyPreset::operator=(const CLegacyPreset& other)
{
    if (this == &other)
        return *this;
    // Both copies are made before the old texts are freed, so an allocation that throws leaves the
    // old texts in place.
    char* name = CopyText(other.m_name);
    char* comment = CopyText(other.m_comment);
    delete[] m_name;
    delete[] m_comment;
    m_name = name;
    m_comment = comment;
    m_flag = other.m_flag;
    m_values = other.m_values;
    return *this;
}

CLegacyPreset::~CLegacyPreset()
{
    delete[] m_name;
    delete[] m_comment;
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPreset* presets)
{
    // m_presets stays null and both counts 0, which the destructor handles without a special case.
    if (!presets || count <= 0)
        return;
    m_presets = new CLegacyPreset*[count];
    for (int i = 0; i < count; ++i)
    {
        m_presets[i] = new CLegacyPreset(presets[i]);
        m_count = i + 1;
        if (presets[i].GetFlag() == 0)
            ++m_unflagged;
    }
}

CLegacyPresets::~CLegacyPresets()
{
    for (int i = 0; i < m_count; ++i)
        delete m_presets[i];
    delete[] m_presets;
}

} // namespace Orvel::Audio::DSP
