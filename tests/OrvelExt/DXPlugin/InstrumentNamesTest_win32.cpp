#include "OrvelExt/DXPlugin/InstrumentNames_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace OrvelExt::DXPlugin
{
namespace
{

using DirectShow::IMfxNameList;
using DirectShow::IMfxNameList2;

// Holds one reference to a COM object.
template <class T> class Ref
{
public:
    Ref() = default;
    ~Ref()
    {
        if (m_object)
            m_object->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T** Out() { return &m_object; }
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }

private:
    T* m_object = nullptr;
};

class InstrumentNamesTest : public ::testing::Test
{
protected:
    InstrumentNamesTest() : m_instrument(new CInstrument()) { m_instrument->AddRef(); }
    ~InstrumentNamesTest() override { m_instrument->Release(); }

    static std::string Title(IMfxNameList* list)
    {
        char buffer[64];
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(S_OK, list->GetTitle(buffer, sizeof(buffer)));
        return buffer;
    }
    static DWORD Count(IMfxNameList* list)
    {
        DWORD count = 0;
        EXPECT_EQ(S_OK, list->GetCount(&count));
        return count;
    }
    static IMfxNameList2* AsList2(IMfxNameList* list, Ref<IMfxNameList2>& out)
    {
        EXPECT_EQ(S_OK,
                  list->QueryInterface(DirectShow::IID_IMfxNameList2, reinterpret_cast<void**>(out.Out())));
        return out.Get();
    }

    CInstrument* m_instrument;
};

TEST_F(InstrumentNamesTest, InstrumentNameNeedsRoomForItsTerminator)
{
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(E_POINTER, m_instrument->GetInstrumentName(buffer, 7));
    EXPECT_EQ(E_POINTER, m_instrument->GetInstrumentName(nullptr, 16));
    EXPECT_EQ(S_OK, m_instrument->GetInstrumentName(buffer, 8));
    EXPECT_STREQ("Default", buffer);
}

TEST_F(InstrumentNamesTest, PatchListOfAnyBankNamesThreePatches)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetPatchNameList(5, list.Out()));
    EXPECT_EQ("Default Patches", Title(list.Get()));
    EXPECT_EQ(128u, Count(list.Get()));

    const char* names[] = {"Sine", "Square", "Saw-Tooth"};
    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE(index);
        char buffer[32];
        ASSERT_EQ(S_OK, list->GetName(index, buffer, sizeof(buffer)));
        EXPECT_STREQ(names[index], buffer);
    }
    char buffer[32] = "unchanged";
    EXPECT_EQ(S_OK, list->GetName(3, buffer, sizeof(buffer)));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(E_INVALIDARG, list->GetName(128, buffer, sizeof(buffer)));
    EXPECT_EQ(E_INVALIDARG, list->GetName(-1, buffer, sizeof(buffer)));
    EXPECT_EQ(E_POINTER, list->GetName(0, nullptr, 8));
    EXPECT_EQ(S_OK, list->GetName(0, nullptr, 0));

    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));
    EXPECT_EQ(S_FALSE, list2->FindName(3, buffer, sizeof(buffer)));
    EXPECT_EQ(S_OK, list2->FindName(2, buffer, sizeof(buffer)));
    EXPECT_STREQ("Saw-Tooth", buffer);
    // the index is not tested against the count
    EXPECT_EQ(S_FALSE, list2->FindName(1000, buffer, sizeof(buffer)));
    DWORD defined = 0;
    EXPECT_EQ(S_OK, list2->GetDefinedCount(&defined));
    EXPECT_EQ(3u, defined);
}

