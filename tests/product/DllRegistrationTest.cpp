/*
 * Loads the plug-in DLL, registers and unregisters it through its own exported functions and
 * checks the outcome in the registry, through the filter mapper and through COM. The fixture takes
 * a named mutex, starts COM, loads the DLL and unregisters once, so a test begins unregistered and
 * calls m_register itself when it needs the keys. TearDown unregisters again and gives everything
 * back in a fixed order. The helpers take paths relative to HKEY_CLASSES_ROOT. A test has to
 * release its COM objects before it ends, because TearDown then ends COM and frees the library.
 */
#include "product/Product.h"

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DXPlugin/Registry_win32.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"

#include <gtest/gtest.h>

#include "Support/FilterMapperSupport_win32.h"

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <strmif.h>
#include <uuids.h>

#include <cwchar>
#include <string>

namespace Product::Tests
{

namespace
{

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

// The same text is expected in three places: the default value of both class keys, the Description
// under both host parents and the name the filter mapper reports.
constexpr const wchar_t* kDisplayName = L"Zelkor Widening Tonvar";

using TestSupport::ClassText;
using TestSupport::MapperMatch;

std::wstring HostKey(const wchar_t* parent, REFCLSID clsid)
{
    return std::wstring(parent) + L"\\" + ClassText(clsid);
}

// Any failure to open counts as absent, not only a missing key.
bool KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// RegCreateKeyExW also creates the missing keys on the way, so a path ending in "\Host\Deeper"
// needs one call. The ASSERT leaves only this helper, not the test that called it.
void CreateKey(const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const wchar_t text[] = L"host";
    // sizeof counts the terminating NUL, as REG_SZ data should: five characters of two bytes, 10
    // bytes.
    EXPECT_EQ(RegSetValueExW(key, L"Added", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
              ERROR_SUCCESS);
    RegCloseKey(key);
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
    // One character of the zeroed buffer is held back, so a value stored without its NUL is still
    // terminated when wcslen reads it below.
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
    // This catches a wrong stored size that the text alone would not show. "host" has length 4 and
    // must be stored as 10 bytes; 8 would mean a missing NUL, 12 one too many.
    EXPECT_EQ(bytes, (length + 1) * sizeof(wchar_t));
    return std::wstring(buffer, length);
}

// Whether the system's filter mapper finds the filter with at least this merit,
// The product's filter among those the mapper lists.
MapperMatch FindFilter(DWORD merit, REFGUID inputMajor, REFGUID outputMajor)
{
    return TestSupport::FindFilter(kFilterClassID, merit, inputMajor, outputMajor);
}

// The plug-in DLL, loaded from beside the test executable and registered
// through its own entry points. The registry of the prefix is shared by the
// test processes: one registration fixture at a time.
class DllRegistrationTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The flags and null
    // pointers record how far the setup came, so that only what was acquired is given back.
    void SetUp() override
    {
        // Created without taking ownership; the wait below takes it. Processes exclude each other
        // only if they use exactly this name.
        m_mutex = CreateMutexW(nullptr, FALSE, L"Local\\OrvelExtDirectShowRegistrationTest");
        ASSERT_NE(m_mutex, nullptr);
        // Waits up to two minutes. WAIT_ABANDONED also grants ownership: an earlier holder ended
        // without releasing the mutex, and the keys it may have left are removed by the
        // unregistering at the end of SetUp.
        const DWORD wait = WaitForSingleObject(m_mutex, 120000);
        ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
        m_locked = true;
        // S_FALSE, for COM already initialised on this thread, passes too and needs its own
        // CoUninitialize just as S_OK does.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_com = true;

        wchar_t path[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
        // A result of MAX_PATH means that the path was cut off, so only a smaller length is
        // accepted.
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        std::wstring dll(path, length);
        // Keeps everything up to and including the last separator, so the file name can be
        // appended directly: "C:\out\tests.exe" becomes "C:\out\".
        dll.resize(dll.find_last_of(L"\\/") + 1);
        dll += L"WideningTonvar.dll";
        m_dll = LoadLibraryW(dll.c_str());
        ASSERT_NE(m_dll, nullptr) << "cannot load the plug-in DLL";
        m_register = Export("DllRegisterServer");
        m_unregister = Export("DllUnregisterServer");
        ASSERT_NE(m_register, nullptr);
        ASSERT_NE(m_unregister, nullptr);
        // a clean registry, whatever an earlier run left
        ASSERT_EQ(m_unregister(), S_OK);
    }

    // The order matters: unregistering needs the loaded DLL and the mutex, COM ends before the
    // library is freed, and the mutex is released only when the registry is no longer touched.
    // Otherwise another test process could meet half-removed keys.
    void TearDown() override
    {
        // Null when SetUp stopped before the entry point was found; there is then nothing to call.
        if (m_unregister != nullptr)
        {
            EXPECT_EQ(m_unregister(), S_OK);
        }
        if (m_com)
            CoUninitialize();
        if (m_dll != nullptr)
            FreeLibrary(m_dll);
        if (m_locked)
            ReleaseMutex(m_mutex);
        if (m_mutex != nullptr)
            CloseHandle(m_mutex);
    }

    // Null when the DLL has no such export. The result has the type of a function without
    // parameters, so only entry points of that form may be called through it; DllGetClassObject
    // takes arguments and is only compared with null.
    EntryPoint Export(const char* name) const
    {
        return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(m_dll, name)));
    }

