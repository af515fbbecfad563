#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstddef>

namespace OrvelExt::DirectShow
{

// The setup records of a filter: what the filter mapper learns about it at
// registration. The media-type and pin records have the layouts of the system's
// REGPINTYPES and REGFILTERPINS, so a pin table goes to the mapper as it stands;
// their texts are const here.

// One media type of a pin: major type and subtype (null GUID: any).
struct AMOVIESETUP_MEDIATYPE
{
    const CLSID* clsMajorType;
    const CLSID* clsMinorType;
};

// One pin: its name, its flags, the filter and pin it connects to, its media types.
struct AMOVIESETUP_PIN
{
    const wchar_t* strName;
    BOOL bRendered;
    BOOL bOutput;
    BOOL bZero;
    BOOL bMany;
    const CLSID* clsConnectsToFilter;
    const wchar_t* strConnectsToPin;
    UINT nMediaTypes;
    const AMOVIESETUP_MEDIATYPE* lpMediaType;
};

// The filter: class identifier, name, merit and pins.
struct AMOVIESETUP_FILTER
{
    const CLSID* clsID;
    const wchar_t* strName;
    DWORD dwMerit;
    UINT nPins;
    const AMOVIESETUP_PIN* lpPin;
};

static_assert(sizeof(AMOVIESETUP_MEDIATYPE) == sizeof(REGPINTYPES));
static_assert(offsetof(AMOVIESETUP_MEDIATYPE, clsMajorType) == offsetof(REGPINTYPES, clsMajorType));
static_assert(offsetof(AMOVIESETUP_MEDIATYPE, clsMinorType) == offsetof(REGPINTYPES, clsMinorType));

static_assert(sizeof(AMOVIESETUP_PIN) == sizeof(REGFILTERPINS));
static_assert(offsetof(AMOVIESETUP_PIN, strName) == offsetof(REGFILTERPINS, strName));
static_assert(offsetof(AMOVIESETUP_PIN, bRendered) == offsetof(REGFILTERPINS, bRendered));
static_assert(offsetof(AMOVIESETUP_PIN, bOutput) == offsetof(REGFILTERPINS, bOutput));
static_assert(offsetof(AMOVIESETUP_PIN, bZero) == offsetof(REGFILTERPINS, bZero));
static_assert(offsetof(AMOVIESETUP_PIN, bMany) == offsetof(REGFILTERPINS, bMany));
static_assert(offsetof(AMOVIESETUP_PIN, clsConnectsToFilter) == offsetof(REGFILTERPINS, clsConnectsToFilter));
static_assert(offsetof(AMOVIESETUP_PIN, strConnectsToPin) == offsetof(REGFILTERPINS, strConnectsToPin));
static_assert(offsetof(AMOVIESETUP_PIN, nMediaTypes) == offsetof(REGFILTERPINS, nMediaTypes));
static_assert(offsetof(AMOVIESETUP_PIN, lpMediaType) == offsetof(REGFILTERPINS, lpMediaType));

// The mapper's view of a pin table.
inline const REGFILTERPINS* AsRegFilterPins(const AMOVIESETUP_PIN* pins)
{
    return reinterpret_cast<const REGFILTERPINS*>(pins);
}

} // namespace OrvelExt::DirectShow
