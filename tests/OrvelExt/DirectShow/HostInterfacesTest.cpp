/*
 * Pins down the binary contract that the host interfaces share with separately built programs:
 * identifiers, struct layouts, enumerator values and the order of methods in the interface tables.
 * The first tests compare constants, sizes and offsets with literal values. For the method order,
 * small fakes implement the interfaces and record an expected slot number, CallSlot calls a table
 * entry by its index, and ExpectSlots checks that the recorded number matches that index. The slot
 * number is the fakes' only state, and it is cleared before each call.
 */
#include "OrvelExt/DirectShow/HostInterfaces.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <cstddef>

namespace OrvelExt::DirectShow
{
namespace
{

// The identifier that a registry-form GUID text stands for.
IID ParseIID(const wchar_t* text)
{
    // EXPECT rather than ASSERT, because ASSERT's plain return does not compile in a function that
    // returns a value.
    IID iid = {};
    EXPECT_EQ(S_OK, IIDFromString(const_cast<LPOLESTR>(text), &iid)) << "bad text";
    return iid;
}

// Each identifier exists three times: as a named constant, as the uuid attached to the interface
// type, and as the text here. Comparing both of the first two with the text catches a constant and
// an attribute that agree with each other but are wrong together.
TEST(HostInterfacesTest, IdentifiersAreThePublishedOnes)
{
    struct Row
    {
        const char* name;
        const IID& declared;
        const IID& uuidOf;
        const wchar_t* published;
    };
    const Row rows[] = {
        {"IMfxSoftSynth", IID_IMfxSoftSynth, __uuidof(IMfxSoftSynth),
         L"{5BBDF239-3046-4daa-8ADD-3B9373545B74}"},
        {"IMfxInputPort", IID_IMfxInputPort, __uuidof(IMfxInputPort),
         L"{49C2EE08-7DCA-4df3-9A41-35CFDB44F12E}"},
        {"IMfxDataQueue", IID_IMfxDataQueue, __uuidof(IMfxDataQueue),
         L"{7A37A621-1B1B-11d2-A8E0-0000A0090DAF}"},
        {"IMfxEventQueue", IID_IMfxEventQueue, __uuidof(IMfxEventQueue),
         L"{FF76F7C2-F166-11d1-A8E0-0000A0090DAF}"},
        {"IMfxNotify", IID_IMfxNotify, __uuidof(IMfxNotify), L"{753B2366-6CD2-4e61-999B-9128FCDB7BCD}"},
        {"IStaticFilterPreset", IID_IStaticFilterPreset, __uuidof(IStaticFilterPreset),
         L"{36A22460-0CC9-11D0-8574-00A0C9053912}"},
        {"event sink", IID_IMfxEventSink, __uuidof(IMfxEventSink), L"{FA1B1A27-8B1E-4C4C-9EAE-F8C60E05381D}"},
        {"tempo map", IID_IMfxTempoMap, __uuidof(IMfxTempoMap), L"{FF76F7C3-F166-11D1-A8E0-0000A0090DAF}"},
        {"time converter", IID_IMfxTimeConverter, __uuidof(IMfxTimeConverter),
         L"{FF94ABA0-4DF9-4120-947D-5E303E49B81F}"},
        {"IMfxInstrument", IID_IMfxInstrument, __uuidof(IMfxInstrument),
         L"{2AC171DF-81E3-496C-BA7A-92EF10B417D9}"},
        {"IMfxNameList", IID_IMfxNameList, __uuidof(IMfxNameList), L"{857F3281-02A9-11D2-A8E0-0000A0090B97}"},
        {"IMfxNameList2", IID_IMfxNameList2, __uuidof(IMfxNameList2),
         L"{BADA6CF9-77A5-4F48-B6FA-66154E4B163B}"},
        {"silence flag", IID_IMediaSampleSilence, __uuidof(IMediaSampleSilence),
         L"{447DA113-4AC8-4833-849A-2BA285E1E52B}"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const IID published = ParseIID(row.published);
        EXPECT_TRUE(IsEqualIID(published, row.declared));
        EXPECT_TRUE(IsEqualIID(published, row.uuidOf));
    }
}

// There is no text to compare with here; the test checks that constant and attribute agree and
// that the identifier collides with none of those listed. Another interface is covered only once
// it is added to the list.
TEST(HostInterfacesTest, CustomDataIdentifierIsItsOwn)
{
    EXPECT_TRUE(IsEqualIID(IID_IDXCustomData, __uuidof(IDXCustomData)));
    const IID others[] = {
        IID_IUnknown,       IID_IMfxSoftSynth,       IID_IMfxInputPort,       IID_IMfxDataQueue,
        IID_IMfxEventQueue, IID_IMfxNotify,          IID_IStaticFilterPreset, IID_IMfxEventSink,
        IID_IMfxTempoMap,   IID_IMfxTimeConverter,   IID_IMfxInstrument,      IID_IMfxNameList,
        IID_IMfxNameList2,  IID_IMediaSampleSilence, IID_IPersistStream};
    for (const IID& other : others)
        EXPECT_FALSE(IsEqualIID(other, IID_IDXCustomData));
    EXPECT_FALSE(IsEqualIID(GUID_NULL, IID_IDXCustomData));
}

// An alignment of 1 means that the struct may start at any address, so readers of a buffer cannot
// count on 4-byte alignment.
TEST(HostInterfacesTest, ShortMessageIsPackedTimeThenMessage)
{
    EXPECT_EQ(8u, sizeof(MfxData));
    EXPECT_EQ(1u, alignof(MfxData));
    EXPECT_EQ(0u, offsetof(MfxData, time));
    EXPECT_EQ(4u, offsetof(MfxData, shortMessage));

    // little-endian: status, data 1, data 2, reserved
    MfxData data = {-5, 0x00407FB3u};
    // -5 is 0xFFFFFFFB, stored low byte first as FB FF FF FF; 0x00407FB3 becomes B3 7F 40 00,
    // which puts the status byte first.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&data);
    const unsigned char expected[8] = {0xFB, 0xFF, 0xFF, 0xFF, 0xB3, 0x7F, 0x40, 0x00};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << "byte " << i;
}

// Without packing, the 4-byte type would move from offset 6 to 8 and push controller and value
// along with it.
TEST(HostInterfacesTest, HostEventIsPackedInItsFieldOrder)
{
    EXPECT_EQ(1u, alignof(MfxEvent));
    EXPECT_EQ(0u, offsetof(MfxEvent, time));
    EXPECT_EQ(4u, offsetof(MfxEvent, port));
    EXPECT_EQ(5u, offsetof(MfxEvent, channel));
    EXPECT_EQ(6u, offsetof(MfxEvent, type));
    EXPECT_EQ(10u, offsetof(MfxEvent, controller));
    EXPECT_EQ(11u, offsetof(MfxEvent, value));
    // Only a lower bound: value starts at 11 and takes at least one byte, and what follows it is
    // left open.
    EXPECT_GE(sizeof(MfxEvent), 12u);
    EXPECT_EQ(2u, DWORD(MfxEventControlChange));
}

// The enumerators are checked by value because a separately built host sees just the number; a
// renumbered enumeration would still compile.
TEST(HostInterfacesTest, TimeFormatsAreSamplesAndTicks)
{
    EXPECT_EQ(2u, DWORD(MfxTimeFormatSamples));
    EXPECT_EQ(3u, DWORD(MfxTimeFormatTicks));
}

// ---- slot order ---------------------------------------------------------------
// Each fake records the slot of the method that ran; the test calls the
// interface's table entry by its slot number and checks the method that ran.

#define ORVEL_FAKE_IUNKNOWN                                                                                  \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override                                        \
    {                                                                                                        \
        slot = 0;                                                                                            \
        return E_NOINTERFACE;                                                                                \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE AddRef() override                                                                \
    {                                                                                                        \
        slot = 1;                                                                                            \
        return 1;                                                                                            \
    }                                                                                                        \
    ULONG STDMETHODCALLTYPE Release() override                                                               \
    {                                                                                                        \
        slot = 2;                                                                                            \
        return 1;                                                                                            \
    }                                                                                                        \
    int slot = -1;

// A method body that stores its slot and returns 0, which serves as S_OK and as a plain LONG. It
// needs the slot member that ORVEL_FAKE_IUNKNOWN adds, and the semicolon after each use is only an
// empty declaration.
#define ORVEL_SLOT(n)                                                                                        \
    {                                                                                                        \
        slot = n;                                                                                            \
        return 0;                                                                                            \
    }

// Slots 0 to 2 belong to IUnknown, so an interface's own methods begin at 3. The table order comes
// from the interface's declaration, not from the order of these overrides: if OnStart and OnLoop
// changed places in the interface, entry 5 would record 6. The override keyword makes a changed
// signature fail to compile.
struct FakeSoftSynth : IMfxSoftSynth
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE Connect(IUnknown*) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE Disconnect() override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE OnStart(LONG) override ORVEL_SLOT(5);
    HRESULT STDMETHODCALLTYPE OnLoop(LONG, LONG) override ORVEL_SLOT(6);
    HRESULT STDMETHODCALLTYPE OnStop() override ORVEL_SLOT(7);
    HRESULT STDMETHODCALLTYPE OnEvents(IMfxEventQueue*) override ORVEL_SLOT(8);
    HRESULT STDMETHODCALLTYPE OnInput(LONG, IMfxDataQueue*) override ORVEL_SLOT(9);
    HRESULT STDMETHODCALLTYPE GetBankNumbers(int**, int*) override ORVEL_SLOT(10);
    HRESULT STDMETHODCALLTYPE QueryPatchFlag(int, int) override ORVEL_SLOT(11);
    HRESULT STDMETHODCALLTYPE IsPatchValid(int, int) override ORVEL_SLOT(12);
    HRESULT STDMETHODCALLTYPE GetPatchNameList(int, IMfxNameList**) override ORVEL_SLOT(13);
    HRESULT STDMETHODCALLTYPE GetNoteNameList(int, int, IMfxNameList**) override ORVEL_SLOT(14);
    HRESULT STDMETHODCALLTYPE GetControllerNameList(IMfxNameList**) override ORVEL_SLOT(15);
    HRESULT STDMETHODCALLTYPE GetRpnNameList(IMfxNameList**) override ORVEL_SLOT(16);
    HRESULT STDMETHODCALLTYPE GetNrpnNameList(IMfxNameList**) override ORVEL_SLOT(17);
};

// Shares its last eight methods with FakeSoftSynth, but six slots lower: GetBankNumbers is 4 here
// and 10 there. The two tables are therefore not interchangeable.
struct FakeInstrument : IMfxInstrument
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE GetInstrumentName(LPSTR, int) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetBankNumbers(int**, int*) override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE QueryPatchFlag(int, int) override ORVEL_SLOT(5);
    HRESULT STDMETHODCALLTYPE IsPatchValid(int, int) override ORVEL_SLOT(6);
    HRESULT STDMETHODCALLTYPE GetPatchNameList(int, IMfxNameList**) override ORVEL_SLOT(7);
    HRESULT STDMETHODCALLTYPE GetNoteNameList(int, int, IMfxNameList**) override ORVEL_SLOT(8);
    HRESULT STDMETHODCALLTYPE GetControllerNameList(IMfxNameList**) override ORVEL_SLOT(9);
    HRESULT STDMETHODCALLTYPE GetRpnNameList(IMfxNameList**) override ORVEL_SLOT(10);
    HRESULT STDMETHODCALLTYPE GetNrpnNameList(IMfxNameList**) override ORVEL_SLOT(11);
};

// Derives from the extended list interface, so one table covers the inherited methods and the
// added ones, which follow them.
struct FakeNameList : IMfxNameList2
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE GetTitle(LPSTR, int) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE GetName(int, LPSTR, int) override ORVEL_SLOT(5);
    HRESULT STDMETHODCALLTYPE GetDefinedCount(DWORD*) override ORVEL_SLOT(6);
    HRESULT STDMETHODCALLTYPE GetFirstPosition(void**) override ORVEL_SLOT(7);
    HRESULT STDMETHODCALLTYPE GetNextName(void**, int*, LPSTR, int) override ORVEL_SLOT(8);
    HRESULT STDMETHODCALLTYPE FindName(int, LPSTR, int) override ORVEL_SLOT(9);
};

struct FakePreset : IStaticFilterPreset
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE GetPresetCount(LONG*) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetPresetName(LONG, LPWSTR, LONG) override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE SelectPreset(LONG) override ORVEL_SLOT(5);
};

