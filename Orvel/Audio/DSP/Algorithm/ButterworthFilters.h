#pragma once

#include <cstdint>
#include <memory>

#include "Orvel/Audio/DSP/Algorithm/DoubleBits.h"

// Double-precision cascades of second-order sections with an optional
// first-order section, their Butterworth design as crossovers, and the band
// splitter whose bands sum back to an all-pass version of the input.
//
// A second-order section computes y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2
// (feedback coefficients stored with the sign of an addition), a
// first-order section y = b0 x + b1 x1 + c1 y1. After every section an
// output whose exponent field is 0 or 1 becomes 0 and is stored as y1 = 0; a
// non-finite output is passed on and stored as y1 = 0, so a cascade recovers
// once its input is finite again.

namespace Orvel::Audio::DSP::Algorithm
{

struct SCascadeSection
{
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double c1 = 0.0;
    double c2 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;

    void ResetState() { x1 = x2 = y1 = y2 = 0.0; }

    double Process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        const uint32_t e = DoubleExponentField(y);
        if (e <= 1u)
        {
            y1 = 0.0;
            return 0.0;
        }
        y1 = e == 0x7FFu ? 0.0 : y;
        return y;
    }
};

struct SCascadeFirstOrderSection
{
    double b0 = 0.0;
    double b1 = 0.0;
    double c1 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    void ResetState() { x1 = y1 = 0.0; }

    double Process(double x)
    {
        const double y = b0 * x + b1 * x1 + c1 * y1;
        x1 = x;
        const uint32_t e = DoubleExponentField(y);
        if (e <= 1u)
        {
            y1 = 0.0;
            return 0.0;
        }
        y1 = e == 0x7FFu ? 0.0 : y;
        return y;
    }
};

template <class T> class TFiltersCascade;

// order/2 second-order sections (the capacity, fixed except by assignment),
// of which 'count' are active, and a first-order section that runs after them
// when the order is odd.
template <> class TFiltersCascade<double>
{
public:
    // odd = order & 1, capacity = count = order/2 (a negative order counts as
    // 0), every section zeroed, pole step pi/order.
    explicit TFiltersCascade(int order);
    TFiltersCascade(const TFiltersCascade& other);
    // Reallocates the sections when the capacities differ, then copies the
    // count, every allocated section (coefficients and states), the
    // first-order section, the odd flag and the pole step.
    TFiltersCascade& operator=(const TFiltersCascade& other);
    virtual ~TFiltersCascade();

    bool IsOdd() const { return m_odd; }
    int GetCapacity() const { return m_capacity; }
    int GetCount() const { return m_count; }
    double GetPoleStep() const { return m_poleStep; }
    SCascadeSection* GetSections() { return m_sections.get(); }
    const SCascadeSection* GetSections() const { return m_sections.get(); }
    SCascadeFirstOrderSection& GetFirstOrderSection() { return m_firstOrder; }
    const SCascadeFirstOrderSection& GetFirstOrderSection() const { return m_firstOrder; }

    // Zeroes the states of the active sections and of the first-order
    // section; coefficients stay.
    void ResetState();

protected:
    bool m_odd;
    std::unique_ptr<SCascadeSection[]> m_sections;
    SCascadeFirstOrderSection m_firstOrder;
    int32_t m_capacity;
    int32_t m_count;
    double m_poleStep;
};

template <class T> class TButterworthFilter;

template <> class TButterworthFilter<double> : public TFiltersCascade<double>
{
public:
    // Order 4 by default.
    TButterworthFilter() : TFiltersCascade<double>(4) {}
    explicit TButterworthFilter(int order) : TFiltersCascade<double>(order) {}
    TButterworthFilter(const TButterworthFilter&) = default;
    TButterworthFilter& operator=(const TButterworthFilter&) = default;
    ~TButterworthFilter() override;

    // Pole step pi/order, count min(capacity, order/2); sections that become
    // active start from a zero state (their coefficients stay until the next
    // design) and so does a first-order section that is switched on. Nothing
    // is reallocated. A negative order counts as 0.
    void SetOrder(int order);

    // Copies b0, b1, b2, c1, c2 of the sections active in both cascades and,
    // when this cascade is odd, b0, b1, c1 of the first-order section.
    void CopyCoefficients(const TFiltersCascade<double>& from);

    double ProcessSample(double x)
    {
        SCascadeSection* sections = m_sections.get();
        for (int32_t k = 0; k < m_count; ++k)
            x = sections[k].Process(x);
        if (m_odd)
            x = m_firstOrder.Process(x);
        return x;
    }
};

template <class T> class TButterworthCrossover;

