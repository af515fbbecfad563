/*
 * Creates the system's seeking object and initialises it, handing it out only when both steps
 * succeed; otherwise *out stays null.
 */
#include "OrvelExt/DirectShow/PosPassThru.h"

namespace OrvelExt::DirectShow
{

HRESULT CreatePosPassThru(IUnknown* outer, BOOL renderer, IPin* pin, IUnknown** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (pin == nullptr)
        return E_POINTER;

    IUnknown* object = nullptr;
    // COM allows only IID_IUnknown to be requested when aggregating, so ISeekingPassThru needs a
    // query of its own.
    HRESULT result = CoCreateInstance(CLSID_SeekingPassThru, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(&object));
    if (FAILED(result))
        return result;
    if (object == nullptr)
        return E_FAIL;

    ISeekingPassThru* passThru = nullptr;
    result = object->QueryInterface(IID_ISeekingPassThru, reinterpret_cast<void**>(&passThru));
    if (SUCCEEDED(result) && passThru != nullptr)
    {
        result = passThru->Init(renderer, pin);
        // This interface is needed for Init alone; object still holds the reference that goes to
        // the caller.
        passThru->Release();
    }
    else if (SUCCEEDED(result))
    {
        result = E_NOINTERFACE;
    }
    if (FAILED(result))
    {
        object->Release();
        return result;
    }
    *out = object;
    return S_OK;
}

} // namespace OrvelExt::DirectShow
