// The media-sample memory of host buffers on Windows: the sample's memory and
// size, its silence flag through the silence-flag interface, and a silent
// record's first use.

#include "OrvelExt/DXPlugin/HostBuffer_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;

// A media sample over memory of its own, with or without the silence flag.
class CFakeSample : public IMediaSample, public OrvelExt::DirectShow::IMediaSampleSilence
{
public:
    // The 0x5A fill is not zero, so a test can tell memory that was cleared from memory that was
    // left alone.
    CFakeSample(long size, bool withSilence) : memory(size_t(size), BYTE(0x5A)), withSilence(withSilence) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // Both base interfaces derive from IUnknown, so a direct cast of this to it would be
        // ambiguous. IUnknown is answered through IMediaSample, which keeps one identity pointer.
        // Without withSilence the silence interface ends in E_NOINTERFACE, like a host sample that
        // lacks it.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMediaSample))
            *out = static_cast<IMediaSample*>(this);
        else if (withSilence && IsEqualIID(iid, OrvelExt::DirectShow::IID_IMediaSampleSilence))
            *out = static_cast<OrvelExt::DirectShow::IMediaSampleSilence*>(this);
        if (!*out)
            return E_NOINTERFACE;
        // A pointer handed out by QueryInterface carries a reference of its own; the test sees the
        // count go from 1 to 2 through this line.
        AddRef();
        return S_OK;
    }
    // The count is kept for inspection: Release at zero deletes nothing, so the sample can live on
    // the stack of a test.
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }

    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override
    {
        if (!buffer)
            return E_POINTER;
        *buffer = memory.data();
        return S_OK;
    }
    LONG STDMETHODCALLTYPE GetSize() override { return LONG(memory.size()); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override
    {
        return VFW_E_SAMPLE_TIME_NOT_SET;
    }
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return S_OK; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override { return LONG(memory.size()); }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override
    {
        if (type)
            *type = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG*, LONGLONG*) override { return VFW_E_MEDIA_TIME_NOT_SET; }
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG*, LONGLONG*) override { return S_OK; }

    HRESULT STDMETHODCALLTYPE SetSilence(BOOL value) override
    {
        silent = value != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSilence(BOOL* value) override
    {
        if (!value)
            return E_POINTER;
        *value = silent ? TRUE : FALSE;
        return S_OK;
    }

    std::vector<BYTE> memory;
    bool withSilence;
    bool silent = false;
    std::atomic<int> references{1};
};

TEST(ProcessorSample, MemoryAndSilenceFlagOfAMediaSample)
{
    for (bool withSilence : {false, true})
    {
        SCOPED_TRACE(withSilence);
        CFakeSample sample(64, withSilence);
        {
            // The inner scope destroys the memory object before the count is read again, so a
            // reference it still held would show as 2 instead of 1.
            CMediaSampleMemory memory;
            memory.Attach(&sample);
            EXPECT_EQ(withSilence, memory.HasSilenceFlag());
            EXPECT_EQ(withSilence ? 2 : 1, sample.references.load());
            int32_t size = 0;
            EXPECT_EQ(sample.memory.data(), memory.GetMemory(size));
            EXPECT_EQ(64, size);

            // Without the silence interface there is no flag to set, so marking leaves both the
            // report and the sample's own flag false.
            memory.MarkSilent();
            EXPECT_EQ(withSilence, memory.ReportsSilence());
            EXPECT_EQ(withSilence, sample.silent);

            // a silent record's first use clears the memory and both flags
            HostBuffer record;
            record.frames = 4;
            record.byteOffset = 16;
            record.sample = &memory;
            record.silent = true;
            // The record starts at byte 16 and asks for 32 bytes, ending at 48 of 64, so the
            // pointer is the memory plus 16.
            uint8_t* data = record.GetData(32);
            EXPECT_EQ(sample.memory.data() + 16, data);
            EXPECT_FALSE(record.silent);
            EXPECT_FALSE(memory.ReportsSilence());
            EXPECT_FALSE(sample.silent);
            // The whole sample is checked, not just bytes 16 to 47: the silence flag covered all
            // 64 bytes, and once it is off every one of them must hold the zeros it stood for.
            for (BYTE b : sample.memory)
                ASSERT_EQ(0, b);
            // 49 bytes from offset 16 would end at 65, one past the memory, so no pointer is
            // given.
            EXPECT_EQ(nullptr, record.GetData(49));

            sample.memory[3] = 7;
            memory.ClearMemory();
            EXPECT_EQ(0, sample.memory[3]);
        }
        EXPECT_EQ(1, sample.references.load());
    }
}

TEST(ProcessorSample, NoSampleHasNoMemory)
{
    CMediaSampleMemory memory;
    // A size other than zero to begin with shows that GetMemory writes 0 when no sample is
    // attached.
    int32_t size = 5;
    EXPECT_EQ(nullptr, memory.GetMemory(size));
    EXPECT_EQ(0, size);
    EXPECT_FALSE(memory.HasSilenceFlag());
    EXPECT_FALSE(memory.ReportsSilence());
    // With nothing attached these three have no sample to work on and must simply return.
    memory.MarkSilent();
    memory.ClearSilence();
    memory.ClearMemory();
}

} // namespace
