/*
 * Builds Butterworth low-pass cascades of any order, the matching all-passes, and a splitter that
 * holds a row of such crossovers with compensation filters. Storage is allocated on construction,
 * or on assignment between cascades of different capacity; changing the order or the band count
 * only moves the active counts within it. SetOrder fixes the pole spacing and SetFrequency
 * computes coefficients from it, so a new order needs a new SetFrequency or CopyCoefficients call
 * afterwards. Coefficients and signal histories are handled separately, which lets a filter be
 * retuned without clearing what it has processed.
 */
#include "Orvel/Audio/DSP/Algorithm/ButterworthFilters.h"

#include <cmath>
#include <numbers>

#include "Orvel/Audio/DSP/Algorithm/BiquadDesign.h"

namespace Orvel::Audio::DSP::Algorithm
{

// ---- TFiltersCascade ---------------------------------------------------------

TFiltersCascade<double>::TFiltersCascade(int order)
    : m_odd((order & 1) != 0 && order > 0), m_capacity(order > 0 ? order / 2 : 0), m_count(m_capacity),
      m_poleStep(order > 0 ? std::numbers::pi / double(order) : 0.0)
{
    // An order of 5 gives two second-order sections, the first-order one and a pole step of pi /
    // 5. An order of 0 or below gives an empty array, no first-order section and a step of 0.
    m_sections.reset(new SCascadeSection[size_t(m_capacity)]());
}

TFiltersCascade<double>::TFiltersCascade(const TFiltersCascade& other)
    : m_odd(false), m_capacity(0), m_count(0), m_poleStep(0.0)
{
    // Starts as an empty cascade, so the assignment below sees a valid capacity of 0 and allocates
    // only if the other one has sections.
    m_sections.reset(new SCascadeSection[0]());
    *this = other;
}

TFiltersCascade<double>& TFiltersCascade<double>::operator=(const TFiltersCascade& other)
{
    if (this == &other)
        return *this;
    // Equal capacities reuse the array. Otherwise the new array is allocated before any member
    // changes, so an allocation that throws leaves this cascade as it was.
    if (m_capacity != other.m_capacity)
    {
        m_sections.reset(new SCascadeSection[size_t(other.m_capacity)]());
        m_capacity = other.m_capacity;
    }
    m_count = other.m_count;
    // Copies up to the capacity, not just the active count, so the inactive sections match as
    // well.
    for (int32_t k = 0; k < m_capacity; ++k)
        m_sections[k] = other.m_sections[k];
    m_firstOrder = other.m_firstOrder;
    m_odd = other.m_odd;
    m_poleStep = other.m_poleStep;
    return *this;
}

TFiltersCascade<double>::~TFiltersCascade() {}

void TFiltersCascade<double>::ResetState()
{
    // Inactive sections are left alone here; SetOrder clears them when they come into use.
    for (int32_t k = 0; k < m_count; ++k)
        m_sections[k].ResetState();
    m_firstOrder.ResetState();
}

// ---- TButterworthFilter ------------------------------------------------------

TButterworthFilter<double>::~TButterworthFilter() {}

// Changes the active order without allocating: the number of second-order sections is limited to
// the capacity. Coefficients are not touched.
void TButterworthFilter<double>::SetOrder(int order)
{
    if (order < 0)
        order = 0;
    m_poleStep = order > 0 ? std::numbers::pi / double(order) : 0.0;
    int32_t count = order / 2;
    if (count > m_capacity)
        count = m_capacity;
    // Only sections that become active are cleared; those already running keep their histories.
    // Going from order 2 to 6 clears sections 1 and 2 and leaves section 0. This has to run while
    // m_count still holds the old count.
    for (int32_t k = m_count; k < count; ++k)
        m_sections[k].ResetState();
    m_count = count;
    const bool odd = (order & 1) != 0;
    // The same rule for the first-order section: it is cleared only when the order turns from even
    // to odd, so m_odd must be updated after this test.
    if (odd && !m_odd)
        m_firstOrder.ResetState();
    m_odd = odd;
}

// Takes over coefficients only, so this filter's histories, order and pole step stay. The smaller
// of the two counts bounds the copy, while this filter's own parity decides about the first-order
// section.
void TButterworthFilter<double>::CopyCoefficients(const TFiltersCascade<double>& from)
{
    const int32_t count = m_count < from.GetCount() ? m_count : from.GetCount();
    const SCascadeSection* source = from.GetSections();
    for (int32_t k = 0; k < count; ++k)
    {
        SCascadeSection& s = m_sections[k];
        s.b0 = source[k].b0;
        s.b1 = source[k].b1;
        s.b2 = source[k].b2;
        s.c1 = source[k].c1;
        s.c2 = source[k].c2;
    }
    if (m_odd)
    {
        const SCascadeFirstOrderSection& f = from.GetFirstOrderSection();
        m_firstOrder.b0 = f.b0;
        m_firstOrder.b1 = f.b1;
        m_firstOrder.c1 = f.c1;
    }
}

// ---- TButterworthCrossover ---------------------------------------------------

void TButterworthCrossover<double>::SetFrequency(float omega)
{
    // Written as a negated comparison so that a NaN also becomes the minimum angle.
    if (!(omega >= kMinCrossoverAngle))
        omega = kMinCrossoverAngle;
    omega = BoundAngle(omega);
    const double s = std::sin(double(omega));
    const double c = std::cos(double(omega));
    const int32_t n = m_lowPassA.GetCount();
    const double poleStep = m_lowPassA.GetPoleStep();
    SCascadeSection* lp = m_lowPassA.GetSections();
    SCascadeSection* ap = m_allPass.GetSections();
    const int32_t apCount = m_allPass.GetCount();
    for (int32_t k = 0; k < n; ++k)
    {
        // The Butterworth pole angles: for order 4 they are pi / 8 and 3 pi / 8, with sines 0.383
        // and 0.924, which are 1 / (2 Q) for Q = 1.307 and 0.541. For order 2 the only sine is
        // 0.707 and the section equals ComputeLowPass.
        const double theta = (double(k) + 0.5) * poleStep;
        const double alpha = std::sin(theta) * s;
        const double g = 1.0 / (1.0 + alpha);
        SCascadeSection& l = lp[k];
        l.b1 = (1.0 - c) * g;
        l.b0 = l.b1 * 0.5;
        l.b2 = l.b0;
        l.c1 = 2.0 * c * g;
        l.c2 = (alpha - 1.0) * g;
        if (k < apCount)
        {
            SCascadeSection& a = ap[k];
            // The all-pass numerator is its denominator in reverse order, which gives a gain of 1
            // at every frequency; b2 is 1 up to rounding. Sharing the low-pass poles gives it the
            // phase of two such low-passes in series.
            a.b0 = -l.c2;
            a.b1 = -l.c1;
            a.b2 = (1.0 + alpha) * g;
            a.c1 = l.c1;
            a.c2 = l.c2;
        }
    }
    if (m_lowPassA.IsOdd())
    {
        // The bilinear one-pole low-pass, with tan(w / 2) written as s / (1 + c). At w = pi / 2, v
        // is 0.5, both b coefficients are 0.5 and c1 is 0, and the all-pass becomes a plain
        // one-sample delay.
        const double v = 1.0 / (c + s + 1.0);
        SCascadeFirstOrderSection& l = m_lowPassA.GetFirstOrderSection();
        l.b0 = s * v;
        l.b1 = l.b0;
        l.c1 = (c - s + 1.0) * v;
        SCascadeFirstOrderSection& a = m_allPass.GetFirstOrderSection();
        a.b0 = (s - (c + 1.0)) * v;
        a.b1 = 1.0;
        a.c1 = -a.b0;
    }
    // Must come last, since it copies the finished sections. The second low-pass gets equal
    // coefficients but keeps its own histories.
    m_lowPassB.CopyCoefficients(m_lowPassA);
}

// ---- TBandSplitter -----------------------------------------------------------

TBandSplitter<double>::TBandSplitter(int crossovers, int maxOrder)
    : m_allocatedCrossovers(crossovers > 0 ? crossovers : 0), m_activeCrossovers(0),
      m_allocatedCompensation(crossovers > 1 ? crossovers - 1 : 0), m_activeCompensation(0)
{
    // Assigning the model gives every filter its own storage for the highest order, so later
    // SetOrder calls need no allocation. The active counts stay 0 until SetBandCount is called.
    const TButterworthFilter<double> model(maxOrder > 0 ? maxOrder : 0);
    m_crossovers.reset(new TButterworthCrossover<double>[size_t(m_allocatedCrossovers)]);
    for (int32_t i = 0; i < m_allocatedCrossovers; ++i)
    {
        m_crossovers[i].GetLowPassA() = model;
        m_crossovers[i].GetLowPassB() = model;
        m_crossovers[i].GetAllPass() = model;
    }
    m_compensation.reset(new TButterworthFilter<double>[size_t(m_allocatedCompensation)]);
    for (int32_t j = 0; j < m_allocatedCompensation; ++j)
        m_compensation[j] = model;
}

TBandSplitter<double>::TBandSplitter(const TBandSplitter& other)
    : m_allocatedCrossovers(other.m_allocatedCrossovers), m_activeCrossovers(other.m_activeCrossovers),
      m_allocatedCompensation(other.m_allocatedCompensation), m_activeCompensation(other.m_activeCompensation)
{
    m_crossovers.reset(new TButterworthCrossover<double>[size_t(m_allocatedCrossovers)]);
    for (int32_t i = 0; i < m_allocatedCrossovers; ++i)
    {
        // Cascade assignment copies the section arrays, so the two splitters share no storage.
        m_crossovers[i].GetLowPassA() = other.m_crossovers[i].GetLowPassA();
        m_crossovers[i].GetLowPassB() = other.m_crossovers[i].GetLowPassB();
        m_crossovers[i].GetAllPass() = other.m_crossovers[i].GetAllPass();
    }
    m_compensation.reset(new TButterworthFilter<double>[size_t(m_allocatedCompensation)]);
    for (int32_t j = 0; j < m_allocatedCompensation; ++j)
        m_compensation[j] = other.m_compensation[j];
}

TBandSplitter<double>::~TBandSplitter() {}

// Bands need one crossover fewer, and compensation filters one fewer again: 4 bands use 3 and 2, 1
// band uses none. Both counts are limited to what was allocated, and no history is cleared.
void TBandSplitter<double>::SetBandCount(int bands)
{
    int32_t crossovers = bands - 1;
    crossovers =
        crossovers < 0 ? 0 : (crossovers > m_allocatedCrossovers ? m_allocatedCrossovers : crossovers);
    m_activeCrossovers = crossovers;
    int32_t compensation = crossovers - 1;
    compensation = compensation < 0
                       ? 0
                       : (compensation > m_allocatedCompensation ? m_allocatedCompensation : compensation);
    m_activeCompensation = compensation;
}

void TBandSplitter<double>::ResetState()
{
    // Runs over the allocated filters, not just the active ones, so those that a later
    // SetBandCount brings in are covered too.
    for (int32_t i = 0; i < m_allocatedCrossovers; ++i)
        m_crossovers[i].ResetState();
    for (int32_t j = 0; j < m_allocatedCompensation; ++j)
        m_compensation[j].ResetState();
}

// Copies the coefficients of crossover i and leaves the histories of the target alone. The index
// must be valid in both splitters.
void CopyBandSplitFilters(TBandSplitter<double>& to, int i, const TBandSplitter<double>& from)
{
    to.GetCrossover(i).GetLowPassA().CopyCoefficients(from.GetCrossover(i).GetLowPassA());
    to.GetCrossover(i).GetLowPassB().CopyCoefficients(from.GetCrossover(i).GetLowPassB());
    to.GetCrossover(i).GetAllPass().CopyCoefficients(from.GetCrossover(i).GetAllPass());
    // Compensation filter i - 1 goes with crossover i, so crossover 0 has none.
    if (i >= 1)
        to.GetCompensationFilter(i - 1).CopyCoefficients(from.GetCompensationFilter(i - 1));
}

} // namespace Orvel::Audio::DSP::Algorithm
