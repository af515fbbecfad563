/*
 * Walks a filter's pins or a pin's media types by index for a COM client. Both enumerators copy
 * nothing up front: they hold a position and the version number read at creation, and ask the
 * filter or pin afresh on each call. Next, Skip and Clone compare that number with the current one
 * before they use the position, since an index into a changed list could repeat or miss entries.
 * Create starts at position 0, while Clone passes on the position and version it has.
 */
#include "OrvelExt/DirectShow/Enumerators.h"

#include "OrvelExt/DirectShow/BaseFilter.h"
#include "OrvelExt/DirectShow/BasePin.h"
#include "OrvelExt/DirectShow/MediaType.h"

#include <new>

namespace OrvelExt::DirectShow
{

// ---- CEnumPins -----------------------------------------------------------------

CEnumPins::CEnumPins(CBaseFilter* filter, int position, LONG version)
    : CUnknown(L"pin enumerator", nullptr), m_filter(filter), m_position(position), m_version(version)
{
    // Paired with the Release in the destructor, so m_filter stays valid however long the client
    // keeps the enumerator.
    static_cast<IBaseFilter*>(m_filter)->AddRef();
}

CEnumPins::~CEnumPins()
{
    static_cast<IBaseFilter*>(m_filter)->Release();
}

HRESULT CEnumPins::Create(CBaseFilter* filter, IEnumPins** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (filter == nullptr)
        return E_POINTER;
    // The version is read here, so a pin change after this point puts the enumerator out of sync.
    CEnumPins* created = new (std::nothrow) CEnumPins(filter, 0, filter->GetPinVersion());
    if (created == nullptr)
        return E_OUTOFMEMORY;
    // The query fills *out and supplies the reference that the caller gets.
    return created->NonDelegatingQueryInterface(IID_IEnumPins, reinterpret_cast<void**>(out));
}

HRESULT STDMETHODCALLTYPE CEnumPins::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IEnumPins)
        return GetInterface(static_cast<IEnumPins*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

// With 3 pins and the position at 2, a call for 4 hands out one pin, moves to 3 and gives S_FALSE.
// A count of 0 gives S_OK.
HRESULT STDMETHODCALLTYPE CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched)
{
    if (pins == nullptr)
        return E_POINTER;
    // Without fetched the caller learns the number only from the result code, which is enough for
    // a single pin.
    if (fetched == nullptr && count != 1)
        return E_POINTER;
    if (fetched != nullptr)
        *fetched = 0;
    if (m_filter->GetPinVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG done = 0;
    const int available = m_filter->GetPinCount();
    while (done < count && m_position < available)
    {
        CBasePin* pin = m_filter->GetPin(m_position);
        if (pin == nullptr)
            break;
        pins[done] = pin;
        // Each pin handed out carries its own reference, which the caller releases.
        pin->AddRef();
        ++done;
        ++m_position;
    }
    if (fetched != nullptr)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

// With 5 pins and the position at 3, Skip(4) finds 2 left, stops at 5 and gives S_FALSE.
HRESULT STDMETHODCALLTYPE CEnumPins::Skip(ULONG count)
{
    if (m_filter->GetPinVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    const ULONG left = static_cast<ULONG>(m_filter->GetPinCount() - m_position);
    // Comparing with what is left before adding keeps a huge count from overflowing the int
    // position.
    if (count > left)
    {
        m_position += static_cast<int>(left);
        return S_FALSE;
    }
    m_position += static_cast<int>(count);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumPins::Reset()
{
    m_position = 0;
    // Taking the current version is what brings an enumerator back in sync.
    m_version = m_filter->GetPinVersion();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumPins::Clone(IEnumPins** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // A stale enumerator cannot be cloned, as its position belongs to the old list.
    if (m_filter->GetPinVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    CEnumPins* created = new (std::nothrow) CEnumPins(m_filter, m_position, m_version);
    if (created == nullptr)
        return E_OUTOFMEMORY;
    return created->NonDelegatingQueryInterface(IID_IEnumPins, reinterpret_cast<void**>(out));
}

// ---- CEnumMediaTypes -------------------------------------------------------------

CEnumMediaTypes::CEnumMediaTypes(CBasePin* pin, int position, LONG version)
    : CUnknown(L"media type enumerator", nullptr), m_pin(pin), m_position(position), m_version(version)
{
    static_cast<IPin*>(m_pin)->AddRef();
}

CEnumMediaTypes::~CEnumMediaTypes()
{
    static_cast<IPin*>(m_pin)->Release();
}

HRESULT CEnumMediaTypes::Create(CBasePin* pin, IEnumMediaTypes** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (pin == nullptr)
        return E_POINTER;
    CEnumMediaTypes* created = new (std::nothrow) CEnumMediaTypes(pin, 0, pin->GetMediaTypeVersion());
    if (created == nullptr)
        return E_OUTOFMEMORY;
    return created->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(out));
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::NonDelegatingQueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IEnumMediaTypes)
        return GetInterface(static_cast<IEnumMediaTypes*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

// The pin is asked for no count: the list ends at the first position for which GetMediaType gives
// anything but S_OK.
HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched)
{
    if (types == nullptr)
        return E_POINTER;
    if (fetched == nullptr && count != 1)
        return E_POINTER;
    if (fetched != nullptr)
        *fetched = 0;
    if (m_pin->GetMediaTypeVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG done = 0;
    while (done < count)
    {
        // Declared inside the loop, so its format block is freed on every turn; the caller gets a
        // separate copy.
        CMediaType type;
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            break;
        AM_MEDIA_TYPE* copy = CreateMediaType(&type);
        if (copy == nullptr)
        {
            // what was handed out so far stays the caller's
            if (fetched != nullptr)
                *fetched = done;
            // Types already handed out must not be hidden behind a failure code, so E_OUTOFMEMORY
            // is given only when there are none.
            return done == 0 ? E_OUTOFMEMORY : S_FALSE;
        }
        types[done] = copy;
        ++done;
        // Moves only after a successful copy, so a type that could not be copied comes first in
        // the next call.
        ++m_position;
    }
    if (fetched != nullptr)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

// Fetches and drops each type, because only a failed fetch shows the end; the position then stays
// at the first index without a type.
HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Skip(ULONG count)
{
    if (m_pin->GetMediaTypeVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    for (ULONG i = 0; i < count; ++i)
    {
        CMediaType type;
        if (m_pin->GetMediaType(m_position, &type) != S_OK)
            return S_FALSE;
        ++m_position;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Reset()
{
    m_position = 0;
    m_version = m_pin->GetMediaTypeVersion();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumMediaTypes::Clone(IEnumMediaTypes** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (m_pin->GetMediaTypeVersion() != m_version)
        return VFW_E_ENUM_OUT_OF_SYNC;
    CEnumMediaTypes* created = new (std::nothrow) CEnumMediaTypes(m_pin, m_position, m_version);
    if (created == nullptr)
        return E_OUTOFMEMORY;
    return created->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(out));
}

} // namespace OrvelExt::DirectShow
