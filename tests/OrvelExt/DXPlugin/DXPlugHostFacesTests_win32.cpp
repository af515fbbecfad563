/*
 * Exercises the plug-in's host-facing interfaces without a real host: state streams, presets, and
 * MIDI control changes in and out. A test filter on the stack joins the faces to a real plug-in
 * core and an automation object, while small COM fakes play the host's sink, tempo map, time
 * converter and queues. State cases build or inspect the stream bytes directly. MIDI cases follow
 * a control change from its queue, through conversion of ticks to frames and the pending list, to
 * a parameter, or from an output value to the sink. Reference counts on the fakes show who still
 * holds them.
 */
#include "OrvelExt/DXPlugin/DXPlugHostFaces_win32.h"

#include <gtest/gtest.h>

#include "OrvelExt/DXPlugin/MediaParams.h"
#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"

#ifndef ORVEL_FACTORY_PRESETS_FILE
// Applies just when the build passes no value, and stands before the next include so that the
// macro exists when that header is read.
#define ORVEL_FACTORY_PRESETS_FILE ""
#endif
#include "Orvel/Audio/Plugin/PluginInternalsTestSupport.h"

#include "Orvel/Serialization/XmlDataObject.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DirectShow;

// {6E0F3C1A-5B7D-4E2A-9C81-3D4F5A6B7C8D}
constexpr CLSID kTestClassID = {0x6e0f3c1a, 0x5b7d, 0x4e2a, {0x9c, 0x81, 0x3d, 0x4f, 0x5a, 0x6b, 0x7c, 0x8d}};

// The filter's side: the host faces over a core with the mid/side equalizer
// and an automation object over its parameters, at 44100 Hz. A stack object:
// its IUnknown counts references without deleting.
class CTestFilter : public CDXPlugHostFaces,
                    public IMfxInputPort,
                    private IDXPlugHostFacesOwner,
                    private IMediaParamsOwner
{
public:
    // The base class receives this reference before the members below are constructed, so its
    // constructor must not call back through it.
    CTestFilter() : CDXPlugHostFaces(static_cast<IDXPlugHostFacesOwner&>(*this))
    {
        // Tests compare the snapshot count before and after an action. A high limit keeps a new
        // snapshot from pushing out an old one, which would leave the count unchanged.
        core.GetHistory().SetMaxSnapshots(1000);
        CMediaParams* created = nullptr;
        // The outer object is passed as its IMfxInputPort face, the same pointer that
        // QueryInterface gives for IUnknown, so the object keeps one COM identity.
        EXPECT_EQ(S_OK, CMediaParams::Create(static_cast<IMfxInputPort*>(this), this,
                                             &core.GetFilter()->GetInputParamsInfo(),
                                             &core.GetFilter()->GetOutputParamsInfo(), &created));
        automation = created;
    }
    ~CTestFilter() override
    {
        // Create is checked with EXPECT, which does not stop the test, so the pointer can still be
        // null here.
        if (automation)
            automation->ReleaseHold();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        // IUnknown is inherited along more than one path. Naming one face makes the cast
        // unambiguous and gives the same pointer for each IUnknown query.
        if (iid == IID_IUnknown || iid == IID_IMfxInputPort)
            *out = static_cast<IMfxInputPort*>(this);
        else if (iid == IID_IPersistStream)
            *out = static_cast<IPersistStream*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    // Dropping to 0 has no effect here, because the object's lifetime is that of its scope.
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = kTestClassID;
        return S_OK;
    }

    // the processor's input port
    HRESULT STDMETHODCALLTYPE SetEventSink(IMfxEventSink* sink) override { return SetHostEventSink(sink); }
    HRESULT STDMETHODCALLTYPE GetEventSink(IMfxEventSink** sink) override { return GetHostEventSink(sink); }

    // Must stay ahead of core, which is a reference into it: members are initialized in the order
    // of declaration.
    PluginTest::SCoreFixture fixture;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& core = fixture.core;
    CMediaParams* automation = nullptr;
    CCritSec lock;
    uint32_t sampleRate = 44100;
    // Number of processor refreshes asked for by the faces; a successful load is expected to cause
    // exactly one.
    int refreshes = 0;
    int references = 1;
    IMfxInstrument* instrument = nullptr;

private:
    CCritSec& GetFilterLock() override { return lock; }
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& GetPluginCore() override { return core; }
    CMediaParams* GetAutomation() override { return automation; }
    uint32_t GetInputSampleRate() override { return sampleRate; }
    void RefreshProcessor() override { ++refreshes; }
    IMfxInputPort* GetInputPortFace() override { return this; }
    IMfxInstrument* GetInstrument() override { return instrument; }

    void RefreshParams() override {}
    void NotifyParamChanged(uint32_t) override {}
};

