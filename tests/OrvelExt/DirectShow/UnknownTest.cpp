/*
 * Checks reference counting, interface queries and aggregation of CUnknown through CTestObject,
 * then the recursion of CCritSec and its scoped lock. The object tests call the non-delegating
 * methods directly or through the IUnknown view that NonDelegating gives, and release down to 0 so
 * that the object deletes itself. Object and destruction counts are shared by all tests, so they
 * are compared with values read beforehand. The lock tests probe from a second thread, because the
 * holding thread could enter again anyway.
 */
#include "OrvelExt/DirectShow/CriticalSection.h"
#include "OrvelExt/DirectShow/Unknown.h"

#include "OrvelExt/DirectShow/CountingUnknown.h"
#include "OrvelExt/DirectShow/TestTemplates.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

// The static_cast selects the right base subobject; the reinterpret_cast then relies on
// INonDelegatingUnknown laying out its three methods in the order of IUnknown. AddRef on the
// result therefore runs NonDelegatingAddRef.
IUnknown* NonDelegating(CUnknown* object)
{
    return reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(object));
}

TEST(UnknownTest, ReferenceCountStartsAtZeroAndTheLastReleaseDeletes)
{
    const LONG objects = CUnknown::GetObjectCount();
    const LONG destroyed = CTestObject::DestroyedCount();
    auto* object = new CTestObject(nullptr);
    EXPECT_EQ(CUnknown::GetObjectCount(), objects + 1);

    EXPECT_EQ(object->NonDelegatingAddRef(), 1u);
    EXPECT_EQ(object->NonDelegatingAddRef(), 2u);
    EXPECT_EQ(object->NonDelegatingRelease(), 1u);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed);
    // The object is gone after this call, so the remaining checks read static counters only.
    EXPECT_EQ(object->NonDelegatingRelease(), 0u);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + 1);
    EXPECT_EQ(CUnknown::GetObjectCount(), objects);
}

TEST(UnknownTest, InterfacesOfAnObjectShareItsCountAndItsIdentity)
{
    auto* object = new CTestObject(nullptr);
    EXPECT_EQ(object->GetOwner(), NonDelegating(object));

    IUnknown* unknown = nullptr;
    // No AddRef comes before this query: the object starts at 0 and the query itself takes the
    // first reference.
    ASSERT_EQ(object->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, NonDelegating(object));
    IPersist* persist = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    ASSERT_NE(persist, nullptr);
    // The queries for unknown and persist took one reference each, so this one is the third. The
    // later query for identity makes it 3 again, and the three releases at the end count 2, 1, 0.
    EXPECT_EQ(persist->AddRef(), 3u);
    EXPECT_EQ(persist->Release(), 2u);

    IUnknown* identity = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, unknown);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kTestObjectClass);

    const LONG destroyed = CTestObject::DestroyedCount();
    EXPECT_EQ(identity->Release(), 2u);
    EXPECT_EQ(persist->Release(), 1u);
    EXPECT_EQ(unknown->Release(), 0u);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + 1);
}

TEST(UnknownTest, QueryForAMissingInterfaceOrWithoutOutPointerFails)
{
    auto* object = new CTestObject(nullptr);
    object->NonDelegatingAddRef();
    // A non-null start value shows that the failed query itself clears the out pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->NonDelegatingQueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->NonDelegatingQueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(object->NonDelegatingQueryInterface(IID_IPersist, nullptr), E_POINTER);
    // Reaching 0 with one release proves that none of the three failed queries left a reference
    // behind.
    EXPECT_EQ(object->NonDelegatingRelease(), 0u);
}

TEST(UnknownTest, GetInterfaceStoresTheFaceWithAReference)
{
    auto* object = new CTestObject(nullptr);
    object->NonDelegatingAddRef();
    EXPECT_EQ(GetInterface(NonDelegating(object), nullptr), E_POINTER);
    void* out = nullptr;
    EXPECT_EQ(GetInterface(NonDelegating(object), &out), S_OK);
    EXPECT_EQ(out, NonDelegating(object));
    // The count was 1, stayed 1 in the call without out pointer and rose to 2 in the successful
    // one, so the first release gives 1.
    EXPECT_EQ(object->NonDelegatingRelease(), 1u);
    EXPECT_EQ(object->NonDelegatingRelease(), 0u);
}

