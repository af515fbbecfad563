#include "OrvelExt/DXPlugin/MediaParams.h"

#include "Orvel/Core/AutoLock.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace OrvelExt::DXPlugin
{

namespace
{

constexpr DWORD kAllParams = 0xFFFFFFFFu;
constexpr MP_CAPS kAllCurves =
    MP_CAPS_CURVE_JUMP | MP_CAPS_CURVE_LINEAR | MP_CAPS_CURVE_SQUARE | MP_CAPS_CURVE_INVSQUARE;
constexpr int kTextCapacity = 32;

void FillEntry(SParamInfoEntry& entry, MP_TYPE type, MP_CAPS caps, float min, float max, float neutral,
               const char* unit, const char* label)
{
    std::memset(&entry, 0, sizeof(entry));
    entry.info.mpType = type;
    entry.info.mopCaps = caps;
    entry.info.mpdMinValue = min;
    entry.info.mpdMaxValue = max;
    entry.info.mpdNeutralValue = neutral;
    AnsiToUtf16(unit, entry.info.szUnitText, kTextCapacity);
    AnsiToUtf16(label, entry.info.szLabel, kTextCapacity);
    entry.enumText = nullptr;
}

// A parameter's entry: switches and triggers are booleans that only jump,
// whole numbers and lists integers, anything else floats.
void FillEntry(SParamInfoEntry& entry, const Orvel::DataModel::Objects::IConstParamInfo* param,
               const char* prefix)
{
    using namespace Orvel::DataModel::Objects;
    if (!param)
    {
        FillEntry(entry, MPT_FLOAT, kAllCurves, 0.0f, 0.0f, 0.0f, nullptr, prefix);
        return;
    }
    MP_TYPE type = MPT_FLOAT;
    MP_CAPS caps = kAllCurves;
    switch (param->GetType())
    {
    case eParamSwitch:
    case eParamTrigger:
        type = MPT_BOOL;
        caps = MP_CAPS_CURVE_JUMP;
        break;
    case eParamInteger:
        type = MPT_INT;
        break;
    default:
        break;
    }
    std::string label(prefix ? prefix : "");
    if (const char* name = param->GetName())
        label += name;
    FillEntry(entry, type, caps, param->GetMin(), param->GetMax(), param->GetDefault(), param->GetUnit(),
              label.c_str());
}

size_t TextLength(const WCHAR* text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n] != 0)
        ++n;
    return n;
}

} // namespace

CMediaParams::CMediaParams(IUnknown* outerObject, IMediaParamsOwner* ownerObject)
    : outer(outerObject), owner(ownerObject)
{
}

CMediaParams::~CMediaParams()
{
    if (hostCallback)
        hostCallback->Release();
}

HRESULT CMediaParams::Create(IUnknown* outer, IMediaParamsOwner* owner, const IConstParamsInfo* inputs,
                             const IConstParamsInfo* outputs, CMediaParams** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (!outer || !owner || !inputs || !outputs)
        return E_POINTER;
    const int n = inputs->GetCount() > 0 ? inputs->GetCount() : 0;
    const int m = outputs->GetCount() > 0 ? outputs->GetCount() : 0;
    const uint64_t total = 1 + uint64_t(n) + uint64_t(m);
    if (total >= kAllParams)
        return E_OUTOFMEMORY;

    CMediaParams* object = new (std::nothrow) CMediaParams(outer, owner);
    if (!object)
        return E_OUTOFMEMORY;
    object->count = uint32_t(total);
    object->inputCount = uint32_t(n) + 1;
    object->envelopes.reset(new (std::nothrow) CParamEnvelope[size_t(total)]);
    object->table.reset(new (std::nothrow) SParamInfoEntry[size_t(total)]);
    if (!object->envelopes || !object->table)
    {
        object->Release();
        return E_OUTOFMEMORY;
    }

    SParamInfoEntry* table = object->table.get();
    FillEntry(table[0], MPT_BOOL, MP_CAPS_CURVE_JUMP, 0.0f, 1.0f, 0.0f, nullptr, "Bypass");
    for (int i = 0; i < n; ++i)
        FillEntry(table[1 + i], inputs->GetAt(i), nullptr);
    for (int i = 0; i < m; ++i)
        FillEntry(table[1 + n + i], outputs->GetAt(i), "OUT:");
    for (uint32_t k = 0; k < object->count; ++k)
        object->envelopes[k].SetInfo(table[k]);
    for (uint32_t k = 0; k < object->count; ++k)
        object->SetParamValue(k, table[k].info.mpdNeutralValue);
    // room for what a buffer and a stop tell the host: one call per parameter
    // and per output, and the captures of MIDI input
    try
    {
        object->keptCalls.Reserve(2 * size_t(object->count));
        object->deliveredCalls.Reserve(2 * size_t(object->count));
    }
    catch (const std::bad_alloc&)
    {
        object->Release();
        return E_OUTOFMEMORY;
    }

    *result = object;
    return S_OK;
}