// A stream in memory.
class CMemoryStream
{
public:
    // TRUE makes the stream free its global memory with the last Release, so the destructor has
    // nothing else to clean up.
    CMemoryStream() { EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream)); }
    ~CMemoryStream()
    {
        if (stream)
            stream->Release();
    }
    IStream* operator->() const { return stream; }
    IStream* Get() const { return stream; }

    void Rewind() const
    {
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }
    uint64_t Size() const
    {
        STATSTG stat{};
        // STATFLAG_NONAME keeps Stat from allocating a name that the caller would have to free.
        stream->Stat(&stat, STATFLAG_NONAME);
        return stat.cbSize.QuadPart;
    }
    // Rewinds before reading, because the position is at the end after a Save, and again
    // afterwards, so the stream can be read from its start by the next user.
    std::vector<char> Bytes() const
    {
        std::vector<char> bytes(static_cast<std::size_t>(Size()));
        Rewind();
        ULONG read = 0;
        if (!bytes.empty())
            stream->Read(bytes.data(), ULONG(bytes.size()), &read);
        Rewind();
        return bytes;
    }
    void Write(const void* data, std::size_t size) const
    {
        ULONG written = 0;
        stream->Write(data, ULONG(size), &written);
    }
    // The version text of version 0 ("%011d " in UTF-16).
    void WriteVersion() const
    {
        const wchar_t* text = L"00000000000 ";
        // Eleven digits and a space are 12 characters of 2 bytes each on Windows, hence 24 bytes;
        // the terminator is not written.
        Write(text, 24);
    }
    // The count goes directly behind the version text, as 4 bytes in the machine's own byte order.
    void WriteCount(uint32_t count) const { Write(&count, 4); }

private:
    IStream* stream = nullptr;
};

