/*
 * Checks who owns what in a media type: a CMediaType or copied record has its own format block and
 * holds one reference on pUnk, and gives both back when it is reset, overwritten or destroyed.
 * Plain builds records that merely borrow the fixture's bytes, and CCountingUnknown shows by its
 * count whether references balance. The later tests cover records refused for a length without a
 * block and copies that run out of memory, where CFailingMallocSpy makes CoTaskMemAlloc fail. COM
 * is initialised around each test.
 */
#include "OrvelExt/DirectShow/MediaType.h"

#include "OrvelExt/DirectShow/CountingUnknown.h"
#include "OrvelExt/DirectShow/FailingMallocSpy.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <uuids.h>

#include <cstring>
#include <vector>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

class MediaTypeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }

    // a plain record over the test's own format bytes
    AM_MEDIA_TYPE Plain(std::vector<BYTE>& format, IUnknown* unknown = nullptr)
    {
        // The record borrows: pbFormat points into the vector and no reference is added to
        // unknown. It must not outlive the vector or go to FreeMediaType, which would free memory
        // the record does not own.
        AM_MEDIA_TYPE type{};
        type.majortype = MEDIATYPE_Audio;
        type.subtype = MEDIASUBTYPE_PCM;
        type.bFixedSizeSamples = TRUE;
        type.bTemporalCompression = FALSE;
        type.lSampleSize = 4;
        type.formattype = FORMAT_WaveFormatEx;
        type.pUnk = unknown;
        type.cbFormat = static_cast<ULONG>(format.size());
        type.pbFormat = format.empty() ? nullptr : format.data();
        return type;
    }

    // 18 bytes. The tests rely on the length, on 0x44 at index 4 and on the last byte, index 17,
    // being 0, so that setting it to 1 is a change.
    std::vector<BYTE> m_format{1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 0, 0};
};

// An empty type is not valid, though a missing format alone does not make it so:
// AZeroLengthFormatHasNoBlock has a valid type without a block.
TEST_F(MediaTypeTest, ANewTypeIsEmptyWithFixedSizeSamplesOfOneByte)
{
    const CMediaType type;
    EXPECT_EQ(type.majortype, GUID_NULL);
    EXPECT_EQ(type.subtype, GUID_NULL);
    EXPECT_EQ(type.formattype, GUID_NULL);
    EXPECT_TRUE(type.bFixedSizeSamples);
    EXPECT_FALSE(type.bTemporalCompression);
    EXPECT_EQ(type.lSampleSize, 1u);
    EXPECT_EQ(type.pUnk, nullptr);
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(type.FormatLength(), 0u);
    EXPECT_FALSE(type.IsValid());
}

TEST_F(MediaTypeTest, ACopyOwnsItsFormatBlockAndAReferenceOnPUnk)
{
    CCountingUnknown unknown;
    const AM_MEDIA_TYPE plain = Plain(m_format, &unknown);
    {
        // The inner scope ends both types before the last check: the count is 1 for type, 2 with
        // copy, and back to 0.
        const CMediaType type(plain);
        EXPECT_TRUE(type.IsValid());
        EXPECT_EQ(type.majortype, MEDIATYPE_Audio);
        EXPECT_EQ(type.subtype, MEDIASUBTYPE_PCM);
        EXPECT_EQ(type.formattype, FORMAT_WaveFormatEx);
        EXPECT_EQ(type.lSampleSize, 4u);
        ASSERT_EQ(type.FormatLength(), m_format.size());
        EXPECT_NE(type.Format(), m_format.data());
        EXPECT_EQ(std::memcmp(type.Format(), m_format.data(), m_format.size()), 0);
        EXPECT_EQ(type.pUnk, &unknown);
        EXPECT_EQ(unknown.References(), 1);

        const CMediaType copy(type);
        EXPECT_NE(copy.Format(), type.Format());
        EXPECT_TRUE(copy == type);
        EXPECT_EQ(unknown.References(), 2);
    }
    EXPECT_EQ(unknown.References(), 0);
}