// ---- IUnknown --------------------------------------------------------------------

HRESULT CMediaParams::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // every query, IUnknown too, is the filter's: one COM identity
    return outer->QueryInterface(iid, object);
}

// A reference handed out on a face also holds the filter: a host that keeps a
// face after releasing the filter still reaches a live owner.
ULONG CMediaParams::AddRef()
{
    outer->AddRef();
    return references.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG CMediaParams::Release()
{
    IUnknown* const filter = outer;
    const ULONG left = ReleaseHold();
    filter->Release();
    return left;
}

ULONG CMediaParams::ReleaseHold()
{
    const ULONG left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
        delete this;
    return left;
}

// ---- IMediaParams ----------------------------------------------------------------

HRESULT CMediaParams::AddEnvelope(DWORD index, DWORD segmentCount, MP_ENVELOPE_SEGMENT* segments)
{
    if (index >= count && index != kAllParams)
        return E_INVALIDARG;
    if (segmentCount == 0)
        return S_OK;
    // The memory itself cannot be probed: a missing array is what is refused.
    // Its size (count x 32 bytes) needs 64 bits.
    const uint64_t bytes = uint64_t(segmentCount) * sizeof(MP_ENVELOPE_SEGMENT);
    if (!segments || bytes / sizeof(MP_ENVELOPE_SEGMENT) != segmentCount)
        return E_POINTER;
    const uint32_t rate = GetSampleRate();
    if (index != kAllParams)
        return envelopes[index].AddSegments(segments, segmentCount, rate);
    for (uint32_t k = 0; k < count; ++k)
    {
        const HRESULT hr = envelopes[k].AddSegments(segments, segmentCount, rate);
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

HRESULT CMediaParams::FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end)
{
    if (index >= count && index != kAllParams)
        return E_INVALIDARG;
    if (start > end)
        return E_INVALIDARG;
    if (index != kAllParams)
    {
        envelopes[index].Flush(start, end);
        return S_OK;
    }
    for (uint32_t k = 0; k < count; ++k)
        envelopes[k].Flush(start, end);
    return S_OK;
}

HRESULT CMediaParams::GetParam(DWORD index, MP_DATA* value)
{
    if (index >= count)
        return E_INVALIDARG;
    if (!value)
        return E_POINTER;
    *value = envelopes[index].GetEffectiveValue();
    return S_OK;
}

HRESULT CMediaParams::SetParam(DWORD index, MP_DATA value)
{
    return SetParamValue(index, value);
}

HRESULT CMediaParams::SetParamValue(DWORD index, MP_DATA value)
{
    // a NaN has no place in the parameter's range: refused, nothing changes
    if (index >= count || value != value)
        return E_INVALIDARG;
    if (envelopes[index].SetValue(value))
        owner->NotifyParamChanged(index);
    return S_OK;
}

HRESULT CMediaParams::SetTimeFormat(GUID format, MP_TIMEDATA)
{
    return IsSameGuid(format, kGUID_TIME_REFERENCE) ? S_OK : E_INVALIDARG;
}

// ---- IMediaParamInfo ---------------------------------------------------------------

HRESULT CMediaParams::GetParamCount(DWORD* result)
{
    if (!result)
        return E_POINTER;
    *result = count;
    return S_OK;
}

HRESULT CMediaParams::GetParamInfo(DWORD index, MP_PARAMINFO* info)
{
    if (index >= count)
        return E_INVALIDARG;
    if (!info)
        return E_POINTER;
    std::memcpy(info, &table[index].info, sizeof(MP_PARAMINFO));
    return S_OK;
}

HRESULT CMediaParams::GetParamText(DWORD index, WCHAR** text)
{
    if (index >= count)
        return E_INVALIDARG;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    const SParamInfoEntry& entry = table[index];
    const size_t label = TextLength(entry.info.szLabel, kTextCapacity);
    const size_t unit = TextLength(entry.info.szUnitText, kTextCapacity);
    size_t enumLength = 0;
    if (entry.enumText)
        while (entry.enumText[enumLength] != 0)
            ++enumLength;
    const size_t chars = label + 1 + unit + 1 + (entry.enumText ? enumLength + 1 : 0);
    WCHAR* out = static_cast<WCHAR*>(CoTaskMemAlloc(chars * sizeof(WCHAR)));
    if (!out)
        return E_OUTOFMEMORY;
    WCHAR* p = out;
    std::memcpy(p, entry.info.szLabel, label * sizeof(WCHAR));
    p += label;
    *p++ = 0;
    std::memcpy(p, entry.info.szUnitText, unit * sizeof(WCHAR));
    p += unit;
    *p++ = 0;
    if (entry.enumText)
    {
        for (size_t i = 0; i < enumLength; ++i)
            *p++ = entry.enumText[i] == WCHAR(',') ? WCHAR(0) : entry.enumText[i];
        *p++ = 0;
    }
    *text = out;
    return S_OK;
}

HRESULT CMediaParams::GetNumTimeFormats(DWORD* result)
{
    if (!result)
        return E_POINTER;
    *result = 1;
    return S_OK;
}

HRESULT CMediaParams::GetSupportedTimeFormat(DWORD index, GUID* format)
{
    if (!format)
        return E_POINTER;
    if (index != 0)
        return E_INVALIDARG;
    *format = kGUID_TIME_REFERENCE;
    return S_OK;
}

HRESULT CMediaParams::GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* timeData)
{
    if (!format)
        return E_POINTER;
    *format = kGUID_TIME_REFERENCE;
    if (timeData)
        *timeData = 0;
    return S_OK;
}

// ---- IMediaParamsSetUICallback ----------------------------------------------------

HRESULT CMediaParams::SetUICallback(IMediaParamsUICallback* callback)
{
    if (callback)
        callback->AddRef();
    IMediaParamsUICallback* old = nullptr;
    {
        Orvel::Core::CAutoLock hold(callbackLock);
        old = hostCallback;
        hostCallback = callback;
    }
    if (old)
        old->Release();
    return S_OK;
}

IMediaParamsUICallback* CMediaParams::AcquireHostCallback()
{
    Orvel::Core::CAutoLock hold(callbackLock);
    if (hostCallback)
        hostCallback->AddRef();
    return hostCallback;
}

// ---- IMediaParamsUICallback ---------------------------------------------------------

HRESULT CMediaParams::ParamsBeginCapture(DWORD* indices, DWORD listCount, MP_DATA* values)
{
    return ChangeCaptures(indices, listCount, values, true);
}

HRESULT CMediaParams::ParamsChanged(DWORD* indices, DWORD listCount, MP_DATA* values)
{
    if (listCount > 0 && (!indices || !values))
        return E_POINTER;
    HRESULT hr = S_OK;
    for (DWORD i = 0; i < listCount && hr == S_OK; ++i)
        hr = SetParamValue(indices[i], values[i]);
    owner->RefreshParams();
    if (hr != S_OK)
        return hr;
    return TellHost(EHostCall::Changed, indices, listCount, values);
}

HRESULT CMediaParams::ParamsEndCapture(DWORD* indices, DWORD listCount, MP_DATA* values)
{
    return ChangeCaptures(indices, listCount, values, false);
}

HRESULT CMediaParams::ChangeCaptures(DWORD* indices, DWORD listCount, MP_DATA* values, bool begin)
{
    if (listCount > 0 && !indices)
        return E_POINTER;
    HRESULT hr = S_OK;
    for (DWORD i = 0; i < listCount; ++i)
    {
        const DWORD k = indices[i];
        if (k >= count)
        {
            hr = E_FAIL;
            continue;
        }
        if (begin ? envelopes[k].BeginCapture() : envelopes[k].EndCapture())
            owner->NotifyParamChanged(k);
    }
    if (hr != S_OK)
        return hr;
    return TellHost(begin ? EHostCall::BeginCapture : EHostCall::EndCapture, indices, listCount, values);
}

// ---- host calls ------------------------------------------------------------------------

void CMediaParams::SHostCalls::Clear()
{
    calls.clear();
    indices.clear();
    values.clear();
}

void CMediaParams::SHostCalls::Reserve(size_t entries)
{
    calls.reserve(entries);
    indices.reserve(entries);
    values.reserve(entries);
}

HRESULT CMediaParams::CallHost(IMediaParamsUICallback* host, EHostCall kind, DWORD* indices, DWORD listCount,
                               MP_DATA* values)
{
    switch (kind)
    {
    case EHostCall::BeginCapture:
        return host->ParamsBeginCapture(indices, listCount, values);
    case EHostCall::Changed:
        return host->ParamsChanged(indices, listCount, values);
    case EHostCall::EndCapture:
        return host->ParamsEndCapture(indices, listCount, values);
    }
    return S_OK;
}

HRESULT CMediaParams::TellHost(EHostCall kind, DWORD* indices, DWORD listCount, MP_DATA* values)
{
    if (deferringThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
    {
        IMediaParamsUICallback* host = AcquireHostCallback();
        if (!host)
            return S_OK;
        const HRESULT hr = CallHost(host, kind, indices, listCount, values);
        host->Release();
        return hr;
    }
    {
        // without a host nothing is kept
        Orvel::Core::CAutoLock hold(callbackLock);
        if (!hostCallback)
            return S_OK;
    }
    Orvel::Core::CAutoLock hold(hostCallsLock);
    const size_t first = keptCalls.indices.size();
    try
    {
        for (DWORD i = 0; i < listCount; ++i)
        {
            keptCalls.indices.push_back(indices[i]);
            keptCalls.values.push_back(values ? values[i] : 0.0f);
        }
        keptCalls.calls.push_back(SHostCall{kind, values != nullptr, uint32_t(first), uint32_t(listCount)});
    }
    catch (const std::bad_alloc&)
    {
        // no memory for it: the call is not told
        keptCalls.indices.resize(first);
        keptCalls.values.resize(first);
    }
    return S_OK;
}

bool CMediaParams::DeferHostCalls()
{
    const std::thread::id self = std::this_thread::get_id();
    if (deferringThread.load(std::memory_order_relaxed) == self)
        return false;
    deferringThread.store(self, std::memory_order_relaxed);
    return true;
}

bool CMediaParams::DefersHostCalls() const
{
    return deferringThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void CMediaParams::StopDeferringHostCalls()
{
    if (deferringThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
        deferringThread.store(std::thread::id(), std::memory_order_relaxed);
}

void CMediaParams::DeliverHostCalls()
{
    {
        Orvel::Core::CAutoLock hold(hostCallsLock);
        // the thread that delivers already takes these too
        if (delivering || keptCalls.calls.empty())
            return;
        delivering = true;
    }
    for (;;)
    {
        {
            Orvel::Core::CAutoLock hold(hostCallsLock);
            if (keptCalls.calls.empty())
            {
                delivering = false;
                return;
            }
            // both lists keep their room
            std::swap(keptCalls.calls, deliveredCalls.calls);
            std::swap(keptCalls.indices, deliveredCalls.indices);
            std::swap(keptCalls.values, deliveredCalls.values);
        }
        if (IMediaParamsUICallback* host = AcquireHostCallback())
        {
            for (const SHostCall& call : deliveredCalls.calls)
            {
                DWORD* indices = call.count > 0 ? deliveredCalls.indices.data() + call.first : nullptr;
                MP_DATA* values =
                    call.count > 0 && call.hasValues ? deliveredCalls.values.data() + call.first : nullptr;
                CallHost(host, call.kind, indices, call.count, values);
            }
            host->Release();
        }
        deliveredCalls.Clear();
    }
}

size_t CMediaParams::GetKeptHostCallCount() const
{
    Orvel::Core::CAutoLock hold(hostCallsLock);
    return keptCalls.calls.size();
}

// ---- streaming --------------------------------------------------------------------

bool CMediaParams::SetSampleRate(uint32_t rate)
{
    if (rate == 0)
        return false;
    sampleRate.store(rate, std::memory_order_relaxed);
    return true;
}

HRESULT CMediaParams::ApplyAutomation(int64_t position)
{
    const uint32_t rate = GetSampleRate();
    const REFERENCE_TIME time = RoundToInt64(double(position) / (double(rate) * 1e-7));
    for (uint32_t k = 0; k < count; ++k)
        if (envelopes[k].Evaluate(time, rate))
            owner->NotifyParamChanged(k);
    return S_OK;
}

HRESULT CMediaParams::GatherChangeTimes(int64_t first, int64_t end, CChangeTimes& times) const
{
    times.Clear();
    const uint32_t rate = GetSampleRate();
    for (uint32_t k = 0; k < count; ++k)
        if (!envelopes[k].GatherChangeTimes(first, end, rate, times))
            return E_OUTOFMEMORY;
    times.Sort();
    return S_OK;
}

} // namespace OrvelExt::DXPlugin
