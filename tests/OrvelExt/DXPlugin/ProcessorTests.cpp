// The processor: format checks, Process over 8, 16-bit and float buffers
// through the plug-in core's bypass manager, the parameter push, the bypass
// fade, the tail, output publishing, Initialize, Refresh and the release of
// the streaming resources.

#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include <gtest/gtest.h>

#include "OrvelExt/DXPlugin/MediaParamsTestSupport.h"
#include "OrvelExt/DXPlugin/ProcessorTestSupport.h"
#include "Orvel/Math/IFunction.h"
#include "PluginsFilters/StereoTonvar.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DXPlugin::Testing;

constexpr double kPi = 3.14159265358979323846;

HRESULT RunBuffer(CProcessorRig& rig, CMemorySample* in, CMemorySample& out, int32_t frames,
                  int64_t position = 0)
{
    // A null input sample becomes a null input record, which is how a test asks for the tail after
    // the end of the stream. The default position 0 suits tests without automation.
    HostBuffer input;
    HostBuffer output = Record(out, frames);
    if (in)
        input = Record(*in, frames);
    return rig.processor->Process(position, in ? &input : nullptr, &output);
}

// A float sample of 'frames' stereo frames, every sample 'value'.
CMemorySample FloatSample(int32_t frames, float value, int channels = 2)
{
    CMemorySample sample(size_t(frames) * size_t(channels) * 4);
    for (int32_t i = 0; i < frames * channels; ++i)
        sample.SetFloat(size_t(i), value);
    return sample;
}

// The first parameter whose name starts with 'name' (the mid/side block tags
// its names).
int FindParam(const Orvel::Audio::DSP::IConstParamsInfo& infos, const char* name)
{
    // The result counts in the block's own list. The host index is one higher, because "Bypass"
    // takes 0, so callers add 1 before SetParam; -1 means not found and has to be checked first.
    const std::string prefix(name);
    for (int i = 0; i < infos.GetCount(); ++i)
    {
        // A missing name is read as an empty one, since a std::string may not be built from a null
        // pointer.
        const std::string full(infos.GetAt(i)->GetName() ? infos.GetAt(i)->GetName() : "");
        if (full.compare(0, prefix.size(), prefix) == 0)
            return i;
    }
    return -1;
}

// ---- format checks ---------------------------------------------------------

TEST(ProcessorFormats, ChannelCountsFollowTheBlock)
{
    struct SRow
    {
        int blockChannels;
        uint16_t formatChannels;
        bool accepted;
    };
    // A block with 0 channels takes either count; any other block takes exactly its own.
    const SRow rows[] = {{2, 2, true},  {2, 1, false}, {1, 1, true},
                         {1, 2, false}, {0, 1, true},  {0, 2, true}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.blockChannels) + " " + std::to_string(row.formatChannels));
        CProcessorRig rig(new CSpyBlock(row.blockChannels), Pcm16(), Pcm16());
        const SWaveFormat format = Pcm16(row.formatChannels);
        const HRESULT expected = row.accepted ? S_OK : kTypeNotAccepted;
        EXPECT_EQ(expected, rig.processor->CheckInputFormat(format));
        EXPECT_EQ(expected, rig.processor->CheckOutputFormat(format));
        // The suggestion starts as mono and must come back with the block's count, so a stereo
        // block turns 1 into 2, while a block with 0 channels leaves it at 1.
        SWaveFormat suggestion = Pcm16(1);
        EXPECT_EQ(S_OK, rig.processor->SuggestOutputFormat(suggestion));
        EXPECT_EQ(row.blockChannels > 0 ? row.blockChannels : 1, int(suggestion.channels));
    }
}

TEST(ProcessorFormats, TransformNeedsEqualChannelsAndOneSampleType)
{
    struct SRow
    {
        const char* name;
        SWaveFormat input;
        SWaveFormat output;
        HRESULT expected;
    };
    // Just the tag differs from plain PCM here, and the two must count as the same 16-bit type.
    SWaveFormat extensible16 = Pcm16();
    extensible16.formatTag = kWaveFormatExtensible;
    const SRow rows[] = {
        {"16 to 16", Pcm16(), Pcm16(), S_OK},
        {"8 to 8", Pcm8(), Pcm8(), S_OK},
        {"float to float", Float32(), Float32(), S_OK},
        {"pcm 16 to extensible 16", Pcm16(), extensible16, S_OK},
        {"16 to float", Pcm16(), Float32(), kTypeNotAccepted},
        {"float to 16", Float32(), Pcm16(), kTypeNotAccepted},
        {"8 to 16", Pcm8(), Pcm16(), kTypeNotAccepted},
        {"stereo to mono", Pcm16(2), Pcm16(1), kTypeNotAccepted},
        {"24-bit", MakeFormat(kWaveFormatPcm, 2, 44100, 24), MakeFormat(kWaveFormatPcm, 2, 44100, 24),
         kTypeNotAccepted},
    };
    // One rig serves every row and keeps its own 16-bit formats, so the refusals must come from
    // the formats passed in.
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, rig.processor->CheckTransform(row.input, row.output));
    }
    EXPECT_EQ(S_OK, rig.processor->Start());
    EXPECT_TRUE(rig.processor->IsReady());
}

// ---- conversions through Process ---------------------------------------------

TEST(ProcessorConversion, SixteenBitEndsThroughTheBlock)
{
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.createResult);
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in(4 * 3);
    CMemorySample out(4 * 3);
    // Both ends of the range, zero, the smallest steps and a middle value. Negative full scale is
    // -32767, so -32768 lies one step beyond it and comes back as -32767.
    const int16_t values[6] = {32767, -32768, 0, 1, -1, 16384};
    for (int i = 0; i < 6; ++i)
        in.SetInt16(size_t(i), values[i]);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 3));
    EXPECT_EQ(32767, out.Int16(0));
    EXPECT_EQ(-32767, out.Int16(1));
    // through a gain of 1 every other sample comes back unchanged
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(values[i], out.Int16(size_t(i)));
}

// "Gain" 2 sends 0.75 to 1.5 and -0.75 to -1.5: clipped on integer outputs,
// kept on float outputs.
TEST(ProcessorConversion, OutOfRangeOutputsClipOnIntegerFormats)
{
    struct SRow
    {
        const char* name;
        SWaveFormat format;
    };
    const SRow rows[] = {{"16", Pcm16()}, {"8", Pcm8()}, {"float", Float32()}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CProcessorRig rig(new CSpyBlock(), row.format, row.format);
        // Index 1 is "Gain", as 0 is "Bypass". It is set before Initialize so that the single
        // frame already meets gain 2; a change between running buffers would ramp up from the old
        // value.
        ASSERT_EQ(S_OK, rig.Params().SetParam(1, 2.0f));
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        const size_t bytes = row.format.blockAlign;
        CMemorySample in(bytes);
        CMemorySample out(bytes);
        if (row.format.bitsPerSample == 16)
        {
            // 24575 is 0.75 of 32767. Doubled, it passes full scale and clips to 32767, and its
            // negative to -32767.
            in.SetInt16(0, 24575);
            in.SetInt16(1, -24575);
        }
        else if (row.format.bitsPerSample == 8)
        {
            // 8-bit samples are centred on 128 with 127 steps to full scale. 96 steps doubled are
            // 192, cut to 127, which gives 128 + 127 = 255 and 128 - 127 = 1.
            in.memory[0] = 128 + 96;
            in.memory[1] = 128 - 96;
        }
        else
        {
            in.SetFloat(0, 0.75f);
            in.SetFloat(1, -0.75f);
        }
        ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 1));
        if (row.format.bitsPerSample == 16)
        {
            EXPECT_EQ(32767, out.Int16(0));
            EXPECT_EQ(-32767, out.Int16(1));
        }
        else if (row.format.bitsPerSample == 8)
        {
            EXPECT_EQ(255, out.memory[0]);
            EXPECT_EQ(1, out.memory[1]);
        }
        else
        {
            EXPECT_EQ(1.5f, out.Float(0));
            EXPECT_EQ(-1.5f, out.Float(1));
        }
    }
}

