// The stereo-from-mono and mid/side adapters over a small test block: tagged
// and retagged descriptor lists, the split of stereo values and variations
// between the channels, tails, the mid/side conversion with its center and the
// identity of encoding then decoding.

#include "Orvel/Audio/DSP/MidSideFromStereoFilter.h"
#include "Orvel/Audio/DSP/StereoFromMonoFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AdapterTestBlock.h"

namespace
{

using namespace Orvel::Audio::DSP;
using Orvel::Audio::DSP::Testing::TAdapterTestBlock;

// Gives an empty string for a null descriptor or a null name, because building a std::string from
// a null pointer is undefined.
std::string Name(const Orvel::DataModel::IConstObjectInfo* info)
{
    return info && info->GetName() ? info->GetName() : "";
}

std::vector<std::string> Names(const IConstParamsInfo& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i)
        names.push_back(Name(list.GetAt(i)));
    return names;
}

// Counts up from first, so each value tells its position: Sequence(3, 1.0f) holds 1, 2, 3, and a
// start of 0 makes every value equal to its index.
CParamsValues Sequence(int count, float first)
{
    CParamsValues values(count);
    for (int i = 0; i < count; ++i)
        values.SetValue(i, first + float(i));
    return values;
}

typedef TStereoFromMonoFilter<TAdapterTestBlock<3>> CSharedStereo;
typedef TFullStereoFromMonoFilter<TAdapterTestBlock<8>> CFullStereo8;
typedef TFullStereoFromMonoFilter<TAdapterTestBlock<5>> CFullStereo5;

// A full stereo block over 3 parameters with parameters 1..2 per channel.
class CFullStereo3 : public TFullStereoFromMonoFilter<TAdapterTestBlock<3>>
{
public:
    // The end -1 stands for the last parameter, so p1 and p2 are split while p0 is shared.
    // CMidSide is declared without arguments, so the range has to be fixed here.
    CFullStereo3() : TFullStereoFromMonoFilter<TAdapterTestBlock<3>>(1, -1) {}
};
typedef TMidSideFromStereoFilter<CFullStereo3> CMidSide;

TEST(StereoFromMonoFilterTest, OutputsAndCurvesAppearOncePerChannel)
{
    CSharedStereo stereo;
    // Channel 1's outputs come first as a block, then channel 2's. With two outputs per channel,
    // output i of channel 2 sits at 2 + i.
    EXPECT_EQ(Names(stereo.GetOutputParamsInfo()),
              (std::vector<std::string>{"Peak (L)", "Clip (L)", "Peak (R)", "Clip (R)"}));
    ASSERT_EQ(stereo.GetOutputCurvesInfo().GetCount(), 2);
    EXPECT_EQ(Name(stereo.GetOutputCurvesInfo().GetAt(0)), "Response (L)");
    EXPECT_EQ(Name(stereo.GetOutputCurvesInfo().GetAt(1)), "Response (R)");
    EXPECT_EQ(stereo.GetOutputCurves().GetCount(), 2);
    EXPECT_EQ(stereo.GetOutputCurvesDirty().GetCount(), 2);
    // Everything but the name is copied.
    const auto* peak = stereo.GetOutputParamsInfo().GetAt(2);
    EXPECT_FLOAT_EQ(peak->GetMin(), -60.0f);
    EXPECT_EQ(std::string(peak->GetUnit()), "dB");

    // The channels get different values, so reading one of them twice would show. UpdateOutputs
    // gathers both into one list, with the peaks at 0 and 2 and the clips at 1 and 3.
    stereo.GetChannel1().SetOutput(0, -10.0f);
    stereo.GetChannel2().SetOutput(0, -20.0f);
    stereo.UpdateOutputs();
    ASSERT_EQ(stereo.GetOutputParamsValues().GetCount(), 4);
    EXPECT_FLOAT_EQ(stereo.GetOutputParamsValues().GetValue(0), -10.0f);
    EXPECT_FLOAT_EQ(stereo.GetOutputParamsValues().GetValue(2), -20.0f);

    EXPECT_EQ(stereo.GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(stereo.GetProcessInfo().GetOutputsInfo().GetCount(), 2);
    // The stream descriptors keep the mono block's name without a channel tag, unlike the outputs
    // above.
    EXPECT_EQ(Name(stereo.GetProcessInfo().GetInputsInfo().GetAt(1)), "In");
    EXPECT_EQ(Names(stereo.GetInputParamsInfo()), (std::vector<std::string>{"p0", "p1", "p2"}));
}

TEST(StereoFromMonoFilterTest, SharedAdapterGivesBothChannelsTheSameValues)
{
    CSharedStereo stereo;
    stereo.Initialize(48000.0, nullptr, false);
    stereo.SetInputParams(Sequence(3, 1.0f));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(stereo.GetChannel1().values.GetValue(i), 1.0f + float(i));
        EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(i), 1.0f + float(i));
    }
}

