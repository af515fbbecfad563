#pragma once

#include <windows.h>
#include <objbase.h>

namespace OrvelExt::DirectShow
{

// COM for the current thread, for as long as the holder lives; a thread that
// initialised COM itself keeps its own.
class CComScope
{
public:
    CComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

    // COM can be used: initialised here, or before in another apartment model.
    HRESULT Result() const { return m_result == RPC_E_CHANGED_MODE ? S_OK : m_result; }

private:
    HRESULT m_result;
};

} // namespace OrvelExt::DirectShow
