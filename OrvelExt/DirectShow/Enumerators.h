#pragma once

#include "OrvelExt/DirectShow/Unknown.h"

#include <windows.h>
#include <dshow.h>

namespace OrvelExt::DirectShow
{

class CBaseFilter;
class CBasePin;

// Enumerates a filter's pins by index. The enumerator references the filter;
// when the filter's pin version changes, Next and Skip fail with
// VFW_E_ENUM_OUT_OF_SYNC until Reset.
class CEnumPins : public CUnknown, public IEnumPins
{
public:
    // A new enumerator with one reference in *out: S_OK, E_POINTER, E_OUTOFMEMORY.
    static HRESULT Create(CBaseFilter* filter, IEnumPins** out);

    ORVEL_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins** out) override;

private:
    CEnumPins(CBaseFilter* filter, int position, LONG version);
    ~CEnumPins() override;

    CBaseFilter* m_filter;
    int m_position;
    LONG m_version;
};

// Enumerates a pin's preferred media types (its GetMediaType by position).
// The enumerator references the pin; when the pin's type version changes,
// Next and Skip fail with VFW_E_ENUM_OUT_OF_SYNC until Reset. The types
// handed out are CoTaskMem copies for the caller to free (DeleteMediaType).
class CEnumMediaTypes : public CUnknown, public IEnumMediaTypes
{
public:
    // A new enumerator with one reference in *out: S_OK, E_POINTER, E_OUTOFMEMORY.
    static HRESULT Create(CBasePin* pin, IEnumMediaTypes** out);

    ORVEL_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** out) override;

private:
    CEnumMediaTypes(CBasePin* pin, int position, LONG version);
    ~CEnumMediaTypes() override;

    CBasePin* m_pin;
    int m_position;
    LONG m_version;
};

} // namespace OrvelExt::DirectShow