// Low-pass A, low-pass B (the same coefficients) and the all-pass with the
// poles of A. The crossover band is low-pass B (low-pass A (x)).
template <> class TButterworthCrossover<double>
{
public:
    // The three filters of order 0.
    TButterworthCrossover() : m_lowPassA(0), m_lowPassB(0), m_allPass(0) {}

    // Designs the three filters for the angle omega = 2 pi f / fs at the
    // order of low-pass A. The angle is bounded to just below half the sample
    // rate (kMaxAngle) and above kMinCrossoverAngle; NaN counts as the lower
    // bound.
    void SetFrequency(float omega);

    void ResetState()
    {
        m_lowPassA.ResetState();
        m_lowPassB.ResetState();
        m_allPass.ResetState();
    }

    TButterworthFilter<double>& GetLowPassA() { return m_lowPassA; }
    TButterworthFilter<double>& GetLowPassB() { return m_lowPassB; }
    TButterworthFilter<double>& GetAllPass() { return m_allPass; }
    const TButterworthFilter<double>& GetLowPassA() const { return m_lowPassA; }
    const TButterworthFilter<double>& GetLowPassB() const { return m_lowPassB; }
    const TButterworthFilter<double>& GetAllPass() const { return m_allPass; }

    // Sets the order of the three filters.
    void SetOrder(int order)
    {
        m_lowPassA.SetOrder(order);
        m_lowPassB.SetOrder(order);
        m_allPass.SetOrder(order);
    }

private:
    TButterworthFilter<double> m_lowPassA;
    TButterworthFilter<double> m_lowPassB;
    TButterworthFilter<double> m_allPass;
};

// Smallest crossover angle a design uses (a crossover at 0 would put its
// poles on the unit circle): 2 pi 1e-5, 0.44 Hz at 44.1 kHz.
constexpr float kMinCrossoverAngle = 6.2831853e-5f;

template <class T> class TBandSplitter;

// Cuts one channel into up to allocated crossovers + 1 bands.
template <> class TBandSplitter<double>
{
public:
    // Allocates 'crossovers' crossovers and crossovers - 1 compensation
    // filters, every cascade with room for 'maxOrder' (at least 0); no
    // crossover is active.
    explicit TBandSplitter(int crossovers = 4, int maxOrder = 8);
    TBandSplitter(const TBandSplitter& other);
    TBandSplitter& operator=(const TBandSplitter&) = delete;
    ~TBandSplitter();

    int GetAllocatedCrossovers() const { return m_allocatedCrossovers; }
    int GetActiveCrossovers() const { return m_activeCrossovers; }
    int GetActiveCompensationFilters() const { return m_activeCompensation; }
    int GetAllocatedCompensationFilters() const { return m_allocatedCompensation; }
    // bands - 1 active crossovers and bands - 2 compensation filters, each
    // limited to [0, allocated].
    void SetBandCount(int bands);

    TButterworthCrossover<double>& GetCrossover(int i) { return m_crossovers[i]; }
    const TButterworthCrossover<double>& GetCrossover(int i) const { return m_crossovers[i]; }
    TButterworthFilter<double>& GetCompensationFilter(int j) { return m_compensation[j]; }
    const TButterworthFilter<double>& GetCompensationFilter(int j) const { return m_compensation[j]; }

    // Zeroes the states of every allocated crossover and compensation filter.
    void ResetState();

    // Writes active crossovers + 1 band values: every band but the last is
    // the input of its crossover low-passed twice, the rest carries on
    // through the crossover's all-pass to the next one.
    void Split(double x, double* bands)
    {
        double r = x;
        for (int32_t i = 0; i < m_activeCrossovers; ++i)
        {
            TButterworthCrossover<double>& crossover = m_crossovers[i];
            const double band =
                crossover.GetLowPassB().ProcessSample(crossover.GetLowPassA().ProcessSample(r));
            bands[i] = band;
            r = crossover.GetAllPass().ProcessSample(r) - band;
        }
        bands[m_activeCrossovers] = r;
    }

    // Sums active crossovers + 1 (processed) band values back, running the
    // partial sum through the compensation filters: with unprocessed bands
    // the result is the input through the all-pass of every crossover.
    double SumBands(const double* bands)
    {
        double s = 0.0;
        const int32_t e = m_activeCompensation;
        for (int32_t j = 0; j < e; ++j)
            s = m_compensation[j].ProcessSample(s + bands[j]);
        s = s + bands[e];
        if (m_activeCrossovers >= 1)
            s = s + bands[e + 1];
        return s;
    }

private:
    std::unique_ptr<TButterworthCrossover<double>[]> m_crossovers;
    int32_t m_allocatedCrossovers;
    int32_t m_activeCrossovers;
    std::unique_ptr<TButterworthFilter<double>[]> m_compensation;
    int32_t m_allocatedCompensation;
    int32_t m_activeCompensation;
};

// Copies the coefficients of the three filters of crossover i and, for
// i >= 1, of compensation filter i - 1, from one splitter to the other.
void CopyBandSplitFilters(TBandSplitter<double>& to, int i, const TBandSplitter<double>& from);

} // namespace Orvel::Audio::DSP::Algorithm
