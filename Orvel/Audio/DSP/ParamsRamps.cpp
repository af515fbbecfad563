/*
 * Tests each described parameter's ramp over one block and substitutes a clamped straight ramp
 * where the trajectory would leave the descriptor's range. ClampVariationRamps gets value, step
 * and curve from ReadRamp and the bounds from ReadRange, then lets LeavesRange decide. The source
 * is only read: the first offending ramp triggers a full copy into the scratch, and later
 * corrections go into that same copy.
 */
#include "Orvel/Audio/DSP/ParamsRamps.h"

#include <cmath>

#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Orvel::Audio::DSP
{

namespace
{

struct SRamp
{
    double start = 0.0;
    double step = 0.0;
    double curve = 0.0;
};

// The value after i samples: the curve is added to the step after every sample,
// before the step is added to the value.
inline double ValueAfter(const SRamp& r, double i)
{
    // After 2 samples the steps added are step + curve and step + 2 * curve, so the sum is 2 *
    // step + 3 * curve, which is what 2 * 3 * 0.5 gives.
    return r.start + i * r.step + r.curve * i * (i + 1.0) * 0.5;
}

inline bool Outside(double v, double low, double high)
{
    return v < low || v > high;
}

// True when the trajectory over n samples leaves [low, high]; 'end' receives the
// value after the block.
bool LeavesRange(const SRamp& r, int n, double low, double high, double& end)
{
    end = ValueAfter(r, double(n));
    if (Outside(end, low, high))
        return true;
    if (r.curve != 0.0)
    {
        // The continuous curve turns here, but only whole samples count, so both neighbours are
        // tested. From 0 with step 3 and curve -1 the turn is at 2.5, and the values after 2 and 3
        // samples are both 3.
        const double turn = -r.step / r.curve - 0.5;
        if (turn > 0.0 && turn < double(n))
        {
            const double before = std::floor(turn);
            if (Outside(ValueAfter(r, before), low, high) || Outside(ValueAfter(r, before + 1.0), low, high))
                return true;
        }
    }
    return false;
}

bool ReadRamp(const IParamsVariations& variations, int index, SRamp& ramp)
{
    const Containers::TIConstValueVector<float>* first = variations.GetAt(0);
    if (!first || index >= first->GetCount())
        return false;
    const float start = first->GetValue(index);
    if (!std::isfinite(start))
        return false;
    ramp.start = start;
    ramp.step = GetVariationStep(&variations, 1, index);
    ramp.curve = GetVariationStep(&variations, 2, index);
    // A constant parameter has no ramp to correct, even when its value lies outside the range.
    return ramp.step != 0.0 || ramp.curve != 0.0;
}

bool ReadRange(const IConstParamsInfo& info, int index, double& low, double& high)
{
    const DataModel::Objects::IConstParamInfo* p = info.GetAt(index);
    if (!p)
        return false;
    low = p->GetMin();
    high = p->GetMax();
    if (!std::isfinite(low) || !std::isfinite(high))
        return false;
    if (low > high)
    {
        const double t = low;
        low = high;
        high = t;
    }
    return true;
}

} // namespace

const IParamsVariations* ClampVariationRamps(const IParamsVariations* source, const IConstParamsInfo& info,
                                             int n, CDynamicParamsVariations& scratch)
{
    if (!source || source->GetCount() < 2 || n <= 0 || !source->GetAt(0))
        return source;
    const int count = source->GetAt(0)->GetCount();
    const int described = info.GetCount() < count ? info.GetCount() : count;

    bool copied = false;
    for (int i = 0; i < described; ++i)
    {
        SRamp ramp;
        double low = 0.0, high = 0.0, end = 0.0;
        if (!ReadRamp(*source, i, ramp) || !ReadRange(info, i, low, high) ||
            !LeavesRange(ramp, n, low, high, end))
            continue;
        if (!copied)
        {
            // The whole source is copied once, so parameters that need no correction keep their
            // ramps.
            scratch.CopyRange(source, 0, count);
            copied = true;
        }
        const double target = end < low ? low : (end > high ? high : end);
        // From 0.8 with step 0.1 over 4 samples and a maximum of 1.0, the end 1.2 is clamped and
        // the new step is 0.05. The curve must go to 0 too, or it would bend the ramp away from
        // that target.
        scratch.GetEntry(1).SetValue(i, float((target - ramp.start) / double(n)));
        if (scratch.GetCount() > 2)
            scratch.GetEntry(2).SetValue(i, 0.0f);
    }
    if (!copied)
        return source;
    // A ramp that started on its bound now has step 0, which can leave trailing entries without
    // content.
    scratch.TrimUnchanged();
    return &scratch;
}

} // namespace Orvel::Audio::DSP
