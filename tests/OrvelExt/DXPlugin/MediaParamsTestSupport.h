#pragma once

// Test-side stand-ins around the automation object: the filter's outer
// object, the owner (processor), the host's UI callback, and descriptor
// tables.

#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DXPlugin/ParamEnvelope.h"

#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Core/ICommand.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace OrvelExt::DXPlugin::Testing
{

// The filter's outer object: answers no query, counts references.
class CFakeOuter : public IUnknown
{
public:
    HRESULT ORVEL_COM_CALL QueryInterface(REFIID iid, void** object) override
    {
        // Counted and recorded before the null check, so a query with no place for its result
        // still shows up.
        ++queries;
        lastQuery = iid;
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG ORVEL_COM_CALL AddRef() override { return ULONG(++references); }
    ULONG ORVEL_COM_CALL Release() override { return ULONG(--references); }

    int queries = 0;
    GUID lastQuery{};
    // Starts at one, for the test that owns the object, so a balanced user leaves it at one again.
    std::atomic<int> references{1};
};

// The processor: records refreshes and adapter notifications.
class CFakeOwner : public IMediaParamsOwner
{
public:
    void RefreshParams() override { ++refreshes; }
    void NotifyParamChanged(uint32_t index) override
    {
        ++notifications;
        // The counter is atomic but the list is a plain vector, so recording has to be off when
        // notifications may come from several threads.
        if (recordIndices)
            notified.push_back(index);
    }

    std::atomic<int> refreshes{0};
    std::atomic<int> notifications{0};
    bool recordIndices = true;
    std::vector<uint32_t> notified;
};

// The host's UI callback: records every call with its indices.
class CFakeHostCallback : public IMediaParamsUICallback
{
public:
    struct SCall
    {
        char kind; // 'b' begin, 'c' changed, 'e' end
        std::vector<DWORD> indices;
        std::vector<MP_DATA> values;
    };

    HRESULT ORVEL_COM_CALL QueryInterface(REFIID, void** object) override
    {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG ORVEL_COM_CALL AddRef() override { return ULONG(++references); }
    ULONG ORVEL_COM_CALL Release() override { return ULONG(--references); }

    HRESULT ORVEL_COM_CALL ParamsBeginCapture(DWORD* indices, DWORD count, MP_DATA* values) override
    {
        return Record('b', indices, count, values);
    }
    HRESULT ORVEL_COM_CALL ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override
    {
        return Record('c', indices, count, values);
    }
    HRESULT ORVEL_COM_CALL ParamsEndCapture(DWORD* indices, DWORD count, MP_DATA* values) override
    {
        return Record('e', indices, count, values);
    }

    int Count(char kind) const
    {
        int n = 0;
        for (const SCall& call : calls)
            if (call.kind == kind)
                ++n;
        return n;
    }

    std::vector<SCall> calls;
    // Starts at zero, unlike the outer object's count, so it equals the number of references the
    // object under test holds.
    std::atomic<int> references{0};

private:
    HRESULT Record(char kind, DWORD* indices, DWORD count, MP_DATA* values)
    {
        SCall call;
        call.kind = kind;
        for (DWORD i = 0; i < count; ++i)
        {
            // The arrays belong to the caller, so their contents are copied for checks made after
            // the call has returned.
            call.indices.push_back(indices[i]);
            // A call without values leaves this list empty while its indices are still recorded.
            if (values)
                call.values.push_back(values[i]);
        }
        calls.push_back(call);
        return S_OK;
    }
};

// A descriptor row for a table.
struct SParamRow
{
    int kind;
    float min;
    float max;
    float defaultValue;
    const char* name;
    const char* unit;
};

inline void FillInfos(Orvel::Audio::DSP::CParamsInfoCollection& infos, const std::vector<SParamRow>& rows)
{
    infos.SetSize(int(rows.size()), true);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const SParamRow& r = rows[i];
        infos.GetElement(int(i)) =
            Orvel::Audio::DSP::CDSPParamInfo(r.kind, r.min, r.max, r.defaultValue, r.name, r.unit);
    }
}

inline std::u16string ToU16(const char* text)
{
    std::u16string out;
    // The step through unsigned char keeps bytes above 127 from being sign-extended into large
    // code units. A null text gives an empty string.
    for (; text && *text; ++text)
        out.push_back(char16_t(static_cast<unsigned char>(*text)));
    return out;
}

// Takes exactly count units, zeros included, for texts that carry terminators inside them.
inline std::u16string FromWide(const WCHAR* text, size_t count)
{
    std::u16string out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(char16_t(text[i]));
    return out;
}

// Stops at the first zero, for ordinary terminated texts; null gives an empty string.
inline std::u16string FromWide(const WCHAR* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out.push_back(char16_t(*text));
    return out;
}

inline MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to,
                                   MP_CURVE_TYPE curve, MP_FLAGS flags = 0)
{
    MP_ENVELOPE_SEGMENT s;
    s.rtStart = start;
    s.rtEnd = end;
    s.valStart = from;
    s.valEnd = to;
    s.iCurve = curve;
    s.flags = flags;
    return s;
}

// One second in time units.
constexpr REFERENCE_TIME kSecond = 10000000;

// An ICommand that counts its runs.
class CCountingCommand : public Orvel::Core::ICommand
{
public:
    void Execute() override { ++runs; }
    std::atomic<int> runs{0};
};

} // namespace OrvelExt::DXPlugin::Testing