// These two methods return pointers instead of a status; null will do, since CallSlot ignores what
// a method returns.
struct FakeCustomData : IDXCustomData
{
    ORVEL_FAKE_IUNKNOWN
    Orvel::Audio::Plugin::IPluginGUIConnections* STDMETHODCALLTYPE GetGUIConnections() override
    {
        slot = 3;
        return nullptr;
    }
    Orvel::Audio::Plugin::IPluginGUI* STDMETHODCALLTYPE GetGUI() override
    {
        slot = 4;
        return nullptr;
    }
};

struct FakeInputPort : IMfxInputPort
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE SetEventSink(IMfxEventSink*) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetEventSink(IMfxEventSink**) override ORVEL_SLOT(4);
};

struct FakeEventSink : IMfxEventSink
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort*, const MfxEvent&) override ORVEL_SLOT(3);
};

// Same slots as FakeEventQueue, but with the 8-byte MfxData as the element, so a caller that
// confuses the two gets no error from the table itself.
struct FakeDataQueue : IMfxDataQueue
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE Add(const MfxData&) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetCount(int*) override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE GetAt(int, MfxData*) override ORVEL_SLOT(5);
};

struct FakeEventQueue : IMfxEventQueue
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE Add(const MfxEvent&) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetCount(int*) override ORVEL_SLOT(4);
    HRESULT STDMETHODCALLTYPE GetAt(int, MfxEvent*) override ORVEL_SLOT(5);
};