// A valid "Preset" text of a state that differs from the defaults in its program name.
std::string PresetText(const char* programName)
{
    // A separate core makes the text, so the filter under test is not touched by preparing it.
    PluginTest::SCoreFixture other;
    other.core.SetProgramName(programName);
    Orvel::Serialization::CXmlDataObject data("Preset");
    EXPECT_TRUE(other.core.Serialize(data));
    char* text = nullptr;
    // SaveToText hands over an array that the caller must delete[], so the text is copied into the
    // string first. A null text becomes an empty string.
    EXPECT_TRUE(data.SaveToText(text));
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

TEST(DXPlugState, SaveThenLoadOnANewFilterRestoresTheState)
{
    CTestFilter first;
    first.core.SetProgramName("Wide vocals");
    // A parameter value, the program name and a MIDI setting are stored in different parts of the
    // state, so each of them is changed and checked after the load.
    first.fixture.params.Param(3).SetValue(first.fixture.params.Param(3).GetInfo().GetMax());
    // the preset keeps MIDI input settings of its own
    first.core.GetMIDIInputDefault().SetValue(false);
    Orvel::Audio::Plugin::IMIDICCSetting* setting =
        first.core.GetMIDIController().GetInputCCSettings().GetAt(2);
    setting->SetChannel(5);
    setting->SetNumber(21);
    setting->SetEnabled(true);

    CMemoryStream stream;
    ASSERT_EQ(S_OK, first.Save(stream.Get(), TRUE));

    // 24 bytes of version, the count N, N bytes of text ending in its only NUL
    const std::vector<char> bytes = stream.Bytes();
    // The copy below reads bytes 24 to 27, so anything shorter than 28 bytes has to end the test
    // here.
    ASSERT_GE(bytes.size(), 28u);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 24, 4);
    EXPECT_EQ(bytes.size(), 24u + 4u + count);
    EXPECT_EQ(bytes.back(), '\0');
    // strlen stops at the first NUL; if that length plus 1 equals the count, no other NUL lies
    // inside the text.
    EXPECT_EQ(std::strlen(bytes.data() + 28) + 1, count);

    CTestFilter second;
    stream.Rewind();
    ASSERT_EQ(S_OK, second.Load(stream.Get()));
    EXPECT_STREQ(second.core.GetProgramName().GetText(), "Wide vocals");
    EXPECT_EQ(second.fixture.params.Value(3), first.fixture.params.Value(3));
    const Orvel::Audio::Plugin::IMIDICCSetting* loaded =
        second.core.GetMIDIController().GetInputCCSettings().GetAt(2);
    EXPECT_EQ(loaded->GetChannel(), 5);
    EXPECT_EQ(loaded->GetNumber(), 21);
    EXPECT_TRUE(loaded->IsEnabled());
    // The load sets many values but must ask for a single refresh of the processor.
    EXPECT_EQ(second.refreshes, 1);

    // saving the loaded state gives the same bytes
    CMemoryStream again;
    ASSERT_EQ(S_OK, second.Save(again.Get(), TRUE));
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(DXPlugState, SizeEstimateIsNeverBelowWhatSaveWrites)
{
    CTestFilter filter;
    // a large state: a long program name and every MIDI setting changed
    filter.core.SetProgramName(std::string(300000, 'x').c_str());
    Orvel::Audio::Plugin::IMIDICCSettings& inputs = filter.core.GetMIDIController().GetInputCCSettings();
    for (int i = 0; i < inputs.GetCount(); ++i)
    {
        // Channels run through 1 to 16 and controller numbers through 0 to 127, so every setting
        // written is in the MIDI range.
        inputs.GetAt(i)->SetChannel(1 + i % 16);
        inputs.GetAt(i)->SetNumber(i % 128);
        // Limits with many digits make each setting's text long, which strains the estimate.
        inputs.GetAt(i)->SetMin(-123.456789f);
        inputs.GetAt(i)->SetMax(987.654321f);
        inputs.GetAt(i)->SetCurve(i % 13);
        inputs.GetAt(i)->SetEnabled(true);
    }
    ULARGE_INTEGER estimate{};
    ASSERT_EQ(S_OK, filter.GetSizeMax(&estimate));
    CMemoryStream stream;
    ASSERT_EQ(S_OK, filter.Save(stream.Get(), FALSE));
    EXPECT_GE(estimate.QuadPart, stream.Size());
    // Confirms that the long name really is in the stream; otherwise the comparison above would
    // prove little.
    EXPECT_GT(stream.Size(), 300000u);

    // and for the default state
    CTestFilter plain;
    ASSERT_EQ(S_OK, plain.GetSizeMax(&estimate));
    CMemoryStream small;
    ASSERT_EQ(S_OK, plain.Save(small.Get(), FALSE));
    EXPECT_GE(estimate.QuadPart, small.Size());
}

TEST(DXPlugState, SizeEstimateFollowsTheTextLength)
{
    CTestFilter filter;
    CMemoryStream stream;
    ASSERT_EQ(S_OK, filter.Save(stream.Get(), FALSE));
    // Takes off the version, the count and the terminating NUL, which leaves the length of the
    // text alone.
    const uint64_t length = stream.Size() - 24 - 4 - 1;
    ULARGE_INTEGER estimate{};
    ASSERT_EQ(S_OK, filter.GetSizeMax(&estimate));
    // The estimate allows one and a half times the text with its NUL, rounded down. A text of 1000
    // characters gives 24 + 3003 / 2 + 4 = 1529, where Save writes 24 + 4 + 1001 = 1029 bytes.
    EXPECT_EQ(estimate.QuadPart, 24 + (3 * length + 3) / 2 + 4);
}

// The host may ask for the size on one thread while another loads a state.
TEST(DXPlugState, SizeEstimateWhileAnotherThreadLoads)
{
    // The two texts differ by thousands of characters, so the size changes strongly with each load
    // while the other thread asks for it.
    const std::string longText = PresetText(std::string(20000, 'a').c_str());
    const std::string shortText = PresetText("b");
    CTestFilter filter;
    std::thread loader(
        [&]
        {
            for (int i = 0; i < 100; ++i)
            {
                // Even passes load the long text and odd passes the short one, so consecutive
                // loads always replace the state.
                const std::string& text = i % 2 ? shortText : longText;
                CMemoryStream stream;
                stream.WriteVersion();
                stream.WriteCount(uint32_t(text.size() + 1));
                stream.Write(text.c_str(), text.size() + 1);
                stream.Rewind();
                EXPECT_EQ(S_OK, filter.Load(stream.Get()));
            }
        });
    uint64_t largest = 0;
    for (int i = 0; i < 100; ++i)
    {
        ULARGE_INTEGER estimate{};
        EXPECT_EQ(S_OK, filter.GetSizeMax(&estimate));
        // Which state an estimate sees depends on how the threads interleave, so no exact size can
        // be expected; the largest is kept and checked to be above 0.
        largest = estimate.QuadPart > largest ? estimate.QuadPart : largest;
    }
    // The loader uses the filter and both texts by reference, so it has to finish before they go
    // out of scope.
    loader.join();
    EXPECT_GT(largest, 0u);
}

// Loads that must fail leave the state as it was and still take an undo snapshot.
TEST(DXPlugState, RefusedChunksChangeNothing)
{
    const std::string good = PresetText("From the chunk");
    struct SRow
    {
        const char* name;
        // When false, the body follows the version directly, so the two bytes of "a cut count"
        // stand where a 4-byte count is expected.
        bool withCount;
        uint32_t count;
        std::string body;
    };
    // Bodies with embedded NULs are built with an explicit length or by appending '\0', since a
    // plain literal would end at the first one. In "a NUL inside the document" character 40 is
    // replaced, so the size still matches the count and the damaged text alone causes the refusal.
    const SRow rows[] = {
        {"a count of zero", true, 0, ""},
        {"no count", false, 0, ""},
        {"a cut count", false, 0, std::string("\x05\x00", 2)},
        {"a count above the limit", true, CDXPlugHostFaces::MaxStateBytes + 1, good + '\0'},
        {"a count of 4 GiB - 1", true, 0xFFFFFFFFu, good + '\0'},
        {"a chunk cut short", true, uint32_t(good.size() + 1), good.substr(0, good.size() / 2)},
        {"a text without its NUL", true, uint32_t(good.size()), good},
        {"a NUL inside the document", true, uint32_t(good.size() + 1),
         good.substr(0, 40) + '\0' + good.substr(41) + '\0'},
        {"not a document", true, 12, std::string("not a text\0", 11) + '\0'},
        {"an empty text", true, 1, std::string(1, '\0')},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        CTestFilter filter;
        // The baseline snapshot comes before the name change, so the state that the refused load
        // has to preserve differs from the one already in the history.
        filter.core.GetHistory().TakeSnapshot();
        filter.core.SetProgramName("Current");
        const int snapshots = filter.core.GetHistory().GetSnapshotsCount();
        CMemoryStream stream;
        stream.WriteVersion();
        if (row.withCount)
            stream.WriteCount(row.count);
        if (!row.body.empty())
            stream.Write(row.body.data(), row.body.size());
        stream.Rewind();
        // Each kind of damage gives the same E_FAIL, whether the count, the length or the text is
        // at fault.
        EXPECT_EQ(E_FAIL, filter.Load(stream.Get()));
        EXPECT_STREQ(filter.core.GetProgramName().GetText(), "Current");
        EXPECT_EQ(filter.core.GetHistory().GetSnapshotsCount(), snapshots + 1);
    }
}

TEST(DXPlugState, TextEndsAtItsFirstNul)
{
    // what follows the document's first NUL inside the chunk is not read
    const std::string good = PresetText("After the NUL");
    // The count covers the padding and the last byte is a NUL, so the chunk is well formed. It
    // loads because the first NUL comes after a complete document, unlike the refused row where it
    // falls inside one.
    const std::string body = good + '\0' + "padding" + '\0';
    CTestFilter filter;
    CMemoryStream stream;
    stream.WriteVersion();
    stream.WriteCount(uint32_t(body.size()));
    stream.Write(body.data(), body.size());
    stream.Rewind();
    EXPECT_EQ(S_OK, filter.Load(stream.Get()));
    EXPECT_STREQ(filter.core.GetProgramName().GetText(), "After the NUL");
}

TEST(DXPlugState, LoadTakesAnUndoSnapshot)
{
    const std::string good = PresetText("Snapshot");
    CTestFilter filter;
    // Puts a known entry in the history before the count is read, so the difference of 1 comes
    // from the load.
    filter.core.GetHistory().TakeSnapshot();
    const int snapshots = filter.core.GetHistory().GetSnapshotsCount();
    CMemoryStream stream;
    stream.WriteVersion();
    stream.WriteCount(uint32_t(good.size() + 1));
    stream.Write(good.c_str(), good.size() + 1);
    stream.Rewind();
    ASSERT_EQ(S_OK, filter.Load(stream.Get()));
    EXPECT_EQ(filter.core.GetHistory().GetSnapshotsCount(), snapshots + 1);
}

TEST(DXPlugPresets, CountNameAndSelect)
{
    CTestFilter filter;
    LONG count = 0;
    EXPECT_EQ(E_INVALIDARG, filter.GetPresetCount(nullptr));
    ASSERT_EQ(S_OK, filter.GetPresetCount(&count));
    Orvel::Audio::Plugin::TPluginPresets* presets = filter.core.GetPresets();
    ASSERT_NE(presets, nullptr);
    // The loop below uses count to index the core's preset list, so a mismatch must stop the test.
    ASSERT_EQ(count, presets->GetCount());
    ASSERT_GT(count, 0);

    // The size passed to GetPresetName is in characters, not bytes: 64 leaves room for 63 and the
    // terminator, which is why the expected name is cut at 63.
    WCHAR buffer[64];
    EXPECT_EQ(E_INVALIDARG, filter.GetPresetName(-1, buffer, 64));
    EXPECT_EQ(E_INVALIDARG, filter.GetPresetName(count, buffer, 64));
    EXPECT_EQ(E_POINTER, filter.GetPresetName(0, nullptr, 64));

    // the first preset whose name has 4 characters or more
    int index = -1;
    for (int i = 0; i < count && index < 0; ++i)
        if (std::strlen(presets->GetAt(i)->GetName()) >= 4)
            index = i;
    // With fewer than 4 characters the name would fit the small buffer below and the cut would not
    // be tested.
    ASSERT_GE(index, 0);
    const std::string name = presets->GetAt(index)->GetName();

    ASSERT_EQ(S_OK, filter.GetPresetName(index, buffer, 64));
    std::wstring expected;
    // Each byte is widened through unsigned char, so a byte above 127 becomes a value up to 255
    // and is not sign-extended.
    for (std::size_t i = 0; i < name.size() && i < 63; ++i)
        expected += wchar_t(static_cast<unsigned char>(name[i]));
    EXPECT_EQ(std::wstring(buffer), expected);

    // a buffer of 4 gets 3 characters and the terminator, nothing beyond
    WCHAR small[6] = {L'#', L'#', L'#', L'#', L'#', L'#'};
    ASSERT_EQ(S_OK, filter.GetPresetName(index, small, 4));
    EXPECT_EQ(std::wstring(small), expected.substr(0, 3));
    // The elements were filled with '#', so a write past the 4 allowed characters would show here.
    EXPECT_EQ(small[4], L'#');

    EXPECT_EQ(E_INVALIDARG, filter.SelectPreset(-1));
    EXPECT_EQ(E_INVALIDARG, filter.SelectPreset(count));
    filter.core.GetHistory().TakeSnapshot();
    const int snapshots = filter.core.GetHistory().GetSnapshotsCount();
    // Clearing the name makes sure that the one found afterwards comes from the selected preset.
    filter.core.SetProgramName("");
    ASSERT_EQ(S_OK, filter.SelectPreset(index));
    EXPECT_STREQ(filter.core.GetProgramName().GetText(), name.c_str());
    EXPECT_EQ(filter.core.GetHistory().GetSnapshotsCount(), snapshots + 1);
}

TEST(DXPlugCustomData, EditorAndConnections)
{
    CTestFilter filter;
    EXPECT_EQ(filter.GetGUI(), filter.core.GetEditor());
    EXPECT_EQ(filter.GetGUIConnections(), static_cast<const Orvel::Audio::Plugin::IPluginGUIConnections*>(
                                              &filter.core.GetGUIConnections()));
}

// ---- the DXi/MFX face ----

// A COM object of a test that counts its references.
template <class I> class TCounted : public I
{
public:
    // Refuses every interface and clears the output pointer; a fake that hands out others
    // overrides this.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
    // The 1 is the test's own reference, so 2 means that one other holder exists. Release does not
    // delete, which lets the fakes live on the stack.
    int references = 1;
};

// The products are formed in 64 bits so that large times do not overflow a 32-bit LONG, and the
// division drops fractions: 960 ticks give 500 ms, but 1 tick gives 0 ms.
class CFakeTempoMap : public TCounted<IMfxTempoMap>
{
public:
    // 1920 ticks per second
    LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) override { return LONG(int64_t(ticks) * 1000 / 1920); }
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) override { return LONG(int64_t(msecs) * 1920 / 1000); }
};

