#include "PluginsFilters/HalfBandFilter.h"

#include <bit>
#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/FloatBits.h"

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

constexpr int kInitialSections = 6;

// True for a double whose biased exponent is 0 or 1: zero, subnormal or
// below 2^-1021 in magnitude.
inline bool IsTinyDouble(double value)
{
    return ((std::bit_cast<uint64_t>(value) >> 52) & 0x7FFu) <= 1u;
}

inline double ProcessSection(SAllpassSection& s, double x)
{
    s.x2 = s.x1;
    s.x1 = s.x0;
    s.x0 = x;
    s.y2 = s.y1;
    s.y1 = s.y0;
    double y = s.a * (x - s.y2) + s.x2;
    if (IsTinyDouble(y))
        y = 0.0;
    s.y0 = y;
    return y;
}

} // namespace

CAllpassChain::CAllpassChain() : m_sections(kInitialSections) {}

void CAllpassChain::SetCoefficients(const double* coefficients, int count)
{
    if (count < 0 || coefficients == nullptr)
        count = 0;
    const int present = m_sections.GetCount();
    m_sections.SetSize(count, false);
    for (int i = present; i < count; ++i)
        m_sections[i] = SAllpassSection();
    for (int i = 0; i < count; ++i)
        m_sections[i].a = coefficients[i];
}

float CAllpassChain::Process(float sample)
{
    double v = static_cast<double>(sample);
    SAllpassSection* sections = m_sections.GetData();
    const int count = m_sections.GetCount();
    for (int i = 0; i < count; ++i)
        v = ProcessSection(sections[i], v);
    const float result = static_cast<float>(v);
    return HasZeroExponent(result) ? 0.0f : result;
}

void CAllpassChain::Reset()
{
    for (SAllpassSection& s : m_sections)
    {
        const double a = s.a;
        s = SAllpassSection();
        s.a = a;
    }
}

void CHalfBandFilter::SetCoefficients(const double* a, int countA, const double* b, int countB)
{
    m_a.SetCoefficients(a, countA);
    m_b.SetCoefficients(b, countB);
}

void CHalfBandFilter::Reset()
{
    m_a.Reset();
    m_b.Reset();
    m_p = 0.0;
}

double CHalfBandFilter::Step(float x)
{
    const double a = static_cast<double>(m_a.Process(x));
    const double h = (a + m_p) * 0.5;
    m_p = static_cast<double>(m_b.Process(x));
    return h;
}

void CHalfBandFilter::Upsample(float x, float& u0, float& u1)
{
    u0 = 2.0f * static_cast<float>(Step(x));
    u1 = 2.0f * static_cast<float>(Step(0.0f));
}

float CHalfBandFilter::Downsample(float u0, float u1)
{
    const float d = static_cast<float>(Step(u0));
    m_a.Process(u1);
    m_p = static_cast<double>(m_b.Process(u1));
    return d;
}

} // namespace Orvel::Audio::DSP::Algorithm
