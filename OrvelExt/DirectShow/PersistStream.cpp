/*
 * Puts a fixed-size version text in front of a filter's saved state and tracks whether that state
 * needs saving. Save writes the text from GetSoftwareVersion and then calls WriteToStream; Load
 * parses the text, stores the number and then calls ReadFromStream. Stream and hook calls run
 * inside RunAtComBoundary. The dirty flag and the file version are separate atomics, so no lock
 * spans a whole load or save.
 */
#include "OrvelExt/DirectShow/PersistStream.h"

#include "OrvelExt/DirectShow/ComBoundary.h"

#include <climits>
#include <cstdio>

namespace OrvelExt::DirectShow
{

namespace
{

// 24 bytes of two-byte characters make 12: eleven for the number and one for the blank.
constexpr int kVersionChars = CPersistStream::kVersionTextSize / sizeof(WCHAR);

} // namespace

void CPersistStream::FormatVersionText(DWORD version, WCHAR (&text)[kVersionChars])
{
    char narrow[32] = {};
    // The width of 11 includes the sign, so 1 gives "00000000001 " and -1 gives "-0000000001 ".
    // INT_MIN also fits with its ten digits. A version above INT_MAX is written as negative:
    // 0xFFFFFFFF becomes -1.
    std::snprintf(narrow, sizeof(narrow), "%011d ", static_cast<int>(version));
    for (int i = 0; i < kVersionChars; ++i)
        text[i] = static_cast<WCHAR>(static_cast<unsigned char>(narrow[i]));
}

bool CPersistStream::ParseVersionText(const WCHAR (&text)[kVersionChars], DWORD& version)
{
    // eleven characters: digits, or a minus sign and ten digits; then a blank
    if (text[kVersionChars - 1] != L' ')
        return false;
    const bool negative = text[0] == L'-';
    // Eleven digits can reach 99999999999, which overflows 32 bits but not this type; the range
    // check follows once the sign is applied.
    long long value = 0;
    for (int i = negative ? 1 : 0; i < kVersionChars - 1; ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    version = static_cast<DWORD>(static_cast<int>(value));
    return true;
}

HRESULT STDMETHODCALLTYPE CPersistStream::IsDirty()
{
    return m_dirty.load() ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CPersistStream::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    return RunAtComBoundary(
        [&]() -> HRESULT
        {
            WCHAR text[kVersionChars] = {};
            // a stream may hand the bytes out in parts: read until all are
            // there or the stream ends
            auto* bytes = reinterpret_cast<unsigned char*>(text);
            ULONG read = 0;
            while (read < kVersionTextSize)
            {
                ULONG got = 0;
                const HRESULT hr = stream->Read(bytes + read, kVersionTextSize - read, &got);
                if (FAILED(hr))
                    return hr;
                // A count above the request would carry read past the buffer, so it ends the loop
                // as an exhausted stream does.
                if (got == 0 || got > kVersionTextSize - read)
                    break;
                read += got;
            }
            if (read != kVersionTextSize)
                return STG_E_READFAULT;
            DWORD version = 0;
            if (!ParseVersionText(text, version))
                return E_FAIL;
            // Stored before the hook runs, so that ReadFromStream can choose a layout through
            // GetFileVersion. It stays stored if the hook fails.
            m_fileVersion.store(version);
            return ReadFromStream(stream);
        });
}

HRESULT STDMETHODCALLTYPE CPersistStream::Save(IStream* stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    return RunAtComBoundary(
        [&]() -> HRESULT
        {
            WCHAR text[kVersionChars];
            FormatVersionText(GetSoftwareVersion(), text);
            ULONG written = 0;
            HRESULT hr = stream->Write(text, kVersionTextSize, &written);
            if (FAILED(hr))
                return hr;
            // Going on after a short write would put the filter's state where Load expects the
            // rest of the text.
            if (written != kVersionTextSize)
                return STG_E_WRITEFAULT;
            hr = WriteToStream(stream);
            if (FAILED(hr))
                return hr;
            if (clearDirty)
                m_dirty.store(false);
            return hr;
        });
}

HRESULT STDMETHODCALLTYPE CPersistStream::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    int own = 0;
    const HRESULT hr = RunAtComBoundary([&]() { own = SizeMax(); });
    if (FAILED(hr))
        return hr;
    // Reached only when the hook succeeded; a failure leaves the caller's size untouched.
    size->QuadPart = kVersionTextSize + static_cast<ULONGLONG>(own > 0 ? own : 0);
    return S_OK;
}

HRESULT CPersistStream::WriteToStream(IStream*)
{
    return S_OK;
}

HRESULT CPersistStream::ReadFromStream(IStream*)
{
    return S_OK;
}

int CPersistStream::SizeMax()
{
    return 0;
}

DWORD CPersistStream::GetSoftwareVersion()
{
    return 0;
}

} // namespace OrvelExt::DirectShow
