/*
 * Evaluates a filter cascade as one gain curve by multiplying the gains of its stages, and stores
 * or restores those stages through a data stream. The object is registered as a function, so it
 * can be handled through that interface alone.
 */
#include "Orvel/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"

#include <new>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/VectorSerializer.h"

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

constexpr const char* kSectionKey = "filter";

} // namespace

float CFilterCascadeGainResponse::Evaluate(float x) const
{
    // A disabled odd stage contributes the neutral factor 1 and is not evaluated. With an odd gain
    // of 0.5 and sections 2 and 0.25 the result is 0.25.
    double p = m_useOddStage ? static_cast<double>(m_oddStage.Evaluate(x)) : 1.0;
    for (const CBiquadGain& section : m_sections)
        p *= section.Evaluate(x);
    return static_cast<float>(p);
}

Math::IFunction* CFilterCascadeGainResponse::Clone() const
{
    return new (std::nothrow) CFilterCascadeGainResponse(*this);
}

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Serialization::TVectorSerializer<SectionsVector> sections(m_sections, kSectionKey);
    bool ok = stream.WriteObject("biquads", sections);
    ok = stream.WriteBool("useOddStage", m_useOddStage) && ok;
    // Written even when the stage is switched off, so its coefficients survive a round trip.
    ok = stream.WriteObject("oddFilter", m_oddStage) && ok;
    return ok;
}

bool CFilterCascadeGainResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The section key must match the one used for writing, or the sections are not found again.
    Serialization::TDynamicVectorDeSerializer<SectionsVector> sections(m_sections, kSectionKey);
    bool ok = stream.ReadObject("biquads", sections);
    ok = stream.ReadBool("useOddStage", m_useOddStage) && ok;
    ok = stream.ReadObject("oddFilter", m_oddStage) && ok;
    return ok;
}

} // namespace Orvel::Audio::DSP::Algorithm

ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Audio::DSP::Algorithm::CFilterCascadeGainResponse,
                                   Orvel::Math::IFunction);
