/*
 * Checks which wave formats the filter takes, which input and output pairs it can work between,
 * and how bytes are counted in frames. Make builds a format whose derived fields agree with each
 * other, and the tests then change one thing at a time, so a refusal can be traced to that one
 * thing. The tables name each row, and the name appears in the failure message. The checks are
 * plain functions without shared state, so the order of the tests does not matter.
 */
#include "OrvelExt/DXPlugin/MediaTypeCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace OrvelExt::DXPlugin
{
namespace
{

SWaveFormat Make(uint16_t tag, uint16_t bits, uint16_t channels, uint32_t rate = 44100)
{
    SWaveFormat format;
    format.formatTag = tag;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    // Derived so that the format is consistent: 16 bits and 2 channels give 4 bytes per frame, and
    // 176400 bytes per second at 44100 Hz.
    format.blockAlign = uint16_t(channels * (bits / 8));
    format.avgBytesPerSec = rate * format.blockAlign;
    // An extensible format says through its sub-format what the samples are. PCM is the default
    // here, and a test wanting another one overwrites it afterwards.
    if (tag == kWaveFormatExtensible)
    {
        format.extraSize = 22;
        format.subFormat = EWaveSubFormat::Pcm;
    }
    return format;
}

struct FormatCase
{
    const char* name;
    SWaveFormat format;
    bool accepted;
};

TEST(MediaTypeCheck, AcceptsTheFilterSampleTypesOnly)
{
    // Differs from an accepted format in the sub-format alone: the bit depth, channels and sizes
    // are all fine.
    SWaveFormat extensibleOther = Make(kWaveFormatExtensible, 16, 2);
    extensibleOther.subFormat = EWaveSubFormat::Other;
    // Keeps the PCM sub-format that Make fills in, so the row checks 32 bits under the extensible
    // tag.
    SWaveFormat extensibleFloat = Make(kWaveFormatExtensible, 32, 2);
    const FormatCase cases[] = {
        {"pcm 8 mono", Make(kWaveFormatPcm, 8, 1), true},
        {"pcm 8 stereo", Make(kWaveFormatPcm, 8, 2), true},
        {"pcm 16 mono", Make(kWaveFormatPcm, 16, 1), true},
        {"pcm 16 stereo", Make(kWaveFormatPcm, 16, 2), true},
        {"extensible 8 stereo", Make(kWaveFormatExtensible, 8, 2), true},
        {"extensible 16 mono", Make(kWaveFormatExtensible, 16, 1), true},
        {"float 32 mono", Make(kWaveFormatIeeeFloat, 32, 1), true},
        {"float 32 stereo", Make(kWaveFormatIeeeFloat, 32, 2), true},
        {"pcm 24", Make(kWaveFormatPcm, 24, 2), false},
        {"pcm 32", Make(kWaveFormatPcm, 32, 2), false},
        {"extensible 24", Make(kWaveFormatExtensible, 24, 2), false},
        {"extensible 32", extensibleFloat, false},
        {"extensible with another sub-format", extensibleOther, false},
        {"float 64", Make(kWaveFormatIeeeFloat, 64, 2), false},
        {"float 16", Make(kWaveFormatIeeeFloat, 16, 2), false},
        {"pcm tag with 32 float bits", Make(2, 16, 2), false},
        {"no channels", Make(kWaveFormatPcm, 16, 0), false},
        {"three channels", Make(kWaveFormatPcm, 16, 3), false},
        {"rate 0", Make(kWaveFormatPcm, 16, 2, 0), false},
    };
    for (const FormatCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.accepted, IsAcceptedWaveFormat(row.format));
    }
}

TEST(MediaTypeCheck, BlockAlignmentMustBeChannelsTimesSampleBytes)
{
    // Two channels of 2 bytes need an alignment of 4. The list leaves 4 out, so each entry must be
    // refused, including the larger 8, which would have room for a frame.
    const uint16_t alignments[] = {0, 1, 2, 3, 5, 8, 0xFFFF};
    for (uint16_t alignment : alignments)
    {
        SCOPED_TRACE(std::to_string(alignment));
        SWaveFormat format = Make(kWaveFormatPcm, 16, 2);
        format.blockAlign = alignment;
        EXPECT_EQ(alignment == 4, IsAcceptedWaveFormat(format));
    }
    SWaveFormat mono8 = Make(kWaveFormatPcm, 8, 1);
    EXPECT_EQ(1, mono8.blockAlign);
    EXPECT_TRUE(IsAcceptedWaveFormat(mono8));
    // Too large is refused just as too small is: one channel of one byte needs exactly 1.
    mono8.blockAlign = 2;
    EXPECT_FALSE(IsAcceptedWaveFormat(mono8));
}

struct PairCase
{
    const char* name;
    SWaveFormat input;
    SWaveFormat output;
    bool accepted;
};

// Both formats must be acceptable on their own and must then agree. The 24-bit row pairs two equal
// formats and still fails, and PCM with extensible fails on the tag although both describe 16-bit
// PCM samples.
TEST(MediaTypeCheck, TransformNeedsTheSameRateTagAndBitDepth)
{
    const PairCase cases[] = {
        {"identical", Make(kWaveFormatPcm, 16, 2), Make(kWaveFormatPcm, 16, 2), true},
        {"identical float", Make(kWaveFormatIeeeFloat, 32, 1), Make(kWaveFormatIeeeFloat, 32, 1), true},
        {"different rates", Make(kWaveFormatPcm, 16, 2, 44100), Make(kWaveFormatPcm, 16, 2, 48000), false},
        {"16 in, 8 out", Make(kWaveFormatPcm, 16, 2), Make(kWaveFormatPcm, 8, 2), false},
        {"16 in, float out", Make(kWaveFormatPcm, 16, 2), Make(kWaveFormatIeeeFloat, 32, 2), false},
        {"float in, 16 out", Make(kWaveFormatIeeeFloat, 32, 2), Make(kWaveFormatPcm, 16, 2), false},
        {"pcm in, extensible out", Make(kWaveFormatPcm, 16, 2), Make(kWaveFormatExtensible, 16, 2), false},
        {"refused input", Make(kWaveFormatPcm, 24, 2), Make(kWaveFormatPcm, 24, 2), false},
        {"refused output", Make(kWaveFormatPcm, 16, 2), Make(kWaveFormatPcm, 16, 3), false},
    };
    for (const PairCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.accepted, IsAcceptedTransform(row.input, row.output));
    }
}

