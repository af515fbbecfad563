#pragma once

#include <windows.h>

// The classes that the test COM server (OrvelTestComServer.dll) serves.

namespace OrvelExt::DirectShow::Tests
{

// A filter-like class with setup records: merit 0x200000, an input pin "Input"
// and an output pin "Output", both of the audio major type with any subtype.
// Its objects answer IPersist with this class identifier.
inline constexpr CLSID kServerFilterClass = {
    0xb63e3357, 0x592d, 0x4830, {0xa2, 0x78, 0xc1, 0xf6, 0x4f, 0x74, 0xfd, 0xb6}};
inline constexpr wchar_t kServerFilterName[] = L"Orvel Test Server Filter";
inline constexpr DWORD kServerFilterMerit = 0x200000;

// A class without setup records.
inline constexpr CLSID kServerPageClass = {
    0x82f8f354, 0x7095, 0x449b, {0xb6, 0xf0, 0x77, 0x5b, 0x8f, 0xe9, 0x77, 0x48}};
inline constexpr wchar_t kServerPageName[] = L"Orvel Test Server Page";

inline constexpr wchar_t kServerFileName[] = L"OrvelTestComServer.dll";

} // namespace OrvelExt::DirectShow::Tests
