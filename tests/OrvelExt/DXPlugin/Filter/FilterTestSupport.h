#pragma once

// The filter under test: built directly over the processor tests' spy block
// and a configuration without files, with the setup records of this test
// program's class-template table.

#include "OrvelExt/DXPlugin/DXPlug_win32.h"
#include "OrvelExt/DXPlugin/ProcessorTestSupport.h"

#include "OrvelExt/DirectShow/SetupData.h"
#include "OrvelExt/TestHost/ComPtr.h"

namespace OrvelExt::DXPlugin::Testing
{

// {5D1C58A4-2F0B-4C3E-9B61-7A0E4D9C2B11}: the filter class of this program's table.
inline constexpr CLSID kTestFilterClassID = {
    0x5d1c58a4, 0x2f0b, 0x4c3e, {0x9b, 0x61, 0x7a, 0x0e, 0x4d, 0x9c, 0x2b, 0x11}};
// {8E27A6F1-93C4-4D8B-A5E0-3B6F1C2D4E77}: its property page.
inline constexpr CLSID kTestPageClassID = {
    0x8e27a6f1, 0x93c4, 0x4d8b, {0xa5, 0xe0, 0x3b, 0x6f, 0x1c, 0x2d, 0x4e, 0x77}};
// "{5D1C58A4-2F0B-4C3E-9B61-7A0E4D9C2B11}" under the classes root's synth key.
inline constexpr const wchar_t* kTestSynthKey = L"MfxSoftSynths\\{5D1C58A4-2F0B-4C3E-9B61-7A0E4D9C2B11}";

// The filter's setup records (defined with the template table).
extern const DirectShow::AMOVIESETUP_FILTER kTestFilterSetup;

// A new filter over a spy block; the result holds the first reference. plug
// and block (optional) receive the objects for inspection; configuration
// outlives the filter.
inline OrvelExt::Testing::TComPtr<IBaseFilter> CreateTestFilter(CNoFilesConfig& configuration,
                                                                HRESULT& result, CDXPlug** plug = nullptr,
                                                                CSpyBlock** block = nullptr, int channels = 2,
                                                                int tail = 0)
{
    CSpyBlock* spy = new CSpyBlock(channels, tail);
    result = S_OK;
    CDXPlug* filter = new CDXPlug(nullptr, &result, &kTestFilterSetup, kTestPageClassID, spy, nullptr, 20.0,
                                  nullptr, &configuration);
    IBaseFilter* face = nullptr;
    filter->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&face));
    if (plug)
        *plug = filter;
    if (block)
        *block = spy;
    return OrvelExt::Testing::TComPtr<IBaseFilter>::Adopt(face);
}

} // namespace OrvelExt::DXPlugin::Testing
