#include "Orvel/Audio/DSP/AudioStream.h"

namespace Orvel::Audio::DSP
{

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other)
{
    if (this == &other)
        return *this;
    const int n = other.m_samples.GetCount();
    m_samples.SetSize(n, false);
    const float* source = other.m_samples.GetData();
    float* destination = m_samples.GetData();
    for (int k = 0; k < n; ++k)
        destination[k] = source[k];
    return *this;
}

void CopyStream(const IAudioStream& source, IAudioStream& destination, int n)
{
    float* out = destination.GetData();
    if (!out || n <= 0)
        return;
    const float* in = source.GetData();
    const int inStride = source.GetStride();
    const int outStride = destination.GetStride();
    if (in == out && inStride == outStride)
        return;
    if (!in)
    {
        for (int k = 0; k < n; ++k)
            out[std::ptrdiff_t(k) * outStride] = 0.0f;
        return;
    }
    if (inStride == 1 && outStride == 1)
    {
        for (int k = 0; k < n; ++k)
            out[k] = in[k];
        return;
    }
    for (int k = 0; k < n; ++k)
        out[std::ptrdiff_t(k) * outStride] = in[std::ptrdiff_t(k) * inStride];
}

void CopyStreams(const Containers::TIConstVector<IAudioStream>& sources,
                 Containers::TIVector<IAudioStream>& destinations, int n)
{
    const int sourceCount = sources.GetCount();
    const int destinationCount = destinations.GetCount();
    const int count = sourceCount < destinationCount ? sourceCount : destinationCount;
    for (int i = 0; i < count; ++i)
    {
        const IAudioStream* source = sources.GetAt(i);
        IAudioStream* destination = destinations.GetAt(i);
        if (source && destination)
            CopyStream(*source, *destination, n);
    }
}

void ZeroStream(IAudioStream& stream)
{
    float* out = stream.GetData();
    if (!out)
        return;
    const int n = stream.GetLength();
    const int stride = stream.GetStride();
    for (int k = 0; k < n; ++k)
        out[std::ptrdiff_t(k) * stride] = 0.0f;
}

void ZeroStreams(Containers::TIVector<IAudioStream>& streams)
{
    const int count = streams.GetCount();
    for (int i = 0; i < count; ++i)
        if (IAudioStream* stream = streams.GetAt(i))
            ZeroStream(*stream);
}

} // namespace Orvel::Audio::DSP
