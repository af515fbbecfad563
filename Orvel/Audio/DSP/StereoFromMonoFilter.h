/*
 * Builds a stereo block out of two instances of a mono block and presents their outputs as one
 * list. The basic form feeds both channels the same parameters and hands each its own stream. The
 * derived form also splits a range of the input parameters per channel, rebuilding a mono-ordered
 * set for each one in a shared scratch before calling it. Descriptor lists are built in the
 * constructors, while the output muxes hold pointers into the channels and are pointed anew after
 * every UpdateOutputs. Because one scratch serves both channels, it must be filled immediately
 * before the channel that reads it.
 */
#pragma once

#include <cstring>
#include <memory>
#include <new>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/OutputDataSync.h"
#include "Orvel/Audio/DSP/ParamsInfo.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/Containers/VectorMux.h"
#include "Orvel/Math/ConstFunctionValuesMux.h"

namespace Orvel::Audio::DSP
{

namespace Detail
{

// Renames a descriptor copy: parameter descriptors notify their listeners, curve
// descriptors (which nobody listens to yet) are renamed in place.
inline void RenameInfo(CDSPParamInfo& info, const char* name)
{
    info.SetName(name);
}
inline void RenameInfo(DataModel::Objects::CCurveInfo& info, const char* name)
{
    info.AssignName(name);
}

// 'name' followed by 'tag', in a buffer of the exact length.
inline std::unique_ptr<char[]> AppendTag(const char* name, const char* tag)
{
    // A null name counts as empty, so the result is then the tag alone.
    const size_t a = name ? std::strlen(name) : 0;
    const size_t b = std::strlen(tag);
    std::unique_ptr<char[]> text(new char[a + b + 1]);
    if (a)
        std::memcpy(text.get(), name, a);
    // The extra byte is the terminator: "Gain" and " (L)" need 4 + 4 + 1 = 9 characters.
    std::memcpy(text.get() + a, tag, b + 1);
    return text;
}

// Value i of a vector, 0.0 beyond its end.
inline float ValueOrZero(const Containers::TIConstValueVector<float>& values, int i)
{
    return (i >= 0 && i < values.GetCount()) ? values.GetValue(i) : 0.0f;
}

// Two value vectors (not owned) end to end; the owner points it at other vectors
// whenever they change.
class CParamsValuesPairMux : public virtual Containers::TIConstValueVector<float>
{
public:
    CParamsValuesPairMux(const Containers::TIConstValueVector<float>* first,
                         const Containers::TIConstValueVector<float>* second)
        : m_first(first), m_second(second)
    {
    }
    ~CParamsValuesPairMux() override {}

    // Stores the pointers only, so both vectors must outlive their use here. Neither may be null,
    // because GetCount and GetValue dereference them without a test.
    void SetVectors(const Containers::TIConstValueVector<float>* first,
                    const Containers::TIConstValueVector<float>* second)
    {
        m_first = first;
        m_second = second;
    }
    int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }
    float GetValue(int index) const override
    {
        // The split is read on each call, so it follows a first vector whose length changes.
        const int n = m_first->GetCount();
        return index < n ? m_first->GetValue(index) : m_second->GetValue(index - n);
    }

private:
    const Containers::TIConstValueVector<float>* m_first;
    const Containers::TIConstValueVector<float>* m_second;
};

} // namespace Detail