// Ticks are worth 10 frames; refuses when told to.
class CFakeConverter : public TCounted<IMfxTimeConverter>
{
public:
    HRESULT STDMETHODCALLTYPE ConvertMfxTime(MfxTime* time, DWORD format) override
    {
        if (refuse)
            return E_FAIL;
        // The value is converted in place and the format updated below, so the caller reads both
        // from the same structure. A refusal or an unknown pair of formats leaves it unchanged.
        if (time->format == MfxTimeFormatTicks && format == MfxTimeFormatSamples)
            time->value *= 10;
        else if (time->format == MfxTimeFormatSamples && format == MfxTimeFormatTicks)
            time->value /= 10;
        else
            return E_INVALIDARG;
        time->format = format;
        return S_OK;
    }
    bool refuse = false;
};

// Keeps the port and a copy of the event at the same index of two lists, so a test can check who
// sent what. The port pointers are kept without a reference.
class CFakeSink : public TCounted<IMfxEventSink>
{
public:
    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort* port, const MfxEvent& event) override
    {
        ports.push_back(port);
        events.push_back(event);
        return S_OK;
    }
    std::vector<IMfxInputPort*> ports;
    std::vector<MfxEvent> events;
};

// The host context: hands out what it was given.
class CFakeContext : public TCounted<IUnknown>
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        IUnknown* face = nullptr;
        // A face left null is answered with E_NOINTERFACE, so a test takes a service away from the
        // host simply by not setting it.
        if (iid == IID_IMfxEventSink)
            face = sink;
        else if (iid == IID_IMfxTempoMap)
            face = tempo;
        else if (iid == IID_IMfxTimeConverter)
            face = converter;
        if (!face)
            return E_NOINTERFACE;
        // The reference belongs to the caller, as COM requires of QueryInterface; the tests see it
        // as the step from 1 to 2.
        face->AddRef();
        *out = face;
        return S_OK;
    }
    IMfxEventSink* sink = nullptr;
    IMfxTempoMap* tempo = nullptr;
    IMfxTimeConverter* converter = nullptr;
};