TEST(ProcessorConversion, MonoEightBitThroughAMonoBlock)
{
    CProcessorRig rig(new CSpyBlock(1), Pcm8(1), Pcm8(1));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in(9);
    CMemorySample out(9);
    // The values run 0, 31, 62 up to 248, on both sides of the centre at 128 and without wrapping
    // round.
    for (size_t i = 0; i < 9; ++i)
        in.memory[i] = uint8_t(i * 31);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 9));
    // 0, the one value below -1, clips to 1; every other one comes back
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(in.memory[i] == 0 ? 1 : in.memory[i], out.memory[i]) << i;
}

// ---- records and failures ----------------------------------------------------

TEST(ProcessorRecords, MissingOrShortMemoryIsRefusedWithoutWriting)
{
    // Eight stereo 16-bit frames need 32 bytes. Each case below spoils one record and leaves the
    // others usable, so the result belongs to that record alone.
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in(4 * 8);
    CMemorySample out(4 * 8);
    std::fill(out.memory.begin(), out.memory.end(), uint8_t(0x5A));
    HostBuffer output = Record(out, 8);
    EXPECT_EQ(S_FALSE, rig.processor->Process(0, nullptr, nullptr));

    // One byte short of 32. An output that cannot be written gives S_FALSE, whereas the short
    // input further down gives E_POINTER.
    CMemorySample shortOut(4 * 8 - 1);
    HostBuffer shortOutput = Record(shortOut, 8);
    HostBuffer input = Record(in, 8);
    EXPECT_EQ(S_FALSE, rig.processor->Process(0, &input, &shortOutput));

    CMemorySample shortIn(4 * 8 - 2);
    HostBuffer shortInput = Record(shortIn, 8);
    EXPECT_EQ(E_POINTER, rig.processor->Process(0, &shortInput, &output));

    HostBuffer offset = Record(out, 8);
    // From offset 4 the 32 bytes would end at 36, past the memory. From -4 they would begin in
    // front of it, which a check of the end alone would let through.
    offset.byteOffset = 4;
    EXPECT_EQ(S_FALSE, rig.processor->Process(0, &input, &offset));
    offset.byteOffset = -4;
    EXPECT_EQ(S_FALSE, rig.processor->Process(0, &input, &offset));

    CMemorySample empty(0);
    HostBuffer none = Record(empty, 8);
    EXPECT_EQ(S_FALSE, rig.processor->Process(0, &input, &none));
    for (uint8_t b : out.memory)
        ASSERT_EQ(0x5A, b);
}

TEST(ProcessorRecords, MixedOrUnknownSampleTypesAreRefused)
{
    struct SRow
    {
        const char* name;
        SWaveFormat input;
        SWaveFormat output;
    };
    // The 32-bit integer row has the same frame size as float and differs in its tag, so a
    // decision by sample size alone would take it for float.
    const SRow rows[] = {
        {"16 in, float out", Pcm16(), Float32()},
        {"float in, 16 out", Float32(), Pcm16()},
        {"8 in, 16 out", Pcm8(), Pcm16()},
        {"24-bit", MakeFormat(kWaveFormatPcm, 2, 44100, 24), MakeFormat(kWaveFormatPcm, 2, 44100, 24)},
        {"32-bit integer", MakeFormat(kWaveFormatPcm, 2, 44100, 32),
         MakeFormat(kWaveFormatPcm, 2, 44100, 32)},
        {"no channels", Pcm16(0), Pcm16(0)},
        {"three channels", Pcm16(3), Pcm16(3)},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CProcessorRig rig(new CSpyBlock(), row.input, row.output);
        // 64 bytes are more than two frames of any row need, the largest being 16, so a refusal
        // cannot come from the size check.
        CMemorySample in(64);
        CMemorySample out(64);
        std::fill(out.memory.begin(), out.memory.end(), uint8_t(0x5A));
        EXPECT_EQ(kTypeNotAccepted, RunBuffer(rig, &in, out, 2));
        for (uint8_t b : out.memory)
            ASSERT_EQ(0x5A, b);
    }
}

TEST(ProcessorRecords, FailedConversionBufferIsReportedNotWrittenThrough)
{
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    rig.processor->failAllocations = true;
    CMemorySample in(4 * 16);
    CMemorySample out(4 * 16);
    std::fill(out.memory.begin(), out.memory.end(), uint8_t(0x5A));
    EXPECT_EQ(E_OUTOFMEMORY, RunBuffer(rig, &in, out, 16));
    // The path without input needs the conversion buffer too, and must report the failure in the
    // same way.
    EXPECT_EQ(E_OUTOFMEMORY, RunBuffer(rig, nullptr, out, 16));
    for (uint8_t b : out.memory)
        ASSERT_EQ(0x5A, b);
    // After a failure the capacity is still 0, so the next buffer tries again instead of using a
    // null pointer as if it had room. That retry then needs 16 * 2 = 32 floats.
    EXPECT_EQ(0, rig.processor->GetInputBufferCapacity());
    rig.processor->failAllocations = false;
    EXPECT_EQ(S_OK, RunBuffer(rig, &in, out, 16));
    EXPECT_GE(rig.processor->GetInputBufferCapacity(), 32);
}

TEST(ProcessorRecords, FloatStreamsNeedNoConversionBuffer)
{
    CProcessorRig rig(new CSpyBlock(), Float32(), Float32());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    // Every conversion buffer request would fail from here on, so S_OK shows that float samples
    // are processed without one.
    rig.processor->failAllocations = true;
    CMemorySample in = FloatSample(16, 0.25f);
    CMemorySample out(16 * 8);
    EXPECT_EQ(S_OK, RunBuffer(rig, &in, out, 16));
    EXPECT_EQ(0.25f, out.Float(31));
}

TEST(ProcessorRecords, SilentRecordsAreClearedOnFirstUse)
{
    for (bool flag : {false, true})
    {
        SCOPED_TRACE(flag);
        CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        CMemorySample in(4 * 4);
        // Four frames use 16 bytes; the 6 extra ones show whether the whole sample is cleared or
        // just the part that gets written.
        CMemorySample out(4 * 4 + 6, flag);
        std::fill(out.memory.begin(), out.memory.end(), uint8_t(0x5A));
        for (size_t i = 0; i < 8; ++i)
            in.SetInt16(i, int16_t(1000 * (i + 1)));
        HostBuffer input = Record(in, 4);
        HostBuffer output = Record(out, 4, true);
        ASSERT_EQ(S_OK, rig.processor->Process(0, &input, &output));
        EXPECT_FALSE(output.silent);
        // The sample is told to end its silence even when it has no flag of its own; its
        // flagSilent then stays true, which the next line allows for.
        EXPECT_EQ(1, out.clearSilenceCalls);
        EXPECT_EQ(!flag, out.flagSilent);
        // the part beyond the frames holds the zeros the sample stood for
        for (size_t i = 16; i < out.memory.size(); ++i)
            EXPECT_EQ(0, out.memory[i]);
        // The last sample of the last frame was 8000 on the way in. Finding it here shows that the
        // clearing came before the output was written, not after.
        EXPECT_NE(0, out.Int16(7));
        // The first call took the mark off the record, so this one finds ordinary memory and
        // clears nothing: the count stays at 1.
        ASSERT_EQ(S_OK, rig.processor->Process(0, &input, &output));
        EXPECT_EQ(1, out.clearSilenceCalls);
    }
}

