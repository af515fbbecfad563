/*
 * Gives the automation code one set of COM names in OrvelExt::DXPlugin, whichever platform builds
 * it. The Windows branch imports the global SDK types with using-declarations, while the other
 * branch defines types of the same sizes and interfaces to the same pattern. The static assertions
 * after the branches hold both to the same structure sizes. The identifiers there are plain
 * constants, so a query can compare them through IsSameGuid on either platform.
 */
#pragma once

// The media-parameter interfaces through which a host automates the plug-in.
// On Windows they come from the platform headers (the two UI-callback
// interfaces, which those headers lack, are declared here); elsewhere the
// same shapes are declared here so that the automation objects build and are
// tested natively. Everything is reachable as OrvelExt::DXPlugin::<name>.

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32

#include <windows.h>
#include <objbase.h>
#include <medparam.h>

// Part of the method's type on 32-bit Windows: an override declared without it would not match its
// base method. The portable branch defines it as empty, so one declaration serves both.
#define ORVEL_COM_CALL STDMETHODCALLTYPE

// IMediaParamsUICallback: how an editor reports captures and value changes.
MIDL_INTERFACE("B8E0480A-E08D-4a5d-9228-248017032368")
IMediaParamsUICallback : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD * indices, DWORD count, MP_DATA * values) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD * indices, DWORD count, MP_DATA * values) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD * indices, DWORD count, MP_DATA * values) = 0;
};
// Binds the identifier to the type for __uuidof. The same value stands in MIDL_INTERFACE above and
// in kIID_IMediaParamsUICallback below; the three must stay equal.
__CRT_UUID_DECL(IMediaParamsUICallback, 0xB8E0480A, 0xE08D, 0x4a5d, 0x92, 0x28, 0x24, 0x80, 0x17, 0x03, 0x23,
                0x68)

// IMediaParamsSetUICallback: hands an object the host's UI callback.
MIDL_INTERFACE("F5011136-C416-48b9-8C35-E7C5F9AA6FDF")
IMediaParamsSetUICallback : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE SetUICallback(IMediaParamsUICallback * callback) = 0;
};
__CRT_UUID_DECL(IMediaParamsSetUICallback, 0xF5011136, 0xC416, 0x48b9, 0x8C, 0x35, 0xE7, 0xC5, 0xF9, 0xAA,
                0x6F, 0xDF)

namespace OrvelExt::DXPlugin
{
using ::DWORD;
using ::GUID;
using ::HRESULT;
using ::IMediaParamInfo;
using ::IMediaParams;
using ::IMediaParamsSetUICallback;
using ::IMediaParamsUICallback;
using ::IUnknown;
using ::MP_CAPS;
using ::MP_CURVE_TYPE;
using ::MP_DATA;
using ::MP_ENVELOPE_SEGMENT;
using ::MP_FLAGS;
using ::MP_PARAMINFO;
using ::MP_TIMEDATA;
using ::MP_TYPE;
using ::REFERENCE_TIME;
using ::ULONG;
using ::WCHAR;

using ::CoTaskMemAlloc;
using ::CoTaskMemFree;
} // namespace OrvelExt::DXPlugin

#else // portable stand-ins

#define ORVEL_COM_CALL

namespace OrvelExt::DXPlugin
{

// Signed, so that a failure code, whose top bit is set, is negative: 0x80004003 reads as
// -2147467261.
typedef int32_t HRESULT;
// Exactly 32 bits: unsigned long has 64 on many non-Windows systems and would break the structure
// sizes asserted below.
typedef uint32_t DWORD;
typedef uint32_t ULONG;
typedef int64_t REFERENCE_TIME;
// Not wchar_t, which usually has four bytes outside Windows.
typedef char16_t WCHAR;

struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef const GUID& REFIID;

constexpr HRESULT S_OK = 0;
// Also a success code, so success is told by the sign of a result and not by comparing it with
// S_OK.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

class IUnknown
{
public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual: nobody can delete an object through an interface pointer, so its
    // lifetime stays with Release, and the virtual table holds only the interface's methods.
    ~IUnknown() = default;
};

typedef DWORD MP_TIMEDATA;
typedef DWORD MP_CAPS;
typedef DWORD MP_FLAGS;
// Integer, boolean and enumeration parameters travel as floats too; whole numbers are exact up to
// 16777216.
typedef float MP_DATA;

enum MP_TYPE : int32_t
{
    MPT_INT = 0,
    MPT_FLOAT = 1,
    MPT_BOOL = 2,
    MPT_ENUM = 3,
    MPT_MAX = 4
};

// Each curve is a single bit, so the capability masks below can combine them: jump and linear
// together give 0x3.
enum MP_CURVE_TYPE : int32_t
{
    MP_CURVE_JUMP = 0x1,
    MP_CURVE_LINEAR = 0x2,
    MP_CURVE_SQUARE = 0x4,
    MP_CURVE_INVSQUARE = 0x8,
    MP_CURVE_SINE = 0x10
};

constexpr MP_CAPS MP_CAPS_CURVE_JUMP = MP_CURVE_JUMP;
constexpr MP_CAPS MP_CAPS_CURVE_LINEAR = MP_CURVE_LINEAR;
constexpr MP_CAPS MP_CAPS_CURVE_SQUARE = MP_CURVE_SQUARE;
constexpr MP_CAPS MP_CAPS_CURVE_INVSQUARE = MP_CURVE_INVSQUARE;
constexpr MP_CAPS MP_CAPS_CURVE_SINE = MP_CURVE_SINE;

struct MP_PARAMINFO
{
    MP_TYPE mpType;
    MP_CAPS mopCaps;
    MP_DATA mpdMinValue;
    MP_DATA mpdMaxValue;
    MP_DATA mpdNeutralValue;
    // Room for 31 characters and the terminator.
    WCHAR szUnitText[32];
    WCHAR szLabel[32];
};

// Two 8-byte times come first, then four 4-byte fields, so there is no padding. Times count
// 100-nanosecond units: one second is 10000000.
struct MP_ENVELOPE_SEGMENT
{
    REFERENCE_TIME rtStart;
    REFERENCE_TIME rtEnd;
    MP_DATA valStart;
    MP_DATA valEnd;
    MP_CURVE_TYPE iCurve;
    MP_FLAGS flags;
};

class IMediaParams : public IUnknown
{
public:
    virtual HRESULT AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) = 0;
    virtual HRESULT FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) = 0;
    virtual HRESULT GetParam(DWORD index, MP_DATA* value) = 0;
    virtual HRESULT SetParam(DWORD index, MP_DATA value) = 0;
    virtual HRESULT SetTimeFormat(GUID format, MP_TIMEDATA timeData) = 0;

