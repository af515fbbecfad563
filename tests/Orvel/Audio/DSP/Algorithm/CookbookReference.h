#pragma once

// Test-side references for second-order sections: the cookbook designs in
// their textbook form (unnormalized a0, a1, a2 with the sign of the transfer
// function's denominator), the transfer function evaluated on the unit
// circle, and measurements of a processed impulse response.

#include <cmath>
#include <complex>
#include <vector>

namespace Orvel::Testing::Biquad
{

constexpr double kPi = 3.14159265358979323846;

struct SSection
{
    double b0, b1, b2, a0, a1, a2;
};

inline double Omega(double frequency, double sampleRate)
{
    return 2.0 * kPi * frequency / sampleRate;
}

// Slope 1 shelves.
inline SSection HighShelf(double w0, double gaindB)
{
    const double a = std::pow(10.0, gaindB / 40.0);
    const double alpha = std::sin(w0) / 2.0 * std::sqrt(2.0);
    const double c = std::cos(w0);
    const double k = 2.0 * std::sqrt(a) * alpha;
    return {a * ((a + 1) + (a - 1) * c + k), -2 * a * ((a - 1) + (a + 1) * c),
            a * ((a + 1) + (a - 1) * c - k), (a + 1) - (a - 1) * c + k,
            2 * ((a - 1) - (a + 1) * c),     (a + 1) - (a - 1) * c - k};
}

inline SSection LowShelf(double w0, double gaindB)
{
    const double a = std::pow(10.0, gaindB / 40.0);
    const double alpha = std::sin(w0) / 2.0 * std::sqrt(2.0);
    const double c = std::cos(w0);
    const double k = 2.0 * std::sqrt(a) * alpha;
    return {a * ((a + 1) - (a - 1) * c + k), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - k),
            (a + 1) + (a - 1) * c + k,       -2 * ((a - 1) + (a + 1) * c),    (a + 1) + (a - 1) * c - k};
}

inline SSection LowPass(double w0, double q)
{
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

inline SSection HighPass(double w0, double q)
{
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

inline SSection Peak(double w0, double q, double gaindB)
{
    const double a = std::pow(10.0, gaindB / 40.0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    return {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
}

// H(e^jw).
inline std::complex<double> Response(const SSection& s, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * w);
    return (s.b0 + s.b1 * z1 + s.b2 * z2) / (s.a0 + s.a1 * z1 + s.a2 * z2);
}

// H(e^jw) of a section given as the difference equation's coefficients
// y = b0 x + b1 x1 + b2 x2 + o1 y1 + o2 y2.
inline std::complex<double> EquationResponse(double b0, double b1, double b2, double o1, double o2, double w)
{
    return Response(SSection{b0, b1, b2, 1.0, -o1, -o2}, w);
}

// The larger pole magnitude of 1 - o1 z^-1 - o2 z^-2.
inline double PoleRadius(double o1, double o2)
{
    const std::complex<double> d = std::sqrt(std::complex<double>(o1 * o1 + 4.0 * o2, 0.0));
    const double r1 = std::abs((o1 + d) / 2.0);
    const double r2 = std::abs((o1 - d) / 2.0);
    return r1 > r2 ? r1 : r2;
}

// Sum of h[n] e^-jwn over a measured impulse response.
inline std::complex<double> MeasuredResponse(const std::vector<float>& impulseResponse, double w)
{
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += static_cast<double>(impulseResponse[n]) * std::polar(1.0, -w * static_cast<double>(n));
    return sum;
}

inline double ToDecibels(double magnitude)
{
    return 20.0 * std::log10(magnitude);
}

// Difference of two angles in radians, brought into (-pi, pi].
inline double AngleDifference(double a, double b)
{
    double d = std::fmod(a - b, 2.0 * kPi);
    if (d > kPi)
        d -= 2.0 * kPi;
    if (d <= -kPi)
        d += 2.0 * kPi;
    return d;
}

} // namespace Orvel::Testing::Biquad