TEST(ProcessorRecords, SilentInputIsReadAsZeros)
{
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in(4 * 8, true);
    // The stale bytes would be heard if the mark were ignored. Zeros at the output show that the
    // silence mark wins over what the memory holds.
    std::fill(in.memory.begin(), in.memory.end(), uint8_t(0x33));
    CMemorySample out(4 * 8);
    HostBuffer input = Record(in, 8, true);
    HostBuffer output = Record(out, 8);
    ASSERT_EQ(S_OK, rig.processor->Process(0, &input, &output));
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(0, out.Int16(i));
}

// Another sample object over the memory of a sample.
class CMemoryView : public IHostSample
{
public:
    explicit CMemoryView(CMemorySample& target) : target(target) {}
    // Two sample objects now answer with the same memory address, so comparing the objects would
    // not reveal that input and output share it. Calls to clear silence are counted on the target,
    // where the test looks for them.
    uint8_t* GetMemory(int32_t& size) override { return target.GetMemory(size); }
    bool HasSilenceFlag() const override { return false; }
    void ClearSilence() override { ++target.clearSilenceCalls; }

private:
    CMemorySample& target;
};

// One sample for both sides: a silence mark on the output record does not
// clear the input it holds.
TEST(ProcessorRecords, InPlaceOutputMarkedSilentKeepsTheInput)
{
    for (const SWaveFormat& format : {Pcm16(), Float32()})
    {
        SCOPED_TRACE(format.bitsPerSample);
        CProcessorRig rig(new CSpyBlock(), format, format);
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        CMemorySample same(size_t(format.blockAlign) * 4);
        if (format.bitsPerSample == 16)
            same.SetInt16(3, 1234);
        else
            same.SetFloat(3, 0.25f);
        HostBuffer input = Record(same, 4);
        HostBuffer output = Record(same, 4, true);
        ASSERT_EQ(S_OK, rig.processor->Process(0, &input, &output));
        // two views of the same memory count as one sample
        CMemoryView view(same);
        // The first call may have changed the first record's mark, so a new one, silent again, is
        // made for the second round.
        HostBuffer viewed = Record(same, 4, true);
        viewed.sample = &view;
        ASSERT_EQ(S_OK, rig.processor->Process(0, &input, &viewed));
        if (format.bitsPerSample == 16)
        {
            // twice through the conversions, unchanged
            EXPECT_EQ(1234, same.Int16(3));
        }
        else
            EXPECT_EQ(0.25f, same.Float(3));
        // Zero calls in both rounds: clearing the output would have wiped the input before it was
        // read.
        EXPECT_EQ(0, same.clearSilenceCalls);
    }
}

// ---- in place ------------------------------------------------------------------

// The product's block gives the same output whether the conversion writes
// into the input floats (identical formats) or into a buffer of its own, and
// whether the host hands one sample for both sides.
TEST(ProcessorInPlace, SameOutputInPlaceAndApart)
{
    const int32_t frames = 512;
    SWaveFormat apart = Pcm16();
    // The changed byte rate makes the two formats unequal without touching the layout of the
    // samples, which is enough to give this rig an output buffer of its own.
    apart.avgBytesPerSec += 1;
    CProcessorRig inPlace(new PluginsFilters::CWideningTonvar(), Pcm16(), Pcm16());
    CProcessorRig separate(new PluginsFilters::CWideningTonvar(), Pcm16(), apart);
    CProcessorRig shared(new PluginsFilters::CWideningTonvar(), Pcm16(), Pcm16());
    const auto& infos = inPlace.processor->GetCore().GetFilter()->GetInputParamsInfo();
    const int pre = FindParam(infos, "Pre");
    ASSERT_GE(pre, 0);
    for (CProcessorRig* rig : {&inPlace, &separate, &shared})
    {
        // At this setting the block audibly changes the signal. Were it neutral, three copies of
        // the input would also agree and the comparison would prove nothing; the last check in the
        // loop guards against that.
        ASSERT_EQ(S_OK, rig->Params().SetParam(DWORD(pre + 1), 6.0f));
        ASSERT_EQ(S_OK, rig->processor->Initialize());
    }
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE(b);
        CMemorySample in(size_t(frames) * 4);
        for (int32_t k = 0; k < frames; ++k)
        {
            // Time runs on over the buffers, so the sines have no jump at a buffer's edge. Four
            // buffers in a row also let state carried inside the block show up as a difference.
            const double t = double(b * frames + k) / 44100.0;
            in.SetInt16(size_t(2 * k), int16_t(12000.0 * std::sin(2.0 * kPi * 440.0 * t)));
            in.SetInt16(size_t(2 * k + 1), int16_t(9000.0 * std::sin(2.0 * kPi * 660.0 * t)));
        }
        CMemorySample a(size_t(frames) * 4);
        CMemorySample c(size_t(frames) * 4);
        // The shared rig overwrites its sample, so it works on a copy and leaves the input intact
        // for the comparison.
        CMemorySample same = in;
        ASSERT_EQ(S_OK, RunBuffer(inPlace, &in, a, frames));
        ASSERT_EQ(S_OK, RunBuffer(separate, &in, c, frames));
        ASSERT_EQ(S_OK, RunBuffer(shared, &same, same, frames));
        EXPECT_EQ(a.memory, c.memory);
        EXPECT_EQ(a.memory, same.memory);
        EXPECT_NE(in.memory, a.memory);
    }
    // With identical formats no output buffer was ever made; the unequal pair needed at least 512
    // * 2 floats.
    EXPECT_EQ(0, inPlace.processor->GetOutputBufferCapacity());
    EXPECT_GE(separate.processor->GetOutputBufferCapacity(), int64_t(frames) * 2);
}

// ---- parameter push ------------------------------------------------------------

TEST(ProcessorParams, DirectChangeBetweenBuffersBecomesALinearRamp)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    const int32_t n = 64;
    CMemorySample in = FloatSample(n, 0.5f);
    CMemorySample out(size_t(n) * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    // Initialize has already handed the block its values, so a buffer without changes carries no
    // variations.
    EXPECT_EQ(0, block->order);
    EXPECT_EQ(0.5f, out.Float(2 * (n - 1)));

    ASSERT_EQ(S_OK, rig.Params().SetParam(1, 2.0f));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    // The buffer starts at the old value, 1, and carries a slope of 1/64 = 0.015625. Sample 63
    // therefore has gain 1.984, and 2 is reached just after the last sample.
    EXPECT_EQ(2, block->order);
    EXPECT_EQ(1.0f, block->received[0][0]);
    EXPECT_FLOAT_EQ(float((2.0 - 1.0) / double(n)), block->received[1][0]);
    EXPECT_EQ(0.0f, block->received[2][0]);
    for (int32_t k = 0; k < n; ++k)
    {
        SCOPED_TRACE(k);
        const double expected = 0.5 * (1.0 + double(k) / double(n));
        EXPECT_NEAR(expected, out.Float(size_t(2 * k)), 1e-5);
        EXPECT_NEAR(expected, out.Float(size_t(2 * k + 1)), 1e-5);
    }
    // the ramp has arrived: the next buffer takes the value once, flat
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    // The exact target is sent once more, alone, so that rounding summed up along a ramp does not
    // stay in the block. With nothing new to say, the buffer after it is back at order 0.
    EXPECT_EQ(1, block->order);
    EXPECT_EQ(2.0f, block->received[0][0]);
    EXPECT_EQ(1.0f, out.Float(0));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_EQ(0, block->order);

    // the editor's write goes the same way through the adapter
    rig.inputs->GetElement(1).SetValue(3.0f);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_EQ(2, block->order);
    EXPECT_EQ(2.0f, block->received[0][0]);
    EXPECT_FLOAT_EQ(float(1.0 / double(n)), block->received[1][0]);
    EXPECT_FLOAT_EQ(3.0f, rig.processor->GetLastPushedValues().GetValue(0));
}

