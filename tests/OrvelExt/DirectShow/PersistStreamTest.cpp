#include "OrvelExt/DirectShow/PersistStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace OrvelExt::DirectShow
{
namespace
{

// A persistent object whose own state is a byte string of known length.
class CTestState : public CPersistStream
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist) ||
            IsEqualIID(iid, IID_IPersistStream))
        {
            *out = static_cast<IPersistStream*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = GUID_NULL;
        return S_OK;
    }

    ULONG references = 1;
    std::string payload = "state";
    std::string loaded;
    int reads = 0;
    int sizeMax = 64;
    DWORD version = 0;
    HRESULT writeResult = S_OK;
    enum class Throw
    {
        None,
        BadAlloc,
        Other
    } throws = Throw::None;

protected:
    HRESULT WriteToStream(IStream* stream) override
    {
        Raise();
        if (FAILED(writeResult))
            return writeResult;
        ULONG written = 0;
        return stream->Write(payload.data(), ULONG(payload.size()), &written);
    }
    HRESULT ReadFromStream(IStream* stream) override
    {
        ++reads;
        Raise();
        std::vector<char> bytes(payload.size());
        ULONG read = 0;
        const HRESULT hr = stream->Read(bytes.data(), ULONG(bytes.size()), &read);
        loaded.assign(bytes.data(), read);
        return hr;
    }
    int SizeMax() override { return sizeMax; }
    DWORD GetSoftwareVersion() override { return version; }

private:
    void Raise()
    {
        if (throws == Throw::BadAlloc)
            throw std::bad_alloc();
        if (throws == Throw::Other)
            throw std::runtime_error("hook failed");
    }
};