// The descriptors of a stereo block made from a mono list: the mono range
// first..last (last = -1: to the end) appears twice, tagged " (L)" and then
// " (R)"; the descriptors before and after it stay shared and untagged. C is
// CParamsInfoCollection or CCurvesInfoCollection.
template <class C> class TMonoToStereoInfo : public C
{
public:
    TMonoToStereoInfo() = default;
    template <class Source> TMonoToStereoInfo(const Source& mono, int first, int last)
    {
        Build(mono, first, last);
    }
    TMonoToStereoInfo(const TMonoToStereoInfo& other) = default;
    TMonoToStereoInfo& operator=(const TMonoToStereoInfo& other) = default;

    // With 5 mono descriptors, first 1 and last 2, the list grows to 7 in the order 0, 1 (L), 2
    // (L), 1 (R), 2 (R), 3, 4. An empty range leaves the mono list as it is, without tags.
    template <class Source> void Build(const Source& mono, int first, int last)
    {
        // The range is kept as passed, before bounding, so that a copied filter can build again
        // from the same arguments, including -1 for the end.
        m_first = first;
        m_last = last;
        const int n = mono.GetCount();
        int f = first < 0 ? 0 : (first > n ? n : first);
        int l = last == -1 ? n - 1 : (last >= n ? n - 1 : last);
        // With m = 0 both tagged loops are skipped and the last one starts at f, so no descriptor
        // is lost or doubled.
        const int m = l >= f ? l - f + 1 : 0;
        this->SetSize(n + m);
        int position = 0;
        for (int i = 0; i < f; ++i)
            CopyItem(mono, i, position++, nullptr);
        for (int i = f; i < f + m; ++i)
            CopyItem(mono, i, position++, " (L)");
        for (int i = f; i < f + m; ++i)
            CopyItem(mono, i, position++, " (R)");
        for (int i = f + m; i < n; ++i)
            CopyItem(mono, i, position++, nullptr);
    }

    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }

private:
    template <class Source> void CopyItem(const Source& mono, int from, int to, const char* tag)
    {
        auto* item = mono.GetAt(from);
        // The position has already advanced in the caller, so a missing descriptor leaves a
        // default element and the later ones keep their indexes.
        if (!item)
            return;
        auto& element = this->GetElement(to);
        // Must come before the renaming, since the assignment replaces the whole descriptor, name
        // included.
        element = *item;
        if (tag)
        {
            const std::unique_ptr<char[]> name = Detail::AppendTag(item->GetName(), tag);
            Detail::RenameInfo(element, name.get());
        }
    }

    int m_first = 0;
    int m_last = -1;
};