// The envelope's own slope and curvature at the buffer's start, from the
// formulas of the curve types: linear slope = delta / N; square value =
// start + delta x^2, slope = (2x + 1/N) delta / N, curvature = 2 delta / N^2.
TEST(ProcessorParams, EnvelopeSlopeAndCurvatureReachTheBlock)
{
    struct SRow
    {
        const char* name;
        MP_CURVE_TYPE curve;
        int order;
    };
    // Linear gives value and slope, square a curvature as well. For sine just the value is passed
    // on, so its received slope is not checked.
    const SRow rows[] = {
        {"linear", MP_CURVE_LINEAR, 2}, {"square", MP_CURVE_SQUARE, 3}, {"sine", MP_CURVE_SINE, 1}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto* block = new CSpyBlock();
        CProcessorRig rig(block, Float32(), Float32());
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 1.0f, 3.0f, row.curve);
        ASSERT_EQ(S_OK, rig.Params().AddEnvelope(1, 1, &segment));
        // At 44100 Hz frame 22050 is half a second, the middle of the one-second segment. Process
        // gets the same position, so both calls speak of the same moment.
        ASSERT_EQ(S_OK, rig.Params().ApplyAutomation(22050));
        CMemorySample in = FloatSample(32, 0.5f);
        CMemorySample out(32 * 8);
        ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 32, 22050));
        EXPECT_EQ(row.order, block->order);
        // N is the segment's length in frames and x the place within it. At x = 0.5 the linear
        // curve gives 1 + 2 * 0.5 = 2, the square one 1 + 2 * 0.25 = 1.5, and the sine one 2
        // again, because its sine is 0 there.
        const double N = 44100.0;
        const double delta = 2.0;
        const double x = 0.5;
        if (row.curve == MP_CURVE_LINEAR)
        {
            EXPECT_FLOAT_EQ(2.0f, block->received[0][0]);
            EXPECT_FLOAT_EQ(float(delta / N), block->received[1][0]);
            EXPECT_EQ(0.0f, block->received[2][0]);
        }
        else if (row.curve == MP_CURVE_SQUARE)
        {
            EXPECT_FLOAT_EQ(float(1.0 + delta * x * x), block->received[0][0]);
            EXPECT_FLOAT_EQ(float((2.0 * x + 1.0 / N) * delta / N), block->received[1][0]);
            EXPECT_FLOAT_EQ(float(2.0 * delta / (N * N)), block->received[2][0]);
        }
        else
        {
            EXPECT_FLOAT_EQ(float(1.0 + delta * (1.0 + std::sin((x - 0.5) * kPi)) / 2.0),
                            block->received[0][0]);
        }
        // the other parameters have not moved
        EXPECT_EQ(0.0f, block->received[0][1]);
    }
}

// ---- bypass ----------------------------------------------------------------------

// Against a block that mutes, switching bypass on fades the dry signal in
// over 10 ms (441 frames at 44100 Hz), linearly; switching off fades it out.
TEST(ProcessorBypass, FadeIsTenMillisecondsAndLinear)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    // With gain 0 the processed path is silent, so whatever is heard during a fade is the dry
    // signal and its level is the fade itself.
    ASSERT_EQ(S_OK, rig.Params().SetParam(1, 0.0f));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    // 600 frames hold the whole 441-frame fade and leave a stretch after it, where the dry level
    // of 0.5 must be steady.
    const int32_t n = 600;
    const double fade = 44100.0 * 0.01;
    CMemorySample in = FloatSample(n, 0.5f);
    CMemorySample out(size_t(n) * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_EQ(0.0f, out.Float(0));
    EXPECT_EQ(0.0f, out.Float(2 * (n - 1)));

    Orvel::Audio::DSP::CFilterBypassManager& bypass = rig.processor->GetCore().GetBypassManager();
    ASSERT_EQ(S_OK, rig.Params().SetParam(0, 1.0f));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_FALSE(bypass.IsActive());
    // A negative step runs towards bypass, a positive one back to the block.
    EXPECT_LT(bypass.GetStep(), 0.0f);
    int first = -1;
    for (int32_t k = 0; k < n; ++k)
    {
        const float y = out.Float(size_t(2 * k));
        // At frame 100 the dry part is 100/441, so the output is about 0.113; from frame 441 on it
        // is 0.5.
        EXPECT_NEAR(0.5 * std::min(double(k) / fade, 1.0), y, 1e-4) << k;
        EXPECT_EQ(y, out.Float(size_t(2 * k + 1)));
        if (first < 0 && y == 0.5f)
            first = k;
    }
    // Full level should be reached at frame 441. The window of 440 to 443 leaves room for rounding
    // in the fade's steps.
    EXPECT_GE(first, 440);
    EXPECT_LE(first, 443);
    EXPECT_FALSE(bypass.IsFading());

    // a value on the same side changes nothing; crossing back reverses once
    ASSERT_EQ(S_OK, rig.Params().SetParam(0, 0.7f));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_FALSE(bypass.IsActive());
    EXPECT_EQ(0.5f, out.Float(0));
    ASSERT_EQ(S_OK, rig.Params().SetParam(0, 0.2f));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    EXPECT_TRUE(bypass.IsActive());
    EXPECT_GT(bypass.GetStep(), 0.0f);
    for (int32_t k = 0; k < n; ++k)
        EXPECT_NEAR(0.5 * std::max(1.0 - double(k) / fade, 0.0), out.Float(size_t(2 * k)), 1e-4) << k;
}

// "Bypass" switched while stopped: the stream starts in that state, without a
// fade over its first frames (which would play the processed signal at the
// start of a bypassed stream, or the dry one at the start of an active one).
TEST(ProcessorBypass, StreamStartsInTheStateSetWhileStopped)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    ASSERT_EQ(S_OK, rig.Params().SetParam(1, 0.0f)); // processed: silence
    const int32_t n = 600;
    CMemorySample in = FloatSample(n, 0.5f);
    CMemorySample out(size_t(n) * 8);
    // Runs 0 and 2 are bypassed and give the input of 0.5; run 1 is processed with gain 0 and
    // gives silence.
    const float expected[] = {0.5f, 0.0f, 0.5f};
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE(testing::Message() << "run " << run);
        ASSERT_EQ(S_OK, rig.Params().SetParam(0, run % 2 == 0 ? 1.0f : 0.0f));
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
        // Every sample of both channels is compared exactly, so a fade of even a few frames at the
        // start would fail.
        for (int32_t k = 0; k < 2 * n; ++k)
            ASSERT_EQ(expected[run], out.Float(size_t(k))) << k;
        // Ends the run completely, so that the next change to "Bypass" counts as made while
        // stopped and the next Initialize takes it as the starting state.
        ASSERT_EQ(S_OK, rig.processor->FreeResources());
        rig.processor->ClearRunning();
    }
}

