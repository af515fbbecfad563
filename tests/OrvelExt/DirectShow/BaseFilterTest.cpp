/*
 * Tests the filter base class through the pass-through filter: its interfaces, pin lookup, graph
 * membership, clock, state changes, registration and aggregation. The fixture builds source,
 * pass-through and sink, and tests that need connected pins call ConnectAll first. Fake graph,
 * clock and outer objects live on the stack and expose their reference counts, so a test can see
 * what the filter holds and what it gives back. Pin call counters show which state changes got
 * through.
 */
#include "BaseClassTestFilters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace OrvelExt::DirectShow;
using namespace OrvelExt::DirectShow::Testing;

namespace
{

// A filter graph that only records the events sent to its event sink.
class CFakeGraph : public IFilterGraph, public IMediaEventSink
{
public:
    struct Event
    {
        long code;
        LONG_PTR param1;
        LONG_PTR param2;
    };

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        // The class has two bases derived from IUnknown, so IUnknown is answered through one fixed
        // face to keep the object's identity unique. With withSink off, the event sink is denied
        // as if the graph had none.
        if (iid == IID_IUnknown || iid == IID_IFilterGraph)
            *out = static_cast<IFilterGraph*>(this);
        else if (iid == IID_IMediaEventSink && withSink)
            *out = static_cast<IMediaEventSink*>(this);
        else
        {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    // Deletes nothing at zero, as the graph is a local variable. Its count starts at 1 for the
    // test, so a filter that returns what it took brings it back to 1.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Disconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Notify(long code, LONG_PTR param1, LONG_PTR param2) override
    {
        events.push_back({code, param1, param2});
        return S_OK;
    }

    long references = 1;
    bool withSink = true;
    std::vector<Event> events;
};

// A reference clock that only counts its references.
class CFakeClock : public IReferenceClock
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IReferenceClock)
        {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE, DWORD_PTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD_PTR) override { return E_NOTIMPL; }

    long references = 1;
};

// An outer object that aggregates a filter and counts what reaches it.
class COuter : public IUnknown
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // Counts failed requests as well as successful ones, so a test can tell that a query was
        // delegated here at all.
        ++queries;
        if (iid == IID_IUnknown)
        {
            *out = this;
            AddRef();
            return S_OK;
        }
        // The non-delegating query is needed, because the filter's ordinary one would come
        // straight back here without end. The field inner must be set before an interface other
        // than IUnknown is asked for.
        return inner->NonDelegatingQueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    long references = 1;
    int queries = 0;
    INonDelegatingUnknown* inner = nullptr;
};

class BaseFilterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // All filters are stopped before their pins are disconnected, since an active filter's
        // pins refuse to disconnect. Both ends of a connection are handled, as Disconnect clears
        // one side. Results are ignored because many tests leave the pins unconnected.
        sink->Stop();
        pass->Stop();
        source->Stop();
        source->pin.Disconnect();
        pass->input.Disconnect();
        pass->output.Disconnect();
        sink->pin.Disconnect();
    }

    void ConnectAll()
    {
        // This connection comes first because the pass-through output has no type to offer until
        // its input is connected. A failed assertion here leaves only this helper, and the test
        // that called it carries on.
        ASSERT_EQ(source->pin.Connect(&pass->input, nullptr), S_OK);
        ASSERT_EQ(pass->output.Connect(&sink->pin, nullptr), S_OK);
    }

    IBaseFilter* Filter() { return pass.get(); }

    // Declared before the filters, so it is destroyed after them and COM is still available while
    // they are released.
    CComScope com;
    TOwned<CSourceFilter> source{new CSourceFilter};
    TOwned<CPassThroughFilter> pass{new CPassThroughFilter};
    TOwned<CSinkFilter> sink{new CSinkFilter};
};

} // namespace

