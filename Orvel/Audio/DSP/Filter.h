#pragma once

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/LegacyPresets.h"
#include "Orvel/Audio/DSP/OutputDataSync.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Containers/ValueVector.h"
#include "Orvel/Containers/Vector.h"
#include "Orvel/Core/Dirty.h"

namespace Orvel::Math
{
class IFunction;
} // namespace Orvel::Math

namespace Orvel::DataModel::Objects
{
class IConstParamInfo;
class IConstCurveInfo;
class IConstProductInfo;
} // namespace Orvel::DataModel::Objects

namespace Orvel::Audio::DSP
{

class IProcessInfo;

typedef Containers::TIVector<DataModel::Objects::IConstParamInfo> IParamsInfo;
typedef Containers::TIConstVector<DataModel::Objects::IConstParamInfo> IConstParamsInfo;
typedef Containers::TIVector<DataModel::Objects::IConstCurveInfo> ICurvesInfo;
typedef Containers::TIConstVector<DataModel::Objects::IConstCurveInfo> IConstCurvesInfo;
typedef Containers::TIConstValueVector<const Math::IFunction&> IConstCurves;
typedef Containers::TIVector<IAudioStream> IAudioStreams;
typedef Containers::TIConstVector<IAudioStream> IConstAudioStreams;

// A DSP block. Driving order: construct, Initialize (again whenever the sample rate
// changes), then any number of SetInputParams, Process, ProcessTail, SkipSamples,
// UpdateOutputs and getters, optionally Terminate, then delete. Not safe for
// concurrent use; the processing calls allocate, lock, log and throw nothing once
// the block's scratch buffers have reached the block size.
class IFilter
{
public:
    // A new heap copy of the block, owned by the caller.
    virtual IFilter* Clone() const = 0;
    // The block class's descriptor.
    virtual const DataModel::Objects::IConstProductInfo& GetProductInfo() const = 0;
    // Descriptors of the initialization values handed to Initialize.
    virtual IParamsInfo& GetInitParamsInfo() = 0;
    virtual const IConstParamsInfo& GetInitParamsInfo() const = 0;
    // Prepares the block for 'sampleRate'; null 'initValues' means the defaults;
    // 'resetInputs' sets every input parameter to its default.
    virtual void Initialize(double sampleRate, const Containers::TIConstValueVector<float>* initValues,
                            bool resetInputs) = 0;
    // Releases what Initialize prepared.
    virtual void Terminate() = 0;
    // Descriptors of the input parameters, in the order of the value vectors.
    virtual IParamsInfo& GetInputParamsInfo() = 0;
    virtual const IConstParamsInfo& GetInputParamsInfo() const = 0;
    // All input parameter values at once, value i for descriptor i.
    virtual void SetInputParams(const Containers::TIConstValueVector<float>& values) = 0;
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    // The channel layout.
    virtual const IProcessInfo& GetProcessInfo() const = 0;
    // One block of n samples per channel; 'variations' (may be null) carries the
    // parameter values of this block.
    virtual void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                         const IParamsVariations* variations) = 0;
    // Output while no input arrives; true while the block still rings.
    virtual bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) = 0;
    // n samples passed without being processed.
    virtual void SkipSamples(int n) = 0;
    // Samples of output after the input stops.
    virtual int GetTailSize() const = 0;
    // Delay in samples.
    virtual int GetLatency() const = 0;
    // Restarts the count of samples produced without input.
    virtual void ResetTailPosition() = 0;
    // The block's own pacing of output updates, or null.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Brings output values and curves up to date.
    virtual void UpdateOutputs() = 0;
    virtual IParamsInfo& GetOutputParamsInfo() = 0;
    virtual const IConstParamsInfo& GetOutputParamsInfo() const = 0;
    // Output value i for output descriptor i.
    virtual const Containers::TIConstValueVector<float>& GetOutputParamsValues() const = 0;
    virtual ICurvesInfo& GetOutputCurvesInfo() = 0;
    virtual const IConstCurvesInfo& GetOutputCurvesInfo() const = 0;
    // Curve i for curve descriptor i.
    virtual const IConstCurves& GetOutputCurves() const = 0;
    // One flag per output curve: set by the block when the curve changed, cleared by
    // the reader.
    virtual Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() = 0;
    virtual ~IFilter() {}
};

} // namespace Orvel::Audio::DSP
