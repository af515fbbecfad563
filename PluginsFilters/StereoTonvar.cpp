#include "PluginsFilters/StereoTonvar.h"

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
    static const CLegacyPreset flat(0, defaults, "Flat", "");
    return std::make_unique<CLegacyPresets>(1, &flat);
}

std::unique_ptr<CLegacyPresets> WideningPresets(const IFilter& filter)
{
    const CParamsValues defaults = DefaultsOf(filter);
    static const CLegacyPreset flat(0, defaults, "Flat", "");
    return std::make_unique<CLegacyPresets>(1, &flat);
}

} // namespace

CStereoTonvar::CStereoTonvar() : Base(kFirstChannelParam, -1)
{
    m_presets = StereoPresets(*this);
}

CStereoTonvar::CStereoTonvar(const CStereoTonvar& other) : IFilter(), Base(other)
{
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

CWideningTonvar::CWideningTonvar(const CWideningTonvar& other) : IFilter(), Base(other)
{
    m_presets = WideningPresets(*this);
}

CWideningTonvar::~CWideningTonvar() {}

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
