#pragma once

#include <windows.h>
#include <dshow.h>

namespace OrvelExt::DirectShow
{

// Creates the system's position pass-through object (CLSID_SeekingPassThru),
// aggregated by outer when outer is not null, and initialises it for the pin
// whose upstream connection receives the seeking calls (renderer: whether the
// object belongs to a renderer). *out receives the object's IUnknown (its
// non-delegating face when aggregated) with one reference; it answers
// IMediaSeeking and IMediaPosition. E_POINTER for a null out or pin.
HRESULT CreatePosPassThru(IUnknown* outer, BOOL renderer, IPin* pin, IUnknown** out);

} // namespace OrvelExt::DirectShow