TEST_F(BaseFilterTest, AnswersTheFilterInterfaces)
{
    struct Row
    {
        const char* name;
        const IID* iid;
        void* face;
    };
    CBaseFilter* base = pass.get();
    const Row rows[] = {
        {"IBaseFilter", &IID_IBaseFilter, static_cast<IBaseFilter*>(base)},
        {"IMediaFilter", &IID_IMediaFilter, static_cast<IMediaFilter*>(base)},
        {"IPersist", &IID_IPersist, static_cast<IPersist*>(base)},
        {"IAMovieSetup", &IID_IAMovieSetup, static_cast<IAMovieSetup*>(base)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        void* out = nullptr;
        ASSERT_EQ(Filter()->QueryInterface(*row.iid, &out), S_OK);
        // The same object has a different address for each base, so the result is compared with
        // the pointer of the requested face and not with the object itself.
        EXPECT_EQ(out, row.face);
        static_cast<IUnknown*>(out)->Release();
    }
    // Starting from a non-null value proves that a failed query writes null and does not just
    // leave the variable alone.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(Filter()->QueryInterface(IID_IPin, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(Filter()->QueryInterface(IID_IBaseFilter, nullptr), E_POINTER);
}

TEST_F(BaseFilterTest, ClassIdAndVendorInfo)
{
    CLSID classId{};
    ASSERT_EQ(Filter()->GetClassID(&classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, CLSID_TestPassThrough));
    EXPECT_EQ(Filter()->GetClassID(nullptr), E_POINTER);
    LPWSTR vendor = reinterpret_cast<LPWSTR>(1);
    EXPECT_EQ(Filter()->QueryVendorInfo(&vendor), E_NOTIMPL);
    EXPECT_EQ(vendor, nullptr);
}

TEST_F(BaseFilterTest, FindPinByName)
{
    IPin* pin = nullptr;
    ASSERT_EQ(Filter()->FindPin(L"Input", &pin), S_OK);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->input));
    pin->Release();
    ASSERT_EQ(Filter()->FindPin(L"Output", &pin), S_OK);
    EXPECT_EQ(pin, static_cast<IPin*>(&pass->output));
    pin->Release();
    // The lower-case name finds nothing, so the comparison of pin names is case-sensitive.
    EXPECT_EQ(Filter()->FindPin(L"input", &pin), VFW_E_NOT_FOUND);
    EXPECT_EQ(pin, nullptr);
    EXPECT_EQ(Filter()->FindPin(L"Input", nullptr), E_POINTER);
    EXPECT_EQ(Filter()->FindPin(nullptr, &pin), E_POINTER);
}

