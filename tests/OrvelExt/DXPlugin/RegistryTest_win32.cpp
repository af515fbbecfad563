#include "OrvelExt/DXPlugin/Registry_win32.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <cwchar>
#include <string>

namespace OrvelExt::DXPlugin::Tests
{

namespace
{

// A class of no module, for the keys of these tests.
const CLSID kTestClass = {0x3D5E7A10, 0x64C2, 0x4B8F, {0xA1, 0x0E, 0x5C, 0x2B, 0x77, 0x90, 0x3E, 0x41}};

std::wstring HostKey(const wchar_t* parent)
{
    wchar_t text[39] = {};
    StringFromGUID2(kTestClass, text, 39);
    return std::wstring(parent) + L"\\" + text;
}

bool KeyExists(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void CreateKey(const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

// The stored bytes of a REG_SZ value, terminating NULs included.
std::wstring ReadStored(const std::wstring& path, const wchar_t* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        ADD_FAILURE() << "no key";
        return {};
    }
    wchar_t buffer[256] = {};
    DWORD type = 0;
    DWORD bytes = sizeof(buffer);
    const LONG result =
        RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
    {
        ADD_FAILURE() << "no text value";
        return {};
    }
    return std::wstring(buffer, bytes / sizeof(wchar_t));
}

// The registry of the prefix is shared by the test processes: one fixture at a time.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_mutex = CreateMutexW(nullptr, FALSE, L"Local\\OrvelExtDirectShowRegistrationTest");
        ASSERT_NE(m_mutex, nullptr);
        const DWORD wait = WaitForSingleObject(m_mutex, 120000);
        ASSERT_TRUE(wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED);
        m_locked = true;
        ASSERT_EQ(UnregisterPluginKeys(kTestClass), S_OK);
    }

    void TearDown() override
    {
        if (m_locked)
        {
            EXPECT_EQ(UnregisterPluginKeys(kTestClass), S_OK);
            ReleaseMutex(m_mutex);
        }
        if (m_mutex != nullptr)
            CloseHandle(m_mutex);
    }

    HANDLE m_mutex = nullptr;
    bool m_locked = false;
};

TEST_F(RegistryTest, PluginKeysHoldTheirTextsWithOneTerminatingNul)
{
    ASSERT_EQ(RegisterPluginKeys(kTestClass, L"Orvel Test Plug-in"), S_OK);
    for (const wchar_t* parent : {kDXPluginsKey, kMfxSoftSynthsKey})
    {
        SCOPED_TRACE(testing::Message() << "under " << parent);
        const std::wstring key = HostKey(parent);
        EXPECT_EQ(ReadStored(key, L"Description"), std::wstring(L"Orvel Test Plug-in", 19));
        EXPECT_EQ(ReadStored(key, L"HelpFilePath"), std::wstring(1, L'\0'));
        EXPECT_EQ(ReadStored(key, L"HelpFileTopic"), std::wstring(1, L'\0'));
    }
    // registering again replaces the texts
    ASSERT_EQ(RegisterPluginKeys(kTestClass, L"x"), S_OK);
    EXPECT_EQ(ReadStored(HostKey(kMfxSoftSynthsKey), L"Description"), std::wstring(L"x", 2));
}

TEST_F(RegistryTest, PluginKeysNeedADescription)
{
    EXPECT_EQ(RegisterPluginKeys(kTestClass, nullptr), E_POINTER);
    EXPECT_FALSE(KeyExists(HostKey(kDXPluginsKey)));
    EXPECT_FALSE(KeyExists(HostKey(kMfxSoftSynthsKey)));
}

TEST_F(RegistryTest, RemovingPluginKeysTakesTheirSubkeysAndSucceedsWhenNoneIsLeft)
{
    ASSERT_EQ(RegisterPluginKeys(kTestClass, L"Orvel Test Plug-in"), S_OK);
    for (const wchar_t* below : {L"\\A", L"\\A\\B", L"\\A\\B\\C", L"\\A\\D", L"\\E"})
    {
        CreateKey(HostKey(kDXPluginsKey) + below);
        CreateKey(HostKey(kMfxSoftSynthsKey) + below);
    }
    EXPECT_EQ(UnregisterPluginKeys(kTestClass), S_OK);
    EXPECT_FALSE(KeyExists(HostKey(kDXPluginsKey)));
    EXPECT_FALSE(KeyExists(HostKey(kMfxSoftSynthsKey)));
    EXPECT_TRUE(KeyExists(kDXPluginsKey));
    EXPECT_TRUE(KeyExists(kMfxSoftSynthsKey));
    EXPECT_EQ(UnregisterPluginKeys(kTestClass), S_OK);

    // one key alone goes as well
    CreateKey(HostKey(kMfxSoftSynthsKey));
    EXPECT_EQ(UnregisterPluginKeys(kTestClass), S_OK);
    EXPECT_FALSE(KeyExists(HostKey(kMfxSoftSynthsKey)));
}

TEST_F(RegistryTest, DeletingATreeClosesTheKeyAndReportsErrors)
{
    const std::wstring path = HostKey(kDXPluginsKey);
    CreateKey(path + L"\\Inner\\Deeper");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(DeleteRegistryTree(HKEY_CLASSES_ROOT, path.c_str(), key), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(path));

    EXPECT_NE(DeleteRegistryTree(HKEY_CLASSES_ROOT, path.c_str(), nullptr), ERROR_SUCCESS);
    CreateKey(path);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(DeleteRegistryTree(HKEY_CLASSES_ROOT, nullptr, key), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(KeyExists(path));
}

// This program's class-template table is empty: no filter needs the synth key.
TEST(RegisteredAsSynthTest, AModuleWithoutFiltersIsASynth)
{
    EXPECT_TRUE(IsRegisteredAsSynth());
}

} // namespace

} // namespace OrvelExt::DXPlugin::Tests