class CFakeEventQueue : public TCounted<IMfxEventQueue>
{
public:
    HRESULT STDMETHODCALLTYPE Add(const MfxEvent& event) override
    {
        events.push_back(event);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCount(int* count) override
    {
        *count = int(events.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(int index, MfxEvent* event) override
    {
        // Lets one read fail after earlier ones have succeeded; the default of -1 matches no valid
        // index. The index is otherwise unchecked, so readers must stay below GetCount.
        if (index == failAt)
            return E_UNEXPECTED;
        *event = events[std::size_t(index)];
        return S_OK;
    }
    std::vector<MfxEvent> events;
    int failAt = -1;
};

// The default type 2 is the one handled as a control change. The channel counts from 0 here, while
// the plug-in's settings count from 1.
MfxEvent ControlChangeEvent(LONG time, BYTE channel, BYTE controller, BYTE value, DWORD type = 2)
{
    MfxEvent event{};
    event.time = time;
    event.channel = channel;
    event.type = type;
    event.controller = controller;
    event.value = value;
    return event;
}

MfxData ShortMessage(BYTE status, BYTE data1, BYTE data2)
{
    MfxData data{};
    // The status is the lowest byte, followed by the two data bytes: 0xB5, 7, 127 becomes
    // 0x7F07B5.
    data.shortMessage = DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16;
    return data;
}

TEST(DXPlugSoftSynth, ConnectTakesWhatTheContextHasAndDisconnectReleasesIt)
{
    CTestFilter filter;
    CFakeSink sink;
    CFakeTempoMap tempo;
    CFakeContext context;
    context.sink = &sink;
    context.tempo = &tempo;
    ASSERT_EQ(S_OK, filter.Connect(&context));
    // Exactly one extra reference remains after Connect, so whatever was taken while querying the
    // context has been balanced.
    EXPECT_EQ(sink.references, 2);
    EXPECT_EQ(tempo.references, 2);
    IMfxEventSink* held = nullptr;
    EXPECT_EQ(S_OK, filter.GetEventSink(&held));
    EXPECT_EQ(held, &sink);
    // GetEventSink adds a reference for its caller; without this Release the counts below would be
    // one too high.
    held->Release();
    // connecting again replaces them
    ASSERT_EQ(S_OK, filter.Connect(&context));
    // Still 2 and not 3: the earlier references were released when the new ones were taken.
    EXPECT_EQ(sink.references, 2);
    EXPECT_EQ(tempo.references, 2);
    ASSERT_EQ(S_OK, filter.Disconnect());
    EXPECT_EQ(sink.references, 1);
    EXPECT_EQ(tempo.references, 1);
    // Without a sink the call succeeds with S_FALSE and writes null, so callers must test the
    // pointer and not just for failure.
    EXPECT_EQ(S_FALSE, filter.GetEventSink(&held));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(E_POINTER, filter.Connect(nullptr));
}

TEST(DXPlugSoftSynth, InputPortHoldsTheSink)
{
    CTestFilter filter;
    CFakeSink sink;
    EXPECT_EQ(E_POINTER, filter.GetEventSink(nullptr));
    // A non-null start value, not dereferenced, so that the null found afterwards proves the call
    // wrote it.
    IMfxEventSink* held = reinterpret_cast<IMfxEventSink*>(&filter);
    EXPECT_EQ(S_FALSE, filter.GetEventSink(&held));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(S_OK, filter.SetEventSink(&sink));
    EXPECT_EQ(sink.references, 2);
    EXPECT_EQ(S_OK, filter.GetEventSink(&held));
    EXPECT_EQ(sink.references, 3);
    held->Release();
    EXPECT_EQ(S_OK, filter.SetEventSink(nullptr));
    EXPECT_EQ(sink.references, 1);
    {
        CTestFilter owner;
        // The sink is left set on purpose, so that its release depends on the destructor at the
        // end of this scope.
        owner.SetEventSink(&sink);
        EXPECT_EQ(sink.references, 2);
    }
    // the faces release what is left when they go
    EXPECT_EQ(sink.references, 1);
}

TEST(DXPlugSoftSynth, LoopOfOneSecondOfTicksAdds44100Frames)
{
    CTestFilter filter;
    CFakeTempoMap tempo;
    CFakeContext context;
    context.tempo = &tempo;
    ASSERT_EQ(S_OK, filter.Connect(&context));
    // 960 ticks are 500 ms by the fake tempo map, and 500 ms at 44100 Hz are 22050 frames.
    ASSERT_EQ(S_OK, filter.OnStart(960));
    EXPECT_EQ(filter.GetTimeline().startPosition, 22050);
    EXPECT_EQ(filter.GetTimeline().loopOffset, 0);
    // Bounds 1920 ticks apart are 1000 ms, so the loop offset grows by 44100 frames.
    ASSERT_EQ(S_OK, filter.OnLoop(0, 1920));
    EXPECT_EQ(filter.GetTimeline().loopOffset, 44100);
    EXPECT_EQ(S_OK, filter.OnStop());
    // The fakes are declared after the filter and therefore destroyed before it, so the filter
    // must drop its references while they still exist.
    filter.Disconnect();
}

TEST(DXPlugSoftSynth, TheTimeConverterComesBeforeTheTempoMap)
{
    CTestFilter filter;
    CFakeTempoMap tempo;
    CFakeConverter converter;
    CFakeContext context;
    context.tempo = &tempo;
    context.converter = &converter;
    ASSERT_EQ(S_OK, filter.Connect(&context));
    EXPECT_EQ(converter.references, 2);
    // The converter makes 70 frames of 7 ticks. The tempo map would have made 3 ms of them, about
    // 132 frames, so the result tells which of the two was asked.
    ASSERT_EQ(S_OK, filter.OnStart(7));
    EXPECT_EQ(filter.GetTimeline().startPosition, 70);
    EXPECT_EQ(filter.SamplesToTicks(700), 70);
    // a refused conversion counts as 0
    converter.refuse = true;
    // The tempo map is still connected, yet it is not used as a fallback when the converter
    // refuses: it would have given a start other than 0.
    ASSERT_EQ(S_OK, filter.OnStart(7));
    EXPECT_EQ(filter.GetTimeline().startPosition, 0);
    filter.Disconnect();
    EXPECT_EQ(converter.references, 1);
}

TEST(DXPlugSoftSynth, WithoutTempoMapOrConverterEveryEventIsAtLoopOffsetMinusStart)
{
    CTestFilter filter;
    Orvel::Audio::Plugin::IMIDICCSetting* setting =
        filter.core.GetMIDIController().GetInputCCSettings().GetAt(1);
    setting->SetChannel(0);
    setting->SetNumber(7);
    setting->SetMin(0.0f);
    setting->SetMax(1.0f);
    setting->SetEnabled(true);
    // With nothing to convert ticks, any start time becomes position 0, and so does the time of
    // each event below.
    ASSERT_EQ(S_OK, filter.OnStart(123456));
    EXPECT_EQ(filter.GetTimeline().startPosition, 0);

    CFakeEventQueue queue;
    queue.events.push_back(ControlChangeEvent(99999, 0, 7, 127));
    queue.events.push_back(ControlChangeEvent(5, 0, 60, 1, 1)); // not a control change
    ASSERT_EQ(S_OK, filter.OnEvents(&queue));
    // Of the two events only the one of type 2 is kept; the other is discarded when the queue is
    // read.
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 1u);
    // due in the first buffer (frame 0)
    filter.ProcessPendingCCEvents(256);
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 0u);
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, filter.automation->GetParam(1, &value));
    // Controller value 127 is the top of the range and maps to the setting's maximum of 1.
    EXPECT_NEAR(value, 1.0f, 1e-5f);
    // A control change that was applied marks the state as changed, which IsDirty reports as S_OK.
    EXPECT_EQ(S_OK, filter.IsDirty());