TEST_F(MediaTypeTest, AssignmentReplacesTheFormerContents)
{
    CCountingUnknown first;
    CCountingUnknown second;
    std::vector<BYTE> other{9, 8, 7};
    CMediaType type(Plain(m_format, &first));
    CMediaType source(Plain(other, &second));
    source.majortype = MEDIATYPE_Video;
    type = source;
    EXPECT_EQ(first.References(), 0);
    // One reference from source and one from type; first has dropped to 0 because type gave it up.
    EXPECT_EQ(second.References(), 2);
    EXPECT_EQ(type.majortype, MEDIATYPE_Video);
    ASSERT_EQ(type.FormatLength(), 3u);
    EXPECT_EQ(type.Format()[0], 9);

    // Self-assignment has to keep block and count: releasing the old contents before copying would
    // destroy the source.
    type = static_cast<const CMediaType&>(type);
    EXPECT_EQ(type.FormatLength(), 3u);
    EXPECT_EQ(second.References(), 2);

    const AM_MEDIA_TYPE plain = Plain(m_format);
    type = plain;
    EXPECT_EQ(type.FormatLength(), m_format.size());
    EXPECT_EQ(second.References(), 1);
}

// Equality looks at the three GUIDs and the format bytes; sample size and the fixed-size flag do
// not count.
TEST_F(MediaTypeTest, EqualityComparesTheTypesAndTheFormatBlock)
{
    const CMediaType reference(Plain(m_format));
    struct Row
    {
        const char* name;
        void (*change)(CMediaType&);
        bool equal;
    };
    // The "format length" row passes the type's own block to SetFormat, so the bytes must be
    // copied before the old block is freed.
    const Row rows[] = {
        {"identical", [](CMediaType&) {}, true},
        {"other sample size", [](CMediaType& type) { type.lSampleSize = 8; }, true},
        {"variable sample size", [](CMediaType& type) { type.bFixedSizeSamples = FALSE; }, true},
        {"major type", [](CMediaType& type) { type.majortype = MEDIATYPE_Video; }, false},
        {"subtype", [](CMediaType& type) { type.subtype = MEDIASUBTYPE_IEEE_FLOAT; }, false},
        {"format type", [](CMediaType& type) { type.formattype = FORMAT_None; }, false},
        {"format byte", [](CMediaType& type) { type.Format()[17] = 1; }, false},
        {"format length", [](CMediaType& type) { type.SetFormat(type.Format(), 16); }, false},
        {"no format", [](CMediaType& type) { type.ResetFormatBuffer(); }, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        CMediaType changed(reference);
        row.change(changed);
        EXPECT_EQ(changed == reference, row.equal);
        EXPECT_EQ(changed != reference, !row.equal);
    }

    CMediaType left;
    CMediaType right;
    left.majortype = right.majortype = MEDIATYPE_Audio;
    EXPECT_TRUE(left == right);
}

TEST_F(MediaTypeTest, ALengthWithoutBlockComparesWithoutReadingIt)
{
    const CMediaType reference(Plain(m_format));
    CMediaType broken(reference);
    broken.ResetFormatBuffer();
    // Sets a length of 18 over a null pointer by hand, since copying such a record is refused. The
    // comparison has to notice the null before it reads bytes.
    broken.cbFormat = reference.cbFormat;
    CMediaType alike(broken);
    EXPECT_FALSE(alike.IsValid()) << "the copy refuses the record";
    alike = reference;
    alike.ResetFormatBuffer();
    alike.cbFormat = reference.cbFormat;
    EXPECT_FALSE(broken == reference);
    EXPECT_FALSE(reference == broken);
    EXPECT_TRUE(broken == alike);
    // Puts both records back to a consistent empty format before their destructors run.
    broken.cbFormat = 0;
    alike.cbFormat = 0;
}

TEST_F(MediaTypeTest, FormatBlockIsSetReusedAndReset)
{
    CMediaType type;
    ASSERT_TRUE(type.SetFormat(m_format.data(), static_cast<ULONG>(m_format.size())));
    ASSERT_EQ(type.FormatLength(), m_format.size());
    EXPECT_NE(type.Format(), m_format.data());
    EXPECT_EQ(std::memcmp(type.Format(), m_format.data(), m_format.size()), 0);

    // the block of the asked length is kept as it is
    BYTE* const block = type.Format();
    // Asking for the current length keeps the pointer and the old bytes, so a caller that wants a
    // blank block must clear it.
    EXPECT_EQ(type.AllocFormatBuffer(static_cast<ULONG>(m_format.size())), block);
    EXPECT_EQ(type.Format()[4], 0x44);

    // 40 differs from the current 18, so the former block is replaced and its pointer must not be
    // used from here on.
    BYTE* const larger = type.AllocFormatBuffer(40);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(type.Format(), larger);
    EXPECT_EQ(type.FormatLength(), 40u);

    type.formattype = FORMAT_WaveFormatEx;
    type.ResetFormatBuffer();
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(type.FormatLength(), 0u);
    EXPECT_EQ(type.formattype, FORMAT_WaveFormatEx);
}

TEST_F(MediaTypeTest, AZeroLengthFormatHasNoBlock)
{
    CMediaType type(Plain(m_format));
    EXPECT_TRUE(type.SetFormat(nullptr, 0));
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(type.FormatLength(), 0u);

    ASSERT_TRUE(type.SetFormat(m_format.data(), 4));
    // Null is also what a failed allocation returns. FormatLength tells the two apart: 0 here,
    // unchanged after a failure.
    EXPECT_EQ(type.AllocFormatBuffer(0), nullptr);
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(type.FormatLength(), 0u);

    std::vector<BYTE> none;
    const CMediaType copy(Plain(none));
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.Format(), nullptr);
    EXPECT_EQ(copy.FormatLength(), 0u);
    EXPECT_EQ(copy.formattype, FORMAT_WaveFormatEx);
}