TEST_F(InstrumentNamesTest, ControllerListWalksItsNamesInIndexOrder)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetControllerNameList(list.Out()));
    EXPECT_EQ("Default Controllers", Title(list.Get()));
    EXPECT_EQ(128u, Count(list.Get()));
    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));

    void* position = nullptr;
    ASSERT_EQ(S_OK, list2->GetFirstPosition(&position));
    std::vector<std::pair<int, std::string>> walked;
    for (int step = 0; step < 10; ++step)
    {
        int index = -1;
        char buffer[32];
        const HRESULT hr = list2->GetNextName(&position, &index, buffer, sizeof(buffer));
        if (hr == S_FALSE)
            break;
        ASSERT_EQ(S_OK, hr);
        walked.emplace_back(index, buffer);
    }
    const std::vector<std::pair<int, std::string>> expected = {{7, "Volume"}, {10, "Pan"}};
    EXPECT_EQ(expected, walked);
    EXPECT_EQ(nullptr, position);
}

TEST_F(InstrumentNamesTest, WalkWithoutIndexOrBufferStillMoves)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetControllerNameList(list.Out()));
    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));
    void* position = nullptr;
    ASSERT_EQ(S_OK, list2->GetFirstPosition(&position));
    EXPECT_EQ(S_OK, list2->GetNextName(&position, nullptr, nullptr, 0));
    int index = -1;
    EXPECT_EQ(S_OK, list2->GetNextName(&position, &index, nullptr, 0));
    EXPECT_EQ(10, index);
    EXPECT_EQ(S_FALSE, list2->GetNextName(&position, &index, nullptr, 0));
    EXPECT_EQ(E_POINTER, list2->GetNextName(nullptr, &index, nullptr, 0));
    EXPECT_EQ(E_POINTER, list2->GetNextName(&position, &index, nullptr, 4));
}

TEST_F(InstrumentNamesTest, PositionThatNamesNoDefinedIndexIsRefused)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetControllerNameList(list.Out()));
    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));
    void* first = nullptr;
    ASSERT_EQ(S_OK, list2->GetFirstPosition(&first));
    void* foreign = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(first) + 1);
    char buffer[8];
    EXPECT_EQ(E_INVALIDARG, list2->GetNextName(&foreign, nullptr, buffer, sizeof(buffer)));
    void* wild = reinterpret_cast<void*>(~uintptr_t(0));
    EXPECT_EQ(E_INVALIDARG, list2->GetNextName(&wild, nullptr, buffer, sizeof(buffer)));
}

TEST_F(InstrumentNamesTest, EmptyListHasNoFirstPosition)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetRpnNameList(list.Out()));
    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));
    void* position = reinterpret_cast<void*>(1);
    EXPECT_EQ(S_OK, list2->GetFirstPosition(&position));
    EXPECT_EQ(nullptr, position);
    EXPECT_EQ(S_FALSE, list2->GetNextName(&position, nullptr, nullptr, 0));
    EXPECT_EQ(E_POINTER, list2->GetFirstPosition(nullptr));
    EXPECT_EQ(E_POINTER, list2->GetDefinedCount(nullptr));
}

TEST_F(InstrumentNamesTest, OneListPerBankAndTheBankRange)
{
    Ref<IMfxNameList> first;
    Ref<IMfxNameList> second;
    ASSERT_EQ(S_OK, m_instrument->GetPatchNameList(0, first.Out()));
    ASSERT_EQ(S_OK, m_instrument->GetPatchNameList(0, second.Out()));
    EXPECT_EQ(first.Get(), second.Get());

    Ref<IMfxNameList> lowest;
    EXPECT_EQ(S_OK, m_instrument->GetPatchNameList(-1, lowest.Out()));
    Ref<IMfxNameList> highest;
    EXPECT_EQ(S_OK, m_instrument->GetPatchNameList(16383, highest.Out()));
    EXPECT_NE(lowest.Get(), first.Get());

    IMfxNameList* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_instrument->GetPatchNameList(16384, &none));
    EXPECT_EQ(E_INVALIDARG, m_instrument->GetPatchNameList(-2, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(E_POINTER, m_instrument->GetPatchNameList(0, nullptr));
}

TEST_F(InstrumentNamesTest, NoteListIsEmptyAndAnsweredWithFalse)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_FALSE, m_instrument->GetNoteNameList(0, 0, list.Out()));
    ASSERT_NE(nullptr, list.Get());
    EXPECT_EQ("Default Notes", Title(list.Get()));
    EXPECT_EQ(128u, Count(list.Get()));
    Ref<IMfxNameList2> list2;
    ASSERT_NE(nullptr, AsList2(list.Get(), list2));
    DWORD defined = 1;
    EXPECT_EQ(S_OK, list2->GetDefinedCount(&defined));
    EXPECT_EQ(0u, defined);

    Ref<IMfxNameList> again;
    EXPECT_EQ(S_FALSE, m_instrument->GetNoteNameList(0, 0, again.Out()));
    EXPECT_EQ(list.Get(), again.Get());
    Ref<IMfxNameList> otherPatch;
    EXPECT_EQ(S_FALSE, m_instrument->GetNoteNameList(0, 1, otherPatch.Out()));
    EXPECT_NE(list.Get(), otherPatch.Get());

    IMfxNameList* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_instrument->GetNoteNameList(16384, 0, &none));
    EXPECT_EQ(E_POINTER, m_instrument->GetNoteNameList(0, 0, nullptr));
}