// Switching the product's block in and out while a signal plays: no step
// from one sample to the next is larger than the largest step of the signal
// itself (plus the fade's own contribution, 1/441 of the difference between
// the two paths), though a hard switch would jump by the difference.
TEST(ProcessorBypass, OnAndOffDuringStreamingAreClickFree)
{
    CProcessorRig rig(new PluginsFilters::CWideningTonvar(), Float32(), Float32());
    const int pre = FindParam(rig.processor->GetCore().GetFilter()->GetInputParamsInfo(), "Pre");
    ASSERT_GE(pre, 0);
    ASSERT_EQ(S_OK, rig.Params().SetParam(DWORD(pre + 1), 6.0f));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    // A fade of 441 frames spans two buffers of 256. The change at buffer 31 therefore comes after
    // 256 frames of the fade begun at 30, while it is still under way.
    const int32_t n = 256;
    const int buffers = 40;
    std::vector<float> input;
    std::vector<float> output;
    for (int b = 0; b < buffers; ++b)
    {
        // on at 10, off at 20, on at 30 and off again in the middle of that fade
        if (b == 10 || b == 20 || b == 30 || b == 31)
        {
            ASSERT_EQ(S_OK, rig.Params().SetParam(0, (b == 10 || b == 30) ? 1.0f : 0.0f));
        }
        CMemorySample in(size_t(n) * 8);
        for (int32_t k = 0; k < n; ++k)
        {
            const double t = double(b * n + k) / 44100.0;
            in.SetFloat(size_t(2 * k), float(0.25 * std::sin(2.0 * kPi * 440.0 * t)));
            in.SetFloat(size_t(2 * k + 1), float(0.2 * std::sin(2.0 * kPi * 330.0 * t + 1.0)));
        }
        CMemorySample out(size_t(n) * 8);
        ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n, int64_t(b) * n));
        for (int32_t i = 0; i < 2 * n; ++i)
        {
            input.push_back(in.Float(size_t(i)));
            output.push_back(out.Float(size_t(i)));
        }
    }
    const size_t n2 = size_t(2 * n);
    // Samples are interleaved, so the one before in the same channel is two places back. That is
    // why the loops below start at the channel number plus at least 2 and advance by 2.
    auto step = [&](const std::vector<float>& v, size_t i) { return double(std::fabs(v[i] - v[i - 2])); };
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(c);
        // the two paths on their own: the input, and the processed signal
        // where no fade runs (buffers 2 to 9)
        double dryStep = 0.0;
        double wetStep = 0.0;
        double difference = 0.0;
        for (size_t i = size_t(c) + 2; i < input.size(); i += 2)
            dryStep = std::max(dryStep, step(input, i));
        // Buffers 0 and 1 are left out so that the block's start does not count as part of its
        // steady signal; the first change of bypass comes at buffer 10.
        for (size_t i = size_t(c) + 2 * n2; i < 10 * n2; i += 2)
        {
            wetStep = std::max(wetStep, step(output, i));
            difference = std::max(difference, double(std::fabs(output[i] - input[i])));
        }
        // The larger step of the two paths is what either would show without any switching. The
        // difference between the paths has to be well above it, or a click could not be told from
        // ordinary movement.
        const double own = std::max(dryStep, wetStep);
        // a hard switch would jump by the difference of the paths
        EXPECT_GT(difference, 4.0 * own);
        // the fades: at most the paths' own steps plus the fade's 1/441 of
        // their difference
        double fadeStep = 0.0;
        // Four buffers from each change, 1024 frames, cover a whole fade. The window from 30 also
        // takes in the reversal at 31 and the way back.
        for (int first : {10, 20, 30})
            for (size_t i = size_t(c) + size_t(first) * n2; i < size_t(first + 4) * n2; i += 2)
                fadeStep = std::max(fadeStep, step(output, i));
        // While both signals move, the mix moves at most as much as the faster one, and the fade
        // adds 1/441 of their difference per frame. The factor 1.1 allows a little for what the
        // block does outside the measured buffers.
        EXPECT_LE(fadeStep, 1.1 * own + difference / 441.0) << dryStep << " " << wetStep << " " << difference;
        // fully bypassed in between: the input itself
        for (size_t i = size_t(c) + 13 * n2; i < 20 * n2; i += 2)
            ASSERT_EQ(input[i], output[i]) << i;
    }
}

// ---- silence and tail ----------------------------------------------------------

TEST(ProcessorTail, SilenceGivesTheTailThenSilence)
{
    auto* block = new CSpyBlock(2, 1000);
    CProcessorRig rig(block, Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    const int32_t n = 256;
    CMemorySample silent(size_t(n) * 4);
    CMemorySample out(size_t(n) * 4);
    // 1000 frames of tail in buffers of 256: four tail buffers
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE(b);
        // The input is all zeros, so the processor goes through the block's tail instead of a
        // plain Process. While tail is left the base class calls Process from there, and both
        // counters rise together.
        ASSERT_EQ(S_OK, RunBuffer(rig, &silent, out, n));
        EXPECT_EQ(b + 1, block->tailCalls);
        EXPECT_EQ(b + 1, block->processCalls);
    }
    // The output is filled with a mark first, so the zeros found afterwards must have been written
    // by this call.
    std::fill(out.memory.begin(), out.memory.end(), uint8_t(0x5A));
    ASSERT_EQ(S_OK, RunBuffer(rig, &silent, out, n));
    // The tail is asked a fifth time, but 4 * 256 = 1024 frames already cover the 1000, so no
    // Process follows.
    EXPECT_EQ(5, block->tailCalls);
    EXPECT_EQ(4, block->processCalls);
    for (uint8_t b : out.memory)
        ASSERT_EQ(0, b);

    // a signal restarts the tail; then no input at all ends with S_FALSE
    CMemorySample loud(size_t(n) * 4);
    // One sample that is not zero is enough to make the whole buffer count as signal.
    loud.SetInt16(0, 1000);
    ASSERT_EQ(S_OK, RunBuffer(rig, &loud, out, n));
    // A buffer with signal goes straight to Process: its count rises and the tail count stays
    // where it was.
    EXPECT_EQ(5, block->tailCalls);
    EXPECT_EQ(5, block->processCalls);
    for (int b = 0; b < 4; ++b)
        ASSERT_EQ(S_OK, RunBuffer(rig, nullptr, out, n)) << b;
    // With silent input the host still gets S_OK and a buffer of zeros after the tail. Without
    // input there is nothing more to deliver, and S_FALSE says so on each further call.
    EXPECT_EQ(S_FALSE, RunBuffer(rig, nullptr, out, n));
    EXPECT_EQ(S_FALSE, RunBuffer(rig, nullptr, out, n));
}

// Below 1e-10 an input counts as silence; once the tail is over the input
// itself is handed on.
TEST(ProcessorTail, SilentFloatInputIsHandedOnAfterTheTail)
{
    // A tail of 0 means that the first silent buffer already skips the block.
    auto* block = new CSpyBlock(2, 0);
    CProcessorRig rig(block, Float32(), Float32());
    // The gain of 3 would show at once if the silent buffer were processed: the output could not
    // equal the input byte for byte.
    ASSERT_EQ(S_OK, rig.Params().SetParam(1, 3.0f));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in = FloatSample(16, 1e-11f);
    // -1e-10f sits at the limit and still counts as silence, on the negative side as well.
    in.SetFloat(5, -1e-10f);
    CMemorySample out(16 * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 16));
    EXPECT_EQ(0, block->processCalls);
    EXPECT_EQ(in.memory, out.memory);
    // One sample above the limit makes the whole buffer signal, so the quiet ones are processed
    // too: 1e-11 times 3 is 3e-11.
    in.SetFloat(5, 2e-10f);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 16));
    EXPECT_EQ(1, block->processCalls);
    EXPECT_FLOAT_EQ(3e-11f, out.Float(0));
}

