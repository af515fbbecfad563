#pragma once

// COM for the calling thread for the life of the object (multithreaded apartment).

#include <windows.h>
#include <objbase.h>

namespace OrvelExt::Testing
{

class CComScope
{
public:
    CComScope() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~CComScope()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

} // namespace OrvelExt::Testing
