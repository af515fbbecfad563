#pragma once

// The test host's own memory allocator and media samples. Unlike the
// system's allocator it counts the samples handed out and returned (a filter
// that keeps a reference shows), can fill every buffer with a known byte when
// it is handed out (so that clearing shows), and its samples can carry the
// silence-flag interface.

#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/HostFilter.h"

#include <windows.h>
#include <dshow.h>

#include <memory>
#include <optional>
#include <vector>

namespace OrvelExt::Testing
{

class CTestAllocator;

// A sample of a CTestAllocator: at its last Release it returns to the allocator.
class CTestMediaSample : public IMediaSample, public OrvelExt::DirectShow::IMediaSampleSilence
{
public:
    CTestMediaSample(CTestAllocator& allocator, long size, long prefix, long alignment);
    virtual ~CTestMediaSample();
    CTestMediaSample(const CTestMediaSample&) = delete;
    CTestMediaSample& operator=(const CTestMediaSample&) = delete;

    // IUnknown; IMediaSampleSilence only when the allocator gives it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IMediaSample
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override;
    LONG STDMETHODCALLTYPE GetSize() override;
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override;
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL syncPoint) override;
    HRESULT STDMETHODCALLTYPE IsPreroll() override;
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL preroll) override;
    LONG STDMETHODCALLTYPE GetActualDataLength() override;
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG length) override;
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override;
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override;
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL discontinuity) override;
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* stop) override;
    // IMediaSampleSilence
    HRESULT STDMETHODCALLTYPE SetSilence(BOOL silent) override;
    HRESULT STDMETHODCALLTYPE GetSilence(BOOL* silent) override;

private:
    friend class CTestAllocator;
    // Back to a fresh state when handed out: no times, no marks, no type, not
    // silent, the whole buffer as data, the memory filled when asked.
    void Prepare(std::optional<BYTE> fill);

    CTestAllocator& m_allocator;
    std::atomic<LONG> m_references{0};
    std::vector<BYTE> m_memory;
    BYTE* m_data = nullptr;
    long m_size;
    long m_length = 0;
    bool m_timeValid = false;
    bool m_stopValid = false;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_stop = 0;
    bool m_mediaTimeValid = false;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaStop = 0;
    bool m_syncPoint = false;
    bool m_preroll = false;
    bool m_discontinuity = false;
    bool m_silent = false;
    std::optional<CTestMediaType> m_type;
};

// IMemAllocator with counted samples. GetBuffer without AM_GBF_NOWAIT waits
// for a returned sample up to a bound (then VFW_E_TIMEOUT), so that a filter
// holding every sample cannot hang a test.
class CTestAllocator : public IMemAllocator
{
public:
    // A new allocator (one reference, held by the result); withSilence: its
    // samples answer the silence-flag interface.
    static TComPtr<CTestAllocator> Create(bool withSilence = false);
    virtual ~CTestAllocator();
    CTestAllocator(const CTestAllocator&) = delete;
    CTestAllocator& operator=(const CTestAllocator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IMemAllocator
    HRESULT STDMETHODCALLTYPE SetProperties(ALLOCATOR_PROPERTIES* request,
                                            ALLOCATOR_PROPERTIES* actual) override;
    HRESULT STDMETHODCALLTYPE GetProperties(ALLOCATOR_PROPERTIES* properties) override;
    HRESULT STDMETHODCALLTYPE Commit() override;
    HRESULT STDMETHODCALLTYPE Decommit() override;
    HRESULT STDMETHODCALLTYPE GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                        DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(IMediaSample* sample) override;

    bool WithSilence() const { return m_withSilence; }
    // Every buffer handed out from now on is filled with this byte first (none: left as it was).
    void SetFillByte(std::optional<BYTE> fill);
    // How long GetBuffer waits for a returned sample.
    void SetWaitLimit(DWORD milliseconds);
    bool IsCommitted() const;
    // Samples handed out and not yet returned; handed out in all.
    size_t Outstanding() const;
    size_t HandedOut() const;
    // Waits until every sample handed out has come back (bounded); false on timeout.
    bool WaitForAllReturned(DWORD timeoutMs);

private:
    explicit CTestAllocator(bool withSilence);
    void Return(CTestMediaSample* sample);
    friend class CTestMediaSample;

    std::atomic<LONG> m_references{1};
    const bool m_withSilence;
    mutable CHostLock m_lock;
    CONDITION_VARIABLE m_returned;
    ALLOCATOR_PROPERTIES m_properties{};
    bool m_propertiesSet = false;
    bool m_committed = false;
    std::optional<BYTE> m_fill;
    DWORD m_waitLimit = 10000;
    std::vector<std::unique_ptr<CTestMediaSample>> m_samples;
    std::vector<CTestMediaSample*> m_free;
    size_t m_outstanding = 0;
    size_t m_handedOut = 0;
};

} // namespace OrvelExt::Testing
