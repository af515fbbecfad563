#pragma once

#include <cstddef>

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/GrowthStrategy.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"

namespace Orvel::Audio::DSP
{

// One channel of float samples: sample k is the float at GetData() + k * GetStride().
// A stride of 0 means that every sample is the same float. Streams are destroyed
// through their own class (no virtual destructor here).
class IAudioStream
{
public:
    // Writable samples; null for a stream that cannot be written.
    virtual float* GetData() = 0;
    // Readable samples; null for a stream that has none (read as zeros by the helpers).
    virtual const float* GetData() const = 0;
    virtual int GetLength() const = 0;
    virtual int GetStride() const = 0;

protected:
    ~IAudioStream() = default;
};

// A view of an external buffer (never owned): 'size' floats from buffer + offset,
// walked with 'stride'. For channel c of f interleaved frames of C channels:
// offset c, size C * f, stride C.
class CAudioStream : public IAudioStream
{
public:
    CAudioStream() = default;
    CAudioStream(float* buffer, int offset, int size, int stride = 1)
        : m_buffer(buffer), m_offset(offset), m_size(size), m_stride(stride)
    {
    }
    virtual ~CAudioStream() {}

    float* GetData() override { return m_buffer ? m_buffer + m_offset : nullptr; }
    const float* GetData() const override { return m_buffer ? m_buffer + m_offset : nullptr; }
    // size / stride, or size when the stride is 0.
    int GetLength() const override { return m_stride == 0 ? m_size : m_size / m_stride; }
    int GetStride() const override { return m_stride; }

    void Set(float* buffer, int offset, int size, int stride = 1)
    {
        m_buffer = buffer;
        m_offset = offset;
        m_size = size;
        m_stride = stride;
    }
    float* GetBuffer() const { return m_buffer; }
    int GetOffset() const { return m_offset; }
    int GetSize() const { return m_size; }

private:
    float* m_buffer = nullptr;
    int m_offset = 0;
    int m_size = 0;
    int m_stride = 1;
};

// A stream that owns its samples (stride 1). Resizing goes through the vector:
// a resize that reallocates keeps no samples. Assignment copies count and samples.
class CDynamicAudioStream : public IAudioStream
{
public:
    typedef Core::TNCDynamicVector<float, Core::CStepGrowthStrategy> SampleVector;

    CDynamicAudioStream() = default;
    explicit CDynamicAudioStream(int length) { m_samples.SetSize(length, false); }
    CDynamicAudioStream(const CDynamicAudioStream& other) { *this = other; }
    CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
    virtual ~CDynamicAudioStream() {}

    float* GetData() override { return m_samples.GetData(); }
    const float* GetData() const override { return m_samples.GetData(); }
    int GetLength() const override { return m_samples.GetCount(); }
    int GetStride() const override { return 1; }

    // Sets the length; storage only grows unless 'shrink' is set.
    void SetSize(int length, bool shrink) { m_samples.SetSize(length, shrink); }
    SampleVector& GetSamples() { return m_samples; }
    const SampleVector& GetSamples() const { return m_samples; }

private:
    SampleVector m_samples;
};

// A list of owned scratch streams.
typedef CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> CDynamicAudioStreams;

class CEmptyStreams;

// A silent stream without storage, owned by a CEmptyStreams list: nothing to write,
// one 0.0 to read at stride 0, the list's length.
class CEmptyStream : public IAudioStream
{
public:
    explicit CEmptyStream(const CEmptyStreams& owner) : m_owner(owner) {}
    CEmptyStream(const CEmptyStream&) = delete;
    CEmptyStream& operator=(const CEmptyStream&) = delete;
    virtual ~CEmptyStream() {}

    float* GetData() override { return nullptr; }
    const float* GetData() const override;
    int GetLength() const override;
    int GetStride() const override { return 0; }

private:
    const CEmptyStreams& m_owner;
};

// 'count' silent streams of 'length' samples, all the same stream. Needs no sample
// storage and allocates nothing.
class CEmptyStreams : public virtual Containers::TIVector<IAudioStream>
{
public:
    CEmptyStreams(int count, int length)
        : m_count(count > 0 ? count : 0), m_length(length > 0 ? length : 0), m_stream(*this)
    {
    }
    CEmptyStreams(const CEmptyStreams&) = delete;
    CEmptyStreams& operator=(const CEmptyStreams&) = delete;
    ~CEmptyStreams() override {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int) const override { return &m_stream; }
    IAudioStream* GetAt(int) override { return &m_stream; }

    int GetLength() const { return m_length; }
    const float* GetZero() const { return &m_zero; }

private:
    int m_count;
    int m_length;
    float m_zero = 0.0f;
    CEmptyStream m_stream;
};

inline const float* CEmptyStream::GetData() const
{
    return m_owner.GetZero();
}
inline int CEmptyStream::GetLength() const
{
    return m_owner.GetLength();
}

// A list over an array of CAudioStream (not owned); count 0 without an array.
class CAudioStreams : public virtual Containers::TIVector<IAudioStream>
{
public:
    CAudioStreams(int count, CAudioStream* streams)
        : m_count(streams && count > 0 ? count : 0), m_streams(streams)
    {
    }
    ~CAudioStreams() override {}

    int GetCount() const override { return m_count; }
    const IAudioStream* GetAt(int index) const override { return &m_streams[index]; }
    IAudioStream* GetAt(int index) override { return &m_streams[index]; }

private:
    int m_count;
    CAudioStream* m_streams;
};

// A list of one stream (not owned) whatever the index; count 0 for a null stream.
class CAudioStreamToStreams : public virtual Containers::TIVector<IAudioStream>
{
public:
    explicit CAudioStreamToStreams(IAudioStream* stream) : m_stream(stream) {}
    ~CAudioStreamToStreams() override {}

    int GetCount() const override { return m_stream ? 1 : 0; }
    const IAudioStream* GetAt(int) const override { return m_stream; }
    IAudioStream* GetAt(int) override { return m_stream; }

private:
    IAudioStream* m_stream;
};

// Copies n samples, each side at its own stride. Nothing when the destination has no
// writable data or when both sides are the same samples (same data, same stride); a
// source without readable data reads as zeros.
void CopyStream(const IAudioStream& source, IAudioStream& destination, int n);
// CopyStream for stream i of both lists, i below the smaller count.
void CopyStreams(const Containers::TIConstVector<IAudioStream>& sources,
                 Containers::TIVector<IAudioStream>& destinations, int n);
// Writes 0.0 into every sample (GetLength samples at the stream's stride).
void ZeroStream(IAudioStream& stream);
void ZeroStreams(Containers::TIVector<IAudioStream>& streams);

} // namespace Orvel::Audio::DSP