    // Asks the loaded module itself, so the text can be compared with the path that the
    // registration wrote.
    std::wstring DllPath() const
    {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(m_dll, path, MAX_PATH);
        return path;
    }

    HANDLE m_mutex = nullptr;
    bool m_locked = false;
    bool m_com = false;
    HMODULE m_dll = nullptr;
    EntryPoint m_register = nullptr;
    EntryPoint m_unregister = nullptr;
};

TEST_F(DllRegistrationTest, TheDllExportsTheFourEntryPoints)
{
    EXPECT_NE(Export("DllGetClassObject"), nullptr);
    EXPECT_NE(Export("DllCanUnloadNow"), nullptr);
    EXPECT_NE(Export("DllRegisterServer"), nullptr);
    EXPECT_NE(Export("DllUnregisterServer"), nullptr);
}

// Common controls version 6 for the activation context of the user interface.
TEST_F(DllRegistrationTest, TheDllCarriesItsOwnManifest)
{
    // Checks only that the resource is present, not what it says.
    EXPECT_NE(FindResourceW(m_dll, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24)), nullptr);
}

TEST_F(DllRegistrationTest, RegisteringWritesTheClassesAndTheHostKeysOfTheFilter)
{
    ASSERT_EQ(m_register(), S_OK);
    // The filter and its property page are separate classes served by the same DLL, so both keys
    // carry the same name and the same path.
    for (const CLSID* clsid : {&kFilterClassID, &kPropPageClassID})
    {
        SCOPED_TRACE(testing::Message() << "class " << ClassText(*clsid).c_str());
        const std::wstring key = L"CLSID\\" + ClassText(*clsid);
        EXPECT_EQ(ReadText(key, nullptr), kDisplayName);
        // Compared without regard to case, as file names on Windows are.
        EXPECT_EQ(_wcsicmp(ReadText(key + L"\\InprocServer32", nullptr).c_str(), DllPath().c_str()), 0);
    }
    for (const wchar_t* parent : {L"DXPlugins", L"MfxSoftSynths"})
    {
        SCOPED_TRACE(testing::Message() << "under " << parent);
        const std::wstring key = HostKey(parent, kFilterClassID);
        // ReadText checks that each text is stored with its terminating NUL
        EXPECT_EQ(ReadText(key, L"Description"), kDisplayName);
        EXPECT_EQ(ReadText(key, L"HelpFilePath"), L"");
        EXPECT_EQ(ReadText(key, L"HelpFileTopic"), L"");
        // The page is a COM class but not a plug-in, so it must not appear where hosts look for
        // plug-ins.
        EXPECT_FALSE(KeyExists(HostKey(parent, kPropPageClassID)));
    }
}

TEST_F(DllRegistrationTest, TheFilterMapperFindsTheFilterWithItsMeritAndTwoAudioPins)
{
    ASSERT_EQ(m_register(), S_OK);
    const MapperMatch match = FindFilter(kFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Audio);
    EXPECT_TRUE(match.found);
    EXPECT_EQ(match.name, kDisplayName);

    // The search takes the merit as a lower bound. Found at kFilterMerit and not found one above
    // it means that the registered merit is exactly this one.
    EXPECT_FALSE(FindFilter(kFilterMerit + 1, MEDIATYPE_Audio, MEDIATYPE_Audio).found);
    // Each of these two queries changes the type of one pin only, so together they show that both
    // the input and the output are registered as audio.
    EXPECT_FALSE(FindFilter(kFilterMerit, MEDIATYPE_Video, MEDIATYPE_Audio).found);
    EXPECT_FALSE(FindFilter(kFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Video).found);
}