TEST_F(MediaTypeTest, InitMediaTypeFreesAndEmpties)
{
    CCountingUnknown unknown;
    CMediaType type(Plain(m_format, &unknown));
    // Back to the state of a new type, not merely without a format: the sample size returns from 4
    // to 1.
    type.InitMediaType();
    EXPECT_EQ(unknown.References(), 0);
    EXPECT_FALSE(type.IsValid());
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(type.lSampleSize, 1u);
    EXPECT_TRUE(type.bFixedSizeSamples);
}

TEST_F(MediaTypeTest, FreeMediaTypeReleasesTheBlockAndPUnkAndKeepsTheTypes)
{
    CCountingUnknown unknown;
    AM_MEDIA_TYPE type{};
    const AM_MEDIA_TYPE plain = Plain(m_format, &unknown);
    ASSERT_EQ(CopyMediaType(&type, &plain), S_OK);
    EXPECT_EQ(unknown.References(), 1);
    FreeMediaType(type);
    EXPECT_EQ(unknown.References(), 0);
    EXPECT_EQ(type.pbFormat, nullptr);
    EXPECT_EQ(type.cbFormat, 0u);
    EXPECT_EQ(type.pUnk, nullptr);
    EXPECT_EQ(type.majortype, MEDIATYPE_Audio);
    // A second call finds null pointers and has nothing left to free.
    FreeMediaType(type);
}

TEST_F(MediaTypeTest, CreateAndDeleteMediaType)
{
    CCountingUnknown unknown;
    const AM_MEDIA_TYPE plain = Plain(m_format, &unknown);
    AM_MEDIA_TYPE* created = CreateMediaType(&plain);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->majortype, MEDIATYPE_Audio);
    ASSERT_EQ(created->cbFormat, m_format.size());
    EXPECT_NE(created->pbFormat, m_format.data());
    EXPECT_EQ(std::memcmp(created->pbFormat, m_format.data(), m_format.size()), 0);
    EXPECT_EQ(unknown.References(), 1);
    DeleteMediaType(created);
    EXPECT_EQ(unknown.References(), 0);

    DeleteMediaType(nullptr);
    EXPECT_EQ(CreateMediaType(nullptr), nullptr);
}