TEST(ProcessorTail, TheProductRingsOutThenEndsBounded)
{
    CProcessorRig rig(new PluginsFilters::CWideningTonvar(), Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    const int32_t n = 512;
    CMemorySample out(size_t(n) * 4);
    for (int b = 0; b < 8; ++b)
    {
        CMemorySample in(size_t(n) * 4);
        // The phase runs on from buffer to buffer, with 2 * n interleaved samples in each.
        for (int32_t k = 0; k < 2 * n; ++k)
            in.SetInt16(size_t(k), int16_t(8000.0 * std::sin(0.05 * double(b * 2 * n + k))));
        ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    }
    const int tail = rig.processor->GetCore().GetFilter()->GetTailSize();
    // The division rounds down, so the 3 covers the last partial buffer and leaves a margin. It
    // keeps both loops finite even if the block never falls silent.
    const int bound = tail / n + 3;
    CMemorySample silent(size_t(n) * 4);
    int quietAfter = -1;
    for (int b = 0; b < bound && quietAfter < 0; ++b)
    {
        ASSERT_EQ(S_OK, RunBuffer(rig, &silent, out, n));
        // One buffer with nothing but zero bytes ends the loop; a sample still sounding in either
        // channel makes it go on.
        if (std::all_of(out.memory.begin(), out.memory.end(), [](uint8_t x) { return x == 0; }))
            quietAfter = b;
    }
    EXPECT_GE(quietAfter, 0) << "tail " << tail;
    // fresh signal, then the end of the stream: S_FALSE within the tail's length
    CMemorySample in(size_t(n) * 4);
    for (int32_t k = 0; k < 2 * n; ++k)
        in.SetInt16(size_t(k), int16_t(8000.0 * std::sin(0.05 * double(k))));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n));
    int calls = 0;
    // The limit is tested first, so a processor that kept returning S_OK would leave calls equal
    // to bound and fail the check below instead of looping for ever.
    while (calls < bound && RunBuffer(rig, nullptr, out, n) == S_OK)
        ++calls;
    EXPECT_LT(calls, bound);
}

// Hostile automation from the host (values beyond every range, infinities,
// NaN through SetParam or an envelope) on each parameter of the product's
// block in turn: the float output stays finite and bounded.
TEST(ProcessorParams, HostileAutomationKeepsTheProductsOutputFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {1e30f, -1e30f, inf, -inf, nan};
    for (float hostile : values)
    {
        // Each hostile value gets a new rig, so nothing left in the block by one value can affect
        // the result of the next.
        CProcessorRig rig(new PluginsFilters::CWideningTonvar(), Float32(), Float32());
        ASSERT_EQ(S_OK, rig.processor->Initialize());
        const int32_t n = 256;
        const uint32_t count = rig.Params().GetCount();
        const uint32_t inputs =
            uint32_t(rig.processor->GetCore().GetFilter()->GetInputParamsInfo().GetCount());
        int64_t position = 0;
        // Counting starts at 1 to leave out "Bypass", which would replace the block's output by
        // the input and hide what is being tested.
        for (uint32_t k = 1; k <= inputs && k < count; ++k)
        {
            SCOPED_TRACE(testing::Message() << "value " << hostile << " parameter " << k);
            // every parameter back at its neutral value, then the hostile one
            ASSERT_EQ(S_OK, rig.Params().FlushEnvelope(0xFFFFFFFFu, 0, std::numeric_limits<int64_t>::max()));
            for (uint32_t j = 1; j <= inputs; ++j)
            {
                MP_PARAMINFO info;
                ASSERT_EQ(S_OK, rig.Params().GetParamInfo(j, &info));
                ASSERT_EQ(S_OK, rig.Params().SetParam(j, info.mpdNeutralValue));
            }
            // The result is not checked, here or for the envelope: the value may be refused or
            // limited, and the test asks just what the output does.
            rig.Params().SetParam(k, hostile);
            // Converts frames to units of 100 ns. After one parameter the position is 3 * 256 =
            // 768, which gives 174149. The product stays in 64 bits, so it does not overflow.
            const REFERENCE_TIME now = position * 10000000 / 44100;
            MP_ENVELOPE_SEGMENT s = Segment(now, now + kSecond, hostile, hostile, MP_CURVE_JUMP);
            rig.Params().AddEnvelope(k, 1, &s);
            int bad = 0;
            for (int b = 0; b < 3; ++b)
            {
                CMemorySample in(size_t(n) * 8);
                for (int32_t q = 0; q < 2 * n; ++q)
                    in.SetFloat(size_t(q), float(0.3 * std::sin(0.05 * double(position * 2 + q))));
                CMemorySample out(size_t(n) * 8);
                // Automation is applied at the same position that Process is given next, as the
                // envelope would otherwise not be in control of this buffer.
                ASSERT_EQ(S_OK, rig.Params().ApplyAutomation(position));
                ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, n, position));
                position += n;
                // The condition is written as not less than, because every comparison with NaN is
                // false: a test for 100 or more would let NaN pass as good.
                for (int32_t q = 0; q < 2 * n; ++q)
                    if (!(std::fabs(out.Float(size_t(q))) < 100.0f))
                        ++bad;
            }
            EXPECT_EQ(0, bad);
        }
    }
}

// ---- initialize, refresh, publishing, release ----------------------------------

TEST(ProcessorRefresh, ValuesReachTheBlockOnlyWhileNotRunning)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    // Host index 2 is "B", which the block keeps as its own value 1.
    ASSERT_EQ(S_OK, rig.Params().SetParam(2, 5.0f));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    EXPECT_EQ(5.0f, block->lastSet[1]);
    EXPECT_FALSE(rig.processor->IsRunning());

    // While stopped, a write through the adapter reaches the block at once; the test does not have
    // to call Refresh for it.
    rig.inputs->GetElement(2).SetValue(6.0f);
    EXPECT_EQ(6.0f, block->lastSet[1]);
    // Nothing has changed since that write, so the next Refresh must not set the block's values
    // again.
    const int calls = block->setInputCalls;
    rig.processor->Refresh();
    EXPECT_EQ(calls, block->setInputCalls);

    CMemorySample in = FloatSample(8, 0.5f);
    CMemorySample out(8 * 8);
    // The first processed buffer turns the running state on; Initialize alone did not.
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 8));
    EXPECT_TRUE(rig.processor->IsRunning());
    // While running, the new value waits, since the streaming thread may be inside the block. It
    // would get there as a variation with the next buffer.
    rig.inputs->GetElement(2).SetValue(7.0f);
    EXPECT_EQ(6.0f, block->lastSet[1]);
    EXPECT_EQ(calls, block->setInputCalls);

    // Once the running state is off, Refresh brings the waiting 7 to the block.
    rig.processor->ClearRunning();
    rig.processor->Refresh();
    EXPECT_EQ(7.0f, block->lastSet[1]);
}