TEST_F(DllRegistrationTest, TheSynthKeyTellsWhetherTheFilterIsRegisteredAsSynth)
{
    // this executable holds the module's own table
    EXPECT_FALSE(OrvelExt::DXPlugin::IsRegisteredAsSynth());
    // The same function is asked before, between and after the two calls, which shows that its
    // answer follows the registry and is not kept from the first call.
    ASSERT_EQ(m_register(), S_OK);
    EXPECT_TRUE(OrvelExt::DXPlugin::IsRegisteredAsSynth());
    ASSERT_EQ(m_unregister(), S_OK);
    EXPECT_FALSE(OrvelExt::DXPlugin::IsRegisteredAsSynth());
}

TEST_F(DllRegistrationTest, UnregisteringRemovesTheHostKeysWithWhatAHostAddedAndSucceedsTwice)
{
    ASSERT_EQ(m_register(), S_OK);
    // Windows does not delete a key that has subkeys with a plain RegDeleteKeyW, so these nested
    // keys make unregistering remove the whole tree.
    CreateKey(HostKey(L"DXPlugins", kFilterClassID) + L"\\Host\\Deeper");
    CreateKey(HostKey(L"MfxSoftSynths", kFilterClassID) + L"\\Settings");
    // another plug-in's keys stay
    const CLSID other = {0x6A1C2E55, 0x0F3B, 0x4D7E, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    CreateKey(HostKey(L"DXPlugins", other));
    CreateKey(HostKey(L"MfxSoftSynths", other));

    EXPECT_EQ(m_unregister(), S_OK);
    for (const std::wstring& key :
         {HostKey(L"DXPlugins", kFilterClassID), HostKey(L"MfxSoftSynths", kFilterClassID),
          L"CLSID\\" + ClassText(kFilterClassID), L"CLSID\\" + ClassText(kPropPageClassID)})
    {
        SCOPED_TRACE(testing::Message() << "key " << key.c_str());
        EXPECT_FALSE(KeyExists(key));
    }
    // Merit 0 is the lowest possible bound, so an entry left behind with a smaller merit would be
    // found as well.
    EXPECT_FALSE(FindFilter(0, GUID_NULL, GUID_NULL).found);
    for (const wchar_t* parent : {L"DXPlugins", L"MfxSoftSynths"})
    {
        SCOPED_TRACE(testing::Message() << "under " << parent);
        EXPECT_TRUE(KeyExists(HostKey(parent, other)));
        HKEY key = nullptr;
        // DeleteRegistryTree takes the path together with an open handle to the same key. The
        // neighbour's keys are removed here because unregistering the filter leaves them alone,
        // and they would otherwise stay in the shared registry.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, HostKey(parent, other).c_str(), 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        EXPECT_EQ(
            OrvelExt::DXPlugin::DeleteRegistryTree(HKEY_CLASSES_ROOT, HostKey(parent, other).c_str(), key),
            ERROR_SUCCESS);
    }

    // Unregistering with nothing registered must succeed too. SetUp relies on this, since it
    // unregisters before anything was registered.
    EXPECT_EQ(m_unregister(), S_OK);
    // registering again after both works as the first time
    ASSERT_EQ(m_register(), S_OK);
    EXPECT_TRUE(KeyExists(HostKey(L"MfxSoftSynths", kFilterClassID)));
    EXPECT_TRUE(FindFilter(kFilterMerit, MEDIATYPE_Audio, MEDIATYPE_Audio).found);
}

