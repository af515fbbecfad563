#pragma once

#include <cstring>
#include <memory>
#include <new>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Audio/DSP/ParamsRamps.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Audio/DSP/StereoFromMonoFilter.h"
#include "Orvel/Containers/VectorMux.h"

namespace Orvel::Audio::DSP
{

// The center trajectory of one block: the center fraction c and its per-sample
// increments, advanced after every sample like any parameter ramp.
struct SMidSideCenter
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    int entries = 0;

    void Advance()
    {
        for (int i = entries - 2; i >= 0; --i)
            values[i] += values[i + 1];
    }
};

// Left (stream 0) and right (stream 1) into mid and side, n samples:
// M = ((1 + c) R + (1 - c) L) / 2, S = ((1 - c) R - (1 + c) L) / 2, with c
// following 'center' (advanced in place).
void EncodeMidSide(const IAudioStream& left, const IAudioStream& right, IAudioStream& mid, IAudioStream& side,
                   int n, SMidSideCenter& center);
// Mid and side back into left and right, n samples (may run in place):
// L = ((1 - c) M - (1 + c) S) g, R = ((1 + c) M + (1 - c) S) g, g = 1 / (c^2 + 1).
void DecodeMidSide(const IAudioStream& mid, const IAudioStream& side, IAudioStream& left, IAudioStream& right,
                   int n, SMidSideCenter& center);

// Copies of a stereo descriptor list whose channel tags are replaced: the first
// "(L)" of a name by the mid tag, else the first "(R)" by the side tag.
template <class C> class TStereoToMidSideInfo : public C
{
public:
    TStereoToMidSideInfo() = default;
    TStereoToMidSideInfo(const TStereoToMidSideInfo& other) = default;
    TStereoToMidSideInfo& operator=(const TStereoToMidSideInfo& other) = default;

    template <class Source> void Build(const Source& stereo, const char* midTag, const char* sideTag)
    {
        const int n = stereo.GetCount();
        this->SetSize(n);
        for (int i = 0; i < n; ++i)
        {
            auto* item = stereo.GetAt(i);
            if (!item)
                continue;
            auto& element = this->GetElement(i);
            element = *item;
            const char* name = item->GetName();
            if (!name)
                continue;
            const char* tag = midTag;
            const char* at = std::strstr(name, "(L)");
            if (!at)
            {
                at = std::strstr(name, "(R)");
                tag = sideTag;
            }
            if (!at)
                continue;
            const size_t head = size_t(at - name);
            const size_t tagLength = std::strlen(tag);
            const size_t tail = std::strlen(at + 3);
            std::unique_ptr<char[]> text(new char[head + tagLength + tail + 1]);
            std::memcpy(text.get(), name, head);
            std::memcpy(text.get() + head, tag, tagLength);
            std::memcpy(text.get() + head + tagLength, at + 3, tail + 1);
            Detail::RenameInfo(element, text.get());
        }
    }
};