TEST_F(BaseFilterTest, JoinsAGraphWithoutReferencingIt)
{
    FILTER_INFO info{};
    ASSERT_EQ(Filter()->QueryFilterInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"");
    EXPECT_EQ(info.pGraph, nullptr);
    EXPECT_EQ(pass->NotifyEvent(EC_COMPLETE, S_OK, 0), E_NOTIMPL);

    CFakeGraph graph;
    ASSERT_EQ(Filter()->JoinFilterGraph(&graph, L"Equalizer"), S_OK);
    // The graph owns its filters, and a reference back would form a cycle that keeps both alive.
    // The count therefore stays at 1 after joining.
    EXPECT_EQ(graph.references, 1);
    EXPECT_EQ(pass->GetFilterGraph(), &graph);
    ASSERT_EQ(Filter()->QueryFilterInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"Equalizer");
    EXPECT_EQ(info.pGraph, &graph);
    EXPECT_EQ(graph.references, 2);
    // QueryFilterInfo hands out a counted graph pointer, and this release takes the count from 2
    // back to 1.
    info.pGraph->Release();

    // EC_COMPLETE names the filter; other events pass as they are
    ASSERT_EQ(pass->NotifyEvent(EC_COMPLETE, S_OK, 77), S_OK);
    ASSERT_EQ(pass->NotifyEvent(EC_ERRORABORT, E_FAIL, 5), S_OK);
    ASSERT_EQ(graph.events.size(), 2u);
    EXPECT_EQ(graph.events[0].code, EC_COMPLETE);
    EXPECT_EQ(graph.events[0].param1, S_OK);
    // The 77 passed in is replaced by the filter's IBaseFilter pointer, whereas the 5 of the other
    // event arrives unchanged.
    EXPECT_EQ(graph.events[0].param2, reinterpret_cast<LONG_PTR>(Filter()));
    EXPECT_EQ(graph.events[1].code, EC_ERRORABORT);
    EXPECT_EQ(graph.events[1].param2, 5);

    ASSERT_EQ(Filter()->JoinFilterGraph(nullptr, nullptr), S_OK);
    ASSERT_EQ(Filter()->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(info.pGraph, nullptr);
    EXPECT_STREQ(info.achName, L"");
    EXPECT_EQ(pass->NotifyEvent(EC_COMPLETE, S_OK, 0), E_NOTIMPL);
    EXPECT_EQ(graph.references, 1);

    // a graph without an event sink: no events
    graph.withSink = false;
    // Joining succeeds without an event sink, and just the notification reports that it has
    // nowhere to go.
    ASSERT_EQ(Filter()->JoinFilterGraph(&graph, L"Equalizer"), S_OK);
    EXPECT_EQ(pass->NotifyEvent(EC_COMPLETE, S_OK, 0), E_NOTIMPL);
    ASSERT_EQ(Filter()->JoinFilterGraph(nullptr, nullptr), S_OK);
    EXPECT_EQ(Filter()->QueryFilterInfo(nullptr), E_POINTER);
}

TEST_F(BaseFilterTest, LongGraphNamesAreTruncated)
{
    std::wstring name(MAX_FILTER_NAME + 20, L'x');
    CFakeGraph graph;
    ASSERT_EQ(Filter()->JoinFilterGraph(&graph, name.c_str()), S_OK);
    FILTER_INFO info{};
    ASSERT_EQ(Filter()->QueryFilterInfo(&info), S_OK);
    // One place of the name array is kept for the terminating null, so MAX_FILTER_NAME - 1
    // characters survive from a name 20 longer than the array.
    EXPECT_EQ(std::wstring(info.achName), std::wstring(MAX_FILTER_NAME - 1, L'x'));
    info.pGraph->Release();
    // The filter holds an uncounted pointer to the graph, so it has to leave before the local
    // graph goes out of scope.
    ASSERT_EQ(Filter()->JoinFilterGraph(nullptr, nullptr), S_OK);
}

TEST_F(BaseFilterTest, SyncSourceIsReferencedWhileSet)
{
    CFakeClock clock;
    IReferenceClock* got = reinterpret_cast<IReferenceClock*>(1);
    ASSERT_EQ(Filter()->GetSyncSource(&got), S_OK);
    EXPECT_EQ(got, nullptr);
    ASSERT_EQ(Filter()->SetSyncSource(&clock), S_OK);
    // The count goes from 1 to 2 for the filter's own reference, to 3 for the one GetSyncSource
    // hands out, back to 2 on release and to 1 once the clock is cleared.
    EXPECT_EQ(clock.references, 2);
    ASSERT_EQ(Filter()->GetSyncSource(&got), S_OK);
    EXPECT_EQ(got, &clock);
    EXPECT_EQ(clock.references, 3);
    got->Release();
    ASSERT_EQ(Filter()->SetSyncSource(nullptr), S_OK);
    EXPECT_EQ(clock.references, 1);
    EXPECT_EQ(Filter()->GetSyncSource(nullptr), E_POINTER);

    // a filter destroyed with a clock set releases it
    {
        TOwned<CSinkFilter> other(new CSinkFilter);
        ASSERT_EQ(static_cast<IBaseFilter*>(other.get())->SetSyncSource(&clock), S_OK);
        EXPECT_EQ(clock.references, 2);
    }
    EXPECT_EQ(clock.references, 1);
}

TEST_F(BaseFilterTest, StateChangesReachTheConnectedPins)
{
    // Starts with a state the filter is not in, so the check below proves that GetState wrote a
    // value.
    FILTER_STATE state = State_Running;
    ASSERT_EQ(Filter()->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
    EXPECT_EQ(Filter()->GetState(0, nullptr), E_POINTER);

    // pins that are not connected are left alone
    ASSERT_EQ(Filter()->Pause(), S_OK);
    ASSERT_EQ(Filter()->Stop(), S_OK);
    // The state changes themselves succeeded, but the unconnected pins were not called.
    EXPECT_EQ(pass->input.calls.active, 0);
    EXPECT_EQ(pass->output.calls.inactive, 0);

    ConnectAll();
    ASSERT_EQ(Filter()->Pause(), S_OK);
    EXPECT_EQ(pass->input.calls.active, 1);
    EXPECT_EQ(pass->output.calls.active, 1);
    ASSERT_EQ(Filter()->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Paused);
    EXPECT_TRUE(pass->IsActive());
    // pausing again changes nothing
    ASSERT_EQ(Filter()->Pause(), S_OK);
    EXPECT_EQ(pass->input.calls.active, 1);

    ASSERT_EQ(Filter()->Run(1234), S_OK);
    EXPECT_EQ(pass->input.calls.run, 1);
    EXPECT_EQ(pass->output.calls.run, 1);
    // The start time given to Run reaches the pins as it is and is also kept by the filter.
    EXPECT_EQ(pass->input.calls.runStart, 1234);
    EXPECT_EQ(pass->GetStartTime(), 1234);
    ASSERT_EQ(Filter()->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Running);

    ASSERT_EQ(Filter()->Stop(), S_OK);
    EXPECT_EQ(pass->input.calls.inactive, 1);
    EXPECT_EQ(pass->output.calls.inactive, 1);
    EXPECT_TRUE(pass->IsStopped());
    ASSERT_EQ(Filter()->Stop(), S_OK);
    EXPECT_EQ(pass->input.calls.inactive, 1);

    // Run from stopped pauses first
    ASSERT_EQ(Filter()->Run(99), S_OK);
    // Going from stopped to running activates the pins once more, so the active count rises from 1
    // to 2 before the run count does the same.
    EXPECT_EQ(pass->input.calls.active, 2);
    EXPECT_EQ(pass->output.calls.active, 2);
    EXPECT_EQ(pass->output.calls.run, 2);
    EXPECT_EQ(pass->output.calls.runStart, 99);
    ASSERT_EQ(Filter()->Stop(), S_OK);
}

TEST_F(BaseFilterTest, ActiveFiltersCommitTheirAllocators)
{
    ConnectAll();
    IMediaSample* sample = nullptr;
    // Connecting agrees on an allocator but does not commit it, so there are no buffers until
    // Pause activates the pin.
    EXPECT_EQ(pass->output.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ASSERT_EQ(Filter()->Pause(), S_OK);
    ASSERT_EQ(pass->output.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), S_OK);
    // The sample is returned before Stop, so no buffer is outstanding when the allocator is
    // decommitted.
    sample->Release();
    ASSERT_EQ(Filter()->Stop(), S_OK);
    EXPECT_EQ(pass->output.GetDeliveryBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
}

TEST_F(BaseFilterTest, FailedPauseLeavesEveryPinInactive)
{
    ConnectAll();
    // The input is activated first and succeeds, then the output refuses. The failed Pause has to
    // deactivate the input again, which is why its counters show one call each way.
    pass->output.activeResult = E_OUTOFMEMORY;
    EXPECT_EQ(Filter()->Pause(), E_OUTOFMEMORY);
    EXPECT_TRUE(pass->IsStopped());
    EXPECT_EQ(pass->input.calls.active, 1);
    EXPECT_EQ(pass->input.calls.inactive, 1);
    // Run from stopped goes through the same pause step, so it reports the same error and the
    // filter stays stopped.
    EXPECT_EQ(Filter()->Run(0), E_OUTOFMEMORY);
    EXPECT_TRUE(pass->IsStopped());
}

TEST_F(BaseFilterTest, RegistrationWithoutSetupRecordsDoesNothing)
{
    IAMovieSetup* setup = nullptr;
    ASSERT_EQ(Filter()->QueryInterface(IID_IAMovieSetup, reinterpret_cast<void**>(&setup)), S_OK);
    // S_FALSE is still a success code and tells the caller that there was nothing to register.
    EXPECT_EQ(setup->Register(), S_FALSE);
    EXPECT_EQ(setup->Unregister(), S_FALSE);
    setup->Release();
}

namespace
{

// {6C1A2C10-5E2B-4A51-9D0E-1F3B7A21C004}
const CLSID CLSID_TestRegistered = {
    0x6c1a2c10, 0x5e2b, 0x4a51, {0x9d, 0x0e, 0x1f, 0x3b, 0x7a, 0x21, 0xc0, 0x04}};

const AMOVIESETUP_MEDIATYPE kAudioTypes[] = {{&MEDIATYPE_Audio, &MEDIASUBTYPE_NULL}};
const AMOVIESETUP_PIN kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAudioTypes},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kAudioTypes},
};
// The 2 is the number of entries in kPins and has to change with that array.
const AMOVIESETUP_FILTER kSetup = {&CLSID_TestRegistered, L"Base filter test", 0x200000, 2, kPins};

class CRegisteredFilter : public CPassThroughFilter
{
public:
    // Returns static data, so the records stay valid however long the caller uses them.
    const AMOVIESETUP_FILTER* GetSetupData() override { return &kSetup; }
};

// The filter mapper's key of a filter in the category of DirectShow filters.
bool FilterInstanceExists(REFCLSID clsid)
{
    // A GUID in text form with braces takes 38 characters and a terminating null, so 40 are
    // enough.
    wchar_t category[40] = {};
    wchar_t filter[40] = {};
    StringFromGUID2(CLSID_LegacyAmFilterCategory, category, 40);
    StringFromGUID2(clsid, filter, 40);
    const std::wstring path = std::wstring(L"CLSID\\") + category + L"\\Instance\\" + filter;
    HKEY key = nullptr;
    // Any failure to open the key counts as absent, including a lack of access rights.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

} // namespace

TEST_F(BaseFilterTest, RegistersItsSetupRecordsWithTheFilterMapper)
{
    TOwned<CRegisteredFilter> filter(new CRegisteredFilter);
    IAMovieSetup* setup = filter.get();
    ASSERT_EQ(setup->Register(), S_OK);
    // A failed expectation does not end the test, so Unregister below still runs and removes the
    // key from the registry.
    EXPECT_TRUE(FilterInstanceExists(CLSID_TestRegistered));
    ASSERT_EQ(setup->Unregister(), S_OK);
    EXPECT_FALSE(FilterInstanceExists(CLSID_TestRegistered));
}

TEST_F(BaseFilterTest, AggregatedFilterAndItsPinsCountOnTheOuterObject)
{
    // Declared outside the inner block, so the outer object is still there while the filter is
    // destroyed.
    COuter outer;
    {
        TOwned<CPassThroughFilter> inner(new CPassThroughFilter(&outer));
        // The pointer is not counted: the filter is kept alive by TOwned through its own count,
        // and the outer object's count stays at 1.
        outer.inner = inner.get();
        IBaseFilter* filter = nullptr;
        ASSERT_EQ(inner->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)),
                  S_OK);
        // The query was non-delegating, but the interface it returns counts on the outer object,
        // so its reference shows up there.
        EXPECT_EQ(outer.references, 2);
        // the filter's own faces delegate to the outer object
        IPersist* persist = nullptr;
        const int queries = outer.queries;
        ASSERT_EQ(filter->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
        EXPECT_EQ(outer.queries, queries + 1);
        EXPECT_EQ(outer.references, 3);
        persist->Release();
        // a pin's references reach the outer object too
        static_cast<IPin*>(&inner->input)->AddRef();
        // Releasing persist had brought the count back to 2, and the pin's reference raises it to
        // 3 again. A pin therefore keeps the whole aggregate alive, not just the filter.
        EXPECT_EQ(outer.references, 3);
        static_cast<IPin*>(&inner->input)->Release();
        filter->Release();
        // All references taken through the filter and its pin have been given back before TOwned
        // drops the filter itself.
        EXPECT_EQ(outer.references, 1);
    }
}
