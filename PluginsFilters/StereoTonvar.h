#pragma once

#include <memory>

#include "Orvel/Audio/DSP/LegacyPresets.h"
#include "Orvel/Audio/DSP/MidSideFromStereoFilter.h"
#include "Orvel/Audio/DSP/StereoFromMonoFilter.h"
#include "PluginsFilters/Tonvar.h"
#include "PluginsFilters/TonvarFusedPath.h"

namespace PluginsFilters
{

// The stereo equalizer: two mono equalizers, channel 1 and channel 2, sharing
// "Limiter", "Oversample", "Non Linear", "Comp-Dist" and "Clip Reset" (stereo
// parameters 0..4); the other thirty mono parameters exist per channel, tagged
// " (L)" (5..34) and " (R)" (35..64).
class CStereoTonvar : public Orvel::Audio::DSP::TFullStereoFromMonoFilter<CTonvar>
{
    typedef Orvel::Audio::DSP::TFullStereoFromMonoFilter<CTonvar> Base;

public:
    static constexpr int kFirstChannelParam = CTonvar::ePre;

    CStereoTonvar();
    CStereoTonvar(const CStereoTonvar& other);
    ~CStereoTonvar() override;

    Orvel::Audio::DSP::IFilter* Clone() const override;
    const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // The "Flat" preset: the defaults of the 65 stereo parameters.
    const Orvel::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
    // The adapter's processing; when the two output streams share no sample,
    // both channels' meters measure side by side after both blocks.
    void Process(const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                 const Orvel::Audio::DSP::IParamsVariations* variations) override;

private:
    std::unique_ptr<Orvel::Audio::DSP::CLegacyPresets> m_presets;
};

// The product's block: the stereo equalizer on mid (channel 1) and side
// (channel 2), with "Center" (index 0) in front of the stereo parameters, which
// read "(M)" and "(S)" instead of "(L)" and "(R)".
class CWideningTonvar : public Orvel::Audio::DSP::TMidSideFromStereoFilter<CStereoTonvar>
{
    typedef Orvel::Audio::DSP::TMidSideFromStereoFilter<CStereoTonvar> Base;

public:
    CWideningTonvar();
    CWideningTonvar(const CWideningTonvar& other);
    ~CWideningTonvar() override;

    Orvel::Audio::DSP::IFilter* Clone() const override;
    const Orvel::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // The "Flat" preset: the defaults of the 66 parameters.
    const Orvel::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override;
    // A block without variations runs through the fused path when the
    // configuration allows (see CTonvarFusedPath), with the same samples and
    // states as the adapter's processing, which runs every other block.
    void Process(const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n,
                 const Orvel::Audio::DSP::IParamsVariations* variations) override;

    // On by default; off, every block takes the adapter's processing (the
    // reference the fused path is tested against).
    void SetFusedPathEnabled(bool enabled) { m_fusedEnabled = enabled; }
    const CTonvarFusedPath& GetFusedPath() const { return m_fused; }

    // The mono equalizers of mid and side.
    CTonvar& GetMid() { return GetInner().GetChannel1(); }
    CTonvar& GetSide() { return GetInner().GetChannel2(); }
    const CTonvar& GetMid() const { return GetInner().GetChannel1(); }
    const CTonvar& GetSide() const { return GetInner().GetChannel2(); }

private:
    std::unique_ptr<Orvel::Audio::DSP::CLegacyPresets> m_presets;
    CTonvarFusedPath m_fused;
    bool m_fusedEnabled = true;
};

} // namespace PluginsFilters