TEST(StereoFromMonoFilterTest, FullAdapterOverEightParameters)
{
    CFullStereo8 stereo(2, -1);
    EXPECT_EQ(
        Names(stereo.GetInputParamsInfo()),
        (std::vector<std::string>{"p0", "p1", "p2 (L)", "p3 (L)", "p4 (L)", "p5 (L)", "p6 (L)", "p7 (L)",
                                  "p2 (R)", "p3 (R)", "p4 (R)", "p5 (R)", "p6 (R)", "p7 (R)"}));
    stereo.Initialize(44100.0, nullptr, false);
    // Every value equals its stereo index, so a channel's value tells where it was read from. In
    // the split range channel 2 reads i + 6: p2 from 8 and p7 from 13.
    stereo.SetInputParams(Sequence(14, 0.0f));
    // Stereo value 8 is channel 2's parameter 2.
    EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(2), 8.0f);
    EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(0), 0.0f);
    EXPECT_FLOAT_EQ(stereo.GetChannel1().values.GetValue(2), 2.0f);
    EXPECT_FLOAT_EQ(stereo.GetChannel1().values.GetValue(7), 7.0f);
    EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(7), 13.0f);
    // The channel receives a list of its own length, 8, not the 14 stereo values.
    EXPECT_EQ(stereo.GetChannel1().lastCount, 8);
}

TEST(StereoFromMonoFilterTest, FullAdapterWithAnInnerRange)
{
    // Both ends of the range count: 1 to 3 splits p1, p2 and p3. The shared p4 behind the range
    // moves to the end of the stereo list, at index 4 + 3 = 7.
    CFullStereo5 stereo(1, 3);
    EXPECT_EQ(
        Names(stereo.GetInputParamsInfo()),
        (std::vector<std::string>{"p0", "p1 (L)", "p2 (L)", "p3 (L)", "p1 (R)", "p2 (R)", "p3 (R)", "p4"}));
    stereo.Initialize(44100.0, nullptr, false);
    stereo.SetInputParams(Sequence(8, 0.0f));
    const float channel1[5] = {0, 1, 2, 3, 7};
    // Inside the range channel 2 reads i + 3, so p1 to p3 come from 4 to 6. The shared p0 and p4
    // come from 0 and 7 as in channel 1.
    const float channel2[5] = {0, 4, 5, 6, 7};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(stereo.GetChannel1().values.GetValue(i), channel1[i]);
        EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(i), channel2[i]);
    }
    // A short stereo vector reads as 0.0 beyond its end.
    stereo.SetInputParams(Sequence(5, 1.0f));
    // The five values 1 to 5 fill the indexes 0 to 4. p4 is read from index 7, past the end, while
    // channel 2's p1 at index 4 still gets 5.
    EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(4), 0.0f);
    EXPECT_FLOAT_EQ(stereo.GetChannel2().values.GetValue(1), 5.0f);
}