// A stereo block of two copies of a mono block T (one input, one output channel):
// channel 1 runs on stream 0, channel 2 on stream 1, both with the same input
// parameters. Output parameters and curves appear once per channel, tagged
// " (L)" and " (R)".
template <class T> class TStereoFromMonoFilter : public virtual IFilter
{
public:
    // The value mux needs valid vectors from the start, so it begins with two empty ones until
    // Build points it at the channels.
    TStereoFromMonoFilter()
        : m_outputValues(&EmptyValues(), &EmptyValues()),
          m_outputCurves(m_channel1.GetOutputCurves(), m_channel2.GetOutputCurves()),
          m_curvesDirty(&m_channel1.GetOutputCurvesDirty(), &m_channel2.GetOutputCurvesDirty()),
          m_processInfo(0, 0), m_outputDataSync(&m_channel1, &m_channel2)
    {
        Build();
    }
    // Only the channels are copied. The muxes are set up against this object's own channels, as
    // copied ones would still point into 'other'.
    TStereoFromMonoFilter(const TStereoFromMonoFilter& other)
        : IFilter(), m_channel1(other.m_channel1), m_channel2(other.m_channel2),
          m_outputValues(&EmptyValues(), &EmptyValues()),
          m_outputCurves(m_channel1.GetOutputCurves(), m_channel2.GetOutputCurves()),
          m_curvesDirty(&m_channel1.GetOutputCurvesDirty(), &m_channel2.GetOutputCurvesDirty()),
          m_processInfo(0, 0), m_outputDataSync(&m_channel1, &m_channel2)
    {
        Build();
        // Comes after Build, which would otherwise replace the copied layout with one derived from
        // the mono block.
        m_processInfo = other.m_processInfo;
    }
    TStereoFromMonoFilter& operator=(const TStereoFromMonoFilter&) = delete;
    ~TStereoFromMonoFilter() override {}

    // Gives null when the object itself cannot be allocated; an exception thrown while its members
    // are copied still reaches the caller.
    IFilter* Clone() const override { return new (std::nothrow) TStereoFromMonoFilter(*this); }
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        return m_channel1.GetProductInfo();
    }
    IParamsInfo& GetInitParamsInfo() override { return m_channel1.GetInitParamsInfo(); }
    const IConstParamsInfo& GetInitParamsInfo() const override
    {
        // The call through a const IFilter reference selects the const overload even where T
        // declares only the other one and hides it.
        return static_cast<const IFilter&>(m_channel1).GetInitParamsInfo();
    }
    void Initialize(double sampleRate, const Containers::TIConstValueVector<float>* initValues,
                    bool resetInputs) override
    {
        m_channel1.Initialize(sampleRate, initValues, resetInputs);
        m_channel2.Initialize(sampleRate, initValues, resetInputs);
    }
    void Terminate() override
    {
        m_channel1.Terminate();
        m_channel2.Terminate();
    }
    IParamsInfo& GetInputParamsInfo() override { return m_channel1.GetInputParamsInfo(); }
    const IConstParamsInfo& GetInputParamsInfo() const override
    {
        return static_cast<const IFilter&>(m_channel1).GetInputParamsInfo();
    }
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override
    {
        m_channel1.SetInputParams(values);
        m_channel2.SetInputParams(values);
    }
    const ILegacyPresets& GetLegacyPresets() const override { return m_channel1.GetLegacyPresets(); }
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        ProcessChannel(m_channel1, 0, inputs, outputs, n, variations);
        ProcessChannel(m_channel2, 1, inputs, outputs, n, variations);
    }
    bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        // Both results are stored before they are combined. Written as one || expression, a true
        // result from channel 1 would skip channel 2 and its output would not be produced.
        const bool first = ProcessChannelTail(m_channel1, 0, outputs, n, variations);
        const bool second = ProcessChannelTail(m_channel2, 1, outputs, n, variations);
        return first || second;
    }
    void SkipSamples(int n) override
    {
        m_channel1.SkipSamples(n);
        m_channel2.SkipSamples(n);
    }
    // The longer tail counts, so neither channel is cut off.
    int GetTailSize() const override
    {
        const int a = m_channel1.GetTailSize();
        const int b = m_channel2.GetTailSize();
        return a > b ? a : b;
    }
    int GetLatency() const override
    {
        const int a = m_channel1.GetLatency();
        const int b = m_channel2.GetLatency();
        return a > b ? a : b;
    }
    void ResetTailPosition() override
    {
        m_channel1.ResetTailPosition();
        m_channel2.ResetTailPosition();
    }
    IOutputDataSync* GetOutputDataSync() override
    {
        // One channel with a sync object is enough for the mux to be handed out; null means that
        // neither has one.
        if (m_channel1.GetOutputDataSync() || m_channel2.GetOutputDataSync())
            return &m_outputDataSync;
        return nullptr;
    }
    void UpdateOutputs() override
    {
        m_channel1.UpdateOutputs();
        m_channel2.UpdateOutputs();
        // Comes after both updates, because a channel may then return other value or curve objects
        // than before.
        PointMuxes();
    }
    IParamsInfo& GetOutputParamsInfo() override { return m_outputInfo; }
    const IConstParamsInfo& GetOutputParamsInfo() const override { return m_outputInfo; }
    const Containers::TIConstValueVector<float>& GetOutputParamsValues() const override
    {
        return m_outputValues;
    }
    ICurvesInfo& GetOutputCurvesInfo() override { return m_curvesInfo; }
    const IConstCurvesInfo& GetOutputCurvesInfo() const override { return m_curvesInfo; }
    const IConstCurves& GetOutputCurves() const override { return m_outputCurves; }
    Containers::TIVector<Core::IDirty>& GetOutputCurvesDirty() override { return m_curvesDirty; }

    T& GetChannel1() { return m_channel1; }
    T& GetChannel2() { return m_channel2; }
    const T& GetChannel1() const { return m_channel1; }
    const T& GetChannel2() const { return m_channel2; }