    // once past frame 0, such an event is late and dropped
    filter.AdvanceProcessedPosition(256);
    queue.events.assign(1, ControlChangeEvent(1, 0, 7, 0));
    ASSERT_EQ(S_OK, filter.OnEvents(&queue));
    filter.ProcessPendingCCEvents(256);
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 0u);
    ASSERT_EQ(S_OK, filter.automation->GetParam(1, &value));
    EXPECT_NEAR(value, 1.0f, 1e-5f);
}

TEST(DXPlugSoftSynth, PendingControlChangeTwoBuffersAheadWaits)
{
    CTestFilter filter;
    Orvel::Audio::Plugin::IMIDICCSetting* setting =
        filter.core.GetMIDIController().GetInputCCSettings().GetAt(2);
    // Channel 4 in the setting matches channel 3 in the event, because settings count from 1 and
    // events from 0.
    setting->SetChannel(4);
    setting->SetNumber(11);
    setting->SetMin(0.0f);
    setting->SetMax(1.0f);
    setting->SetEnabled(true);
    CFakeTempoMap tempo;
    CFakeContext context;
    context.tempo = &tempo;
    ASSERT_EQ(S_OK, filter.Connect(&context));
    ASSERT_EQ(S_OK, filter.OnStart(0));
    MP_DATA before = 0.0f;
    ASSERT_EQ(S_OK, filter.automation->GetParam(2, &before));
    // 20 ms = 882 frames: in the second buffer of 512
    CFakeEventQueue queue;
    // Integer division gives 38 ticks, which the tempo map turns into 19 ms, about 837 frames.
    // That is past the first buffer of 0 to 511 and inside the second of 512 to 1023.
    queue.events.push_back(ControlChangeEvent(1920 / 50, 3, 11, 0));
    ASSERT_EQ(S_OK, filter.OnEvents(&queue));
    filter.ProcessPendingCCEvents(512);
    // Processing the first buffer leaves the event in the list, since it is due later, and the
    // parameter keeps its exact earlier value.
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 1u);
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, filter.automation->GetParam(2, &value));
    EXPECT_EQ(value, before);
    // Processing does not move the position itself. Without this step the second call would look
    // at frames 0 to 511 again and the event would go on waiting.
    filter.AdvanceProcessedPosition(512);
    filter.ProcessPendingCCEvents(512);
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 0u);
    ASSERT_EQ(S_OK, filter.automation->GetParam(2, &value));
    EXPECT_NEAR(value, 0.0f, 1e-6f);
    filter.Disconnect();
}

