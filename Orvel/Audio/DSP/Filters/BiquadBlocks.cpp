/*
 * Supplies the shelf, pass and peak blocks with input descriptors, heap copies and product
 * descriptors. Builder functions fill the descriptor tables, each table lives in a function-local
 * static, and the constructors assign it to m_inputParamsInfo, so blocks of one kind start from
 * the same descriptors. The row order is a contract: the designs in BiquadDesigns.h read a value
 * vector by index in this same order.
 */
#include <new>

#include "Orvel/Audio/DSP/Filters/FilterParams.h"
#include "Orvel/Audio/DSP/Filters/PassFilters.h"
#include "Orvel/Audio/DSP/Filters/PeakFilter.h"
#include "Orvel/Audio/DSP/Filters/ShelfFilters.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"

namespace Orvel::Audio::DSP::Filters
{

namespace
{

using DataModel::Objects::CProductInfo;

constexpr const char* kLegalNotice = "Widening Tonvar DSP library";

CParamsInfoCollection BuildShelfParams()
{
    CParamsInfoCollection table;
    table.SetSize(2);
    // TShelfDesign::Convert reads value 0 as the frequency and value 1 as the gain, and ignores a
    // vector shorter than its kValueCount of 2. Size and row order must change in both places
    // together.
    table.GetElement(0) = ContinuousParam(10.0f, 22000.0f, 500.0f, "Frequency", "Hz");
    table.GetElement(1) = ContinuousParam(-40.0f, 40.0f, 0.0f, "Gain", "dB");
    return table;
}

CParamsInfoCollection BuildPassParams()
{
    CParamsInfoCollection table;
    table.SetSize(1);
    table.GetElement(0) = ContinuousParam(10.0f, 22000.0f, 500.0f, "Frequency", "Hz");
    return table;
}

CParamsInfoCollection BuildPeakParams()
{
    CParamsInfoCollection table;
    table.SetSize(3);
    table.GetElement(0) = ContinuousParam(20.0f, 16000.0f, 500.0f, "Frequency", "Hz");
    // SPeakDesign::Convert halves this value, so 1 octave is stored as h = 0.5. It sits between
    // frequency and gain, which makes the gain value 2 here but value 1 for the shelves.
    table.GetElement(1) = ContinuousParam(0.01f, 5.0f, 1.0f, "Bandwidth", "Octave");
    table.GetElement(2) = ContinuousParam(-40.0f, 40.0f, 0.0f, "Gain", "dB");
    return table;
}

const CParamsInfoCollection& ShelfParams()
{
    // C++ runs this initialization once, even when the first calls come from several threads;
    // later calls only return the reference.
    static const CParamsInfoCollection table = BuildShelfParams();
    return table;
}

const CParamsInfoCollection& PassParams()
{
    static const CParamsInfoCollection table = BuildPassParams();
    return table;
}

const CParamsInfoCollection& PeakParams()
{
    static const CParamsInfoCollection table = BuildPeakParams();
    return table;
}

} // namespace

CHighShelfFilter::CHighShelfFilter()
{
    m_inputParamsInfo = ShelfParams();
}

IFilter* CHighShelfFilter::Clone() const
{
    // The nothrow form yields null when the block's storage cannot be allocated, so callers test
    // the result before using it.
    return new (std::nothrow) CHighShelfFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CHighShelfFilter::GetProductInfo() const
{
    // Static because a reference is returned: the descriptor has to outlive both the call and the
    // block.
    static const CProductInfo info("High Shelf Filter", "1.0", kLegalNotice, "");
    return info;
}

CLowShelfFilter::CLowShelfFilter()
{
    m_inputParamsInfo = ShelfParams();
}

IFilter* CLowShelfFilter::Clone() const
{
    return new (std::nothrow) CLowShelfFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CLowShelfFilter::GetProductInfo() const
{
    static const CProductInfo info("Low Shelf Filter", "1.0", kLegalNotice, "");
    return info;
}

CHighPassFilter::CHighPassFilter()
{
    m_inputParamsInfo = PassParams();
}

IFilter* CHighPassFilter::Clone() const
{
    return new (std::nothrow) CHighPassFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CHighPassFilter::GetProductInfo() const
{
    static const CProductInfo info("High Pass Filter", "1.0", kLegalNotice, "");
    return info;
}

CLowPassFilter::CLowPassFilter()
{
    // Low pass and high pass share the one-row table, so a single frequency value is a complete
    // vector for either.
    m_inputParamsInfo = PassParams();
}

IFilter* CLowPassFilter::Clone() const
{
    return new (std::nothrow) CLowPassFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CLowPassFilter::GetProductInfo() const
{
    static const CProductInfo info("Low Pass Filter", "1.0", kLegalNotice, "");
    return info;
}

CPeakFilter::CPeakFilter()
{
    m_inputParamsInfo = PeakParams();
}

IFilter* CPeakFilter::Clone() const
{
    return new (std::nothrow) CPeakFilter(*this);
}

const DataModel::Objects::IConstProductInfo& CPeakFilter::GetProductInfo() const
{
    static const CProductInfo info("Peak Filter", "1.0", kLegalNotice, "");
    return info;
}

} // namespace Orvel::Audio::DSP::Filters