TEST_F(DllRegistrationTest, TheRegisteredFilterIsCreatedThroughCOMWithTwoPins)
{
    ASSERT_EQ(m_register(), S_OK);
    IBaseFilter* filter = nullptr;
    // COM finds the DLL through the keys just written, so this also tests the registered path and
    // not only the module the fixture loaded.
    ASSERT_EQ(CoCreateInstance(kFilterClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              S_OK);
    CLSID clsid{};
    EXPECT_EQ(filter->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kFilterClassID);

    IEnumPins* pins = nullptr;
    ASSERT_EQ(filter->EnumPins(&pins), S_OK);
    struct Row
    {
        const wchar_t* name;
        PIN_DIRECTION direction;
    };
    const Row rows[] = {{L"Input", PINDIR_INPUT}, {L"Output", PINDIR_OUTPUT}};
    int count = 0;
    IPin* pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK)
    {
        // rows has two entries. A further pin is still counted, so the check after the loop fails
        // without an access past the array.
        if (count < 2)
        {
            SCOPED_TRACE(testing::Message() << "pin " << count);
            PIN_INFO info{};
            EXPECT_EQ(pin->QueryPinInfo(&info), S_OK);
            EXPECT_EQ(std::wstring(info.achName), rows[count].name);
            EXPECT_EQ(info.dir, rows[count].direction);
            // QueryPinInfo returns the filter with a reference added for the caller. Without this
            // release the last Release below would not reach 0.
            if (info.pFilter != nullptr)
                info.pFilter->Release();
        }
        ++count;
        pin->Release();
    }
    EXPECT_EQ(count, 2);
    pins->Release();
    // A count of 0 shows that neither the pins nor their enumerator left a reference to the
    // filter.
    EXPECT_EQ(filter->Release(), 0u);
}

// Hosts of the synth family see the filter only while its synth key exists.
TEST_F(DllRegistrationTest, ANewFilterAnswersTheSynthInterfaceOnlyWithItsSynthKey)
{
    ASSERT_EQ(m_register(), S_OK);
    struct Row
    {
        const char* name;
        bool withKey;
        HRESULT expected;
    };
    // The order of the rows matters: the second one deletes the key that the first one needs, and
    // nothing in the loop writes it again.
    const Row rows[] = {{"registered", true, S_OK}, {"synth key removed", false, E_NOINTERFACE}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (!row.withKey)
        {
            HKEY key = nullptr;
            const std::wstring path = HostKey(L"MfxSoftSynths", kFilterClassID);
            ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
            ASSERT_EQ(OrvelExt::DXPlugin::DeleteRegistryTree(HKEY_CLASSES_ROOT, path.c_str(), key),
                      ERROR_SUCCESS);
        }
        // Each row creates its own filter after the registry has been brought into the row's
        // state, so the answer cannot come from an object made while the key was different.
        IUnknown* filter = nullptr;
        ASSERT_EQ(CoCreateInstance(kFilterClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&filter)),
                  S_OK);
        void* synth = nullptr;
        EXPECT_EQ(filter->QueryInterface(OrvelExt::DirectShow::IID_IMfxSoftSynth, &synth), row.expected);
        // Only the row that expects S_OK should deliver a pointer; its reference has to go before
        // the filter's count is checked.
        if (synth != nullptr)
            static_cast<IUnknown*>(synth)->Release();
        EXPECT_EQ(filter->Release(), 0u);
    }
}

// The build leaves the DLL's data folder beside it, with the factory presets
// and the factory default skin, and without model files.
TEST_F(DllRegistrationTest, TheDataFolderBesideTheDllHoldsTheFactoryPresetsAndTheDefaultSkin)
{
    std::wstring folder = DllPath();
    ASSERT_FALSE(folder.empty());
    folder.resize(folder.find_last_of(L"\\/") + 1);
    folder += L"WideningTonvar data\\";
    const DWORD presets = GetFileAttributesW((folder + L"Presets\\factory.presets").c_str());
    // Has to stop the test: INVALID_FILE_ATTRIBUTES has all bits set, so the directory check below
    // would say nothing about a missing file.
    ASSERT_NE(presets, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(presets & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Neither a folder nor a file of this name may exist.
    EXPECT_EQ(GetFileAttributesW((folder + L"Model").c_str()), INVALID_FILE_ATTRIBUTES);
    for (const wchar_t* file : {L"Skins\\default.xml", L"Skins\\background.bmp", L"Skins\\knob.bmp"})
    {
        const DWORD skin = GetFileAttributesW((folder + file).c_str());
        // Not fatal, so the loop goes on and names every missing file. The names are plain ASCII,
        // so copying them character by character into a narrow string loses nothing.
        EXPECT_NE(skin, INVALID_FILE_ATTRIBUTES) << "missing: " << std::string(file, file + wcslen(file));
        EXPECT_EQ(skin & FILE_ATTRIBUTE_DIRECTORY, 0u);
    }
}

// A key that cannot be written makes the registration fail with the registry's
// error: here the synth key, whose parent only takes volatile keys.
TEST_F(DllRegistrationTest, ARegistryFailureIsReported)
{
    // an empty parent can be replaced for the test; one with keys of other plug-ins stays
    const LONG deleted = RegDeleteKeyW(HKEY_CLASSES_ROOT, L"MfxSoftSynths");
    // SetUp has already removed the product's own key, so a parent that cannot be deleted is taken
    // to hold keys of others, and the test is skipped. A parent that does not exist is fine.
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
        GTEST_SKIP() << "the synth key holds other plug-ins";
    HKEY parent = nullptr;
    // Windows refuses an ordinary key below a volatile one with ERROR_CHILD_MUST_BE_VOLATILE. This
    // provokes a definite failure in the middle of the registration without changing any access
    // rights.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"MfxSoftSynths", 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                              nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(parent);

    const HRESULT result = m_register();
    EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE));
    EXPECT_FALSE(KeyExists(HostKey(L"MfxSoftSynths", kFilterClassID)));
    // what was written before the failure stays until unregistered
    EXPECT_EQ(ReadText(HostKey(L"DXPlugins", kFilterClassID), L"Description"), kDisplayName);

    // Unregistering must also cope with a registration that stopped halfway, where some of the
    // keys were never written.
    EXPECT_EQ(m_unregister(), S_OK);
    EXPECT_FALSE(KeyExists(HostKey(L"DXPlugins", kFilterClassID)));
    // Removes the volatile parent, since a later registration in the shared registry would fail at
    // it again. The call also shows that no key was left below it, as a key with subkeys could not
    // be deleted this way.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, L"MfxSoftSynths"), ERROR_SUCCESS);
}

