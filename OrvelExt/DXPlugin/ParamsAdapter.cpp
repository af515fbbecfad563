/*
 * Presents the automation object's parameters as lists of value objects for the plug-in core and
 * the editor. Building a list gives each element its descriptor index and host index, and Connect
 * then hands it the two automation faces. From there reads go through IMediaParams and writes and
 * captures through the callback, so no value is stored here. Changes come back through
 * NotifyParamAdapter, which finds the element for a host index and runs its listeners.
 */
#include "OrvelExt/DXPlugin/ParamsAdapter.h"

#include "Orvel/Serialization/DataStream.h"

#include <cstdio>

namespace OrvelExt::DXPlugin
{

using Orvel::DataModel::Objects::CParamInfo;
using Orvel::DataModel::Objects::IConstParamInfo;

namespace
{

// What an adapter without a descriptor shows.
const IConstParamInfo& NeutralInfo()
{
    // One shared object that lives until the program ends, so GetInfo can return a reference to
    // it.
    static const CParamInfo info;
    return info;
}

template <class Collection>
void ConnectElements(Collection& collection, IMediaParams* automation, IMediaParamsUICallback* callback)
{
    // Elements keep plain pointers, so both faces must outlive them or be replaced by another
    // call; passing null returns the elements to their unconnected behaviour.
    for (int i = 0; i < collection.GetCount(); ++i)
    {
        CDXParamAdapter& element = collection.GetElement(i);
        element.SetAutomation(automation);
        element.SetCallback(callback);
    }
}

template <class Collection>
void BuildElements(Collection& collection, const IConstParamsInfo& source, uint32_t firstHostIndex)
{
    const int n = source.GetCount() > 0 ? source.GetCount() : 0;
    collection.SetSize(n, true);
    for (int i = 0; i < n; ++i)
    {
        CDXParamAdapter& element = collection.GetElement(i);
        // The source vector is read again on each GetInfo call, so it must outlive the collection.
        element.SetSource(&source);
        element.SetSourceIndex(uint32_t(i));
        // Descriptor and host indices differ by an offset: with firstHostIndex 4, descriptor 1
        // belongs to host parameter 5.
        element.SetHostIndex(firstHostIndex + uint32_t(i));
    }
}

} // namespace

// ---- CDXParamAdapter -------------------------------------------------------------

CDXParamAdapter::~CDXParamAdapter() = default;

float CDXParamAdapter::GetValue() const
{
    if (!automation)
        return 0.0f;
    MP_DATA value = 0.0f;
    // Any result other than S_OK, including other success codes, reads as 0.
    if (automation->GetParam(hostIndex, &value) != S_OK)
        return 0.0f;
    return value;
}

void CDXParamAdapter::SetValue(float value)
{
    if (!callback)
        return;
    DWORD index = hostIndex;
    MP_DATA data = value;
    // No listeners are run here; they run when NotifyValueChanged is called.
    callback->ParamsChanged(&index, 1, &data);
}

const IConstParamInfo& CDXParamAdapter::GetInfo() const
{
    if (!source || sourceIndex >= uint32_t(source->GetCount()))
        return NeutralInfo();
    const IConstParamInfo* info = source->GetAt(int(sourceIndex));
    return info ? *info : NeutralInfo();
}

const IConstParamInfo& CDXParamAdapter::GetInfo()
{
    // The cast selects the const overload; without it this method would call itself forever.
    return static_cast<const CDXParamAdapter*>(this)->GetInfo();
}

void CDXParamAdapter::BeginCapture()
{
    if (captured || !callback)
        return;
    DWORD index = hostIndex;
    MP_DATA data = GetValue();
    callback->ParamsBeginCapture(&index, 1, &data);
    // Set before the event, so that listeners already see IsCaptured() return true; EndCapture
    // clears it before its own event in the same way.
    captured = true;
    captureBeginEvent.Notify();
}

void CDXParamAdapter::EndCapture()
{
    if (!captured || !callback)
        return;
    DWORD index = hostIndex;
    MP_DATA data = GetValue();
    callback->ParamsEndCapture(&index, 1, &data);
    captured = false;
    captureEndEvent.Notify();
}

// ---- CDXParamsAdapter ------------------------------------------------------------

CDXParamsAdapter::CDXParamsAdapter(const IConstParamsInfo& source)
{
    BuildElements(*this, source, 0);
}

CDXParamsAdapter::~CDXParamsAdapter() = default;

void CDXParamsAdapter::Connect(IMediaParams* automation, IMediaParamsUICallback* callback)
{
    ConnectElements(*this, automation, callback);
}

bool CDXParamsAdapter::Serialize(Orvel::Serialization::IWriteDataStream& stream) const
{
    // Element 0, the bypass, is left out, so "param0" holds element 1.
    const int inputs = GetCount() - 1;
    if (inputs < 1)
        return true;
    bool ok = stream.WriteInt("paramCount", inputs);
    char name[32];
    for (int i = 0; i < inputs; ++i)
    {
        std::snprintf(name, sizeof(name), "param%d", i);
        const float value = GetElement(i + 1).GetValue();
        // The write stands before "&& ok", so the remaining values are still written after one has
        // failed.
        ok = stream.WriteFloat(name, value) && ok;
    }
    return ok;
}

// Values go through SetValue to the callback, so Connect has to come first for them to arrive.
bool CDXParamsAdapter::DeSerialize(const Orvel::Serialization::IReadDataStream& stream)
{
    const int inputs = GetCount() - 1;
    if (inputs < 1)
        return true;
    int32_t stored = 0;
    if (!stream.ReadInt("paramCount", stored))
        return false;
    // With 5 stored and 3 inputs, 3 are read; with 2 stored, the third input keeps its value. A
    // negative count reads none.
    const int n = stored < inputs ? stored : inputs;
    char name[32];
    for (int i = 0; i < n; ++i)
    {
        std::snprintf(name, sizeof(name), "param%d", i);
        float value = 0.0f;
        if (stream.ReadFloat(name, value))
            GetElement(i + 1).SetValue(value);
    }
    return true;
}

// ---- CConstDXParamsAdapter -------------------------------------------------------

CConstDXParamsAdapter::CConstDXParamsAdapter(const IConstParamsInfo& source, uint32_t firstHostIndex)
{
    BuildElements(*this, source, firstHostIndex);
}

CConstDXParamsAdapter::~CConstDXParamsAdapter() = default;

void CConstDXParamsAdapter::Connect(IMediaParams* automation, IMediaParamsUICallback* callback)
{
    ConnectElements(*this, automation, callback);
}

// Counts on the outputs having been built with a first host index equal to the inputs' count. With
// 4 inputs, host index 5 reaches output 1.
void NotifyParamAdapter(CDXParamsAdapter& inputs, CConstDXParamsAdapter& outputs, uint32_t hostIndex)
{
    const uint32_t inputCount = uint32_t(inputs.GetCount());
    if (hostIndex < inputCount)
    {
        inputs.GetElement(int(hostIndex)).NotifyValueChanged();
        return;
    }
    const uint32_t j = hostIndex - inputCount;
    // An index beyond both lists is ignored.
    if (j < uint32_t(outputs.GetCount()))
        outputs.GetElement(int(j)).NotifyValueChanged();
}

} // namespace OrvelExt::DXPlugin