TEST(UnknownTest, AnAggregatedObjectDelegatesEveryQueryAndReferenceToItsOuterObject)
{
    CCountingUnknown outer;
    auto* inner = new CTestObject(&outer);
    EXPECT_EQ(inner->GetOwner(), &outer);
    IUnknown* innerUnknown = NonDelegating(inner);
    outer.SetInner(innerUnknown);
    // This reference is counted by the inner object itself and keeps it alive until the last lines
    // of the test, whatever happens to the outer count.
    innerUnknown->AddRef();

    // the inner object's own IUnknown is the non-delegating one
    IUnknown* self = nullptr;
    ASSERT_EQ(innerUnknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)), S_OK);
    EXPECT_EQ(self, innerUnknown);
    self->Release();
    EXPECT_EQ(outer.Queries(), 0);

    IPersist* persist = nullptr;
    ASSERT_EQ(innerUnknown->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    // The inner object answers the query, so Queries() stays 0, but the reference on the returned
    // IPersist is counted by the outer object.
    EXPECT_EQ(outer.References(), 1);
    EXPECT_EQ(outer.Queries(), 0);

    // through the aggregated interface, everything goes to the outer object
    IUnknown* identity = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    EXPECT_EQ(outer.Queries(), 1);
    IPersist* again = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, persist);
    EXPECT_EQ(outer.Queries(), 2);
    void* missing = nullptr;
    EXPECT_EQ(persist->QueryInterface(IID_IClassFactory, &missing), E_NOINTERFACE);
    EXPECT_EQ(outer.Queries(), 3);
    // The failed query counts as a query but adds no reference: the three are held by persist,
    // identity and again.
    EXPECT_EQ(outer.References(), 3);

    persist->AddRef();
    EXPECT_EQ(outer.References(), 4);
    // The four releases match the four references. Since again equals persist, it does not matter
    // through which of the two a reference is given back.
    again->Release();
    persist->Release();
    persist->Release();
    identity->Release();
    EXPECT_EQ(outer.References(), 0);

    const LONG destroyed = CTestObject::DestroyedCount();
    EXPECT_EQ(innerUnknown->Release(), 0u);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + 1);
}

DWORD WINAPI LockAndSignal(void* parameter)
{
    auto* state = static_cast<std::pair<CCritSec*, HANDLE>*>(parameter);
    CAutoLock lock(state->first);
    // Signalled only once the lock is held, so the event tells the waiting thread that the lock
    // was obtained.
    SetEvent(state->second);
    return 0;
}

bool AnotherThreadLocks(CCritSec& section)
{
    HANDLE locked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::pair<CCritSec*, HANDLE> state(&section, locked);
    HANDLE thread = CreateThread(nullptr, 0, LockAndSignal, &state, 0, nullptr);
    // If the section is still held elsewhere, the event stays unset and the result is false after
    // 10 seconds. The second wait gives the thread time to unlock and finish before state and the
    // section go out of scope.
    const bool result = WaitForSingleObject(locked, 10000) == WAIT_OBJECT_0;
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(locked);
    return result;
}

TEST(CriticalSectionTest, TheHoldingThreadLocksAgainAndTheLastUnlockReleases)
{
    CCritSec section;
    section.Lock();
    {
        CAutoLock again(&section);
    }
    section.Unlock();
    // The depth went 1, 2, 1, 0. A missing unlock on the way would leave it above 0 and make the
    // other thread time out.
    EXPECT_TRUE(AnotherThreadLocks(section));
}

TEST(CriticalSectionTest, TheScopedLockUnlocksAtTheEndOfItsScope)
{
    CCritSec section;
    {
        CAutoLock lock(&section);
        CAutoLock nested(&section);
    }
    EXPECT_TRUE(AnotherThreadLocks(section));
}

} // namespace

} // namespace OrvelExt::DirectShow::Tests
