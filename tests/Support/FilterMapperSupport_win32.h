#pragma once

// What the system's filter mapper and registry say of a registered filter,
// for the registration tests of the DirectShow layer and of the product.

#include <gtest/gtest.h>

#include <string>

#include <windows.h>
#include <dshow.h>

namespace TestSupport
{

// The class identifier as the registry names it ("{...}", upper case).
inline std::wstring ClassText(REFCLSID clsid)
{
    wchar_t text[39] = {};
    StringFromGUID2(clsid, text, 39);
    return text;
}

// What the system's filter mapper knows of a filter.
struct MapperMatch
{
    bool found = false;
    std::wstring name;
};

// The filter of that class among those the mapper lists for the merit and
// the major types of an input and an output pin.
inline MapperMatch FindFilter(REFCLSID clsid, DWORD merit, REFGUID inputMajor, REFGUID outputMajor)
{
    MapperMatch match;
    IFilterMapper2* mapper = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                reinterpret_cast<void**>(&mapper))))
    {
        ADD_FAILURE() << "no filter mapper";
        return match;
    }
    const GUID inputTypes[2] = {inputMajor, GUID_NULL};
    const GUID outputTypes[2] = {outputMajor, GUID_NULL};
    IEnumMoniker* monikers = nullptr;
    const HRESULT result =
        mapper->EnumMatchingFilters(&monikers, 0, FALSE, merit, TRUE, 1, inputTypes, nullptr, nullptr, FALSE,
                                    TRUE, 1, outputTypes, nullptr, nullptr);
    mapper->Release();
    if (FAILED(result) || monikers == nullptr)
    {
        ADD_FAILURE() << "no enumeration";
        return match;
    }
    const std::wstring wanted = ClassText(clsid);
    IMoniker* moniker = nullptr;
    while (!match.found && monikers->Next(1, &moniker, nullptr) == S_OK)
    {
        IPropertyBag* bag = nullptr;
        if (SUCCEEDED(
                moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
        {
            VARIANT value;
            VariantInit(&value);
            if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR &&
                _wcsicmp(value.bstrVal, wanted.c_str()) == 0)
            {
                match.found = true;
                VariantClear(&value);
                if (SUCCEEDED(bag->Read(L"FriendlyName", &value, nullptr)) && value.vt == VT_BSTR)
                    match.name = value.bstrVal;
            }
            VariantClear(&value);
            bag->Release();
        }
        moniker->Release();
    }
    monikers->Release();
    return match;
}

} // namespace TestSupport