struct FakeTempoMap : IMfxTempoMap
{
    ORVEL_FAKE_IUNKNOWN
    LONG STDMETHODCALLTYPE TicksToMsecs(LONG) override ORVEL_SLOT(3);
    LONG STDMETHODCALLTYPE MsecsToTicks(LONG) override ORVEL_SLOT(4);
};

struct FakeTimeConverter : IMfxTimeConverter
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE ConvertMfxTime(MfxTime*, DWORD) override ORVEL_SLOT(3);
};

struct FakeSilence : IMediaSampleSilence
{
    ORVEL_FAKE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE SetSilence(BOOL) override ORVEL_SLOT(3);
    HRESULT STDMETHODCALLTYPE GetSilence(BOOL*) override ORVEL_SLOT(4);
};

// Calls entry n of the object's interface table. The fakes read no argument,
// and under the x64 calling convention unread arguments are harmless.
template <class Fake> int CallSlot(Fake& fake, int n)
{
    using Entry = void*(STDMETHODCALLTYPE*)(void*, void*, void*, void*, void*);
    // A COM object starts with the pointer to its table, so the object's first word is read as the
    // table's address. This depends on the fake having a single interface base.
    void** table = *reinterpret_cast<void***>(&fake);
    // Cleared before the call, so an entry that records nothing yields -1 instead of the number
    // left by the previous call.
    fake.slot = -1;
    // With 32-bit stdcall the callee pops its own arguments, and four passed to a method taking
    // fewer would upset the stack; this call therefore belongs in x64 builds.
    reinterpret_cast<Entry>(table[n])(&fake, nullptr, nullptr, nullptr, nullptr);
    return fake.slot;
}