TEST(ProcessorPublish, OutputValuesGoToAutomationAndControlChange)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    CFakeHostCallback host;
    ASSERT_EQ(S_OK, rig.Params().SetUICallback(&host));
    const DWORD k = 4; // "Bypass", three inputs, then the output
    CCountingCommand changed;
    rig.outputs->GetElement(0).GetValueChangedEvent().AddListener(&changed);

    // Set before Initialize, which publishes the output values itself: the parameter reads 0.25
    // and the listener has run once before any buffer was played.
    block->level = 0.25f;
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, rig.Params().GetParam(k, &value));
    EXPECT_EQ(0.25f, value);
    EXPECT_EQ(1, changed.runs.load());

    block->level = 0.5f;
    rig.processor->PublishOutputs();
    ASSERT_EQ(S_OK, rig.Params().GetParam(k, &value));
    EXPECT_EQ(0.5f, value);
    EXPECT_EQ(2, changed.runs.load());
    // One control change, so the publishing within Initialize sent none. It carries the output's
    // own number 0 and its host index 4.
    EXPECT_EQ(1, rig.processor->sentCount.load());
    EXPECT_EQ(0, rig.processor->lastSentOutput);
    EXPECT_EQ(k, rig.processor->lastSentHost);
    EXPECT_EQ(0.5f, rig.processor->lastSentValue);
    // The automation output has not been switched on in this test, so the host callback hears
    // nothing of the new value.
    EXPECT_EQ(0, host.Count('c'));

    // not due again before 44100 / 20 frames have passed
    block->level = 0.75f;
    // No frames have passed since the last publishing, so the new level stays where it is.
    rig.processor->PublishOutputs();
    EXPECT_EQ(1, rig.processor->sentCount.load());
    // 2205 frames are exactly 44100 / 20, the rig having been built with 20 updates a second. The
    // interval is counted in processed frames, not in elapsed time.
    CMemorySample in = FloatSample(2205, 0.1f);
    CMemorySample out(2205 * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 2205));
    rig.processor->PublishOutputs();
    EXPECT_EQ(2, rig.processor->sentCount.load());
    ASSERT_EQ(S_OK, rig.Params().GetParam(k, &value));
    EXPECT_EQ(0.75f, value);
    // The listener and the host callback are declared after the rig and are destroyed before it,
    // so both have to be taken out first.
    rig.outputs->GetElement(0).GetValueChangedEvent().RemoveListener(&changed);
    ASSERT_EQ(S_OK, rig.Params().SetUICallback(nullptr));
}

TEST(ProcessorPublish, AutomationOutputCapturesItsParameterAndTellsTheHost)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Float32(), Float32());
    CFakeHostCallback host;
    ASSERT_EQ(S_OK, rig.Params().SetUICallback(&host));
    auto& settings = rig.processor->GetCore().GetMIDIController().GetAutomationSettings();
    ASSERT_EQ(1, settings.GetCount());
    // The block has one output and so one automation setting. Switching it on before Initialize
    // lets the start of the stream capture the parameter.
    settings.GetAt(0)->SetEnabled(true);

    ASSERT_EQ(S_OK, rig.processor->Initialize());
    // Initialize announces the start of a change for index 4, the host index of "Level", and the
    // parameter counts as captured from then on.
    ASSERT_EQ(1, host.Count('b'));
    EXPECT_EQ(std::vector<DWORD>{4}, host.calls[0].indices);
    EXPECT_TRUE(rig.Params().GetEnvelope(4).GetState().captured);

    block->level = 0.125f;
    CMemorySample in = FloatSample(8, 0.1f);
    CMemorySample out(8 * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 8));
    rig.processor->PublishOutputs();
    // The value goes to the host as automation and also out as a control change, once each.
    ASSERT_EQ(1, host.Count('c'));
    EXPECT_EQ(0.125f, host.calls.back().values[0]);
    EXPECT_EQ(1, rig.processor->sentCount.load());

    ASSERT_EQ(S_OK, rig.processor->FreeResources());
    // The end is announced for every parameter, not just for the one that was captured.
    EXPECT_EQ(int(rig.Params().GetCount()), host.Count('e'));
    EXPECT_FALSE(rig.Params().GetEnvelope(4).GetState().captured);
    ASSERT_EQ(S_OK, rig.Params().SetUICallback(nullptr));
}

// The product's curves: Initialize publishes them; a change while running
// reaches the factories with the next due publishing; the dirty flags are
// cleared.
TEST(ProcessorPublish, ChangedCurvesReachTheCurveFactories)
{
    CProcessorRig rig(new PluginsFilters::CWideningTonvar(), Float32(), Float32());
    Orvel::Audio::DSP::IFilter& block = *rig.processor->GetCore().GetFilter();
    auto& factories = rig.processor->GetOutputCurveFactories();
    ASSERT_GT(factories.GetCount(), 0);
    ASSERT_EQ(block.GetOutputCurvesInfo().GetCount(), factories.GetCount());
    std::vector<std::unique_ptr<CCountingCommand>> counters;
    for (int i = 0; i < factories.GetCount(); ++i)
    {
        // Each counter is allocated on its own because the event keeps its address; counters
        // stored directly in the vector would move when it grows.
        counters.push_back(std::make_unique<CCountingCommand>());
        factories.GetFactory(i).GetCurveChangedEvent().AddListener(counters.back().get());
    }
    auto total = [&]
    {
        int runs = 0;
        for (const auto& counter : counters)
            runs += counter->runs.load();
        return runs;
    };
    // The block marks a curve as dirty when it changes, and publishing is expected to take the
    // mark away. One mark left over is enough to return true.
    auto anyDirty = [&]
    {
        auto& dirty = block.GetOutputCurvesDirty();
        for (int i = 0; i < dirty.GetCount(); ++i)
            if (dirty.GetAt(i)->IsDirty())
                return true;
        return false;
    };

    ASSERT_EQ(S_OK, rig.processor->Initialize());
    const int afterInitialize = total();
    EXPECT_GT(afterInitialize, 0);
    EXPECT_FALSE(anyDirty());

    const int pre = FindParam(block.GetInputParamsInfo(), "Pre");
    ASSERT_GE(pre, 0);
    // 2205 frames are one publishing interval at 20 a second, so the PublishOutputs after each
    // such buffer is due.
    CMemorySample in = FloatSample(2205, 0.1f);
    CMemorySample out(2205 * 8);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 2205));
    rig.processor->PublishOutputs();
    // Counted after a publishing without any change of parameters, so curves still waiting from
    // the start are not mistaken for the effect of the new value.
    const int beforeChange = total();
    ASSERT_EQ(S_OK, rig.Params().SetParam(DWORD(pre + 1), 12.0f));
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 2205));
    rig.processor->PublishOutputs();
    EXPECT_GT(total(), beforeChange);
    EXPECT_FALSE(anyDirty());
    for (int i = 0; i < factories.GetCount(); ++i)
    {
        // The caller owns the curve that the factory creates, and the unique_ptr frees it.
        std::unique_ptr<Orvel::Math::IFunction> curve(factories.GetFactory(i).CreateCurve());
        EXPECT_NE(nullptr, curve) << i;
        // The listeners go before the counters are destroyed, which happens ahead of the rig.
        factories.GetFactory(i).GetCurveChangedEvent().RemoveListener(counters[size_t(i)].get());
    }
}

TEST(ProcessorRelease, FreeResourcesEmptiesTheBuffersWhichGrowAgain)
{
    CProcessorRig rig(new CSpyBlock(), Pcm16(), Pcm16(2));
    SWaveFormat output = Pcm16();
    // A different byte rate makes the formats unequal, so the output gets its own conversion
    // buffer and both capacities can be watched.
    output.avgBytesPerSec += 2;
    rig.processor->SetOutputFormat(output);
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    CMemorySample in(64 * 4);
    CMemorySample out(64 * 4);
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 64));
    // The capacity counts floats: 64 frames * 2 channels = 128. A smaller buffer afterwards leaves
    // it alone, so changing sizes do not allocate each time.
    EXPECT_EQ(128, rig.processor->GetInputBufferCapacity());
    EXPECT_EQ(128, rig.processor->GetOutputBufferCapacity());
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 32));
    EXPECT_EQ(128, rig.processor->GetInputBufferCapacity());
    ASSERT_EQ(S_OK, rig.processor->FreeResources());
    EXPECT_EQ(0, rig.processor->GetInputBufferCapacity());
    EXPECT_EQ(0, rig.processor->GetOutputBufferCapacity());
    // Processing works again without another Initialize, and the buffer is rebuilt for what is
    // needed now, 16 * 2 = 32, not for its old size.
    ASSERT_EQ(S_OK, RunBuffer(rig, &in, out, 16));
    EXPECT_EQ(32, rig.processor->GetInputBufferCapacity());
}