protected:
    // Channel 'index' (0 or 1) on its own streams; a missing stream is passed as
    // an empty list.
    static void ProcessChannel(T& channel, int index, const IConstAudioStreams& inputs,
                               IAudioStreams& outputs, int n, const IParamsVariations* variations)
    {
        // The stream wrapper is built from a non-const pointer, hence the cast. The list made from
        // it for the input is const, so the channel receives it through a const interface.
        IAudioStream* in =
            index < inputs.GetCount() ? const_cast<IAudioStream*>(inputs.GetAt(index)) : nullptr;
        IAudioStream* out = index < outputs.GetCount() ? outputs.GetAt(index) : nullptr;
        const CAudioStreamToStreams inList(in);
        CAudioStreamToStreams outList(out);
        channel.Process(inList, outList, n, variations);
    }
    static bool ProcessChannelTail(T& channel, int index, IAudioStreams& outputs, int n,
                                   const IParamsVariations* variations)
    {
        IAudioStream* out = index < outputs.GetCount() ? outputs.GetAt(index) : nullptr;
        CAudioStreamToStreams outList(out);
        return channel.ProcessTail(outList, n, variations);
    }

    // The channels must stay declared ahead of the private members below. Members are initialised
    // in declaration order, and the muxes ask the channels for their curves and dirty lists during
    // construction.
    T m_channel1;
    T m_channel2;

private:
    static const CParamsValues& EmptyValues()
    {
        // A local static exists by the time the first constructor asks for it, and it outlasts the
        // pointers that the muxes take to it. All filters of the same T share it.
        static const CParamsValues empty;
        return empty;
    }

    // Derives the lists and the layout from channel 1 alone, which is enough because both channels
    // are of the same type.
    void Build()
    {
        const IFilter& mono = m_channel1;
        m_outputInfo.Build(mono.GetOutputParamsInfo(), 0, -1);
        m_curvesInfo.Build(mono.GetOutputCurvesInfo(), 0, -1);
        // A mono block with one input and one output gives a layout of two and two.
        const int inputs = 2 * mono.GetProcessInfo().GetInputsInfo().GetCount();
        const int outputs = 2 * mono.GetProcessInfo().GetOutputsInfo().GetCount();
        m_inputChannels = inputs;
        m_outputChannels = outputs;
        // The layout has to get its final size first, since the loops below write into its
        // existing elements.
        m_processInfo = CProcessInfo(inputs, outputs);
        const IInputInfo* in = mono.GetProcessInfo().GetInputsInfo().GetAt(0);
        const IOutputInfo* out = mono.GetProcessInfo().GetOutputsInfo().GetAt(0);
        // Every stereo channel takes its name and description from the mono block's descriptor 0;
        // without one the default descriptors stay.
        for (int i = 0; i < inputs && in; ++i)
        {
            m_processInfo.GetInputs().GetElement(i).SetName(in->GetName());
            m_processInfo.GetInputs().GetElement(i).SetDescription(in->GetDescription());
        }
        for (int i = 0; i < outputs && out; ++i)
        {
            m_processInfo.GetOutputs().GetElement(i).SetName(out->GetName());
            m_processInfo.GetOutputs().GetElement(i).SetDescription(out->GetDescription());
        }
        PointMuxes();
    }
    // Values and curves are linked again here, whereas the dirty list is linked just once, in the
    // constructor.
    void PointMuxes()
    {
        m_outputValues.SetVectors(&m_channel1.GetOutputParamsValues(), &m_channel2.GetOutputParamsValues());
        m_outputCurves.SetVectors(m_channel1.GetOutputCurves(), m_channel2.GetOutputCurves());
    }

    TMonoToStereoInfo<CParamsInfoCollection> m_outputInfo;
    TMonoToStereoInfo<CCurvesInfoCollection> m_curvesInfo;
    Detail::CParamsValuesPairMux m_outputValues;
    Math::CConstFunctionValuesMux m_outputCurves;
    // Holds on to the channels' dirty lists for the filter's whole life, so T has to keep
    // returning the same list object.
    Containers::TVectorMux<Core::IDirty> m_curvesDirty;
    int m_inputChannels = 0;
    int m_outputChannels = 0;
    CProcessInfo m_processInfo;
    // Refers to the two channels by address, so it belongs to this object and is never copied from
    // another filter.
    COutputDataSyncMux m_outputDataSync;
};