TEST(StereoFromMonoFilterTest, VariationsAreReslicedPerChannel)
{
    CFullStereo5 stereo(1, 3);
    stereo.Initialize(44100.0, nullptr, false);
    // Two entries of eight stereo values: entry 0 holds the values at the start of the block,
    // entry 1 their change per sample.
    CDynamicParamsVariations variations(2, 8);
    for (int i = 0; i < 8; ++i)
        variations.GetEntry(0).SetValue(i, float(i));
    variations.GetEntry(1).SetValue(2, 0.5f); // "p2 (L)" ramps, "(R)" is constant.
    std::vector<float> l(8, 1.0f), r(8, 2.0f), ol(8), orr(8);
    CAudioStream in[2] = {CAudioStream(l.data(), 0, 8), CAudioStream(r.data(), 0, 8)};
    CAudioStream out[2] = {CAudioStream(ol.data(), 0, 8), CAudioStream(orr.data(), 0, 8)};
    CAudioStreams inputs(2, in), outputs(2, out);
    stereo.Process(inputs, outputs, 8, &variations);
    // Only channel 1 has a ramp in its slice, so it keeps both entries. Channel 2's slice of the
    // change entry is all zeros and is left out.
    EXPECT_EQ(stereo.GetChannel1().lastEntries, 2);
    EXPECT_EQ(stereo.GetChannel2().lastEntries, 1);
    // Channel 1 on stream 0 (gain p0 + 1 = 1), channel 2 on stream 1.
    EXPECT_FLOAT_EQ(ol[3], 1.0f);
    EXPECT_FLOAT_EQ(orr[3], 2.0f);
    // Without variations both channels see no entries.
    stereo.Process(inputs, outputs, 8, nullptr);
    EXPECT_EQ(stereo.GetChannel1().lastEntries, 0);
    EXPECT_EQ(stereo.GetChannel2().lastEntries, 0);
}

TEST(StereoFromMonoFilterTest, TailsOfBothChannels)
{
    CSharedStereo stereo;
    stereo.GetChannel1().SetTail(10);
    stereo.GetChannel2().SetTail(100);
    // The longer tail counts, not the sum of 110.
    EXPECT_EQ(stereo.GetTailSize(), 100);
    std::vector<float> a(20), b(20);
    CAudioStream out[2] = {CAudioStream(a.data(), 0, 20), CAudioStream(b.data(), 0, 20)};
    CAudioStreams outputs(2, out);
    // With blocks of 20, channel 1's 10 samples end within the first block and channel 2's 100
    // last for five. The two calls here and the three in the loop use those up, so the sixth
    // returns false.
    EXPECT_TRUE(stereo.ProcessTail(outputs, 20, nullptr)); // both ring
    EXPECT_TRUE(stereo.ProcessTail(outputs, 20, nullptr)); // channel 2 still rings
    EXPECT_LE(stereo.GetChannel1().ringing, 0);
    for (int i = 0; i < 3; ++i)
        stereo.ProcessTail(outputs, 20, nullptr);
    EXPECT_FALSE(stereo.ProcessTail(outputs, 20, nullptr));
    EXPECT_EQ(stereo.GetOutputDataSync(), nullptr);
}

TEST(StereoFromMonoFilterTest, CopyHasItsOwnChannels)
{
    CFullStereo5 stereo(1, 3);
    stereo.Initialize(44100.0, nullptr, false);
    stereo.SetInputParams(Sequence(8, 0.0f));
    std::unique_ptr<IFilter> copy(stereo.Clone());
    auto* clone = dynamic_cast<CFullStereo5*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The copy has channel objects of its own but starts with the values already set: stereo index
    // 4 is channel 2's p1.
    EXPECT_NE(&clone->GetChannel1(), &stereo.GetChannel1());
    EXPECT_FLOAT_EQ(clone->GetChannel2().values.GetValue(1), 4.0f);
    EXPECT_EQ(Names(clone->GetInputParamsInfo()), Names(stereo.GetInputParamsInfo()));
    EXPECT_EQ(clone->GetOutputParamsValues().GetCount(), 4);
}