TEST(ProcessorNotify, ChangedValuesReachTheAdapters)
{
    CProcessorRig rig(new CSpyBlock(), Float32(), Float32());
    CCountingCommand input;
    CCountingCommand output;
    rig.inputs->GetElement(2).GetValueChangedEvent().AddListener(&input);
    rig.outputs->GetElement(0).GetValueChangedEvent().AddListener(&output);
    ASSERT_EQ(S_OK, rig.Params().SetParam(2, 4.0f));
    EXPECT_EQ(1, input.runs.load());
    // Host index 4 lies behind "Bypass" and the three inputs, so it is passed to the output
    // adapter as its element 0.
    rig.processor->NotifyParamChanged(4);
    EXPECT_EQ(1, output.runs.load());
    // An index beyond both adapters must be ignored.
    rig.processor->NotifyParamChanged(99);
    rig.inputs->GetElement(2).GetValueChangedEvent().RemoveListener(&input);
    rig.outputs->GetElement(0).GetValueChangedEvent().RemoveListener(&output);
}

TEST(ProcessorInitialize, UsesTheInputRateAndKeepsTheLastOneWithoutIt)
{
    CProcessorRig rig(new CSpyBlock(), Float32(2, 48000), Float32(2, 48000));
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    auto& bypass = rig.processor->GetCore().GetBypassManager();
    EXPECT_EQ(48000.0, bypass.GetSampleRate());
    // The fade lasts 10 ms, which is 480 frames at 48000 Hz, so the step is 1/480. It is positive
    // because the block is active.
    EXPECT_FLOAT_EQ(float(1.0 / 480.0), bypass.GetStep());
    SWaveFormat none = Float32();
    // A rate of 0 stands for a format without a usable rate: Initialize still succeeds and goes on
    // with the 48000 it used before.
    none.samplesPerSec = 0;
    rig.processor->SetInputFormat(none);
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    EXPECT_EQ(48000.0, bypass.GetSampleRate());
}

// ---- threads -----------------------------------------------------------------------

// The host refreshes and the editor writes values on their threads while the
// streaming thread processes under the filter lock and is paused now and then.
TEST(ProcessorThreads, RefreshOnAHostThreadWhileProcessing)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    std::atomic<bool> done{false};
    std::atomic<int> refreshes{0};
    std::thread host(
        [&]
        {
            float v = 0.0f;
            while (!done.load())
            {
                // This thread does not take the filter lock, so the protection has to come from
                // inside the processor. The write alone already reaches the processor through the
                // adapter; Refresh adds a second way in.
                rig.inputs->GetElement(2).SetValue(v);
                rig.processor->Refresh();
                v = v > 5.0f ? 0.0f : v + 0.5f;
                ++refreshes;
            }
        });
    std::thread streaming(
        [&]
        {
            // Start once the host thread runs, so the two really overlap (a
            // slow thread start otherwise lets all 400 buffers pass first).
            while (refreshes.load() == 0)
                std::this_thread::yield();
            CMemorySample in(128 * 4);
            CMemorySample out(128 * 4);
            for (int b = 0; b < 400; ++b)
            {
                // The lock covers processing, publishing and the pause as one unit, as in the
                // filter's streaming thread.
                rig.processor->Lock();
                in.SetInt16(0, int16_t(b));
                HostBuffer input = Record(in, 128);
                HostBuffer output = Record(out, 128);
                rig.processor->Process(int64_t(b) * 128, &input, &output);
                rig.processor->PublishOutputs();
                // Pauses after buffers 49, 99 and so on up to 399, eight in all. Each opens a
                // short time in which Refresh may work on the block until the next buffer sets the
                // running state again.
                if (b % 50 == 49)
                    rig.processor->ClearRunning();
                rig.processor->Unlock();
            }
            done.store(true);
        });
    // The streaming thread is joined first, because it sets the flag that ends the host thread's
    // loop.
    streaming.join();
    host.join();
    // Buffer 0 is all zeros and counts as a tail call. With a tail of 0 that does not lead to
    // Process, so each of the 400 buffers is counted exactly once.
    EXPECT_EQ(400, block->processCalls + block->tailCalls);
    EXPECT_GT(refreshes.load(), 0);
}

// A host thread that sets a parameter through the adapters (which refreshes
// the processor) until told to stop; 'rounds' counts its refreshes.
class CRefreshingHost
{
public:
    explicit CRefreshingHost(CProcessorRig& rig)
        : thread(
              [this, &rig]
              {
                  float v = 0.0f;
                  while (!done.load())
                  {
                      rig.inputs->GetElement(2).SetValue(v);
                      rig.processor->Refresh();
                      v = v > 5.0f ? 0.0f : v + 0.5f;
                      ++rounds;
                  }
              })
    {
    }
    ~CRefreshingHost()
    {
        // The flag must be set before the join, or the join would wait for ever. Leaving out the
        // join would end the program, since a running std::thread may not be destroyed.
        done.store(true);
        thread.join();
    }
    // Waits until the host thread has refreshed at least once, so that the
    // caller's work overlaps it.
    void WaitForFirstRound() const
    {
        while (rounds.load() == 0)
            std::this_thread::yield();
    }

    // The thread is declared last, so both atomics exist before it starts to use them. In any
    // other order its first reads could come before their construction.
    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    std::thread thread;
};

// Initialize (the filter's Pause from Stop, under the filter lock) brings the
// block up while an editor or host thread refreshes it: both work on the
// block and the variations, so Initialize holds the running flag's lock as
// Refresh does (a data race under ThreadSanitizer otherwise).
TEST(ProcessorThreads, InitializeWhileAHostThreadRefreshes)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Pcm16(), Pcm16());
    {
        // The inner scope ends the host thread before the running state is read, and well before
        // the rig it refers to is destroyed.
        CRefreshingHost host(rig);
        host.WaitForFirstRound();
        for (int i = 0; i < 100; ++i)
        {
            // The lock is taken anew in each round, as the filter does for each start; the host
            // thread does not wait for it and so meets Initialize at different points.
            rig.processor->Lock();
            EXPECT_EQ(S_OK, rig.processor->Initialize());
            rig.processor->Unlock();
        }
    }
    EXPECT_FALSE(rig.processor->IsRunning());
}

// Publishing after a buffer that processed nothing (an empty sample right
// after a pause) finds the processor not running, while an editor or host
// thread may refresh the block: publishing then takes the running flag's lock
// as Refresh does (a data race under ThreadSanitizer otherwise).
TEST(ProcessorThreads, PublishingWhileNotRunningAndAHostThreadRefreshes)
{
    auto* block = new CSpyBlock();
    CProcessorRig rig(block, Pcm16(), Pcm16());
    ASSERT_EQ(S_OK, rig.processor->Initialize());
    // Read before the host thread exists, as the counter is a plain int without protection of its
    // own.
    const int updatesBefore = block->updateCalls;
    {
        CRefreshingHost host(rig);
        host.WaitForFirstRound();
        for (int i = 0; i < 100; ++i)
        {
            rig.processor->Lock();
            rig.processor->PublishOutputs();
            rig.processor->Unlock();
        }
    }
    // No frames pass between the calls, so most of them need not be due; one more update is enough
    // to show that publishing reached the block.
    EXPECT_GT(block->updateCalls, updatesBefore);
}

} // namespace