TEST_F(InstrumentNamesTest, ParameterNumberListsCoverTheirRange)
{
    struct Row
    {
        const char* title;
        HRESULT (STDMETHODCALLTYPE CInstrument::*get)(IMfxNameList**);
    };
    const Row rows[] = {{"Default RPNs", &CInstrument::GetRpnNameList},
                        {"Default NRPNs", &CInstrument::GetNrpnNameList}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.title);
        Ref<IMfxNameList> list;
        ASSERT_EQ(S_OK, (m_instrument->*row.get)(list.Out()));
        EXPECT_EQ(row.title, Title(list.Get()));
        EXPECT_EQ(16383u, Count(list.Get()));
        Ref<IMfxNameList> again;
        ASSERT_EQ(S_OK, (m_instrument->*row.get)(again.Out()));
        EXPECT_EQ(list.Get(), again.Get());
        EXPECT_EQ(E_POINTER, (m_instrument->*row.get)(nullptr));
    }
    EXPECT_EQ(E_POINTER, m_instrument->GetControllerNameList(nullptr));
}

TEST_F(InstrumentNamesTest, NamesAreCutAndPaddedToTheBuffer)
{
    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetPatchNameList(0, list.Out()));
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    ASSERT_EQ(S_OK, list->GetName(1, buffer, 4));
    EXPECT_EQ(0, std::memcmp(buffer, "Squ\0xxxx", 8));

    // padding with NULs up to the last byte of the buffer
    std::memset(buffer, 'x', sizeof(buffer));
    ASSERT_EQ(S_OK, list->GetName(0, buffer, 8));
    EXPECT_EQ(0, std::memcmp(buffer, "Sine\0\0\0\0", 8));

    std::memset(buffer, 'x', sizeof(buffer));
    ASSERT_EQ(S_OK, list->GetTitle(buffer, 4));
    EXPECT_EQ(0, std::memcmp(buffer, "Def\0xxxx", 8));
    // a size below 1 copies nothing
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(S_OK, list->GetTitle(buffer, 0));
    EXPECT_EQ('x', buffer[0]);
    EXPECT_EQ(E_POINTER, list->GetTitle(nullptr, 8));
    EXPECT_EQ(E_POINTER, list->GetCount(nullptr));
}

TEST_F(InstrumentNamesTest, BankNumbersAreOneTaskMemoryEntry)
{
    int* banks = nullptr;
    int count = 0;
    ASSERT_EQ(S_OK, m_instrument->GetBankNumbers(&banks, &count));
    ASSERT_NE(nullptr, banks);
    EXPECT_EQ(1, count);
    EXPECT_EQ(0, banks[0]);
    CoTaskMemFree(banks);
    EXPECT_EQ(E_POINTER, m_instrument->GetBankNumbers(nullptr, &count));
    EXPECT_EQ(E_POINTER, m_instrument->GetBankNumbers(&banks, nullptr));
}

