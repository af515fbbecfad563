#pragma once

#include "Orvel/Audio/DSP/Algorithm/BiquadResponse.h"
#include "Orvel/Audio/DSP/Algorithm/MonoQuadResponse.h"
#include "Orvel/Core/DynamicVector.h"

namespace Orvel::Audio::DSP::Algorithm
{

// The magnitude response of a cascade: the product, in double, of the
// optional first-order stage's gain and every section's gain at x, in
// vector order. An empty cascade without odd stage is 1.
//
// Stored fields: "biquads" (an object holding "filterCount" and the sections
// "filter0", "filter1", ...), "useOddStage" (bool), "oddFilter" (object).
class CFilterCascadeGainResponse : public virtual Math::IFunction
{
public:
    static constexpr const char* ClassGuid = "{344BE9F9-0AA3-40e0-9BA7-2A62EDE15E5A}";

    typedef Core::TDynamicVector<CBiquadGain> SectionsVector;

    CFilterCascadeGainResponse() = default;
    CFilterCascadeGainResponse(const CFilterCascadeGainResponse& other)
        : Math::IFunction(), m_sections(other.m_sections), m_useOddStage(other.m_useOddStage),
          m_oddStage(other.m_oddStage)
    {
    }
    CFilterCascadeGainResponse& operator=(const CFilterCascadeGainResponse& other)
    {
        m_sections = other.m_sections;
        m_useOddStage = other.m_useOddStage;
        m_oddStage = other.m_oddStage;
        return *this;
    }

    SectionsVector& GetSections() { return m_sections; }
    const SectionsVector& GetSections() const { return m_sections; }
    bool GetUseOddStage() const { return m_useOddStage; }
    void SetUseOddStage(bool use) { m_useOddStage = use; }
    CMonoQuadGain& GetOddStage() { return m_oddStage; }
    const CMonoQuadGain& GetOddStage() const { return m_oddStage; }

    float Evaluate(float x) const override;
    Math::IFunction* Clone() const override;
    const char* GetTypeId() const override { return ClassGuid; }
    // Every field is written (and read) even after a failure; true when all
    // succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    SectionsVector m_sections;
    bool m_useOddStage = false;
    CMonoQuadGain m_oddStage;
};

} // namespace Orvel::Audio::DSP::Algorithm
