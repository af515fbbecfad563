#pragma once

#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/Core/Dirty.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/Math/ConstantFunction.h"

namespace Orvel::Audio::DSP::Filters
{

// A plain gain stage. Input: 0 "Gain" (dB, -60 to 60, default 0). Curves: [0]
// the linear gain as a flat line, [1] the phase, a flat 0. One input and one
// output channel; no state, no tail.
//
// The gain factors: g0 in force, g1 and g2 its per-sample ratios along a
// ramp, so the gain moves linearly in dB. A new block has g0 = g1 = g2 = 1.
// The parameter entries handed to Process are converted whatever the sample
// rate (a gain needs none); only SetInputParams waits for a sample rate.
class CGain : public CBaseCoreDSPFilter
{
public:
    enum
    {
        eGain = 0,
        eParamCount
    };

    CGain();
    // Copies the base and the gain factors; the copy's curves are its own
    // and its dirty flags start clear.
    CGain(const CGain& other);
    CGain& operator=(const CGain& other);
    ~CGain() override;

    IFilter* Clone() const override;
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override;
    // While the sample rate is 0 nothing changes; otherwise a vector of
    // exactly one value G sets g0 = 10^(G / 20).
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override;
    // Converts entries 0 .. min(count, 3) - 1 of the variations into g0 ..
    // g2, then multiplies stream 0 by the gain, sample by sample along the
    // ramp.
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override;
    const IConstCurves& GetOutputCurves() const override { return m_outputCurves; }
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_curvesDirty; }

    // Gain factor i (0, 1 or 2).
    float GetFactor(int i) const { return m_factors[i]; }

    // The two curve descriptors of the gain stage.
    static const CCurvesInfoCollection& GetGainCurvesInfo();

protected:
    // The gain curve takes g0 when it differs (and sets dirty flag 0); the
    // phase curve is set to 0.
    void UpdateOutputCurves() override;

private:
    // g_i from a vector of exactly one value; any other vector is ignored.
    void ConvertParams(const Containers::TIConstValueVector<float>& values, int i);
    void WireCurves();

    float m_factors[3] = {1.0f, 1.0f, 1.0f};
    Math::CConstantFunction m_gainCurve;
    Math::CConstantFunction m_phaseCurve;
    Containers::TPointersValueVector<const Math::IFunction> m_outputCurves;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curvesDirty;
};

} // namespace Orvel::Audio::DSP::Filters
