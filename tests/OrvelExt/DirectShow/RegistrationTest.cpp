#include "OrvelExt/DirectShow/Registration.h"

#include "OrvelExt/DirectShow/CountingUnknown.h"
#include "OrvelExt/DirectShow/TestServer/TestServerClasses.h"
#include "OrvelExt/DirectShow/TestTemplates.h"

#include <gtest/gtest.h>

#include "Support/FilterMapperSupport_win32.h"

#include <windows.h>
#include <oleauto.h>
#include <strmif.h>
#include <uuids.h>

#include <cwchar>
#include <string>

namespace OrvelExt::DirectShow::Tests
{

namespace
{

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

using TestSupport::ClassText;

std::wstring ClassKey(REFCLSID clsid)
{
    return L"CLSID\\" + ClassText(clsid);
}

std::wstring InstanceKey(REFCLSID clsid)
{
    return ClassKey(CLSID_LegacyAmFilterCategory) + L"\\Instance\\" + ClassText(clsid);
}

bool KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A REG_SZ value whose stored byte count includes exactly one terminating NUL;
// empty with a failure otherwise.
std::wstring ReadText(const std::wstring& path, const wchar_t* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "no key";
        return {};
    }
    wchar_t buffer[1024] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(buffer) - sizeof(wchar_t);
    const LONG result =
        RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
    {
        ADD_FAILURE() << "no text value";
        return {};
    }
    const size_t length = std::wcslen(buffer);
    EXPECT_EQ(bytes, (length + 1) * sizeof(wchar_t));
    return std::wstring(buffer, length);
}

using TestSupport::FindFilter;
using TestSupport::MapperMatch;

// The test server, loaded from beside the test executable. The registry of
// the prefix is shared by the test processes: one fixture at a time.
class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_mutex = CreateMutexW(nullptr, FALSE, L"Local\\OrvelExtDirectShowRegistrationTest");
        ASSERT_NE(m_mutex, nullptr);
        const DWORD wait = WaitForSingleObject(m_mutex, 120000);
        ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
        m_locked = true;
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_com = true;

        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        std::wstring server(path, length);
        server.resize(server.find_last_of(L"\\/") + 1);
        server += kServerFileName;
        m_server = LoadLibraryW(server.c_str());
        ASSERT_NE(m_server, nullptr) << "cannot load the test COM server";
        m_register = Export("DllRegisterServer");
        m_unregister = Export("DllUnregisterServer");
        m_canUnload = Export("DllCanUnloadNow");
        ASSERT_NE(m_register, nullptr);
        ASSERT_NE(m_unregister, nullptr);
        ASSERT_NE(m_canUnload, nullptr);
        // a clean registry, whatever an earlier run left
        ASSERT_EQ(m_unregister(), S_OK);
        ASSERT_EQ(AMovieSetupUnregisterServer(kUnknownClass), S_OK);
    }

    void TearDown() override
    {
        if (m_unregister != nullptr)
        {
            EXPECT_EQ(m_unregister(), S_OK);
        }
        if (m_com)
            CoUninitialize();
        if (m_server != nullptr)
            FreeLibrary(m_server);
        if (m_locked)
            ReleaseMutex(m_mutex);
        if (m_mutex != nullptr)
            CloseHandle(m_mutex);
    }

    EntryPoint Export(const char* name) const
    {
        return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(m_server, name)));
    }

    std::wstring ServerPath() const
    {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(m_server, path, MAX_PATH);
        return path;
    }

    HANDLE m_mutex = nullptr;
    bool m_locked = false;
    bool m_com = false;
    HMODULE m_server = nullptr;
    EntryPoint m_register = nullptr;
    EntryPoint m_unregister = nullptr;
    EntryPoint m_canUnload = nullptr;
};

TEST_F(RegistrationTest, TheServerExportsTheFourEntryPoints)
{
    EXPECT_NE(Export("DllGetClassObject"), nullptr);
    EXPECT_NE(Export("DllCanUnloadNow"), nullptr);
    EXPECT_NE(Export("DllRegisterServer"), nullptr);
    EXPECT_NE(Export("DllUnregisterServer"), nullptr);
}

