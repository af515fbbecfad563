/*
 * Checks how audio samples are viewed, listed, copied and cleared through streams that carry a
 * data pointer, a length and a stride. Views lie over plain float arrays, so a write through a
 * stream can be read back from the array itself. Streams are then put into list objects, and the
 * copy and zero functions work on single streams or on whole lists. Each case builds its own data,
 * so no state passes from one case to the next.
 */
#include "Orvel/Audio/DSP/AudioStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Orvel::Audio::DSP;

TEST(AudioStreamTest, ViewOfInterleavedBufferWalksItsChannel)
{
    float buffer[] = {1, 10, 2, 20, 3, 30};
    CAudioStream right(buffer, 1, 6, 2);
    // The size counts floats of the buffer, not samples of the channel: 6 floats at stride 2 give
    // length 3, and the last sample lies at index 1 + 2 * 2 = 5.
    EXPECT_EQ(right.GetLength(), 3);
    EXPECT_EQ(right.GetStride(), 2);
    EXPECT_EQ(right.GetData(), buffer + 1);
    EXPECT_EQ(right.GetData()[2 * right.GetStride()], 30.0f);
}

TEST(AudioStreamTest, StrideZeroReportsTheSizeAsLength)
{
    float value = 0.5f;
    CAudioStream stream(&value, 0, 7, 0);
    // Size over stride would divide by zero here, so stride 0 takes the size as it is.
    EXPECT_EQ(stream.GetLength(), 7);
}

TEST(AudioStreamTest, StreamListsCountTheirStreams)
{
    CAudioStreamToStreams none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);

    CDynamicAudioStream stream(4);
    CAudioStreamToStreams one(&stream);
    EXPECT_EQ(one.GetCount(), 1);
    // A list made from one stream gives that stream for index 3 too, so the end of the list shows
    // only in GetCount.
    EXPECT_EQ(one.GetAt(3), &stream);

    CAudioStreams noArray(3, nullptr);
    EXPECT_EQ(noArray.GetCount(), 0);
    CAudioStream views[2];
    CAudioStreams two(2, views);
    EXPECT_EQ(two.GetCount(), 2);
    EXPECT_EQ(two.GetAt(1), &views[1]);
}

TEST(AudioStreamTest, EmptyStreamsReadZerosAndCannotBeWritten)
{
    CEmptyStreams silence(3, 16);
    EXPECT_EQ(silence.GetCount(), 3);
    IAudioStream& stream = *silence.GetAt(2);
    // The writable overload of GetData is null for silence, while the const one below gives
    // readable zeros.
    EXPECT_EQ(stream.GetData(), nullptr);
    const IAudioStream& constStream = stream;
    ASSERT_NE(constStream.GetData(), nullptr);
    EXPECT_EQ(constStream.GetData()[0], 0.0f);
    // With stride 0 each of the 16 samples is read at index 0.
    EXPECT_EQ(stream.GetStride(), 0);
    EXPECT_EQ(stream.GetLength(), 16);
    EXPECT_EQ(silence.GetAt(0), silence.GetAt(2));
}

TEST(AudioStreamTest, NegativeCountsGiveEmptyLists)
{
    CEmptyStreams silence(-2, -7);
    EXPECT_EQ(silence.GetCount(), 0);
    // Even with count 0 the list gives a stream for index 0, its length raised from -7 to 0.
    EXPECT_EQ(silence.GetAt(0)->GetLength(), 0);
    CAudioStream views[1];
    EXPECT_EQ(CAudioStreams(-1, views).GetCount(), 0);
    CAudioStream unset;
    EXPECT_EQ(unset.GetData(), nullptr);
    EXPECT_EQ(unset.GetLength(), 0);
}

