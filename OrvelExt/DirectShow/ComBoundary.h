#pragma once

#include <windows.h>

#include <new>
#include <type_traits>

namespace OrvelExt::DirectShow
{

// Runs body at a COM entry point, so that no exception crosses the call:
// std::bad_alloc becomes E_OUTOFMEMORY, any other exception E_FAIL. A body
// that returns an HRESULT hands it on; a body that returns nothing gives S_OK.
template <class Body> HRESULT RunAtComBoundary(Body&& body) noexcept
{
    try
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Body&>>)
        {
            body();
            return S_OK;
        }
        else
        {
            return body();
        }
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_FAIL;
    }
}

} // namespace OrvelExt::DirectShow