// ---- mid/side ----------------------------------------------------------------

TEST(MidSideFromStereoFilterTest, RetaggedListsWithCenterInFront)
{
    CMidSide ms;
    // "Center" takes index 0, so the five values of the inner stereo block move up by one and a
    // complete parameter vector has six.
    EXPECT_EQ(Names(ms.GetInputParamsInfo()),
              (std::vector<std::string>{"Center", "p0", "p1 (M)", "p2 (M)", "p1 (S)", "p2 (S)"}));
    const auto* center = ms.GetInputParamsInfo().GetAt(0);
    EXPECT_EQ(center->GetType(), 2);
    EXPECT_FLOAT_EQ(center->GetMin(), -100.0f);
    EXPECT_FLOAT_EQ(center->GetMax(), 100.0f);
    EXPECT_FLOAT_EQ(center->GetDefault(), 0.0f);
    EXPECT_EQ(std::string(center->GetUnit()), "%");
    EXPECT_EQ(std::string(center->GetDescription()), "Defines the Center of Mid/Side conversion");
    // ValueToText allocates the text and leaves it to the caller, who frees it with delete[]. A
    // positive value gets a plus sign.
    char* text = nullptr;
    center->GetValueToText()->ValueToText(25.0f, text);
    EXPECT_EQ(std::string(text), "+25");
    delete[] text;
    EXPECT_EQ(Names(ms.GetOutputParamsInfo()),
              (std::vector<std::string>{"Peak (M)", "Clip (M)", "Peak (S)", "Clip (S)"}));
    EXPECT_EQ(Name(ms.GetOutputCurvesInfo().GetAt(1)), "Response (S)");
}

TEST(MidSideFromStereoFilterTest, NamesWithoutTagStayAndOnlyTheFirstTagChanges)
{
    CCurvesInfoCollection curves;
    const Orvel::DataModel::Objects::CParamInfo axis(2, 0.0f, 1.0f, 0.0f, "x", "", "");
    curves.SetSize(3);
    curves.GetElement(0) = Orvel::DataModel::Objects::CCurveInfo("A (L) (R)", "", axis, axis);
    curves.GetElement(1) = Orvel::DataModel::Objects::CCurveInfo("B (R) (R)", "", axis, axis);
    curves.GetElement(2) = Orvel::DataModel::Objects::CCurveInfo("C", "", axis, axis);
    TStereoToMidSideInfo<CCurvesInfoCollection> retagged;
    // The first tag in a name decides the replacement and is the only one replaced: "A (L) (R)"
    // takes "(M)" and keeps its "(R)", while "B (R) (R)" takes "(S)" once.
    retagged.Build(curves, "(M)", "(S)");
    EXPECT_EQ(Name(retagged.GetAt(0)), "A (M) (R)");
    EXPECT_EQ(Name(retagged.GetAt(1)), "B (S) (R)");
    EXPECT_EQ(Name(retagged.GetAt(2)), "C");
}

class MidSideProcessTest : public testing::Test
{
protected:
    void SetUp() override { ms.Initialize(44100.0, nullptr, true); }

    void Run(int n, const IParamsVariations* variations = nullptr)
    {
        CAudioStream in[2] = {CAudioStream(l.data(), 0, n), CAudioStream(r.data(), 0, n)};
        CAudioStream out[2] = {CAudioStream(ol.data(), 0, n), CAudioStream(orr.data(), 0, n)};
        CAudioStreams inputs(2, in), outputs(2, out);
        ms.Process(inputs, outputs, n, variations);
    }
    // Sets the center in percent and every other parameter to 0. The inner block's gain is p0 + 1,
    // so p0 = 0 passes mid and side through unchanged and the output shows the conversion alone.
    void SetCenter(float center)
    {
        CParamsValues values = Sequence(6, 0.0f);
        for (int i = 1; i < 6; ++i)
            values.SetValue(i, 0.0f);
        values.SetValue(0, center);
        ms.SetInputParams(values);
    }
    // Mid runs through the inner block's channel 1 and side through channel 2, so their seen
    // buffers hold the encoded signal.
    const TAdapterTestBlock<3>& Mid() { return ms.GetInner().GetChannel1(); }
    const TAdapterTestBlock<3>& Side() { return ms.GetInner().GetChannel2(); }