protected:
    ~IMediaParams() = default;
};

class IMediaParamInfo : public IUnknown
{
public:
    virtual HRESULT GetParamCount(DWORD* count) = 0;
    virtual HRESULT GetParamInfo(DWORD index, MP_PARAMINFO* info) = 0;
    // The text is handed over in task memory, which the caller releases with CoTaskMemFree.
    virtual HRESULT GetParamText(DWORD index, WCHAR** text) = 0;
    virtual HRESULT GetNumTimeFormats(DWORD* count) = 0;
    virtual HRESULT GetSupportedTimeFormat(DWORD index, GUID* format) = 0;
    virtual HRESULT GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* timeData) = 0;

protected:
    ~IMediaParamInfo() = default;
};

// The two arrays run in parallel: values[i] belongs to indices[i], and count is the length of
// both.
class IMediaParamsUICallback : public IUnknown
{
public:
    virtual HRESULT ParamsBeginCapture(DWORD* indices, DWORD count, MP_DATA* values) = 0;
    virtual HRESULT ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) = 0;
    virtual HRESULT ParamsEndCapture(DWORD* indices, DWORD count, MP_DATA* values) = 0;

protected:
    ~IMediaParamsUICallback() = default;
};

class IMediaParamsSetUICallback : public IUnknown
{
public:
    virtual HRESULT SetUICallback(IMediaParamsUICallback* callback) = 0;

protected:
    ~IMediaParamsSetUICallback() = default;
};

// COM task memory: what a caller frees with CoTaskMemFree.
void* CoTaskMemAlloc(size_t size);
// Takes only memory from CoTaskMemAlloc, never from new; null is accepted and does nothing.
void CoTaskMemFree(void* memory);

} // namespace OrvelExt::DXPlugin

#endif

namespace OrvelExt::DXPlugin
{

// Five 4-byte fields and two texts of 32 two-byte characters: 20 + 64 + 64 = 148.
static_assert(sizeof(MP_PARAMINFO) == 148, "MP_PARAMINFO is 148 bytes");
static_assert(sizeof(MP_ENVELOPE_SEGMENT) == 32, "MP_ENVELOPE_SEGMENT is 32 bytes");
static_assert(sizeof(WCHAR) == 2, "texts are UTF-16");

// Interface and format identifiers.
inline constexpr GUID kIID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Differs from the next identifier only in the last digit of Data1 and in the last byte, so a
// comparison has to cover the whole value.
inline constexpr GUID kIID_IMediaParams = {
    0x6D6CBB61, 0xA223, 0x44AA, {0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6E}};
inline constexpr GUID kIID_IMediaParamInfo = {
    0x6D6CBB60, 0xA223, 0x44AA, {0x84, 0x2F, 0xA2, 0xF0, 0x67, 0x50, 0xBE, 0x6D}};
inline constexpr GUID kIID_IMediaParamsUICallback = {
    0xB8E0480A, 0xE08D, 0x4A5D, {0x92, 0x28, 0x24, 0x80, 0x17, 0x03, 0x23, 0x68}};
inline constexpr GUID kIID_IMediaParamsSetUICallback = {
    0xF5011136, 0xC416, 0x48B9, {0x8C, 0x35, 0xE7, 0xC5, 0xF9, 0xAA, 0x6F, 0xDF}};
// The reference-time format: 100-nanosecond units.
inline constexpr GUID kGUID_TIME_REFERENCE = {
    0x93AD712B, 0xDAA0, 0x4FFE, {0xBC, 0x81, 0xB0, 0xCE, 0x50, 0x0F, 0xCD, 0xD9}};

// The portable GUID has no operator==, so code for both platforms compares through this function.
// The structure has no padding, and the four fields cover all 16 bytes.
inline bool IsSameGuid(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

// Converts a text of the ANSI code page (null counts as empty) into UTF-16,
// cut to 'capacity' - 1 characters plus the terminator ('capacity' >= 1).
// Returns the number of characters written without the terminator.
int AnsiToUtf16(const char* text, WCHAR* out, int capacity);

} // namespace OrvelExt::DXPlugin