// The last slot is inclusive: 2 plus the number of the interface's own methods. Too large a value
// reads past the table; too small a one leaves the final methods unchecked.
template <class Fake> void ExpectSlots(const char* name, int last)
{
    SCOPED_TRACE(name);
    Fake fake;
    // Starts at 0, so the IUnknown entries are checked too; calling Release does not destroy the
    // fake, which lives on the stack and only records the call.
    for (int n = 0; n <= last; ++n)
        EXPECT_EQ(n, CallSlot(fake, n)) << "slot " << n;
}

// For example, IMfxSoftSynth has 15 methods of its own, so its last slot is 17; a method added to
// an interface raises its number here.
TEST(HostInterfacesTest, MethodsSitInTheirSlots)
{
    ExpectSlots<FakeSoftSynth>("IMfxSoftSynth", 17);
    ExpectSlots<FakeInstrument>("IMfxInstrument", 11);
    ExpectSlots<FakeNameList>("IMfxNameList2", 9);
    ExpectSlots<FakePreset>("IStaticFilterPreset", 5);
    ExpectSlots<FakeCustomData>("IDXCustomData", 4);
    ExpectSlots<FakeInputPort>("IMfxInputPort", 4);
    ExpectSlots<FakeEventSink>("event sink", 3);
    ExpectSlots<FakeDataQueue>("IMfxDataQueue", 5);
    ExpectSlots<FakeEventQueue>("IMfxEventQueue", 5);
    ExpectSlots<FakeTempoMap>("tempo map", 4);
    ExpectSlots<FakeTimeConverter>("time converter", 3);
    ExpectSlots<FakeSilence>("silence flag", 4);
}

TEST(HostInterfacesTest, NameList2ExtendsNameList)
{
    // The implicit conversion compiles only if IMfxNameList is a base, and the equal addresses
    // show that one table serves callers of either interface.
    FakeNameList list;
    IMfxNameList* base = &list;
    EXPECT_EQ(static_cast<void*>(&list), static_cast<void*>(base));
}

} // namespace
} // namespace OrvelExt::DirectShow