// The DLL stays loaded while any of its objects lives: a filter, a face or
// pin of it kept after the filter, a property page holding the filter, or a
// locked class factory.
TEST_F(DllRegistrationTest, TheDllCanUnloadOnlyWhenNothingOfItLives)
{
    ASSERT_EQ(m_register(), S_OK);
    const EntryPoint canUnload = Export("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    // The starting point: registering alone leaves no object alive, so each S_FALSE below comes
    // from what the test holds.
    EXPECT_EQ(canUnload(), S_OK);

    IBaseFilter* filter = nullptr;
    ASSERT_EQ(CoCreateInstance(kFilterClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    // what a graph and a host keep: a pin's seeking, a pin, the automation
    IPin* output = nullptr;
    ASSERT_EQ(filter->FindPin(L"Output", &output), S_OK);
    IUnknown* seeking = nullptr;
    ASSERT_EQ(output->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)), S_OK);
    IUnknown* automation = nullptr;
    ASSERT_EQ(
        filter->QueryInterface(OrvelExt::DXPlugin::kIID_IMediaParams, reinterpret_cast<void**>(&automation)),
        S_OK);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(kPropPageClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    IUnknown* objects[] = {filter};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);

    // each release leaves something alive until the last
    filter->Release();
    // The test's own pointer to the filter is gone, but the pin, the two interfaces and the page
    // still hold on to it.
    EXPECT_EQ(canUnload(), S_FALSE);
    output->Release();
    EXPECT_EQ(canUnload(), S_FALSE);
    seeking->Release();
    EXPECT_EQ(canUnload(), S_FALSE);
    automation->Release();
    EXPECT_EQ(canUnload(), S_FALSE);
    // Zero objects makes the page drop its filter. The page is itself an object of the DLL, so the
    // answer stays S_FALSE until its release.
    EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(page->Release(), 0u);
    EXPECT_EQ(canUnload(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kFilterClassID, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // The lock alone is what counts here: after LockServer(FALSE) the DLL may unload again
    // although the test still holds the factory, which is released only afterwards.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    factory->Release();
}

TEST_F(DllRegistrationTest, TheRegisteredPropertyPageIsCreatedThroughCOM)
{
    ASSERT_EQ(m_register(), S_OK);
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(kPropPageClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    // The page was never given a filter, so this also shows that it can be created and destroyed
    // without one.
    EXPECT_EQ(page->Release(), 0u);

    // the filter names its page
    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(CoCreateInstance(kFilterClassID, nullptr, CLSCTX_INPROC_SERVER, IID_ISpecifyPropertyPages,
                               reinterpret_cast<void**>(&pages)),
              S_OK);
    CAUUID list{};
    ASSERT_EQ(pages->GetPages(&list), S_OK);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(list.cElems, 1u);
    EXPECT_EQ(list.pElems[0], kPropPageClassID);
    // The array is allocated by the filter but belongs to the caller, who frees it with COM's
    // allocator.
    CoTaskMemFree(list.pElems);
    EXPECT_EQ(pages->Release(), 0u);
}

} // namespace

} // namespace Product::Tests