TEST_F(MediaTypeTest, CopyRefusesMissingRecordsAndALengthWithoutBlock)
{
    const AM_MEDIA_TYPE plain = Plain(m_format);
    AM_MEDIA_TYPE target{};
    EXPECT_EQ(CopyMediaType(nullptr, &plain), E_POINTER);
    EXPECT_EQ(CopyMediaType(&target, nullptr), E_POINTER);

    CCountingUnknown unknown;
    AM_MEDIA_TYPE broken = Plain(m_format, &unknown);
    // Length 18 with a null block is inconsistent; the refusal has to leave the target empty and
    // no reference on unknown.
    broken.pbFormat = nullptr;
    EXPECT_EQ(CopyMediaType(&target, &broken), E_INVALIDARG);
    EXPECT_EQ(target.pbFormat, nullptr);
    EXPECT_EQ(target.cbFormat, 0u);
    EXPECT_EQ(target.pUnk, nullptr);
    EXPECT_EQ(unknown.References(), 0);

    CMediaType type(Plain(m_format));
    // A refused Set also drops the former contents, unlike SetFormat, which keeps the current
    // block when it runs out of memory.
    EXPECT_EQ(type.Set(broken), E_INVALIDARG);
    EXPECT_FALSE(type.IsValid());
    EXPECT_EQ(type.Format(), nullptr);
    EXPECT_EQ(CreateMediaType(&broken), nullptr);
}

TEST_F(MediaTypeTest, ACopyThatRunsOutOfMemoryLeavesAnEmptyType)
{
    // Declared outside the inner scope, whose end frees the types' blocks; only then may the spy
    // go.
    CFailingMallocSpy spy;
    ASSERT_TRUE(spy.IsRegistered());
    CCountingUnknown unknown;
    const AM_MEDIA_TYPE plain = Plain(m_format, &unknown);
    {
        CMediaType type(Plain(m_format));
        spy.SetFailing(true);

        EXPECT_EQ(type.Set(plain), E_OUTOFMEMORY);
        EXPECT_FALSE(type.IsValid());
        EXPECT_EQ(type.Format(), nullptr);
        EXPECT_EQ(type.pUnk, nullptr);

        const CMediaType copy(plain);
        EXPECT_FALSE(copy.IsValid());
        EXPECT_EQ(copy.Format(), nullptr);

        AM_MEDIA_TYPE target{};
        EXPECT_EQ(CopyMediaType(&target, &plain), E_OUTOFMEMORY);
        EXPECT_EQ(target.pbFormat, nullptr);
        EXPECT_EQ(target.cbFormat, 0u);
        EXPECT_EQ(target.pUnk, nullptr);
        EXPECT_EQ(CreateMediaType(&plain), nullptr);
        // A copy that fails on the block must not keep a reference on pUnk.
        EXPECT_EQ(unknown.References(), 0);

        // a failed format change keeps the current block
        spy.SetFailing(false);
        ASSERT_EQ(type.Set(plain), S_OK);
        BYTE* const current = type.Format();
        spy.SetFailing(true);
        EXPECT_FALSE(type.SetFormat(m_format.data(), 4));
        // 4 differs from the current 18, so a new block is needed; a request for the current
        // length would reuse the old one and succeed even now.
        EXPECT_EQ(type.AllocFormatBuffer(4), nullptr);
        EXPECT_EQ(type.Format(), current);
        EXPECT_EQ(type.FormatLength(), m_format.size());
        // Length 0 needs no memory, so it succeeds while allocations fail.
        EXPECT_TRUE(type.SetFormat(nullptr, 0));
        spy.SetFailing(false);
    }
    EXPECT_EQ(unknown.References(), 0);
}

} // namespace

} // namespace OrvelExt::DirectShow::Tests
