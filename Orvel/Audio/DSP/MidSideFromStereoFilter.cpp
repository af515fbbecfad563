/*
 * Converts blocks of samples between left/right and mid/side around a movable center c. Both
 * directions go through SReader and SWriter, which stand in for streams without samples, so the
 * loops need no null tests. Each direction has one loop for a constant center and one that
 * advances the center after every sample, leaving the caller's center in its state after the
 * block.
 */
#include "Orvel/Audio/DSP/MidSideFromStereoFilter.h"

#include <cstddef>

#include "Orvel/DataModel/Objects/ParamValueToText.h"

namespace Orvel::Audio::DSP
{

namespace
{

// Reads as zeros when a stream has no readable samples.
struct SReader
{
    const float* data;
    std::ptrdiff_t stride;

    explicit SReader(const IAudioStream& stream)
    {
        static const float zero = 0.0f;
        data = stream.GetData();
        stride = stream.GetStride();
        if (!data)
        {
            data = &zero;
            // Stride 0 maps every index to the single zero.
            stride = 0;
        }
    }
    float operator[](int i) const { return data[i * stride]; }
};

// Writes nothing when a stream has no writable samples.
struct SWriter
{
    float* data;
    std::ptrdiff_t stride;
    // Takes the writes when the stream has no data. data then points into this object, so a copied
    // writer would still refer to the sink of the original.
    float sink = 0.0f;

    explicit SWriter(IAudioStream& stream)
    {
        data = stream.GetData();
        stride = stream.GetStride();
        if (!data)
        {
            data = &sink;
            stride = 0;
        }
    }
    float& operator[](int i) { return data[i * stride]; }
};

} // namespace

void EncodeMidSide(const IAudioStream& left, const IAudioStream& right, IAudioStream& mid, IAudioStream& side,
                   int n, SMidSideCenter& center)
{
    const SReader l(left);
    const SReader r(right);
    SWriter m(mid);
    SWriter s(side);
    // With at most one entry there is no increment to add and Advance would do nothing, so c is
    // constant and the factors are computed once.
    if (center.entries <= 1)
    {
        const float c = center.values[0];
        const float a = 1.0f + c;
        const float b = 1.0f - c;
        for (int i = 0; i < n; ++i)
        {
            const float x = l[i];
            const float y = r[i];
            // With c = 0, left 1 and right 0.5 give mid 0.75 and side -0.25.
            m[i] = (a * y + b * x) * 0.5f;
            s[i] = (b * y - a * x) * 0.5f;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const float c = center.values[0];
        const float x = l[i];
        const float y = r[i];
        m[i] = ((1.0f + c) * y + (1.0f - c) * x) * 0.5f;
        s[i] = ((1.0f - c) * y - (1.0f + c) * x) * 0.5f;
        center.Advance();
    }
}

void DecodeMidSide(const IAudioStream& mid, const IAudioStream& side, IAudioStream& left, IAudioStream& right,
                   int n, SMidSideCenter& center)
{
    const SReader m(mid);
    const SReader s(side);
    SWriter l(left);
    SWriter r(right);
    if (center.entries <= 1)
    {
        const float c = center.values[0];
        const float a = 1.0f + c;
        const float b = 1.0f - c;
        // Undoes the encoder's scale: a * a + b * b is 2 (c * c + 1), and the encoder's 0.5
        // cancels the 2. The divisor is at least 1, so c = 0 is no special case.
        const float g = 1.0f / (c * c + 1.0f);
        for (int i = 0; i < n; ++i)
        {
            // Both samples are read before either is written, because the adapter passes the same
            // streams as input and output.
            const float x = m[i];
            const float y = s[i];
            l[i] = (b * x - a * y) * g;
            r[i] = (a * x + b * y) * g;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const float c = center.values[0];
        const float g = 1.0f / (c * c + 1.0f);
        const float x = m[i];
        const float y = s[i];
        l[i] = ((1.0f - c) * x - (1.0f + c) * y) * g;
        r[i] = ((1.0f + c) * x + (1.0f - c) * y) * g;
        center.Advance();
    }
}

const CDSPParamInfo& GetMidSideCenterInfo()
{
    static const CDSPParamInfo info(DataModel::Objects::eParamContinuous, -100.0f, 100.0f, 0.0f, "Center",
                                    "%", "Defines the Center of Mid/Side conversion",
                                    new DataModel::Objects::CParamValueToText("%+.0f", "{value}"));
    return info;
}

} // namespace Orvel::Audio::DSP