// A failed call leaves no pointer a caller could release or free.
TEST_F(InstrumentNamesTest, FailedCallsClearTheirOutPointers)
{
    int stale = 0;
    struct Row
    {
        const char* call;
        HRESULT expected;
        HRESULT (*run)(CInstrument&, IMfxNameList**);
    };
    const Row rows[] = {
        {"patch list of bank 16384", E_INVALIDARG,
         [](CInstrument& i, IMfxNameList** out) { return i.GetPatchNameList(16384, out); }},
        {"patch list of bank -2", E_INVALIDARG,
         [](CInstrument& i, IMfxNameList** out) { return i.GetPatchNameList(-2, out); }},
        {"note list of bank 16384", E_INVALIDARG,
         [](CInstrument& i, IMfxNameList** out) { return i.GetNoteNameList(16384, 0, out); }},
        {"note list of bank -2", E_INVALIDARG,
         [](CInstrument& i, IMfxNameList** out) { return i.GetNoteNameList(-2, 0, out); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        IMfxNameList* list = reinterpret_cast<IMfxNameList*>(&stale);
        EXPECT_EQ(row.expected, row.run(*m_instrument, &list));
        EXPECT_EQ(nullptr, list);
    }

    int* banks = &stale;
    EXPECT_EQ(E_POINTER, m_instrument->GetBankNumbers(&banks, nullptr));
    EXPECT_EQ(nullptr, banks);
    int count = 5;
    EXPECT_EQ(E_POINTER, m_instrument->GetBankNumbers(nullptr, &count));
    EXPECT_EQ(0, count);
}

TEST_F(InstrumentNamesTest, PatchRanges)
{
    struct Row
    {
        int bank;
        int patch;
        bool valid;
    };
    const Row rows[] = {{-1, -1, true},    {0, 0, true},   {16383, 127, true}, {-2, 0, false},
                        {16384, 0, false}, {0, -2, false}, {0, 128, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.bank) + "/" + std::to_string(row.patch));
        EXPECT_EQ(row.valid ? S_OK : E_INVALIDARG, m_instrument->IsPatchValid(row.bank, row.patch));
        EXPECT_EQ(row.valid ? S_FALSE : E_INVALIDARG, m_instrument->QueryPatchFlag(row.bank, row.patch));
    }
}

// The object's IUnknown, released again (a pointer to compare identities).
IUnknown* Identity(IUnknown* object)
{
    IUnknown* identity = nullptr;
    EXPECT_EQ(S_OK, object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
    if (identity)
        identity->Release();
    return identity;
}

TEST_F(InstrumentNamesTest, InterfacesAndReferences)
{
    void* out = nullptr;
    EXPECT_EQ(S_OK, m_instrument->QueryInterface(DirectShow::IID_IMfxInstrument, &out));
    EXPECT_EQ(static_cast<DirectShow::IMfxInstrument*>(m_instrument), out);
    EXPECT_EQ(Identity(m_instrument), Identity(static_cast<DirectShow::IMfxInstrument*>(out)));
    m_instrument->Release();
    EXPECT_EQ(E_NOINTERFACE, m_instrument->QueryInterface(DirectShow::IID_IMfxNameList, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, m_instrument->QueryInterface(DirectShow::IID_IMfxInstrument, nullptr));

    Ref<IMfxNameList> list;
    ASSERT_EQ(S_OK, m_instrument->GetControllerNameList(list.Out()));
    IUnknown* identity = Identity(list.Get());
    ASSERT_NE(nullptr, identity);
    const IID answered[] = {DirectShow::IID_IMfxNameList, DirectShow::IID_IMfxNameList2};
    for (const IID& iid : answered)
    {
        void* face = nullptr;
        EXPECT_EQ(S_OK, list->QueryInterface(iid, &face));
        EXPECT_EQ(static_cast<void*>(list.Get()), face);
        EXPECT_EQ(identity, Identity(static_cast<IUnknown*>(face)));
        static_cast<IUnknown*>(face)->Release();
    }
    EXPECT_EQ(E_NOINTERFACE, list->QueryInterface(DirectShow::IID_IMfxInstrument, &out));
    EXPECT_EQ(nullptr, out);
    // the instrument's own reference and ours
    EXPECT_EQ(3u, list->AddRef());
    EXPECT_EQ(2u, list->Release());
}

TEST(InstrumentObjectsTest, InstrumentAndListsKeepTheModuleInUse)
{
    const LONG before = DirectShow::CUnknown::GetObjectCount();
    auto* instrument = new CInstrument();
    instrument->AddRef();
    EXPECT_EQ(before + 1, DirectShow::CUnknown::GetObjectCount());
    IMfxNameList* list = nullptr;
    ASSERT_EQ(S_OK, instrument->GetPatchNameList(0, &list));
    EXPECT_EQ(before + 2, DirectShow::CUnknown::GetObjectCount());
    EXPECT_EQ(0u, instrument->Release());
    // the host still holds the list
    EXPECT_EQ(before + 1, DirectShow::CUnknown::GetObjectCount());
    EXPECT_EQ(0u, list->Release());
    EXPECT_EQ(before, DirectShow::CUnknown::GetObjectCount());
}

TEST(InstrumentObjectsTest, ThreadsAskingAtOnceGetTheSameLists)
{
    auto* instrument = new CInstrument();
    instrument->AddRef();
    constexpr int kThreads = 4;
    HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, start);
    IMfxNameList* patches[kThreads] = {};
    IMfxNameList* controllers[kThreads] = {};
    HRESULT results[kThreads][2] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]()
            {
                WaitForSingleObject(start, 10000);
                results[t][0] = instrument->GetPatchNameList(3, &patches[t]);
                results[t][1] = instrument->GetControllerNameList(&controllers[t]);
            });
    }
    SetEvent(start);
    for (std::thread& thread : threads)
        thread.join();
    CloseHandle(start);
    for (int t = 0; t < kThreads; ++t)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(S_OK, results[t][0]);
        EXPECT_EQ(S_OK, results[t][1]);
        EXPECT_EQ(patches[0], patches[t]);
        EXPECT_EQ(controllers[0], controllers[t]);
    }
    for (int t = 0; t < kThreads; ++t)
    {
        if (patches[t])
            patches[t]->Release();
        if (controllers[t])
            controllers[t]->Release();
    }
    EXPECT_EQ(0u, instrument->Release());
}