// A stream over another that hands out at most a few bytes per Read, as a
// stream may; every other call goes to the stream below.
class CTricklingStream : public IStream
{
public:
    CTricklingStream(IStream* stream, ULONG perRead) : m_stream(stream), m_perRead(perRead) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISequentialStream) ||
            IsEqualIID(iid, IID_IStream))
        {
            *out = static_cast<IStream*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override
    {
        ++reads;
        return m_stream->Read(buffer, size < m_perRead ? size : m_perRead, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override
    {
        return m_stream->Write(buffer, size, written);
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        return m_stream->Seek(move, origin, position);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override { return m_stream->SetSize(size); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        return m_stream->CopyTo(target, size, read, written);
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override { return m_stream->Commit(flags); }
    HRESULT STDMETHODCALLTYPE Revert() override { return m_stream->Revert(); }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return m_stream->LockRegion(offset, size, type);
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return m_stream->UnlockRegion(offset, size, type);
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override
    {
        return m_stream->Stat(stat, flags);
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override { return m_stream->Clone(clone); }

    int reads = 0;

private:
    IStream* m_stream;
    ULONG m_perRead;
};

class PersistStreamTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &m_stream)); }
    void TearDown() override
    {
        if (m_stream)
            m_stream->Release();
    }

    std::vector<unsigned char> Bytes()
    {
        STATSTG stat = {};
        EXPECT_EQ(S_OK, m_stream->Stat(&stat, STATFLAG_NONAME));
        HGLOBAL memory = nullptr;
        EXPECT_EQ(S_OK, GetHGlobalFromStream(m_stream, &memory));
        const auto* data = static_cast<const unsigned char*>(GlobalLock(memory));
        std::vector<unsigned char> bytes(data, data + stat.cbSize.QuadPart);
        GlobalUnlock(memory);
        return bytes;
    }
    void Rewind()
    {
        LARGE_INTEGER zero = {};
        ASSERT_EQ(S_OK, m_stream->Seek(zero, STREAM_SEEK_SET, nullptr));
    }
    void Replace(const std::vector<unsigned char>& bytes)
    {
        ULARGE_INTEGER size = {};
        ASSERT_EQ(S_OK, m_stream->SetSize(size));
        Rewind();
        ULONG written = 0;
        if (!bytes.empty())
        {
            ASSERT_EQ(S_OK, m_stream->Write(bytes.data(), ULONG(bytes.size()), &written));
        }
        Rewind();
    }

    // The bytes of a UTF-16 text without its terminator.
    static std::vector<unsigned char> TextBytes(const wchar_t* text)
    {
        std::vector<unsigned char> bytes;
        for (const wchar_t* c = text; *c; ++c)
        {
            bytes.push_back(static_cast<unsigned char>(*c & 0xFF));
            bytes.push_back(static_cast<unsigned char>(*c >> 8));
        }
        return bytes;
    }

    IStream* m_stream = nullptr;
    CTestState m_state;
};

TEST_F(PersistStreamTest, SaveWritesTheVersionTextBeforeTheState)
{
    struct Row
    {
        DWORD version;
        const wchar_t* text;
    };
    const Row rows[] = {{0, L"00000000000 "}, {7, L"00000000007 "}, {123456789, L"00123456789 "}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        Replace({});
        m_state.version = row.version;
        ASSERT_EQ(S_OK, m_state.Save(m_stream, FALSE));
        std::vector<unsigned char> expected = TextBytes(row.text);
        ASSERT_EQ(24u, expected.size());
        expected.insert(expected.end(), m_state.payload.begin(), m_state.payload.end());
        EXPECT_EQ(expected, Bytes());
    }
}

TEST_F(PersistStreamTest, LoadReadsBackWhatSaveWrote)
{
    m_state.version = 42;
    ASSERT_EQ(S_OK, m_state.Save(m_stream, TRUE));
    CTestState other;
    Rewind();
    EXPECT_EQ(S_OK, other.Load(m_stream));
    EXPECT_EQ(1, other.reads);
    EXPECT_EQ("state", other.loaded);
    EXPECT_EQ(42u, other.GetFileVersion());
}

TEST_F(PersistStreamTest, CutOrForeignVersionTextFailsWithoutReadingTheState)
{
    const std::vector<unsigned char> valid = TextBytes(L"00000000000 ");
    struct Row
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Row rows[] = {
        {"empty stream", {}},
        {"23 bytes", std::vector<unsigned char>(valid.begin(), valid.end() - 1)},
        {"2 bytes", std::vector<unsigned char>(valid.begin(), valid.begin() + 2)},
        {"not digits", TextBytes(L"0000000000x ")},
        {"no blank", TextBytes(L"000000000000")},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Replace(row.bytes);
        m_state.reads = 0;
        EXPECT_TRUE(FAILED(m_state.Load(m_stream)));
        EXPECT_EQ(0, m_state.reads);
    }
}

TEST_F(PersistStreamTest, ShortReadIsAReadFault)
{
    Replace(TextBytes(L"0000000"));
    EXPECT_EQ(STG_E_READFAULT, m_state.Load(m_stream));
}

// A stream that hands out fewer bytes than asked for is read until the
// version text is complete; one that ends within it is a read fault.
TEST_F(PersistStreamTest, TheVersionTextIsReadInAsManyPartsAsTheStreamGives)
{
    const ULONG perRead[] = {1, 5, 23};
    for (const ULONG part : perRead)
    {
        SCOPED_TRACE(part);
        Replace({});
        m_state.version = 42;
        ASSERT_EQ(S_OK, m_state.Save(m_stream, FALSE));
        Rewind();
        CTricklingStream trickling(m_stream, part);
        CTestState other;
        EXPECT_EQ(S_OK, other.Load(&trickling));
        EXPECT_EQ(42u, other.GetFileVersion());
        EXPECT_EQ(1, other.reads);
        EXPECT_GE(trickling.reads, int((24 + part - 1) / part));

        const std::vector<unsigned char> text = TextBytes(L"00000000042 ");
        Replace(std::vector<unsigned char>(text.begin(), text.begin() + 20));
        CTricklingStream cut(m_stream, part);
        CTestState third;
        EXPECT_EQ(STG_E_READFAULT, third.Load(&cut));
        EXPECT_EQ(0, third.reads);
    }
}

TEST_F(PersistStreamTest, SizeMaxIsNeverBelowWhatSaveWrites)
{
    const int sizes[] = {0, 5, 64};
    for (int size : sizes)
    {
        SCOPED_TRACE(size);
        Replace({});
        m_state.sizeMax = size;
        m_state.payload.assign(size_t(size), 'x');
        ULARGE_INTEGER estimate = {};
        ASSERT_EQ(S_OK, m_state.GetSizeMax(&estimate));
        EXPECT_EQ(24u + ULONGLONG(size), estimate.QuadPart);
        ASSERT_EQ(S_OK, m_state.Save(m_stream, FALSE));
        EXPECT_GE(estimate.QuadPart, ULONGLONG(Bytes().size()));
    }
}

TEST_F(PersistStreamTest, NegativeSizeMaxCountsAsZero)
{
    m_state.sizeMax = -100;
    ULARGE_INTEGER estimate = {};
    ASSERT_EQ(S_OK, m_state.GetSizeMax(&estimate));
    EXPECT_EQ(24u, estimate.QuadPart);
}

TEST_F(PersistStreamTest, NullArgumentsAreRefused)
{
    EXPECT_EQ(E_POINTER, m_state.Load(nullptr));
    EXPECT_EQ(E_POINTER, m_state.Save(nullptr, TRUE));
    EXPECT_EQ(E_POINTER, m_state.GetSizeMax(nullptr));
    EXPECT_EQ(0, m_state.reads);
}

TEST_F(PersistStreamTest, SaveClearsTheDirtyFlagOnlyWhenAskedAndSuccessful)
{
    EXPECT_EQ(S_FALSE, m_state.IsDirty());
    m_state.SetDirty(true);
    EXPECT_EQ(S_OK, m_state.IsDirty());
    ASSERT_EQ(S_OK, m_state.Save(m_stream, FALSE));
    EXPECT_EQ(S_OK, m_state.IsDirty());
    m_state.writeResult = E_ACCESSDENIED;
    EXPECT_EQ(E_ACCESSDENIED, m_state.Save(m_stream, TRUE));
    EXPECT_EQ(S_OK, m_state.IsDirty());
    m_state.writeResult = S_OK;
    ASSERT_EQ(S_OK, m_state.Save(m_stream, TRUE));
    EXPECT_EQ(S_FALSE, m_state.IsDirty());
}

TEST_F(PersistStreamTest, ExceptionsOfTheHooksBecomeResults)
{
    m_state.throws = CTestState::Throw::BadAlloc;
    EXPECT_EQ(E_OUTOFMEMORY, m_state.Save(m_stream, TRUE));
    Replace(TextBytes(L"00000000000 "));
    EXPECT_EQ(E_OUTOFMEMORY, m_state.Load(m_stream));
    m_state.throws = CTestState::Throw::Other;
    Rewind();
    EXPECT_EQ(E_FAIL, m_state.Load(m_stream));
}

TEST(PersistStreamVersionText, FormatAndParseAgree)
{
    const DWORD versions[] = {0, 1, 99999999, 0x7FFFFFFF, 0xFFFFFFFF};
    for (DWORD version : versions)
    {
        SCOPED_TRACE(version);
        WCHAR text[12];
        CPersistStream::FormatVersionText(version, text);
        EXPECT_EQ(L' ', text[11]);
        DWORD parsed = 1234;
        ASSERT_TRUE(CPersistStream::ParseVersionText(text, parsed));
        EXPECT_EQ(version, parsed);
    }
}

} // namespace
} // namespace OrvelExt::DirectShow