TEST(AudioStreamTest, CopyFromSilenceWritesZeros)
{
    CEmptyStreams silence(1, 5);
    CDynamicAudioStream out(5);
    for (int k = 0; k < 5; ++k)
        out.GetData()[k] = 9.0f;
    CopyStream(*silence.GetAt(0), out, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(out.GetData()[k], 0.0f) << k;
}

TEST(AudioStreamTest, CopyWalksEachSideWithItsOwnStride)
{
    float interleaved[] = {1, -1, 2, -2, 3, -3};
    CAudioStream left(interleaved, 0, 6, 2);
    float target[9] = {};
    CAudioStream spread(target, 0, 9, 3);
    // Sample k goes from interleaved[2 * k] to target[3 * k], and the gaps in target keep their
    // zeros.
    CopyStream(left, spread, 3);
    const float expected[9] = {1, 0, 0, 2, 0, 0, 3, 0, 0};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(target[k], expected[k]) << k;
}

TEST(AudioStreamTest, CopyOntoItselfAndIntoReadOnlyStreamsChangesNothing)
{
    float samples[] = {1, 2, 3};
    CAudioStream a(samples, 0, 3, 1);
    CAudioStream b(samples, 0, 3, 1);
    CopyStream(a, b, 3);
    EXPECT_EQ(samples[0], 1.0f);
    EXPECT_EQ(samples[2], 3.0f);

    // Same data at another stride is a real copy: 1, 2, 3 onto every second sample.
    float other[] = {1, 2, 3, 4, 5, 6};
    CAudioStream dense(other, 0, 3, 1);
    CAudioStream sparse(other, 0, 6, 2);
    // Sample 0 lands on itself and other[1] = 2 goes to other[2]. A third sample would be read
    // from other[2], which a forward copy has overwritten by then.
    CopyStream(dense, sparse, 2);
    EXPECT_EQ(other[0], 1.0f);
    EXPECT_EQ(other[2], 2.0f);

    CEmptyStreams silence(1, 3);
    CopyStream(a, *silence.GetAt(0), 3); // no writable data: nothing happens
    EXPECT_EQ(samples[1], 2.0f);
}

TEST(AudioStreamTest, CopyStreamsCopiesTheSmallerCount)
{
    CDynamicAudioStreams two;
    two.SetSize(2, false);
    two.GetElement(0).SetSize(2, false);
    two.GetElement(1).SetSize(2, false);
    two.GetElement(0).GetData()[0] = 5.0f;
    two.GetElement(0).GetData()[1] = 6.0f;
    two.GetElement(1).GetData()[0] = 7.0f;
    two.GetElement(1).GetData()[1] = 8.0f;
    CDynamicAudioStream single(2);
    single.GetData()[0] = single.GetData()[1] = 0.0f;
    CAudioStreamToStreams one(&single);
    CopyStreams(two, one, 2);
    EXPECT_EQ(single.GetData()[0], 5.0f);
    EXPECT_EQ(single.GetData()[1], 6.0f);
    // Now the list of one is the source, so the second stream of two is not reached and keeps its
    // 7.
    CopyStreams(one, two, 2);
    EXPECT_EQ(two.GetElement(1).GetData()[0], 7.0f);
}

TEST(AudioStreamTest, ZeroStreamsHonoursTheStride)
{
    float interleaved[] = {1, 2, 3, 4, 5, 6};
    CAudioStream left(interleaved, 0, 6, 2);
    CAudioStreamToStreams list(&left);
    // The length comes from the view: 3 samples at stride 2 clear indexes 0, 2 and 4 and leave the
    // other channel alone.
    ZeroStreams(list);
    const float expected[] = {0, 2, 0, 4, 0, 6};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(interleaved[k], expected[k]) << k;
}

TEST(AudioStreamTest, DynamicStreamAssignmentCopiesSamples)
{
    CDynamicAudioStream a(3);
    for (int k = 0; k < 3; ++k)
        a.GetData()[k] = float(k + 1);
    CDynamicAudioStream b;
    b = a;
    ASSERT_EQ(b.GetLength(), 3);
    // The copy has its own storage, so later writes to one stream don't reach the other.
    EXPECT_NE(b.GetData(), a.GetData());
    EXPECT_EQ(b.GetData()[2], 3.0f);
    EXPECT_EQ(b.GetStride(), 1);
}

TEST(AudioStreamTest, ScratchStreamsKeepTheirStorageWhenTheyShrink)
{
    CDynamicAudioStream s;
    s.SetSize(64, false);
    const float* data = s.GetData();
    s.SetSize(16, false);
    EXPECT_EQ(s.GetLength(), 16);
    // Shrinking changes the length but not the allocation, and growing back to 64 still fits into
    // it.
    EXPECT_EQ(s.GetData(), data);
    s.SetSize(64, false);
    EXPECT_EQ(s.GetData(), data);
}

} // namespace