// Runs a stereo block T (two inputs, two outputs) on mid and side: the inputs
// are encoded into mid and side, T processes them, and its outputs are decoded
// back to left and right. The input list holds the extra parameters (here one,
// the center, at index 0) followed by T's descriptors retagged; a derived class
// installs the extra descriptor and gives it its meaning through
// ApplyExtraParams.
template <class T> class TMidSideFromStereoFilterBase : public virtual IFilter
{
public:
    TMidSideFromStereoFilterBase(const char* midTag, const char* sideTag)
        : m_inputList(&m_extraInfo, &m_inputInfo), m_extraInfo(1), m_scratchStreams(2)
    {
        Build(midTag, sideTag);
    }
    TMidSideFromStereoFilterBase(const TMidSideFromStereoFilterBase& other)
        : IFilter(), m_centerIndex(other.m_centerIndex), m_inner(other.m_inner),
          m_inputList(&m_extraInfo, &m_inputInfo), m_extraInfo(1), m_scratchStreams(2)
    {
        Build(other.m_midTag.get(), other.m_sideTag.get());
    }
    TMidSideFromStereoFilterBase& operator=(const TMidSideFromStereoFilterBase&) = delete;
    ~TMidSideFromStereoFilterBase() override {}

    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        return m_inner.GetProductInfo();
    }
    IParamsInfo& GetInitParamsInfo() override { return m_inner.GetInitParamsInfo(); }
    const IConstParamsInfo& GetInitParamsInfo() const override
    {
        return static_cast<const IFilter&>(m_inner).GetInitParamsInfo();
    }
    // The inner block without input reset; with reset the adapter's own defaults
    // (the extra parameters and the inner block's) are applied.
    void Initialize(double sampleRate, const Containers::TIConstValueVector<float>* initValues,
                    bool resetInputs) override
    {
        m_inner.Initialize(sampleRate, initValues, false);
        if (!resetInputs)
            return;
        CParamsValues defaults(m_inputList.GetCount());
        for (int i = 0; i < defaults.GetCount(); ++i)
            if (const DataModel::Objects::IConstParamInfo* info = m_inputList.GetAt(i))
                defaults.SetValue(i, info->GetDefault());
        SetInputParams(defaults);
    }
    void Terminate() override
    {
        for (int i = 0; i < m_scratchStreams.GetCount(); ++i)
            m_scratchStreams.GetElement(i).SetSize(0, true);
        m_inner.Terminate();
    }
    IParamsInfo& GetInputParamsInfo() override { return m_inputList; }
    const IConstParamsInfo& GetInputParamsInfo() const override { return m_inputList; }
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override
    {
        const CConstParamsValuesDeMux inner(values, 1, values.GetCount() - 1);
        m_inner.SetInputParams(inner);
        ApplyExtraParams(values, 0);
    }
    const ILegacyPresets& GetLegacyPresets() const override { return m_inner.GetLegacyPresets(); }
    const IProcessInfo& GetProcessInfo() const override { return m_inner.GetProcessInfo(); }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        const IProcessInfo& info = m_inner.GetProcessInfo();
        const int innerInputs = info.GetInputsInfo().GetCount();
        const int innerOutputs = info.GetOutputsInfo().GetCount();
        if (inputs.GetCount() < innerInputs || outputs.GetCount() < innerOutputs)
            return;
        if (n < 0)
            n = 0;
        const IParamsVariations* v = ClampVariationRamps(variations, m_inputList, n, m_clampedVariations);
        m_scratchStreams.GetElement(0).SetSize(n, false);
        m_scratchStreams.GetElement(1).SetSize(n, false);
        if (innerInputs >= 2)
        {
            SMidSideCenter center = StartCenter(v);
            EncodeMidSide(*inputs.GetAt(0), *inputs.GetAt(1), m_scratchStreams.GetElement(0),
                          m_scratchStreams.GetElement(1), n, center);
            StoreCenter(center);
        }
        Reslice(v);
        m_inner.Process(m_scratchStreams, outputs, n, &m_scratchVariations);
        Decode(outputs, n, v);
    }
    bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        if (outputs.GetCount() < m_inner.GetProcessInfo().GetOutputsInfo().GetCount())
            return false;
        if (n < 0)
            n = 0;
        const IParamsVariations* v = ClampVariationRamps(variations, m_inputList, n, m_clampedVariations);
        Reslice(v);
        const bool ringing = m_inner.ProcessTail(outputs, n, &m_scratchVariations);
        Decode(outputs, n, v);
        return ringing;
    }
    void SkipSamples(int n) override { m_inner.SkipSamples(n); }
    int GetTailSize() const override { return m_inner.GetTailSize(); }
    int GetLatency() const override { return m_inner.GetLatency(); }
    void ResetTailPosition() override { m_inner.ResetTailPosition(); }
    IOutputDataSync* GetOutputDataSync() override { return m_inner.GetOutputDataSync(); }
    void UpdateOutputs() override { m_inner.UpdateOutputs(); }
    IParamsInfo& GetOutputParamsInfo() override { return m_outputInfo; }
    const IConstParamsInfo& GetOutputParamsInfo() const override { return m_outputInfo; }
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_inner.GetOutputParamsValues();
    }
    ICurvesInfo& GetOutputCurvesInfo() override { return m_curvesInfo; }
    const IConstCurvesInfo& GetOutputCurvesInfo() const override { return m_curvesInfo; }
    const IConstCurves& GetOutputCurves() const override { return m_inner.GetOutputCurves(); }
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override
    {
        return m_inner.GetOutputCurvesDirty();
    }

    T& GetInner() { return m_inner; }
    const T& GetInner() const { return m_inner; }
    // The center fraction and its increments as last applied or advanced.
    float GetCenterValue(int i) const { return m_center[i]; }

protected:
    // Entry 'entry' (0, 1 or 2) of the extra parameters from the adapter's full
    // value vector.
    virtual void ApplyExtraParams(const Containers::TIConstValueVector<float>& values, int entry) = 0;

    // The extra descriptors, for the derived class to fill.
    CParamsInfoCollection& GetExtraInfo() { return m_extraInfo; }

    int m_centerIndex = 0;
    float m_center[3] = {0.0f, 0.0f, 0.0f};

