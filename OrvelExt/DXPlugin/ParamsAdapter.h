#pragma once

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"

#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/CaptureObject.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/Serialization/Serializable.h"
#include "Orvel/System/MTEventProvider.h"

#include <cstdint>

namespace OrvelExt::DXPlugin
{

// A plug-in parameter as the plug-in core and the editor see it.
typedef Orvel::DataModel::TICaptureObject<float, Orvel::DataModel::Objects::IConstParamInfo> ICaptureParam;
typedef Orvel::DataModel::TIConstCaptureObject<float, Orvel::DataModel::Objects::IConstParamInfo>
    IConstCaptureParam;
typedef Orvel::Containers::TIConstVector<Orvel::DataModel::Objects::IConstParamInfo> IConstParamsInfo;

// One automation parameter seen as a captured float value. The value lives in
// the automation object: reads go to its IMediaParams face, writes and
// captures to its callback face (so they are clamped, reach the processor and
// are passed on to the host). Until connected, reads give 0 and writes and
// captures do nothing. Nothing it refers to is owned.
class CDXParamAdapter : public virtual ICaptureParam
{
public:
    CDXParamAdapter() = default;
    CDXParamAdapter(const CDXParamAdapter&) = delete;
    CDXParamAdapter& operator=(const CDXParamAdapter&) = delete;
    ~CDXParamAdapter() override;

    float GetValue() const override;
    void SetValue(float value) override;

    // The descriptor at the source index of the source vector (a neutral
    // descriptor while there is none).
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() const override;
    const Orvel::DataModel::Objects::IConstParamInfo& GetInfo() override;

    Orvel::Core::IEventProvider& GetValueChangedEvent() override { return valueChangedEvent; }
    Orvel::Core::IEventProvider& GetCaptureBeginEvent() override { return captureBeginEvent; }
    Orvel::Core::IEventProvider& GetCaptureEndEvent() override { return captureEndEvent; }
    bool IsCaptured() const override { return captured; }
    // A capture begun here is passed to the automation object once; a second
    // begin while it is open, or an end without a begin, does nothing.
    void BeginCapture() override;
    void EndCapture() override;

    // Runs the value-changed listeners; the automation object's owner calls
    // it when the effective value of the host index changed.
    void NotifyValueChanged() { valueChangedEvent.Notify(); }

    void SetHostIndex(uint32_t index) { hostIndex = index; }
    void SetSourceIndex(uint32_t index) { sourceIndex = index; }
    void SetSource(const IConstParamsInfo* vector) { source = vector; }
    void SetAutomation(IMediaParams* params) { automation = params; }
    void SetCallback(IMediaParamsUICallback* face) { callback = face; }
    uint32_t GetHostIndex() const { return hostIndex; }
    uint32_t GetSourceIndex() const { return sourceIndex; }

private:
    uint32_t hostIndex = 0;
    uint32_t sourceIndex = 0;
    IMediaParams* automation = nullptr;
    IMediaParamsUICallback* callback = nullptr;
    const IConstParamsInfo* source = nullptr;
    Orvel::System::CMTEventProvider valueChangedEvent;
    Orvel::System::CMTEventProvider captureBeginEvent;
    Orvel::System::CMTEventProvider captureEndEvent;
    bool captured = false;
};

typedef Orvel::Core::TNCDynamicVector<CDXParamAdapter> CDXParamAdapterVector;

// "Bypass" and the block's input parameters: element i stands for host
// parameter i. Its serializable face writes and reads the block's input
// values (element 1 onwards) as "paramCount" and "param0", "param1", ...
class CDXParamsAdapter
    : public Orvel::CoreUtilities::TDynamicCollection<
          CDXParamAdapter, ICaptureParam, Orvel::Containers::TIVector<ICaptureParam>, CDXParamAdapterVector>,
      public virtual Orvel::Serialization::ISerializable
{
public:
    // One element per descriptor of 'source' (kept, not owned).
    explicit CDXParamsAdapter(const IConstParamsInfo& source);
    CDXParamsAdapter(const CDXParamsAdapter&) = delete;
    CDXParamsAdapter& operator=(const CDXParamsAdapter&) = delete;
    ~CDXParamsAdapter() override;

    // Connects every element to the automation object's faces.
    void Connect(IMediaParams* automation, IMediaParamsUICallback* callback);

    // Writes nothing (and succeeds) when there is no block input; else
    // "paramCount" and one float per block input; true when every write
    // succeeded.
    bool Serialize(Orvel::Serialization::IWriteDataStream& stream) const override;
    // Reads "paramCount" (the result is whether it was read), then the values
    // present for the first min(inputs, "paramCount") block inputs; missing
    // values leave their parameters as they are.
    bool DeSerialize(const Orvel::Serialization::IReadDataStream& stream) override;
};

// The block's output parameters, read-only: element i stands for host
// parameter (first host index + i).
class CConstDXParamsAdapter
    : public Orvel::CoreUtilities::TDynamicCollection<CDXParamAdapter, IConstCaptureParam,
                                                      Orvel::Containers::TIVector<IConstCaptureParam>,
                                                      CDXParamAdapterVector>
{
public:
    CConstDXParamsAdapter(const IConstParamsInfo& source, uint32_t firstHostIndex);
    CConstDXParamsAdapter(const CConstDXParamsAdapter&) = delete;
    CConstDXParamsAdapter& operator=(const CConstDXParamsAdapter&) = delete;
    ~CConstDXParamsAdapter() override;

    void Connect(IMediaParams* automation, IMediaParamsUICallback* callback);
};

// Runs the value-changed listeners of the adapter of host parameter
// 'hostIndex': an input adapter below the inputs' count, else the output
// adapter at 'hostIndex' minus that count, if there is one.
void NotifyParamAdapter(CDXParamsAdapter& inputs, CConstDXParamsAdapter& outputs, uint32_t hostIndex);

} // namespace OrvelExt::DXPlugin