TEST(DXPlugSoftSynth, QueueFailuresAndNullQueues)
{
    CTestFilter filter;
    EXPECT_EQ(E_POINTER, filter.OnEvents(nullptr));
    EXPECT_EQ(E_POINTER, filter.OnInput(0, nullptr));
    CFakeEventQueue queue;
    queue.events.push_back(ControlChangeEvent(0, 0, 7, 1));
    queue.events.push_back(ControlChangeEvent(0, 0, 7, 2));
    // The first event can be read and the second cannot. The queue's own error code comes back,
    // and the event read before the failure stays pending rather than being withdrawn.
    queue.failAt = 1;
    EXPECT_EQ(E_UNEXPECTED, filter.OnEvents(&queue));
    EXPECT_EQ(filter.GetPendingControlChanges().GetCount(), 1u);
    EXPECT_EQ(E_FAIL, filter.GetBankNumbers(nullptr, nullptr));
}

TEST(DXPlugMIDIInput, ControlChangesDriveParametersExceptWhileBypassed)
{
    CTestFilter filter;
    Orvel::Audio::Plugin::IMIDICCSettings& inputs = filter.core.GetMIDIController().GetInputCCSettings();
    // Setting 0 drives parameter 0, the bypass, through controller 64 on channel 1, which is
    // status byte 0xB0.
    inputs.GetAt(0)->SetChannel(1);
    inputs.GetAt(0)->SetNumber(64);
    inputs.GetAt(0)->SetMin(0.0f);
    inputs.GetAt(0)->SetMax(1.0f);
    inputs.GetAt(0)->SetEnabled(true);
    const Orvel::DataModel::Objects::IConstParamInfo& info = *filter.core.GetInputParamsInfo().GetAt(1);
    // Channel 0 in a setting accepts more than one channel: 0xB5 (channel 6) and later 0xB0
    // (channel 1) both drive this parameter.
    inputs.GetAt(1)->SetChannel(0);
    inputs.GetAt(1)->SetNumber(7);
    inputs.GetAt(1)->SetMin(info.GetMin());
    inputs.GetAt(1)->SetMax(info.GetMax());
    inputs.GetAt(1)->SetEnabled(true);

    CMfxDataQueue queue;
    // The low four bits of the status hold the channel counted from 0, so 0xB5 is a control change
    // on channel 6.
    ASSERT_EQ(S_OK, queue.Add(ShortMessage(0xB5, 7, 127)));
    ASSERT_EQ(S_OK, filter.OnInput(0, &queue));
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, filter.automation->GetParam(1, &value));
    // The tolerance grows with the size of the limit: a maximum of 20 allows 0.0021, which leaves
    // room for float rounding.
    EXPECT_NEAR(value, info.GetMax(), 1e-4f * (1.0f + std::fabs(info.GetMax())));
    EXPECT_EQ(filter.core.GetMIDIController().GetLastMessage().GetChannel(), 6);

    // bypass on by MIDI: other parameters ignore control changes, the last one is still reported
    CMfxDataQueue bypassOn;
    // The messages are handled in queue order, so the second one already meets a bypassed plug-in.
    bypassOn.Add(ShortMessage(0xB0, 64, 127));
    bypassOn.Add(ShortMessage(0xB0, 7, 0));
    ASSERT_EQ(S_OK, filter.OnInput(0, &bypassOn));
    ASSERT_EQ(S_OK, filter.automation->GetParam(0, &value));
    EXPECT_GE(value, 0.5f);
    ASSERT_EQ(S_OK, filter.automation->GetParam(1, &value));
    EXPECT_NEAR(value, info.GetMax(), 1e-4f * (1.0f + std::fabs(info.GetMax())));
    EXPECT_EQ(filter.core.GetMIDIController().GetLastMessage().GetCC(), 7);
    EXPECT_EQ(filter.core.GetMIDIController().GetLastMessage().GetValue(), 0);

    // and off again by MIDI
    CMfxDataQueue bypassOff;
    // Controller 64 still works during bypass, or it could not be switched off by MIDI. It comes
    // first, so the next message is applied again and its 0 moves the parameter to the minimum.
    bypassOff.Add(ShortMessage(0xB0, 64, 0));
    bypassOff.Add(ShortMessage(0xB0, 7, 0));
    ASSERT_EQ(S_OK, filter.OnInput(0, &bypassOff));
    ASSERT_EQ(S_OK, filter.automation->GetParam(0, &value));
    EXPECT_LT(value, 0.5f);
    ASSERT_EQ(S_OK, filter.automation->GetParam(1, &value));
    EXPECT_NEAR(value, info.GetMin(), 1e-4f * (1.0f + std::fabs(info.GetMin())));
}