TEST(MediaTypeCheck, IdenticalFormatsCompareEveryField)
{
    const SWaveFormat base = Make(kWaveFormatPcm, 16, 2);
    EXPECT_TRUE(AreIdenticalFormats(base, base));
    // Each round alters a single field of a fresh copy, so a comparison that skipped that field
    // would be caught.
    for (int field = 0; field < 7; ++field)
    {
        SCOPED_TRACE(field);
        SWaveFormat other = base;
        switch (field)
        {
        case 0:
            other.formatTag = kWaveFormatIeeeFloat;
            break;
        case 1:
            other.channels = 1;
            break;
        case 2:
            other.samplesPerSec = 48000;
            break;
        case 3:
            // The byte rate no longer fits the other fields after this, but it is compared as it
            // stands and not worked out again.
            other.avgBytesPerSec += 1;
            break;
        case 4:
            other.blockAlign = 2;
            break;
        case 5:
            other.bitsPerSample = 8;
            break;
        default:
            other.extraSize = 22;
            break;
        }
        EXPECT_FALSE(AreIdenticalFormats(base, other));
    }
}

TEST(MediaTypeCheck, FramesAndBufferRoom)
{
    EXPECT_EQ(256, WholeFrames(1024, 4));
    // A partial frame at the end is dropped: 1023 bytes hold 255 frames of 4 bytes, with 3 bytes
    // left over.
    EXPECT_EQ(255, WholeFrames(1023, 4));
    EXPECT_EQ(0, WholeFrames(3, 4));
    // An alignment of zero gives no frames instead of a division by zero.
    EXPECT_EQ(0, WholeFrames(1024, 0));
    // A negative length counts as empty; plain division would give -1 frame.
    EXPECT_EQ(0, WholeFrames(-4, 4));

    // 256 frames of 4 bytes fill 1024 bytes exactly, which is enough; one byte less or one frame
    // more is not.
    EXPECT_TRUE(HoldsFrames(1024, 4, 256));
    EXPECT_FALSE(HoldsFrames(1023, 4, 256));
    EXPECT_FALSE(HoldsFrames(1024, 4, 257));
    // No frames fit even into an empty buffer.
    EXPECT_TRUE(HoldsFrames(0, 4, 0));
    EXPECT_FALSE(HoldsFrames(0, 4, 1));
    // With an alignment of zero the needed size would work out as 0 bytes and seem to fit, so this
    // case has to be refused separately.
    EXPECT_FALSE(HoldsFrames(1024, 0, 1));
}

} // namespace
} // namespace OrvelExt::DXPlugin
