/*
 * Builds a two-channel equalizer from two mono ones, and a mid/side version on top of it. The
 * stereo block uses CTonvar::ProcessPair when no parameter moves and the streams can't disturb
 * each other, else the base adapter. The mid/side block offers each steady block to its fused path
 * and falls back to the adapter when that declines. Every constructor builds its preset last,
 * because the defaults are read from the parameter list that the base constructor sets up.
 */
#include "PluginsFilters/StereoTonvar.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace PluginsFilters
{

using namespace Orvel;
using namespace Orvel::Audio::DSP;

namespace
{

constexpr const char* kLegalNotice = "Widening Tonvar equalizer";

// The defaults of a form's own input list, in index order.
CParamsValues DefaultsOf(const IFilter& filter)
{
    const IConstParamsInfo& info = filter.GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < values.GetCount(); ++i)
        if (const DataModel::Objects::IConstParamInfo* p = info.GetAt(i))
            values.SetValue(i, p->GetDefault());
    return values;
}

std::unique_ptr<CLegacyPresets> StereoPresets(const IFilter& filter)
{
    const CParamsValues defaults = DefaultsOf(filter);
    // Built once, from the first filter to get here, and shared by later instances; this relies on
    // equal defaults in every stereo equalizer.
    static const CLegacyPreset flat(0, defaults, "Flat", "");
    return std::make_unique<CLegacyPresets>(1, &flat);
}

std::unique_ptr<CLegacyPresets> WideningPresets(const IFilter& filter)
{
    const CParamsValues defaults = DefaultsOf(filter);
    // Separate from the stereo preset, since this filter's list has one parameter more.
    static const CLegacyPreset flat(0, defaults, "Flat", "");
    return std::make_unique<CLegacyPresets>(1, &flat);
}

// Whether two streams hold no common sample among their first n.
bool SharesNoSample(const IAudioStream* a, const IAudioStream* b, int n)
{
    if (!a || !b || !a->GetData() || !b->GetData() || n <= 0)
        return true;
    // Addresses are compared as integers, because ordering pointers into different buffers isn't
    // defined.
    const std::intptr_t pa = reinterpret_cast<std::intptr_t>(a->GetData());
    const std::intptr_t pb = reinterpret_cast<std::intptr_t>(b->GetData());
    const std::intptr_t sa = std::intptr_t(a->GetStride()) * std::intptr_t(sizeof(float));
    const std::intptr_t sb = std::intptr_t(b->GetStride()) * std::intptr_t(sizeof(float));
    // The last sample lies n - 1 strides on; a negative stride puts it below the first, hence min
    // and max.
    const std::intptr_t ea = pa + sa * (n - 1);
    const std::intptr_t eb = pb + sb * (n - 1);
    const std::intptr_t loA = std::min(pa, ea), hiA = std::max(pa, ea);
    const std::intptr_t loB = std::min(pb, eb), hiB = std::max(pb, eb);
    // When the ranges do meet, interleaving decides: starts 4 bytes apart with a stride of 8 give
    // 4 % 8 = 4, so nothing is shared. With a stride of 4 the remainder is 0 and sharing is
    // assumed.
    if (hiA < loB || hiB < loA)
        return true;
    // Interleaved channels: the same stride, starting between each other's samples.
    return sa == sb && sa != 0 && (pb - pa) % sa != 0;
}

} // namespace

void CStereoTonvar::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                            const IParamsVariations* variations)
{
    const bool defer = outputs.GetCount() >= 2 && SharesNoSample(outputs.GetAt(0), outputs.GetAt(1), n);
    m_channel1.SetMeterDeferred(defer);
    m_channel2.SetMeterDeferred(defer);
    // Without variations both channels run side by side: the same as one after
    // the other while channel 2 reads nothing that channel 1 writes.
    if (defer && (!variations || variations->GetCount() <= 0) &&
        (inputs.GetCount() < 2 || SharesNoSample(inputs.GetAt(1), outputs.GetAt(0), n)))
    {
        // A missing input becomes a null stream, for which CTonvar::BeginBlock puts in silence.
        IAudioStream* in0 = inputs.GetCount() > 0 ? const_cast<IAudioStream*>(inputs.GetAt(0)) : nullptr;
        IAudioStream* in1 = inputs.GetCount() > 1 ? const_cast<IAudioStream*>(inputs.GetAt(1)) : nullptr;
        const CAudioStreamToStreams inList0(in0), inList1(in1);
        CAudioStreamToStreams outList0(outputs.GetAt(0)), outList1(outputs.GetAt(1));
        CTonvar::ProcessPair(m_channel1, inList0, outList0, m_channel2, inList1, outList1, n);
    }
    else
        Base::Process(inputs, outputs, n, variations);
    // Later calls on a single channel must meter within their own block again. The measuring has
    // to happen before returning, as the pending meters point into this call's output buffers.
    m_channel1.SetMeterDeferred(false);
    m_channel2.SetMeterDeferred(false);
    CTonvar::MeasureDeferred(m_channel1, m_channel2);
}

CStereoTonvar::CStereoTonvar() : Base(kFirstChannelParam, -1)
{
    m_presets = StereoPresets(*this);
}

CStereoTonvar::CStereoTonvar(const CStereoTonvar& other) : IFilter(), Base(other)
{
    // The preset holder is a unique_ptr and can't be copied, so the copy makes its own.
    m_presets = StereoPresets(*this);
}

CStereoTonvar::~CStereoTonvar() {}

IFilter* CStereoTonvar::Clone() const
{
    return new (std::nothrow) CStereoTonvar(*this);
}

const DataModel::Objects::IConstProductInfo& CStereoTonvar::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Stereo Tonvar", "3.0", kLegalNotice,
                                                       "Stereo Parametric Equalizer");
    return info;
}

const ILegacyPresets& CStereoTonvar::GetLegacyPresets() const
{
    return *m_presets;
}

CWideningTonvar::CWideningTonvar()
{
    m_presets = WideningPresets(*this);
}

// The fused path isn't copied but starts fresh; only the switch that enables it carries over.
CWideningTonvar::CWideningTonvar(const CWideningTonvar& other)
    : IFilter(), Base(other), m_fusedEnabled(other.m_fusedEnabled)
{
    m_presets = WideningPresets(*this);
}

CWideningTonvar::~CWideningTonvar() {}

void CWideningTonvar::Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                              const IParamsVariations* variations)
{
    // A false result from the fused path means that the adapter has to process the block.
    if (m_fusedEnabled && (!variations || variations->GetCount() <= 0) &&
        m_fused.Process(GetMid(), GetSide(), m_center[0], inputs, outputs, n))
        return;
    Base::Process(inputs, outputs, n, variations);
}

IFilter* CWideningTonvar::Clone() const
{
    return new (std::nothrow) CWideningTonvar(*this);
}

const DataModel::Objects::IConstProductInfo& CWideningTonvar::GetProductInfo() const
{
    static const DataModel::Objects::CProductInfo info("Widening Tonvar", "1", kLegalNotice,
                                                       "Mid/Side Parametric Equalizer");
    return info;
}

const ILegacyPresets& CWideningTonvar::GetLegacyPresets() const
{
    return *m_presets;
}

} // namespace PluginsFilters