    CMidSide ms;
    std::vector<float> l = std::vector<float>(64, 0.0f), r = std::vector<float>(64, 0.0f);
    std::vector<float> ol = std::vector<float>(64, 0.0f), orr = std::vector<float>(64, 0.0f);
};

TEST_F(MidSideProcessTest, CenterZeroRoundTripIsExact)
{
    SetCenter(0.0f);
    l[0] = 1.0f;
    r[0] = 0.0f;
    Run(1);
    // At center 0 mid is (L + R) / 2 and side is (R - L) / 2. Decoding gives L = mid - side = 0.5
    // + 0.5 = 1 and R = mid + side = 0. These numbers are exact in binary, which permits
    // EXPECT_EQ.
    EXPECT_EQ(Mid().seen[0], 0.5f);
    EXPECT_EQ(Side().seen[0], -0.5f);
    EXPECT_EQ(ol[0], 1.0f);
    EXPECT_EQ(orr[0], 0.0f);
}

TEST_F(MidSideProcessTest, FullCenterMakesMidTheRightChannel)
{
    SetCenter(100.0f);
    l[0] = 0.25f;
    r[0] = -0.75f;
    Run(1);
    // At +100 mid is R and side is -L, here -0.75 and -0.25. At -100 mid is L and side is R.
    EXPECT_FLOAT_EQ(Mid().seen[0], -0.75f);
    EXPECT_FLOAT_EQ(Side().seen[0], -0.25f);
    EXPECT_FLOAT_EQ(ol[0], 0.25f);
    EXPECT_FLOAT_EQ(orr[0], -0.75f);
    SetCenter(-100.0f);
    Run(1);
    EXPECT_FLOAT_EQ(Mid().seen[0], 0.25f);
    EXPECT_FLOAT_EQ(Side().seen[0], -0.75f);
}

TEST_F(MidSideProcessTest, EncodeThenDecodeIsTheIdentityAtEveryCenter)
{
    for (int i = 0; i < 64; ++i)
    {
        l[size_t(i)] = std::sin(0.37f * float(i)) * 0.9f;
        r[size_t(i)] = std::cos(0.11f * float(i) + 1.0f) * 0.7f;
    }
    // A step of 12.5 is exact in float, so the loop meets 0 and both ends, 17 centers in all.
    for (float center = -100.0f; center <= 100.0f; center += 12.5f)
    {
        SCOPED_TRACE(center);
        SetCenter(center);
        Run(64);
        for (int i = 0; i < 64; ++i)
        {
            EXPECT_NEAR(ol[size_t(i)], l[size_t(i)], 1e-6f);
            EXPECT_NEAR(orr[size_t(i)], r[size_t(i)], 1e-6f);
        }
    }
}