// The stereo block with the mono input range first..last (last = -1: to the end)
// set per channel: the stereo list holds the shared leading parameters, the range
// tagged " (L)" for channel 1, the range tagged " (R)" for channel 2, then the
// shared trailing parameters.
template <class T> class TFullStereoFromMonoFilter : public TStereoFromMonoFilter<T>
{
    typedef TStereoFromMonoFilter<T> Base;

public:
    // The base constructor has already created the channels, which Build needs to count and
    // describe the mono parameters.
    TFullStereoFromMonoFilter(int first, int last) { Build(first, last); }
    TFullStereoFromMonoFilter(const TFullStereoFromMonoFilter& other) : IFilter(), Base(other)
    {
        // Uses the range as originally passed. The scratch is not copied, since its content is
        // only valid during a call.
        Build(other.m_inputInfo.GetFirst(), other.m_inputInfo.GetLast());
    }
    ~TFullStereoFromMonoFilter() override {}

    IFilter* Clone() const override { return new (std::nothrow) TFullStereoFromMonoFilter(*this); }
    void Initialize(double sampleRate, const Containers::TIConstValueVector<float>* initValues,
                    bool resetInputs) override
    {
        Base::Initialize(sampleRate, initValues, resetInputs);
        // The count is read after the channels have been initialised. This resizes only the
        // entries that exist at the moment; Reslice sizes the others when it adds them.
        m_scratch.SetParamCount(MonoCount());
    }
    IParamsInfo& GetInputParamsInfo() override { return m_inputInfo; }
    const IConstParamsInfo& GetInputParamsInfo() const override { return m_inputInfo; }
    void SetInputParams(const Containers::TIConstValueVector<float>& values) override
    {
        // A single entry serves both channels in turn. Channel 2's values overwrite channel 1's,
        // so a channel must take what it needs during the call and not keep the reference.
        m_scratch.SetSize(1, false);
        CollectChannelParamValues(0, values, m_scratch.GetEntry(0));
        this->m_channel1.SetInputParams(m_scratch.GetEntry(0));
        CollectChannelParamValues(1, values, m_scratch.GetEntry(0));
        this->m_channel2.SetInputParams(m_scratch.GetEntry(0));
    }
    void Process(const IConstAudioStreams& inputs, IAudioStreams& outputs, int n,
                 const IParamsVariations* variations) override
    {
        // Each slice is made just before its channel runs, because the second one replaces the
        // first in the shared scratch. Without variations the channel gets an empty list, not a
        // null pointer.
        Reslice(0, variations);
        Base::ProcessChannel(this->m_channel1, 0, inputs, outputs, n, &m_scratch);
        Reslice(1, variations);
        Base::ProcessChannel(this->m_channel2, 1, inputs, outputs, n, &m_scratch);
    }
    bool ProcessTail(IAudioStreams& outputs, int n, const IParamsVariations* variations) override
    {
        Reslice(0, variations);
        // Kept in a variable so that channel 2 is processed whatever channel 1 returns.
        const bool first = Base::ProcessChannelTail(this->m_channel1, 0, outputs, n, &m_scratch);
        Reslice(1, variations);
        const bool second = Base::ProcessChannelTail(this->m_channel2, 1, outputs, n, &m_scratch);
        return first || second;
    }

    // The mono values of channel 'channel' (0 or 1) in the mono order: the shared
    // values and that channel's tagged values. Values beyond the end of the
    // stereo vector read as 0.0.
    void CollectChannelParamValues(int channel, const Containers::TIConstValueVector<float>& values,
                                   CDynamicParamsValues& destination) const
    {
        const int n = MonoCount();
        destination.SetSize(n, false);
        const int first = m_first;
        const int last = m_last;
        // Taking 5 mono parameters with the range 1..2, m is 2 and the stereo vector has 7 values.
        // Channel 0 reads indexes 0, 1, 2, 5, 6 and channel 1 reads 0, 3, 4, 5, 6. For an empty
        // range last is first - 1, so m is 0 and both channels read the same values.
        const int m = last - first + 1;
        int k = 0;
        if (channel == 0)
        {
            for (int i = 0; i <= last && k < n; ++i)
                destination.SetValue(k++, Detail::ValueOrZero(values, i));
            // Jumps over the m values of channel 1's counterpart, which directly follow this
            // channel's own range.
            for (int i = last + m + 1; k < n; ++i)
                destination.SetValue(k++, Detail::ValueOrZero(values, i));
        }
        else
        {
            for (int i = 0; i < first && k < n; ++i)
                destination.SetValue(k++, Detail::ValueOrZero(values, i));
            // The right-hand range starts straight after the left-hand one, and the shared
            // trailing values follow it, so one loop collects both.
            for (int i = last + 1; k < n; ++i)
                destination.SetValue(k++, Detail::ValueOrZero(values, i));
        }
    }

    // The content depends on the last call: after Process or ProcessTail it is channel 2's slice,
    // after SetInputParams a single entry with channel 2's values.
    const CDynamicParamsVariations& GetScratchVariations() const { return m_scratch; }

private:
    int MonoCount() const
    {
        // Asked of the channel every time, so the slices follow its current descriptor list.
        return static_cast<const IFilter&>(this->m_channel1).GetInputParamsInfo().GetCount();
    }

    void Build(int first, int last)
    {
        const int n = MonoCount();
        m_inputInfo.Build(static_cast<const IFilter&>(this->m_channel1).GetInputParamsInfo(), first, last);
        // Bounds the range in the same way as the descriptor list does. The two must agree, or
        // values would be read at indexes that belong to other descriptors.
        m_first = first < 0 ? 0 : (first > n ? n : first);
        m_last = last == -1 ? n - 1 : (last >= n ? n - 1 : last);
        // Every empty range is brought to the form last = first - 1, so that its length comes out
        // as 0 and not negative: first 3 with last 0 becomes 3 and 2.
        if (m_last < m_first - 1)
            m_last = m_first - 1;
        // Grown to three entries (values, steps, curves) and then emptied without shrinking, to
        // prepare storage ahead of processing.
        m_scratch.SetSize(3, false);
        m_scratch.SetParamCount(n);
        m_scratch.SetSize(0, false);
    }

    // The caller's variations re-sliced for one channel into the scratch; no
    // entries without variations.
    void Reslice(int channel, const IParamsVariations* variations)
    {
        // Emptied before the early return, so that a block without variations does not see the
        // entries of the previous one.
        m_scratch.SetSize(0, false);
        if (!variations || variations->GetCount() <= 0)
            return;
        const int count = variations->GetCount();
        m_scratch.SetSize(count, false);
        // Has to follow SetSize, because it resizes only entries that already exist.
        m_scratch.SetParamCount(MonoCount());
        for (int j = 0; j < count; ++j)
        {
            const Containers::TIConstValueVector<float>* entry = variations->GetAt(j);
            // A missing entry is filled with zeros instead of being left out, so the entries after
            // it keep their meaning.
            if (entry)
                CollectChannelParamValues(channel, *entry, m_scratch.GetEntry(j));
            else
                for (int i = 0; i < MonoCount(); ++i)
                    m_scratch.GetEntry(j).SetValue(i, 0.0f);
        }
        // Trimmed per channel: when only a left-hand parameter ramps, channel 1 gets entries 0 and
        // 1 and channel 2 just entry 0.
        m_scratch.TrimUnchanged();
    }

    TMonoToStereoInfo<CParamsInfoCollection> m_inputInfo;
    CDynamicParamsVariations m_scratch;
    // The bounded range used for picking values; m_inputInfo keeps the one passed in.
    int m_first = 0;
    int m_last = -1;
};

} // namespace Orvel::Audio::DSP
