/*
 * Gives adapter tests a block with predictable output that also records how it was called. Process
 * and ProcessTail note the variations they received, and Process applies the first entry through
 * SetInputParams, so stored values and count change just as in a direct call. SetTail and
 * SetOutput preset what the tail and output queries report. The recording fields are public so
 * they can be read directly, and they keep the latest call only.
 */
#pragma once

// A mono block for the adapter tests: N input parameters "p0" ... "pN-1", the
// outputs "Peak" and "Clip", one curve "Response"; it multiplies its input by
// parameter 0 + 1 (so 0 passes the signal unchanged), keeps the last values and
// the entry count of the last variations, and rings for a set number of samples.

#include <cstdio>

#include "Orvel/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Containers/PointersValueVector.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/Objects/ProductInfo.h"
#include "Orvel/Math/ConstantFunction.h"

namespace Orvel::Audio::DSP::Testing
{

template <int N> class TAdapterTestBlock : public CBaseCoreDSPFilter
{
public:
    TAdapterTestBlock() : m_curves(1), m_dirty(1)
    {
        m_inputParamsInfo.SetSize(N);
        for (int i = 0; i < N; ++i)
        {
            char name[16];
            std::snprintf(name, sizeof(name), "p%d", i);
            // The index also goes into the descriptor as a number, so the parameters differ in
            // more than their names. The stored values are a separate member and are not set from
            // here.
            m_inputParamsInfo.GetElement(i) =
                DataModel::Objects::CParamInfo(2, -10.0f, 10.0f, float(i), name, "u", "");
        }
        m_outputParamsInfo.SetSize(2);
        m_outputParamsInfo.GetElement(0) =
            DataModel::Objects::CParamInfo(2, -60.0f, 0.0f, -60.0f, "Peak", "dB", "");
        m_outputParamsInfo.GetElement(1) =
            DataModel::Objects::CParamInfo(0, 0.0f, 1.0f, 0.0f, "Clip", "", "");
        const DataModel::Objects::CParamInfo axis(2, 20.0f, 20000.0f, 20.0f, "Frequency", "Hz", "");
        m_curvesInfo.SetSize(1);
        m_curvesInfo.GetElement(0) = DataModel::Objects::CCurveInfo("Response", "", axis, axis);
        m_curves.SetPointer(0, &m_curve);
    }
    // The curve list points into the object itself, so it is rebuilt here; a copied list would
    // refer to the curve of the source and dangle once that is deleted. The call counters, the
    // captured samples and the output values start afresh. IFilter is a virtual base, which the
    // most derived class has to construct.
    TAdapterTestBlock(const TAdapterTestBlock& other)
        : IFilter(), CBaseCoreDSPFilter(other), values(other.values), m_curves(1), m_dirty(1)
    {
        m_curves.SetPointer(0, &m_curve);
        ringing = other.ringing;
    }

    IFilter* Clone() const override { return new TAdapterTestBlock(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const DataModel::Objects::CProductInfo info("Adapter test block", "1", "Test", "");
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(1, 1);
        return info;
    }
    void SetInputParams(const Containers::TIConstValueVector<float>& v) override
    {
        // A short vector leaves the remaining values as they were and surplus entries are ignored,
        // yet the recorded count is the full one received.
        for (int i = 0; i < N && i < v.GetCount(); ++i)
            values.SetValue(i, v.GetValue(i));
        lastCount = v.GetCount();
    }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        // -1 stands for a null pointer and 0 for an empty list; the initial -2 shows that no
        // processing call has happened.
        lastEntries = variations ? variations->GetCount() : -1;
        // Applied before the gain is read, so the first entry holds for the whole buffer; later
        // entries are only counted.
        if (variations && variations->GetCount() > 0)
            SetInputParams(*variations->GetAt(0));
        if (outputs.GetCount() < 1)
            return;
        float* y = outputs.GetAt(0)->GetData();
        const int ys = outputs.GetAt(0)->GetStride();
        // Without an input stream the pointer is null and the loop processes silence.
        const float* x = inputs.GetCount() > 0 ? inputs.GetAt(0)->GetData() : nullptr;
        const int xs = inputs.GetCount() > 0 ? inputs.GetAt(0)->GetStride() : 0;
        const float g = values.GetValue(0) + 1.0f;
        for (int i = 0; i < n; ++i)
        {
            const float in = x ? x[i * xs] : 0.0f;
            // The capture buffer has 64 elements; later samples are processed but not kept.
            if (i < 64)
                seen[i] = in;
            y[i * ys] = in * g;
        }
        // Overwrites a value set for output 0 through SetOutput with the sample count: a call with
        // 256 samples reports 256.
        m_outputValues.SetValue(0, float(n));
    }
    bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        lastEntries = variations ? variations->GetCount() : -1;
        ZeroStreams(outputs);
        // Taken before the subtraction, so a partly filled last buffer still counts as ringing.
        // After SetTail(100), calls with 64 samples return true (36 left), true (-28 left), then
        // false.
        const bool result = ringing > 0;
        ringing -= n;
        return result;
    }
    int GetTailSize() const override { return m_tailSize; }
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }
    const IConstCurves& GetOutputCurves() const override { return m_curves; }
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_dirty; }

    void SetTail(int samples)
    {
        m_tailSize = samples;
        ringing = samples;
    }
    void SetOutput(int i, float v) { m_outputValues.SetValue(i, v); }

    CParamsValues values{N};
    int lastCount = 0;
    int lastEntries = -2;
    int ringing = 0;
    float seen[64] = {};

private:
    CParamsValues m_outputValues{2};
    Math::CConstantFunction m_curve;
    Containers::TPointersValueVector<const Math::IFunction> m_curves;
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_dirty;
};

} // namespace Orvel::Audio::DSP::Testing