TEST(StringMapTest, ListOutlivesItsInstrumentWhileReferenced)
{
    auto* instrument = new CInstrument("Lead");
    instrument->AddRef();
    IMfxNameList* list = nullptr;
    ASSERT_EQ(S_OK, instrument->GetPatchNameList(0, &list));
    EXPECT_EQ(0u, instrument->Release());
    char buffer[32];
    EXPECT_EQ(S_OK, list->GetTitle(buffer, sizeof(buffer)));
    EXPECT_STREQ("Lead Patches", buffer);
    EXPECT_EQ(0u, list->Release());
}

TEST(StringMapTest, SetNameReplacesAndNullTitleIsEmpty)
{
    auto* map = new CStringMap(nullptr, 4);
    map->AddRef();
    char buffer[16] = "x";
    EXPECT_EQ(S_OK, map->GetTitle(buffer, sizeof(buffer)));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(S_OK, map->SetName(2, "first"));
    EXPECT_EQ(S_OK, map->SetName(2, "second"));
    EXPECT_EQ(S_OK, map->GetName(2, buffer, sizeof(buffer)));
    EXPECT_STREQ("second", buffer);
    DWORD defined = 0;
    EXPECT_EQ(S_OK, map->GetDefinedCount(&defined));
    EXPECT_EQ(1u, defined);
    EXPECT_EQ(0u, map->Release());
}

} // namespace
} // namespace OrvelExt::DXPlugin
