/*
 * Builds, copies, compares and frees AM_MEDIA_TYPE values for tests. The make functions fill a
 * wave header through BasicFormat, and MakeWaveType wraps it in a CTestMediaType that owns a copy
 * of the header bytes. Ownership covers two resources, the CoTaskMem format block and the pUnk
 * reference: copying takes both anew, and FreeMediaTypeContents gives both back. The free
 * functions do the same for raw structures that callers hold themselves.
 */
#include "OrvelExt/TestHost/MediaTypes.h"

#include <utility>

namespace OrvelExt::Testing
{

namespace
{

constexpr WORD kTagExtensible = 0xFFFE;
// The extensible header is 40 bytes and the plain one 18, so cbSize announces the remaining 22.
constexpr WORD kExtensibleExtraSize = 22;
constexpr DWORD kSpeakerFrontLeft = 0x1;
constexpr DWORD kSpeakerFrontRight = 0x2;

AM_MEDIA_TYPE EmptyType()
{
    AM_MEDIA_TYPE type;
    std::memset(&type, 0, sizeof(type));
    return type;
}

WAVEFORMATEX BasicFormat(WORD tag, WORD bits, WORD channels, DWORD rate)
{
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // Bits round up to whole bytes per channel: 20 bits take (20 + 7) / 8 = 3 bytes, so stereo
    // gives a block of 6 bytes, and 48000 Hz then gives 288000 bytes a second.
    format.nBlockAlign = static_cast<WORD>(channels * ((bits + 7) / 8));
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

CTestMediaType MakeExtensible(WORD bits, WORD channels, DWORD rate, const GUID& subFormat)
{
    WAVEFORMATEXTENSIBLE format;
    std::memset(&format, 0, sizeof(format));
    format.Format = BasicFormat(kTagExtensible, bits, channels, rate);
    format.Format.cbSize = kExtensibleExtraSize;
    format.Samples.wValidBitsPerSample = bits;
    format.dwChannelMask = channels == 1 ? kSpeakerFrontLeft : kSpeakerFrontLeft | kSpeakerFrontRight;
    format.SubFormat = subFormat;
    // Format is the first member, so its reference with the full 40-byte size lets MakeWaveType
    // copy the mask and sub-format behind it too. MakeWaveType picks the PCM subtype for tag
    // 0xFFFE, which is why the subtype is set again afterwards.
    CTestMediaType type = MakeWaveType(format.Format, sizeof(format));
    type.Get()->subtype = subFormat;
    return type;
}

} // namespace

CTestMediaType::CTestMediaType() : m_type(EmptyType()) {}

CTestMediaType::CTestMediaType(const AM_MEDIA_TYPE& type) : m_type(EmptyType())
{
    // The assignment briefly shares the source's pointers. The block pointer must be cleared
    // before SetFormat runs, or SetFormat would free the source's block.
    m_type = type;
    m_type.pbFormat = nullptr;
    m_type.cbFormat = 0;
    if (m_type.pUnk)
        m_type.pUnk->AddRef();
    SetFormat(type.pbFormat, type.pbFormat ? type.cbFormat : 0);
}

CTestMediaType::CTestMediaType(const CTestMediaType& other) : CTestMediaType(other.m_type) {}

CTestMediaType::CTestMediaType(CTestMediaType&& other) noexcept
    : m_type(std::exchange(other.m_type, EmptyType()))
{
}

CTestMediaType& CTestMediaType::operator=(const CTestMediaType& other)
{
    if (this != &other)
    {
        CTestMediaType copy(other);
        std::swap(m_type, copy.m_type);
    }
    return *this;
}

CTestMediaType& CTestMediaType::operator=(CTestMediaType&& other) noexcept
{
    // The old contents pass to the other object and are freed along with it, not here.
    std::swap(m_type, other.m_type);
    return *this;
}

CTestMediaType::~CTestMediaType()
{
    FreeMediaTypeContents(m_type);
}

// The old block is freed before the new bytes are read, so bytes must not point into it. A failed
// allocation leaves the type with no block and a length of 0, and reports nothing.
void CTestMediaType::SetFormat(const void* bytes, ULONG size)
{
    if (m_type.pbFormat)
        CoTaskMemFree(m_type.pbFormat);
    m_type.pbFormat = nullptr;
    m_type.cbFormat = 0;
    if (size == 0 || !bytes)
        return;
    m_type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!m_type.pbFormat)
        return;
    std::memcpy(m_type.pbFormat, bytes, size);
    m_type.cbFormat = size;
}

const WAVEFORMATEX* CTestMediaType::WaveFormat() const
{
    if (!m_type.pbFormat || m_type.cbFormat < 18)
        return nullptr;
    return reinterpret_cast<const WAVEFORMATEX*>(m_type.pbFormat);
}

CTestMediaType MakeWaveType(const WAVEFORMATEX& format, ULONG formatSize)
{
    CTestMediaType type;
    AM_MEDIA_TYPE* raw = type.Get();
    raw->majortype = MEDIATYPE_Audio;
    raw->subtype = format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
    raw->bFixedSizeSamples = TRUE;
    raw->bTemporalCompression = FALSE;
    raw->lSampleSize = format.nBlockAlign;
    raw->formattype = FORMAT_WaveFormatEx;
    // The size may exceed the plain header; the caller must have that many readable bytes behind
    // the reference.
    type.SetFormat(&format, formatSize);
    return type;
}

CTestMediaType MakePcmType(WORD bits, WORD channels, DWORD rate)
{
    const WAVEFORMATEX format = BasicFormat(WAVE_FORMAT_PCM, bits, channels, rate);
    return MakeWaveType(format, sizeof(format));
}

CTestMediaType MakeFloatType(WORD bits, WORD channels, DWORD rate)
{
    const WAVEFORMATEX format = BasicFormat(WAVE_FORMAT_IEEE_FLOAT, bits, channels, rate);
    return MakeWaveType(format, sizeof(format));
}

CTestMediaType MakeExtensiblePcmType(WORD bits, WORD channels, DWORD rate)
{
    return MakeExtensible(bits, channels, rate, MEDIASUBTYPE_PCM);
}

CTestMediaType MakeExtensibleFloatType(WORD bits, WORD channels, DWORD rate)
{
    return MakeExtensible(bits, channels, rate, MEDIASUBTYPE_IEEE_FLOAT);
}

bool SameMediaType(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b)
{
    if (a.majortype != b.majortype || a.subtype != b.subtype || a.formattype != b.formattype)
        return false;
    if (a.bFixedSizeSamples != b.bFixedSizeSamples || a.bTemporalCompression != b.bTemporalCompression ||
        a.lSampleSize != b.lSampleSize)
        return false;
    // A length without a block counts as 0, so such a type equals one with no format at all. pUnk
    // takes no part in the comparison.
    const ULONG sizeA = a.pbFormat ? a.cbFormat : 0;
    const ULONG sizeB = b.pbFormat ? b.cbFormat : 0;
    if (sizeA != sizeB)
        return false;
    return sizeA == 0 || std::memcmp(a.pbFormat, b.pbFormat, sizeA) == 0;
}

// The target's former contents are overwritten, not freed, so it must not own a block or a
// reference on entry.
HRESULT CopyMediaTypeTo(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE& source)
{
    if (!target)
        return E_POINTER;
    *target = source;
    target->pbFormat = nullptr;
    target->cbFormat = 0;
    if (source.pbFormat && source.cbFormat > 0)
    {
        target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
        if (!target->pbFormat)
        {
            // The pointer came over with the assignment, but its reference is not taken yet.
            // Clearing it keeps a later FreeMediaTypeContents from releasing a reference that
            // belongs to the source.
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source.pbFormat, source.cbFormat);
        target->cbFormat = source.cbFormat;
    }
    if (target->pUnk)
        target->pUnk->AddRef();
    return S_OK;
}

void FreeMediaTypeContents(AM_MEDIA_TYPE& type)
{
    if (type.pbFormat)
        CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    if (type.pUnk)
        type.pUnk->Release();
    type.pUnk = nullptr;
}

AM_MEDIA_TYPE* CreateMediaTypeCopy(const AM_MEDIA_TYPE& source)
{
    auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!copy)
        return nullptr;
    if (FAILED(CopyMediaTypeTo(copy, source)))
    {
        // A failed copy owns neither block nor reference, so only the structure itself has to go.
        CoTaskMemFree(copy);
        return nullptr;
    }
    return copy;
}

void DeleteMediaTypeCopy(AM_MEDIA_TYPE* type)
{
    if (!type)
        return;
    FreeMediaTypeContents(*type);
    CoTaskMemFree(type);
}

} // namespace OrvelExt::Testing