private:
    void Build(const char* midTag, const char* sideTag)
    {
        m_midTag = CopyText(midTag);
        m_sideTag = CopyText(sideTag);
        const IFilter& inner = m_inner;
        m_inputInfo.Build(inner.GetInputParamsInfo(), midTag, sideTag);
        m_outputInfo.Build(inner.GetOutputParamsInfo(), midTag, sideTag);
        m_curvesInfo.Build(inner.GetOutputCurvesInfo(), midTag, sideTag);
    }

    static std::unique_ptr<char[]> CopyText(const char* text)
    {
        if (!text)
            text = "";
        const size_t n = std::strlen(text);
        std::unique_ptr<char[]> copy(new char[n + 1]);
        std::memcpy(copy.get(), text, n + 1);
        return copy;
    }

    // Applies the entries of the variations to the center (at most three) and
    // returns its trajectory for one pass.
    SMidSideCenter StartCenter(const IParamsVariations* variations)
    {
        int k = variations ? variations->GetCount() : 0;
        if (k > 3)
            k = 3;
        if (k < 0)
            k = 0;
        for (int i = 0; i < k; ++i)
            if (const Containers::TIConstValueVector<float>* entry = variations->GetAt(i))
                ApplyExtraParams(*entry, i);
        SMidSideCenter center;
        for (int i = 0; i < 3; ++i)
            center.values[i] = m_center[i];
        center.entries = k;
        return center;
    }
    void StoreCenter(const SMidSideCenter& center)
    {
        for (int i = 0; i < 3; ++i)
            m_center[i] = center.values[i];
    }
    void Decode(IAudioStreams& outputs, int n, const IParamsVariations* variations)
    {
        if (m_inner.GetProcessInfo().GetOutputsInfo().GetCount() < 2)
            return;
        SMidSideCenter center = StartCenter(variations);
        DecodeMidSide(*outputs.GetAt(0), *outputs.GetAt(1), *outputs.GetAt(0), *outputs.GetAt(1), n, center);
        StoreCenter(center);
    }
    void Reslice(const IParamsVariations* variations)
    {
        m_scratchVariations.SetSize(0, false);
        if (!variations || variations->GetCount() <= 0)
            return;
        const Containers::TIConstValueVector<float>* first = variations->GetAt(0);
        const int count = first ? first->GetCount() : 0;
        m_scratchVariations.CopyRange(variations, 1, count - 1);
        m_scratchVariations.TrimUnchanged();
    }

    T m_inner;
    TStereoToMidSideInfo<CParamsInfoCollection> m_inputInfo;
    TStereoToMidSideInfo<CParamsInfoCollection> m_outputInfo;
    TStereoToMidSideInfo<CCurvesInfoCollection> m_curvesInfo;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_inputList;
    CParamsInfoCollection m_extraInfo;
    CDynamicParamsVariations m_scratchVariations;
    CDynamicParamsVariations m_clampedVariations;
    CDynamicAudioStreams m_scratchStreams;
    std::unique_ptr<char[]> m_midTag;
    std::unique_ptr<char[]> m_sideTag;
};

// The descriptor of the "Center" parameter: -100 to 100 %, default 0.
const CDSPParamInfo& GetMidSideCenterInfo();

// The mid/side adapter with the tags "(M)" and "(S)" and the "Center" parameter
// (index 0): the center fraction is "Center" x 0.01 (+100: mid is the right
// channel, side the negated left; -100: mid is the left channel, side the right).
template <class T> class TMidSideFromStereoFilter : public TMidSideFromStereoFilterBase<T>
{
    typedef TMidSideFromStereoFilterBase<T> Base;

public:
    TMidSideFromStereoFilter() : Base("(M)", "(S)")
    {
        this->GetExtraInfo().GetElement(0) = GetMidSideCenterInfo();
    }
    TMidSideFromStereoFilter(const TMidSideFromStereoFilter& other) : IFilter(), Base(other)
    {
        this->GetExtraInfo().GetElement(0) = GetMidSideCenterInfo();
    }
    ~TMidSideFromStereoFilter() override {}

    IFilter* Clone() const override { return new (std::nothrow) TMidSideFromStereoFilter(*this); }

protected:
    void ApplyExtraParams(const Containers::TIConstValueVector<float>& values, int entry) override
    {
        if (entry < 0 || entry > 2)
            return;
        const int index = this->m_centerIndex;
        this->m_center[entry] = (index < values.GetCount() ? values.GetValue(index) : 0.0f) * 0.01f;
    }
};

} // namespace Orvel::Audio::DSP
