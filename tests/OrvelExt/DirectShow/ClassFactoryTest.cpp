#include "OrvelExt/DirectShow/ClassFactory.h"

#include "OrvelExt/DirectShow/CountingUnknown.h"
#include "OrvelExt/DirectShow/TestTemplates.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

class ClassFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCreateMode(ECreateMode::Object);
        m_objects = CUnknown::GetObjectCount();
        ASSERT_EQ(CClassFactory::GetLockCount(), 0);
    }
    void TearDown() override
    {
        SetCreateMode(ECreateMode::Object);
        if (m_factory != nullptr)
            m_factory->Release();
    }

    IClassFactory* Factory(REFCLSID clsid)
    {
        EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&m_factory)), S_OK);
        return m_factory;
    }

    IClassFactory* m_factory = nullptr;
    LONG m_objects = 0;
};

TEST_F(ClassFactoryTest, GetClassObjectAnswersTheClassesOfTheTable)
{
    struct Row
    {
        const char* name;
        const CLSID* clsid;
        const IID* iid;
        HRESULT expected;
    };
    const Row rows[] = {
        {"class factory", &kTestObjectClass, &IID_IClassFactory, S_OK},
        {"unknown", &kScriptedClass, &IID_IUnknown, S_OK},
        {"other interface", &kTestObjectClass, &IID_IPersist, E_NOINTERFACE},
        {"class not in the table", &kUnknownClass, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
        {"template without create function", &kNoCreateClass, &IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(DllGetClassObject(*row.clsid, *row.iid, reinterpret_cast<void**>(&out)), row.expected);
        if (SUCCEEDED(row.expected))
        {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->Release(), 0u);
        }
        else
        {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(DllGetClassObject(kTestObjectClass, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, TheFactoryAnswersIUnknownAndIClassFactoryWithOneFace)
{
    IClassFactory* factory = Factory(kTestObjectClass);
    ASSERT_NE(factory, nullptr);
    IUnknown* unknown = nullptr;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(factory));
    EXPECT_EQ(unknown->Release(), 1u);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->QueryInterface(IID_IPersist, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, CreateInstanceGivesTheRequestedInterfaceWithOneReference)
{
    IClassFactory* factory = Factory(kTestObjectClass);
    ASSERT_NE(factory, nullptr);
    IPersist* persist = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    ASSERT_NE(persist, nullptr);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kTestObjectClass);
    EXPECT_EQ(CUnknown::GetObjectCount(), m_objects + 1);

    const LONG destroyed = CTestObject::DestroyedCount();
    EXPECT_EQ(persist->Release(), 0u);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + 1);
    EXPECT_EQ(CUnknown::GetObjectCount(), m_objects);
}

TEST_F(ClassFactoryTest, AnObjectWithoutTheRequestedInterfaceIsDeleted)
{
    IClassFactory* factory = Factory(kTestObjectClass);
    ASSERT_NE(factory, nullptr);
    const LONG destroyed = CTestObject::DestroyedCount();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + 1);
    EXPECT_EQ(CUnknown::GetObjectCount(), m_objects);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersist, nullptr), E_POINTER);
}

TEST_F(ClassFactoryTest, AnAggregatedObjectCanBeAskedOnlyForIUnknown)
{
    IClassFactory* factory = Factory(kTestObjectClass);
    ASSERT_NE(factory, nullptr);
    CCountingUnknown outer;
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IPersist, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CUnknown::GetObjectCount(), m_objects);

    IUnknown* inner = nullptr;
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(outer.References(), 0);
    outer.SetInner(inner);

    IPersist* persist = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    IUnknown* identity = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    EXPECT_EQ(outer.Queries(), 1);
    identity->Release();
    persist->Release();
    EXPECT_EQ(outer.References(), 0);
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(CUnknown::GetObjectCount(), m_objects);
}

TEST_F(ClassFactoryTest, CreateFunctionFailuresBecomeResultCodes)
{
    struct Row
    {
        const char* name;
        ECreateMode mode;
        HRESULT expected;
        LONG destroyed;
    };
    const Row rows[] = {
        {"null without result code", ECreateMode::NullWithoutResult, E_OUTOFMEMORY, 0},
        {"null with result code", ECreateMode::NullWithResult, E_ACCESSDENIED, 0},
        {"object with a failed result code", ECreateMode::ObjectWithFailure, E_ABORT, 1},
        {"allocation failure", ECreateMode::ThrowBadAlloc, E_OUTOFMEMORY, 0},
        {"other exception", ECreateMode::ThrowOther, E_UNEXPECTED, 0},
    };
    IClassFactory* factory = Factory(kScriptedClass);
    ASSERT_NE(factory, nullptr);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        SetCreateMode(row.mode);
        const LONG destroyed = CTestObject::DestroyedCount();
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPersist, &out), row.expected);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(CTestObject::DestroyedCount(), destroyed + row.destroyed);
        EXPECT_EQ(CUnknown::GetObjectCount(), m_objects);
    }
}

TEST_F(ClassFactoryTest, TheModuleUnloadsOnlyWithoutLiveObjectsAndLocks)
{
    ASSERT_EQ(CUnknown::GetObjectCount(), 0);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* factory = Factory(kTestObjectClass);
    ASSERT_NE(factory, nullptr);
    // a factory alone does not keep the module
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(CClassFactory::GetLockCount(), 2);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    // an unlock without lock does not let a later lock go unnoticed
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(CClassFactory::GetLockCount(), 0);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);

    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    object->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ClassFactoryTest, InitRoutinesRunForLoadAndUnload)
{
    const LONG loading = InitRoutineCalls(TRUE);
    const LONG unloading = InitRoutineCalls(FALSE);
    CallTemplateInitRoutines(TRUE);
    EXPECT_EQ(InitRoutineCalls(TRUE), loading + 1);
    EXPECT_EQ(InitRoutineCalls(FALSE), unloading);
    CallTemplateInitRoutines(FALSE);
    EXPECT_EQ(InitRoutineCalls(TRUE), loading + 1);
    EXPECT_EQ(InitRoutineCalls(FALSE), unloading + 1);
}

} // namespace

} // namespace OrvelExt::DirectShow::Tests