TEST(DXPlugMIDIOutput, SendsTheControlChangeOfAnOutputValue)
{
    CTestFilter filter;
    CFakeSink sink;
    Orvel::Audio::Plugin::IMIDICCSettings& outputs = filter.core.GetMIDIController().GetOutputCCSettings();
    ASSERT_GT(outputs.GetCount(), 0);
    Orvel::Audio::Plugin::IMIDICCSetting* setting = outputs.GetAt(0);
    setting->SetChannel(3);
    setting->SetNumber(20);
    setting->SetMin(-60.0f);
    setting->SetMax(0.0f);

    // no sink: nothing
    setting->SetEnabled(true);
    // The setting is enabled here, so the absent sink is the one reason that nothing is sent.
    filter.SendControlChange(0, 0, 0.0f);
    ASSERT_EQ(S_OK, filter.SetEventSink(&sink));
    // disabled: nothing
    setting->SetEnabled(false);
    filter.SendControlChange(0, 0, 0.0f);
    EXPECT_TRUE(sink.events.empty());

    setting->SetEnabled(true);
    // 0 is the top of the range from -60 to 0, so it scales to controller value 127.
    filter.SendControlChange(0, 0, 0.0f);
    ASSERT_EQ(sink.events.size(), 1u);
    const MfxEvent& event = sink.events[0];
    EXPECT_EQ(sink.ports[0], static_cast<IMfxInputPort*>(&filter));
    // No tempo map or converter is connected, so the position in ticks is 0.
    EXPECT_EQ(event.time, 0);
    EXPECT_EQ(event.port, 0);
    // The setting's channel 3 counts from 1 and is sent as 2.
    EXPECT_EQ(event.channel, 2);
    EXPECT_EQ(event.type, 2u);
    EXPECT_EQ(event.controller, 20);
    EXPECT_EQ(event.value, 127);
    for (BYTE b : event.reserved)
        EXPECT_EQ(b, 0);

    // channel 0 is sent as channel 0; the minimum as 0
    setting->SetChannel(0);
    // Channel 0 has no lower number to become, so it is sent unchanged instead of wrapping round
    // to 255 in the event's byte.
    filter.SendControlChange(0, 0, -60.0f);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[1].channel, 0);
    EXPECT_EQ(sink.events[1].value, 0);

    // an index outside the settings sends nothing
    filter.SendControlChange(outputs.GetCount(), 0, 0.0f);
    filter.SendControlChange(-1, 0, 0.0f);
    EXPECT_EQ(sink.events.size(), 2u);
    // Releases the sink while it exists; it is declared after the filter and so destroyed first.
    filter.SetEventSink(nullptr);
}

TEST(DXPlugMIDIOutput, EventTimeIsTheProcessedPositionInTicks)
{
    CTestFilter filter;
    CFakeSink sink;
    CFakeTempoMap tempo;
    CFakeContext context;
    context.sink = &sink;
    context.tempo = &tempo;
    ASSERT_EQ(S_OK, filter.Connect(&context));
    Orvel::Audio::Plugin::IMIDICCSetting* setting =
        filter.core.GetMIDIController().GetOutputCCSettings().GetAt(0);
    setting->SetNumber(1);
    setting->SetMax(1.0f);
    setting->SetEnabled(true);
    ASSERT_EQ(S_OK, filter.OnStart(1920)); // start at 44100 frames
    // The position is counted from the start, so the start has to be added: 22050 frames alone
    // would be 500 ms, or 960 ticks.
    filter.AdvanceProcessedPosition(22050);
    filter.SendControlChange(0, 0, 0.5f);
    ASSERT_EQ(sink.events.size(), 1u);
    // (22050 - 0 + 44100) frames = 1500 ms = 2880 ticks
    EXPECT_EQ(sink.events[0].time, 2880);
    filter.Disconnect();
}

TEST(MfxDataQueue, AddCountAndRead)
{
    CMfxDataQueue queue;
    // Starts at -1 so that the 0 read back must have been written by GetCount.
    int count = -1;
    ASSERT_EQ(S_OK, queue.GetCount(&count));
    EXPECT_EQ(count, 0);
    MfxData data{};
    EXPECT_EQ(E_FAIL, queue.GetAt(0, &data));
    MfxData first = ShortMessage(0xB1, 2, 3);
    first.time = 42;
    ASSERT_EQ(S_OK, queue.Add(first));
    ASSERT_EQ(S_OK, queue.GetCount(&count));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(S_OK, queue.GetAt(0, &data));
    EXPECT_EQ(data.time, 42);
    EXPECT_EQ(data.shortMessage, first.shortMessage);
    // With one entry, index 1 is just past the end; like -1 it gives E_FAIL.
    EXPECT_EQ(E_FAIL, queue.GetAt(1, &data));
    EXPECT_EQ(E_FAIL, queue.GetAt(-1, &data));
    // Starts out non-null to show that a refused query clears the output pointer. Even IUnknown is
    // refused by this queue.
    void* face = &queue;
    EXPECT_EQ(E_NOINTERFACE, queue.QueryInterface(IID_IUnknown, &face));
    EXPECT_EQ(face, nullptr);
    // the short message's bytes
    const SMIDIShortMessage message = FromMfxData(first);
    EXPECT_EQ(message.status, 0xB1);
    EXPECT_EQ(message.data1, 2);
    EXPECT_EQ(message.data2, 3);
    EXPECT_EQ(ToMfxData(message).shortMessage, first.shortMessage);
}

} // namespace