TEST_F(RegistrationTest, RegisteringWritesTheClassKeysOfEveryTemplate)
{
    ASSERT_EQ(m_register(), S_OK);
    struct Row
    {
        const CLSID* clsid;
        const wchar_t* name;
    };
    const Row rows[] = {{&kServerFilterClass, kServerFilterName}, {&kServerPageClass, kServerPageName}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "class " << ClassText(*row.clsid).c_str());
        const std::wstring key = ClassKey(*row.clsid);
        EXPECT_EQ(ReadText(key, nullptr), row.name);
        EXPECT_EQ(_wcsicmp(ReadText(key + L"\\InprocServer32", nullptr).c_str(), ServerPath().c_str()), 0);
        EXPECT_EQ(ReadText(key + L"\\InprocServer32", L"ThreadingModel"), L"Both");
    }
    EXPECT_TRUE(KeyExists(InstanceKey(kServerFilterClass)));
    // a class without setup records is no filter
    EXPECT_FALSE(KeyExists(InstanceKey(kServerPageClass)));
}

TEST_F(RegistrationTest, TheFilterMapperFindsTheFilterByItsMeritAndPins)
{
    ASSERT_EQ(m_register(), S_OK);
    const MapperMatch match =
        FindFilter(kServerFilterClass, kServerFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Audio);
    EXPECT_TRUE(match.found);
    EXPECT_EQ(match.name, kServerFilterName);

    EXPECT_FALSE(
        FindFilter(kServerFilterClass, kServerFilterMerit + 1, MEDIATYPE_Audio, MEDIATYPE_Audio).found);
    EXPECT_FALSE(FindFilter(kServerFilterClass, kServerFilterMerit, MEDIATYPE_Video, MEDIATYPE_Audio).found);
    EXPECT_FALSE(FindFilter(kServerFilterClass, kServerFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Video).found);
    EXPECT_FALSE(FindFilter(kServerPageClass, 0, GUID_NULL, GUID_NULL).found);
}

