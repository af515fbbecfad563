#include "Orvel/Audio/DSP/Algorithm/FFT.h"

#include <cmath>
#include <numbers>

namespace Orvel::Audio::DSP::Algorithm
{

namespace
{

// table[2q] = cos(2 pi q / n), table[2q + 1] = sin(2 pi q / n), q < n/2.
void MakeTable(int n, double* table)
{
    const double step = 2.0 * std::numbers::pi / double(n);
    for (int q = 0; q < n / 2; ++q)
    {
        table[2 * q] = std::cos(step * double(q));
        table[2 * q + 1] = std::sin(step * double(q));
    }
}

// Forward complex DFT (kernel exp(-2 pi i j k / m)) of the m interleaved
// complex values of 'a', in place: bit-reversal permutation, then radix-2
// butterflies. The twiddle of a stage of length len at k is q = k n / len in
// the table of the real size n = 2m.
void ComplexFFT(int m, double* a, const double* table)
{
    for (int i = 0, j = 0; i < m; ++i)
    {
        if (i < j)
        {
            const double re = a[2 * i];
            const double im = a[2 * i + 1];
            a[2 * i] = a[2 * j];
            a[2 * i + 1] = a[2 * j + 1];
            a[2 * j] = re;
            a[2 * j + 1] = im;
        }
        int bit = m >> 1;
        while (bit > 0 && (j & bit) != 0)
        {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    const int n = 2 * m;
    for (int len = 2; len <= m; len <<= 1)
    {
        const int half = len / 2;
        const int stride = n / len;
        for (int start = 0; start < m; start += len)
        {
            double* u = a + 2 * start;
            double* v = a + 2 * (start + half);
            for (int k = 0; k < half; ++k)
            {
                const double wr = table[2 * k * stride];
                const double wi = -table[2 * k * stride + 1];
                const double vr = v[2 * k];
                const double vi = v[2 * k + 1];
                const double tr = wr * vr - wi * vi;
                const double ti = wr * vi + wi * vr;
                v[2 * k] = u[2 * k] - tr;
                v[2 * k + 1] = u[2 * k + 1] - ti;
                u[2 * k] += tr;
                u[2 * k + 1] += ti;
            }
        }
    }
}

} // namespace

void RealFFT(int n, double* data, int* work, double* table)
{
    if (n < 2)
        return;
    if (n == 2)
    {
        const double a0 = data[0];
        const double a1 = data[1];
        data[0] = a0 + a1;
        data[1] = a0 - a1;
        return;
    }
    const int quarter = n / 4;
    if (work[0] != quarter)
    {
        MakeTable(n, table);
        work[0] = quarter;
        work[1] = quarter;
    }

    // The even inputs as real parts and the odd ones as imaginary parts of
    // m = n/2 complex values: Z[k] = E[k] + i O[k], E and O the transforms
    // of the even and odd inputs.
    const int m = n / 2;
    ComplexFFT(m, data, table);

    // X[k] = E[k] + exp(-2 pi i k / n) O[k] and X[m - k] = conj(E[k] -
    // exp(-2 pi i k / n) O[k]), with E[k] = (Z[k] + conj Z[m - k]) / 2 and
    // O[k] = (Z[k] - conj Z[m - k]) / 2i. Stored: R = Re X, I = -Im X. At
    // k = m/2 the pair is already in place.
    for (int k = 1; k < m / 2; ++k)
    {
        const int j = m - k;
        const double ar = data[2 * k];
        const double ai = data[2 * k + 1];
        const double br = data[2 * j];
        const double bi = -data[2 * j + 1];
        const double er = 0.5 * (ar + br);
        const double ei = 0.5 * (ai + bi);
        const double orr = 0.5 * (ai - bi);
        const double oi = -0.5 * (ar - br);
        const double wr = table[2 * k];
        const double wi = -table[2 * k + 1];
        const double tr = wr * orr - wi * oi;
        const double ti = wr * oi + wi * orr;
        data[2 * k] = er + tr;
        data[2 * k + 1] = -(ei + ti);
        data[2 * j] = er - tr;
        data[2 * j + 1] = ei - ti;
    }
    const double z0r = data[0];
    const double z0i = data[1];
    data[0] = z0r + z0i;
    data[1] = z0r - z0i;
}

void TFFT<double>::SetCount(int n)
{
    if (n < 0)
        n = 0;
    if (n == m_size)
        return;
    m_size = n;
    m_work.SetSize(int(std::sqrt(float(n))) + 2, true);
    m_table.SetSize(n, true);
    m_work[0] = 0;
    m_work[1] = 0;
}

} // namespace Orvel::Audio::DSP::Algorithm