TEST_F(MidSideProcessTest, CenterRampMovesLinearlyAndBothConversionsFollowIt)
{
    CDynamicParamsVariations variations(2, 6);
    // The center starts at -50 and rises by 100 / 64 = 1.5625 per sample, so it passes 0 at sample
    // 32 and reaches 50 after the block.
    variations.GetEntry(0).SetValue(0, -50.0f);
    variations.GetEntry(1).SetValue(0, 100.0f / 64.0f);
    for (int i = 0; i < 64; ++i)
    {
        l[size_t(i)] = 0.5f;
        r[size_t(i)] = -0.25f;
    }
    Run(64, &variations);
    for (int i = 0; i < 64; ++i)
    {
        SCOPED_TRACE(i);
        // Percent becomes a factor from -1 to 1. At i = 0 it is -0.5, and mid is (0.5 * -0.25 +
        // 1.5 * 0.5) * 0.5 = 0.3125.
        const float c = (-50.0f + 100.0f / 64.0f * float(i)) * 0.01f;
        EXPECT_NEAR(Mid().seen[i], ((1 + c) * -0.25f + (1 - c) * 0.5f) * 0.5f, 1e-5f);
        // The input comes back only if decoding uses the same center at each sample as encoding
        // did; a decoder that lagged behind the ramp would fail here.
        EXPECT_NEAR(ol[size_t(i)], 0.5f, 1e-6f);
        EXPECT_NEAR(orr[size_t(i)], -0.25f, 1e-6f);
    }
    EXPECT_NEAR(ms.GetCenterValue(0), 0.5f, 1e-5f);
    // The inner block sees the variations without "Center".
    EXPECT_EQ(Mid().lastEntries, 1);
}

TEST_F(MidSideProcessTest, CenterRampBeyondItsRangeIsClamped)
{
    CDynamicParamsVariations variations(2, 6);
    variations.GetEntry(0).SetValue(0, 50.0f);
    variations.GetEntry(1).SetValue(0, 10.0f); // would reach 690 % after 64 samples
    Run(64, &variations);
    // The ramp meets the limit of 100 % at sample 5 and stays there, so the factor ends at 1 and
    // not at 6.9.
    EXPECT_NEAR(ms.GetCenterValue(0), 1.0f, 1e-5f);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_LE(std::fabs(ol[size_t(i)] - l[size_t(i)]), 1e-6f);
    }
}

TEST_F(MidSideProcessTest, InitializeWithResetReturnsTheCenterToZero)
{
    SetCenter(40.0f);
    EXPECT_FLOAT_EQ(ms.GetCenterValue(0), 0.4f);
    ms.Initialize(48000.0, nullptr, true);
    EXPECT_FLOAT_EQ(ms.GetCenterValue(0), 0.0f);
    // The inner block received its defaults: p1 (M) default 1, p1 (S) default 1.
    EXPECT_FLOAT_EQ(Mid().values.GetValue(1), 1.0f);
    // Index 2 is the side channel's p2, whose default is 2.
    EXPECT_FLOAT_EQ(Side().values.GetValue(2), 2.0f);
}

TEST_F(MidSideProcessTest, TooFewStreamsLeaveTheOutputsAlone)
{
    // The 7 marks the buffer: had Process written anything, even silence, the mark would be gone.
    ol.assign(64, 7.0f);
    CAudioStream in[1] = {CAudioStream(l.data(), 0, 8)};
    CAudioStream out[2] = {CAudioStream(ol.data(), 0, 8), CAudioStream(orr.data(), 0, 8)};
    CAudioStreams inputs(1, in), outputs(2, out);
    ms.Process(inputs, outputs, 8, nullptr);
    EXPECT_EQ(ol[0], 7.0f);
    CAudioStreams oneOutput(1, out);
    EXPECT_FALSE(ms.ProcessTail(oneOutput, 8, nullptr));
}

TEST_F(MidSideProcessTest, CloneHasItsOwnInnerBlockAndCenter)
{
    std::unique_ptr<IFilter> copy(ms.Clone());
    auto* clone = dynamic_cast<CMidSide*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(&clone->GetInner(), &ms.GetInner());
    EXPECT_EQ(Names(clone->GetInputParamsInfo()), Names(ms.GetInputParamsInfo()));
    // "Center" is a descriptor that the adapter adds itself, so the copy must have its own and not
    // point into the original.
    EXPECT_NE(clone->GetInputParamsInfo().GetAt(0), ms.GetInputParamsInfo().GetAt(0));
}

} // namespace