TEST_F(RegistrationTest, RegisteredClassesAreCreatedThroughCOM)
{
    ASSERT_EQ(m_register(), S_OK);
    IPersist* persist = nullptr;
    ASSERT_EQ(CoCreateInstance(kServerFilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist,
                               reinterpret_cast<void**>(&persist)),
              S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kServerFilterClass);
    EXPECT_EQ(m_canUnload(), S_FALSE);
    EXPECT_EQ(persist->Release(), 0u);
    EXPECT_EQ(m_canUnload(), S_OK);

    IUnknown* page = nullptr;
    ASSERT_EQ(CoCreateInstance(kServerPageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    EXPECT_EQ(page->Release(), 0u);

    CCountingUnknown outer;
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(kServerFilterClass, &outer, CLSCTX_INPROC_SERVER, IID_IPersist, &out),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
    IUnknown* inner = nullptr;
    ASSERT_EQ(CoCreateInstance(kServerFilterClass, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&inner)),
              S_OK);
    outer.SetInner(inner);
    ASSERT_EQ(inner->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
    IUnknown* identity = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
    identity->Release();
    persist->Release();
    EXPECT_EQ(outer.References(), 0);
    EXPECT_EQ(inner->Release(), 0u);
    EXPECT_EQ(m_canUnload(), S_OK);
}

TEST_F(RegistrationTest, UnregisteringRemovesEveryKeyAndSucceedsTwice)
{
    ASSERT_EQ(m_register(), S_OK);
    ASSERT_TRUE(KeyExists(ClassKey(kServerFilterClass)));
    EXPECT_EQ(m_unregister(), S_OK);

    for (const std::wstring& key :
         {ClassKey(kServerFilterClass), ClassKey(kServerPageClass), InstanceKey(kServerFilterClass)})
    {
        SCOPED_TRACE(testing::Message() << "key " << key.c_str());
        EXPECT_FALSE(KeyExists(key));
    }
    EXPECT_FALSE(FindFilter(kServerFilterClass, 0, GUID_NULL, GUID_NULL).found);
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(kServerFilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
              REGDB_E_CLASSNOTREG);

    EXPECT_EQ(m_unregister(), S_OK);
    // registering again after both works as the first time
    ASSERT_EQ(m_register(), S_OK);
    EXPECT_TRUE(FindFilter(kServerFilterClass, kServerFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Audio).found);
}

TEST_F(RegistrationTest, AServerKeyGoesWithEverythingBelowIt)
{
    const std::wstring key = ClassKey(kUnknownClass);
    ASSERT_EQ(AMovieSetupRegisterServer(kUnknownClass, nullptr, L"C:\\plugins\\x.dll", L"Apartment"), S_OK);
    EXPECT_EQ(ReadText(key, nullptr), L"");
    EXPECT_EQ(ReadText(key + L"\\InprocServer32", nullptr), L"C:\\plugins\\x.dll");
    EXPECT_EQ(ReadText(key + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");

    // keys that a host added below the class
    HKEY added = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (key + L"\\Host\\Deeper").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &added, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(added);
    EXPECT_EQ(AMovieSetupUnregisterServer(kUnknownClass), S_OK);
    EXPECT_FALSE(KeyExists(key));
    EXPECT_EQ(AMovieSetupUnregisterServer(kUnknownClass), S_OK);

    EXPECT_EQ(AMovieSetupRegisterServer(kUnknownClass, L"x", nullptr), E_POINTER);
    EXPECT_FALSE(KeyExists(key));
}

const AMOVIESETUP_MEDIATYPE kAnyAudio[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
const AMOVIESETUP_PIN kOnePin[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"", 1, kAnyAudio}};

TEST_F(RegistrationTest, OneFilterRegistersThroughTheMapperAlone)
{
    const AMOVIESETUP_FILTER setup = {&kUnknownClass, L"Orvel Test Setup Filter", 0x600000, 1, kOnePin};
    ASSERT_EQ(RegisterFilterSetup(&setup, FALSE), S_OK);
    ASSERT_EQ(RegisterFilterSetup(&setup, TRUE), S_OK);
    const MapperMatch match = FindFilter(kUnknownClass, 0x600000, MEDIATYPE_Audio, GUID_NULL);
    EXPECT_FALSE(match.found) << "the filter has no output pin";
    EXPECT_FALSE(KeyExists(ClassKey(kUnknownClass) + L"\\InprocServer32"));
    EXPECT_TRUE(KeyExists(InstanceKey(kUnknownClass)));
    EXPECT_EQ(RegisterFilterSetup(&setup, FALSE), S_OK);
    EXPECT_FALSE(KeyExists(InstanceKey(kUnknownClass)));
    EXPECT_EQ(RegisterFilterSetup(&setup, FALSE), S_OK);
}

TEST_F(RegistrationTest, IncompleteSetupRecordsAreRefused)
{
    const AMOVIESETUP_MEDIATYPE noMajor[] = {{nullptr, &GUID_NULL}};
    const AMOVIESETUP_PIN noTypes[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"", 1, nullptr}};
    const AMOVIESETUP_PIN badType[] = {{L"In", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, L"", 1, noMajor}};
    struct Row
    {
        const char* name;
        AMOVIESETUP_FILTER setup;
        HRESULT expected;
    };
    const Row rows[] = {
        {"no class identifier", {nullptr, L"x", 0x200000, 1, kOnePin}, E_INVALIDARG},
        {"pins without table", {&kUnknownClass, L"x", 0x200000, 1, nullptr}, E_INVALIDARG},
        {"media types without table", {&kUnknownClass, L"x", 0x200000, 1, noTypes}, E_INVALIDARG},
        {"media type without major type", {&kUnknownClass, L"x", 0x200000, 1, badType}, E_INVALIDARG},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RegisterFilterSetup(&row.setup, TRUE), row.expected);
        EXPECT_EQ(AMovieSetupRegisterFilter2(&row.setup, nullptr, TRUE), row.expected);
    }
    EXPECT_EQ(RegisterFilterSetup(nullptr, TRUE), E_POINTER);
    const AMOVIESETUP_FILTER complete = {&kUnknownClass, L"x", 0x200000, 1, kOnePin};
    EXPECT_EQ(AMovieSetupRegisterFilter2(&complete, nullptr, TRUE), E_POINTER);
    EXPECT_FALSE(KeyExists(InstanceKey(kUnknownClass)));
}

TEST(ServerPathTest, ThePathOfTheModuleHoldingTheCode)
{
    wchar_t path[MAX_PATH] = {};
    ASSERT_TRUE(GetServerPath(path, MAX_PATH));
    wchar_t executable[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, executable, MAX_PATH);
    EXPECT_EQ(_wcsicmp(path, executable), 0);

    wchar_t small[4] = {L'x'};
    EXPECT_FALSE(GetServerPath(small, 4));
    EXPECT_EQ(small[0], L'\0');
    EXPECT_FALSE(GetServerPath(nullptr, MAX_PATH));
}

} // namespace

} // namespace OrvelExt::DirectShow::Tests
