/*
 * Hands out a fixed pool of media samples and tracks how many are still held. SetProperties fixes
 * the sizes, Commit builds the samples from them, and GetBuffer takes one from the free list,
 * resets it and gives it a single reference. The sample's last Release leads to Return, which puts
 * it back and wakes waiting threads. Each outstanding sample holds a reference on the allocator,
 * so the pool cannot go while a sample is in use. One lock guards the pool's state; a sample's own
 * fields are not locked, apart from its atomic count.
 */
#include "OrvelExt/TestHost/TestAllocator.h"

#include <cstring>
#include <new>

namespace OrvelExt::Testing
{

using OrvelExt::DirectShow::IID_IMediaSampleSilence;
using OrvelExt::DirectShow::IMediaSampleSilence;

// ---- sample -----------------------------------------------------------------

CTestMediaSample::CTestMediaSample(CTestAllocator& allocator, long size, long prefix, long alignment)
    : m_allocator(allocator), m_size(size)
{
    // The extra alignment bytes leave room to move the data start up to a boundary without losing
    // any of the size bytes after it.
    m_memory.assign(static_cast<size_t>(prefix) + static_cast<size_t>(size) + static_cast<size_t>(alignment),
                    0);
    const auto base = reinterpret_cast<uintptr_t>(m_memory.data()) + static_cast<uintptr_t>(prefix);
    const auto align = static_cast<uintptr_t>(alignment);
    // Rounds up to a multiple of the alignment, so at least prefix bytes lie before the data. With
    // base 1003 and alignment 16, (1003 + 15) / 16 is 63, and 63 * 16 gives 1008. The alignment
    // must not be 0; SetProperties turns 0 into 1.
    m_data = reinterpret_cast<BYTE*>((base + align - 1) / align * align);
}

CTestMediaSample::~CTestMediaSample() = default;

HRESULT STDMETHODCALLTYPE CTestMediaSample::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // IUnknown is answered through the IMediaSample base, because both interface bases derive from
    // it and a COM object must give one identity pointer.
    if (iid == IID_IUnknown || iid == IID_IMediaSample)
        *out = static_cast<IMediaSample*>(this);
    else if (iid == IID_IMediaSampleSilence && m_allocator.WithSilence())
        *out = static_cast<IMediaSampleSilence*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CTestMediaSample::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CTestMediaSample::Release()
{
    // The count is kept in a local because the sample must not be touched after Return: another
    // thread may already have it again, or it may be gone together with the allocator.
    const LONG left = --m_references;
    if (left == 0)
        m_allocator.Return(this);
    return static_cast<ULONG>(left);
}

// Runs under the allocator's lock before the sample is given out. Old time values stay in their
// fields, but the getters test the valid flags first. The fill covers the size bytes only, not the
// prefix or the alignment slack.
void CTestMediaSample::Prepare(std::optional<BYTE> fill)
{
    m_length = m_size;
    m_timeValid = m_stopValid = m_mediaTimeValid = false;
    m_syncPoint = m_preroll = m_discontinuity = m_silent = false;
    m_type.reset();
    if (fill)
        std::memset(m_data, *fill, static_cast<size_t>(m_size));
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::GetPointer(BYTE** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_data;
    return S_OK;
}

LONG STDMETHODCALLTYPE CTestMediaSample::GetSize()
{
    return m_size;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    if (!start || !stop)
        return E_POINTER;
    if (!m_timeValid)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_start;
    // A start without a stop is still a success: the stop is reported as one unit after the start,
    // with a code that tells the caller it was not set.
    if (!m_stopValid)
    {
        *stop = m_start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    *stop = m_stop;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    // A null start clears both times, even when a stop is given; a null stop alone keeps the
    // start.
    m_timeValid = start != nullptr;
    m_stopValid = start != nullptr && stop != nullptr;
    m_start = start ? *start : 0;
    m_stop = m_stopValid ? *stop : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::IsSyncPoint()
{
    return m_syncPoint ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetSyncPoint(BOOL syncPoint)
{
    m_syncPoint = syncPoint != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::IsPreroll()
{
    return m_preroll ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetPreroll(BOOL preroll)
{
    m_preroll = preroll != FALSE;
    return S_OK;
}

LONG STDMETHODCALLTYPE CTestMediaSample::GetActualDataLength()
{
    return m_length;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetActualDataLength(LONG length)
{
    // Zero and the full size are both accepted; a refused length leaves the old one in place.
    if (length < 0 || length > m_size)
        return VFW_E_BUFFER_OVERFLOW;
    m_length = length;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::GetMediaType(AM_MEDIA_TYPE** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    // No type set on this sample gives S_FALSE and a null pointer, so a caller must not test for
    // success alone before using the result.
    if (!m_type)
        return S_FALSE;
    *type = CreateMediaTypeCopy(**m_type);
    return *type ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetMediaType(AM_MEDIA_TYPE* type)
{
    if (!type)
        m_type.reset();
    else
        m_type = CTestMediaType(*type);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::IsDiscontinuity()
{
    return m_discontinuity ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetDiscontinuity(BOOL discontinuity)
{
    m_discontinuity = discontinuity != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::GetMediaTime(LONGLONG* start, LONGLONG* stop)
{
    if (!start || !stop)
        return E_POINTER;
    if (!m_mediaTimeValid)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_mediaStart;
    *stop = m_mediaStop;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetMediaTime(LONGLONG* start, LONGLONG* stop)
{
    // Media times are valid only as a pair: if either pointer is null, both are cleared.
    m_mediaTimeValid = start != nullptr && stop != nullptr;
    m_mediaStart = m_mediaTimeValid ? *start : 0;
    m_mediaStop = m_mediaTimeValid ? *stop : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::SetSilence(BOOL silent)
{
    m_silent = silent != FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestMediaSample::GetSilence(BOOL* silent)
{
    if (!silent)
        return E_POINTER;
    *silent = m_silent ? TRUE : FALSE;
    return S_OK;
}

// ---- allocator --------------------------------------------------------------

CTestAllocator::CTestAllocator(bool withSilence) : m_withSilence(withSilence)
{
    InitializeConditionVariable(&m_returned);
}

CTestAllocator::~CTestAllocator() = default;

TComPtr<CTestAllocator> CTestAllocator::Create(bool withSilence)
{
    return TComPtr<CTestAllocator>::Adopt(new CTestAllocator(withSilence));
}

HRESULT STDMETHODCALLTYPE CTestAllocator::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IMemAllocator)
        return E_NOINTERFACE;
    *out = static_cast<IMemAllocator*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CTestAllocator::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CTestAllocator::Release()
{
    const LONG left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE CTestAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                                        ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    CHostAutoLock lock(m_lock);
    if (m_committed)
        return VFW_E_ALREADY_COMMITTED;
    // Samples can still be out after Decommit, and clearing the pool below would destroy them
    // under their holders.
    if (m_outstanding > 0)
        return VFW_E_BUFFERS_OUTSTANDING;
    const long alignment = request->cbAlign <= 0 ? 1 : request->cbAlign;
    // A power of two shares no bit with the number below it: 16 & 15 is 0, while 12 & 11 is 8 and
    // is refused.
    if ((alignment & (alignment - 1)) != 0)
        return VFW_E_BADALIGN;
    if (request->cbBuffer < 0 || request->cBuffers < 0 || request->cbPrefix < 0)
        return E_INVALIDARG;
    m_properties.cBuffers = request->cBuffers < 1 ? 1 : request->cBuffers;
    m_properties.cbBuffer = request->cbBuffer;
    m_properties.cbAlign = alignment;
    m_properties.cbPrefix = request->cbPrefix;
    m_propertiesSet = true;
    // The free list only points into m_samples, so both go together. The empty pool makes the next
    // Commit build samples with the new sizes.
    m_free.clear();
    m_samples.clear();
    *actual = m_properties;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties)
{
    if (!properties)
        return E_POINTER;
    CHostAutoLock lock(m_lock);
    *properties = m_properties;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestAllocator::Commit()
{
    CHostAutoLock lock(m_lock);
    if (!m_propertiesSet)
        return VFW_E_SIZENOTSET;
    // After a Decommit the old samples are still here and are used again, including those not yet
    // returned, so a second Commit does not add to the pool.
    if (m_samples.empty())
    {
        for (long i = 0; i < m_properties.cBuffers; ++i)
        {
            auto sample = std::make_unique<CTestMediaSample>(*this, m_properties.cbBuffer,
                                                             m_properties.cbPrefix, m_properties.cbAlign);
            m_free.push_back(sample.get());
            m_samples.push_back(std::move(sample));
        }
    }
    m_committed = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestAllocator::Decommit()
{
    CHostAutoLock lock(m_lock);
    m_committed = false;
    // Threads blocked in GetBuffer must see the change and leave with VFW_E_NOT_COMMITTED instead
    // of waiting out their limit.
    WakeAllConditionVariable(&m_returned);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*,
                                                    DWORD flags)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    CHostAutoLock lock(m_lock);
    // The end time is fixed once, so repeated wake-ups do not extend the wait, and a later
    // SetWaitLimit does not affect a call already waiting.
    const ULONGLONG deadline = GetTickCount64() + m_waitLimit;
    // The condition is tested again after each wake-up, since another thread may have taken the
    // returned sample first or the wake-up may be spurious. The sleep gives up the lock, which
    // lets Return and Decommit get in.
    while (m_committed && m_free.empty())
    {
        const ULONGLONG now = GetTickCount64();
        if ((flags & AM_GBF_NOWAIT) != 0 || now >= deadline)
            return VFW_E_TIMEOUT;
        SleepConditionVariableCS(&m_returned, m_lock.Native(), static_cast<DWORD>(deadline - now));
    }
    if (!m_committed)
        return VFW_E_NOT_COMMITTED;
    // The sample returned last is handed out first.
    CTestMediaSample* given = m_free.back();
    m_free.pop_back();
    given->Prepare(m_fill);
    // Samples in the free list have a count of 0; this one reference belongs to the caller.
    given->m_references.store(1);
    ++m_outstanding;
    ++m_handedOut;
    // an outstanding sample keeps its allocator
    AddRef();
    *sample = given;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTestAllocator::ReleaseBuffer(IMediaSample*)
{
    // The samples come back through their own last Release.
    return S_OK;
}

void CTestAllocator::Return(CTestMediaSample* sample)
{
    {
        // The lock must be let go before the Release below, which may delete the allocator and the
        // lock with it.
        CHostAutoLock lock(m_lock);
        --m_outstanding;
        m_free.push_back(sample);
        // GetBuffer and WaitForAllReturned sleep on the same variable, so waking just one thread
        // could pick the wrong waiter.
        WakeAllConditionVariable(&m_returned);
    }
    // Gives back the reference that GetBuffer took for this sample.
    Release();
}

void CTestAllocator::SetFillByte(std::optional<BYTE> fill)
{
    CHostAutoLock lock(m_lock);
    m_fill = fill;
}

void CTestAllocator::SetWaitLimit(DWORD milliseconds)
{
    CHostAutoLock lock(m_lock);
    m_waitLimit = milliseconds;
}

bool CTestAllocator::IsCommitted() const
{
    CHostAutoLock lock(m_lock);
    return m_committed;
}

size_t CTestAllocator::Outstanding() const
{
    CHostAutoLock lock(m_lock);
    return m_outstanding;
}

size_t CTestAllocator::HandedOut() const
{
    CHostAutoLock lock(m_lock);
    return m_handedOut;
}

bool CTestAllocator::WaitForAllReturned(DWORD timeoutMs)
{
    // Taken before the lock, so time spent waiting for the lock counts too. With a timeout of 0
    // the call just reports whether anything is still out.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    CHostAutoLock lock(m_lock);
    while (m_outstanding > 0)
    {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        SleepConditionVariableCS(&m_returned, m_lock.Native(), static_cast<DWORD>(deadline - now));
    }
    return true;
}

} // namespace OrvelExt::Testing
