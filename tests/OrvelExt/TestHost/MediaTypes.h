#pragma once

// Media types and sample bytes for the test host: an owning AM_MEDIA_TYPE,
// builders of the wave formats a host connects with, and conversions between
// typed samples and the bytes of a media sample.

#include <windows.h>
#include <dshow.h>
#include <mmreg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace OrvelExt::Testing
{

// An AM_MEDIA_TYPE that owns its format block (CoTaskMem) and its pUnk reference.
class CTestMediaType
{
public:
    CTestMediaType();
    explicit CTestMediaType(const AM_MEDIA_TYPE& type);
    CTestMediaType(const CTestMediaType& other);
    CTestMediaType(CTestMediaType&& other) noexcept;
    CTestMediaType& operator=(const CTestMediaType& other);
    CTestMediaType& operator=(CTestMediaType&& other) noexcept;
    ~CTestMediaType();

    const AM_MEDIA_TYPE* Get() const { return &m_type; }
    // Direct access for tests that shape a malformed type; the format block
    // stays owned by this object (change it through SetFormat only).
    AM_MEDIA_TYPE* Get() { return &m_type; }
    const AM_MEDIA_TYPE& operator*() const { return m_type; }
    const AM_MEDIA_TYPE* operator->() const { return &m_type; }

    // Replaces the format block with a copy of the bytes (none when size is 0).
    void SetFormat(const void* bytes, ULONG size);
    // The wave format of the block, or null when the block is shorter than 18 bytes.
    const WAVEFORMATEX* WaveFormat() const;

private:
    AM_MEDIA_TYPE m_type;
};

// Integer PCM (tag 1) or IEEE float (tag 3) of any bit depth, channel count and rate.
CTestMediaType MakePcmType(WORD bits, WORD channels, DWORD rate);
CTestMediaType MakeFloatType(WORD bits, WORD channels, DWORD rate);
// The extensible form (tag 0xFFFE, 22 more bytes): valid bits equal to the
// container, front-left/front-right speakers, the PCM or float sub-format.
CTestMediaType MakeExtensiblePcmType(WORD bits, WORD channels, DWORD rate);
CTestMediaType MakeExtensibleFloatType(WORD bits, WORD channels, DWORD rate);
// An audio media type around any wave format block of the given size.
CTestMediaType MakeWaveType(const WAVEFORMATEX& format, ULONG formatSize);

// Equal major type, subtype, format type, sample flags and format bytes.
bool SameMediaType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
// Deep copy into a caller's AM_MEDIA_TYPE (CoTaskMem format block); E_OUTOFMEMORY on failure.
HRESULT CopyMediaTypeTo(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE& source);
// Frees the format block and pUnk of a type and clears them.
void FreeMediaTypeContents(AM_MEDIA_TYPE& type);
// A CoTaskMem-allocated deep copy (what enumerators hand out); null on failure.
AM_MEDIA_TYPE* CreateMediaTypeCopy(const AM_MEDIA_TYPE& source);
// Frees a type handed out by an enumerator or IMediaSample::GetMediaType.
void DeleteMediaTypeCopy(AM_MEDIA_TYPE* type);

// The bytes of interleaved samples of any trivially copyable type, and back.
template <class T> std::vector<BYTE> ToBytes(const std::vector<T>& samples)
{
    std::vector<BYTE> bytes(samples.size() * sizeof(T));
    if (!bytes.empty())
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}
template <class T> std::vector<T> FromBytes(const std::vector<BYTE>& bytes)
{
    std::vector<T> samples(bytes.size() / sizeof(T));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(T));
    return samples;
}

} // namespace OrvelExt::Testing
