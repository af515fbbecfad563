/*
 * Turns graph coordinates, sample counts and graduation positions into bounded numbers that the
 * drawers can loop over. Both pixel conversions go through ClampGraphCoordinate, and the other two
 * functions limit large values before converting them to integers.
 */
#include "Orvel/DataModel/GUIWidgets/GraphGeometry.h"

#include <cmath>

namespace Orvel::DataModel::GUIWidgets
{

float ClampGraphCoordinate(float v)
{
    // Tested first because NaN fails both comparisons below and would come out unchanged.
    if (std::isnan(v))
        return 0.0f;
    if (v > MaxGraphCoordinate)
        return MaxGraphCoordinate;
    if (v < -MaxGraphCoordinate)
        return -MaxGraphCoordinate;
    return v;
}

int32_t RoundPixel(float v)
{
    // Truncation after adding one half is not symmetric: 2.6 gives 3, but -2.6 gives -2.
    return static_cast<int32_t>(std::trunc(ClampGraphCoordinate(v) + 0.5f));
}

int32_t TruncPixel(float v)
{
    return static_cast<int32_t>(std::trunc(ClampGraphCoordinate(v)));
}

SCurveSampling ComputeCurveSampling(float positions, int32_t length, int32_t otherLength, float rate,
                                    int32_t maxCount)
{
    SCurveSampling sampling;
    if (length < 2 || otherLength < 1 || maxCount < 2 || !std::isfinite(rate))
        return sampling;
    float step = rate != 0.0f ? 1.0f / rate : 0.0f;
    // -1 stands for no usable positions count; the size and rate then decide.
    int64_t n = -1;
    if (std::isfinite(positions) && positions != -1.0f)
        n = positions > float(maxCount) ? int64_t(maxCount) + 1 : int64_t(std::trunc(positions));
    const bool counted = n != -1;
    if (!counted)
    {
        const double samples = std::trunc(double(length) * double(rate) + 0.5);
        // One above the maximum is enough to mark an overflow and keeps the cast in range.
        n = samples > double(maxCount) ? int64_t(maxCount) + 1 : int64_t(samples);
    }
    if (n < 2 || (counted && otherLength < 2))
        return sampling;
    if (n > maxCount)
    {
        // Too many samples: the most allowed, spread over the whole axis.
        n = maxCount;
        step = float(length - 1) / float(n - 1);
    }
    else if (counted)
        step = float(length - 1) / float(n - 1);
    // Also rejects the zero step of a zero rate and a negative one.
    if (!(step > 0.0f))
        return sampling;
    sampling.count = int32_t(n);
    sampling.step = step;
    return sampling;
}

int64_t FirstGraduationIndex(float p0, float step, float margin)
{
    if (!(step > 0.0f) || !std::isfinite(p0))
        return 1;
    // One index is kept in reserve: p0 -1000, step 10 and margin 5 give 99.5, floored to 99, so 98
    // is returned.
    const double k = std::floor((double(-margin) - double(p0)) / double(step)) - 1.0;
    if (k < 1.0)
        return 1;
    if (k > 4.0e18)
        return int64_t(4.0e18);
    return int64_t(k);
}

} // namespace Orvel::DataModel::GUIWidgets
